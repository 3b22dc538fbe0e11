#include "ui/controls/wsNameTag.h"

#include <cstring>

#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"

wsNameTag::~wsNameTag() { FreeImages(); }

bool wsNameTag::AttachFont() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = wsQueryFont();
    return m_pFont != nullptr;
}

void wsNameTag::SetImages(const char* leftCap, const char* middle, const char* rightCap) {
    if (!leftCap || !middle || !rightCap)
        return;
    wsReleaseImage(this, &m_nLeftImage);
    wsReleaseImage(this, &m_nMiddleImage);
    wsReleaseImage(this, &m_nRightImage);
    m_nLeftImage = wsLoadImage(this, leftCap);
    m_nMiddleImage = wsLoadImage(this, middle);
    m_nRightImage = wsLoadImage(this, rightCap);
}

void wsNameTag::SetText(const char* text) {
    if (!text)
        return;
    const size_t length = std::strlen(text);
    // Text and length change together, so a refused text never leaves a
    // length that reads past the kept one.
    if (2 * length >= 255)
        return;
    std::memcpy(m_szText, text, length + 1);
    m_nTextLength = int(length);
}

void wsNameTag::SetTextOffset(int x, int y) {
    m_nTextX = x;
    m_nTextY = y;
}

void wsNameTag::FreeImages() {
    m_nTextLength = 0;
    m_szText[0] = 0;
    wsReleaseImage(this, &m_nLeftImage);
    wsReleaseImage(this, &m_nMiddleImage);
    wsReleaseImage(this, &m_nRightImage);
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

int wsNameTag::MiddleTiles() const {
    int w1 = 0;
    if (m_pImageSource)
        m_pImageSource->GetFrameSize(m_nMiddleImage, &w1, nullptr);
    if (w1 <= 0)
        return 0;
    const int span = m_nTextLength * (w1 + 1);
    return span / w1 + (span % w1 >= w1 / 3 ? 1 : 0);
}

void wsNameTag::Draw(ekPixelBuffer* surface) {
    if (m_nTextLength <= 0)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    // Without a middle part there is no plate to stretch: the text alone.
    if (const int n = MiddleTiles(); n > 0) {
        int w0 = 0, w1 = 0;
        m_pImageSource->GetFrameSize(m_nLeftImage, &w0, nullptr);
        m_pImageSource->GetFrameSize(m_nMiddleImage, &w1, nullptr);
        m_pImageSource->DrawImage(m_nLeftImage, left, top, surface);
        for (int i = 0; i < n; ++i)
            m_pImageSource->DrawImage(m_nMiddleImage, left + w0 + i * w1, top, surface);
        m_pImageSource->DrawImage(m_nRightImage, left + w0 + n * w1, top, surface);
    }
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    m_pFont->SetFontSize(m_nTextSize);
    m_pFont->DrawText(left + m_nTextX, top + m_nTextY + (Height() - m_pFont->GetCharHeight()) / 2, m_szText, 0);
    m_pFont->ReleaseTarget();
}

void wsNameTag::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.AddText(m_szText);
    if (m_nTextLength <= 0)
        return;
    AddImageKey(key, m_nLeftImage);
    AddImageKey(key, m_nMiddleImage);
    AddImageKey(key, m_nRightImage);
    key.Add(MiddleTiles());
    key.Add(m_nTextX);
    key.Add(m_nTextY);
}
