/*
 * Keeps a list of states, each with two image ids taken from the image source, and steps through
 * it on clicks. A press inside arms the control and the release decides: inside, the index moves
 * on before the parent is told; outside, the press is dropped. Draw and AddPictureKey read the
 * same index and ids, so a change to what one uses must be matched in the other. States have to be
 * created before images can be given to them.
 */
#include "ui/controls/wsCheckBox.h"

#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsCheckBox::~wsCheckBox() { FreeStates(); }

int wsCheckBox::CreateStates(int count) {
    if (count <= 0) {
        FreeStates();
        return 0;
    }
    // Releases the images before assign replaces their ids with -1. m_nState is left alone, so
    // after a smaller count it may lie outside the list, and Draw then shows nothing.
    FreeStates();
    m_states.assign(size_t(count), State());
    return 1;
}

void wsCheckBox::FreeStates() {
    for (State& s : m_states) {
        wsReleaseImage(this, &s.imageA);
        wsReleaseImage(this, &s.imageB);
    }
    m_states.clear();
}

int wsCheckBox::SetStateImages(int index, const char* pathA, const char* pathB) {
    if (!Valid(index))
        return 0;
    State& s = m_states[size_t(index)];
    int last = 0;
    if (pathA) {
        wsReleaseImage(this, &s.imageA);
        last = s.imageA = wsLoadImage(this, pathA);
    }
    if (pathB) {
        wsReleaseImage(this, &s.imageB);
        last = s.imageB = wsLoadImage(this, pathB);
    }
    return last;
}

void wsCheckBox::SetState(int index) {
    if (Valid(index))
        m_nState = index;
}

int wsCheckBox::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bEnabled)
        return 0;
    const bool inside = wsInRect(m_tWndRect, wsEventX(data), wsEventY(data));
    switch (code) {
    case kLButtonDown:
        if (!inside)
            return 0;
        m_bPressed = 1;
        wsFocusSelf(this);
        return 1;
    case kLButtonUp:
        if (!m_bPressed)
            return 0;
        m_bPressed = 0;
        if (!inside)
            return 0;
        // With three states, 2 goes to (2 + 1) % 3 = 0. Without states the click is still
        // reported.
        if (!m_states.empty())
            m_nState = (m_nState + 1) % int(m_states.size());
        wsNotifyParent(this, kNotifyClick);
        return 1;
    // Does not set m_bPressed, so the release that follows a double click does not step the state
    // again.
    case kLButtonDblClk:
        if (inside) {
            wsFocusSelf(this);
            wsNotifyParent(this, kNotifyDoubleClick);
        }
        return 1;
    default:
        return 0;
    }
}

void wsCheckBox::Draw(ekPixelBuffer* surface) {
    if (!Valid(m_nState) || !m_pImageSource)
        return;
    const State& s = m_states[size_t(m_nState)];
    const int x = m_tWndRect.left, y = m_tWndRect.top;
    const bool hovered = m_bEnabled && m_bMouseOver;
    const ekSprite* a = m_pImageSource->GetFrame(s.imageA);
    if (!hovered) {
        if (a)
            m_pImageSource->DrawImage(s.imageA, x, y, surface);
        return;
    }
    m_pImageSource->DrawImage(s.imageB, x, y, surface);
    if (a && m_nState != 0)
        ekDrawSpriteAdd(x, y, a, surface);
}

void wsCheckBox::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_nState);
    if (!Valid(m_nState))
        return;
    AddImageKey(key, m_states[size_t(m_nState)].imageA);
    AddImageKey(key, m_states[size_t(m_nState)].imageB);
}
