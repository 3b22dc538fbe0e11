// Eight pixels per step in 16-bit lanes (SSE2, part of every x86-64), the
// remaining one to seven pixel by pixel with the same integer rules, so the
// wide and the narrow path give identical pixels.
#include "base/ekSpan565.h"

#include <cwchar>

#include "base/ekPixel565.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define EK_SPAN_SSE2 1
#else
#define EK_SPAN_SSE2 0
#endif

namespace {

// Multiplies each channel by l / 32 and rounds down. l is 0..31, so even the highest level darkens
// a little: red 31 at l = 31 gives 961 >> 5 = 30.
inline uint16_t Scale565(uint16_t s, uint32_t l) {
    uint32_t r = ((s >> 11) * l) >> 5, g = (((s >> 5) & 0x3F) * l) >> 5, b = ((s & 0x1F) * l) >> 5;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Runs vec(i) for each whole group of eight, then one(i) for the rest.
template <class Vec, class One>
inline void ForRun(int count, Vec vec, One one) {
    // Both loops share i, so the narrow one goes on where the wide one stopped: a count of 19 runs
    // vec at 0 and 8, then one at 16, 17 and 18. A count of zero or less runs neither.
    int i = 0;
#if EK_SPAN_SSE2
    for (; i + 8 <= count; i += 8) vec(i);
#else
    (void)vec;
#endif
    for (; i < count; ++i) one(i);
}

// The eight-pixel step of a run, as ForRun's vec: it names the SSE2 types,
// so without SSE2 it compiles to nothing and only the narrow step runs.
#if EK_SPAN_SSE2
#define EK_WIDE(...) [&](int i) { __VA_ARGS__; }
#else
#define EK_WIDE(...) [](int) {}
#endif

#if EK_SPAN_SSE2
// Unaligned loads and stores, because a span may start at any pixel of a row.
inline __m128i Load8(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store8(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Eight alpha bytes as eight 16-bit lanes.
inline __m128i LoadAlpha8(const uint8_t* a) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), _mm_setzero_si128());
}
// The same as the five-bit weights the blends take.
inline __m128i LoadWeights8(const uint8_t* a) { return _mm_srli_epi16(LoadAlpha8(a), 3); }
inline __m128i Lanes(uint32_t v) { return _mm_set1_epi16(short(v)); }

// Cd + floor((Cs - Cd) x a / 32) is (Cs x a + Cd x (32 - a)) >> 5 exactly.
inline __m128i Blend8(__m128i s, __m128i d, __m128i a) {
    const __m128i m5 = _mm_set1_epi16(0x1F), m6 = _mm_set1_epi16(0x3F);
    __m128i rs = _mm_srli_epi16(s, 11), rd = _mm_srli_epi16(d, 11);
    __m128i gs = _mm_and_si128(_mm_srli_epi16(s, 5), m6), gd = _mm_and_si128(_mm_srli_epi16(d, 5), m6);
    __m128i bs = _mm_and_si128(s, m5), bd = _mm_and_si128(d, m5);
    // The difference can be negative, so the shift must be arithmetic to round down. Cs = 0, Cd =
    // 31, a = 16 gives -496 >> 5 = -16 and so 15, the same as (31 x 16) >> 5 in the narrow path.
    __m128i r = _mm_add_epi16(rd, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(rs, rd), a), 5));
    __m128i g = _mm_add_epi16(gd, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(gs, gd), a), 5));
    __m128i b = _mm_add_epi16(bd, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bs, bd), a), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Scale565 on eight lanes. The largest product, 63 x 31 = 1953, fits a lane and none is negative,
// so a logical shift rounds correctly.
inline __m128i Scale8(__m128i s, __m128i l) {
    const __m128i m5 = _mm_set1_epi16(0x1F), m6 = _mm_set1_epi16(0x3F);
    __m128i r = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 11), l), 5);
    __m128i g = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(s, 5), m6), l), 5);
    __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(s, m5), l), 5);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Red and blue saturate as bytes with green's bits of dst forced to one;
// green saturates as a word with red's and blue's bits forced to one.
inline __m128i Add8(__m128i s, __m128i d) {
    const __m128i rbMask = _mm_set1_epi16(static_cast<short>(0xF81F));
    const __m128i gMask = _mm_set1_epi16(0x07E0);
    // The forced ones make a channel overflow its whole byte instead of running into its
    // neighbour's bits. Blue 20 + 20 is 0x14 + 0xF4, which saturates to 0xFF and leaves blue at
    // 31.
    __m128i rb = _mm_adds_epu8(_mm_and_si128(s, rbMask), _mm_or_si128(d, gMask));
    __m128i g = _mm_adds_epu16(_mm_and_si128(s, gMask), _mm_or_si128(d, rbMask));
    // Each sum holds ones where the other holds its result, so the AND joins the three channels.
    return _mm_and_si128(rb, g);
}

