// Glyphs rasterised by FreeType, one bit per pixel, into a cell-sized
// bitmap laid out as a 1-bit top-down DIB, then packed into words.
#pragma once
#include <memory>
#include <vector>
#include "platform/font/FontFace.h"
#include "plugins/glyphora/GlyphSource.h"

// Packs DIB rows (bytes, leftmost pixel in the high bit) into words: the
// four bytes b0 b1 b2 b3 become b0 << 24 | b1 << 16 | b2 << 8 | b3.
void ekPackGlyphRows(const uint8_t* dib, int stride, int rows, uint32_t* out, int wordsPerRow);

class FreeTypeGlyphSource : public GlyphSource {
public:
    explicit FreeTypeGlyphSource(std::unique_ptr<platform::FontFace> face);
    void Render(int codePage, uint16_t code, uint32_t* glyph, int wordsPerRow) override;

private:
    std::unique_ptr<platform::FontFace> m_face;
    int m_size;
    int m_stride;  // bytes per DIB row, a multiple of 4
    std::vector<uint8_t> m_dib;
};

class FreeTypeGlyphSourceFactory : public GlyphSourceFactory {
public:
    // Cells above this size are refused: their bitmaps would be enormous.
    static constexpr int kMaxSize = 1024;
    std::unique_ptr<GlyphSource> Create(int charset, int size, int weight, const char* face) override;
};
