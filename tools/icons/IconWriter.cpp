/*
 * Fills a fixed-size string with an 8-bit BMP, field by field at byte offsets, taking the pixels
 * from a callback.
 */
#include "tools/icons/IconWriter.h"

#include <cstdint>

namespace icondata {

std::string IconBitmap(int (*index)(int x, int y), int width, int bits, int height) {
    // 14 + 40 header bytes and 256 * 4 palette bytes put the pixels at 1078; 256 pixels more end
    // at 1334.
    const size_t fileSize = 1334, pixelsAt = 1078;
    std::string b(fileSize, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + size_t(i)] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(fileSize), 4);
    put(10, uint32_t(pixelsAt), 4);
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, uint32_t(bits), 2);
    for (int i = 0; i < 256; ++i) put(54 + 4 * size_t(i), 0x000000FF, 4);
    // The top row, y = 0, lands last, at 1078 + 15 * 16 = 1318. Rows of 16 bytes need no BMP
    // padding.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b[pixelsAt + size_t(15 - y) * 16 + size_t(x)] = char(index(x, y));
    return b;
}

}  // namespace icondata
