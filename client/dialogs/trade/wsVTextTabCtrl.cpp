/*
 * Adds vertical captions to a tab strip. The captions are kept beside the base class's tabs under
 * the same index, and Draw lets the base paint the strip before it writes them on top. The font
 * comes from SetFont or, failing that, from OnCreate.
 */
#include "client/dialogs/trade/wsVTextTabCtrl.h"

#include <cstring>

#include "ui/core/wsObject.h"

void DrawVerticalText(IWinFont* font, const char* text, int x, int y) {
    if (!font || !text)
        return;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        // With a character width of 12, a two-byte character followed by A is drawn at y and y +
        // 14. A lone high byte at the end is taken singly, so the copy stays within the text.
        const size_t width = uint8_t(text[i]) >= 0x80 && i + 1 < n ? 2 : 1;
        const std::string character(text + i, width);
        font->DrawText(x, y, character.c_str(), font->GetCodePage());
        y += font->GetCharWidth() + 2;
        i += width;
    }
}

int wsVTextTabCtrl::OnCreate() {
    if (!m_Font)
        m_Font.reset(wsQueryFont());
    return m_Font ? wsTabCtrl::OnCreate() : 0;
}

void wsVTextTabCtrl::SetTabText(int index, const char* text) {
    if (index < 0)
        return;
    // Setting index 3 in an empty list makes four entries; 0 to 2 stay empty and Draw skips them.
    if (size_t(index) >= m_texts.size())
        m_texts.resize(size_t(index) + 1);
    m_texts[size_t(index)] = text ? text : "";
}

const std::string& wsVTextTabCtrl::TabText(int index) const {
    static const std::string none;
    return index >= 0 && size_t(index) < m_texts.size() ? m_texts[size_t(index)] : none;
}

uint16_t wsVTextTabCtrl::TextColour(int index) const {
    // The selected tab is lit whatever its state, even when disabled.
    const bool lit = index == GetCurSel() ||
                     (index >= 0 && index < GetTabCount() && m_tabs[size_t(index)].state != kTabNormal &&
                      m_tabs[size_t(index)].state != kTabDisabled);
    return lit ? kLitColour : kDimColour;
}

void wsVTextTabCtrl::Draw(ekPixelBuffer* surface) {
    wsTabCtrl::Draw(surface);
    IWinFont* font = m_Font.get();
    if (!font)
        return;
    font->SetTarget(surface);
    font->SetFontSize(m_nTextSize);
    for (int i = 0; i < GetTabCount(); ++i) {
        const Tab& t = m_tabs[size_t(i)];
        if (t.hidden || TabText(i).empty())
            continue;
        font->SetTextColor(TextColour(i));
        DrawVerticalText(font, TabText(i).c_str(), m_tWndRect.left + t.x + 6, m_tWndRect.top + t.y + 16);
    }
    font->ReleaseTarget();
}
