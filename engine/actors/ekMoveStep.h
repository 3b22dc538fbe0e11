// Moving toward a target at a speed in pixels per second.
#pragma once

// Moves (x, y) by speed x elapsed x 0.001 toward (tx, ty), snapping onto
// the target once the remaining distance is below that step + 1.
void ekMoveStep(float* x, float* y, float tx, float ty, float speed, int elapsedMs);
