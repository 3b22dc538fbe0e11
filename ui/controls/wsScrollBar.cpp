/*
 * Turns mouse events on two image scroll bars into positions set on their target, and draws the
 * thumb from the position read back. Helpers shared by both bars load the images, step on the
 * wheel, sort presses along the track and place the thumb; each class adds its own pictures and
 * drag arithmetic. OnCreate has to succeed and SetTarget has to follow before Draw or OnEvent does
 * anything. Draw stores where it put the thumb, and OnEvent tests the next press against that
 * stored edge. An event is tried first as a wheel turn over the scrolled control, then as part of
 * a drag, then on the bar itself.
 */
#include "ui/controls/wsScrollBar.h"

#include <algorithm>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

// The order is fixed by the ids arrays in the OnCreate methods: thumb, down, down pressed, up, up
// pressed. The horizontal list follows it with right for down and left for up.
const char* const kVerticalImages[] = {
    "UIGame\\UIQQ\\scrollbar.mgff",      "UIGame\\UIQQ\\scrollbardownbt.mgff", "UIGame\\UIQQ\\scrollbardownbtdown.mgff",
    "UIGame\\UIQQ\\scrollbarupbt.mgff",  "UIGame\\UIQQ\\scrollbarupbtdown.mgff",
};
const char* const kHorizontalImages[] = {
    "UIGame\\UIQQ\\scrollbarh.mgff",     "UIGame\\UIQQ\\scrollbarhdownbt.mgff", "UIGame\\UIQQ\\scrollbarhdownbtdown.mgff",
    "UIGame\\UIQQ\\scrollbarhupbt.mgff", "UIGame\\UIQQ\\scrollbarhupbtdown.mgff",
};

bool IsWheel(uint32_t code) { return code == kInputWheelUp || code == kInputWheelDown; }

// Codes with 0xFF in the top byte are tested against the bar's rectangle in OnEvent; other codes
// skip that test.
bool IsInputCode(uint32_t code) { return (code >> 24) == 0xFF; }

// One step up or down, kept inside 0 .. max.
void WheelStep(IScrollTarget* target, uint32_t code) {
    // At either end the target is not called at all, so a wheel turn there causes no needless
    // SetScrollPos.
    const int pos = target->GetScrollPos(), max = target->GetMaxScrollPos();
    if (code == kInputWheelUp && pos > 0)
        target->SetScrollPos(pos - 1);
    else if (code == kInputWheelDown && pos < max)
        target->SetScrollPos(pos + 1);
}

// Over the control being scrolled, the wheel scrolls it even when the
// event reaches the bar (which holds the focus after a drag); true when
// it did.
bool WheelOverOwner(IScrollTarget* target, uint32_t code, int x, int y) {
    if (!IsWheel(code))
        return false;
    wsControl* owner = target->GetOwnerControl();
    if (!owner || !wsInRect(owner->m_tWndRect, x, y))
        return false;
    // The turn counts as used even when the position is already at its end and nothing moves.
    WheelStep(target, code);
    return true;
}

// What both bars do with the events a press on them did not take: a
// release ends any press or drag, the wheel steps, and the rest only puts
// the arrows back to normal and goes on to the dialog.
template <class Bar>
int FinishEvent(Bar* bar, IScrollTarget* target, uint32_t code) {
    // Reached only after the drag branch and the rectangle test of OnEvent, and never with a left
    // press.
    switch (code) {
    case kLButtonUp:
        bar->m_nState = Bar::kIdle;
        return 1;
    case kInputWheelUp:
    case kInputWheelDown:
        WheelStep(target, code);
        return 1;
    default:
        bar->ShowNormal();
        return 0;
    }
}

// Where a left press along a bar landed. The arrows step by one and the
// track pages before the bar is told; what it then shows and whether a
// thumb press starts a drag differ between the two bars.
enum class Press { kNearArrow, kFarArrow, kThumb, kNothing };

// Works on one axis: at is the pointer's y or x, and nearEnd and farStart are the inner edges of
// the two arrows, both counted as arrow. With nearEnd 16, farStart 184 and a 20 pixel thumb at 56,
// a press at 16 steps back, 184 steps on, 56 to 76 takes the thumb and 40 pages back.
Press PressAlong(IScrollTarget* target, int at, int pos, int max, int nearEnd, int farStart, bool thumb,
                 int thumbAt, int thumbLen) {
    if (at <= nearEnd) {
        if (pos > 0)
            target->SetScrollPos(pos - 1);
        return Press::kNearArrow;
    }
    if (at >= farStart) {
        if (pos < max)
            target->SetScrollPos(pos + 1);
        return Press::kFarArrow;
    }
    // Without a thumb there is nothing to page through.
    if (!thumb)
        return Press::kNothing;
    if (thumbAt <= at && at <= thumbAt + thumbLen)
        return Press::kThumb;
    // Pages are cut off at the ends: from position 3 with 10 page lines, paging back gives 0.
    if (at < thumbAt)
        target->SetScrollPos(std::max(0, pos - target->GetPageLines()));
    else
        target->SetScrollPos(std::min(max, pos + target->GetPageLines()));
    return Press::kNothing;
}

