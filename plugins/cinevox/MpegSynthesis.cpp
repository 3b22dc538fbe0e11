/*
 * Turns one slot of subband samples into 32, 16 or 8 output samples. Reset fixes that count, picks
 * the matching window and clears the ring; each Slot call then steps the ring back one row, writes
 * a cosine transform of the input there, unfolded to twice its length, and sums all sixteen rows
 * against the window. Output therefore depends on the fifteen slots before it, so the slots of a
 * channel must arrive in order and need a ring of their own. The tables are constant, built on
 * first use and shared.
 */
#include "plugins/cinevox/MpegSynthesis.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace {

// The window's cosine terms, as 32-bit floats.
const float kTerms[8] = {0.5f, -0.99996388f, 0.996240497f, -0.939804673f, 0.707106769f, -0.341712207f,
                         0.0866307542f, -0.00849729031f};

struct Windows {
    float plain[512];
    // The windows as applied: sign (-1)^(n / (2 * bands)), decimated for
    // the lower rates.
    alignas(16) float full[512];
    alignas(16) float half[256];
    alignas(16) float quarter[128];
    Windows() {
        for (int n = 0; n < 512; ++n) {
            double sum = 0;
            // Summed in double and rounded once. At n = 256 each cosine is (-1)^k, which matches
            // the signs of the terms, so all add up to the peak: 8192 * 4.57996, about 37519.
            for (int k = 0; k < 8; ++k)
                sum += double(kTerms[k]) * std::cos(M_PI * k * n / 256.0);
            plain[n] = float(8192.0 * sum);
        }
        for (int n = 0; n < 512; ++n)
            full[n] = (n / 64) & 1 ? -plain[n] : plain[n];
        // Taking every second entry also halves the sign period: full turns negative at 64, half
        // at 32, which is 2 * 16 bands.
        for (int n = 0; n < 256; ++n)
            half[n] = full[2 * n];
        for (int n = 0; n < 128; ++n)
            quarter[n] = full[4 * n];
    }
};

const Windows& TheWindows() {
    static const Windows windows;
    return windows;
}

// out[m] = sum in[k] cos((2k + 1) m pi / 2N), by halving.
template <int N>
struct Dct {
    // Sums of mirrored inputs give the even outputs. For the odd ones, cos((2m + 1)x) = (cos(2mx)
    // + cos((2m + 2)x)) / (2 cos x), so the differences are scaled by 1 / (2 cos x) first and
    // neighbouring results added afterwards.
    static void Run(const float* in, float* out, const float* const* factors) {
        float a[N / 2], b[N / 2], ea[N / 2], eb[N / 2];
        const float* f = factors[0];
        for (int k = 0; k < N / 2; ++k) {
            a[k] = in[k] + in[N - 1 - k];
            b[k] = (in[k] - in[N - 1 - k]) * f[k];
        }
        Dct<N / 2>::Run(a, ea, factors + 1);
        Dct<N / 2>::Run(b, eb, factors + 1);
        for (int m = 0; m < N / 2; ++m) {
            out[2 * m] = ea[m];
            // The last odd output has no neighbour: the missing term would be a cosine of an odd
            // multiple of pi / 2, which is zero.
            out[2 * m + 1] = m + 1 < N / 2 ? eb[m] + eb[m + 1] : eb[m];
        }
    }
};

template <>
struct Dct<1> {
    static void Run(const float* in, float* out, const float* const*) { out[0] = in[0]; }
};

// Factors for every size below 32 as well.
struct Factors {
    float table[6][16];
    const float* bySize[6];  // 32, 16, 8, 4, 2
    Factors() {
        for (int level = 0; level < 5; ++level) {
            const int size = 32 >> level;
            for (int k = 0; k < size / 2; ++k)
                table[level][k] = float(1.0 / (2.0 * std::cos((2 * k + 1) * M_PI / (2.0 * size))));
            bySize[level] = table[level];
        }
        // Only gives the size 1 step a valid pointer to receive; Dct<1> never reads its factors.
        bySize[5] = table[5];
    }
};

