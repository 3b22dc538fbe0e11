/*
 * Makes 32-bit pixel grids and nearest-neighbour copies of them; Create answers a refused size or
 * a failed allocation with null.
 */
#include "platform/Bitmap.h"

#include <new>

namespace platform {

namespace {
// 256 Mi pixels: past any screen or frame, and the byte size still fits.
constexpr int64_t kMaxPixels = int64_t(1) << 28;
}

Bitmap::Bitmap(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height) {
    // Widening before the product matters: 65536 x 65536 overflows int, but in 64 bits it is seen
    // to pass the limit.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return nullptr;
    try {
        return std::unique_ptr<Bitmap>(new Bitmap(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<Bitmap> Bitmap::Scaled(int width, int height) const {
    std::unique_ptr<Bitmap> out = Create(width, height);
    if (!out) return nullptr;
    std::vector<int> columns(static_cast<size_t>(width));
    // Source columns are worked out once and reused for each row: from 4 wide to 8 they are 0 0 1
    // 1 2 2 3 3.
    for (int x = 0; x < width; ++x) columns[size_t(x)] = int(int64_t(x) * width_ / width);
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = Row(int(int64_t(y) * height_ / height));
        uint32_t* to = out->Row(y);
        for (int x = 0; x < width; ++x) to[x] = from[columns[size_t(x)]];
    }
    return out;
}

}  // namespace platform
