// The cell of the item grids and boxes: an item's icon, loaded and released
// through an image source the cell keeps, and a short text (the piece
// count) drawn with digit images, one for each character from "0" to "?"
// (other characters draw nothing but keep their place), right-aligned
// from 12 pixels left of the cell's right edge and 15 pixels above its
// bottom, 7 pixels a character. The font setting is kept for the grids.
//
// The icon lives in a move-only handle: a cell moves (as a grid's cell
// vector grows) and is never copied, so its id is released exactly once.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/wsCellItem.h"

// The digit text of a cell drawn as above through source: digits are the
// image ids of "0", "1", ... (count of them, at most 16; -1 draws nothing).
void DrawCellDigits(ekPixelBuffer* surface, const ekRect& cell, wsImageSource* source, const std::string& text,
                    const int32_t* digits, int count);

class ItemCell : public wsCellItem {
public:
    enum { kTextRight = 12, kTextBottom = 15, kCharWidth = 7, kDigits = 16 };

    // digits: the image ids of "0", "1", ... in order, count of them (at
    // most 16; not held). Null draws no text.
    explicit ItemCell(const int32_t* digits = nullptr, int count = 0);
    ItemCell(ItemCell&&) noexcept = default;
    ItemCell& operator=(ItemCell&&) noexcept = default;

    void SetText(const char* text) override { m_strText = text ? text : ""; }
    const char* GetText() override { return m_strText.c_str(); }
    // Releases the old image, keeps the new source (null too) and loads
    // path through it; without either the cell has no image.
    void SetImage(wsImageSource* source, const char* path) override { m_image.Load(source, path); }
    int GetImage() override { return m_image.Id(); }
    void SetFont(int size, uint16_t colour) override;
    void GetFont(int* size, uint16_t* colour) override;
    // 1 while an image source is kept, even one that loaded nothing.
    int HasOwner() override { return m_image.Source() != nullptr; }
    // Nothing without an image source; else the icon, then the digits.
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

private:
    wsImageHandle m_image;
    std::string m_strText;
    int m_nFontSize;
    uint16_t m_wColour = 0xFFFF;
    const int32_t* m_pDigits;
    int m_nDigits;
};
