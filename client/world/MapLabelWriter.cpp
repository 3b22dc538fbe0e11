/*
 * Binds a font to a surface for the object's lifetime and puts back its size, text colour and
 * target at the end. Line draws upwards from the start, so the lowest label has to be written
 * first.
 */
#include "client/world/MapLabelWriter.h"

#include <cstring>

#include "base/ekDBCS.h"
#include "ui/core/wsObject.h"

MapLabelWriter::MapLabelWriter(IWinFont* font, ekPixelBuffer* dest, int centreX, int topY)
    : m_pFont(font), m_nX(centreX), m_nY(topY - kFirstLineAbove), m_nColour(0) {
    m_nColour = m_pFont->GetTextColor();
    m_pFont->SetTarget(dest);
    m_pFont->SetFontSize(kMapFontSize);
}

MapLabelWriter::~MapLabelWriter() {
    m_pFont->SetFontSize(wsGetDefaultFontSize());
    m_pFont->SetTextColor(m_nColour);
    m_pFont->ReleaseTarget();
}

int MapLabelWriter::LineHeight() const { return m_pFont->GetCharHeight() + 1; }

// Two bytes span one character width, so half the text is width * bytes / 4: at width 14, six
// bytes start 21 pixels left of centre.
int MapLabelWriter::LeftOf(int bytes) const { return m_nX - m_pFont->GetCharWidth() * bytes / 4; }

void MapLabelWriter::Skip() { m_nY -= LineHeight(); }

int MapLabelWriter::Line(const char* text, uint16_t colour) {
    if (!m_bFirst)
        Skip();
    m_bFirst = false;
    const int left = LeftOf(int(std::strlen(text)));
    m_pFont->SetTextColor(colour);
    m_pFont->DrawText(left, m_nY, text, 0);
    return left;
}

void MapLabelWriter::Cut(char* text, size_t bytes) {
    if (std::strlen(text) <= bytes)
        return;
    text[bytes && ekIsDBCSTrail(int(bytes), text) ? bytes - 1 : bytes] = 0;
}

void MapLabelWriter::Bracket(char* out, size_t size, const char* text, size_t cut) {
    if (size < 3)
        return;
    // Three bytes stay free for the brackets and the terminator.
    const size_t n = strnlen(text, size - 3);
    out[0] = '<';
    std::memcpy(out + 1, text, n);
    out[n + 1] = '>';
    out[n + 2] = 0;
    Cut(out, cut);
}
