// The plate of a value's pop-up: a left cap, one middle piece per
// character of the text and a right cap, the full text in one colour and
// the base number over its start in another.
#pragma once
#include <cstdint>
#include <string>

#include "ui/core/wsControl.h"

class wsValueTip : public wsControl {
public:
    enum { kMaxText = 255 };

    ~wsValueTip() override;

    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}

    // Takes the font again; false when there is none.
    bool LoadFont();
    void SetImages(const char* left, const char* middle, const char* right);
    // Each cut to 255 bytes.
    void SetTexts(const char* text, const char* overlay);
    void SetColors(uint16_t text, uint16_t overlay) {
        m_wTextColor = text;
        m_wOverlayColor = overlay;
    }
    void SetInset(int x, int y) {
        m_nInsetX = x;
        m_nInsetY = y;
    }
    void FreeImages();

    int m_nImages[3] = {-1, -1, -1};
    int m_nCount = 0;
    uint16_t m_wTextColor = 0xFFFF;
    uint16_t m_wOverlayColor = 0xFFFF;
    int m_nOffsetX = 0, m_nOffsetY = 0;
    int m_nInsetX = 0, m_nInsetY = 0;
    std::string m_strText;
    std::string m_strOverlay;
};
