#include "engine/raster/ekSpriteWide.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "base/ekPixel565.h"
#include "base/ekSpan565.h"
#include "engine/raster/ekSpriteWalk.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define EK_WIDE 1
#else
#define EK_WIDE 0
#endif

namespace {

bool CanRunAvx2() {
#if EK_WIDE
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// -1 until first use; choosing twice is harmless, so no lock.
std::atomic<int> g_wide{-1};

}  // namespace

bool ekSpriteWideAvailable() { return CanRunAvx2(); }

void ekSpriteUseWide(bool wide) { g_wide.store(wide && CanRunAvx2() ? 1 : 0, std::memory_order_relaxed); }

bool ekSpriteWideInUse() {
    int w = g_wide.load(std::memory_order_relaxed);
    if (w < 0) {
        w = CanRunAvx2() ? 1 : 0;
        g_wide.store(w, std::memory_order_relaxed);
    }
    return w == 1;
}

#if EK_WIDE

#define EK_AVX2 __attribute__((target("avx2")))
#define EK_INLINE inline __attribute__((always_inline))

namespace {

inline bool IsSkip(unsigned op) { return ((op - kRleSkip) & ~2u) == 0; }  // 1 or 3

EK_AVX2 EK_INLINE __m256i Load16(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
EK_AVX2 EK_INLINE void Store16(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
EK_AVX2 EK_INLINE __m128i Load8(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
EK_AVX2 EK_INLINE void Store8(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
EK_AVX2 EK_INLINE __m128i Load4(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
EK_AVX2 EK_INLINE void Store4(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
EK_AVX2 EK_INLINE __m128i Load2(const void* p) { return _mm_loadu_si32(p); }
EK_AVX2 EK_INLINE void Store2(void* p, __m128i v) { _mm_storeu_si32(p, v); }
EK_AVX2 EK_INLINE __m256i Wide(__m128i v) { return _mm256_castsi128_si256(v); }
EK_AVX2 EK_INLINE __m128i Narrow(__m256i v) { return _mm256_castsi256_si128(v); }

// A plain copy of a run, without a loop up to 64 pixels: moves from each
// end, whose overlap (if any) carries the same pixels. Each size class
// holds its upper bound, so runs of 4..7, 8..16 or 17..32 pixels each
// take one path.
EK_AVX2 EK_INLINE void CopyRun(uint16_t* d, const uint8_t* p, int n) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(p);
    if (n > 16) {
        if (n <= 32) {
            const __m256i a = Load16(s), b = Load16(s + n - 16);
            Store16(d, a);
            Store16(d + n - 16, b);
        } else if (n <= 64) {
            const __m256i a = Load16(s), b = Load16(s + 16), c = Load16(s + n - 32), e = Load16(s + n - 16);
            Store16(d, a);
            Store16(d + 16, b);
            Store16(d + n - 32, c);
            Store16(d + n - 16, e);
        } else {
            const __m256i last = Load16(s + n - 16);
            for (int i = 0; i + 16 < n; i += 16) Store16(d + i, Load16(s + i));
            Store16(d + n - 16, last);
        }
    } else if (n >= 8) {
        const __m128i a = Load8(s), b = Load8(s + n - 8);
        Store8(d, a);
        Store8(d + n - 8, b);
    } else if (n >= 4) {
        const __m128i a = Load4(s), b = Load4(s + n - 4);
        Store4(d, a);
        Store4(d + n - 4, b);
    } else if (n >= 2) {
        const __m128i a = Load2(s), b = Load2(s + n - 2);
        Store2(d, a);
        Store2(d + n - 2, b);
    } else if (n == 1) {
        d[0] = ekLoad565(s);
    }
}

// The blend of the span routines, 16 lanes wide, a (0..32) per lane:
// Cd + floor((Cs - Cd) x a / 32) is (Cs x a + Cd x (32 - a)) >> 5.
EK_AVX2 EK_INLINE __m256i BlendBy(__m256i s, __m256i d, __m256i a) {
    const __m256i m5 = _mm256_set1_epi16(0x1F), m6 = _mm256_set1_epi16(0x3F);
    const __m256i rs = _mm256_srli_epi16(s, 11), rd = _mm256_srli_epi16(d, 11);
    const __m256i gs = _mm256_and_si256(_mm256_srli_epi16(s, 5), m6);
    const __m256i gd = _mm256_and_si256(_mm256_srli_epi16(d, 5), m6);
    const __m256i bs = _mm256_and_si256(s, m5), bd = _mm256_and_si256(d, m5);
    const __m256i r = _mm256_add_epi16(rd, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(rs, rd), a), 5));
    const __m256i g = _mm256_add_epi16(gd, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(gs, gd), a), 5));
    const __m256i b = _mm256_add_epi16(bd, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bs, bd), a), 5));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

struct Blend {
    __m256i a;
    EK_AVX2 EK_INLINE __m256i operator()(__m256i s, __m256i d) const { return BlendBy(s, d, a); }
};

// a = 16: (Cs + Cd) >> 1 per channel. The channels' low bits are taken
// out so the halves cannot carry into each other, and put back as their
// carry.
struct Half {
    EK_AVX2 EK_INLINE __m256i operator()(__m256i s, __m256i d) const {
        const __m256i high = _mm256_set1_epi16(short(0xF7DE)), low = _mm256_set1_epi16(0x0821);
        const __m256i sum = _mm256_avg_epu16(_mm256_and_si256(s, high), _mm256_and_si256(d, high));
        return _mm256_add_epi16(sum, _mm256_and_si256(_mm256_and_si256(s, d), low));
    }
};

// A run blended through two windows, one at each end, computed from the
// frame as it was and written front first, so where they overlap they
// agree. Nothing outside the run is read or written, so no read waits on
// the write of the run before it.
template <class Op>
EK_AVX2 EK_INLINE void BlendRun(const Op& op, uint8_t alpha, uint16_t* d, const uint8_t* p, int n) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(p);
    if (n > 16) {
        const __m256i last = op(Load16(s + n - 16), Load16(d + n - 16));
        for (int i = 0; i + 16 < n; i += 16) Store16(d + i, op(Load16(s + i), Load16(d + i)));
        Store16(d + n - 16, last);
    } else if (n >= 8) {
        const __m256i sv = _mm256_inserti128_si256(Wide(Load8(s)), Load8(s + n - 8), 1);
        const __m256i dv = _mm256_inserti128_si256(Wide(Load8(d)), Load8(d + n - 8), 1);
        const __m256i r = op(sv, dv);
        Store8(d, Narrow(r));
        Store8(d + n - 8, _mm256_extracti128_si256(r, 1));
    } else if (n >= 4) {
        const __m128i r = Narrow(op(Wide(_mm_unpacklo_epi64(Load4(s), Load4(s + n - 4))),
                                    Wide(_mm_unpacklo_epi64(Load4(d), Load4(d + n - 4)))));
        Store4(d, r);
        Store4(d + n - 4, _mm_unpackhi_epi64(r, r));
    } else if (n >= 2) {
        const __m128i r = Narrow(op(Wide(_mm_unpacklo_epi32(Load2(s), Load2(s + n - 2))),
                                    Wide(_mm_unpacklo_epi32(Load2(d), Load2(d + n - 2)))));
        Store2(d, r);
        Store2(d + n - 2, _mm_srli_si128(r, 4));
    } else if (n == 1) {
        ekSpanBlendAlpha(d, s, alpha, 1);
    }
}

