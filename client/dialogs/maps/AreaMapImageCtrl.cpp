/*
 * Draws a scrollable map image with its markers and name labels into an off-screen buffer, then
 * copies that buffer to the surface and draws the walking path on top. The view object holds
 * scroll, own position, markers and hover, and Sync copies the control's rectangle into it before
 * events or drawing use it. Changes to images, scales and markers set the view's dirty flag, and
 * the next Draw then renders the buffer again. Mouse events go to the view, and a changed hover is
 * reported to the parent. Label placement and path clipping are free functions that work on their
 * arguments alone.
 */
#include "client/dialogs/maps/AreaMapImageCtrl.h"

#include <algorithm>
#include <cstring>

#include "base/ekRef.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

// The frame's hot spot: where its sprite's top-left lies from the point
// the frame is drawn at.
void HotSpot(wsImageSource* source, int id, int* x, int* y) {
    *x = *y = 0;
    // Ids below 1 mean no image; the offset then stays 0, 0. A frame with left 3 and anchorX 10
    // gives -7, so its sprite starts 7 pixels left of the point.
    const ekMGFFFrame* f = source && id >= 1 ? source->GetFrameRecord(id) : nullptr;
    if (f) {
        *x = int(f->left) - int(f->anchorX);
        *y = int(f->top) - int(f->anchorY);
    }
}

}  // namespace

// Side 2 puts the label left of the marker, 3 above, 4 below, and any other value right. The width
// is estimated at 6 pixels per name byte plus two right pieces.
void PlaceMapLabel(int side, int mx, int my, const MapLabelMetrics& m, int* tx, int* ty) {
    const int L = m.nameBytes, LW = m.rightPieceW, MW = m.markerW, MH = m.markerH;
    int x = mx + LW + MW, y = my;
    if (side == 2)
        x = mx - 2 * LW - 6 * L;
    else if (side == 3)
        x = mx, y = my - 18;
    else if (side == 4)
        x = mx, y = my + MH + 4;
    // The vertical correction comes first and picks above or below by the buffer's edges, whatever
    // side was asked for. Example for the horizontal one: with mx 350, 10 bytes, LW 8, MW 20 and a
    // buffer 400 wide, x is 378; 378 + 60 + 16 = 454 exceeds 384, so x becomes 350 + 16 - 60 - 20
    // = 286.
    if (y + 12 > m.bufferH - 5)
        y = my - 18;
    else if (y < 5)
        y = my + MH + 4;
    // Unsigned on purpose: a label pushed left of the buffer counts as too
    // wide and is turned round.
    if (uint32_t(x + 6 * L + 2 * LW) > uint32_t(m.bufferW - 16))
        x = mx + 2 * LW - 6 * L - MW;
    else if (x < 0)
        x = mx + LW + MW;
    *tx = x;
    *ty = y;
}

int MapLabelMiddlePieces(int nameBytes, int middleW) {
    // Also keeps the division below from dividing by zero when the middle piece has no width.
    if (middleW <= 0)
        return 0;
    const int width = 7 * nameBytes;
    // Ten bytes need 70 pixels; with pieces 16 wide that is 4 and a remainder of 6, so 5 pieces. A
    // remainder of up to 3 pixels is left uncovered.
    return width / middleW + (width % middleW > 3 ? 1 : 0);
}

