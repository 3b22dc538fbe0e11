// The plain blitters: alpha, additive and brightness (opaque has its own
// walk, in ekSpriteOpaque.cpp).
#include "engine/raster/ekSpriteDraw.h"

#include <algorithm>

#include "engine/raster/ekSpritePaint.h"
#include "engine/raster/ekSpritePlace.h"
#include "engine/raster/ekSpriteWalk.h"
#include "engine/raster/ekSpriteWide.h"

namespace {

// Draws when the whole frame lies inside the destination and otherwise does nothing; the frame is
// not cut to fit.
template <class Painter>
void Fast(int x, int y, const ekSprite* s, ekPixelBuffer* dst, Painter paint) {
    if (!s || ekPlace(dst, x, y, s->width, s->height) != ekPlacement::kInside) return;
    ekWalkSpriteFast(s, dst, x, y, paint);
}

// Draws the part of the frame that ekClipTo leaves. In the window, skipX and skipY are the first
// sprite column and row to draw, cols and rows its extent, and dx and dy its place in the
// destination.
template <class Painter>
void Clipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst, Painter paint) {
    ekClipWindow c;
    if (!s || !ekClipTo(dst, x, y, s->width, s->height, &c)) return;
    ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
}

// Picks the walk by placement, so the row window is worked out just for frames that cross an edge.
// The painter decides what happens to the pixels; the choice of walk is the same for each painter
// passed in.
template <class Painter>
void Dispatch(int x, int y, const ekSprite* s, ekPixelBuffer* dst, Painter paint) {
    if (!s) return;
    switch (ekPlace(dst, x, y, s->width, s->height)) {
        case ekPlacement::kInside:
            ekWalkSpriteFast(s, dst, x, y, paint);
            break;
        case ekPlacement::kPartly:
            Clipped(x, y, s, dst, paint);
            break;
        case ekPlacement::kOutside:
            break;
    }
}

}  // namespace

namespace {

// The alpha draw through the wide walks where they are in use.
void Inside(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (ekSpriteWideInUse()) {
        // Alpha 255 selects a painter of its own in both the wide and the plain walks, so the
        // translucent one is used for 0..254.
        ekWideInside(alpha == 255 ? ekWidePaint::kFull : ekWidePaint::kTranslucent, alpha, s, dst, x, y);
    } else if (alpha == 255) {
        ekpaint::Full paint;
        ekWalkSpriteFast(s, dst, x, y, paint);
    } else {
        ekpaint::Translucent paint{alpha};
        ekWalkSpriteFast(s, dst, x, y, paint);
    }
}

// The counterpart of Inside for frames that cross an edge. ekDrawSpriteClipped comes here
// directly, with no placement test before it, so the null test and the clipping are done here.
void Cut(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    ekClipWindow c;
    if (!s || !ekClipTo(dst, x, y, s->width, s->height, &c)) return;
    if (ekSpriteWideInUse()) {
        ekWideClipped(alpha == 255 ? ekWidePaint::kFull : ekWidePaint::kTranslucent, alpha, s, dst, c);
    } else if (alpha == 255) {
        ekpaint::Full paint;
        ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
    } else {
        ekpaint::Translucent paint{alpha};
        ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
    }
}

}  // namespace

void ekDrawSprite(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (!s) return;
    switch (ekPlace(dst, x, y, s->width, s->height)) {
        case ekPlacement::kInside:
            Inside(x, y, s, dst, alpha);
            break;
        case ekPlacement::kPartly:
            Cut(x, y, s, dst, alpha);
            break;
        case ekPlacement::kOutside:
            break;
    }
}
// A frame that is not wholly inside is left undrawn; callers that need it cut use ekDrawSprite or
// ekDrawSpriteClipped.
void ekDrawSpriteFast(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (s && ekPlace(dst, x, y, s->width, s->height) == ekPlacement::kInside) Inside(x, y, s, dst, alpha);
}
void ekDrawSpriteClipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    Cut(x, y, s, dst, alpha);
}

