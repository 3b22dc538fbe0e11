// The plug-in's own translucent copy: each source pixel blended over the
// target by the engine's RGB565 blend with a = alpha >> 3 (alpha 255
// still keeps 1/32 of the destination; callers that want a copy copy).
#pragma once
#include <cstdint>

namespace pixelane {

// dst[i] = blend(src[i], dst[i]); src is only read.
void SpanBlend565(uint16_t* dst, const uint16_t* src, int alpha, int count);

}  // namespace pixelane
