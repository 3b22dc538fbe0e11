// A client-area point in the logical screen size of the video output.
#pragma once

// x = width * x / client width, y likewise (truncating); false (and 0, 0)
// for an empty client area; true when the result lies in width x height.
bool ekClientToLogical(int clientX, int clientY, int clientWidth, int clientHeight, int width, int height,
                       int* x, int* y);
