/*
 * Plays a model's current action on a timer and turns mouse presses inside the control into
 * notifications to its parent. Update turns elapsed time into a frame number held by the model,
 * and Draw places and paints that model. LoadPlayer fills the model and SetMode switches how it
 * appears.
 */
#include "client/dialogs/character/PlayerModelView.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

void PlayerModelView::OnMouseEnter() {
    m_bMouseOver = 1;
    m_bPressed = 0;
    wsNotifyParent(this, kNotifyEnter);
}

void PlayerModelView::OnMouseLeave() {
    m_bPressed = 0;
    // The parent is told before m_bMouseOver is cleared, so its handler still sees the mouse as
    // over.
    wsNotifyParent(this, kNotifyLeave);
    m_bMouseOver = 0;
}

void PlayerModelView::Update(unsigned ms) {
    m_nClock += ms;
    const int count = m_Model.GetFramesPerDir();
    // Leftover time is kept: a 250 ms step from a clock of 0 advances two frames and leaves 50.
    while (m_nClock > kFramePeriod) {
        m_nClock -= kFramePeriod;
        // An action without frames counts as one, which keeps the counter at 0.
        if (++m_nCounter >= (count > 0 ? count : 1))
            m_nCounter = 0;
    }
    m_Model.SetFrame(count > 0 ? (m_nCounter % 128) % count : 0);
}

void PlayerModelView::Draw(ekPixelBuffer* surface) {
    const int x = m_tWndRect.left + m_nOriginX, y = m_tWndRect.top + m_nOriginY;
    m_Model.SetPosition(float(x), float(y));
    const int alpha = m_pImageSource ? m_pImageSource->GetAlpha() : -1;
    if (m_nMode == kUnitMode && alpha >= 0)
        m_Model.Draw(0, 0, 1, alpha, surface);
    else
        m_Model.Draw(0, 0, 0, 0, surface);
}

int PlayerModelView::PtInCtrl(int x, int y) {
    if (!wsInRect(m_tWndRect, x, y))
        return 0;
    // The window rectangle is tested as given, but these are relative to the control.
    for (const ekRect& r : m_parts)
        if (wsInLocalRect(this, r, x, y))
            return 0;
    return 1;
}

int PlayerModelView::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    if (code == kLButtonDown && PtInCtrl(x, y)) {
        wsFocusSelf(this);
        m_bPressed = 1;
        return 1;
    }
    // A click needs the press to have begun here; leaving the control in between clears
    // m_bPressed.
    if (code == kLButtonUp && m_bPressed && PtInCtrl(x, y)) {
        m_bPressed = 0;
        wsNotifyParent(this, kNotifyClick);
        return 1;
    }
    return 0;
}

int PlayerModelView::LoadPlayer(int modelKind, ekPlayerModel* model) {
    m_Model.Release();
    if (!m_Model.Initialize(modelKind, model)) {
        // A failed load may leave the model half set up, so it is emptied again.
        m_Model.Release();
        return 0;
    }
    m_Model.ChangeAction(kStandAction);
    if (m_Model.GetDirCount() > kFacing)
        m_Model.SetDirection(kFacing);
    return 1;
}

void PlayerModelView::SetMode(int mode, ekUnitImageMgr* units) {
    m_nMode = mode;
    m_nCounter = 0;
    if (mode == kUnitMode && units)
        m_Model.SetUnitAppearance(units, m_Model.GetModelKind() == 1 ? 120 : 291);
    else if (mode == kModelMode && m_Model.GetActionRecord())
        m_Model.RestoreModel();
}

void PlayerModelView::ResetState() {
    m_bPressed = 0;
    m_nClock = 0;
    m_nCounter = 0;
}
