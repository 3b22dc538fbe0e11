/*
 * Turns mouse presses on two arrow parts into steps of the number in the attached edit. A press
 * records the part it hit; the release steps the number and notifies the parent if it lands on
 * that same part.
 */
#include "client/dialogs/trade/StallNumScrollCtrl.h"

#include <cstdlib>
#include <string>

#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsInput.h"

bool StallNumScrollCtrl::InPart(int part, int x, int y) const {
    return part == kUp ? InUp(x, y) : part == kDown && InDown(x, y);
}

int StallNumScrollCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    switch (code) {
    case kMouseMoved:
        m_Cursor.OnMove();
        m_bOverPart = InUp(x, y) || InDown(x, y);
        m_nUpState = InUp(x, y) ? (m_nPressed == kUp ? kStatePressed : kStateHover) : kStateNormal;
        m_nDownState = InDown(x, y) ? (m_nPressed == kDown ? kStatePressed : kStateHover) : kStateNormal;
        return 0;
    case kLButtonDown:
        m_nPressed = InUp(x, y) ? kUp : InDown(x, y) ? kDown : kNone;
        if (m_nPressed == kNone)
            return 0;
        (m_nPressed == kUp ? m_nUpState : m_nDownState) = kStatePressed;
        wsFocusSelf(this);
        return 1;
    case kLButtonUp: {
        const int pressed = m_nPressed;
        // The press is forgotten before the hit test, so letting go elsewhere cancels it.
        m_nPressed = kNone;
        if (pressed == kNone)
            return 0;
        (pressed == kUp ? m_nUpState : m_nDownState) = kStateNormal;
        if (!InPart(pressed, x, y))
            return 0;
        Step(pressed == kUp ? 1 : -1);
        wsNotifyParent(this, kNotifyStep);
        return 1;
    }
    default:
        return 0;
    }
}

void StallNumScrollCtrl::Step(int delta) {
    if (!m_pEdit)
        return;
    const char* text = m_pEdit->GetText();
    if (!text || !*text)
        return;
    long long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') {
            value = 0;
            break;
        }
        // Digits stop adding up once the value passes the maximum, which keeps long text from
        // overflowing. With a maximum of 50, "999" stops at 99 and then wraps to 0.
        if (value <= GetMax())
            value = value * 10 + (*c - '0');
    }
    // With a maximum of 20, a step up from 20 gives 0 and a step down from 0 gives 20.
    value += delta;
    if (value > GetMax())
        value = 0;
    else if (value < 0)
        value = GetMax();
    m_pEdit->SetText(std::to_string(value).c_str());
}
