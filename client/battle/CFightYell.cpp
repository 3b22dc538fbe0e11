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
        bubble->text.SetWidth(m_Layout.maxWidth);
        bubble->text.SetLineHeight(m_Layout.fontSize);
        bubble->frame.SetTileSize(kTileSize, kTileSize);
        bubble->frame.Load(m_pSource, kFramePath);
    }
    Bubble& b = *bubble;
    b.text.SetText(text);
    // A text that wraps takes the whole line width.
    const int width = b.text.GetLines().size() > 1 ? m_Layout.maxWidth : b.text.GetWidth();
    b.frame.SetInnerSize(width, b.text.GetHeight());
    b.remaining = kShowMs;
    b.faceClock = 0;
    b.x = slot->m_nScreenX - b.frame.GetWidth() / 2;
    b.y = slot->m_nScreenY - b.frame.GetHeight() - kAbove;
}

void CFightYell::Update(int deltaMs) {
    for (auto& bubble : m_pBubbles) {
        if (!bubble || bubble->remaining <= 0)
            continue;
        bubble->remaining -= deltaMs;
        bubble->faceClock += deltaMs;
        if (bubble->faceClock >= kFacePeriod) {
            bubble->faceClock = 0;
            wsRichText::AnimateFaces(bubble->text, 0);
        }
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
        IWinFont* font = m_pFont.get();
        font->SetTarget(surface);
        font->SetTransparent(1);
        wsRichText::DrawLines(font, bubble->text, bubble->x, bubble->y, m_Layout.fontSize, m_Layout.lineStart,
                              surface, 0, -1, nullptr, -1, -1, -1, 0);
        font->ReleaseTarget();
    }
}
