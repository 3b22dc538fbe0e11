// The image cache as the effect, unit and player-model code uses it: MGFF
// images opened by path (optionally recoloured) behind integer handles,
// each with a current frame. The MGFF cache stands behind it in the
// client; tests hand in images built in memory.
#pragma once
#include <cstdint>

#include "engine/raster/ekRecolor.h"
#include "engine/raster/ekSprite.h"

// One frame as the cache hands it out: the MGFF frame record and the
// frame's sprite. Drawn "at" (px, py), the sprite's top-left goes to
// (px + left - anchorX, py + top - anchorY).
struct ekImageFrame {
    uint32_t anchorX;
    uint32_t anchorY;
    uint32_t depth;
    uint32_t left;
    uint32_t top;
    const ekSprite* sprite;
};

class ekImageSource {
public:
    virtual ~ekImageSource() = default;

    // Frees every image; 1 when the cache is ready for the budget.
    virtual int Init(uint32_t poolBytes, int handleCount) = 0;
    // Frees every image at once; Init is needed again before use.
    virtual void Reset() = 0;
    // A handle (0 or more) or -1. key null: no recolouring.
    virtual int Open(const char* path, const ekRecolorKey* key, int mode) = 0;
    // Drops one reference; the references left.
    virtual int Close(int handle) = 0;
    virtual int GetFrameCount(int handle) = 0;
    // Ignored for an index outside the image.
    virtual void SetFrame(int handle, int index) = 0;
    // Null for a handle not in use or a frame without data.
    virtual const ekImageFrame* GetCurrentFrame(int handle) = 0;
    // Whether the path can be opened at all (disk, archives, search path),
    // asked before opening an optional image so a miss logs nothing.
    virtual bool Exists(const char* path);
};

// Top-left of the frame's sprite when the frame is drawn at (x, y). The
// offsets are any 32-bit values a file holds: the sum is taken wide and
// held to +-2^30, far off every buffer, so callers can still add a view
// offset to it.
inline int ekFramePlace(int64_t at, uint32_t offset, uint32_t anchor) {
    const int64_t p = at + int32_t(offset) - int32_t(anchor);
    const int64_t limit = int64_t(1) << 30;
    return int(p < -limit ? -limit : p > limit ? limit : p);
}
inline int ekFrameLeft(const ekImageFrame& f, int64_t x) { return ekFramePlace(x, f.left, f.anchorX); }
inline int ekFrameTop(const ekImageFrame& f, int64_t y) { return ekFramePlace(y, f.top, f.anchorY); }
