/*
 * Supplies the default behaviour of a control: it refuses the focus, consumes no input and merely
 * records hover and focus. The dialog keeps the three shared pointers in step with those flags.
 */
#include "ui/core/wsControl.h"

wsControl* g_pFocusCtrl = nullptr;
wsControl* g_pMouseOverCtrl = nullptr;
wsControl* g_pPressedCtrl = nullptr;

wsControl::wsControl() : m_nCtrlId(-1), m_byHotKey(0), m_pFont(nullptr), m_bMouseOver(0), m_bFocus(0) {}

wsControl::~wsControl() = default;

int wsControl::OnCreate() { return 1; }
int wsControl::CanFocus() { return 0; }
// Sets only the flag; g_pFocusCtrl is changed by the dialog, which calls this on the old and the
// new control.
int wsControl::SetFocus(int flag) { return m_bFocus = flag != 0; }
void wsControl::OnMouseEnter() { m_bMouseOver = 1; }
void wsControl::OnMouseLeave() { m_bMouseOver = 0; }
void wsControl::OnHotKey() {}
int wsControl::OnEvent(uint32_t, uint32_t, uint32_t) { return 0; }
int wsControl::OnWinMessage(wsHwnd, uint32_t, uintptr_t, intptr_t) { return 0; }
int wsControl::PtInCtrl(int x, int y) { return wsRect::Contains(x, y, &m_tWndRect); }
void wsControl::SetTipText(const char* text) { m_strTip = text ? text : ""; }
const char* wsControl::GetTipText() { return m_strTip.c_str(); }

void wsControl::SetSize(int w, int h) {
    m_tWndRect.right = m_tWndRect.left + w;
    m_tWndRect.bottom = m_tWndRect.top + h;
}

void wsControl::MoveBy(int dx, int dy) {
    m_tWndRect.left += dx;
    m_tWndRect.right += dx;
    m_tWndRect.top += dy;
    m_tWndRect.bottom += dy;
}

// Derived controls add this first, then whatever else they draw.
void wsControl::AddControlKey(ekPictureKey& key) const {
    AddObjectKey(key);
    key.Add(m_pFont);
    key.Add(m_bMouseOver);
    key.Add(m_bFocus);
}