template <int kTimes>
EK_AVX2 EK_INLINE __m256i BlendTimes(__m256i s, __m256i d, __m256i a) {
    d = BlendBy(s, d, a);
    return kTimes == 2 ? BlendBy(s, d, a) : d;
}

// An op-4 run: each pixel blended by its own alpha byte, turned into the
// blend's 0..32 by toLanes; the same two windows as BlendRun, with the
// alpha bytes read for exactly the run. kTimes 2 blends each pixel twice
// in place, as two draws of the run one after the other would.
template <int kTimes, class ToLanes>
EK_AVX2 EK_INLINE void AlphaRun(const ToLanes& toLanes, uint16_t* d, const uint8_t* p, const uint8_t* a, int n) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(p);
    auto bytes8 = [](const uint8_t* at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)); };
    if (n > 16) {
        const __m256i last =
            BlendTimes<kTimes>(Load16(s + n - 16), Load16(d + n - 16), toLanes(Load8(a + n - 16)));
        for (int i = 0; i + 16 < n; i += 16)
            Store16(d + i, BlendTimes<kTimes>(Load16(s + i), Load16(d + i), toLanes(Load8(a + i))));
        Store16(d + n - 16, last);
    } else if (n >= 8) {
        const __m256i sv = _mm256_inserti128_si256(Wide(Load8(s)), Load8(s + n - 8), 1);
        const __m256i dv = _mm256_inserti128_si256(Wide(Load8(d)), Load8(d + n - 8), 1);
        const __m256i r = BlendTimes<kTimes>(sv, dv, toLanes(_mm_unpacklo_epi64(bytes8(a), bytes8(a + n - 8))));
        Store8(d, Narrow(r));
        Store8(d + n - 8, _mm256_extracti128_si256(r, 1));
    } else if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, a, 4);
        std::memcpy(&hi, a + n - 4, 4);
        const __m128i av = _mm_cvtsi64_si128(int64_t(uint64_t(hi) << 32 | lo));
        const __m128i r = Narrow(BlendTimes<kTimes>(Wide(_mm_unpacklo_epi64(Load4(s), Load4(s + n - 4))),
                                                 Wide(_mm_unpacklo_epi64(Load4(d), Load4(d + n - 4))),
                                                 toLanes(av)));
        Store4(d, r);
        Store4(d + n - 4, _mm_unpackhi_epi64(r, r));
    } else if (n >= 1) {
        // Up to three pixels: each on its own, as the span routines' tail.
        const __m128i av = _mm_cvtsi32_si128(a[0] | (n > 1 ? a[1] << 8 : 0) | (n > 2 ? a[2] << 16 : 0));
        uint16_t lanes[16];
        Store16(lanes, toLanes(av));
        for (int k = 0; k < kTimes; ++k)
            for (int i = 0; i < n; ++i) ekStore565(d + i, ekBlend565(ekLoad565(s + i), ekLoad565(d + i), lanes[i]));
    }
}

