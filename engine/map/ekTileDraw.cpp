/*
 * Draws one layer of a tile map into a pixel buffer, and tells whether the ground layer fills a
 * whole view. Both turn the view's origin into a first cell by dividing by the tile size in force,
 * then walk the cells row by row. The low byte of a cell picks the image entry; on the layers
 * above 0 the high byte picks the piece. Neither changes the grids or tables.
 */
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/map/ekTileImage.h"
#include "engine/map/ekTileSize.h"

void ekTileImage::DrawLayer(int x, int y, int layer, ekPixelBuffer* dst) const {
    if (!dst || !dst->rows || layer < 0 || layer >= kTileLayerCount) return;
    const ekTileLayerGrid& grid = m_grids[layer];
    const ekTileLayerImages& set = m_layers[layer];
    if (grid.id < 0 || !grid.cells || !set.table) return;
    const ekPixelBuffer& cells = *grid.cells;
    const ekTileSize tile = ekGetTileSize();

    // 64-bit positions: an origin near the int limits must not wrap.
    const int64_t w = tile.width, h = tile.height;
    int64_t column0 = 0, left = -int64_t(x);
    // With 32-pixel tiles, x = 70 starts at column 2 with left = -6, while x = -10 starts at
    // column 0 with left = 10.
    if (x >= 0) {
        column0 = x / w;
        left = -(x % w);
    }
    int64_t row = 0, top = -int64_t(y);
    if (y >= 0) {
        row = y / h;
        top = -(y % h);
    }
    for (int64_t py = top; py < dst->height && row < cells.height; ++row, py += h) {
        const uint16_t* line = cells.rows[row];
        int64_t column = column0;
        for (int64_t px = left; px < dst->width && column < cells.width; ++column, px += w) {
            const uint16_t cell = line[column];
            const int entry = cell & 0xFF;
            if (entry >= set.count) continue;
            if (layer == 0) {
                if (const void* image = set.table[size_t(entry) * kTilePieceCount])
                    ekBltPixelBuffer(dst, int(px), int(py), static_cast<const ekPixelBuffer*>(image), 255);
                continue;
            }
            const int piece = cell >> 8;
            if (piece >= kTilePieceCount) continue;
            if (const void* image = set.table[size_t(entry) * kTilePieceCount + size_t(piece)])
                ekDrawSpriteOpaque(dst, static_cast<const ekSprite*>(image), int(py), int(px));
        }
    }
}

// A negative origin leaves a strip before the first cell that nothing draws, so it is refused at
// once.
bool ekTileImage::CoversView(int x, int y, int width, int height) const {
    const ekTileLayerGrid& grid = m_grids[0];
    const ekTileLayerImages& set = m_layers[0];
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || grid.id < 0 || !grid.cells || !grid.cells->rows || !set.table)
        return false;
    const ekPixelBuffer& cells = *grid.cells;
    const ekTileSize tile = ekGetTileSize();
    const int64_t w = tile.width, h = tile.height;
    const int64_t column0 = x / w, row0 = y / h;
    // The last pixel decides the last cell: x = 0 and width 64 with 32-pixel tiles end at 63 / 32
    // = 1, not at column 2.
    const int64_t column1 = (int64_t(x) + width - 1) / w, row1 = (int64_t(y) + height - 1) / h;
    if (column1 >= cells.width || row1 >= cells.height)
        return false;
    for (int64_t row = row0; row <= row1; ++row) {
        const uint16_t* line = cells.rows[row];
        for (int64_t column = column0; column <= column1; ++column) {
            const int entry = line[column] & 0xFF;
            if (entry >= set.count)
                return false;
            const auto* image = static_cast<const ekPixelBuffer*>(set.table[size_t(entry) * kTilePieceCount]);
            // An image smaller than its tile would leave a gap, so it counts as uncovered.
            if (!image || !image->rows || image->width < w || image->height < h)
                return false;
        }
    }
    return true;
}
