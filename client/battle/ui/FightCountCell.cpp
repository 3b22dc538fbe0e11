/*
 * Draws the image first and the text over it, placing each character by its distance from the
 * right end.
 */
#include "client/battle/ui/FightCountCell.h"

#include "ui/core/wsImageSource.h"

void FightCountCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    if (!source)
        return;
    if (m_image)
        source->DrawImage(m_image.Id(), cell.left, cell.top, surface);
    if (!m_pGlyphs)
        return;
    const int n = int(m_strText.size());
    const int y = cell.bottom - kTextBottom;
    for (int i = 0; i < n; ++i) {
        const int glyph = static_cast<unsigned char>(m_strText[size_t(i)]) - '0';
        if (glyph < 0 || glyph >= m_nGlyphs || m_pGlyphs[glyph] < 0)
            continue;
        // For "12" and a right edge of 36, the 1 goes to 36 - 12 - 7 = 17 and the 2 to 24.
        source->DrawImage(m_pGlyphs[glyph], cell.right - kTextRight - (n - 1 - i) * kCharWidth, y, surface);
    }
}
