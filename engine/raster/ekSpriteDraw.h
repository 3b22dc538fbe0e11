// Blitters that draw an ekSprite into an ekPixelBuffer with its top-left
// corner at (x, y), clipped to the buffer. Nothing is drawn for a missing
// sprite or buffer, a sprite without a colour plane, or an empty clipped
// area. Alpha 255 copies op-2 pixels; every other blend keeps at least
// 1/32 of the destination.
//
// The dispatchers choose the unclipped (...Fast) form when the sprite lies
// wholly inside the buffer and the clipped form otherwise; the Fast forms
// draw nothing when handed a sprite that does not lie wholly inside.
#pragma once
#include <cstdint>

#include "engine/raster/ekRecolor.h"
#include "engine/raster/ekSprite.h"
#include "include/ekPixelBuffer.h"

struct ekPointF {
    float x;
    float y;
};

// Op-2 and op-4 pixels copied; the alpha plane is ignored.
void ekDrawSpriteOpaque(ekPixelBuffer* dst, const ekSprite* sprite, int y, int x);
void ekDrawSpriteOpaqueFast(ekPixelBuffer* dst, const ekSprite* sprite, int y, int x);
void ekDrawSpriteOpaqueClipped(ekPixelBuffer* dst, const ekSprite* sprite, int y, int x);

// Op 2 copied (alpha 255) or blended at alpha; op 4 blended with its alpha
// bytes, scaled by alpha when alpha is not 255.
void ekDrawSprite(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst, uint8_t alpha);
void ekDrawSpriteFast(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst, uint8_t alpha);
void ekDrawSpriteClipped(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst, uint8_t alpha);

// The same pixels as ekDrawSprite at alpha 255 called twice, in one walk.
void ekDrawSpriteTwice(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst);
// The same, of sprite rows [firstRow, endRow) only.
void ekDrawSpriteTwiceRows(int x, int y, int firstRow, int endRow, const ekSprite* sprite, ekPixelBuffer* dst);

// Added per channel with clamping; op-4 pixels first scaled by their alpha.
void ekDrawSpriteAdd(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst);
void ekDrawSpriteAddFast(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst);
void ekDrawSpriteAddClipped(int x, int y, const ekSprite* sprite, ekPixelBuffer* dst);

// Pixels brightened (level > 0) or darkened (level < 0) by 2 x |level| in
// 8-bit channels; level -128 draws nothing.
void ekDrawSpriteBright(int x, int y, int8_t level, const ekSprite* sprite, ekPixelBuffer* dst);
void ekDrawSpriteBrightFast(int x, int y, int8_t level, const ekSprite* sprite, ekPixelBuffer* dst);
void ekDrawSpriteBrightClipped(int x, int y, int8_t level, const ekSprite* sprite, ekPixelBuffer* dst);

// The part of the sprite inside {left, top, right, bottom} (sprite pixels,
// right and bottom exclusive), its top-left at (x, y), drawn as ekDrawSprite.
void ekDrawSpriteRect(int x, int y, int left, int top, int right, int bottom, const ekSprite* sprite,
                      ekPixelBuffer* dst, uint8_t alpha);
// The same with every pixel recoloured first (through memo, which then
// takes the key and mode, when one is given).
void ekDrawSpriteRectRecolor(int x, int y, int left, int top, int right, int bottom, const ekSprite* sprite,
                             ekPixelBuffer* dst, const ekRecolorKey& key, int mode, uint8_t alpha,
                             ekRecolorMemo* memo = nullptr);

// Scaled to size (nearest source pixel), then drawn as ekDrawSprite. Target
// or sprite widths of 1600 or more, and shrinking below 1/6.275, draw
// nothing.
void ekDrawSpriteScaled(int y, ekPixelBuffer* dst, const ekSprite* sprite, ekSize size, int x, uint8_t alpha);
void ekDrawSpriteScaledFast(int y, ekPixelBuffer* dst, const ekSprite* sprite, ekSize size, int x, uint8_t alpha);
void ekDrawSpriteScaledClipped(int y, ekPixelBuffer* dst, const ekSprite* sprite, ekSize size, int x,
                               uint8_t alpha);

// ekDrawSprite every step pixels along the segment, the first one step
// from the start, the last at the end; none at the start itself.
void ekDrawSpriteAlongLine(ekPointF from, ekPointF to, float step, const ekSprite* sprite, ekPixelBuffer* dst,
                           uint8_t alpha);

// Recolours every op-2 and op-4 pixel in place.
void ekRecolorSprite(ekSprite* sprite, const ekRecolorKey& key, int mode);
