/*
 * Runs a scroll bar of two arrows, a track and a thumb, with its part rectangles relative to the
 * control. OnEvent and Update turn presses, drags and held buttons into scroll commands for the
 * parent but leave the position alone; it changes when Scroll is given such a command or SetPos is
 * called. During a drag the thumb follows the mouse and trackPos holds the value it stands for,
 * apart from pos. LineAfter offers the same command handling for an owner that counts in lines.
 */
#include "ui/controls/wsSlider.h"

#include <algorithm>

#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

// Both bounds are inclusive; OnEvent remembers the mouse position for codes between them.
constexpr uint32_t kFirstMouseCode = 0xFF0100FF;
constexpr uint32_t kLastMouseCode = 0xFF400000;

bool Over(const ekRect& r, int x, int y) { return wsInRect(r, x, y); }

}  // namespace

wsSlider::~wsSlider() {
    for (int& id : m_nImages)
        wsReleaseImage(this, &id);
}

// Dropping the pressed states also stops Update from repeating an arrow. A drag is not ended here,
// so later drag events still move the thumb.
void wsSlider::OnMouseLeave() {
    m_bMouseOver = 0;
    m_nUpState = m_nDownState = m_nThumbState = kStateNormal;
}

int wsSlider::SetPartRects(const ekRect* up, const ekRect* down, const ekRect* thumb, const ekRect* track) {
    if (!up || !down || !thumb || !track)
        return 0;
    m_tUp = *up;
    m_tDown = *down;
    m_tThumb = *thumb;
    m_tTrack = *track;
    // Range and position start over with new rectangles, so SetRange and SetPos belong after this
    // call.
    m_tInfo = wsSliderInfo();
    return 1;
}

// The order of the paths has to match the kImage offsets that Draw adds to kThumb.
void wsSlider::SetThumbImages(const char* normal, const char* hover, const char* pressed, const char* disabled) {
    const char* paths[] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i) {
        int& id = m_nImages[kThumb + i];
        wsReleaseImage(this, &id);
        id = wsLoadImage(this, paths[i]);
    }
}

void wsSlider::SetArrowImages(const char* const paths[8]) {
    for (int i = 0; i < 8; ++i) {
        int& id = m_nImages[kUpArrow + i];
        wsReleaseImage(this, &id);
        id = paths ? wsLoadImage(this, paths[i]) : -1;
    }
}

void wsSlider::SetRange(int a, int b) {
    // The swap keeps the bounds in the order std::clamp requires. Both positions are then pulled
    // into the new range, so a pos of 9 becomes 5 when the range shrinks to 0 to 5.
    if (b < a)
        std::swap(a, b);
    m_tInfo.min = a;
    m_tInfo.max = b;
    m_tInfo.trackPos = std::clamp(m_tInfo.trackPos, a, b);
    m_tInfo.pos = std::clamp(m_tInfo.pos, a, b);
    PlaceThumb();
}

void wsSlider::SetPos(int pos) {
    m_tInfo.pos = std::clamp(pos, m_tInfo.min, m_tInfo.max);
    // While dragging, the thumb stays under the mouse; the release places it by pos.
    if (!m_bDragging)
        PlaceThumb();
}

int wsSlider::GetScrollInfo(wsSliderInfo* out) const {
    if (out)
        *out = m_tInfo;
    return 1;
}

int wsSlider::Scroll(int command) {
    wsSliderInfo& s = m_tInfo;
    switch (command) {
    case kLineUp:
    case kLineUpAlt:
        s.pos = std::max(s.min, s.pos - 1);
        break;
    case kLineDown:
    case kLineDownAlt:
        s.pos = std::min(s.max, s.pos + 1);
        break;
    case kPageUp:
        s.pos = std::max(s.min, s.pos - s.page);
        break;
    case kPageDown:
        s.pos = std::min(s.max, s.pos + s.page);
        break;
    // This is how a drag takes effect: trackPos becomes pos only when the owner passes the command
    // back here.
    case kThumbTrack:
        s.pos = s.trackPos;
        break;
    case kTop:
        s.pos = s.min;
        break;
    case kBottom:
        s.pos = s.max;
        break;
    default:
        break;
    }
    if (!m_bDragging)
        PlaceThumb();
    return s.pos;
}

