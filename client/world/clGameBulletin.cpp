/*
 * Runs queued lines of rich text through a small strip, with one scroll offset for the whole
 * queue. Init comes first, since it supplies the font that lines are built with and the buffer
 * they are drawn into. ShowText appends, Update moves the offset and Draw lays the lines end to
 * end from it.
 */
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
    m_Lines.clear();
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
    // These pointers lead into the cache's own record, so ReleaseImages nulls them before it
    // resets the cache. Entries past the image's frame count stay null.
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

void clGameBulletin::ShowText(const char* text) {
    auto line = std::make_unique<ChatRichText>();
    ChatLayout one;
    one.font = m_pFont;
    one.fontSize = kCharSize;
    ChatRichText::Build(text ? text : "", *line, one);
    m_nTotalWidth += line->GetWidth();
    m_Lines.push_back(std::move(line));
    // The 101st line pushes out the first, and the total must stay the sum of the queued widths
    // because Update wraps by it.
    if (m_Lines.size() > kMaxLines) {
        m_nTotalWidth -= m_Lines.front()->GetWidth();
        m_Lines.pop_front();
    }
}

void clGameBulletin::Update(int elapsedMs) {
    for (auto& line : m_Lines) ChatRichText::Update(elapsedMs, *line);
    // Fractions add up across frames: 16 ms moves the text 0.192 pixels. Negative time counts as
    // 0.
    m_dScroll += double(elapsedMs > 0 ? elapsedMs : 0) * kPixelsPerMs;
    if (m_dScroll >= double(m_nTotalWidth) + kWidth)
        m_dScroll = 0.0;
}

void clGameBulletin::Draw(int x, int y, ekPixelBuffer* surface) {
    if (!m_bEnabled || m_Lines.empty() || !surface || !m_pWork)
        return;
    ekClearPixelBuffer(m_pWork);
    if (m_pFont) {
        m_pFont->SetTarget(m_pWork);
        m_pFont->SetTransparent(1);
        // Offset 0 puts the first line at 308, just past the right edge; offset 100.9 puts it at
        // 208.
        int64_t at = kWidth - int64_t(m_dScroll);
        for (const auto& line : m_Lines) {
            // Only the lines that reach into the strip are drawn.
            if (at < kWidth && at + line->GetWidth() > 0)
                ChatRichText::Draw(*line, int(at), kHeight - line->GetHeight(), m_pWork);
            at += line->GetWidth();
        }
        m_pFont->ReleaseTarget();
    }
    // The band goes down first so that it shows wherever the keyed copy skips pixels of value 0.
    ekFillRect(x, y, kWidth, kHeight, 0, surface, kBandAlpha);
    const ekRect all = {0, 0, kWidth, kHeight};
    ekBltColorKey(surface, x, y, m_pWork, &all, 0);
}
