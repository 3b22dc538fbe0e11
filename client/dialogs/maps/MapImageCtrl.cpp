/*
 * Draws the map image around a scroll position, then markers, player dots, the own character and
 * the exit arrows, directly or through a mask. Positions are held in image pixels, and setters
 * that change the picture raise m_Markers.m_bDirty. With a mask, Draw renders into a kept buffer
 * when that flag is up and copies the mask's horizontal runs from it to the surface. AddPictureKey
 * gathers the inputs of the same drawing, so a new input of Render belongs in the key as well.
 * Mouse moves look up the hovered marker and tell the parent when it changes.
 */
#include "client/dialogs/maps/MapImageCtrl.h"

#include <algorithm>
#include <cstring>

#include "base/ekPixel565.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

// Offsets from the control's corner by direction cell, row by row: cell 2, upper right, is at (97,
// 27). The centre's zeros are a filler, as Render skips cell 4.
const int MapImageCtrl::kArrowAt[kArrowCells][2] = {{23, 27}, {62, 7},   {97, 27}, {11, 57}, {0, 0},
                                                    {114, 57}, {25, 92}, {62, 111}, {96, 92}};

// Ids are not checked for duplicates; a second marker with the same id is simply appended, and
// Move and Remove then act on the first active one. A null name becomes an empty string.
void NavMapMarkers::Add(const char* name, int objectId, int kind, int x, int y) {
    SNavMapMarker m;
    m.objectId = objectId;
    m.x = x;
    m.y = y;
    m.kind = kind;
    m.name = name ? name : "";
    m_Markers.push_back(std::move(m));
    m_bDirty = 1;
}

// Moves the first active marker with the id; an unknown id changes no marker.
void NavMapMarkers::Move(int objectId, int x, int y) {
    for (SNavMapMarker& m : m_Markers)
        if (m.active && m.objectId == objectId) {
            m.x = x;
            m.y = y;
            break;
        }
    m_bDirty = 1;
}

void NavMapMarkers::Remove(int objectId) {
    for (auto it = m_Markers.begin(); it != m_Markers.end(); ++it)
        if (it->active && it->objectId == objectId) {
            // Erasing invalidates the iterator, so the loop must end here. Later markers move down
            // by one index.
            m_Markers.erase(it);
            break;
        }
    m_bDirty = 1;
}

void NavMapMarkers::Clear() {
    m_Markers.clear();
    m_bDirty = 1;
}

// Which of the nine cells an offset from the player falls in, or -1 when it lies within half the
// width and needs no arrow. For width 128 the radius is 64 and a third is 42: the offset (100,
// -10) is outside, its column is 100 / 42 + 1 = 3, cut to 2, its row is 0 + 1, and the cell is 2 +
// 3 = 5, the right arrow.
int MapExitArrowCell(int dx, int dy, int width) {
    const int r = width / 2, t = width / 3;
    // The squares are taken in 64 bits so that far gates do not overflow. A width below 3 makes
    // the third 0 and leaves here, before the divisions.
    if (int64_t(dx) * dx + int64_t(dy) * dy < int64_t(r) * r || t <= 0)
        return -1;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 2 ? 2 : v; };
    return clamp(dx / t + 1) + 3 * clamp(dy / t + 1);
}

// Handles below 1 count as no image when drawing, so -1 marks the slots as empty until a picture
// is loaded.
MapImageCtrl::MapImageCtrl() {
    for (int32_t& id : m_nMarkerImages)
        id = -1;
    for (int i = 0; i < kArrowCells; ++i)
        m_nArrows[i] = m_nArrows2[i] = -1;
}

// The control owns its images and its buffer, so each slot filled through SetImage has to be
// released here; a new image slot must join these lists.
MapImageCtrl::~MapImageCtrl() {
    for (int32_t* id : {&m_nMapImage, &m_nOwnImage, &m_nFriendDot, &m_nOtherDot})
        wsReleaseImage(this, id);
    for (int32_t& id : m_nMarkerImages)
        wsReleaseImage(this, &id);
    for (int i = 0; i < kArrowCells; ++i) {
        wsReleaseImage(this, &m_nArrows[i]);
        wsReleaseImage(this, &m_nArrows2[i]);
    }
    ekFreePixelBuffer(&m_pBuffer);
}

