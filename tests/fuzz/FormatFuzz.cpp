// The checked formatter with a format from untrusted bytes: the first byte
// chooses the argument count, the next ones their types, the rest is the format.
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const char* const texts[] = {"", "abc", "\xB0\xA1\xB0", nullptr};
    const size_t count = data[0] % 9;
    if (size < 1 + count)
        return 0;
    std::vector<ekFormatArg> args;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[1 + i];
        switch (b % 7) {
        case 0: args.emplace_back(static_cast<int>(b) - 128); break;
        // All ones shifted as unsigned: a negative value must not be shifted.
        case 1: args.emplace_back(static_cast<int64_t>(~uint64_t(0) << (b % 64))); break;
        case 2: args.emplace_back(static_cast<uint32_t>(b) << 24); break;
        case 3: args.emplace_back(static_cast<double>(b) / 3.0 - 40.0); break;
        case 4: args.emplace_back(texts[b % 4]); break;
        case 5: args.emplace_back(static_cast<char>(b)); break;
        default: args.emplace_back(static_cast<int16_t>(b * 300)); break;
        }
    }
    const std::string format(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);
    ekFormatList(format.c_str(), args.data(), args.size());
    char small[7];
    ekFormatListTo(small, sizeof small, format.c_str(), args.data(), args.size());
    return 0;
}
