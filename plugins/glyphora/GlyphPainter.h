// Copies packed glyphs into RGB565 surfaces: plain, alpha-blended or with
// an outline, clipped pixel by pixel to the surface. Blending is the
// engine's RGB565 blend, so alpha 255 keeps 1/32 of the surface.
#pragma once
#include <cstdint>
#include "include/ekPixelBuffer.h"

struct GlyphPaint {
    uint16_t text = 0xFFFF;
    uint16_t background = 0;
    uint16_t outline = 0;
    int style = 0;       // bit 0 outline, bit 1 alpha blending
    int alpha = 255;
    int sides = 255;     // outline mask: 1 left, 2 top, 4 right, 8 bottom
    bool transparent = true;
};

// What an outlined glyph puts, in the order a line of text puts them: every
// glyph's background, then every outline, then every stroke, so that no
// opaque background covers an outline and no outline covers a stroke.
enum GlyphLayer { kGlyphBackground = 1, kGlyphOutline = 2, kGlyphText = 4, kGlyphAll = 7 };

// Draws glyph columns 0 .. span-1 of all size rows with the glyph's
// top-left at surface (x, y). Styles other than 0, exactly 2 and odd
// values draw nothing; layers apply to the outlined styles.
void ekPaintGlyph(const ekPixelBuffer& surface, const uint32_t* glyph, int wordsPerRow, int size,
                  int span, int x, int y, const GlyphPaint& paint, int layers = kGlyphAll);
