/*
 * Moves a point straight toward its target in place, scaling both offsets by step over distance.
 */
#include "engine/actors/ekMoveStep.h"

#include <cmath>

void ekMoveStep(float* x, float* y, float tx, float ty, float speed, int elapsedMs) {
    if (!x || !y)
        return;
    const float step = speed * float(elapsedMs) * 0.001f;
    const float dx = tx - *x, dy = ty - *y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // For a step of zero or more this also rules out d = 0 before the divisions.
    if (d < step + 1.0f) {
        *x = tx;
        *y = ty;
        return;
    }
    *x += dx * step / d;
    *y += dy * step / d;
}
