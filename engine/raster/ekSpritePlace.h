// Where a w x h picture at (x, y) falls in a buffer, for the dispatchers.
#pragma once
#include <algorithm>
#include <cstdint>

#include "include/ekPixelBuffer.h"

enum class ekPlacement { kOutside, kInside, kPartly };

inline ekPlacement ekPlace(const ekPixelBuffer* dst, int x, int y, int64_t w, int64_t h) {
    if (!dst || !dst->rows || w <= 0 || h <= 0) return ekPlacement::kOutside;
    if (x + w <= 0 || x >= dst->width || y + h <= 0 || y >= dst->height) return ekPlacement::kOutside;
    if (x >= 0 && y >= 0 && x + w <= dst->width && y + h <= dst->height) return ekPlacement::kInside;
    return ekPlacement::kPartly;
}

// The clipped window of a w x h picture at (x, y): picture columns
// skipX .. skipX + cols - 1 and rows skipY .. skipY + rows - 1 land at
// (dx, dy). False when nothing is visible.
struct ekClipWindow {
    int skipX, skipY, cols, rows, dx, dy;
};

inline bool ekClipTo(const ekPixelBuffer* dst, int x, int y, int64_t w, int64_t h, ekClipWindow* c) {
    if (!dst || !dst->rows) return false;
    const int64_t skipX = x < 0 ? -int64_t(x) : 0, skipY = y < 0 ? -int64_t(y) : 0;
    const int64_t dx = std::max(x, 0), dy = std::max(y, 0);
    if (dx >= dst->width || dy >= dst->height) return false;
    const int64_t cols = std::min<int64_t>(dst->width - dx, w - skipX);
    const int64_t rows = std::min<int64_t>(dst->height - dy, h - skipY);
    if (cols <= 0 || rows <= 0) return false;
    *c = {int(skipX), int(skipY), int(cols), int(rows), int(dx), int(dy)};
    return true;
}
