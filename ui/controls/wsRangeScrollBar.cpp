#include "ui/controls/wsRangeScrollBar.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kFirstMouseCode = 0xFF0100FF;
constexpr uint32_t kLastMouseCode = 0xFF400000;

int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }

}  // namespace

wsRangeScrollBar::~wsRangeScrollBar() { FreeImages(); }

void wsRangeScrollBar::FreeImages() {
    for (auto& part : m_nImages)
        for (int& id : part)
            wsReleaseImage(this, &id);
}

void wsRangeScrollBar::SetImages(const char* const paths[16]) {
    FreeImages();
    if (!paths)
        return;
    // The paths come as up arrow, track, thumb, down arrow.
    const int order[kPartCount] = {kUpArrow, kTrack, kThumb, kDownArrow};
    for (int p = 0; p < kPartCount; ++p)
        for (int s = 0; s < kStateCount; ++s)
            m_nImages[order[p]][s] = wsLoadImage(this, paths[p * kStateCount + s]);
}

void wsRangeScrollBar::OnMouseLeave() {
    m_bMouseOver = 0;
    std::fill(std::begin(m_nStates), std::end(m_nStates), kStateNormal);
}

int wsRangeScrollBar::SetPartRects(int page, const ekRect* up, const ekRect* track, const ekRect* thumb,
                                   const ekRect* down) {
    if (page <= 0 || (!up && !track && !thumb && !down)) {
        FreeImages();
        return 0;
    }
    if (!up || !track || !thumb || !down)
        return 0;
    m_tUp = *up;
    m_tTrack = *track;
    m_tThumbStart = m_tThumb = *thumb;
    m_tDown = *down;
    m_nPage = page;
    m_nTrackLength = track->bottom - track->top;
    m_nMin = m_nMax = m_nPos = m_nDragPos = 0;
    std::fill(std::begin(m_nStates), std::end(m_nStates), kStateNormal);
    return 1;
}

void wsRangeScrollBar::SetRange(int a, int b) {
    m_nMin = std::min(a, b);
    m_nMax = std::max(a, b);
}

void wsRangeScrollBar::SetPos(int pos) {
    if (pos < m_nMin || pos > m_nMax)
        return;
    m_nPos = pos;
    m_tThumb = ThumbRect(pos);
}

ekRect wsRangeScrollBar::ThumbRect(int pos) const {
    const int h = m_tThumbStart.bottom - m_tThumbStart.top;
    const int last = m_nMax - m_nPage;
    if (pos <= m_nMin || last == m_nMin || m_nTrackLength == 0)
        return m_tThumbStart;
    ekRect r = m_tThumbStart;
    if (pos >= last)
        r.top = m_tTrack.bottom - h;
    else
        r.top = m_tThumbStart.top + RoundHalfUp(double(m_nTrackLength - h) / double(last - m_nMin) * pos);
    r.bottom = r.top + h;
    return r;
}

int wsRangeScrollBar::PartAt(int x, int y) const {
    if (wsInRect(m_tUp, x, y))
        return kUpArrow;
    if (wsInRect(m_tDown, x, y))
        return kDownArrow;
    if (wsInRect(m_tThumb, x, y))
        return kThumb;
    if (wsInRect(m_tTrack, x, y))
        return kTrack;
    return -1;
}

void wsRangeScrollBar::Drag(int y) {
    const int h = m_tThumbStart.bottom - m_tThumbStart.top;
    const int span = m_nTrackLength - h, range = m_nMax - m_nMin - m_nPage;
    // A thumb that fills its track, or a list that fits one page, has no
    // position to drag to.
    if (span <= 0 || range <= 0)
        return;
    int top = y - m_nGrabY, pos;
    if (top <= m_tThumbStart.top) {
        top = m_tThumbStart.top;
        pos = 0;
    } else if (top + h >= m_tTrack.bottom) {
        top = m_tTrack.bottom - h;
        pos = range;
    } else {
        pos = RoundHalfUp((top - m_tThumbStart.top) / (double(span) / range));
    }
    m_tThumb.top = top;
    m_tThumb.bottom = top + h;
    if (pos == m_nDragPos)
        return;
    const int before = m_nDragPos;
    m_nDragPos = pos;
    if (pos == 0)
        wsNotifyParent(this, kNotifyTop);
    else if (pos == range)
        wsNotifyParent(this, kNotifyBottom);
    else
        wsNotifyParent(this, pos > before ? kNotifyDragDown : kNotifyDragUp);
}

int wsRangeScrollBar::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int ax = wsEventX(data), ay = wsEventY(data);
    const int x = ax - m_tWndRect.left, y = ay - m_tWndRect.top;
    if (code >= kFirstMouseCode && code <= kLastMouseCode) {
        m_nMouseX = x;
        m_nMouseY = y;
    }
    const bool inside = wsInRect(m_tWndRect, ax, ay);
    switch (code) {
    case kLButtonDown: {
        if (!inside)
            return 0;
        wsFocusSelf(this);
        const int part = PartAt(x, y);
        if (part < 0 || m_nStates[part] == kStateDisabled)
            return 0;
        if (part == kThumb) {
            m_nDragPos = m_nPos;
            m_nGrabX = x - m_tThumb.left;
            m_nGrabY = y - m_tThumb.top;
            m_bDragging = 1;
        }
        if (part == kTrack) {
            if (m_nStates[kTrack] != kStateNormal)
                m_nStates[kTrack] = kStateHover;
        } else {
            m_nStates[part] = kStatePressed;
        }
        return 1;
    }
    case kLButtonUp: {
        if (m_bDragging) {
            m_bDragging = 0;
            m_tThumb = ThumbRect(m_nDragPos);
        }
        if (!inside)
            return 0;
        const int part = PartAt(x, y);
        if (part < 0 || m_nStates[part] == kStateDisabled)
            return 0;
        const int last = m_nMax - m_nPage;
        switch (part) {
        case kUpArrow:
            m_nStates[part] = kStateNormal;
            wsNotifyParent(this, m_nPos > m_nMin ? kNotifyLineUp : kNotifyTop);
            break;
        case kDownArrow:
            m_nStates[part] = kStateNormal;
            wsNotifyParent(this, m_nPos < m_nMax ? kNotifyLineDown : kNotifyBottom);
            break;
        case kThumb:
            m_nStates[part] = kStateNormal;
            break;
        default:
            if (y < m_tThumb.top)
                wsNotifyParent(this, m_nPos >= last ? kNotifyPageUp : kNotifyTop);
            else
                wsNotifyParent(this, m_nPos <= last ? kNotifyPageDown : kNotifyBottom);
            break;
        }
        return 0;
    }
    case kLButtonDrag:
        if (!m_bDragging)
            return 0;
        Drag(y);
        return 1;
    case kMouseMoved: {
        m_bDragging = 0;
        const int part = inside ? PartAt(x, y) : -1;
        if (part >= 0 && m_nStates[part] != kStateDisabled)
            m_nStates[part] = kStateHover;
        return 0;
    }
    default:
        return 0;
    }
}

void wsRangeScrollBar::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    auto draw = [&](int part, const ekRect& r) {
        m_pImageSource->DrawImage(m_nImages[part][m_nStates[part] & 3], left + r.left, top + r.top, surface);
    };
    draw(kUpArrow, m_tUp);
    draw(kTrack, m_tTrack);
    if (m_bShowThumb)
        draw(kThumb, m_tThumb);
    draw(kDownArrow, m_tDown);
}
