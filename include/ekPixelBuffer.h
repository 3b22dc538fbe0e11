// The 16-bit surface every drawing routine takes, and the rectangle type.
#pragma once
#include <cstdint>

// Pixels are RGB565 uint16; row i starts at rows[i]; pitch is in bytes.
struct ekPixelBuffer {
    int32_t width;
    int32_t height;
    int32_t pitch;
    uint16_t** rows;
};

// right and bottom are exclusive: left <= x < right.
struct ekRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct ekSize {
    int32_t width;
    int32_t height;
};
