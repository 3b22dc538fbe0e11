/*
 * Blends one row of pixels; a count of 0 or less changes nothing.
 */
#include "plugins/pixelane/Span565.h"

#include "base/ekPixel565.h"

namespace pixelane {

void SpanBlend565(uint16_t* dst, const uint16_t* src, int alpha, int count) {
    if (!dst || !src)
        return;
    // The result lies in 0 to 31: alpha 128 becomes 16.
    const uint32_t a = static_cast<uint32_t>(alpha & 0xFF) >> 3;
    for (int i = 0; i < count; ++i)
        dst[i] = ekBlend565(src[i], dst[i], a);
}

}  // namespace pixelane