// The thumb's near edge for pos on a track from lo to lo + travel.
int ThumbAt(int pos, int max, int lo, int travel) {
    // Needs max above 0 whenever pos is, since it divides by max; both Draw methods return earlier
    // when max is 0 or less. With lo 16, travel 148 and max 37, position 10 gives 16 + 40 = 56.
    if (pos <= 0)
        return lo;
    // The product is taken in double so that a large position times the travel cannot overflow an
    // int.
    const int at = lo + int(double(pos) * travel / max);
    // A position beyond max, as when the content has shrunk, leaves the thumb at the end of the
    // track.
    return std::min(std::max(at, lo), lo + travel);
}

// All five loaded, or 0 (what did load is released with the control).
int LoadFive(wsControl* ctrl, const char* const* paths, int* const* ids) {
    for (int i = 0; i < 5; ++i) {
        *ids[i] = wsLoadImage(ctrl, paths[i]);
        // Only ids above 0 count as loaded. The first failure stops the loop, so later ids keep
        // the value they had.
        if (*ids[i] <= 0)
            return 0;
    }
    return 1;
}

// Sizes start at 0, so without an image source the arrows and the thumb take no room in the layout
// sums.
void Size(wsControl* ctrl, int id, int* w, int* h) {
    *w = *h = 0;
    if (ctrl->m_pImageSource)
        ctrl->m_pImageSource->GetFrameSize(id, w, h);
}

}  // namespace

// ---- vertical ----------------------------------------------------------

wsScrollBar::~wsScrollBar() {
    for (int* id : {&m_nThumbImage, &m_nDownImage, &m_nDownPressedImage, &m_nUpImage, &m_nUpPressedImage})
        wsReleaseImage(this, id);
}

int wsScrollBar::OnCreate() {
    int* const ids[] = {&m_nThumbImage, &m_nDownImage, &m_nDownPressedImage, &m_nUpImage, &m_nUpPressedImage};
    // Leaving here keeps m_bCreated at 0, which makes Draw and OnEvent do nothing.
    if (!LoadFive(this, kVerticalImages, ids))
        return 0;
    ShowNormal();
    m_nShownThumb = m_nThumbImage;
    m_pTarget = nullptr;
    m_nState = kIdle;
    m_nThumbTop = 0;
    m_bCreated = 1;
    Size(this, m_nDownImage, &m_nDownW, &m_nDownH);
    Size(this, m_nUpImage, &m_nUpW, &m_nUpH);
    Size(this, m_nThumbImage, &m_nThumbW, &m_nThumbH);
    return 1;
}

IScrollTarget* wsScrollBar::SetTarget(IScrollTarget* target) { return m_pTarget = target; }

void wsScrollBar::Scroll(int pos) { m_pTarget->SetScrollPos(pos); }

void wsScrollBar::ShowNormal() {
    m_nShownUp = m_nUpImage;
    m_nShownDown = m_nDownImage;
}

int wsScrollBar::ThumbTopFor(int pos, int max) const {
    const int lo = m_tWndRect.top + m_nUpH;
    // The travel is the track between the arrows less the thumb's own height, because the result
    // is the thumb's top edge.
    return ThumbAt(pos, max, lo, m_tWndRect.bottom - m_nThumbH - m_nDownH - lo);
}

void wsScrollBar::Draw(ekPixelBuffer* surface) {
    if (!m_bCreated || !m_pTarget || !m_pImageSource)
        return;
    const ekRect& r = m_tWndRect;
    m_pImageSource->DrawImage(m_nShownUp, r.left, r.top, surface);
    m_pImageSource->DrawImage(m_nShownDown, r.left, r.bottom - m_nDownH, surface);
    const int max = m_pTarget->GetMaxScrollPos();
    const int lo = r.top + m_nUpH, hi = r.bottom - m_nThumbH - m_nDownH;
    // A thumb with no room to move has nothing to show.
    if (max <= 0 || hi <= lo)
        return;
    // While dragged, the thumb follows the pointer by pixels instead of jumping between whole
    // positions; otherwise it follows the target. The result is kept for the hit test of the next
    // press.
    m_nThumbTop = m_nState == kDragging ? std::min(std::max(m_nDragY - m_nDragOffset, lo), hi)
                                        : ThumbTopFor(m_pTarget->GetScrollPos(), max);
    m_pImageSource->DrawImage(m_nShownThumb, r.left, m_nThumbTop, surface);
}

