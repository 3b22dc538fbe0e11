// The painters the sprite walks hand each visible part of a run to.
#pragma once
#include <cstring>

#include "base/ekSpan565.h"

namespace ekpaint {

// Views plane bytes as 16-bit pixels. In the painters n counts pixels, so a run takes 2 x n bytes
// at p but only n bytes at a.
inline const uint16_t* Px(const uint8_t* p) { return reinterpret_cast<const uint16_t*>(p); }

// ekDrawSprite at alpha 255.
struct Full {
    // Read by the walk at compile time: in ScaleRow a true value makes an op-4 run whose alpha
    // bytes are missing or cut short end the row undrawn.
    static constexpr bool kNeedsAlpha = true;
    void Solid(uint16_t* d, const uint8_t* p, int n) const { ekSpanCopy(d, Px(p), n); }
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const { ekSpanBlendAlphaPlane(d, Px(p), a, n); }
};

// ekDrawSprite at alpha 255 twice over, in one walk.
struct Twice {
    static constexpr bool kNeedsAlpha = true;
    // One copy is enough, as a second would store the same pixels again.
    void Solid(uint16_t* d, const uint8_t* p, int n) const { ekSpanCopy(d, Px(p), n); }
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        ekSpanBlendAlphaPlane(d, Px(p), a, n);
        // Blends over the result of the first pass, so at about half alpha roughly a quarter of
        // the old destination is left.
        ekSpanBlendAlphaPlane(d, Px(p), a, n);
    }
};

// ekDrawSprite at any other alpha.
struct Translucent {
    static constexpr bool kNeedsAlpha = true;
    uint8_t alpha;
    void Solid(uint16_t* d, const uint8_t* p, int n) const { ekSpanBlendAlpha(d, Px(p), alpha, n); }
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        ekSpanBlendAlphaPlaneAlpha(d, Px(p), a, alpha, n);
    }
};

struct Add {
    static constexpr bool kNeedsAlpha = true;
    void Solid(uint16_t* d, const uint8_t* p, int n) const { ekSpanAdd(d, Px(p), n); }
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const { ekSpanAddAlphaPlane(d, Px(p), a, n); }
};

struct Bright {
    static constexpr bool kNeedsAlpha = true;
    int8_t level;
    void Solid(uint16_t* d, const uint8_t* p, int n) const { ekSpanBrightness(d, Px(p), n, level); }
    // The brightness spans take level after the count, while the alpha spans take alpha before it;
    // swapped integers would still compile.
    void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        ekSpanBrightnessAlphaPlane(d, Px(p), a, n, level);
    }
};

}  // namespace ekpaint