bool ClipMapPathSegment(ekPointF* a, ekPointF* b, const ekRect& r) {
    const float l = float(r.left), t = float(r.top), rr = float(r.right), bb = float(r.bottom);
    auto strictlyIn = [&](const ekPointF& p) { return p.x > l && p.x < rr && p.y > t && p.y < bb; };
    // One end must lie strictly inside, so a segment that only touches an edge from outside is
    // dropped here.
    if (!strictlyIn(*a) && !strictlyIn(*b))
        return false;
    auto cutX = [](ekPointF* p, const ekPointF& q, float edge) {
        if (q.x == p->x)
            return;
        // The other coordinate must be worked out before p->x is overwritten. With a right edge of
        // 100, cutting (150, 70) towards (50, 50) gives y = 70 - 20 * 50 / 100 = 60, so the end
        // becomes (100, 60).
        p->y += (q.y - p->y) * (edge - p->x) / (q.x - p->x);
        p->x = edge;
    };
    auto cutY = [](ekPointF* p, const ekPointF& q, float edge) {
        if (q.y == p->y)
            return;
        p->x += (q.x - p->x) * (edge - p->y) / (q.y - p->y);
        p->y = edge;
    };
    for (ekPointF* p : {a, b}) {
        const ekPointF& q = p == a ? *b : *a;
        if (p->x < l)
            cutX(p, q, l);
        else if (p->x > rr)
            cutX(p, q, rr);
    }
    // Runs on the ends as the x pass left them, since an end already moved to a side edge can
    // still lie above or below the rectangle.
    for (ekPointF* p : {a, b}) {
        const ekPointF& q = p == a ? *b : *a;
        if (p->y < t)
            cutY(p, q, t);
        else if (p->y > bb)
            cutY(p, q, bb);
    }
    // Edges count as inside here, because a cut end lies exactly on one.
    auto closedIn = [&](const ekPointF& p) { return p.x >= l && p.x <= rr && p.y >= t && p.y <= bb; };
    return closedIn(*a) && closedIn(*b);
}

AreaMapImageCtrl::AreaMapImageCtrl() {
    // The marker array has no initializer in the class, and wsReleaseImage would otherwise be
    // handed indeterminate ids.
    for (int32_t& id : m_nMarkerImages)
        id = -1;
}

AreaMapImageCtrl::~AreaMapImageCtrl() {
    ekFreePixelBuffer(&m_pBuffer);
    for (int32_t* id : {&m_nMapImage, &m_nPointImage, &m_nOwnImage, &m_nLabelImages[0], &m_nLabelImages[1],
                        &m_nLabelImages[2]})
        wsReleaseImage(this, id);
    for (int32_t& id : m_nMarkerImages)
        wsReleaseImage(this, &id);
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
}

// Answers 0 without a font or a buffer. The buffer starts at the control's size; ResizeBuffer fits
// it to the map image once one is loaded.
int AreaMapImageCtrl::OnCreate() {
    if (!m_pFont)
        m_pFont = wsQueryFont();
    if (!m_pFont)
        return 0;
    Sync();
    m_pBuffer = ekCreatePixelBuffer(Width(), 2 * Width(), Height());
    m_View.m_bDirty = 1;
    return m_pBuffer ? 1 : 0;
}

// The view keeps its own copy of the rectangle, so this has to run after each move or resize and
// before the view converts screen positions.
void AreaMapImageCtrl::Sync() {
    m_View.m_nLeft = m_tWndRect.left;
    m_View.m_nTop = m_tWndRect.top;
    m_View.m_nWidth = Width();
    m_View.m_nHeight = Height();
}

void AreaMapImageCtrl::OnMouseEnter() { MapImageCtrlEnter(this); }
void AreaMapImageCtrl::OnMouseLeave() { MapImageCtrlLeave(this); }

void AreaMapImageCtrl::SetImage(int32_t* slot, const char* path) {
    // The old image is released before the load, so a failed load leaves the slot without the
    // previous picture.
    wsReleaseImage(this, slot);
    *slot = wsLoadImage(this, path);
    m_View.m_bDirty = 1;
}

// The buffer is the smaller of control and image on each axis: a 621 x 453 control with a 500 x
// 600 image gets 500 x 453. A buffer of the right size is kept together with its pixels.
void AreaMapImageCtrl::ResizeBuffer() {
    int w = Width(), h = Height();
    if (m_nMapImage >= 1) {
        w = std::min(w, m_View.m_nImageW);
        h = std::min(h, m_View.m_nImageH);
    }
    if (m_pBuffer && m_pBuffer->width == w && m_pBuffer->height == h)
        return;
    ekFreePixelBuffer(&m_pBuffer);
    m_pBuffer = ekCreatePixelBuffer(w, 2 * w, h);
    if (m_pBuffer)
        ekClearPixelBuffer(m_pBuffer);
}

