// The AVX2 walks of the opaque and alpha blitters. A skip and the pixel
// run after it are read as one word; a run of up to 16 pixels is copied or
// blended in one step through two windows, one at each end of the run, so
// a short run costs no loop over its pixels and nothing outside it is
// touched. Chosen at run time where the processor has AVX2; both forms
// give the same pixels.
#pragma once
#include <cstdint>

#include "engine/raster/ekSprite.h"
#include "engine/raster/ekSpritePlace.h"
#include "include/ekPixelBuffer.h"

// True when the machine can run the AVX2 walks.
bool ekSpriteWideAvailable();
// Test seam: false forces the SSE2 walks, true restores the choice the
// machine allows.
void ekSpriteUseWide(bool wide);
bool ekSpriteWideInUse();

enum class ekWidePaint {
    kOpaque,       // op-2 and op-4 pixels copied
    kFull,         // op 2 copied, op 4 blended by its alpha bytes
    kTranslucent,  // op 2 blended at alpha, op 4 by its alpha bytes scaled by alpha
    kTwice,        // kFull drawn twice over: op 2 copied, op 4 blended twice
};

// The whole sprite lies inside dst at (x, y).
void ekWideInside(ekWidePaint paint, uint8_t alpha, const ekSprite* s, ekPixelBuffer* dst, int x, int y);
// Rows and columns of the clip window only.
void ekWideClipped(ekWidePaint paint, uint8_t alpha, const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w);
