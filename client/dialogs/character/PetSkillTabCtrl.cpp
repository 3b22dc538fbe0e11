/*
 * Paints the tabs through the base control, then writes each caption downwards over them, piece by
 * piece. Captions sit in a vector parallel to the tabs that may be shorter, so Draw checks both
 * sizes.
 */
#include "client/dialogs/character/PetSkillTabCtrl.h"

#include "include/IWinFont.h"
#include "ui/core/wsObject.h"

PetSkillTabCtrl::PetSkillTabCtrl() : m_pCaptionFont(wsQueryFont()) {}

void PetSkillTabCtrl::SetTabCaption(int index, const char* text) {
    if (index < 0 || index >= GetTabCount())
        return;
    // Grown only on demand; captions already set keep their index.
    if (m_captions.size() < m_tabs.size())
        m_captions.resize(m_tabs.size());
    m_captions[size_t(index)] = text ? text : "";
}

// Works on bytes: one ASCII letter followed by one double-byte character is three bytes but gives
// two pieces. Cutting a pair would hand the font half a character.
std::vector<std::string> PetSkillTabCtrl::SplitCaption(const std::string& text) {
    std::vector<std::string> pieces;
    for (size_t i = 0; i < text.size();) {
        // A lead byte and its trail byte stay together; a lone lead byte at
        // the end stands alone.
        const size_t n = (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) ? 2 : 1;
        pieces.push_back(text.substr(i, n));
        i += n;
    }
    return pieces;
}

void PetSkillTabCtrl::Draw(ekPixelBuffer* surface) {
    wsTabCtrl::Draw(surface);
    if (!m_pCaptionFont)
        return;
    const int size = m_nTextSize;
    m_pCaptionFont->SetTarget(surface);
    m_pCaptionFont->SetTransparent(1);
    m_pCaptionFont->SetFontSize(size);
    for (size_t i = 0; i < m_tabs.size() && i < m_captions.size(); ++i) {
        const Tab& t = m_tabs[i];
        if (t.hidden || m_captions[i].empty())
            continue;
        const bool lit = int(i) == m_nSelected || int(i) == m_nTipTab;
        m_pCaptionFont->SetTextColor(lit ? m_wBright : m_wDim);
        int y = m_tWndRect.top + t.y + kCaptionTop;
        for (const std::string& piece : SplitCaption(m_captions[i])) {
            m_pCaptionFont->DrawText(m_tWndRect.left + t.x + kCaptionLeft, y, piece.c_str(), 0);
            // Each piece moves down by the font size plus 2: at size 12 the lines start 14 pixels
            // apart.
            y += size + 2;
        }
    }
    m_pCaptionFont->ReleaseTarget();
}