int MapImageCtrl::OnCreate() {
    // The second size is the row length in bytes, two for each 16-bit pixel. The buffer keeps this
    // size afterwards, which is why Draw cuts the runs to it.
    m_pBuffer = ekCreatePixelBuffer(Width(), 2 * Width(), Height());
    m_Markers.m_bDirty = 1;
    return m_pBuffer ? 1 : 0;
}

void MapImageCtrl::OnMouseLeave() { MapImageCtrlLeave(this); }

// The old image goes before the new one is loaded, so a failed load leaves the slot without a
// usable picture.
void MapImageCtrl::SetImage(int32_t* slot, const char* path) {
    wsReleaseImage(this, slot);
    *slot = wsLoadImage(this, path);
    m_Markers.m_bDirty = 1;
}

// Returns 0 when the image does not load; the previous map is gone by then. On success the scroll
// and own position start at the origin, so the caller has to centre again. Markers, dots and gates
// are kept.
int MapImageCtrl::SetMapImage(const char* path) {
    SetImage(&m_nMapImage, path);
    if (m_nMapImage < 1)
        return 0;
    m_nOwnX = m_nOwnY = 0;
    m_nScrollX = m_nScrollY = 0;
    if (m_pBuffer)
        ekClearPixelBuffer(m_pBuffer);
    return 1;
}

// Turns a picture into mask bits: it is drawn at full alpha on a cleared scratch buffer, and each
// pixel that is not 0 becomes 1. Pure black in the picture therefore counts as outside. A failed
// load keeps the present mask.
void MapImageCtrl::SetMask(const char* path) {
    const int image = wsLoadImage(this, path);
    if (image < 1)
        return;
    m_Mask.clear();
    m_nMaskW = m_nMaskH = 0;
    int w = 0, h = 0;
    m_pImageSource->GetFrameSize(image, &w, &h);
    ekPixelBuffer* scratch = w > 0 && h > 0 ? ekCreatePixelBuffer(w, 2 * w, h) : nullptr;
    if (scratch) {
        ekClearPixelBuffer(scratch);
        // Without a frame the scratch stays blank, and the result is a mask with no runs, through
        // which nothing is drawn.
        if (ekSprite* sprite = m_pImageSource->GetFrame(image))
            ekDrawSprite(0, 0, sprite, scratch, 255);
        std::vector<uint8_t> bits(size_t(w) * size_t(h));
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j)
                bits[size_t(i) * size_t(w) + size_t(j)] = scratch->rows[i][j] != 0 ? 1 : 0;
        SetMaskBits(w, h, std::move(bits));
        ekFreePixelBuffer(&scratch);
    }
    // The picture was needed just to read its pixels; the bits stay on without it.
    m_pImageSource->ReleaseImage(image);
    m_Markers.m_bDirty = 1;
}

// Stores the mask and cuts each row into runs of ones, the right end excluded: the row 0 1 1 0 1
// gives (1, 3) and (4, 5). Drawing can then copy whole spans instead of testing pixels.
void MapImageCtrl::SetMaskBits(int w, int h, std::vector<uint8_t> bits) {
    m_Mask.clear();
    m_MaskRuns.clear();
    m_nMaskW = m_nMaskH = 0;
    // A wrong size leaves no mask at all, and Draw then shows the full rectangle.
    if (w <= 0 || h <= 0 || bits.size() != size_t(w) * size_t(h))
        return;
    m_Mask = std::move(bits);
    m_nMaskW = w;
    m_nMaskH = h;
    for (int i = 0; i < h; ++i) {
        const uint8_t* row = &m_Mask[size_t(i) * size_t(w)];
        for (int j = 0; j < w;) {
            if (row[j] != 1) {
                ++j;
                continue;
            }
            const int left = j;
            while (j < w && row[j] == 1)
                ++j;
            m_MaskRuns.push_back({i, left, j});
        }
    }
    m_Markers.m_bDirty = 1;
}

void MapImageCtrl::SetPlayerImage(const char* path) {
    if (path)
        SetImage(&m_nOwnImage, path);
}

