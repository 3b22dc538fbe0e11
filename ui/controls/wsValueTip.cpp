/*
 * Draws a text plate whose width follows the text. SetTexts fixes the number of middle pieces,
 * SetImages and LoadFont supply what is drawn with, and Draw paints the plate first and both texts
 * over it. Images and font are independent: Draw leaves out whichever is missing.
 */
#include "ui/controls/wsValueTip.h"

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"

wsValueTip::~wsValueTip() { FreeImages(); }

bool wsValueTip::LoadFont() {
    // The control holds one font reference, so the old one is given back before another is taken.
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    return m_pFont != nullptr;
}

void wsValueTip::SetImages(const char* left, const char* middle, const char* right) {
    const char* paths[3] = {left, middle, right};
    for (int i = 0; i < 3; ++i) {
        wsReleaseImage(this, &m_nImages[i]);
        m_nImages[i] = wsLoadImage(this, paths[i]);
    }
}

void wsValueTip::SetTexts(const char* text, const char* overlay) {
    m_strText = std::string(text ? text : "").substr(0, kMaxText);
    m_strOverlay = std::string(overlay ? overlay : "").substr(0, kMaxText);
    // Counts bytes, so the plate is sized for the text after the cut.
    m_nCount = int(m_strText.size());
}

void wsValueTip::FreeImages() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
    if (m_pFont)
        m_pFont->Release();
    // Cleared so that Draw skips the texts and a second call does not release the font twice.
    m_pFont = nullptr;
}

void wsValueTip::Draw(ekPixelBuffer* surface) {
    const int x = m_tWndRect.left + m_nOffsetX, y = m_tWndRect.top + m_nOffsetY;
    if (m_pImageSource) {
        m_pImageSource->DrawImage(m_nImages[0], x, y, surface);
        // Three bytes put the middle pieces at x + 12, x + 18 and x + 24 and the right cap at x +
        // 30.
        for (int i = 1; i <= m_nCount; ++i)
            m_pImageSource->DrawImage(m_nImages[1], x + 6 + 6 * i, y, surface);
        m_pImageSource->DrawImage(m_nImages[2], x + 6 + 6 * (m_nCount + 1), y, surface);
    }
    if (!m_pFont)
        return;
    const int size = wsGetDefaultFontSize();
    const int height = m_tWndRect.bottom - m_tWndRect.top;
    // Centred vertically: height 20 and size 12 start the text 4 below y.
    const int tx = x + m_nInsetX, ty = y + (height - size) / 2 + m_nInsetY;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(size);
    m_pFont->SetTextColor(m_wTextColor);
    m_pFont->DrawText(tx, ty, m_strText.c_str(), 0);
    m_pFont->SetTextColor(m_wOverlayColor);
    m_pFont->DrawText(tx, ty, m_strOverlay.c_str(), 0);
    m_pFont->ReleaseTarget();
}

void wsValueTip::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    for (int image : m_nImages)
        AddImageKey(key, image);
    key.Add(m_nCount);
    key.AddText(m_strText);
    key.AddText(m_strOverlay);
    key.Add(m_wTextColor);
    key.Add(m_wOverlayColor);
    key.Add(m_nOffsetX);
    key.Add(m_nOffsetY);
    key.Add(m_nInsetX);
    key.Add(m_nInsetY);
    // Draw asks for this size each time, so a changed default must change the key.
    key.Add(wsGetDefaultFontSize());
}
