// Sprite blocks from files: whatever Validate accepts must draw, copy and
// hit-test without reading or writing outside the block or the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/raster/ekFrameSlots.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekSpriteWide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < ekSprite::kHeaderSize || size > (1 << 20)) return 0;
    // An exact-size heap block, so any read past it is caught.
    ekSprite* s = static_cast<ekSprite*>(std::malloc(size));
    std::memcpy(s, data, size);
    if (ekSprite::Validate(s, size)) {
        ekPixelBuffer* dst = ekCreatePixelBuffer(24, 48, 16);
        ekClearPixelBuffer(dst);
        const int places[][2] = {{0, 0}, {-3, -2}, {20, 12}, {5, -7}};
        // Both walks: the wide one where the machine has it, and the narrow one.
        for (const bool wide : {true, false}) {
            ekSpriteUseWide(wide);
            for (auto& p : places) {
                ekDrawSpriteOpaque(dst, s, p[1], p[0]);
                ekDrawSprite(p[0], p[1], s, dst, 255);
                ekDrawSprite(p[0], p[1], s, dst, 100);
                ekDrawSprite(p[0], p[1], s, dst, 128);
                ekDrawSpriteAdd(p[0], p[1], s, dst);
                ekDrawSpriteBright(p[0], p[1], 30, s, dst);
                ekDrawSpriteRect(p[0], p[1], 1, 1, 9, 9, s, dst, 200);
                ekDrawSpriteRectRecolor(p[0], p[1], 0, 0, 99, 99, s, dst, {40, 5, 5}, 0, 255);
                ekDrawSpriteScaled(p[1], dst, s, {17, 9}, p[0], 255);
                ekDrawSpriteScaled(p[1], dst, s, {3, 30}, p[0], 90);
                ekSpriteHitTest(s, p[0] + 3, p[1] + 3);
            }
        }
        ekSpriteUseWide(true);
        ekFrameSlots slots;
        slots.Create(1);
        slots.SetSprite(s, 0);
        ekRecolorSprite(s, {90, 0, 0}, 0);
        ekFreePixelBuffer(&dst);
    }
    std::free(s);
    return 0;
}