void MapImageCtrl::SetDotImages(const char* friendPath, const char* otherPath) {
    SetImage(&m_nFriendDot, friendPath);
    SetImage(&m_nOtherDot, otherPath);
}

void MapImageCtrl::SetMarkerImage(int kind, const char* path) {
    if (kind >= 0 && kind < kMarkerKinds)
        SetImage(&m_nMarkerImages[kind], path);
}

void MapImageCtrl::SetArrows(int32_t* slots, const char* const paths[kArrowCells]) {
    // The paths are checked before the first load, so a set with a gap leaves the present arrows
    // untouched. Cell 4 is the centre and may be null.
    for (int i = 0; i < kArrowCells; ++i)
        if (i != 4 && !paths[i])
            return;
    for (int i = 0; i < kArrowCells; ++i)
        if (i != 4)
            SetImage(&slots[i], paths[i]);
}

void MapImageCtrl::SetExitImages(const char* const paths[kArrowCells]) { SetArrows(m_nArrows, paths); }
void MapImageCtrl::SetExitImages2(const char* const paths[kArrowCells]) { SetArrows(m_nArrows2, paths); }

// Takes image pixels. AreaMapView works out the scroll from the control's rectangle and the
// image's size; the own position is stored as given, so the character is drawn at its true place
// whatever scroll results.
void MapImageCtrl::CenterOn(int x, int y) {
    AreaMapView view;
    view.SetControl(m_tWndRect.left, m_tWndRect.top, Width(), Height());
    int iw = 0, ih = 0;
    if (m_pImageSource)
        m_pImageSource->GetFrameSize(m_nMapImage, &iw, &ih);
    view.SetImageSize(iw, ih);
    view.CenterOn(x, y);
    m_nOwnX = x;
    m_nOwnY = y;
    m_nScrollX = view.m_nScrollX;
    m_nScrollY = view.m_nScrollY;
    m_Markers.m_bDirty = 1;
}

void MapImageCtrl::ToggleShowPlayers() {
    m_bShowPlayers = !m_bShowPlayers;
    m_Markers.m_bDirty = 1;
}

// The index may be older than the list, so it is tested against the present size before use.
bool MapImageCtrl::HasHoveredMarker() const {
    return m_nHovered >= 0 && size_t(m_nHovered) < m_Markers.m_Markers.size();
}

// Null without a hovered marker, so callers that need a string must ask HasHoveredMarker first.
const char* MapImageCtrl::GetHoveredMarkerName() const {
    return HasHoveredMarker() ? m_Markers.m_Markers[size_t(m_nHovered)].name.c_str() : nullptr;
}

// Writes nothing without a hovered marker. Otherwise image pixels become window ones: marker x 300
// with scroll 240 and the control's left at 23 gives 83.
void MapImageCtrl::GetHoveredMarkerPos(int* x, int* y) const {
    if (!HasHoveredMarker())
        return;
    const SNavMapMarker& m = m_Markers.m_Markers[size_t(m_nHovered)];
    *x = m.x + m_tWndRect.left - m_nScrollX;
    *y = m.y + m_tWndRect.top - m_nScrollY;
}

void MapImageCtrl::Update(unsigned ms) {
    m_nArrowTimer += int(ms);
    if (m_nArrowTimer <= int(kArrowFrameMs) || !m_pImageSource)
        return;
    // The first arrow's frame count stands for both sets. With no arrow loaded the frame stays
    // where it is.
    const int n = m_nArrows[0] >= 1 ? m_pImageSource->GetFrameCount(m_nArrows[0]) : 0;
    if (n <= 0)
        return;
    // A long step moves on by several frames and keeps the rest: after two and a half frame times
    // the frame advances by 2 and half a frame time remains.
    m_nArrowFrame = (m_nArrowFrame + m_nArrowTimer / int(kArrowFrameMs)) % n;
    m_nArrowTimer %= int(kArrowFrameMs);
}

