// The area map's image control: one map image larger than the control,
// scrolled by dragging and kept on the own character, with NPC markers and
// their name labels rendered once into an off-screen buffer, the marker
// under the pointer highlighted, and the own walking path drawn as dots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/maps/AreaMapView.h"
#include "engine/raster/ekSpriteDraw.h"
#include "ui/core/wsControl.h"

// The own path as the scene holds it now, in map units; asked afresh each
// frame because the player records it lives in may move.
class IMapPathSource {
public:
    virtual ~IMapPathSource() = default;
    virtual void OwnPath(std::vector<ekPointF>* waypoints) = 0;
};

// Where a marker's label stands in the buffer: the side asked for, then
// moved back inside the buffer. L is the name's length in bytes.
struct MapLabelMetrics {
    int nameBytes, rightPieceW, markerW, markerH, bufferW, bufferH;
};
void PlaceMapLabel(int side, int mx, int my, const MapLabelMetrics& m, int* tx, int* ty);
// Middle pieces under a label of L bytes: 7 x L / piece width, one more
// when the remainder is above 3.
int MapLabelMiddlePieces(int nameBytes, int middleW);
// The part of a path segment inside the rectangle (right and bottom
// inclusive); false when nothing of it is to be drawn.
bool ClipMapPathSegment(ekPointF* from, ekPointF* to, const ekRect& r);

class AreaMapImageCtrl : public wsControl {
public:
    static constexpr int kMarkerKinds = 20;
    static constexpr int kLabelHoverAlpha = 255, kLabelAlpha = 160;

    AreaMapImageCtrl();
    ~AreaMapImageCtrl() override;

    int OnCreate() override;
    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void SetSize(int w, int h) override;
    void MoveBy(int dx, int dy) override;

    // 0 when the image does not load.
    int SetMapImage(const char* path);
    void Recolor(int h, int s, int l);
    void SetPlayerImage(const char* path);
    void SetPointImage(const char* path);
    void SetLabelImages(const char* left, const char* middle, const char* right);
    void SetMarkerImage(int kind, const char* path);
    void SetScales(float x, float y);
    void SetPathSource(IMapPathSource* source) { m_pPath = source; }

    void CenterOn(int px, int py);
    void AddMarker(const char* name, int objectId, int kind, int x, int y);
    void MoveMarker(int objectId, int x, int y);
    void ClearMarkers();
    void LayoutLabels();
    bool ScreenToImage(int sx, int sy, int* px, int* py);
    bool MoreBelow() const { return m_View.MoreBelow(); }
    bool MoreRight() const { return m_View.MoreRight(); }
    int ScrollX() const { return m_View.m_nScrollX; }
    int ScrollY() const { return m_View.m_nScrollY; }

    // Geometry: scroll, own position, markers and the hovered one.
    AreaMapView m_View;
    ekPixelBuffer* m_pBuffer = nullptr;
    int32_t m_nMapImage = -1;
    int32_t m_nPointImage = -1;
    int32_t m_nLabelImages[3] = {-1, -1, -1};
    int32_t m_nMarkerImages[kMarkerKinds];
    int32_t m_nOwnImage = -1;
    float m_fScaleX = 0, m_fScaleY = 0;
    IMapPathSource* m_pPath = nullptr;
    int32_t m_bMaze = 0;

private:
    void Sync();
    void ResizeBuffer();
    void Render();
    void DrawMarker(const SNavMapMarker& marker, bool hovered, int cx, int cy);
    void DrawPath(ekPixelBuffer* surface);
    void SetImage(int32_t* slot, const char* path);
    // Scales of 0 (a map or image of no size) place nothing.
    bool Scaled() const { return m_fScaleX > 0 && m_fScaleY > 0; }
    int m_nCx = 0, m_nCy = 0;
};
