#include "engine/map/ekBarrierGrid.h"

#include <cstdlib>

namespace {
// Far above any map (a 16 x 8 cell grid of a 16384-pixel-square map is
// 2 M cells), low enough that a wild size cannot exhaust memory.
const int64_t kMaxCells = int64_t(1) << 28;
}

int ekCreateBarrierCells(ekBarrierGrid* grid) {
    if (!grid)
        return 0;
    ekFreeBarrierCells(grid);
    if (grid->columns <= 0 || grid->rows <= 0)
        return 0;
    int64_t cells = int64_t(grid->columns) * grid->rows;
    if (cells > kMaxCells)
        return 0;
    auto* table = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * grid->rows));
    auto* storage = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(cells), 1));
    if (!table || !storage) {
        std::free(table);
        std::free(storage);
        return 0;
    }
    for (int32_t i = 0; i < grid->rows; ++i)
        table[i] = storage + int64_t(i) * grid->columns;
    grid->pitch = grid->columns;
    grid->rowTable = table;
    return 1;
}

void ekFreeBarrierCells(ekBarrierGrid* grid) {
    if (!grid || !grid->rowTable)
        return;
    std::free(grid->rowTable[0]);
    std::free(grid->rowTable);
    grid->rowTable = nullptr;
}