// Alpha bytes to blend factors: alpha >> 3, or with a constant alpha
// (alpha x k) >> 11, as the span routines.
struct ByteAlpha {
    EK_AVX2 EK_INLINE __m256i operator()(__m128i bytes) const {
        return _mm256_srli_epi16(_mm256_cvtepu8_epi16(bytes), 3);
    }
};
struct ScaledByteAlpha {
    __m256i k;
    EK_AVX2 EK_INLINE __m256i operator()(__m128i bytes) const {
        return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(bytes), k), 11);
    }
};

// What each painter does with an op-2 run (Run) and an op-4 run (Alpha);
// kNeedsAlpha false draws op 4 as op 2.
struct Opaque {
    static constexpr bool kNeedsAlpha = false;
    EK_AVX2 EK_INLINE void Run(uint16_t* d, const uint8_t* p, int n) const { CopyRun(d, p, n); }
    void Alpha(uint16_t*, const uint8_t*, const uint8_t*, int) const {}
};

struct Full {
    static constexpr bool kNeedsAlpha = true;
    EK_AVX2 EK_INLINE void Run(uint16_t* d, const uint8_t* p, int n) const { CopyRun(d, p, n); }
    EK_AVX2 EK_INLINE void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        AlphaRun<1>(ByteAlpha{}, d, p, a, n);
    }
};

// Two full draws in one walk: a copied run is the same after its second
// copy, a blended one is blended twice.
struct Twice {
    static constexpr bool kNeedsAlpha = true;
    EK_AVX2 EK_INLINE void Run(uint16_t* d, const uint8_t* p, int n) const { CopyRun(d, p, n); }
    EK_AVX2 EK_INLINE void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        AlphaRun<2>(ByteAlpha{}, d, p, a, n);
    }
};

template <class Op>
struct Translucent {
    static constexpr bool kNeedsAlpha = true;
    Op op;
    uint8_t alpha;
    ScaledByteAlpha scale;
    EK_AVX2 EK_INLINE void Run(uint16_t* d, const uint8_t* p, int n) const { BlendRun(op, alpha, d, p, n); }
    EK_AVX2 EK_INLINE void Alpha(uint16_t* d, const uint8_t* p, const uint8_t* a, int n) const {
        AlphaRun<1>(scale, d, p, a, n);
    }
};