// Spreads the channels to 8-bit scale with zero low bits, moves them by v and packs them again,
// matching ekBright565 pixel for pixel.
inline __m128i Bright8(__m128i s, __m128i v, bool up) {
    const __m128i f8 = _mm_set1_epi16(0xF8), fc = _mm_set1_epi16(0xFC), ff = _mm_set1_epi16(0xFF);
    __m128i r = _mm_and_si128(_mm_srli_epi16(s, 8), f8);
    __m128i g = _mm_and_si128(_mm_srli_epi16(s, 3), fc);
    __m128i b = _mm_and_si128(_mm_slli_epi16(s, 3), f8);
    if (up) {
        // A sum is at most 252 + 254, well inside the signed range, so the signed minimum is
        // enough to cap it at 255.
        r = _mm_min_epi16(_mm_add_epi16(r, v), ff);
        g = _mm_min_epi16(_mm_add_epi16(g, v), ff);
        b = _mm_min_epi16(_mm_add_epi16(b, v), ff);
    } else {
        // Unsigned saturating subtraction stops at 0, which is the lower clamp of the narrow path.
        r = _mm_subs_epu16(r, v);
        g = _mm_subs_epu16(g, v);
        b = _mm_subs_epu16(b, v);
    }
    // Blue needs no mask, as its right shift drops the same three low bits.
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, f8), 8), _mm_slli_epi16(_mm_and_si128(g, fc), 3)),
                        _mm_srli_epi16(b, 3));
}
#endif

// Twice the level's magnitude, kept to one byte: 64 gives 128 and -127 gives 254, while -128 wraps
// from 256 to 0 and leaves pixels unchanged. Both paths take their step from here, so they agree
// on this too.
inline int BrightStep(int8_t level) { return (2 * (level < 0 ? -int(level) : int(level))) & 0xFF; }

}  // namespace

// Caps each channel at its own maximum before packing; an uncapped sum would spill into the
// channel above.
uint16_t ekAdd565(uint16_t s, uint16_t d) {
    uint32_t r = (s >> 11) + (d >> 11), g = ((s >> 5) & 0x3F) + ((d >> 5) & 0x3F), b = (s & 0x1F) + (d & 0x1F);
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Works at 8-bit scale: red 16 at level 10 is 128 + 20 = 148, which packs back to 18. Small steps
// can vanish in red and blue yet show in green, whose unit is 4 instead of 8.
uint16_t ekBright565(uint16_t s, int8_t level) {
    int v = BrightStep(level);
    int c[3] = {(s >> 8) & 0xF8, (s >> 3) & 0xFC, (s << 3) & 0xF8};
    for (int& ch : c) {
        ch = level >= 0 ? ch + v : ch - v;
        ch = ch < 0 ? 0 : (ch > 255 ? 255 : ch);
    }
    return ekRgbTo565(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
}

void ekSpanBlendAlpha(uint16_t* dst, const uint16_t* src, uint8_t alpha, int count) {
    if (!dst || !src) return;
    // Alpha 0 to 7 becomes weight 0, which leaves dst as it was.
    const uint32_t a = alpha >> 3;
    ForRun(count, EK_WIDE(Store8(dst + i, Blend8(Load8(src + i), Load8(dst + i), Lanes(a)))),
           [&](int i) { ekStore565(dst + i, ekBlend565(ekLoad565(src + i), ekLoad565(dst + i), a)); });
}

// alpha holds one byte per pixel. The wide step reads exactly eight of them, so the plane needs no
// spare bytes after the run.
void ekSpanBlendAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
    if (!dst || !src || !alpha) return;
    ForRun(count, EK_WIDE(Store8(dst + i, Blend8(Load8(src + i), Load8(dst + i), LoadWeights8(alpha + i)))),
           [&](int i) { ekStore565(dst + i, ekBlend565(ekLoad565(src + i), ekLoad565(dst + i), alpha[i] >> 3)); });
}

void ekSpanBlendAlphaPlaneAlpha(uint16_t* dst, const uint16_t* src, const uint8_t* alphaPlane, uint8_t alpha,
                                int count) {
    if (!dst || !src || !alphaPlane) return;
    // alpha[i] x alpha fits 16 unsigned bits; >> 8 then >> 3 is >> 11.
    ForRun(
        count,
        EK_WIDE(const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(LoadAlpha8(alphaPlane + i), Lanes(alpha)), 11);
                Store8(dst + i, Blend8(Load8(src + i), Load8(dst + i), a))),
        [&](int i) {
            // The two alphas multiply: 255 in the plane with alpha 128 gives 32640 >> 11 = 15,
            // about half weight. The result never exceeds 31, as 255 x 255 gives 65025 >> 11 = 31.
            uint32_t a = ((uint32_t(alphaPlane[i]) * alpha) >> 8) >> 3;
            ekStore565(dst + i, ekBlend565(ekLoad565(src + i), ekLoad565(dst + i), a));
        });
}

