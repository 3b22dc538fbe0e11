/*
 * Draws image buttons that unfold from the control's rectangle and turns mouse and key events into
 * a notification carrying a button's index. Button rectangles are computed on demand from anchor,
 * direction and count, so drawing and hit tests use the same geometry. OnEvent offers an event to
 * OnMouse first, and with focus to OnKey when OnMouse did not take it. Both work on m_nCurrent and
 * the button states, from which Draw picks the images. AddButtonListKey repeats the choices made
 * in Draw, so the two have to change together.
 */
#include "ui/controls/wsButtonList.h"

#include <algorithm>
#include <cstring>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

wsButtonList::~wsButtonList() {
    // Covers all slots, not just the first m_nCount, because images can be set on slots beyond the
    // count.
    for (Button& b : m_buttons)
        ReleaseImages(b);
}

void wsButtonList::ReleaseImages(Button& b) {
    for (int& id : b.images)
        wsReleaseImage(this, &id);
}

// One step is a full button width or height, so neighbours touch. With the anchor at 100,200 to
// 140,230 and kUp, dy is -30 and button 2 lies at 100,140 to 140,170.
ekRect wsButtonList::ButtonRect(int index) const {
    const int w = Width(), h = Height();
    int dx = 0, dy = 0;
    switch (m_nDirection) {
    case kDown: dy = h; break;
    case kLeft: dx = -w; break;
    case kRight: dx = w; break;
    default: dy = -h; break;
    }
    const ekRect& r = m_tWndRect;
    return ekRect{r.left + index * dx, r.top + index * dy, r.right + index * dx, r.bottom + index * dy};
}

// Grows the box button by button, so it works for either sign of the step. With a count of 1 it is
// the anchor.
ekRect wsButtonList::ExpandedRect() const {
    ekRect box = ButtonRect(0);
    for (int i = 1; i < m_nCount; ++i) {
        const ekRect r = ButtonRect(i);
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int wsButtonList::ButtonAt(int x, int y) const {
    for (int i = 0; i < m_nCount; ++i)
        if (wsInRect(ButtonRect(i), x, y))
            return i;
    return -1;
}

// Focus alone does not unfold the list: it also needs a current button. Setting m_nCurrent to -1
// after a choice therefore folds it again, unless the mouse is still over it.
bool wsButtonList::IsExpanded() const { return m_bEnabled && ((m_bFocus && m_nCurrent >= 0) || m_bMouseOver); }

int wsButtonList::PtInCtrl(int x, int y) {
    return wsInRect(m_bMouseOver || m_bFocus ? ExpandedRect() : m_tWndRect, x, y);
}

void wsButtonList::Draw(ekPixelBuffer* surface) {
    if (!m_bVisible || !m_pImageSource)
        return;
    const ekRect anchor = m_tWndRect;
    // A disabled control stays folded and shows button 0's disabled image, whatever that button's
    // own state is.
    if (!m_bEnabled) {
        m_pImageSource->DrawImage(m_buttons[0].images[kImageDisabled], anchor.left, anchor.top, surface);
        return;
    }
    if (!IsExpanded()) {
        const Button& first = m_buttons[0];
        m_pImageSource->DrawImage(first.images[first.blink && first.lit ? kImageHover : kImageNormal], anchor.left,
                                  anchor.top, surface);
        return;
    }
    for (int i = 0; i < m_nCount; ++i) {
        const Button& b = m_buttons[i];
        const ekRect r = ButtonRect(i);
        // The state decides first, so a disabled or pressed button keeps its image under the
        // mouse. Blinking plays no part while unfolded.
        if (b.state == kStateDisabled)
            m_pImageSource->DrawImage(b.images[kImageDisabled], r.left, r.top, surface);
        else if (b.state == kStatePressed)
            m_pImageSource->DrawImage(b.images[kImagePressed], r.left + m_nPressOffset, r.top + m_nPressOffset,
                                      surface);
        else
            m_pImageSource->DrawImage(b.images[i == m_nCurrent || i == m_nHover ? kImageHover : kImageNormal], r.left,
                                      r.top, surface);
    }
}

void wsButtonList::Update(unsigned ms) {
    for (Button& b : m_buttons) {
        b.frameTimer += ms;
        if (b.blink) {
            b.blinkTimer += ms;
            // Only an odd number of whole periods flips lit, since two flips cancel out. A timer
            // at 350 flips it and keeps 50; at 700 lit stays and 100 remains.
            if ((b.blinkTimer / 300) % 2)
                b.lit = !b.lit;
            b.blinkTimer %= 300;
        }
        // Catches up after a long update: a timer at 250 advances the frames twice and keeps 50.
        // The timer is drained even without an image source, so no backlog builds up.
        while (b.frameTimer > 100) {
            b.frameTimer -= 100;
            if (m_pImageSource)
                for (int id : b.images)
                    m_pImageSource->AdvanceFrame(id, 0);
        }
    }
}

int wsButtonList::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!m_bEnabled)
        return 0;
    // OnKey indexes its arrow tables with m_nDirection, and SetDirection stores any value. A value
    // outside the enum is put back to kUp here and the event is dropped.
    if (m_nDirection < kUp || m_nDirection > kRight) {
        m_nDirection = kUp;
        return 0;
    }
    const int x = wsEventX(data), y = wsEventY(data);
    // The last two conditions let every event through while the list is unfolded. OnMouse answers
    // 0 to key codes, so those go on to OnKey.
    if ((code <= kMouseMoved && wsInRect(m_tWndRect, x, y)) || (m_bFocus && m_nCurrent >= 0) || m_bMouseOver) {
        if (int handled = OnMouse(code, x, y))
            return handled;
    }
    return m_bFocus ? OnKey(code, modifiers) : 0;
}

