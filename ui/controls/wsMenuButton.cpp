/*
 * Turns mouse events into the press state of a menu item and reports to the parent. A press inside
 * takes focus and sets state 2, a drag moves it between 2 and 1, and the release clears it. A
 * disabled item ignores the events OnEvent gets.
 */
#include "ui/controls/wsMenuButton.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

void wsMenuButton::OnMouseEnter() {
    m_bMouseOver = 1;
    wsNotifyParent(this, kNotifyEnter);
}

void wsMenuButton::OnMouseLeave() {
    m_bMouseOver = 0;
    wsNotifyParent(this, kNotifyLeave);
}

int wsMenuButton::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bEnabled)
        return 0;
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    const bool focused = g_pFocusCtrl == this && m_bFocus;
    switch (code) {
    case kLButtonDown:
        if (!inside)
            return 0;
        wsFocusSelf(this);
        m_nPressState = 2;
        return 1;
    case kLButtonUp:
        // Also after a drag off the item has eased the press to 1: the
        // menu keeps no focused item once the press is over.
        if (!m_nPressState)
            return 0;
        if (focused && m_pParent)
            m_pParent->SetFocusCtrl(nullptr);
        m_nPressState = 0;
        if (!inside)
            return 0;
        // State and toggle are settled before the report, so the parent sees the final values.
        // Press (2), drag off (1), release outside ends at 0 with no click.
        if (m_bToggle)
            m_bOn = !m_bOn;
        wsNotifyParent(this, kNotifyClick);
        return 1;
    case kLButtonDrag:
        if (!m_nPressState && !m_bOn)
            return 0;
        if (focused)
            m_nPressState = m_bToggle || !inside ? 1 : 2;
        return 1;
    default:
        return 0;
    }
}

void wsMenuButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddButtonKey(key);
}
