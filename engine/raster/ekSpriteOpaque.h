// How the opaque blitters copy their runs. Where the processor has AVX2
// they use 32-byte moves, else the SSE2 span copy; both give the same
// pixels. Chosen once, on first use.
#pragma once

// True when the machine can run the AVX2 walk.
bool ekSpriteOpaqueWideAvailable();
// Test seam: false forces the SSE2 walk, true restores the choice the
// machine allows (AVX2 where available).
void ekSpriteOpaqueUseWide(bool wide);
