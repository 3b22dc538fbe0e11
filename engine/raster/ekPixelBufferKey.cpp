// Colour-keyed copies of one buffer into another.
#include <algorithm>

#include "base/ekSpan565.h"
#include "engine/raster/ekPixelBufferOps.h"

namespace {

struct KeyBlt {
    int dx, dy, sx, sy, w, h;
};

// Fills k with the destination start, source start and size, or returns false when nothing
// overlaps. A rectangle edge outside the source is pulled in without moving x or y.
bool ClipKeyed(const ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, const ekRect* srcRect, KeyBlt* k) {
    if (!dst || !dst->rows || !src || !src->rows || src->width <= 0) return false;
    // Integer division: a width of 10 passes with a pitch of 20 to 29 and fails with 30.
    if (src->pitch / src->width != 2) return false;
    ekRect r = srcRect ? *srcRect : ekRect{0, 0, src->width, src->height};
    int64_t left = std::max(r.left, 0), top = std::max(r.top, 0);
    // What hangs off the left is skipped in the source: x = -3 with a rectangle from column 2
    // reads from column 5 and writes at column 0.
    if (x < 0) left -= int64_t(x);
    if (y < 0) top -= int64_t(y);
    int64_t right = std::min(r.right, src->width), bottom = std::min(r.bottom, src->height);
    int64_t w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return false;
    const int64_t dx = std::max(x, 0), dy = std::max(y, 0);
    w = std::min<int64_t>(w, dst->width - dx);
    h = std::min<int64_t>(h, dst->height - dy);
    if (w <= 0 || h <= 0) return false;
    *k = {int(dx), int(dy), int(left), int(top), int(w), int(h)};
    return true;
}

}  // namespace

void ekBltColorKey(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, const ekRect* srcRect, uint16_t key) {
    KeyBlt k;
    if (!ClipKeyed(dst, x, y, src, srcRect, &k)) return;
    for (int i = 0; i < k.h; ++i) {
        const uint16_t* s = src->rows[k.sy + i] + k.sx;
        uint16_t* d = dst->rows[k.dy + i] + k.dx;
        if (src != dst) {
            ekSpanCopyKeyed(d, s, key, k.w);
        } else {
            // Within one buffer the two spans may overlap, so pixels go one by one from left to
            // right.
            for (int j = 0; j < k.w; ++j)
                if (s[j] != key) d[j] = s[j];
        }
    }
}

void ekBltColorKeyAlpha(ekPixelBuffer* dst, int x, int y, const ekPixelBuffer* src, const ekRect* srcRect,
                        uint16_t key, uint8_t alpha) {
    KeyBlt k;
    if (!ClipKeyed(dst, x, y, src, srcRect, &k)) return;
    for (int i = 0; i < k.h; ++i) {
        const uint16_t* s = src->rows[k.sy + i] + k.sx;
        uint16_t* d = dst->rows[k.dy + i] + k.dx;
        for (int j = 0; j < k.w;) {
            if (s[j] == key) {
                ++j;
                continue;
            }
            // Gathers a run without the key for one blend call: key, A, B, key, C blends [1, 3)
            // and then [4, 5).
            int e = j;
            while (e < k.w && s[e] != key) ++e;
            ekSpanBlendAlpha(d + j, s + j, alpha, e - j);
            j = e;
        }
    }
}
