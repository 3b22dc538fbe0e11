/*
 * Turns elapsed time into a frame index, which Draw sets on the image just before drawing it.
 * Playing, looping and frame time are plain fields the owner writes; a single run clears the
 * playing flag by itself.
 */
#include "ui/controls/wsAnimImage.h"

#include "ui/controls/wsControlOps.h"

wsAnimImage::~wsAnimImage() { wsReleaseImage(this, &m_nImage); }

void wsAnimImage::SetImage(const char* path) {
    wsReleaseImage(this, &m_nImage);
    m_nImage = wsLoadImage(this, path);
    m_nTimer = 0;
    if (m_nImage < 1) {
        m_nFrameCount = 0;
        return;
    }
    m_nCurFrame = 0;
    m_nFrameCount = m_pImageSource->GetFrameCount(m_nImage);
}

void wsAnimImage::Draw(ekPixelBuffer* surface) {
    if (m_nImage < 1 || m_nFrameCount <= 0 || !m_pImageSource)
        return;
    m_pImageSource->SetFrame(m_nImage, m_nCurFrame);
    m_pImageSource->DrawImage(m_nImage, m_tWndRect.left, m_tWndRect.top, surface);
}

void wsAnimImage::Update(unsigned ms) {
    // A frame time of 0 would never let a frame end.
    if (m_nFrameCount <= 0 || !m_bPlaying || m_nFrameTime <= 0)
        return;
    m_nTimer += int(ms);
    if (m_nTimer < m_nFrameTime)
        return;
    // With a frame time of 100, a timer of 250 moves two frames and leaves 50.
    m_nCurFrame += m_nTimer / m_nFrameTime;
    m_nTimer %= m_nFrameTime;
    if (m_nCurFrame < m_nFrameCount)
        return;
    if (m_bLoop) {
        m_nCurFrame %= m_nFrameCount;
        return;
    }
    // The last frame stays shown. Another run needs Rewind as well as m_bPlaying, or its first
    // step would end it again at once.
    m_nCurFrame = m_nFrameCount - 1;
    m_bPlaying = 0;
    wsNotifyParent(this, kNotifyRunEnd);
}

// A playing image changes its frame index, and with it the key.
void wsAnimImage::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_nImage);
    key.Add(m_nFrameCount);
    key.Add(m_nCurFrame);
}