// Moves the thumb along the track and keeps its length. With a track from 20 to 120, a thumb of 20
// and a range of 0 to 10, span is 80 and pos 5 puts the top at 20 + 80 * 5 / 10 = 60. An empty
// range puts it at the track's start and avoids dividing by zero.
void wsSlider::PlaceThumb() {
    const wsSliderInfo& s = m_tInfo;
    const int range = s.max - s.min;
    if (Vertical()) {
        const int h = m_tThumb.bottom - m_tThumb.top;
        const int span = m_tTrack.bottom - m_tTrack.top - h;
        const int top = m_tTrack.top + (range ? span * (s.pos - s.min) / range : 0);
        m_tThumb.top = top;
        m_tThumb.bottom = top + h;
    } else {
        const int w = m_tThumb.right - m_tThumb.left;
        const int span = m_tTrack.right - m_tTrack.left - w;
        const int left = m_tTrack.left + (range ? span * (s.pos - s.min) / range : 0);
        m_tThumb.left = left;
        m_tThumb.right = left + w;
    }
}

// Gives 1 above and 2 below the thumb, 3 left and 4 right of it, and 0 elsewhere, the thumb
// included. The answer depends on where the thumb stands now.
int wsSlider::TrackHit(int x, int y) const {
    if (Vertical()) {
        if (x < m_tTrack.left || x >= m_tTrack.right)
            return 0;
        if (y >= m_tTrack.top && y < m_tThumb.top)
            return 1;
        if (y >= m_tThumb.bottom && y < m_tTrack.bottom)
            return 2;
        return 0;
    }
    if (y < m_tTrack.top || y >= m_tTrack.bottom)
        return 0;
    if (x >= m_tTrack.left && x < m_tThumb.left)
        return 3;
    if (x >= m_tThumb.right && x < m_tTrack.right)
        return 4;
    return 0;
}