int wsScrollBar::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bCreated || !m_pTarget)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const ekRect& r = m_tWndRect;
    // Comes before the drag branch, so a wheel turn over the scrolled control does not end a drag.
    if (WheelOverOwner(m_pTarget, code, x, y))
        return 1;
    const int max = m_pTarget->GetMaxScrollPos(), pos = m_pTarget->GetScrollPos();
    const int lo = r.top + m_nUpH, hi = r.bottom - m_nDownH - m_nThumbH;
    const bool thumb = max > 0 && hi > lo;
    if (m_nState == kDragging) {
        if (code == kLButtonDrag) {
            // The top edge the thumb would have if the grabbed point stayed under the pointer.
            const int t = y - m_nDragOffset;
            if (!thumb)
                return 1;
            if (t < lo) {
                // Holding m_nDragY at the limit keeps the drawn thumb on the track however far the
                // pointer goes.
                m_nDragY = lo + m_nDragOffset;
                Scroll(0);
            } else if (t > hi) {
                m_nDragY = hi + m_nDragOffset;
                Scroll(max);
            } else {
                m_nDragY = y;
                // The pointer's share of the whole track between the arrows, thumb included. With
                // lo 16, track end 184 and max 37, y 100 gives 37 * 84 / 168 = 18.5, cut to 18.
                // The thumb test above ensures that the divisor is positive.
                Scroll(int(double(max) * (y - lo) / (r.bottom - m_nDownH - lo)));
            }
            return 1;
        }
        // Any other event that gets here ends the drag, even one outside the bar, and is then
        // handled as usual.
        m_nState = kIdle;
    }
    if (IsInputCode(code) && !wsInRect(r, x, y))
        return 0;
    if (code != kLButtonDown)
        return FinishEvent(this, m_pTarget, code);
    switch (PressAlong(m_pTarget, y, pos, max, lo, r.bottom - m_nDownH, thumb, m_nThumbTop, m_nThumbH)) {
    case Press::kNearArrow:
        // Both images are set, so an arrow left pressed earlier goes back to normal.
        m_nShownUp = m_nUpPressedImage;
        m_nShownDown = m_nDownImage;
        m_nState = kUpPressed;
        break;
    case Press::kFarArrow:
        m_nShownUp = m_nUpImage;
        m_nShownDown = m_nDownPressedImage;
        m_nState = kDownPressed;
        break;
    case Press::kThumb:
        // Set before the focus call because CanFocus returns 1 only in this state.
        m_nState = kDragging;
        m_nDragOffset = y - m_nThumbTop;
        m_nDragY = y;
        wsFocusSelf(this);
        break;
    case Press::kNothing:
        break;
    }
    // A press on the bar is used up even when it moved nothing.
    return 1;
}

// ---- horizontal --------------------------------------------------------

wsHScrollBar::~wsHScrollBar() { ReleaseImages(); }

void wsHScrollBar::ReleaseImages() {
    for (int* id : {&m_nThumbImage, &m_nRightImage, &m_nRightPressedImage, &m_nLeftImage, &m_nLeftPressedImage})
        wsReleaseImage(this, id);
}

void wsHScrollBar::ReadSizes() {
    Size(this, m_nRightImage, &m_nRightW, &m_nRightH);
    Size(this, m_nThumbImage, &m_nThumbW, &m_nThumbH);
    Size(this, m_nLeftImage, &m_nLeftW, &m_nLeftH);
}

int wsHScrollBar::OnCreate() {
    int* const ids[] = {&m_nThumbImage, &m_nRightImage, &m_nRightPressedImage, &m_nLeftImage, &m_nLeftPressedImage};
    if (!LoadFive(this, kHorizontalImages, ids))
        return 0;
    ShowNormal();
    m_nShownThumb = m_nThumbImage;
    m_pTarget = nullptr;
    m_nState = kIdle;
    m_nThumbLeft = 0;
    m_bCreated = 1;
    ReadSizes();
    return 1;
}

void wsHScrollBar::SetImages(const char* thumb, const char* right, const char* rightPressed, const char* left,
                             const char* leftPressed) {
    // The old images go first, since the loads below overwrite their ids.
    ReleaseImages();
    m_nThumbImage = wsLoadImage(this, thumb);
    m_nRightImage = wsLoadImage(this, right);
    m_nRightPressedImage = wsLoadImage(this, rightPressed);
    m_nLeftImage = wsLoadImage(this, left);
    m_nLeftPressedImage = wsLoadImage(this, leftPressed);
    // The shown ids still name the released images until they are set again here and on the next
    // line.
    ShowNormal();
    m_nShownThumb = m_nThumbImage;
    ReadSizes();
}

IScrollTarget* wsHScrollBar::SetTarget(IScrollTarget* target) { return m_pTarget = target; }

void wsHScrollBar::Scroll(int pos) { m_pTarget->SetScrollPos(pos); }

