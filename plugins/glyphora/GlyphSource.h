// Where a font cell's glyph pixels come from. The real source rasterises
// with FreeType; tests hand the font a fake one.
#pragma once
#include <cstdint>
#include <memory>

// One pixel size of one face.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // Renders a character code (lead x 256 + trail; a single byte b is
    // b x 256) of the code page into glyph: size rows of wordsPerRow
    // words, cleared by the caller, leftmost pixel of each word in bit 31.
    virtual void Render(int codePage, uint16_t code, uint32_t* glyph, int wordsPerRow) = 0;
};

class GlyphSourceFactory {
public:
    virtual ~GlyphSourceFactory() = default;
    // face is GBK text or null (any face). Null when no cell can be made.
    virtual std::unique_ptr<GlyphSource> Create(int charset, int size, int weight, const char* face) = 0;
};

// The FreeType and fontconfig factory every real font uses.
GlyphSourceFactory& ekDefaultGlyphSourceFactory();