int wsButtonList::OnMouse(uint32_t code, int x, int y) {
    const bool inBox = wsInRect(ExpandedRect(), x, y);
    switch (code) {
    case kLButtonDown: {
        // A press outside the box drops the current button, which folds a list that only focus
        // held open.
        if (!inBox) {
            m_nCurrent = -1;
            return 0;
        }
        const int i = ButtonAt(x, y);
        if (i < 0)
            return 0;
        m_nCurrent = i;
        m_buttons[i].state = kStatePressed;
        wsFocusSelf(this);
        return 1;
    }
    case kLButtonUp: {
        // Letting go outside the box cancels the press without a notification. The event counts as
        // handled only if a button was pressed.
        if (!inBox) {
            bool pressed = false;
            for (int i = 0; i < m_nCount; ++i) {
                pressed |= m_buttons[i].state == kStatePressed;
                m_buttons[i].state = 0;
            }
            return pressed ? 1 : 0;
        }
        for (int i = 0; i < m_nCount; ++i) {
            Button& b = m_buttons[i];
            // A click needs press and release on the same button: pressing button 1 and releasing
            // on button 2 notifies nobody.
            if (b.state == kStatePressed && wsInRect(ButtonRect(i), x, y)) {
                // Leaves the pressed state before the parent is told, so code run by the
                // notification finds the button released.
                b.state = 1;
                wsNotifyParent(this, i);
                // Written after the notification, so the control has to outlive that call.
                m_nCurrent = -1;
                return 1;
            }
            b.state = 0;
        }
        return 0;
    }
    case kLButtonDrag:
        for (int i = 0; i < m_nCount; ++i)
            if (m_buttons[i].state == kStatePressed)
                return 1;
        return 0;
    case kMouseMoved: {
        // Hover is worked out anew on each move, while m_nCurrent keeps its button when the point
        // hits none, so the arrow keys go on from the button last pointed at.
        m_nHover = -1;
        const int i = ButtonAt(x, y);
        if (i >= 0)
            m_nHover = m_nCurrent = i;
        return 0;
    }
    default:
        return 0;
    }
}

int wsButtonList::OnKey(uint32_t code, uint32_t modifiers) {
    // Lowering the count can leave m_nCurrent beyond it, so both ends are checked before it serves
    // as an index.
    const bool current = m_nCurrent >= 0 && m_nCurrent < m_nCount;
    if (code == wsKeyDown(kScanSpace)) {
        if (!current)
            return 0;
        m_buttons[m_nCurrent].state = kStatePressed;
        return 1;
    }
    // The choice is made on release, and only if the current button is in the pressed state.
    if (code == wsKeyUp(kScanSpace)) {
        if (!current || m_buttons[m_nCurrent].state != kStatePressed)
            return 0;
        m_buttons[m_nCurrent].state = 0;
        wsNotifyParent(this, m_nCurrent);
        m_nCurrent = -1;
        return 1;
    }
    if (code == wsKeyPress(kScanEnter)) {
        if (!current)
            return 0;
        wsNotifyParent(this, m_nCurrent);
        m_nCurrent = -1;
        return 1;
    }
    // The arrows along the direction step through the buttons; the others
    // are swallowed.
    static const uint8_t kNext[] = {kScanUp, kScanDown, kScanLeft, kScanRight};
    // Both tables follow the order of the direction enum. With kLeft, the left arrow steps to the
    // next button and the right arrow to the previous one.
    static const uint8_t kPrevious[] = {kScanDown, kScanUp, kScanRight, kScanLeft};
    const bool arrow = code == wsKeyPress(kScanUp) || code == wsKeyPress(kScanDown) ||
                       code == wsKeyPress(kScanLeft) || code == wsKeyPress(kScanRight);
    if (!arrow)
        return 0;
    const uint8_t scan = uint8_t(code & 0xFF);
    if (scan == kNext[m_nDirection]) {
        // Wraps at the end: with 3 buttons, 2 goes to 0. From -1 it starts at button 0.
        m_nCurrent = m_nCurrent + 1 >= m_nCount ? 0 : m_nCurrent + 1;
        return 1;
    }
    if (scan == kPrevious[m_nDirection]) {
        // Both 0 and -1 go to the last button.
        m_nCurrent = m_nCurrent <= 0 ? m_nCount - 1 : m_nCurrent - 1;
        return 1;
    }
    // An arrow across the direction is swallowed only when no modifier is held.
    return modifiers == 0 ? 1 : 0;
}

