/*
 * Walks the grid cells under the view and outlines those with the blocked bit set, between one
 * SetTarget and one ReleaseTarget on the drawer.
 */
#include "engine/map/ekBarrierOverlay.h"

#include <algorithm>

void ekDrawBarrierOverlay(int x, int y, int viewWidth, int viewHeight, ekPixelBuffer* dest,
                          const ekBarrierGrid* grid, IGraphicx* drawer) {
    if (!dest || !grid || !drawer || grid->cellWidth < 16 || grid->cellHeight < 8)
        return;
    drawer->SetTarget(dest);
    drawer->SetColor(0xF800);  // pure red in RGB565
    if (grid->rowTable) {
        const int cw = grid->cellWidth, ch = grid->cellHeight;
        // Camera positions may be negative near the map's edge; no cell lies there.
        const int row0 = std::max(y / ch, 0), col0 = std::max(x / cw, 0);
        // The cell at the view's far edge is included, so partly shown cells are outlined; the
        // clamp keeps row table reads inside the grid.
        const int row1 = std::min((y + viewHeight) / ch, grid->rows - 1);
        const int col1 = std::min((x + viewWidth) / cw, grid->columns - 1);
        for (int row = row0; row <= row1; ++row) {
            const uint8_t* cells = grid->rowTable[row];
            for (int col = col0; col <= col1; ++col) {
                if (!(cells[col] & kBarrierBlocked))
                    continue;
                // The outline sits one pixel inside the cell: with cw 16, x 20 and col 1 the cell
                // starts at -4, left is -3 and right 11.
                const float left = float(cw * col - x + 1);
                const float top = float(ch * row - y + 1);
                drawer->DrawRect(left, top, left + float(cw - 2), float(ch * (row + 1) - y - 1));
            }
        }
    }
    drawer->ReleaseTarget();
}
