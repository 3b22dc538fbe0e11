/*
 * Draws a one-bit glyph onto a 16-bit surface, either plainly or with an outline. ekPaintGlyph
 * checks its arguments and picks the way by the style bits; a Painter made for that one call holds
 * the glyph, pen position and paint. Both ways visit only the glyph cells that fall on the
 * surface, as r0, r1, c0 and c1 work out. Plain handles a word of 32 glyph pixels at a time, while
 * Outline goes pixel by pixel because it needs the neighbours.
 */
#include "plugins/glyphora/GlyphPainter.h"

#include <algorithm>
#include <cstring>

#include "base/ekPixel565.h"

namespace {

// Four glyph bits (the leftmost in bit 3) as a mask over four pixels in
// memory order.
constexpr uint64_t NibbleMask(unsigned n) {
    uint64_t m = 0;
    // n = 8 has only the leftmost bit set and gives 0xFFFF in the lowest 16 bits, which is the
    // first pixel in little-endian memory.
    for (unsigned k = 0; k < 4; ++k)
        if (n & (8u >> k))
            m |= 0xFFFFull << (16 * k);
    return m;
}
constexpr uint64_t kNibbleMask[16] = {
    NibbleMask(0),  NibbleMask(1),  NibbleMask(2),  NibbleMask(3), NibbleMask(4),  NibbleMask(5),
    NibbleMask(6),  NibbleMask(7),  NibbleMask(8),  NibbleMask(9), NibbleMask(10), NibbleMask(11),
    NibbleMask(12), NibbleMask(13), NibbleMask(14), NibbleMask(15),
};

class Painter {
public:
    // Style bit 2 turns on blending. The 8-bit alpha is cut to five bits, so 255 becomes 31.
    // Surface and paint are held by reference and must outlive the painter.
    Painter(const ekPixelBuffer& s, const uint32_t* glyph, int wordsPerRow, int size, int span, int x,
            int y, const GlyphPaint& paint)
        : m_s(s), m_glyph(glyph), m_wpr(wordsPerRow), m_size(size), m_span(span), m_x(x), m_y(y),
          m_p(paint), m_blend(paint.style & 2), m_a(static_cast<uint32_t>(paint.alpha & 0xFF) >> 3) {}

    // Column 0 is the top bit of a row's first word; column 33 is bit 30 of the second.
    bool Bit(int r, int c) const {
        return (m_glyph[static_cast<size_t>(r) * m_wpr + (c >> 5)] >> (31 - (c & 31))) & 1;
    }
    void Put(int sx, int sy, uint16_t color) const {
        uint16_t& px = m_s.rows[sy][sx];
        px = m_blend ? ekBlend565(color, px, m_a) : color;
    }

    // Glyph rows and columns whose surface pixel lies inside the surface.
    // Worked out in 64 bits: the pen may stand anywhere in int range.
    int r0() const { return static_cast<int>(std::clamp<int64_t>(-int64_t(m_y), 0, m_size)); }
    int r1() const { return static_cast<int>(std::clamp<int64_t>(int64_t(m_s.height) - m_y, 0, m_size)); }
    int c0() const { return static_cast<int>(std::clamp<int64_t>(-int64_t(m_x), 0, m_span)); }
    // On a surface 100 wide, a 24-column glyph at x = 90 gets c1 = 10; at x = -5, c0 is 5.
    int c1() const { return static_cast<int>(std::clamp<int64_t>(int64_t(m_s.width) - m_x, 0, m_span)); }

