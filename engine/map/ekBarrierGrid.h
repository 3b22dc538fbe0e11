// A map's walkability grid: one byte per cell, finer than the tiles.
#pragma once
#include <cstdint>

enum {
    kBarrierBlocked = 0x80,
    kBarrierPkArea = 0x40,  // a pkarea file's 0x80, shifted right by one on merge
};

// Same layout as a barrier block's 24-byte header once read: two leading
// words, then the shape of an ekPixelBuffer with byte cells.
struct ekBarrierGrid {
    int32_t cellHeight;
    int32_t cellWidth;
    int32_t columns;
    int32_t rows;
    int32_t pitch;        // bytes per row
    uint8_t** rowTable;   // row i starts at rowTable[i]; null without storage
};

// Makes zeroed storage of columns x rows cells in one block (pitch =
// columns) and its row table; frees any storage the grid had. 0 when the
// size is not positive, too large, or memory runs out.
int ekCreateBarrierCells(ekBarrierGrid* grid);
void ekFreeBarrierCells(ekBarrierGrid* grid);
