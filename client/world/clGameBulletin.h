// The one-line notice ticker drawn just above the chat window: its font,
// its frame image in a cache of its own and the 308 x 16 work buffer the
// line is drawn into before it goes onto the screen.
#pragma once
#include <cstdint>

#include "engine/image/ekMGFF.h"
#include "include/ekPixelBuffer.h"

class IWinFont;

class clGameBulletin {
public:
    enum { kWidth = 308, kHeight = 16, kFrameCount = 9, kImageHandles = 64 };
    enum : uint32_t { kImageBytes = 1000000 };

    clGameBulletin() = default;
    ~clGameBulletin();

    // The frame image, the font and the work buffer; 0 when any is missing.
    int Init();
    // The strip empties: scroll offset and width 0, work buffer cleared.
    void Clear();

    IWinFont* GetFont() const { return m_pFont; }
    int GetFrameImage() const { return m_nFrameImage; }
    const ekMGFFFrame* GetFrame(int index) const {
        return index >= 0 && index < kFrameCount ? m_pFrames[index] : nullptr;
    }
    const ekPixelBuffer* GetWorkBuffer() const { return m_pWork; }

    int32_t m_bEnabled = 1;

    clGameBulletin(const clGameBulletin&) = delete;
    clGameBulletin& operator=(const clGameBulletin&) = delete;

private:
    void ReleaseFont();
    void ReleaseImages();

    IWinFont* m_pFont = nullptr;
    ekMGFF m_Images;
    int32_t m_nFrameImage = -1;
    const ekMGFFFrame* m_pFrames[kFrameCount] = {};
    double m_dScroll = 0;
    int32_t m_nTotalWidth = 0;
    ekPixelBuffer* m_pWork = nullptr;
};