const Factors& TheFactors() {
    static const Factors factors;
    return factors;
}

#if defined(__SSE2__)
// The window over the ring: out[j] = sum over i of even * w + odd * w',
// four or eight outputs at a time (the same sums in the same order, so
// both give the same samples).
template <int N>
void WindowSse(float (*ring)[64], int pos, const float* window, float* out) {
    for (int j = 0; j < N; j += 4) {
        __m128 sum = _mm_setzero_ps();
        for (int i = 0; i < 8; ++i) {
            // Row pos is the newest slot and pos + r is r slots old. Even ages supply the first N
            // values of their row, odd ages the second N, each with its own N window entries: 16 *
            // N in all, 512 for 32 bands.
            const float* even = ring[(pos + 2 * i) & 15] + j;
            const float* odd = ring[(pos + 2 * i + 1) & 15] + N + j;
            const float* we = window + 2 * N * i + j;
            // Aligned loads: the ring, the window and out must all sit on 16-byte boundaries.
            const __m128 e = _mm_mul_ps(_mm_load_ps(even), _mm_load_ps(we));
            const __m128 o = _mm_mul_ps(_mm_load_ps(odd), _mm_load_ps(we + N));
            sum = _mm_add_ps(sum, _mm_add_ps(e, o));
        }
        _mm_store_ps(out + j, sum);
    }
}

template <int N>
__attribute__((target("avx"))) void WindowAvx(float (*ring)[64], int pos, const float* window, float* out) {
    for (int j = 0; j < N; j += 8) {
        __m256 sum = _mm256_setzero_ps();
        for (int i = 0; i < 8; ++i) {
            const float* even = ring[(pos + 2 * i) & 15] + j;
            const float* odd = ring[(pos + 2 * i + 1) & 15] + N + j;
            const float* we = window + 2 * N * i + j;
            // Unaligned loads, because the windows are only aligned to 16 bytes, not 32.
            const __m256 e = _mm256_mul_ps(_mm256_loadu_ps(even), _mm256_loadu_ps(we));
            const __m256 o = _mm256_mul_ps(_mm256_loadu_ps(odd), _mm256_loadu_ps(we + N));
            sum = _mm256_add_ps(sum, _mm256_add_ps(e, o));
        }
        _mm256_storeu_ps(out + j, sum);
    }
}

bool HaveAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

// The 32-point transform as two 16 x 16 matrix products after the first
// even/odd split, which eight lanes do faster than the factorised form:
// out[2m] from in[k] + in[31 - k], out[2m + 1] from in[k] - in[31 - k].
struct DctMatrix {
    alignas(32) float even[16][16], odd[16][16];
    DctMatrix() {
        for (int k = 0; k < 16; ++k)
            for (int m = 0; m < 16; ++m) {
                // Indexed input first, so one input pair scales a whole row of outputs and no
                // horizontal sums are needed.
                even[k][m] = float(std::cos((2 * k + 1) * (2 * m) * M_PI / 64.0));
                odd[k][m] = float(std::cos((2 * k + 1) * (2 * m + 1) * M_PI / 64.0));
            }
    }
};

__attribute__((target("avx"))) void Dct32Avx(const float* in, float* out) {
    static const DctMatrix matrix;
    __m256 e0 = _mm256_setzero_ps(), e1 = e0, o0 = e0, o1 = e0;
    for (int k = 0; k < 16; ++k) {
        const __m256 sum = _mm256_set1_ps(in[k] + in[31 - k]);
        const __m256 diff = _mm256_set1_ps(in[k] - in[31 - k]);
        e0 = _mm256_add_ps(e0, _mm256_mul_ps(sum, _mm256_load_ps(matrix.even[k])));
        e1 = _mm256_add_ps(e1, _mm256_mul_ps(sum, _mm256_load_ps(matrix.even[k] + 8)));
        o0 = _mm256_add_ps(o0, _mm256_mul_ps(diff, _mm256_load_ps(matrix.odd[k])));
        o1 = _mm256_add_ps(o1, _mm256_mul_ps(diff, _mm256_load_ps(matrix.odd[k] + 8)));
    }
    alignas(32) float even[16], odd[16];
    _mm256_store_ps(even, e0);
    _mm256_store_ps(even + 8, e1);
    _mm256_store_ps(odd, o0);
    _mm256_store_ps(odd + 8, o1);
    for (int m = 0; m < 16; ++m) {
        out[2 * m] = even[m];
        out[2 * m + 1] = odd[m];
    }
}
#endif

