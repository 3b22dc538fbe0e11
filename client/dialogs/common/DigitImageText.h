// A list cell that shows an image of the list's image source and a number
// in digit images of its own (the pet skill grid's cells): the image at the
// cell's top-left, the text right-aligned as the item cells draw it.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/ItemCell.h"

class DigitImageText : public wsCellItem {
public:
    enum { kDigits = ItemCell::kDigits };

    DigitImageText();

    void SetText(const char* text) override { m_strText = text ? text : ""; }
    const char* GetText() override { return m_strText.c_str(); }
    // An id of the image source the list draws with (not released here).
    void SetImageId(int id) override { m_nImage = id; }
    int GetImage() override { return m_nImage; }
    void SetFont(int size, uint16_t colour) override;
    void GetFont(int* size, uint16_t* colour) override;
    // The image ids of "0" to "?" (null: no digits; fewer than 16 leave
    // the rest without one).
    void SetDigitImages(const int32_t* ids, int count);
    // The image when it has one, then the digits when there are both a
    // table and a text.
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;

private:
    int m_nImage = -1;
    std::string m_strText;
    int m_nFontSize;
    uint16_t m_wColour = 0xFFFF;
    int32_t m_nDigits[kDigits];
    bool m_bHasDigits = false;
};