// On failure the view keeps the size of the earlier image and the buffer is left as it was, though
// the dirty flag is set.
int AreaMapImageCtrl::SetMapImage(const char* path) {
    m_View.m_bDirty = 1;
    SetImage(&m_nMapImage, path);
    if (m_nMapImage < 1)
        return 0;
    int iw = 0, ih = 0;
    m_pImageSource->GetFrameSize(m_nMapImage, &iw, &ih);
    m_View.SetImageSize(iw, ih);
    // Needed because ResizeBuffer returns early when the size is unchanged and would leave the
    // former map's pixels.
    if (m_pBuffer)
        ekClearPixelBuffer(m_pBuffer);
    ResizeBuffer();
    return 1;
}

void AreaMapImageCtrl::SetSize(int w, int h) {
    // The base class goes first so that Width() and Height() are the new ones for Sync and the
    // buffer; centring on the own position then uses the new view size.
    wsControl::SetSize(w, h);
    Sync();
    ResizeBuffer();
    CenterOn(m_View.m_nOwnX, m_View.m_nOwnY);
}

void AreaMapImageCtrl::MoveBy(int dx, int dy) {
    wsControl::MoveBy(dx, dy);
    Sync();
}

void AreaMapImageCtrl::Recolor(int h, int s, int l) {
    m_View.m_bDirty = 1;
    // A shift of 0, 0, 0 leaves the sprite's colours alone.
    if (!h && !s && !l)
        return;
    if (ekSprite* sprite = GetImageFrame(m_nMapImage))
        ekRecolorSprite(sprite, ekRecolorKey{h, s, l}, kRecolorAll);
}

void AreaMapImageCtrl::SetPlayerImage(const char* path) { SetImage(&m_nOwnImage, path); }
void AreaMapImageCtrl::SetPointImage(const char* path) { SetImage(&m_nPointImage, path); }

void AreaMapImageCtrl::SetLabelImages(const char* left, const char* middle, const char* right) {
    SetImage(&m_nLabelImages[0], left);
    SetImage(&m_nLabelImages[1], middle);
    SetImage(&m_nLabelImages[2], right);
}

void AreaMapImageCtrl::SetMarkerImage(int kind, const char* path) {
    if (kind >= 0 && kind < kMarkerKinds)
        SetImage(&m_nMarkerImages[kind], path);
}

void AreaMapImageCtrl::SetScales(float x, float y) {
    m_fScaleX = x;
    m_fScaleY = y;
    m_View.m_bDirty = 1;
}

void AreaMapImageCtrl::CenterOn(int px, int py) {
    Sync();
    m_View.CenterOn(px, py);
}

// x and y are image pixels, not map units, since DrawMarker subtracts the scroll without dividing
// by the scales. A null name is stored as an empty one.
void AreaMapImageCtrl::AddMarker(const char* name, int objectId, int kind, int x, int y) {
    SNavMapMarker m;
    m.objectId = objectId;
    m.x = x;
    m.y = y;
    m.kind = kind;
    m.name = name ? name : "";
    m_View.m_Markers.push_back(std::move(m));
    m_View.m_bDirty = 1;
}

void AreaMapImageCtrl::MoveMarker(int objectId, int x, int y) {
    // Stops at the first active marker with this id; a later duplicate would keep its place.
    for (SNavMapMarker& m : m_View.m_Markers)
        if (m.active && m.objectId == objectId) {
            m.x = x;
            m.y = y;
            break;
        }
    m_View.m_bDirty = 1;
}

void AreaMapImageCtrl::ClearMarkers() {
    m_View.m_Markers.clear();
    // The hovered marker is an index into the list, so it must not outlive the entries.
    m_View.m_nHovered = -1;
    m_View.m_bDirty = 1;
}

void AreaMapImageCtrl::LayoutLabels() { m_View.LayoutLabels(); }

bool AreaMapImageCtrl::ScreenToImage(int sx, int sy, int* px, int* py) {
    Sync();
    return m_View.ScreenToImage(sx, sy, px, py);
}

int AreaMapImageCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    Sync();
    const int before = m_View.m_nHovered;
    const int x = wsEventX(data), y = wsEventY(data);
    // Only the press is tested against the rectangle; drags and moves reach the view from outside
    // too, so a drag can go on past the edge.
    if (code == kLButtonDown && wsInRect(m_tWndRect, x, y)) {
        wsFocusSelf(this);
        m_View.PressAt(x, y);
    } else if (code == kLButtonDrag) {
        m_View.DragTo(x, y);
    } else if (code == kMouseMoved) {
        m_View.HoverAt(x, y);
    }
    // Comparing with the value from before the event means the parent hears of a change once, not
    // on each mouse move.
    if (m_View.m_nHovered != before) {
        m_View.m_bDirty = 1;
        wsNotifyParent(this, kMapMarkerHoverChanged);
    }
    return 0;
}

void AreaMapImageCtrl::Draw(ekPixelBuffer* surface) {
    if (!m_pBuffer)
        return;
    Sync();
    // Offsets that centre a buffer smaller than the control, 60 for 500 in 621. They must be set
    // before Render, which subtracts them from marker positions.
    m_nCx = m_pBuffer->width < Width() ? (Width() - m_pBuffer->width) / 2 : 0;
    m_nCy = m_pBuffer->height < Height() ? (Height() - m_pBuffer->height) / 2 : 0;
    // While the image source reports a blend, the buffer is rendered each frame even if nothing
    // changed.
    if (m_View.m_bDirty || (m_pImageSource && m_pImageSource->GetBlend()))
        Render();
    ekBltPixelBuffer(surface, m_tWndRect.left + m_nCx, m_tWndRect.top + m_nCy, m_pBuffer, MapImageAlpha(this));
    DrawPath(surface);
}

void AreaMapImageCtrl::Render() {
    m_View.m_bDirty = 0;
    ekClearPixelBuffer(m_pBuffer);
    const int sx = m_View.m_nScrollX, sy = m_View.m_nScrollY;
    if (ekSprite* map = GetImageFrame(m_nMapImage)) {
        // The part left of or above the image (a centred small image) stays
        // empty; the buffer is then the image's size.
        const int left = sx < 0 ? 0 : sx, top = sy < 0 ? 0 : sy;
        ekDrawSpriteRect(0, 0, left, top, left + Width(), top + Height(), map, m_pBuffer, MapImageAlpha(this));
    }
    // On a maze, or without positive scales, the buffer shows the map image alone.
    if (m_bMaze || !Scaled())
        return;
    if (ekSprite* own = GetImageFrame(m_nOwnImage)) {
        int hx = 0, hy = 0;
        HotSpot(m_pImageSource, m_nOwnImage, &hx, &hy);
        // The buffer itself is drawn shifted by the centring offset, so it is taken off here. With
        // scroll -60 and m_nCx 60, own position 100 lands at 100 + 60 - 60 = 100, before the hot
        // spot.
        ekDrawSprite(m_View.m_nOwnX - sx + hx - m_nCx, m_View.m_nOwnY - sy + hy - m_nCy, own, m_pBuffer,
                     MapImageAlpha(this));
    }
    const std::vector<SNavMapMarker>& markers = m_View.m_Markers;
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i].active && int(i) != m_View.m_nHovered)
            DrawMarker(markers[i], false, m_nCx, m_nCy);
    // Drawn last so that the highlighted marker and its label lie over their neighbours.
    const int hovered = m_View.m_nHovered;
    if (hovered >= 0 && size_t(hovered) < markers.size() && markers[size_t(hovered)].active)
        DrawMarker(markers[size_t(hovered)], true, m_nCx, m_nCy);
}

