// Writes the text lines over a figure on the map: each line centred on the
// figure's x at the font's map size, the first at a given y and every
// further one a line height plus 1 higher.
#pragma once
#include <cstddef>
#include <cstdint>

#include "include/IWinFont.h"

class MapLabelWriter {
public:
    enum { kMapFontSize = 14, kFirstLineAbove = 20 };

    // Binds the font to the surface at the map size; the first line at
    // (centreX, topY - 20).
    MapLabelWriter(IWinFont* font, ekPixelBuffer* dest, int centreX, int topY);
    // Gives the surface back; the font at its default size and colour.
    ~MapLabelWriter();

    // The left edge a text of that many bytes gets: a double-byte
    // character is a character width wide.
    int LeftOf(int bytes) const;
    // Draws the next line in an RGB565 colour; its left edge. y() is the
    // line's y until the next Line.
    int Line(const char* text, uint16_t colour);
    // Moves up by one line without drawing.
    void Skip();
    int y() const { return m_nY; }
    // Ends text after at most bytes bytes, never inside a character.
    static void Cut(char* text, size_t bytes);
    // "<text>" into out (of size bytes), then cut to at most cut bytes.
    static void Bracket(char* out, size_t size, const char* text, size_t cut);
    int x() const { return m_nX; }
    int LineHeight() const;
    IWinFont* font() const { return m_pFont; }

    MapLabelWriter(const MapLabelWriter&) = delete;
    MapLabelWriter& operator=(const MapLabelWriter&) = delete;

private:
    IWinFont* m_pFont;
    int m_nX;
    int m_nY;  // the last line drawn, or where the first goes
    int m_nColour;
    bool m_bFirst = true;
};
