/*
 * Draws an item's icon at the cell's top-left corner with its digit text on top, and builds the
 * key of that picture. Both drawing and keying use the source passed in, while the source the cell
 * keeps only decides, through HasOwner, whether it draws at all. The digit ids are a borrowed
 * array, which must outlive the cell.
 */
#include "ui/controls/ItemCell.h"

#include "ui/core/wsImageSource.h"
#include "ui/core/wsObject.h"

void DrawCellDigits(ekPixelBuffer* surface, const ekRect& cell, wsImageSource* source, const std::string& text,
                    const int32_t* digits, int count) {
    if (!source || !digits || text.empty())
        return;
    if (count > ItemCell::kDigits)
        count = ItemCell::kDigits;
    const int y = cell.bottom - ItemCell::kTextBottom;
    int x = cell.right - ItemCell::kTextRight;
    // Runs from the last character leftwards. With cell.right at 50 and the text "12", the "2" is
    // drawn at x 38 and the "1" at 31; a skipped character still moves x.
    for (size_t i = text.size(); i-- > 0; x -= ItemCell::kCharWidth) {
        const int digit = static_cast<unsigned char>(text[i]) - '0';
        if (digit >= 0 && digit < count && digits[digit] >= 0)
            source->DrawImage(digits[digit], x, y, surface);
    }
}

ItemCell::ItemCell(const int32_t* digits, int count)
    : m_nFontSize(wsGetDefaultFontSize()),
      m_pDigits(digits),
      m_nDigits(count < 0 ? 0 : count > kDigits ? int(kDigits) : count) {}

void ItemCell::SetFont(int size, uint16_t colour) {
    m_nFontSize = size;
    m_wColour = colour;
}

void ItemCell::GetFont(int* size, uint16_t* colour) {
    if (size)
        *size = m_nFontSize;
    if (colour)
        *colour = m_wColour;
}

void ItemCell::Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont*, wsImageSource* source) {
    if (!source || !HasOwner())
        return;
    if (m_image)
        source->DrawImage(m_image.Id(), cell.left, cell.top, surface);
    DrawCellDigits(surface, cell, source, m_strText, m_pDigits, m_nDigits);
}

void ItemCell::AddCellKey(ekPictureKey& key, wsImageSource* source) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    key.Add(source);
    key.Add(HasOwner());
    wsAddImageKey(key, source, m_image.Id());
    key.AddText(m_strText);
    for (int i = 0; m_pDigits && i < m_nDigits; ++i)
        wsAddImageKey(key, source, m_pDigits[i]);
}