// The visible part of a pixel run at sprite columns [col, col + n);
// sprite column c lands at row[c + shift].
template <class P, bool kCutLeft>
EK_AVX2 EK_INLINE void Part(const P& paint, uint16_t* row, int shift, int col, int n, const uint8_t* px,
                            const uint8_t* alpha, int skipX, int limit) {
    const int from = kCutLeft ? std::max(col, skipX) : col, to = std::min(col + n, limit);
    if (to <= from) return;
    px += 2 * (from - col);
    if (alpha)
        paint.Alpha(row + (shift + from), px, alpha + (from - col), to - from);
    else
        paint.Run(row + (shift + from), px, to - from);
}

// The walk over the rows of the window {skipX, skipY, cols, rows, dx, dy}.
// kWhole: the whole sprite lies inside the frame, so the plane is read
// front to back and rows are found by their op 8, without the row tables
// (and every head of a row is read); otherwise each row starts at its
// table entry and ends once the window's last column is passed. kCutLeft:
// columns before skipX are cut. Runs are cut to the window; reads never
// pass the plane ends.
//
// Most of a row is a skip followed by an op-2 run: both heads are read as
// one word and drawn in one step; heads other than these, op 2 and op 8
// take the step that checks everything.
template <class P, bool kWhole, bool kCutLeft>
EK_AVX2 EK_INLINE void Walk(const P& paint, const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w) {
    ekSpritePlanes planes;
    if (!ekResolvePlanes(s, &planes)) return;
    const uint8_t* const end = planes.colourEnd;
    // Past these points fewer than two heads, or than 16 pixels, are left.
    const uint8_t* const lastHeads = end - planes.colour >= 4 ? end - 4 : nullptr;
    const uint8_t* const last16 = end - planes.colour >= 32 ? end - 32 : planes.colour;
    const ptrdiff_t skipX = kCutLeft ? w.skipX : 0, limit = skipX + w.cols, shift = w.dx - skipX;
    const uint8_t* c = planes.colour;
    const uint8_t* a = planes.alpha;
    // The table entries of the window's first row, read once: the stores
    // into the frame could otherwise stand for writes to the header.
    const uint8_t* const block = s->Block();
    const uint8_t* const colourRows =
        kWhole ? nullptr : block + s->TableOffset(ekSprite::kColourPlane) + 4 * size_t(w.skipY);
    const uint8_t* const alphaRows = kWhole || !P::kNeedsAlpha || !planes.alpha
                                         ? nullptr
                                         : block + s->TableOffset(ekSprite::kAlphaPlane) + 4 * size_t(w.skipY);
    uint16_t* const* const rows = dst->rows + w.dy;
    for (int r = 0; r < w.rows; ++r) {
        if (!kWhole) {
            uint32_t offset;
            std::memcpy(&offset, colourRows + 4 * size_t(r), 4);
            c = block + offset;
            if (c < planes.colour || c > end) continue;
            if (alphaRows) {
                std::memcpy(&offset, alphaRows + 4 * size_t(r), 4);
                a = block + offset;
                if (a < planes.alpha || a > planes.alphaEnd) a = nullptr;
            }
        }
        uint16_t* const row = rows[r];
        ptrdiff_t col = 0;
        for (;;) {
            while (c <= lastHeads && (kWhole || col < limit)) {
                uint32_t heads;
                std::memcpy(&heads, c, 4);
                ptrdiff_t n;
                const uint8_t* px;
                if ((heads & 0x00FF00FDu) == 0x00020001u) {  // op 1 or 3, then op 2
                    n = heads >> 24;
                    px = c + 4;
                    col += (heads >> 8) & 0xFF;
                    if (!kWhole && col >= limit) break;  // the run is not read
                } else if ((heads & 0xFF) == kRleSolid) {  // a row's first run, or one after op 4
                    n = (heads >> 8) & 0xFF;
                    px = c + 2;
                } else if ((heads & 0xFF) == kRleEndRow) {
                    c += 2;
                    // Empty rows come in runs, above and below a figure.
                    while (kWhole && end - c >= 2 && c[0] == kRleEndRow && r + 1 < w.rows) {
                        c += 2;
                        ++r;
                    }
                    goto nextRow;
                } else {
                    break;
                }
                if ((n > 16 || px > last16) && end - px < 2 * n) return;
                c = px + 2 * n;
                if (__builtin_expect((!kCutLeft || col >= skipX) && col + n <= limit, 1)) {
                    paint.Run(row + (shift + col), px, int(n));
                    col += n;
                    // Rows of long runs hold few of them: the row's end is
                    // likely next, and is taken here without another turn.
                    if (n >= 16 && end - c >= 2 && c[0] == kRleEndRow) {
                        c += 2;
                        goto nextRow;
                    }
                } else {
                    Part<P, kCutLeft>(paint, row, int(shift), int(col), int(n), px, nullptr, int(skipX), int(limit));
                    col = std::min(col + n, limit);
                }
            }
            if (!kWhole && col >= limit) break;
            // One head with every check.
            if (end - c < 2) {
                if (kWhole) return;
                break;  // on to the next row's table entry
            }
            const unsigned op = c[0];
            const int n = c[1];
            c += 2;
            if (IsSkip(op)) {
                col = std::min(col + n, limit);
            } else if (op == kRleSolid || op == kRleAlpha) {
                if (end - c < 2 * n) return;
                const bool withAlpha = P::kNeedsAlpha && op == kRleAlpha;
                if (withAlpha && (!a || planes.alphaEnd - a < n)) return;
                Part<P, kCutLeft>(paint, row, int(shift), int(col), n, c, withAlpha ? a : nullptr, int(skipX),
                                  int(limit));
                if (withAlpha) a += n;
                c += 2 * n;
                col = std::min<ptrdiff_t>(col + n, limit);
            } else if (op == kRleEndRow) {
                break;
            } else {
                return;
            }
        }
    nextRow:;
    }
}

