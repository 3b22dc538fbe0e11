/*
 * Relates a scrollable map image to the control that shows it. The scroll is the image pixel at
 * the control's top left corner, so screen and image points convert by adding or subtracting it
 * along with the control's position. CenterOn works from the control and image sizes, so both must
 * be set before it, and PressAt must record a starting point before the first DragTo. Hovering and
 * label layout both run over m_Markers, whose positions are image pixels.
 */
#include "client/dialogs/maps/AreaMapView.h"

#include <cstdlib>

void AreaMapView::SetControl(int left, int top, int width, int height) {
    m_nLeft = left;
    m_nTop = top;
    m_nWidth = width;
    m_nHeight = height;
    m_bDirty = 1;
}

void AreaMapView::SetImageSize(int width, int height) {
    m_nImageW = width;
    m_nImageH = height;
    m_bDirty = 1;
}

void AreaMapView::CenterOn(int px, int py) {
    m_nOwnX = px;
    m_nOwnY = py;
    m_bDirty = 1;
    const int w = m_nWidth, h = m_nHeight, iw = m_nImageW, ih = m_nImageH;
    // A smaller image gets a negative scroll that centres it: 300 wide in 500 gives -100.
    // Otherwise the point goes to the middle unless that would pass an edge: with w 400 and iw
    // 1000, px 900 gives 600, not 700.
    if (iw < w)
        m_nScrollX = (iw - w) / 2;
    else if (px < w / 2)
        m_nScrollX = 0;
    else if (iw - px < w / 2)
        m_nScrollX = iw - w;
    else
        m_nScrollX = px - w / 2;
    if (ih < h)
        m_nScrollY = (ih - h) / 2;
    else if (py < h / 2)
        m_nScrollY = 0;
    else if (ih - py >= h / 2)
        m_nScrollY = py - h / 2;
    else
        m_nScrollY = ih - h;
}

void AreaMapView::DragTo(int x, int y) {
    const int nx = m_nScrollX - (x - m_nLastX), ny = m_nScrollY - (y - m_nLastY);
    // An overshooting step is dropped, not shortened: at scroll 5, dragging right by 8 leaves 5.
    // For an image smaller than the control the upper limit is negative, so that axis never moves.
    if (nx >= 0 && nx <= m_nImageW - m_nWidth)
        m_nScrollX = nx;
    if (ny >= 0 && ny <= m_nImageH - m_nHeight)
        m_nScrollY = ny;
    m_nLastX = x;
    m_nLastY = y;
    m_bDirty = 1;
}

bool AreaMapView::ScreenToImage(int sx, int sy, int* px, int* py) const {
    int x = sx - m_nLeft + m_nScrollX, y = sy - m_nTop + m_nScrollY;
    bool inside = true;
    auto clamp = [&inside](int& v, int limit) {
        // The upper limit goes first so that an image of size 0 yields 0, not -1.
        if (v > limit - 1) {
            v = limit - 1;
            inside = false;
        }
        if (v < 0) {
            v = 0;
            inside = false;
        }
    };
    clamp(x, m_nImageW);
    clamp(y, m_nImageH);
    *px = x;
    *py = y;
    return inside;
}

int AreaMapView::HoverAt(int x, int y) {
    const int before = m_nHovered;
    m_nHovered = -1;
    for (size_t i = 0; i < m_Markers.size(); ++i) {
        const SNavMapMarker& m = m_Markers[i];
        // The hit box starts 12 left of and 17 above the marker's point; where boxes overlap, the
        // first in the list wins.
        const int sx = m.x - m_nScrollX + m_nLeft - 12, sy = m.y - m_nScrollY + m_nTop - 17;
        if (sx < m_nLeft)
            continue;
        if (sx <= x && x <= sx + 25 && sy <= y && y <= sy + 35) {
            m_nHovered = int(i);
            break;
        }
    }
    if (m_nHovered == before)
        return 0;
    m_bDirty = 1;
    return 1;
}

void AreaMapView::LayoutLabels() {
    for (SNavMapMarker& j : m_Markers) {
        if (!j.active)
            continue;
        // Estimated label width, 6 per byte of the name: 10 bytes give 70, so a neighbour 40 to
        // the right on the same row takes the right side and the label goes left. With all four
        // sides taken, labelSide keeps its old value.
        const int reach = 6 * int(j.name.size()) + 10;
        bool right = false, left = false, above = false, below = false;
        for (const SNavMapMarker& k : m_Markers) {
            if (&k == &j || !k.active)
                continue;
            const int dy = j.y - k.y, dx = j.x - k.x;
            if (std::abs(dy) < 12) {
                if (dx > 0 && dx < reach)
                    left = true;
                if (dx < 0 && dx > -reach)
                    right = true;
            }
            if (dx < 0 && dx > -reach) {
                if (dy > 0 && dy < 12)
                    above = true;
                if (dy < 0 && dy > -12)
                    below = true;
            }
        }
        if (!right)
            j.labelSide = 1;
        else if (!left)
            j.labelSide = 2;
        else if (!above)
            j.labelSide = 3;
        else if (!below)
            j.labelSide = 4;
    }
    m_bDirty = 1;
}
