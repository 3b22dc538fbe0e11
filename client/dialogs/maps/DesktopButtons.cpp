/*
 * Draws the map's function bar icons, handles their mouse and keyboard input and steps their
 * animations. OnEvent offers a mouse event to OnMouse first and, if that leaves it unused and the
 * group has the focus, passes it to OnKey. Both work on m_nCurrent and the icon states, and report
 * a chosen icon to the parent through Notify. Whether the group is unfolded is not stored but
 * worked out from focus, m_nCurrent and m_bMouseOver, so setting m_nCurrent to -1 also folds a
 * group the mouse is not over.
 */
#include "client/dialogs/maps/DesktopButtons.h"

#include <cstring>

#include "engine/image/ekImageSource.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

// Scan codes of the four arrows, whatever the event.
bool IsArrowScan(uint32_t code) {
    const uint8_t scan = uint8_t(code & 0xFF);
    return scan == kScanUp || scan == kScanDown || scan == kScanLeft || scan == kScanRight;
}

}  // namespace

void DrawAlertFrame(wsControl* ctrl, int image, ekPixelBuffer* surface) {
    wsImageSource* source = ctrl->m_pImageSource;
    const ekMGFFFrame* f = source ? source->GetFrameRecord(image) : nullptr;
    if (!f || !f->sprite)
        return;
    // An alpha outside 0 to 255 counts as opaque: -1 and 300 both become 255, where a bare cast
    // would turn 300 into 44.
    const int alpha = source->GetAlpha();
    const ekRect& r = ctrl->m_tWndRect;
    ekDrawSprite(ekFramePlace(r.left, f->left, f->anchorX), ekFramePlace(r.bottom, f->top, f->anchorY), f->sprite,
                 surface, uint8_t(alpha < 0 || alpha > 255 ? 255 : alpha));
}

DesktopButtonGroup::~DesktopButtonGroup() {
    for (int& id : m_nAlertImage) wsReleaseImage(this, &id);
}

bool DesktopButtonGroup::IsUnfolded() const { return (m_bFocus && m_nCurrent != -1) || m_bMouseOver; }

// The hit area follows the fold state, so icons beyond the group's own place can be hit only while
// it is unfolded.
int DesktopButtonGroup::PtInCtrl(int x, int y) { return wsInRect(IsUnfolded() ? ExpandedRect() : m_tWndRect, x, y); }

int DesktopButtonGroup::IconAt(int x, int y) const {
    for (int i = 0; i < m_nCount; ++i)
        if (wsInRect(ButtonRect(i), x, y))
            return i;
    return -1;
}

void DesktopButtonGroup::Draw(ekPixelBuffer* surface) {
    if (!m_bVisible || !m_pImageSource)
        return;
    const ekRect& own = m_tWndRect;
    // A disabled group shows icon 0's disabled image at its own place, even while IsUnfolded is
    // true.
    if (!m_bEnabled) {
        m_pImageSource->DrawImage(m_buttons[0].images[kImageDisabled], own.left, own.top, surface);
        return;
    }
    if (IsUnfolded()) {
        for (int i = 0; i < m_nCount; ++i) {
            const Button& b = m_buttons[i];
            const ekRect r = ButtonRect(i);
            if (b.state == kStateDisabled)
                m_pImageSource->DrawImage(b.images[kImageDisabled], r.left, r.top, surface);
            else if (b.state == kStatePressed)
                m_pImageSource->DrawImage(b.images[kImagePressed], r.left + m_nPressOffset, r.top + m_nPressOffset,
                                          surface);
            else
                m_pImageSource->DrawImage(b.images[i == m_nCurrent || i == m_nHover ? kImageHover : kImageNormal],
                                          r.left, r.top, surface);
        }
        return;
    }
    // Folded, icon 0 stands for the whole group: an alert set on another icon does not show here.
    if (m_bAlert[0])
        DrawAlertFrame(this, m_nAlertImage[0], surface);
    else
        m_pImageSource->DrawImage(m_buttons[0].images[kImageNormal], own.left, own.top, surface);
}

// Each icon slot has its own counter, also those beyond m_nCount. The loop takes off 100 ms per
// frame and keeps the rest, so a long gap steps several frames: from -1, a call with 250 gives
// 249, then 149, then 49, which is two steps. Exactly 100 still waits.
void DesktopButtonGroup::Update(unsigned ms) {
    for (int i = 0; i < kMaxIcons; ++i) {
        m_nCounter[i] += int(ms);
        while (m_nCounter[i] > 100) {
            m_nCounter[i] -= 100;
            // Without an image source the time is still used up, so a source that comes later does
            // not race through the missed frames.
            if (!m_pImageSource)
                continue;
            for (int id : m_buttons[i].images) m_pImageSource->AdvanceFrame(id, 0);
            m_pImageSource->AdvanceFrame(m_nAlertImage[i], 0);
        }
    }
}