template <class P>
EK_AVX2 __attribute__((noinline)) void Inside(const P& paint, const ekSprite* s, ekPixelBuffer* dst, int x, int y) {
    Walk<P, true, false>(paint, s, dst, ekClipWindow{0, 0, s->width, s->height, x, y});
}

template <class P>
EK_AVX2 __attribute__((noinline)) void Clipped(const P& paint, const ekSprite* s, ekPixelBuffer* dst,
                                               const ekClipWindow& w) {
    if (w.skipX > 0)
        Walk<P, false, true>(paint, s, dst, w);
    else
        Walk<P, false, false>(paint, s, dst, w);
}

template <class P>
EK_AVX2 EK_INLINE void Draw(const P& paint, const ekSprite* s, ekPixelBuffer* dst, int x, int y,
                            const ekClipWindow* w) {
    if (w)
        Clipped(paint, s, dst, *w);
    else
        Inside(paint, s, dst, x, y);
}

EK_AVX2 void Draw(ekWidePaint paint, uint8_t alpha, const ekSprite* s, ekPixelBuffer* dst, int x, int y,
                  const ekClipWindow* w) {
    switch (paint) {
        case ekWidePaint::kOpaque:
            Draw(Opaque{}, s, dst, x, y, w);
            break;
        case ekWidePaint::kFull:
            Draw(Full{}, s, dst, x, y, w);
            break;
        case ekWidePaint::kTwice:
            Draw(Twice{}, s, dst, x, y, w);
            break;
        case ekWidePaint::kTranslucent: {
            const ScaledByteAlpha scale{_mm256_set1_epi16(alpha)};
            if (alpha >> 3 == 16)
                Draw(Translucent<Half>{Half{}, alpha, scale}, s, dst, x, y, w);
            else
                Draw(Translucent<Blend>{Blend{_mm256_set1_epi16(short(alpha >> 3))}, alpha, scale}, s, dst, x, y, w);
            break;
        }
    }
}

}  // namespace

void ekWideInside(ekWidePaint paint, uint8_t alpha, const ekSprite* s, ekPixelBuffer* dst, int x, int y) {
    Draw(paint, alpha, s, dst, x, y, nullptr);
}

void ekWideClipped(ekWidePaint paint, uint8_t alpha, const ekSprite* s, ekPixelBuffer* dst, const ekClipWindow& w) {
    Draw(paint, alpha, s, dst, 0, 0, &w);
}

#else

void ekWideInside(ekWidePaint, uint8_t, const ekSprite*, ekPixelBuffer*, int, int) {}
void ekWideClipped(ekWidePaint, uint8_t, const ekSprite*, ekPixelBuffer*, const ekClipWindow&) {}

#endif