    // Word by word; empty words of a transparent glyph cost nothing.
    void Plain() const {
        const int cs = c0(), ce = c1();
        if (cs >= ce)
            return;
        const uint16_t text = m_p.text, background = m_p.background;
        const bool transparent = m_p.transparent, blend = m_blend;
        const uint32_t a = m_a;
        // Repeats the 16-bit colour in all four lanes of the 64-bit word.
        const uint64_t text4 = text * 0x0001000100010001ull;
        for (int r = r0(), re = r1(); r < re; ++r) {
            const uint32_t* words = m_glyph + static_cast<size_t>(r) * m_wpr;
            uint16_t* row = m_s.rows[m_y + r];
            for (int w = cs >> 5, last = (ce - 1) >> 5; w <= last; ++w) {
                // First and one-past-last bit positions of this word that may be drawn. For
                // columns 5 to 39, word 0 gets 5 and 32, and word 1 gets 0 and 8.
                const int lo = std::max(cs - 32 * w, 0), hi = std::min(ce - 32 * w, 32);
                // This may be negative for a glyph cut at the left, but base + lo never is: x = -5
                // gives base -5 and lo 5.
                const int base = m_x + 32 * w;  // column of bit position 0 of this word
                // Keeps bits lo to hi - 1, counted from the left: lo 5 with hi 32 gives
                // 0x07FFFFFF, and lo 0 with hi 8 gives 0xFF000000. A shift by 32 is undefined in
                // C++, hence the separate case.
                const uint32_t mask = (hi == 32 ? ~0u : ~(~0u >> hi)) & (~0u >> lo);
                uint32_t bits = words[w] & mask;
                if (transparent) {
                    if (!bits)
                        continue;
                    if (!blend) {
                        // Four pixels per step, selected by a mask made from
                        // four bits: no branch depends on the glyph's shape.
                        int p = lo;
                        for (; p + 4 <= hi; p += 4) {
                            // The loop condition keeps p at 28 or less, so the shift is never
                            // negative. Starting at lo, the four bits need not line up with a hex
                            // digit of the word.
                            const uint64_t m = kNibbleMask[(bits >> (28 - p)) & 0xF];
                            uint64_t px;
                            // Copied with memcpy because the pixels need not be aligned to eight
                            // bytes.
                            std::memcpy(&px, row + (base + p), sizeof px);
                            px = (text4 & m) | (px & ~m);
                            std::memcpy(row + (base + p), &px, sizeof px);
                        }
                        // Up to three pixels remain. Another step of four could write past the
                        // clipped edge.
                        for (; p < hi; ++p)
                            if ((bits >> (31 - p)) & 1u)
                                row[base + p] = text;
                        continue;
                    }
                    // Each turn clears the lowest set bit, so the pixels are blended from right to
                    // left and the loop runs once per set bit.
                    for (; bits; bits &= bits - 1) {
                        const int p = 31 - __builtin_ctz(bits);
                        row[base + p] = ekBlend565(text, row[base + p], a);
                    }
                    continue;
                }
                // An opaque glyph writes every pixel in the clipped range, so a word without set
                // bits cannot be skipped here.
                for (int p = lo; p < hi; ++p) {
                    const uint16_t color = (bits >> (31 - p)) & 1 ? text : background;
                    row[base + p] = blend ? ekBlend565(color, row[base + p], a) : color;
                }
            }
        }
    }

    // In sides, 1 is left, 2 top, 4 right and 8 bottom. A clear pixel takes the outline colour
    // when a set pixel adjoins it on the matching side; diagonal neighbours do not count.
    void Outline(int layers) const {
        const int sides = m_p.sides;
        const int W = m_s.width, H = m_s.height;
        const bool ground = (layers & kGlyphBackground) && !m_p.transparent;
        const bool lines = layers & kGlyphOutline, strokes = layers & kGlyphText;
        for (int r = r0(), re = r1(); r < re; ++r) {
            const int sy = m_y + r;
            for (int c = c0(), ce = c1(); c < ce; ++c) {
                const int sx = m_x + c;
                if (Bit(r, c)) {
                    if (lines) {
                        // A set pixel on the cell's edge has its outline outside the cell, where
                        // the loops never go, so it is drawn from here after a check against the
                        // surface's edge.
                        if ((sides & 1) && c == 0 && sx > 0)
                            Put(sx - 1, sy, m_p.outline);
                        if ((sides & 4) && c == m_span - 1 && sx < W - 1)
                            Put(sx + 1, sy, m_p.outline);
                        if ((sides & 2) && r == 0 && sy > 0)
                            Put(sx, sy - 1, m_p.outline);
                        if ((sides & 8) && r == m_size - 1 && sy < H - 1)
                            Put(sx, sy + 1, m_p.outline);
                    }
                    if (strokes)
                        Put(sx, sy, m_p.text);
                    continue;
                }
                // The background goes down first, so that an outline on the same pixel is drawn
                // over it.
                if (ground)
                    Put(sx, sy, m_p.background);
                if (!lines)
                    continue;
                if ((sides & 1) && c > 0 && Bit(r, c - 1))
                    Put(sx, sy, m_p.outline);
                if ((sides & 4) && c < m_span - 1 && Bit(r, c + 1))
                    Put(sx, sy, m_p.outline);
                if ((sides & 2) && r > 0 && Bit(r - 1, c))
                    Put(sx, sy, m_p.outline);
                if ((sides & 8) && r < m_size - 1 && Bit(r + 1, c))
                    Put(sx, sy, m_p.outline);
            }
        }
    }

private:
    const ekPixelBuffer& m_s;
    const uint32_t* m_glyph;
    int m_wpr, m_size, m_span, m_x, m_y;
    const GlyphPaint& m_p;
    bool m_blend;
    uint32_t m_a;
};

}  // namespace

void ekPaintGlyph(const ekPixelBuffer& surface, const uint32_t* glyph, int wordsPerRow, int size,
                  int span, int x, int y, const GlyphPaint& paint, int layers) {
    // A span wider than the row's words would read bits from the next row, or past the end of the
    // glyph.
    if (!glyph || !surface.rows || span <= 0 || size <= 0 || span > wordsPerRow * 32)
        return;
    Painter p(surface, glyph, wordsPerRow, size, span, x, y, paint);
    // Style bit 1 selects the outline, the only way that looks at layers. Without that bit, only
    // styles 0 and 2 draw; a style of 4 leaves the surface untouched.
    if (paint.style & 1)
        p.Outline(layers);
    else if (paint.style == 0 || paint.style == 2)
        p.Plain();
}
