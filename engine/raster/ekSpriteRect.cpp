// Drawing part of a sprite, plain or recoloured, and recolouring in place.
#include <algorithm>

#include "base/ekPixel565.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekSpritePaint.h"
#include "engine/raster/ekSpriteWalk.h"

namespace {

// Sprite columns left .. left + cols - 1 and rows top .. top + rows - 1, landing at (dx, dy) in
// the buffer.
struct RectWindow {
    int left, top, cols, rows, dx, dy;
};

// Cuts the rectangle to the sprite first, then to the buffer. Returns false, with *w untouched,
// when nothing is left to draw.
bool ClipRect(int x, int y, int left, int top, int right, int bottom, const ekSprite* s, const ekPixelBuffer* dst,
              RectWindow* w) {
    if (!s || !dst || !dst->rows) return false;
    // 64-bit, since taking a far negative x from l below could pass the int range. Raising a
    // negative left or top to 0 does not move x or y.
    int64_t l = std::max(left, 0), t = std::max(top, 0);
    if (l > s->width || t > s->height || right < 0 || bottom < 0) return false;
    const int64_t r = std::min(right, s->width), b = std::min(bottom, s->height);
    int64_t dx = x, dy = y;
    if (dx < 0) {
        // dx is negative here, so l moves right by the columns lost off the buffer's left edge.
        // With x = -3, left = 2, right = 10 and a sprite 8 wide, l becomes 5, r is 8 and 3 columns
        // land at dx 0.
        l -= dx;
        dx = 0;
    }
    if (dx >= dst->width) return false;
    if (dy < 0) {
        t -= dy;
        dy = 0;
    }
    if (dy >= dst->height) return false;
    const int64_t cols = std::min<int64_t>(r - l, dst->width - dx), rows = std::min<int64_t>(b - t, dst->height - dy);
    // Also catches an empty or reversed rectangle and one pushed wholly off the left or top. Past
    // this test every value fits an int.
    if (cols <= 0 || rows <= 0) return false;
    *w = {int(l), int(t), int(cols), int(rows), int(dx), int(dy)};
    return true;
}

// Recolours each pixel before it is stored or blended, through the memo
// when there is one.
struct Recolor {
    static constexpr bool kNeedsAlpha = true;
    // Held by reference, so the caller's key must outlive the walk.
    const ekRecolorKey& key;
    int mode;
    uint8_t alpha;
    ekRecolorMemo* memo;

    uint16_t Colour(const uint8_t* p) const {
        const uint16_t c = ekLoad565(p);
        // Map is given only the colour, so the memo must already hold this key and mode.
        return memo ? memo->Map(c) : ekRecolorPixel565(c, key, mode);
    }
    void Solid(uint16_t* d, const uint8_t* p, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint16_t c = Colour(p + 2 * i);
            if (alpha == 255)
                d[i] = c;
            else
                ekBlendPixel565(&c, d + i, alpha);
        }
    }
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint16_t c = Colour(p + 2 * i);
            // 255 is handled apart because 255 x 255 / 256 would give 254. Otherwise the two
            // multiply: 128 with 128 gives 64.
            ekBlendPixel565(&c, d + i, alpha == 255 ? a[i] : (unsigned(a[i]) * alpha) / 256);
        }
    }
};

}  // namespace

void ekDrawSpriteRect(int x, int y, int left, int top, int right, int bottom, const ekSprite* s, ekPixelBuffer* dst,
                      uint8_t alpha) {
    RectWindow w;
    if (!ClipRect(x, y, left, top, right, bottom, s, dst, &w)) return;
    if (alpha == 255) {
        ekpaint::Full paint;
        ekWalkSpriteRows(s, dst, w.top, w.rows, w.left, w.cols, w.dx, w.dy, paint);
    } else {
        ekpaint::Translucent paint{alpha};
        ekWalkSpriteRows(s, dst, w.top, w.rows, w.left, w.cols, w.dx, w.dy, paint);
    }
}

void ekDrawSpriteRectRecolor(int x, int y, int left, int top, int right, int bottom, const ekSprite* s,
                             ekPixelBuffer* dst, const ekRecolorKey& key, int mode, uint8_t alpha,
                             ekRecolorMemo* memo) {
    RectWindow w;
    if (!ClipRect(x, y, left, top, right, bottom, s, dst, &w)) return;
    // Must come before the walk, whose Map calls rely on it.
    if (memo) memo->Use(key, mode);
    Recolor paint{key, mode, alpha, memo};
    ekWalkSpriteRows(s, dst, w.top, w.rows, w.left, w.cols, w.dx, w.dy, paint);
}

// Reads the colour plane as one stream from front to back, without the row tables. Ops and counts
// stay as they are, so the shape is unchanged; a second call recolours the already recoloured
// pixels.
void ekRecolorSprite(ekSprite* s, const ekRecolorKey& key, int mode) {
    ekSpritePlanes p;
    if (!ekResolvePlanes(s, &p)) return;
    // The planes lie in the sprite's own block, which the caller owns.
    uint8_t* c = const_cast<uint8_t*>(p.colour);
    uint8_t* const end = const_cast<uint8_t*>(p.colourEnd);
    while (end - c >= 2) {
        const uint8_t op = c[0];
        const int n = c[1];
        c += 2;
        if (op == kRleSkip || op == kRleSkip2 || op == kRleEndRow) continue;
        // An unknown op has no known length and a cut-off run would read past the plane, so both
        // stop here; earlier runs stay recoloured.
        if ((op != kRleSolid && op != kRleAlpha) || end - c < 2 * n) return;
        for (int i = 0; i < n; ++i, c += 2) ekStore565(c, ekRecolorPixel565(ekLoad565(c), key, mode));
    }
}