void ekSpanFill(uint16_t* dst, uint16_t colour, uint8_t alpha, int count) {
    if (!dst) return;
    const uint32_t a = alpha >> 3;
    ForRun(count, EK_WIDE(Store8(dst + i, Blend8(Lanes(colour), Load8(dst + i), Lanes(a)))),
           [&](int i) { ekStore565(dst + i, ekBlend565(colour, ekLoad565(dst + i), a)); });
}

void ekSpanSet(uint16_t* dst, uint16_t colour, size_t count) {
    if (!dst || count == 0) return;
    // memset repeats a single byte, so it only serves colours whose two bytes are equal.
    if ((colour >> 8) == (colour & 0xFF)) {  // black, white and the like
        std::memset(dst, colour & 0xFF, count * 2);
        return;
    }
    // wmemset stores pairs of pixels; a wchar_t is 32 bits here.
    static_assert(sizeof(wchar_t) == 4, "pairs of pixels");
    // Writes one pixel first when dst is not on a four-byte boundary, because wmemset needs
    // aligned wchar_t storage. dst itself must be aligned to two bytes. A count of 1 then leaves 0
    // and nothing more is stored.
    if (reinterpret_cast<uintptr_t>(dst) & 2) {
        *dst++ = colour;
        --count;
    }
    // Both halves hold the same colour, 0x1234 becoming 0x12341234, so byte order does not matter.
    // An odd count leaves one last pixel for the next line.
    std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(uint32_t(colour) * 0x10001u), count / 2);
    if (count & 1) dst[count - 1] = colour;
}

// Darkens dst in place. Levels 0 to 7 give black, and 255 still scales by 31/32.
void ekSpanScale(uint16_t* dst, uint8_t level, int count) {
    if (!dst) return;
    const uint32_t l = level >> 3;
    ForRun(count, EK_WIDE(Store8(dst + i, Scale8(Load8(dst + i), Lanes(l)))),
           [&](int i) { ekStore565(dst + i, Scale565(ekLoad565(dst + i), l)); });
}

void ekSpanAdd(uint16_t* dst, const uint16_t* src, int count) {
    if (!dst || !src) return;
    ForRun(count, EK_WIDE(Store8(dst + i, Add8(Load8(src + i), Load8(dst + i)))),
           [&](int i) { ekStore565(dst + i, ekAdd565(ekLoad565(src + i), ekLoad565(dst + i))); });
}

// Only an exact 16-bit match with key counts as clear. A mixed group of eight is stored whole,
// with dst's own pixels written back where the key was, so even clear pixels may be rewritten.
void ekSpanCopyKeyed(uint16_t* dst, const uint16_t* src, uint16_t key, int count) {
    if (!dst || !src) return;
    // Eight key pixels store nothing, so a mostly clear source (a text
    // layer) costs little more than its reading.
    ForRun(count, EK_WIDE(const __m128i s = Load8(src + i); const __m128i k = _mm_cmpeq_epi16(s, Lanes(key));
                          if (_mm_movemask_epi8(k) != 0xFFFF) Store8(dst + i, _mm_or_si128(_mm_and_si128(k, Load8(dst + i)),
                                                                                           _mm_andnot_si128(k, s)))),
           [&](int i) {
               const uint16_t s = ekLoad565(src + i);
               if (s != key) ekStore565(dst + i, s);
           });
}

// Alpha weakens only the source and dst keeps its full strength, so the result never gets darker.
// The scaling must come before the capped addition.
void ekSpanAddAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count) {
    if (!dst || !src || !alpha) return;
    ForRun(count, EK_WIDE(Store8(dst + i, Add8(Scale8(Load8(src + i), LoadWeights8(alpha + i)), Load8(dst + i)))),
           [&](int i) {
               uint16_t s = Scale565(ekLoad565(src + i), alpha[i] >> 3);
               ekStore565(dst + i, ekAdd565(s, ekLoad565(dst + i)));
           });
}

// dst may equal src, since each step loads its pixels before storing them.
void ekSpanBrightness(uint16_t* dst, const uint16_t* src, int count, int8_t level) {
    if (!dst || !src) return;
    ForRun(count, EK_WIDE(Store8(dst + i, Bright8(Load8(src + i), Lanes(BrightStep(level)), level >= 0))),
           [&](int i) { ekStore565(dst + i, ekBright565(ekLoad565(src + i), level)); });
}

// The brightness is applied to the source before the blend, so the part of dst that shows through
// keeps its own brightness.
void ekSpanBrightnessAlphaPlane(uint16_t* dst, const uint16_t* src, const uint8_t* alpha, int count,
                                int8_t level) {
    if (!dst || !src || !alpha) return;
    ForRun(count,
           EK_WIDE(Store8(dst + i, Blend8(Bright8(Load8(src + i), Lanes(BrightStep(level)), level >= 0),
                                          Load8(dst + i), LoadWeights8(alpha + i)))),
           [&](int i) {
               uint16_t s = ekBright565(ekLoad565(src + i), level);
               ekStore565(dst + i, ekBlend565(s, ekLoad565(dst + i), alpha[i] >> 3));
           });
}