void wsHScrollBar::ShowNormal() {
    m_nShownLeft = m_nLeftImage;
    m_nShownRight = m_nRightImage;
}

int wsHScrollBar::ThumbLeftFor(int pos, int max) const {
    const int lo = m_tWndRect.left + m_nLeftW;
    return ThumbAt(pos, max, lo, m_tWndRect.right - m_nThumbW - m_nRightW - lo);
}

void wsHScrollBar::Draw(ekPixelBuffer* surface) {
    if (!m_bCreated || !m_pTarget || !m_pImageSource)
        return;
    const ekRect& r = m_tWndRect;
    m_pImageSource->DrawImage(m_nShownLeft, r.left, r.top, surface);
    m_pImageSource->DrawImage(m_nShownRight, r.right - m_nRightW, r.top, surface);
    const int max = m_pTarget->GetMaxScrollPos();
    if (max <= 0 || r.right - m_nThumbW - m_nRightW <= r.left + m_nLeftW)
        return;
    // There is no drag case as in the vertical bar: the thumb always stands where the target's
    // position puts it, so it moves in steps while dragged.
    m_nThumbLeft = ThumbLeftFor(m_pTarget->GetScrollPos(), max);
    m_pImageSource->DrawImage(m_nShownThumb, m_nThumbLeft, r.top, surface);
}

int wsHScrollBar::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bCreated || !m_pTarget)
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const ekRect& r = m_tWndRect;
    if (WheelOverOwner(m_pTarget, code, x, y))
        return 1;
    const int max = m_pTarget->GetMaxScrollPos(), pos = m_pTarget->GetScrollPos();
    // The range is the length between the arrows with the thumb included, and is used only to turn
    // a dragged x into a position.
    const int lo = r.left + m_nLeftW, range = r.right - r.left - m_nLeftW - m_nRightW;
    const bool thumb = max > 0 && r.right - m_nThumbW - m_nRightW > lo;
    if (m_nState == kDragging) {
        if (code == kLButtonDrag) {
            // Past either arrow edge the position goes straight to 0 or max. In between, with lo
            // 116, range 168 and max 42, x 158 gives 42 * 42 / 168 = 10.5, cut to 10.
            if (!thumb || range <= 0)
                return 1;
            if (x < lo)
                Scroll(0);
            else if (x > r.right - m_nRightW)
                Scroll(max);
            else
                Scroll(int(double(max) * (x - lo) / range));
            return 1;
        }
        m_nState = kIdle;
    }
    if (IsInputCode(code) && !wsInRect(r, x, y))
        return 0;
    if (code != kLButtonDown)
        return FinishEvent(this, m_pTarget, code);
    switch (PressAlong(m_pTarget, x, pos, max, lo, r.right - m_nRightW, thumb, m_nThumbLeft, m_nThumbW)) {
    case Press::kNearArrow:
        // Only the left image changes: a right one still shown pressed stays so.
        m_nShownLeft = m_nLeftPressedImage;
        m_nState = kLeftPressed;
        break;
    case Press::kFarArrow:
        m_nShownLeft = m_nLeftImage;
        m_nShownRight = m_nRightPressedImage;
        m_nState = kRightPressed;
        break;
    case Press::kThumb:
        // No drag offset here: the thumb follows pos during the drag.
        m_nState = kDragging;
        wsFocusSelf(this);
        break;
    case Press::kNothing:
        break;
    }
    return 1;
}

// Gathers the values that Draw's result depends on; a value newly read by Draw has to be added
// here too, or a change in it would not show in the key.
void wsScrollBar::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_bCreated);
    key.Add(m_pTarget);
    AddImageKey(key, m_nShownUp);
    AddImageKey(key, m_nShownDown);
    AddImageKey(key, m_nShownThumb);
    key.Add(m_nUpH);
    key.Add(m_nDownH);
    key.Add(m_nThumbH);
    // State, drag point and offset count because Draw places a dragged thumb from them and not
    // from the target's position.
    key.Add(m_nState);
    key.Add(m_nDragY);
    key.Add(m_nDragOffset);
    if (m_pTarget) {
        key.Add(m_pTarget->GetMaxScrollPos());
        key.Add(m_pTarget->GetScrollPos());
    }
}

void wsHScrollBar::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_bCreated);
    key.Add(m_pTarget);
    AddImageKey(key, m_nShownLeft);
    AddImageKey(key, m_nShownRight);
    AddImageKey(key, m_nShownThumb);
    key.Add(m_nLeftW);
    key.Add(m_nRightW);
    key.Add(m_nThumbW);
    // The horizontal key leaves out state and drag values, as its Draw reads neither. Without a
    // target nothing is drawn, so there is no position to add.
    if (m_pTarget) {
        key.Add(m_pTarget->GetMaxScrollPos());
        key.Add(m_pTarget->GetScrollPos());
    }
}
