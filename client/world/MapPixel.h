// Map positions come as floats and from the server as any 32-bit value:
// whole pixels are taken within +-2^30, far off every map, so that sums and
// differences of a few of them stay inside an int.
#pragma once
#include <cstdint>

enum : int32_t { kMapPixelLimit = 1 << 30 };

inline int MapPixel(double v) {
    if (!(v > -kMapPixelLimit))  // also NaN
        return -kMapPixelLimit;
    if (v > kMapPixelLimit)
        return kMapPixelLimit;
    return int(v);
}
inline int MapPixel(int64_t v) {
    return v < -kMapPixelLimit ? -kMapPixelLimit : v > kMapPixelLimit ? kMapPixelLimit : int(v);
}