// Follows the same paths as ekDrawSprite but takes no alpha; the wide walks are handed 255 for
// that argument.
void ekDrawSpriteTwice(int x, int y, const ekSprite* s, ekPixelBuffer* dst) {
    if (!s) return;
    switch (ekPlace(dst, x, y, s->width, s->height)) {
        case ekPlacement::kInside:
            if (ekSpriteWideInUse()) {
                ekWideInside(ekWidePaint::kTwice, 255, s, dst, x, y);
            } else {
                ekpaint::Twice paint;
                ekWalkSpriteFast(s, dst, x, y, paint);
            }
            break;
        case ekPlacement::kPartly: {
            ekClipWindow c;
            // The window can still come back empty-handed, in which case nothing is drawn.
            if (!ekClipTo(dst, x, y, s->width, s->height, &c)) break;
            if (ekSpriteWideInUse()) {
                ekWideClipped(ekWidePaint::kTwice, 255, s, dst, c);
            } else {
                ekpaint::Twice paint;
                ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
            }
            break;
        }
        case ekPlacement::kOutside:
            break;
    }
}

// Draws sprite rows firstRow up to but not including endRow. (x, y) remains the place of the whole
// frame, so a frame drawn in several bands lines up with one drawn at once.
void ekDrawSpriteTwiceRows(int x, int y, int firstRow, int endRow, const ekSprite* s, ekPixelBuffer* dst) {
    if (!s || firstRow >= endRow) return;
    // A range that covers the full height goes to the plain call, which can use the inside walk
    // instead of a clip window.
    if (firstRow <= 0 && endRow >= s->height) {
        ekDrawSpriteTwice(x, y, s, dst);
        return;
    }
    ekClipWindow c;
    // Clipping uses the whole frame first, so the window's rows and the asked rows are both
    // counted from the sprite's top and can be intersected.
    if (!ekClipTo(dst, x, y, s->width, s->height, &c)) return;
    // The window's rows narrowed to the asked ones.
    const int top = std::max(c.skipY, firstRow), bottom = std::min(c.skipY + c.rows, endRow);
    if (top >= bottom) return;
    // dy has to move before skipY is overwritten, since it needs the old value. A window with
    // skipY 4, rows 10 and dy 0, asked for rows 6 to 9, becomes skipY 6, rows 3 and dy 2.
    c.dy += top - c.skipY;
    c.skipY = top;
    c.rows = bottom - top;
    if (ekSpriteWideInUse()) {
        ekWideClipped(ekWidePaint::kTwice, 255, s, dst, c);
    } else {
        ekpaint::Twice paint;
        ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
    }
}

// The additive calls share the templates above and do not consult ekSpriteWideInUse, unlike the
// alpha draws.
void ekDrawSpriteAdd(int x, int y, const ekSprite* s, ekPixelBuffer* dst) { Dispatch(x, y, s, dst, ekpaint::Add{}); }
void ekDrawSpriteAddFast(int x, int y, const ekSprite* s, ekPixelBuffer* dst) { Fast(x, y, s, dst, ekpaint::Add{}); }
void ekDrawSpriteAddClipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst) {
    Clipped(x, y, s, dst, ekpaint::Add{});
}

// Level -128 draws nothing and is filtered here, before a painter is made; the fast and clipped
// variants apply the same test. The other levels, -127..127, reach the painter unchanged.
void ekDrawSpriteBright(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Dispatch(x, y, s, dst, ekpaint::Bright{level});
}
void ekDrawSpriteBrightFast(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Fast(x, y, s, dst, ekpaint::Bright{level});
}
// Goes straight to the clip window, without the placement test that ekDrawSpriteBright makes.
void ekDrawSpriteBrightClipped(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Clipped(x, y, s, dst, ekpaint::Bright{level});
}