void AreaMapImageCtrl::DrawMarker(const SNavMapMarker& marker, bool hovered, int cx, int cy) {
    // AddMarker stores any kind, so the range check before indexing the images has to be here.
    if (marker.kind < 0 || marker.kind >= kMarkerKinds)
        return;
    const int image = m_nMarkerImages[marker.kind];
    ekSprite* sprite = GetImageFrame(image);
    if (!sprite)
        return;
    int hx = 0, hy = 0;
    HotSpot(m_pImageSource, image, &hx, &hy);
    const int mx = marker.x - m_View.m_nScrollX + hx - cx, my = marker.y - m_View.m_nScrollY + hy - cy;
    if (hovered)
        ekDrawSpriteBright(mx, my, 60, sprite, m_pBuffer);
    else
        ekDrawSprite(mx, my, sprite, m_pBuffer, MapImageAlpha(this));

    int lw = 0, lh = 0, rw = 0, rh = 0, midW = 0, midH = 0;
    m_pImageSource->GetFrameSize(m_nLabelImages[0], &lw, &lh);
    m_pImageSource->GetFrameSize(m_nLabelImages[1], &midW, &midH);
    m_pImageSource->GetFrameSize(m_nLabelImages[2], &rw, &rh);
    const int L = int(marker.name.size());
    int tx = 0, ty = 0;
    PlaceMapLabel(marker.labelSide, mx, my,
                  MapLabelMetrics{L, rw, sprite->width, sprite->height, m_pBuffer->width, m_pBuffer->height}, &tx,
                  &ty);
    int alpha = hovered ? kLabelHoverAlpha : kLabelAlpha;
    const int fade = m_pImageSource->GetAlpha();
    // A fade of -1 means no limit; otherwise it can only lower the label's alpha. Fade 100 turns
    // 160 into 100, while fade 200 leaves 160.
    if (fade != -1 && fade < alpha)
        alpha = fade < 0 ? 0 : fade;
    // The left piece ends where the text begins, at tx; the middle pieces run on from there and
    // the right piece follows the last of them.
    if (ekSprite* left = GetImageFrame(m_nLabelImages[0]))
        ekDrawSprite(tx - lw, ty - 4, left, m_pBuffer, uint8_t(alpha));
    int x = tx;
    if (ekSprite* middle = GetImageFrame(m_nLabelImages[1]))
        for (int n = MapLabelMiddlePieces(L, midW); n > 0; --n, x += midW)
            ekDrawSprite(x, ty - 4, middle, m_pBuffer, uint8_t(alpha));
    if (ekSprite* right = GetImageFrame(m_nLabelImages[2]))
        ekDrawSprite(x, ty - 4, right, m_pBuffer, uint8_t(alpha));
    if (m_pFont && L > 0) {
        m_pFont->SetTarget(m_pBuffer);
        m_pFont->SetTransparent(1);
        m_pFont->SetTextColor(0xFFFF);
        m_pFont->SetFontSize(wsGetDefaultFontSize());
        m_pFont->DrawText(tx, ty, marker.name.c_str(), 0);
        m_pFont->ReleaseTarget();
    }
}

void AreaMapImageCtrl::DrawPath(ekPixelBuffer* surface) {
    if (!m_pPath || m_bMaze || !Scaled())
        return;
    const ekMGFFFrame* dot = m_pImageSource && m_nPointImage >= 1 ? m_pImageSource->GetFrameRecord(m_nPointImage)
                                                                   : nullptr;
    if (!dot || !dot->sprite)
        return;
    std::vector<ekPointF> waypoints;
    m_pPath->OwnPath(&waypoints);
    int hx = 0, hy = 0;
    HotSpot(m_pImageSource, m_nPointImage, &hx, &hy);
    // The spacing handed to the line drawing is twice the dot's height, so a dot 6 pixels high
    // gives 12.
    const float step = 2.0f * float(dot->sprite->height);
    const float left = float(m_tWndRect.left - m_View.m_nScrollX + hx);
    const float top = float(m_tWndRect.top - m_View.m_nScrollY + hy);
    // The own position is already in image pixels, whereas waypoints are map units and are divided
    // by the scales: 640 at scale 32 is pixel 20.
    ekPointF previous{left + float(m_View.m_nOwnX), top + float(m_View.m_nOwnY)};
    for (const ekPointF& w : waypoints) {
        const ekPointF next{left + w.x / m_fScaleX, top + w.y / m_fScaleY};
        ekPointF a = previous, b = next;
        if (ClipMapPathSegment(&a, &b, m_tWndRect))
            ekDrawSpriteAlongLine(a, b, step, dot->sprite, surface, MapImageAlpha(this));
        // Takes the unclipped end; clipping works on copies, so the next segment starts at the
        // real waypoint and keeps its direction.
        previous = next;
    }
}
