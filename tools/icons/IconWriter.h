// Writes the 1334-byte icon bitmaps families upload: a BMP file header, a
// 40-byte information header, a 256-entry palette (all blue: the game
// uses its own) and 16 x 16 8-bit pixels stored bottom-up.
#pragma once
#include <string>

namespace icondata {

// Pixel (x, y) from the top is index(x, y). width, bits and height are
// written as given (for malformed files); the pixel block is always 16 x 16.
std::string IconBitmap(int (*index)(int x, int y), int width = 16, int bits = 8, int height = 16);

}  // namespace icondata