int wsSlider::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (!m_bVisible || !m_bEnabled)
        return 0;
    const int x = wsEventX(data) - m_tWndRect.left, y = wsEventY(data) - m_tWndRect.top;
    if (code >= kFirstMouseCode && code <= kLastMouseCode) {
        m_nMouseX = x;
        m_nMouseY = y;
        // Any mouse code in the range ends the auto-repeat; a left press switches it on again just
        // below.
        m_bMousePressed = 0;
    }
    switch (code) {
    case kLButtonDown: {
        m_bMousePressed = 1;
        if (Over(m_tUp, x, y)) {
            wsFocusSelf(this);
            m_nUpState = kStatePressed;
            wsNotifyParent(this, LineUpCode());
        } else if (Over(m_tDown, x, y)) {
            wsFocusSelf(this);
            m_nDownState = kStatePressed;
            // One step short of the end, as with pos 9 and max 10, the press reports kBottom, for
            // which Scroll gives the same 10.
            wsNotifyParent(this, m_tInfo.max == m_tInfo.pos + 1 ? kBottom : kLineDown);
        } else if (Over(m_tThumb, x, y)) {
            m_bDragging = 1;
            m_nThumbState = kStatePressed;
            m_nGrabX = x - m_tThumb.left;
            m_nGrabY = y - m_tThumb.top;
            wsFocusSelf(this);
            return 1;
        } else if (const int hit = TrackHit(x, y)) {
            wsFocusSelf(this);
            wsNotifyParent(this, hit == 1 || hit == 3 ? kPageUp : kPageDown);
        }
        return 0;
    }
    case kLButtonUp:
    case kMouseMoved:
        m_nUpState = Over(m_tUp, x, y) ? kStateHover : kStateNormal;
        m_nDownState = Over(m_tDown, x, y) ? kStateHover : kStateNormal;
        m_nThumbState = Over(m_tThumb, x, y) ? kStateHover : kStateNormal;
        // A plain move ends a drag as well as a release does, since dragging arrives as
        // kLButtonDrag. The thumb then returns to the place of pos, so it jumps back if the owner
        // never took over trackPos.
        if (m_bDragging) {
            m_bDragging = 0;
            PlaceThumb();
        }
        return 0;
    case kLButtonDrag: {
        if (!m_bDragging)
            return 0;
        const wsSliderInfo& s = m_tInfo;
        int offset, span;
        if (Vertical()) {
            const int h = m_tThumb.bottom - m_tThumb.top;
            span = m_tTrack.bottom - m_tTrack.top - h;
            // Subtracting the grab point keeps the same spot of the thumb under the mouse. The
            // inner max keeps the clamp's bounds in order when the thumb is longer than the track.
            offset = std::clamp(y - m_nGrabY - m_tTrack.top, 0, std::max(0, span));
            m_tThumb.top = m_tTrack.top + offset;
            m_tThumb.bottom = m_tThumb.top + h;
        } else {
            const int w = m_tThumb.right - m_tThumb.left;
            span = m_tTrack.right - m_tTrack.left - w;
            offset = std::clamp(x - m_nGrabX - m_tTrack.left, 0, std::max(0, span));
            m_tThumb.left = m_tTrack.left + offset;
            m_tThumb.right = m_tThumb.left + w;
        }
        // A thumb as long as its track has nowhere to go.
        if (span <= 0)
            return 1;
        // The division rounds toward zero: with span 80 and a range of 0 to 10, offset 41 gives 5
        // and offset 79 gives 9, so the maximum needs the full 80. Only a changed value is
        // reported, not each pixel of movement.
        const int trackPos = s.min + offset * (s.max - s.min) / span;
        if (trackPos != s.trackPos) {
            m_tInfo.trackPos = trackPos;
            wsNotifyParent(this, trackPos == s.max ? kBottom : offset ? kThumbTrack : kTop);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void wsSlider::Update(unsigned ms) {
    m_dwRepeatTimer += ms;
    if (m_dwRepeatTimer < m_dwRepeatMs || !m_dwRepeatMs)
        return;
    // Keeping the remainder holds the pace: with an interval of 100, a timer at 90 plus 30 ms
    // fires once and carries 20 over. An interval of 0 has already returned above, so it turns
    // repeating off and never divides.
    m_dwRepeatTimer %= m_dwRepeatMs;
    if (!m_bMousePressed)
        return;
    const int x = m_nMouseX, y = m_nMouseY;
    if (m_nUpState == kStatePressed && Over(m_tUp, x, y)) {
        wsNotifyParent(this, LineUpCode());
    } else if (m_nDownState == kStatePressed && Over(m_tDown, x, y)) {
        wsNotifyParent(this, m_tInfo.pos == m_tInfo.max ? kBottom : kLineDown);
    } else if (!(m_bDragging && Over(m_tThumb, x, y))) {
        // Paging repeats until the thumb reaches the remembered mouse point, where TrackHit gives
        // 0.
        if (const int hit = TrackHit(x, y))
            wsNotifyParent(this, hit == 1 || hit == 3 ? kPageUp : kPageDown);
    }
}

void wsSlider::DrawPart(int image, int state, const ekRect& at, ekPixelBuffer* surface) {
    const int id = m_nImages[image + (m_bEnabled ? state : kImageDisabled)];
    m_pImageSource->DrawImage(id, m_tWndRect.left + at.left, m_tWndRect.top + at.top, surface);
}

void wsSlider::Draw(ekPixelBuffer* surface) {
    if (!m_bVisible || !m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    m_pImageSource->DrawImage(m_nImages[kBackground], left, top, surface);
    // An empty range leaves nothing to scroll, so only the background shows.
    if (m_tInfo.min == m_tInfo.max)
        return;
    DrawPart(kTrack, m_nTrackState, m_tTrack, surface);
    const int x = left + m_tThumb.left, y = top + m_tThumb.top;
    const int normal = m_nImages[kThumb + kImageNormal];
    if (!m_bEnabled) {
        const int disabled = m_nImages[kThumb + kImageDisabled];
        // Equal ids mean there is no separate disabled image, so the normal sprite is drawn with
        // an altered look instead.
        if (disabled == normal)
            ekDrawSprite(x, y, m_pImageSource->GetFrame(normal), surface, 216);
        else
            m_pImageSource->DrawImage(disabled, x, y, surface);
    } else if (m_nThumbState == kStatePressed) {
        m_pImageSource->DrawImage(m_nImages[kThumb + kImagePressed], x, y, surface);
    } else if (m_nThumbState == kStateHover) {
        const int hover = m_nImages[kThumb + kImageHover];
        // One image for both looks: the hover look is the normal one lit.
        if (hover == normal)
            ekDrawSpriteBright(x, y, 20, m_pImageSource->GetFrame(normal), surface);
        else
            m_pImageSource->DrawImage(hover, x, y, surface);
    } else {
        m_pImageSource->DrawImage(normal, x, y, surface);
    }
    DrawPart(kUpArrow, m_nUpState, m_tUp, surface);
    DrawPart(kDownArrow, m_nDownState, m_tDown, surface);
}

int wsSlider::LineAfter(int command, int current, int last, bool altLines) const {
    int line = current;
    switch (command) {
    case kLineUpAlt:
        if (!altLines)
            return -1;
        [[fallthrough]];
    case kLineUp:
    case kPageUp: line -= 1; break;
    case kLineDownAlt:
        if (!altLines)
            return -1;
        [[fallthrough]];
    case kLineDown:
    case kPageDown: line += 1; break;
    case kThumbTrack: line = m_tInfo.trackPos; break;
    case kTop: line = 0; break;
    case kBottom: line = last; break;
    default: return -1;
    }
    return std::clamp(line, 0, std::max(last, 0));
}
