/*
 * Finds the fight position of the player who speaks, lays his text out in that position's bubble
 * and counts down its time until it is no longer drawn. Init must come first, as Yell does nothing
 * without the slot table. A bubble that runs out is kept and filled again by the next words from
 * that position.
 */
#include "client/battle/CFightYell.h"

#include "base/ekReport.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "ui/core/wsObject.h"

namespace {

const char* const kFramePath = "UIGame\\AssembleDlgBK.mgff";

}  // namespace

CFightYell::CFightYell() { m_Layout.fontSize = wsGetDefaultFontSize(); }

int CFightYell::Init(FighterSlotTable* table, wsImageSource* source) {
    m_pSlots = table;
    m_pSource = source;
    m_FrameImage.Load(source, kFramePath);
    m_pFont.reset(wsQueryFont());
    if (!m_pFont) {
        ekReport(kLevelError, "创建字体接口失败 CFightYell::Init");
        return 0;
    }
    return 1;
}

void CFightYell::Release() {
    for (auto& bubble : m_pBubbles) bubble.reset();
    m_FrameImage.Release();
    m_pFont.reset();
}

void CFightYell::Yell(uint32_t idLow, int32_t idHigh, const char* text) {
    if (idHigh < 0 || !text || !m_pSlots)
        return;
    // The high half is shifted up before the low one is joined: 1 and 5 give 4294967301.
    const int64_t id = int64_t(uint64_t(uint32_t(idHigh)) << 32 | idLow);
    int pos = 0;
    const FighterSlot* slot = nullptr;
    for (; pos < kFightPositionCount; ++pos) {
        slot = m_pSlots->GetSlot(pos);
        if (slot->m_nId == id &&
            (slot->m_nKind == FighterSlot::kKindPlayer || slot->m_nKind == FighterSlot::kKindOwnPlayer))
            break;
    }
    if (pos == kFightPositionCount)
        return;
    std::unique_ptr<Bubble>& bubble = m_pBubbles[pos];
    if (!bubble) {
        bubble.reset(new Bubble());
        bubble->frame.SetTileSize(kTileSize, kTileSize);
        bubble->frame.Load(m_pSource, kFramePath);
    }
    Bubble& b = *bubble;
    // By default lineStart 16 and rightMargin -16 cancel out, while top and bottom take 16 each: a
    // text 80 wide and 48 high gets an inside of 80 by 16.
    const ChatLayout layout = BubbleLayout();
    ChatRichText::Build(text, b.text, layout);
    // The frame's inside is the text without the margins the layout left.
    b.frame.SetInnerSize(b.text.GetWidth() - (layout.lineStartX + layout.rightMargin),
                         b.text.GetHeight() - layout.topMargin - layout.bottomMargin);
    b.remaining = kShowMs;
    // Placed once, from where the slot is now. With the slot at 400, 300 and a frame of 96 by 64
    // the bubble goes to 352, 136, its lower edge 100 above the slot.
    b.x = slot->m_nScreenX - b.frame.GetWidth() / 2;
    b.y = slot->m_nScreenY - b.frame.GetHeight() - kAbove;
}

ChatLayout CFightYell::BubbleLayout() const {
    ChatLayout p;
    p.font = m_pFont.get();
    p.maxWidth = m_Layout.maxWidth;
    p.lineStartX = m_Layout.lineStart;
    p.rightMargin = m_Layout.rightMargin;
    p.topMargin = m_Layout.topMargin;
    p.bottomMargin = m_Layout.bottomMargin;
    if (m_Layout.colour != -1)
        p.colour = uint16_t(m_Layout.colour);
    p.fontSize = uint16_t(m_Layout.fontSize);
    return p;
}

void CFightYell::Update(int deltaMs) {
    for (auto& bubble : m_pBubbles) {
        if (!bubble || bubble->remaining <= 0)
            continue;
        // May fall below 0, which the tests for 0 or less take as over.
        bubble->remaining -= deltaMs;
        ChatRichText::Update(deltaMs, bubble->text);
    }
}

void CFightYell::Draw(ekPixelBuffer* surface) {
    if (!surface)
        return;
    for (auto& bubble : m_pBubbles) {
        if (!bubble || bubble->remaining <= 0)
            continue;
        bubble->frame.Draw(surface, bubble->x, bubble->y);
        if (!m_pFont)
            continue;
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(1);
        ChatRichText::Draw(bubble->text, bubble->x, bubble->y, surface);
        m_pFont->ReleaseTarget();
    }
}
