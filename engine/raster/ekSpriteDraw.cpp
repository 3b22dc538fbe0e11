// The plain blitters: alpha, additive and brightness (opaque has its own
// walk, in ekSpriteOpaque.cpp).
#include "engine/raster/ekSpriteDraw.h"

#include "engine/raster/ekSpritePaint.h"
#include "engine/raster/ekSpritePlace.h"
#include "engine/raster/ekSpriteWalk.h"

namespace {

template <class Painter>
void Fast(int x, int y, const ekSprite* s, ekPixelBuffer* dst, Painter paint) {
    if (!s || ekPlace(dst, x, y, s->width, s->height) != ekPlacement::kInside) return;
    ekWalkSpriteFast(s, dst, x, y, paint);
}

template <class Painter>
void Clipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst, Painter paint) {
    ekClipWindow c;
    if (!s || !ekClipTo(dst, x, y, s->width, s->height, &c)) return;
    ekWalkSpriteRows(s, dst, c.skipY, c.rows, c.skipX, c.cols, c.dx, c.dy, paint);
}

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

void ekDrawSprite(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (alpha == 255)
        Dispatch(x, y, s, dst, ekpaint::Full{});
    else
        Dispatch(x, y, s, dst, ekpaint::Translucent{alpha});
}
void ekDrawSpriteFast(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (alpha == 255)
        Fast(x, y, s, dst, ekpaint::Full{});
    else
        Fast(x, y, s, dst, ekpaint::Translucent{alpha});
}
void ekDrawSpriteClipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst, uint8_t alpha) {
    if (alpha == 255)
        Clipped(x, y, s, dst, ekpaint::Full{});
    else
        Clipped(x, y, s, dst, ekpaint::Translucent{alpha});
}

void ekDrawSpriteAdd(int x, int y, const ekSprite* s, ekPixelBuffer* dst) { Dispatch(x, y, s, dst, ekpaint::Add{}); }
void ekDrawSpriteAddFast(int x, int y, const ekSprite* s, ekPixelBuffer* dst) { Fast(x, y, s, dst, ekpaint::Add{}); }
void ekDrawSpriteAddClipped(int x, int y, const ekSprite* s, ekPixelBuffer* dst) {
    Clipped(x, y, s, dst, ekpaint::Add{});
}

void ekDrawSpriteBright(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Dispatch(x, y, s, dst, ekpaint::Bright{level});
}
void ekDrawSpriteBrightFast(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Fast(x, y, s, dst, ekpaint::Bright{level});
}
void ekDrawSpriteBrightClipped(int x, int y, int8_t level, const ekSprite* s, ekPixelBuffer* dst) {
    if (level != -128) Clipped(x, y, s, dst, ekpaint::Bright{level});
}
