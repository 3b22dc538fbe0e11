#include "ui/controls/wsOffsetPicture.h"

#include "ui/core/wsImageSource.h"

void wsOffsetPicture::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource || m_nImage < 1)
        return;
    int dx = 0, dy = 0;
    m_pImageSource->GetFrameOffset(m_nImage, &dx, &dy);
    m_pImageSource->DrawImage(m_nImage, m_tWndRect.left + dx, m_tWndRect.top + dy, surface);
}

void wsOffsetPicture::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddImageOnlyKey(key);
}
