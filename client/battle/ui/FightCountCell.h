// A counted icon cell: an image at the cell's top-left and its text drawn
// with the resources object's digit images, one for each character from
// "0" to "?" (other characters draw nothing but keep their place), right-
// aligned from 12 pixels left of the cell's right edge and 15 pixels above
// its bottom, 7 pixels a character.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/wsCellItem.h"

class FightCountCell : public wsCellItem {
public:
    enum { kTextRight = 12, kTextBottom = 15, kCharWidth = 7, kGlyphs = 16 };

    // glyphs: the image ids of "0", "1", ... in order, count of them (at
    // most 16; not held). Null draws no text.
    explicit FightCountCell(const int32_t* glyphs = nullptr, int count = 0)
        : m_pGlyphs(glyphs), m_nGlyphs(count < 0 ? 0 : count > kGlyphs ? int(kGlyphs) : count) {}

    void SetText(const char* text) override { m_strText = text ? text : ""; }
    const char* GetText() override { return m_strText.c_str(); }
    // A new image releases the old one; a null path leaves none.
    void SetImage(wsImageSource* source, const char* path) override { m_image.Load(source, path); }
    int GetImageId() override { return m_image.Id(); }
    int HasContent() override { return m_image || !m_strText.empty(); }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;

private:
    std::string m_strText;
    wsImageHandle m_image;
    const int32_t* m_pGlyphs;
    int m_nGlyphs;
};
