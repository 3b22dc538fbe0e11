#include "ui/controls/wsPicture.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsPicture::~wsPicture() { wsReleaseImage(this, &m_nImage); }

void wsPicture::OnMouseEnter() {
    m_bMouseOver = 1;
    wsNotifyParent(this, kNotifyEnter);
}

void wsPicture::OnMouseLeave() {
    m_bMouseOver = 0;
    wsNotifyParent(this, kNotifyLeave);
}

void wsPicture::Draw(ekPixelBuffer* surface) {
    if (m_pImageSource)
        m_pImageSource->DrawImage(m_nImage, m_tWndRect.left, m_tWndRect.top, surface);
}

void wsPicture::Update(unsigned ms) {
    m_dwFrameTimer += ms;
    if (m_dwFrameTimer <= 100)
        return;
    m_dwFrameTimer -= 100;
    if (m_nImage < 1 || !m_pImageSource)
        return;
    m_nCurFrame = m_nFrameCount > 0 ? (m_nCurFrame + 1) % m_nFrameCount : 0;
    m_pImageSource->SetFrame(m_nImage, m_nCurFrame);
}

int wsPicture::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (code != kLButtonUp || !wsInRect(m_tWndRect, wsEventX(data), wsEventY(data)))
        return 0;
    wsNotifyParent(this, kNotifyClick);
    return 1;
}

void wsPicture::SetImage(const char* path) {
    wsReleaseImage(this, &m_nImage);
    m_nImage = wsLoadImage(this, path);
    if (m_nImage > 0) {
        m_nFrameCount = m_pImageSource->GetFrameCount(m_nImage);
        m_nCurFrame = 0;
    }
}

void wsPicture::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddImageOnlyKey(key);
}

void wsPicture::AddImageOnlyKey(ekPictureKey& key) {
    AddControlKey(key);
    AddImageKey(key, m_nImage);
}