void DesktopButtonGroup::Notify(int index) { wsNotifyParent(this, index); }

int DesktopButtonGroup::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!m_bEnabled)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool mouse = code <= kMouseMoved;
    // An unfolded group also takes mouse events from outside its own place; that is how a release
    // elsewhere reaches OnMouse and clears a pressed icon.
    if (mouse && (wsInRect(m_tWndRect, x, y) || IsUnfolded())) {
        if (const int handled = OnMouse(code, x, y))
            return handled;
    }
    if (m_bFocus)
        if (const int handled = OnKey(code, modifiers))
            return handled;
    // Arrows not used above are swallowed when no modifier goes with them.
    return !mouse && IsArrowScan(code) && modifiers == 0 ? 1 : 0;
}

int DesktopButtonGroup::OnMouse(uint32_t code, int x, int y) {
    const bool inside = wsInRect(IsUnfolded() ? ExpandedRect() : m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown: {
        const int i = inside ? IconAt(x, y) : -1;
        // A press that hits no icon drops the current one, which folds a group held open by the
        // focus alone.
        if (i < 0) {
            m_nCurrent = -1;
            return 0;
        }
        wsFocusSelf(this);
        m_nCurrent = i;
        m_buttons[i].state = kStatePressed;
        return 1;
    }
    case kLButtonUp: {
        // Letting go outside cancels the click: nothing is reported, and the event counts as used
        // only if an icon was pressed.
        if (!inside) {
            bool pressed = false;
            for (int i = 0; i < m_nCount; ++i) {
                pressed |= m_buttons[i].state == kStatePressed;
                m_buttons[i].state = 0;
            }
            return pressed ? 1 : 0;
        }
        // Only the icon under the point that was pressed reports.
        for (int i = 0; i < m_nCount; ++i) {
            Button& b = m_buttons[i];
            if (wsInRect(ButtonRect(i), x, y) && b.state == kStatePressed) {
                b.state = 1;
                Notify(i);
                m_nCurrent = -1;
                return 1;
            }
            b.state = 0;
        }
        return 0;
    }
    case kLButtonDrag:
        // The drag is kept from others only while an icon is held down.
        for (int i = 0; i < m_nCount; ++i)
            if (m_buttons[i].state == kStatePressed)
                return 1;
        return 0;
    case kMouseMoved: {
        // Moving off the icons clears the hover but not m_nCurrent, so the arrow keys go on from
        // the last icon pointed at. The result is 0, so a move never counts as used here.
        m_nHover = -1;
        const int i = IconAt(x, y);
        if (i >= 0)
            m_nHover = m_nCurrent = i;
        return 0;
    }
    default: return 0;
    }
}

int DesktopButtonGroup::OnKey(uint32_t code, uint32_t) {
    const bool current = m_nCurrent >= 0 && m_nCurrent < m_nCount;
    if (code == wsKeyDown(kScanSpace)) {
        if (!current)
            return 0;
        m_buttons[m_nCurrent].state = kStatePressed;
        return 1;
    }
    if (code == wsKeyUp(kScanSpace)) {
        // The icon reports on release and only if it is still pressed, so a Space release without
        // a press before it does nothing. Clearing m_nCurrent comes after Notify, which still
        // needs the index.
        if (current && m_buttons[m_nCurrent].state == kStatePressed) {
            m_buttons[m_nCurrent].state = 0;
            Notify(m_nCurrent);
            m_nCurrent = -1;
        }
        return 0;
    }
    if (code == wsKeyPress(kScanEnter)) {
        if (current) {
            Notify(m_nCurrent);
            m_nCurrent = -1;
        }
        return 0;
    }
    // Along the unfolding direction the arrows step with wraparound.
    static const uint8_t kNext[] = {kScanUp, kScanDown, kScanLeft, kScanRight};
    static const uint8_t kPrevious[] = {kScanDown, kScanUp, kScanRight, kScanLeft};
    // The bits above the scan code tell the kind of key event, and only a key press gets past this
    // test. The direction check keeps the lookups in the two tables within bounds.
    if ((code & ~0xFFu) != (wsKeyPress(0) & ~0xFFu) || !IsArrowScan(code) || m_nDirection < kUp ||
        m_nDirection > kRight)
        return 0;
    const uint8_t scan = uint8_t(code & 0xFF);
    if (scan == kNext[m_nDirection]) {
        // With three icons, 2 steps on to 0. From -1 the step gives 0, so the first arrow press
        // unfolds a focused group at its first icon.
        m_nCurrent = m_nCurrent + 1 >= m_nCount ? 0 : m_nCurrent + 1;
        return 1;
    }
    if (scan == kPrevious[m_nDirection]) {
        // With three icons, both 0 and -1 lead to 2.
        m_nCurrent = m_nCurrent - 1 < 0 ? m_nCount - 1 : m_nCurrent - 1;
        return 1;
    }
    return 0;
}

