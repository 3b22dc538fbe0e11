// The one-line notice ticker drawn just above the chat window: notice
// texts (chat text, with its colour and face codes) run from right to left
// through a strip of 308 x 16 pixels at 12 pixels a second, one after the
// other, and start again from the right edge once the last has left. It
// holds its font, its frame image in a cache of its own and the work
// buffer the line is drawn into before it goes onto the screen.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "client/world/ChatRichText.h"
#include "engine/image/ekMGFF.h"
#include "include/ekPixelBuffer.h"

class IWinFont;

class clGameBulletin {
public:
    enum { kWidth = 308, kHeight = 16, kFrameCount = 9, kImageHandles = 64, kMaxLines = 100, kCharSize = 14 };
    enum : uint32_t { kImageBytes = 1000000 };
    static constexpr double kPixelsPerMs = 0.012;
    // The dark band under the text.
    enum { kBandAlpha = 100 };

    clGameBulletin() = default;
    ~clGameBulletin();

    // The frame image, the font and the work buffer; 0 when any is missing.
    int Init();
    // The strip empties: the lines go, scroll offset and width 0, the work
    // buffer cleared.
    void Clear();
    // Appends a line; past 100 lines the oldest goes.
    void ShowText(const char* text);
    // Every frame: faces animate, the text moves on.
    void Update(int elapsedMs);
    // Every frame, while enabled and holding a line: the band and the text
    // at (x, y) of the surface.
    void Draw(int x, int y, ekPixelBuffer* surface);

    int GetLineCount() const { return int(m_Lines.size()); }
    int GetTotalWidth() const { return m_nTotalWidth; }
    double GetScroll() const { return m_dScroll; }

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
    std::deque<std::unique_ptr<ChatRichText>> m_Lines;
    double m_dScroll = 0;
    int32_t m_nTotalWidth = 0;
    ekPixelBuffer* m_pWork = nullptr;
};
