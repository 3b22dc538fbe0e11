// "config.ini" from untrusted bytes: load, query, edit and save.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/ekSysConfig.h"
#include "tests/fuzz/FuzzInputFile.h"

// Runs the config reader on the input written to the scratch file, then queries fixed section and
// key names, edits, saves and loads again. The queries run only once both Open and Load succeed,
// and the edits come after them, so they see the input's own lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteInput(data, size);
    if (path.empty())
        return 0;

    ekSysConfig* config = new ekSysConfig;
    if (config->Open(path.c_str(), 1) && config->Load()) {
        static const char* const sections[] = {nullptr, "screen", "io", "NET", "[", ""};
        static const char* const keys[] = {"width", "searchpath", "w", "=", ";x", "videodriver"};
        char buffer[260];
        // Four bytes hold at most three characters and the end mark, so a longer value such as
        // "1024" meets the size limit.
        char small[4];
        for (const char* s : sections) {
            for (const char* k : keys) {
                config->GetString(s, k, buffer, sizeof(buffer));
                config->GetString(s, k, small, sizeof(small));
                for (int type = 1; type <= 3; ++type)
                    config->GetValue(s, k, type);
            }
        }
        // The input's first line doubles as a key and a value.
        const std::string first = config->GetLines().empty() ? std::string("k") : config->GetLines()[0];
        config->SetString("screen", first.c_str(), "1");
        config->SetString(first.c_str(), "width", first.c_str());
        config->SetString(nullptr, "new", first.c_str());
        int value = 7;
        config->SetValue("sound", "musicvol", &value, 1);
        config->Save();
        config->Load();
    }
    // Outside the branch, so the object made above is also released when Open or Load fails.
    config->Release();
    return 0;
}