void DesktopButtonGroup::OnMouseLeave() {
    m_bMouseOver = 0;
    // With the focus the keyboard still works on the group, so the icon states and m_nCurrent must
    // outlive the mouse.
    if (m_bFocus)
        return;
    for (Button& b : m_buttons)
        if (b.state != kStateDisabled)
            b.state = 0;
    m_nHover = m_nCurrent = -1;
}

void DesktopButtonGroup::SetTipText(const char* text) {
    for (std::string& tip : m_tips) tip.clear();
    if (!text)
        return;
    int index = 0;
    const char* start = text;
    // With three icons, "a\nb" gives the tips "a", "b" and an empty one. The loop also ends once
    // m_nCount tips are filled, which keeps index in range and ignores further text.
    for (const char* p = text; index < m_nCount; ++p) {
        if (*p == '\n') {
            m_tips[index++].assign(start, size_t(p - start));
            start = p + 1;
        } else if (*p == 0) {
            if (p > start)
                m_tips[index].assign(start, size_t(p - start));
            break;
        }
    }
}

const char* DesktopButtonGroup::GetTipText() {
    return m_nHover >= 0 && m_nHover < m_nCount ? m_tips[m_nHover].c_str() : "";
}

void DesktopButtonGroup::SetButtonCount(int n) {
    if (n >= 1 && n <= kMaxIcons)
        m_nCount = n;
}

void DesktopButtonGroup::SetButtonText(int index, const char* text) {
    if (Valid(index))
        wsButtonList::SetButtonText(index, text);
}

void DesktopButtonGroup::SetButtonImages(int index, const char* normal, const char* hover, const char* pressed,
                                         const char* disabled) {
    if (Valid(index))
        wsButtonList::SetButtonImages(index, normal, hover, pressed, disabled);
}

void DesktopButtonGroup::SetButtonState(int index, int state) {
    if (Valid(index))
        m_buttons[index].state = state;
}

void DesktopButtonGroup::SetAlertImage(int index, const char* path) {
    if (!Valid(index))
        return;
    // The old image goes first, because its id is overwritten by the next line and could not be
    // released afterwards.
    wsReleaseImage(this, &m_nAlertImage[index]);
    m_nAlertImage[index] = wsLoadImage(this, path);
}

void DesktopButtonGroup::SetAlert(int index, int flag) {
    if (Valid(index))
        m_bAlert[index] = flag != 0;
}

DesktopButton::~DesktopButton() { wsReleaseImage(this, &m_nAlertImage); }

void DesktopButton::Draw(ekPixelBuffer* surface) {
    // The alert replaces the normal look only: in its other states the button draws as usual,
    // alert or not.
    if (m_bAlert && GetState() == kStateNormal) {
        DrawAlertFrame(this, m_nAlertImage, surface);
        return;
    }
    wsButton::Draw(surface);
}

void DesktopButton::Update(unsigned ms) {
    // Works like the group's Update with a single counter, which starts at 0: the first frame step
    // comes after 101 ms.
    m_nCounter += int(ms);
    while (m_nCounter > 100) {
        m_nCounter -= 100;
        if (!m_pImageSource)
            continue;
        for (int id : m_nImages) m_pImageSource->AdvanceFrame(id, 0);
        m_pImageSource->AdvanceFrame(m_nAlertImage, 0);
    }
}

void DesktopButton::SetAlertImage(const char* path) {
    wsReleaseImage(this, &m_nAlertImage);
    m_nAlertImage = wsLoadImage(this, path);
}

void DesktopButtonGroup::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    // The key has to follow the same choices as Draw. When AddButtonListKey returns true nothing
    // is added; otherwise the folded look depends on icon 0's alert flag and the image that flag
    // selects.
    if (AddButtonListKey(key, IsUnfolded()))
        return;
    key.Add(m_bAlert[0]);
    AddImageKey(key, m_bAlert[0] ? m_nAlertImage[0] : m_buttons[0].images[kImageNormal]);
}

void DesktopButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    // The same test as in Draw; if the two differed, the key would describe another picture than
    // the one drawn.
    const bool alert = m_bAlert && GetState() == kStateNormal;
    key.Add(alert);
    if (alert) {
        AddControlKey(key);
        AddImageKey(key, m_nAlertImage);
    } else {
        AddButtonKey(key);
    }
}
