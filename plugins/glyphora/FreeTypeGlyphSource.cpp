/*
 * Turns a character code into a packed one-bit glyph. The factory opens a font face for the wanted
 * size and hands it to a source, whose Render decodes the code, draws the glyph into the reused
 * bitmap m_dib and packs that into the caller's words.
 */
#include "plugins/glyphora/FreeTypeGlyphSource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/TextCodec.h"

void ekPackGlyphRows(const uint8_t* dib, int stride, int rows, uint32_t* out, int wordsPerRow) {
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = dib + static_cast<size_t>(r) * stride;
        for (int w = 0; w < wordsPerRow; ++w) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k) {
                const int at = 4 * w + k;
                // Columns past the stride are filled with zero bits, so the caller's rows may be
                // wider than the bitmap.
                word = word << 8 | (at < stride ? row[at] : 0);
            }
            out[static_cast<size_t>(r) * wordsPerRow + w] = word;
        }
    }
}

// The initialisers build on one another in member order: face, size, stride, bitmap. A size of 20
// gives a stride of 4 bytes, and 33 gives 8.
FreeTypeGlyphSource::FreeTypeGlyphSource(std::unique_ptr<platform::FontFace> face)
    : m_face(std::move(face)),
      m_size(m_face->CellHeight()),
      m_stride((m_size + 31) / 32 * 4),
      m_dib(static_cast<size_t>(m_stride) * m_size) {}

void FreeTypeGlyphSource::Render(int codePage, uint16_t code, uint32_t* glyph, int wordsPerRow) {
    // The bitmap is reused, so the previous glyph has to be wiped first.
    std::fill(m_dib.begin(), m_dib.end(), 0);
    const uint8_t lead = code >> 8, trail = code & 0xFF;
    char16_t ch = 0;
    // A two-byte character has its lead byte on top. A single-byte one also sits in the high byte:
    // 0x4100 gives 'A'.
    if (lead >= 0x80 && trail >= 0x40) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        ch = platform::DecodeCharacter(codePage, std::string_view(pair, 2));
    } else if (lead < 0x80) {
        ch = lead;
    } else {
        const char one = static_cast<char>(lead);
        ch = platform::DecodeCharacter(codePage, std::string_view(&one, 1));
    }
    // A character the face lacks shows the face's glyph 0, as GDI draws it.
    const uint32_t index = ch ? m_face->GlyphIndex(ch) : 0;
    m_face->DrawGlyph(index, m_dib.data(), m_stride, m_size, m_size);
    ekPackGlyphRows(m_dib.data(), m_stride, m_size, glyph, wordsPerRow);
}

// The charset is ignored, and a null face name is passed on as an empty one.
std::unique_ptr<GlyphSource> FreeTypeGlyphSourceFactory::Create(int, int size, int weight, const char* face) {
    if (size <= 0 || size > kMaxSize)
        return nullptr;
    const std::string name = face ? platform::GbkToUtf8(face) : std::string();
    auto opened = platform::FontFace::Open(name, size, weight);
    if (!opened)
        return nullptr;
    return std::make_unique<FreeTypeGlyphSource>(std::move(opened));
}

GlyphSourceFactory& ekDefaultGlyphSourceFactory() {
    static FreeTypeGlyphSourceFactory factory;
    return factory;
}
