// Where the area map's image control stands over its map image: the scroll
// offset that keeps the own character in view, dragging stopped at the
// edges, screen points into image pixels, the marker under the pointer and
// the side each marker's label takes so neighbours do not overlap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SNavMapMarker {
    int32_t active = 1;
    int32_t objectId = 0;
    int32_t x = 0, y = 0;  // image pixels
    int32_t kind = 0;
    std::string name;
    // 0 or 1 right, 2 left, 3 above, 4 below.
    int32_t labelSide = 0;
};

class AreaMapView {
public:
    // The control's rectangle on screen and the image's size.
    void SetControl(int left, int top, int width, int height);
    void SetImageSize(int width, int height);

    void CenterOn(int px, int py);
    // One drag step to (x, y): an axis whose step would pass an edge stays.
    void DragTo(int x, int y);
    void PressAt(int x, int y) { m_nLastX = x, m_nLastY = y; }
    // True when (sx, sy) needed no clamping into the image.
    bool ScreenToImage(int sx, int sy, int* px, int* py) const;
    bool MoreBelow() const { return m_nImageH - m_nScrollY - m_nHeight > 10; }
    bool MoreRight() const { return m_nImageW - m_nScrollX - m_nWidth > 10; }
    // The hovered marker after a pointer move to (x, y); 1 when it changed.
    int HoverAt(int x, int y);
    void LayoutLabels();

    int32_t m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
    int32_t m_nImageW = 0, m_nImageH = 0;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_nOwnX = 0, m_nOwnY = 0;
    int32_t m_nLastX = 0, m_nLastY = 0;
    int32_t m_nHovered = -1;
    int32_t m_bDirty = 1;
    std::vector<SNavMapMarker> m_Markers;
};
