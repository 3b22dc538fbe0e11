/*
 * Turns screen offsets into direction numbers and steps one direction toward another by table
 * lookup. ekDirectionTo settles offsets along an axis by fractions of the direction count; only
 * slanted ones in eight directions need an angle and ekDirectionSector.
 */
#include "engine/actors/ekActionDir.h"

#include <cmath>

namespace {

// Row is current, column is wanted: 1 to 6 takes three steps anticlockwise or five clockwise, so
// kTurn[1][6] is 0.
const int8_t kTurn[8][8] = {
    {0, 1, 1, 1, 1, 7, 7, 7}, {0, 1, 2, 2, 2, 2, 0, 0}, {1, 1, 2, 3, 3, 3, 3, 1},
    {2, 2, 2, 3, 4, 4, 4, 4}, {5, 3, 3, 3, 4, 5, 5, 5}, {6, 6, 4, 4, 4, 5, 6, 6},
    {7, 7, 7, 5, 5, 5, 6, 7}, {0, 0, 0, 0, 6, 6, 6, 7},
};

const float kNear = 0.0001f;

}  // namespace

int8_t ekGetActionDirCount(int action) {
    if (action < 0 || action >= kUnitActionCount)
        return 1;
    switch (action) {
    case 0: case 1: case 2: case 3: case 5: case 6:
        return 8;
    default:
        return 2;
    }
}

int ekTurnToward(int current, int wanted) {
    if (current < 0 || current > 7 || wanted < 0 || wanted > 7)
        return wanted;
    return kTurn[current][wanted];
}

int ekDirectionSector(double a) {
    // Sectors are centred on their direction; the bounds fall on alternate
    // sides, so the four diagonals have open intervals.
    if (a >= 337.5 || a <= 22.5) return 0;
    if (a < 67.5) return 1;
    if (a < 112.5) return 2;
    if (a < 157.5) return 3;
    if (a <= 202.5) return 4;
    if (a < 247.5) return 5;
    if (a < 292.5) return 6;
    return 7;
}

int ekDirectionTo(int n, int current, float x, float y, float tx, float ty) {
    if (n < 1)
        n = 1;
    const float dx = tx - x, dy = ty - y;
    const bool flatX = std::fabs(dx) < kNear, flatY = std::fabs(dy) < kNear;
    if (flatX && flatY)
        return current;
    if (flatX)
        return dy > 0 ? n / 2 : 0;
    // Integer division: of eight directions right is 2 and left 6; of two, right is 0 and left 1.
    if (flatY)
        return dx > 0 ? n / 4 : 3 * n / 4;
    if (n == 8) {
        // With dx first and dy negated, 0 is straight up and angles grow clockwise: dx = dy = 10
        // gives 135, sector 3.
        double a = std::atan2(double(dx), double(-dy)) * 180.0 / 3.14159265358979323846;
        if (a < 0)
            a += 360.0;
        return ekDirectionSector(a);
    }
    if (n == 2)
        return dy > 0 ? 1 : 0;
    return 0;
}