// Returns 0 even when the hover changes, so the event is not claimed. The hover is worked out anew
// on each move and the parent hears of it just when the index differs.
int MapImageCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    if (code != kMouseMoved)
        return 0;
    const int before = m_nHovered;
    m_nHovered = -1;
    const int x = wsEventX(data), y = wsEventY(data);
    const int mx = x - m_tWndRect.left, my = y - m_tWndRect.top;
    // The range tests stand before the index into the bits, so a point beside the mask does not
    // read outside it. Without a mask the whole control counts.
    const bool onMask = m_Mask.empty() || (mx > 0 && mx < m_nMaskW && my > 0 && my < m_nMaskH &&
                                           m_Mask[size_t(my) * size_t(m_nMaskW) + size_t(mx)] == 1);
    if (onMask) {
        // The hit test is AreaMapView's, given this control's rectangle, scroll and a copy of the
        // markers; the index it finds is valid here because the copy has the same order.
        AreaMapView view;
        view.SetControl(m_tWndRect.left, m_tWndRect.top, Width(), Height());
        view.m_nScrollX = m_nScrollX;
        view.m_nScrollY = m_nScrollY;
        view.m_Markers = m_Markers.m_Markers;
        view.HoverAt(x, y);
        m_nHovered = view.m_nHovered;
    }
    if (m_nHovered != before)
        wsNotifyParent(this, kMapMarkerHoverChanged);
    return 0;
}

// Places a picture by its anchor: at x 50 with frame left 2 and anchor 8 it starts at 44. A
// picture that would begin left of ox is left out whole, not cut.
void MapImageCtrl::DrawAt(int image, int x, int y, int ox, ekPixelBuffer* target) {
    const ekMGFFFrame* f = image >= 1 ? m_pImageSource->GetFrameRecord(image) : nullptr;
    if (!f || !f->sprite)
        return;
    x += int(f->left) - int(f->anchorX);
    y += int(f->top) - int(f->anchorY);
    if (x < ox)
        return;
    m_pImageSource->DrawImage(image, x, y, target);
}

// The corner (ox, oy) is the control's place on the target: the origin for the kept buffer, the
// window position when drawing directly. Later steps cover earlier ones, so the own character lies
// over the dots and the arrows over everything.
void MapImageCtrl::Render(ekPixelBuffer* target, int ox, int oy) {
    if (!m_pImageSource)
        return;
    const uint8_t alpha = MapImageAlpha(this);
    if (ekSprite* map = GetImageFrame(m_nMapImage)) {
        // A negative scroll means the map starts inside the control: at -10 the source begins at 0
        // and is drawn 10 pixels to the right, while at 30 it begins at 30 and is drawn at the
        // corner.
        const int left = m_nScrollX < 0 ? 0 : m_nScrollX, top = m_nScrollY < 0 ? 0 : m_nScrollY;
        ekDrawSpriteRect(ox + left - m_nScrollX, oy + top - m_nScrollY, left, top, m_nScrollX + Width(),
                         m_nScrollY + Height(), map, target, alpha);
    }
    for (const SNavMapMarker& m : m_Markers.m_Markers)
        if (m.active && m.kind >= 0 && m.kind < kMarkerKinds)
            DrawAt(m_nMarkerImages[m.kind], ox + m.x - m_nScrollX, oy + m.y - m_nScrollY, ox, target);
    if (m_bShowPlayers)
        for (const SMapPlayerDot& d : m_Players)
            DrawAt(d.highlight ? m_nFriendDot : m_nOtherDot, ox + d.x - m_nScrollX, oy + d.y - m_nScrollY, ox,
                   target);
    DrawAt(m_nOwnImage, ox + m_nOwnX - m_nScrollX, oy + m_nOwnY - m_nScrollY, ox, target);
    for (const SMapGateMarker& e : m_Exits) {
        const int cell = MapExitArrowCell(e.x - m_nOwnX, e.y - m_nOwnY, Width());
        if (cell < 0 || cell == 4)
            continue;
        const int image = e.kind == 16 ? m_nArrows2[cell] : m_nArrows[cell];
        if (image < 1)
            continue;
        // The frame is chosen before the record is read, so that the offsets and the drawing
        // belong to the same frame.
        m_pImageSource->SetFrame(image, m_nArrowFrame);
        const ekMGFFFrame* f = m_pImageSource->GetFrameRecord(image);
        if (f && f->sprite)
            m_pImageSource->DrawImage(image, ox + kArrowAt[cell][0] + int(f->left) - int(f->anchorX),
                                      oy + kArrowAt[cell][1] + int(f->top) - int(f->anchorY), target);
    }
}

