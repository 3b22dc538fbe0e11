// Per-pixel arithmetic of every blend in the engine, one run of one row at
// a time. A count of 0 or less draws nothing; exactly count pixels are
// written. Channel rules:
//   blend   C = (Cs x a + Cd x (32 - a)) >> 5, a = alpha >> 3
//   add     min(Cmax, Cd + Cs)
//   scale   C = (C x (level >> 3)) >> 5
//   bright  8-bit channels moved by 2 x |level| (mod 256), clamped
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A plain copy of a short run (sprite runs are at most 255 pixels). The
// compiler would turn memcpy of a bounded size into rep movs, whose start-up
// dominates runs this short.
inline void ekSpanCopy(uint16_t* dst, const uint16_t* src, int count) {
#if defined(__SSE2__)
    // Groups of eight, the last one overlapping the one before, so every
    // pixel is written once and none past the run; the loop exit is the
    // only branch that depends on the length.
    auto copy8 = [&](int at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at)));
    };
    if (count >= 8) {
        for (int i = 0; i + 8 < count; i += 8) copy8(i);
        copy8(count - 8);
        return;
    }
#endif
    // Two overlapping stores cover 2..3 and 4..7 pixels.
    if (count >= 4) {
        uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + count - 4, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + count - 4, &b, 8);
    } else if (count >= 2) {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + count - 2, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + count - 2, &b, 4);
    } else if (count == 1) {
        std::memcpy(dst, src, 2);
    }
}

void ekSpanBlendAlpha(uint16_t* dst, const uint16_t* src, uint8_t alpha, int count);
void ekSpanBlendAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count);
// a = ((alpha[i] x alpha) >> 8) >> 3
void ekSpanBlendAlphaPlaneAlpha(uint16_t* dst, const uint16_t* src, const uint8_t* alphaPlane,
                                uint8_t alpha, int count);
void ekSpanFill(uint16_t* dst, uint16_t colour, uint8_t alpha, int count);
// Sets count pixels to colour with the C library's wide stores (a frame
// clear, an opaque rectangle): a loop of 16-bit stores costs many times
// as much.
void ekSpanSet(uint16_t* dst, uint16_t colour, size_t count);
void ekSpanScale(uint16_t* dst, uint8_t level, int count);
void ekSpanAdd(uint16_t* dst, const uint16_t* src, int count);
// Copies every source pixel but those equal to key, which leave the
// destination as it was (the two runs do not overlap).
void ekSpanCopyKeyed(uint16_t* dst, const uint16_t* src, uint16_t key, int count);
// Source channels are first scaled by (alpha[i] >> 3) / 32.
void ekSpanAddAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count);
void ekSpanBrightness(uint16_t* dst, const uint16_t* src, int count, int8_t level);
void ekSpanBrightnessAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count,
                                int8_t level);

// One pixel of each rule, for callers that work pixel by pixel.
uint16_t ekAdd565(uint16_t s, uint16_t d);
uint16_t ekBright565(uint16_t s, int8_t level);