void wsButtonList::OnMouseLeave() {
    m_bMouseOver = 0;
    // With focus the current button and the states stay, so keyboard use goes on after the mouse
    // has left.
    if (m_bFocus)
        return;
    for (Button& b : m_buttons)
        if (b.state != kStateDisabled)
            b.state = 0;
    m_nHover = m_nCurrent = -1;
}

void wsButtonList::SetTipText(const char* text) {
    // Clearing every slot first leaves an empty tip on buttons the new text has no piece for.
    for (std::string& tip : m_tips)
        tip.clear();
    if (!text)
        return;
    int index = 0;
    const char* start = text;
    // The loop also visits the terminating zero, so the last piece is stored like the others. The
    // text "a", two separators and "b" gives the tips "a", "" and "b".
    for (const char* p = text;; ++p) {
        if (*p != '\n' && *p != 0)
            continue;
        // Pieces beyond the count are dropped, so the count has to be set before the tips.
        if (index >= m_nCount)
            break;
        // The piece after the last separator counts only when not empty.
        if (*p == '\n' || p > start)
            m_tips[index++].assign(start, size_t(p - start));
        if (*p == 0)
            break;
        start = p + 1;
    }
}

// The pointer leads into the stored tip, so it must not be kept across a call to SetTipText.
const char* wsButtonList::GetTipText() {
    return m_nHover >= 0 && m_nHover < m_nCount ? m_tips[m_nHover].c_str() : "";
}

void wsButtonList::SetButtonCount(int n) {
    if (n >= 1 && n <= kMaxButtons)
        m_nCount = n;
}

void wsButtonList::SetButtonText(int index, const char* text) {
    // Checked against the capacity, not the count, so a button can be set up before the count is
    // raised to include it.
    if (index < 0 || index >= kMaxButtons)
        return;
    char* label = m_buttons[index].label;
    if (!text) {
        label[0] = 0;
        return;
    }
    // strncpy writes no terminator when the text fills the limit, hence the next line. Text beyond
    // 127 bytes is cut.
    std::strncpy(label, text, kLabelSize - 1);
    label[kLabelSize - 1] = 0;
}

void wsButtonList::SetButtonImages(int index, const char* normal, const char* hover, const char* pressed,
                                   const char* disabled) {
    if (index < 0 || index >= kMaxButtons)
        return;
    Button& b = m_buttons[index];
    // The old ids are given back before their slots are overwritten; afterwards nothing here would
    // know them.
    ReleaseImages(b);
    b.frameTimer = 0;
    b.images[kImageNormal] = wsLoadImage(this, normal);
    b.images[kImageHover] = wsLoadImage(this, hover);
    b.images[kImagePressed] = wsLoadImage(this, pressed);
    b.images[kImageDisabled] = wsLoadImage(this, disabled);
}

void wsButtonList::SetButtonState(int index, int state) {
    if (index >= 0 && index < kMaxButtons)
        m_buttons[index].state = state;
}

void wsButtonList::AddPictureKey(ekPictureKey& key) {
    // A derived class may draw more than this key lists, so its picture is marked unknown instead.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    if (AddButtonListKey(key, IsExpanded()))
        return;
    const Button& first = m_buttons[0];
    AddImageKey(key, first.images[first.blink && first.lit ? kImageHover : kImageNormal]);
}

// Only the images shown: the others advance their frames unseen.
bool wsButtonList::AddButtonListKey(ekPictureKey& key, bool unfolded) {
    AddControlKey(key);
    if (!m_bEnabled) {
        AddImageKey(key, m_buttons[0].images[kImageDisabled]);
        return true;
    }
    key.Add(unfolded);
    if (!unfolded)
        return false;
    key.Add(m_nDirection);
    key.Add(m_nCount);
    key.Add(m_nPressOffset);
    // The hover and current indexes are not added themselves: they matter only through the image
    // they select.
    for (int i = 0; i < m_nCount && i < kMaxButtons; ++i) {
        const Button& b = m_buttons[i];
        key.Add(b.state);
        if (b.state == kStateDisabled)
            AddImageKey(key, b.images[kImageDisabled]);
        else if (b.state == kStatePressed)
            AddImageKey(key, b.images[kImagePressed]);
        else
            AddImageKey(key, b.images[i == m_nCurrent || i == m_nHover ? kImageHover : kImageNormal]);
    }
    return true;
}