void MapImageCtrl::Draw(ekPixelBuffer* surface) {
    if (m_Mask.empty() || !m_pBuffer) {
        Render(surface, m_tWndRect.left, m_tWndRect.top);
        return;
    }
    // The costly part runs once for each change; otherwise the buffer from an earlier draw is used
    // again.
    if (m_Markers.m_bDirty) {
        ekClearPixelBuffer(m_pBuffer);
        Render(m_pBuffer, 0, 0);
        m_Markers.m_bDirty = 0;
    }
    // -1 stands for a plain copy; other values blend pixel by pixel.
    const int alpha = m_pImageSource ? m_pImageSource->GetAlpha() : -1;
    const int h = std::min(m_pBuffer->height, m_nMaskH), w = std::min(m_pBuffer->width, m_nMaskW);
    for (const MaskRun& run : m_MaskRuns) {
        const int ty = m_tWndRect.top + run.row;
        if (run.row >= h || ty < 0 || ty >= surface->height)
            continue;
        // The run cut to the buffer and to the surface.
        int left = run.left, right = std::min(run.right, w);
        // Run ends count from the control's left edge, so the surface's edges are moved into the
        // same measure: with the control at -5 a run may start at 5 at the earliest.
        left = std::max(left, -m_tWndRect.left);
        right = std::min(right, surface->width - m_tWndRect.left);
        if (left >= right)
            continue;
        const uint16_t* src = m_pBuffer->rows[run.row] + left;
        uint16_t* dst = surface->rows[ty] + m_tWndRect.left + left;
        if (alpha == -1) {
            std::memcpy(dst, src, size_t(right - left) * sizeof(uint16_t));
        } else {
            for (int j = left; j < right; ++j)
                ekBlendPixel565(src++, dst++, alpha);
        }
    }
}

// Adds what Render reads. Marker names and object ids are left out because they do not change the
// picture.
void MapImageCtrl::AddRenderKey(ekPictureKey& key) {
    key.Add(MapImageAlpha(this));
    AddImageKey(key, m_nMapImage);
    key.Add(m_nScrollX);
    key.Add(m_nScrollY);
    key.Add(m_Markers.m_Markers.size());
    for (const SNavMapMarker& m : m_Markers.m_Markers) {
        key.Add(m.active);
        key.Add(m.kind);
        key.Add(m.x);
        key.Add(m.y);
    }
    for (int image : m_nMarkerImages)
        AddImageKey(key, image);
    key.Add(m_bShowPlayers);
    if (m_bShowPlayers) {
        AddImageKey(key, m_nFriendDot);
        AddImageKey(key, m_nOtherDot);
        // Whole records go in, with playerId and extra, which Render does not use; a change in
        // those makes the key differ although the picture is the same.
        key.AddBytes(m_Players.data(), m_Players.size() * sizeof(SMapPlayerDot));
    }
    AddImageKey(key, m_nOwnImage);
    key.Add(m_nOwnX);
    key.Add(m_nOwnY);
    key.AddBytes(m_Exits.data(), m_Exits.size() * sizeof(SMapGateMarker));
    key.Add(m_nArrowFrame);
    key.Add(m_nArrows);
    key.Add(m_nArrows2);
}

void MapImageCtrl::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    // The opposite of Draw's test for direct drawing; the two must stay in step, or the key
    // describes the wrong path.
    const bool masked = !m_Mask.empty() && m_pBuffer;
    key.Add(masked);
    if (!masked) {
        AddRenderKey(key);
        return;
    }
    // Through the mask: the kept buffer, drawn from the same inputs
    // whether it is drawn anew (dirty) or not.
    key.Add(m_pBuffer);
    key.Add(m_nMaskW);
    key.Add(m_nMaskH);
    // The runs go in and not the bits, since Draw reads the shape from the runs.
    key.AddBytes(m_MaskRuns.data(), m_MaskRuns.size() * sizeof(MaskRun));
    key.Add(m_pImageSource ? m_pImageSource->GetAlpha() : -1);
    AddRenderKey(key);
}
