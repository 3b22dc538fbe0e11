// A sprite stamped at equal steps along a segment.
#include <cmath>

#include "engine/raster/ekSpriteDraw.h"

namespace {
// A bound on stamps per call: a near-zero step on a long segment must not
// hang the frame.
constexpr float kMaxStamps = 65536.0f;
}  // namespace

void ekDrawSpriteAlongLine(ekPointF from, ekPointF to, float step, const ekSprite* sprite, ekPixelBuffer* dst,
                           uint8_t alpha) {
    if (!sprite || !dst) return;
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0.0f && dy == 0.0f) return;
    float n, mx, my;
    if (std::fabs(dx) < 0.0001f) {
        n = std::fabs(dy / step);
        mx = 0.0f;
        my = dy / n;
    } else if (std::fabs(dy) < 0.0001f) {
        n = std::fabs(dx / step);
        mx = dx / n;
        my = 0.0f;
    } else {
        n = std::fabs(std::sqrt(dx * dx + dy * dy) / step);
        mx = dx / n;
        my = dy / n;
    }
    if (!std::isfinite(n) || !std::isfinite(mx) || !std::isfinite(my) || n > kMaxStamps) return;
    float px = from.x, py = from.y;
    for (int i = 0; float(i) < n; ++i) {
        px += mx;
        py += my;
        // Past int range nothing can be on a buffer (and the cast would overflow).
        if (std::fabs(px) < 1e9f && std::fabs(py) < 1e9f) ekDrawSprite(int(px), int(py), sprite, dst, alpha);
    }
}
