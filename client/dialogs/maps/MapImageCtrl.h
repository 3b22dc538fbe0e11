// The little map's image control: the little-map image around the own
// character seen through a circular mask, its markers, optional dots for
// the other players, the own character, and animated arrows at the rim
// toward exits outside the circle.
#pragma once
#include <cstdint>
#include <vector>

#include "client/dialogs/maps/AreaMapView.h"
#include "ui/core/wsControl.h"

struct SMapPlayerDot {
    int32_t x = 0, y = 0;  // image pixels
    int32_t playerId = 0;
    int32_t extra = 0;
    int32_t highlight = 0;  // non-zero: the friend dot
};

struct SMapGateMarker {
    int32_t x = 0, y = 0;
    int32_t kind = 17;  // 16 or 17
};

// The markers of a map image control, by object id.
class NavMapMarkers {
public:
    void Add(const char* name, int objectId, int kind, int x, int y);
    void Move(int objectId, int x, int y);
    // Erases the first active marker with that id; an unknown id changes
    // nothing.
    void Remove(int objectId);
    void Clear();

    std::vector<SNavMapMarker> m_Markers;
    int32_t m_bDirty = 1;
};

// The direction cell (column + 3 x row, 4 = none) of the arrow toward an
// exit (dx, dy) from the own position in a control of that width; -1 while
// the exit lies inside the visible circle.
int MapExitArrowCell(int dx, int dy, int width);

class MapImageCtrl : public wsControl {
public:
    static constexpr int kMarkerKinds = 20;
    static constexpr int kArrowCells = 9;
    static constexpr unsigned kArrowFrameMs = 200;
    // Arrow places from the control's top-left, by cell.
    static const int kArrowAt[kArrowCells][2];

    MapImageCtrl();
    ~MapImageCtrl() override;

    int OnCreate() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    int SetMapImage(const char* path);
    void SetMask(const char* path);
    // The mask itself, one byte per pixel (1 shows the pixel).
    void SetMaskBits(int w, int h, std::vector<uint8_t> bits);
    void SetPlayerImage(const char* path);
    void SetDotImages(const char* friendPath, const char* otherPath);
    void SetMarkerImage(int kind, const char* path);
    // Only when all eight direction paths are given (cell 4 is ignored).
    void SetExitImages(const char* const paths[kArrowCells]);
    void SetExitImages2(const char* const paths[kArrowCells]);
    void CenterOn(int x, int y);
    void ToggleShowPlayers();

    bool HasHoveredMarker() const;
    const char* GetHoveredMarkerName() const;
    void GetHoveredMarkerPos(int* x, int* y) const;

    // 1 where the mask image has a pixel; empty until a mask is set.
    std::vector<uint8_t> m_Mask;
    int32_t m_nMaskW = 0, m_nMaskH = 0;
    // The mask's rows as runs of shown pixels, so a frame copies runs.
    struct MaskRun {
        int32_t row, left, right;  // right exclusive
    };
    std::vector<MaskRun> m_MaskRuns;
    ekPixelBuffer* m_pBuffer = nullptr;
    int32_t m_nMapImage = -1;
    NavMapMarkers m_Markers;
    int32_t m_nMarkerImages[kMarkerKinds];
    int32_t m_nOwnX = 0, m_nOwnY = 0;
    int32_t m_nOwnImage = -1;
    int32_t m_nFriendDot = -1, m_nOtherDot = -1;
    int32_t m_nHovered = -1;
    std::vector<SMapPlayerDot> m_Players;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_bShowPlayers = 0;
    std::vector<SMapGateMarker> m_Exits;
    int32_t m_nArrows[kArrowCells];
    int32_t m_nArrows2[kArrowCells];
    int32_t m_nArrowFrame = 0;
    int32_t m_nArrowTimer = 0;

private:
    void Render(ekPixelBuffer* target, int ox, int oy);
    // What Render reads.
    void AddRenderKey(ekPictureKey& key);
    void DrawAt(int image, int x, int y, int ox, ekPixelBuffer* target);
    void SetImage(int32_t* slot, const char* path);
    void SetArrows(int32_t* slots, const char* const paths[kArrowCells]);
    bool Dirty() const { return m_Markers.m_bDirty != 0; }
};