template <int N>
void Synthesise(float (*ring)[64], int pos, const float* window, const float* in, float* out, int step) {
    alignas(32) float a[N];
#if defined(__SSE2__)
    // Only the 32-band case has a matrix form. Its rounding differs from the factorised transform,
    // so the last bits of the output can depend on the processor.
    if (N == 32 && HaveAvx()) {
        Dct32Avx(in, a);
    } else
#endif
    {
        const Factors& f = TheFactors();
        // Skips the factor tables of larger sizes, so that the first entry passed belongs to size
        // N.
        const int level = N == 32 ? 0 : N == 16 ? 1 : 2;
        Dct<N>::Run(in, a, f.bySize + level);
    }
    // The N transform values unfold by cosine symmetry into 2N. For N = 32: v[0..15] = a[16..31],
    // v[16] = 0, v[17..47] = -a[31..1], v[48..63] = -a[0..15].
    float* v = ring[pos];
    for (int i = 0; i <= N / 2; ++i)
        v[i] = i == N / 2 ? 0.0f : a[N / 2 + i];
    for (int i = N / 2 + 1; i < 3 * N / 2; ++i)
        v[i] = -a[3 * N / 2 - i];
    for (int i = 3 * N / 2; i < 2 * N; ++i)
        v[i] = -a[i - 3 * N / 2];
    alignas(32) float sum[N];
#if defined(__SSE2__)
    if (HaveAvx())
        WindowAvx<N>(ring, pos, window, sum);
    else
        WindowSse<N>(ring, pos, window, sum);
#else
    for (int j = 0; j < N; ++j)
        sum[j] = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float* even = ring[(pos + 2 * i) & 15];
        const float* odd = ring[(pos + 2 * i + 1) & 15] + N;
        const float* we = window + 2 * N * i;
        const float* wo = we + N;
        for (int j = 0; j < N; ++j)
            sum[j] += even[j] * we[j] + odd[j] * wo[j];
    }
#endif
    // A step above 1 leaves gaps between the samples, for example 2 for interleaved stereo.
    if (step == 1)
        std::memcpy(out, sum, sizeof sum);
    else
        for (int j = 0; j < N; ++j)
            out[j * step] = sum[j];
}

}  // namespace

const float* MpegSynthesis::Window() { return TheWindows().plain; }

// Takes 0, 1 or 2 for 32, 16 or 8 bands. The zeroed ring makes the following slots start from
// silence.
void MpegSynthesis::Reset(int downsampling) {
    const Windows& w = TheWindows();
    m_nBands = 32 >> downsampling;
    m_pWindow = downsampling == 0 ? w.full : downsampling == 1 ? w.half : w.quarter;
    m_nPos = 0;
    std::memset(m_ring, 0, sizeof m_ring);
}

void MpegSynthesis::Slot(const float* in, float* out, int step) {
    // Without an earlier Reset the first slot falls back to the full rate.
    if (!m_pWindow)
        Reset(0);
    // Adding 15 modulo 16 steps back by one, so the oldest row is the one overwritten; from 0 it
    // wraps to 15.
    m_nPos = (m_nPos + 15) & 15;
    switch (m_nBands) {
    // Each size reads just the first N subbands of in, so reduced rates drop the upper bands.
    case 32: Synthesise<32>(m_ring, m_nPos, m_pWindow, in, out, step); break;
    case 16: Synthesise<16>(m_ring, m_nPos, m_pWindow, in, out, step); break;
    default: Synthesise<8>(m_ring, m_nPos, m_pWindow, in, out, step); break;
    }
}
