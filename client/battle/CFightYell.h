// What a fighting player says, shown for three seconds as a framed bubble
// over his fighter: one bubble per fight position, made when that position
// first speaks. The battle updates and draws them every frame.
#pragma once
#include <cstdint>
#include <memory>

#include "base/ekRef.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/world/ChatRichText.h"
#include "include/IWinFont.h"
#include "include/ekPixelBuffer.h"
#include "ui/controls/wsFrameImage.h"
#include "ui/core/wsImageHandle.h"

class FighterSlotTable;

class CFightYell {
public:
    enum { kShowMs = 3000, kTileSize = 16, kAbove = 100 };

    // How every bubble's text is laid out: lines of at most maxWidth
    // pixels, starting lineStart in from the bubble's left, the margins
    // above and below the text; colour -1 the default.
    struct TextLayout {
        int32_t maxWidth = 144;
        int32_t lineStart = 16;
        int32_t rightMargin = -16;
        int32_t topMargin = 16;
        int32_t bottomMargin = 16;
        int32_t colour = -1;
        int32_t fontSize = 12;
    };

    struct Bubble {
        int32_t x = 0;  // screen position of the frame's top-left
        int32_t y = 0;
        int32_t remaining = 0;  // ms; shown while above 0
        ChatRichText text;
        wsFrameImage frame;
    };

    CFightYell();
    ~CFightYell() { Release(); }

    // Keeps both (neither owned), loads the frame image, then takes the
    // font; 0 (logged) without a font.
    int Init(FighterSlotTable* table, wsImageSource* source);
    // Every bubble, the frame image and the font.
    void Release();
    // The player fighter with that id says text: his bubble shows it for
    // three seconds from now. Nothing for a negative high word, an id no
    // player fighter has, or a null text.
    void Yell(uint32_t idLow, int32_t idHigh, const char* text);
    void Update(int deltaMs);
    void Draw(ekPixelBuffer* surface);

    const Bubble* GetBubble(int pos) const { return IsFightPosition(pos) ? m_pBubbles[pos].get() : nullptr; }

    CFightYell(const CFightYell&) = delete;
    CFightYell& operator=(const CFightYell&) = delete;

private:
    ChatLayout BubbleLayout() const;

    ekRef<IWinFont> m_pFont;
    TextLayout m_Layout;
    std::unique_ptr<Bubble> m_pBubbles[kFightPositionCount];
    FighterSlotTable* m_pSlots = nullptr;
    wsImageSource* m_pSource = nullptr;
    wsImageHandle m_FrameImage;
};
