#include <cstdint>

#include "base/ekRegistry.h"

int ekHashName(const char* text) {
    if (!text)
        return -1;
    uint32_t h = 0;
    for (uint32_t i = 0; text[i]; ++i) {
        // Bytes count as signed: 0x80..0xFF enter the hash as negative.
        const int32_t c = static_cast<int8_t>(text[i]);
        const uint32_t t = (i + 1) * static_cast<uint32_t>(c) + h;
        h = (t % 0x8000000Bu) * static_cast<uint32_t>(-17);
    }
    return static_cast<int>(h ^ 0x12345678u);
}
