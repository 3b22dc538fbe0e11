// Scaled sprite drawing: each source run becomes n target pixels taken
// through a column map, then goes through the same painters as ekDrawSprite.
#include <algorithm>

#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekSpritePaint.h"
#include "engine/raster/ekSpritePlace.h"
#include "engine/raster/ekSpriteWalk.h"

namespace {

constexpr int kMapSize = 1600;

// map[k] = trunc(k x ratio); the same target width repeats frame after
// frame, so the map is kept and rebuilt only when the width or ratio change.
// One per thread: the map-loading thread may draw too.
struct ColumnMap {
    int width = -1;
    float ratio = 0.0f;
    int map[kMapSize];

    const int* For(int tw, float r) {
        if (tw != width || r != ratio) {
            for (int k = 0; k < kMapSize; ++k) map[k] = int(float(k) * r);
            width = tw;
            ratio = r;
        }
        return map;
    }
};
thread_local ColumnMap tColumns;
thread_local uint16_t tPixels[kMapSize];
thread_local uint8_t tAlpha[kMapSize];

struct Scale {
    int tw, th;
    float ratio, rowStep;
    bool rounded;  // the clipped form rounds each run's target width
};

// One target row from source row srcRow: target column t of the sprite goes
// to dst column x + t, written only for columns in [lo, hi).
template <class Painter>
void ScaleRow(const ekSprite* s, const ekSpritePlanes& p, const Scale& sc, const int* map, int srcRow, uint16_t* out,
              int x, int lo, int hi, Painter& paint) {
    const uint8_t* c = ekColourRow(s, p, srcRow);
    if (!c) return;
    const uint8_t* a = ekAlphaRow(s, p, srcRow);
    int64_t t = 0;
    int col = 0;  // source column, kept within the frame
    while (p.colourEnd - c >= 2) {
        const uint8_t op = c[0];
        const int count = c[1];
        c += 2;
        if (op == kRleEndRow) return;
        const bool pixels = op == kRleSolid || op == kRleAlpha;
        if (!pixels && op != kRleSkip && op != kRleSkip2) return;
        if (pixels && p.colourEnd - c < 2 * count) return;
        const bool withAlpha = op == kRleAlpha && Painter::kNeedsAlpha;
        if (withAlpha && (!a || p.alphaEnd - a < count)) return;
        // Runs that reach past the frame are cut at its right edge.
        const int used = std::min(count, s->width - col);
        const float f = float(used) / sc.ratio;
        const int n = std::min(int(sc.rounded ? f + 0.5f : f), kMapSize);
        if (pixels && used > 0 && n > 0) {
            const int64_t from = std::max<int64_t>(x + t, lo), to = std::min<int64_t>(x + t + n, hi);
            if (to > from) {
                const int k0 = int(from - (x + t)), k1 = int(to - (x + t));
                for (int k = k0; k < k1; ++k) {
                    const int m = std::min(map[k], used - 1);
                    std::memcpy(&tPixels[k], c + 2 * m, 2);
                    if (withAlpha) tAlpha[k] = a[m];
                }
                if (op == kRleSolid)
                    paint.Solid(out + from, reinterpret_cast<const uint8_t*>(tPixels + k0), k1 - k0);
                else
                    paint.Alpha(out + from, reinterpret_cast<const uint8_t*>(tPixels + k0), tAlpha + k0, k1 - k0);
            }
        }
        if (pixels) c += 2 * count;
        if (withAlpha) a += count;
        col += std::max(used, 0);
        t += n;
        if (x + t >= hi) return;
    }
}

template <class Painter>
void ScaleRows(const ekSprite* s, ekPixelBuffer* dst, const Scale& sc, int x, int y, int firstRow, int lo, int hi,
               Painter paint) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    const int* map = tColumns.For(sc.tw, sc.ratio);
    float src = float(firstRow) * sc.rowStep;
    for (int i = firstRow; i < sc.th && y + i < dst->height; ++i, src += sc.rowStep) {
        const int row = std::min(int(src), s->height - 1);
        ScaleRow(s, p, sc, map, row, dst->rows[y + i], x, lo, hi, paint);
    }
}

void Draw(const ekSprite* s, ekPixelBuffer* dst, const Scale& sc, int x, int y, int firstRow, int lo, int hi,
          uint8_t alpha) {
    if (alpha == 255)
        ScaleRows(s, dst, sc, x, y, firstRow, lo, hi, ekpaint::Full{});
    else
        ScaleRows(s, dst, sc, x, y, firstRow, lo, hi, ekpaint::Translucent{alpha});
}

// Both forms refuse what the column map cannot hold: a target or a sprite
// 1600 or more wide (the map's entries would pass the int range).
bool Drawable(const ekSprite* s, ekSize size) {
    return s && s->width > 0 && s->height > 0 && size.width >= 1 && size.height >= 1 && size.width < kMapSize &&
           s->width < kMapSize;
}

}  // namespace

void ekDrawSpriteScaledFast(int y, ekPixelBuffer* dst, const ekSprite* s, ekSize size, int x, uint8_t alpha) {
    if (!Drawable(s, size)) return;
    if (ekPlace(dst, x, y, size.width, size.height) != ekPlacement::kInside) return;
    const Scale sc{size.width, size.height, float(s->width) / float(size.width),
                   float(s->height) / float(size.height), false};
    Draw(s, dst, sc, x, y, 0, x, x + size.width, alpha);
}

void ekDrawSpriteScaledClipped(int y, ekPixelBuffer* dst, const ekSprite* s, ekSize size, int x, uint8_t alpha) {
    if (!Drawable(s, size) || !dst || !dst->rows) return;
    const Scale sc{size.width, size.height, float(s->width) / float(size.width),
                   float(s->height) / float(size.height), true};
    if (sc.ratio <= 0.159375f || y >= dst->height || x >= dst->width) return;
    const int64_t skip = y < 0 ? -int64_t(y) : 0;
    if (skip >= size.height) return;
    Draw(s, dst, sc, x, y, int(skip), 0, dst->width, alpha);
}

void ekDrawSpriteScaled(int y, ekPixelBuffer* dst, const ekSprite* s, ekSize size, int x, uint8_t alpha) {
    if (!s) return;
    switch (ekPlace(dst, x, y, size.width, size.height)) {
        case ekPlacement::kInside:
            ekDrawSpriteScaledFast(y, dst, s, size, x, alpha);
            break;
        case ekPlacement::kPartly:
            ekDrawSpriteScaledClipped(y, dst, s, size, x, alpha);
            break;
        case ekPlacement::kOutside:
            break;
    }
}
