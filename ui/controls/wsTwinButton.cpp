/*
 * Steps m_nValue by one when the mouse button is released over a part, and draws each part with
 * the image of its state. Callers number the parts 1 and 2, while m_parts, InPart and PartAt use 0
 * and 1. A press or a hover changes only the look; the release changes the value, applies the mode
 * and then notifies the parent, so GetValue already gives the final number.
 */
#include "ui/controls/wsTwinButton.h"

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

// Subclass parts are already gone when this runs, so only this class's FreeImages can be reached,
// and the qualified name says so.
wsTwinButton::~wsTwinButton() { wsTwinButton::FreeImages(); }

int wsTwinButton::Enable(int flag) {
    m_bEnabled = flag != 0;
    for (Part& p : m_parts)
        p.state = m_bEnabled ? kStateNormal : kStateDisabled;
    return m_bEnabled;
}

// The current value is not adjusted here; the new maximum and mode take effect at the next step.
int wsTwinButton::SetRange(int max, int mode) {
    if (max < 1) {
        FreeImages();
        return 1;
    }
    m_nMax = max;
    m_nMode = mode;
    return 1;
}

void wsTwinButton::FreeImages() {
    for (Part& p : m_parts)
        for (int& id : p.images)
            wsReleaseImage(this, &id);
}

void wsTwinButton::SetPartRect(int part, const ekRect& rect) {
    if (part == 1 || part == 2)
        m_parts[part - 1].rect = rect;
}

void wsTwinButton::SetPartImages(int part, const char* normal, const char* hover, const char* pressed,
                                 const char* disabled) {
    if (part != 1 && part != 2)
        return;
    Part& p = m_parts[part - 1];
    const char* paths[4] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i) {
        wsReleaseImage(this, &p.images[i]);
        p.images[i] = wsLoadImage(this, paths[i]);
    }
}

bool wsTwinButton::InPart(int index, int x, int y) const {
    const ekRect& r = m_parts[index].rect;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    // Part rectangles are relative, so they are shifted to the control's place: with the control
    // at 100, a part from 20 to 40 is hit from 120.
    return wsInRect(ekRect{left + r.left, top + r.top, left + r.right, top + r.bottom}, x, y);
}

int wsTwinButton::PartAt(int x, int y) const { return InPart(0, x, y) ? 0 : InPart(1, x, y) ? 1 : -1; }

int wsTwinButton::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    // Leaving here also protects the disabled look, which the mouse-move case below would
    // otherwise replace with normal or hover.
    if (!m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    switch (code) {
    case kLButtonDown: {
        wsFocusSelf(this);
        const int part = PartAt(x, y);
        if (part < 0)
            return 0;
        m_parts[part].state = kStatePressed;
        return 1;
    }
    case kLButtonUp: {
        // A release steps without a press before it.
        const int part = PartAt(x, y);
        if (part < 0)
            return 0;
        m_nValue += part == 0 ? -1 : 1;
        // The maximum itself is a valid value. With a maximum of 5, wrapping turns 5 + 1 into 0
        // and 0 - 1 into 5, while clamping leaves them at 5 and 0.
        if (m_nMode == kModeWrap) {
            if (m_nValue < 0)
                m_nValue = m_nMax;
            else if (m_nValue > m_nMax)
                m_nValue = 0;
        } else if (m_nMode == kModeClamp) {
            m_nValue = m_nValue < 0 ? 0 : m_nValue > m_nMax ? m_nMax : m_nValue;
        }
        // The part looks normal until the next mouse move finds the pointer over it and sets
        // hover.
        m_parts[part].state = kStateNormal;
        wsNotifyParent(this, kNotifyStep);
        return 1;
    }
    case kMouseMoved:
        // Also ends a press or a disabled look.
        for (int i = 0; i < 2; ++i)
            m_parts[i].state = InPart(i, x, y) ? kStateHover : kStateNormal;
        return 0;
    default:
        return 0;
    }
}

void wsTwinButton::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    // The state indexes images directly, so a part with a state outside the four slots is skipped.
    for (const Part& p : m_parts)
        if (p.state >= kStateNormal && p.state <= kStateDisabled)
            m_pImageSource->DrawImage(p.images[p.state], m_tWndRect.left + p.rect.left, m_tWndRect.top + p.rect.top,
                                      surface);
}

void wsTwinButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddTwinKey(key);
}

// Kept apart from AddPictureKey so that a subclass can add these parts to a key of its own. The
// value is left out because Draw does not read it.
void wsTwinButton::AddTwinKey(ekPictureKey& key) {
    AddControlKey(key);
    for (const Part& p : m_parts) {
        key.Add(p.state);
        key.Add(p.rect);
        if (p.state >= kStateNormal && p.state <= kStateDisabled)
            AddImageKey(key, p.images[p.state]);
    }
}
