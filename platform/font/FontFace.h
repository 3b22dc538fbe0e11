// A font face by name and cell height, standing where a GDI font and its
// memory DC stand: glyph index lookup by Unicode and 1-bit rendering of a
// glyph into a top-down bitmap whose rows are bytes, leftmost pixel in the
// high bit (the layout of a 1-bit DIB).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Which installed font file a face name stands for: the face itself when
// installed, else a Song/Ming face, else any face with Chinese characters,
// else whatever fontconfig offers. Empty file when there is no font at all.
struct FontLocation {
    std::string file;
    int index = 0;
    std::string family;
};
FontLocation FindFont(const std::string& utf8Name, int weight);

class FontFace {
public:
    // weight is a GDI-style weight (400 regular, 700 bold); a bold request
    // on a face without a bold style is overstruck by one pixel. Null when
    // no face can be opened or the height is not positive.
    static std::unique_ptr<FontFace> Open(const std::string& utf8Name, int cellHeight, int weight);
    ~FontFace();

    int CellHeight() const { return m_height; }
    const std::string& Family() const { return m_family; }

    // 0 when the face has no glyph for the character.
    uint32_t GlyphIndex(char32_t ch) const;

    // ORs the glyph's pixels into bits (height rows of stride bytes),
    // its cell's top-left at (0, 0); pixels beyond width x height are cut.
    void DrawGlyph(uint32_t glyphIndex, uint8_t* bits, int stride, int width, int height) const;

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_height = 0;
    int m_baseline = 0;
    bool m_overstrike = false;
    std::string m_family;
};

}  // namespace platform
