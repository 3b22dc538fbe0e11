// Debug view of a barrier grid: blocked cells outlined in red.
#pragma once
#include "engine/map/ekBarrierGrid.h"
#include "include/IGraphicx.h"
#include "include/ekPixelBuffer.h"

// (x, y) is the map position of dest's top-left corner. Draws nothing
// without dest, grid or drawer, or for cells narrower than 16 or lower
// than 8 pixels.
void ekDrawBarrierOverlay(int x, int y, int viewWidth, int viewHeight, ekPixelBuffer* dest,
                          const ekBarrierGrid* grid, IGraphicx* drawer);
