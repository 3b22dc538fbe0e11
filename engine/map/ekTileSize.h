// The process-wide tile size in pixels: every tile of every layer has it,
// and layer drawing turns cells into pixels with it. 64 x 64 until set.
#pragma once
#include <cstdint>

struct ekTileSize {
    int32_t width;
    int32_t height;
};

// False, keeping the old size, when width or height is odd or not
// positive (a zero size would stall the layer walk).
bool ekSetTileSize(ekTileSize size);
ekTileSize ekGetTileSize();
