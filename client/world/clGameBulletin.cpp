#include "client/world/clGameBulletin.h"

#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

clGameBulletin::~clGameBulletin() {
    ReleaseFont();
    ReleaseImages();
    ekFreePixelBuffer(&m_pWork);
}

void clGameBulletin::ReleaseImages() {
    // Closed first: the cache reports every image still open when it is reset.
    if (m_nFrameImage != -1)
        m_Images.Close(m_nFrameImage);
    m_nFrameImage = -1;
    for (auto& f : m_pFrames) f = nullptr;
    m_Images.Reset();
}

void clGameBulletin::ReleaseFont() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

void clGameBulletin::Clear() {
    if (m_pWork)
        ekClearPixelBuffer(m_pWork);
    m_dScroll = 0;
    m_nTotalWidth = 0;
}

int clGameBulletin::Init() {
    ReleaseFont();
    Clear();
    ReleaseImages();
    ekFreePixelBuffer(&m_pWork);

    if (!m_Images.Init(kImageBytes, kImageHandles))
        return 0;
    m_nFrameImage = m_Images.Open("UIGame\\AssembleDlgBK.mgff");
    if (m_nFrameImage == -1)
        return 0;
    const ekMGFFHandle* record = m_Images.GetHandleRecord(m_nFrameImage);
    for (int i = 0; record && record->frames && i < kFrameCount && i < record->frameCount; ++i)
        m_pFrames[i] = &record->frames[i];
    m_pFont = wsQueryFont();
    if (!m_pFont)
        return 0;
    m_pWork = ekCreatePixelBuffer(kWidth, kWidth * 2, kHeight);
    if (!m_pWork)
        return 0;
    ekClearPixelBuffer(m_pWork);
    return 1;
}
