// The string table from untrusted bytes: load, look up, and format what
// it holds, as every caller of GetGameString does.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/ekFormat.h"
#include "client/shell/text/GameString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    GameStringTable table;
    table.LoadMemory(text, size);

    // The keys the input itself names, each in a slot of its own, then
    // again in slots already filled.
    int slot = 1;
    const char* end = text + size;
    for (const char* p = text; p < end && slot < 64;) {
        const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(end - p)));
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = eq && (!nl || eq < nl) ? eq : nl;
        if (!stop)
            stop = end;
        const std::string key(p, stop);
        const char* value = table.GetText(slot, key.c_str());
        char buffer[80];
        ekFormatTo(buffer, sizeof buffer, value, 7, "name", int64_t(-1), 2.5, "");
        ekFormat(value, key);
        table.GetText(slot - 1, key.c_str());
        ++slot;
        p = nl ? nl + 1 : end;
    }
    table.GetText(1217, "STR_GAME_NAME");
    return 0;
}
