/*
 * Stores a cell's image id, text, font values and digit table through separate setters, and Draw
 * combines them on the surface. The font values are only kept for GetFont; drawing uses digit
 * images instead.
 */
#include "client/dialogs/common/DigitImageText.h"

#include "ui/core/wsImageSource.h"
#include "ui/core/wsObject.h"

DigitImageText::DigitImageText() : m_nFontSize(wsGetDefaultFontSize()) {
    for (int32_t& id : m_nDigits)
        id = -1;
}

void DigitImageText::SetFont(int size, uint16_t colour) {
    m_nFontSize = size;
    m_wColour = colour;
}

void DigitImageText::GetFont(int* size, uint16_t* colour) {
    if (size)
        *size = m_nFontSize;
    if (colour)
        *colour = m_wColour;
}

void DigitImageText::SetDigitImages(const int32_t* ids, int count) {
    // The flag follows the pointer, not the count: with 10 ids, entries 10 to 15 become -1 and the
    // digits are still drawn.
    m_bHasDigits = ids != nullptr;
    for (int i = 0; i < kDigits; ++i)
        m_nDigits[i] = ids && i < count ? ids[i] : -1;
}

void DigitImageText::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    if (!source)
        return;
    if (m_nImage != -1)
        source->DrawImage(m_nImage, cell.left, cell.top, surface);
    if (m_bHasDigits)
        DrawCellDigits(surface, cell, source, m_strText, m_nDigits, kDigits);
}
