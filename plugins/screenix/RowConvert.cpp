/*
 * Writes an RGB565 frame onto a back surface row by row, either widened to 32 bits a pixel or
 * copied unchanged. The SSE2 loop in ConvertRow and its scalar tail must give the same bits as
 * ekRgb565To32, or the right edge would differ in colour.
 */
#include "plugins/screenix/RowConvert.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Eight pixels a step in SSE2 (every x86-64 has it), the rest one by one:
// the whole frame goes through here on every present to a 32-bit surface.
void ConvertRow(const uint16_t* in, uint32_t* row, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i red = _mm_set1_epi32(0x00F80000), green = _mm_set1_epi32(0x0000FC00),
                  blue = _mm_set1_epi32(0x000000F8);
    // White, 0xFFFF, becomes 0x00F8FCF8: shift each channel into place, then mask off its
    // neighbours.
    auto widen = [&](__m128i p) {
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi32(p, 8), red), _mm_and_si128(_mm_slli_epi32(p, 5), green)),
                            _mm_and_si128(_mm_slli_epi32(p, 3), blue));
    };
    for (; x + 8 <= width; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // Interleaving with zero gives each pixel its own 32-bit lane, the low four first, so the
        // order holds.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), widen(_mm_unpacklo_epi16(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 4), widen(_mm_unpackhi_epi16(p, zero)));
    }
#endif
    for (; x < width; ++x)
        row[x] = ekRgb565To32(in[x]);
}

}  // namespace

void ekConvertRows(const ekPixelBuffer& src, void* dst, int dstPitch, int dstBits) {
    if (dstBits != 32 || !src.rows || !dst)
        return;
    auto* out = static_cast<uint8_t*>(dst);
    // dstPitch counts bytes, so padding after a row is stepped over.
    for (int y = 0; y < src.height; ++y, out += dstPitch)
        ConvertRow(src.rows[y], reinterpret_cast<uint32_t*>(out), src.width);
}

void ekCopyRows(const ekPixelBuffer& src, void* dst, int dstPitch) {
    if (!src.rows || !dst)
        return;
    auto* out = static_cast<uint8_t*>(dst);
    for (int y = 0; y < src.height; ++y, out += dstPitch)
        std::memcpy(out, src.rows[y], static_cast<size_t>(src.width) * 2);
}
