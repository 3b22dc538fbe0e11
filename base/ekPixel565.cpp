/*
 * Blends one pixel through ekBlend565, using only alpha's low byte.
 */
#include "base/ekPixel565.h"

void ekBlendPixel565(const uint16_t* src, uint16_t* dst, int alpha) {
    if (!src || !dst) return;
    ekStore565(dst, ekBlend565(ekLoad565(src), ekLoad565(dst), uint32_t(alpha & 0xFF) >> 3));
}
