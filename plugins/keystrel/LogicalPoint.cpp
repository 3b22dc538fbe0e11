/*
 * Scales a client-area point to the logical screen, each axis alone: x = 400 in a client width of
 * 800 becomes 320 for a logical width of 640.
 */
#include "plugins/keystrel/LogicalPoint.h"

#include <cstdint>

bool ekClientToLogical(int clientX, int clientY, int clientWidth, int clientHeight, int width, int height,
                       int* x, int* y) {
    // This test also keeps the divisions below from dividing by zero.
    if (clientWidth <= 0 || clientHeight <= 0) {
        *x = 0;
        *y = 0;
        return false;
    }
    // 64-bit products: a far-off cursor must not overflow.
    *x = static_cast<int>(static_cast<int64_t>(width) * clientX / clientWidth);
    *y = static_cast<int>(static_cast<int64_t>(height) * clientY / clientHeight);
    return *x >= 0 && *x < width && *y >= 0 && *y < height;
}
