// Copying the RGB565 render buffer onto a back surface of another format.
#pragma once
#include <cstdint>

#include "include/ekPixelBuffer.h"

// One RGB565 pixel as 0x00RRGGBB, the low bits of each channel 0.
constexpr uint32_t ekRgb565To32(uint16_t p) {
    return ((static_cast<uint32_t>(p) << 8) & 0x00F80000u) | ((static_cast<uint32_t>(p) << 5) & 0x0000FC00u) |
           ((static_cast<uint32_t>(p) << 3) & 0x000000F8u);
}

// Converts every row of src into dst (dstPitch bytes a row). Only a 32-bit
// destination is converted; any other depth is left as it is.
void ekConvertRows(const ekPixelBuffer& src, void* dst, int dstPitch, int dstBits);

// Copies every row of src into a 16-bit dst.
void ekCopyRows(const ekPixelBuffer& src, void* dst, int dstPitch);
