// The area map: the whole current map as one large image with its NPC
// markers, the own character, the path it walks and the coordinates. A
// drag scrolls the image, a right click walks there; the auto-path menu
// walks through WalkTo. It keeps the walk's target, so that entering the
// map again after a battle walks on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "client/dialogs/common/UIPlayerName.h"
#include "client/dialogs/maps/AreaMapImageCtrl.h"
#include "client/dialogs/maps/AreaMapView.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class wsButton;
class wsLabel;
class wsPicture;
class wsValueBar;
class HotSpotPicture;

class AreaMapDlg : public wsDialogBase, public IMapPathSource {
public:
    enum { kOnOffId = 310, kLittleMapId = 312, kWorldId = 313, kImageCtrlId = 315 };
    static constexpr size_t kTipChars = 49;
    enum { kPickOverMap = 17, kPickNone = 1, kCursorNormal = 0x1000, kCursorDrag = 0xA00A };
    static constexpr const char* kOpenSound = "sound\\8050100.wav";
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    ~AreaMapDlg() override;

    // Its controls, the layout for the desktop and the click sounds; 0 when
    // a control cannot be made.
    int Init();
    void Release();
    // Drops the target and the current position and loads the map's image
    // ("areamap\poolmap.mgff" for a maze, else by the map's index, or by
    // its id when the index is -1); the same map answers 0.
    int SetMap(int mapId, int isMaze, int mapIndex = -1);
    // The map's name over the image; null leaves it empty.
    void SetMapName(const char* name);
    // 0 to 99999; arriving on the target clears it.
    void SetPlayerPos(int x, int y);
    // A marker at a map position; nothing without a name.
    void AddMarker(int kind, int objectId, const char* name, int x, int y);
    // Walks the own character to a map position; the target becomes where
    // the own path ends.
    void WalkTo(int x, int y);
    // A right click at screen (x, y): the image pixel under it (clamped into
    // the image) times the scales; nothing with Ctrl or on a maze.
    void OnRightClick(int x, int y, int modifiers);
    // The image's frame size for the map's size in map units; a zero image
    // size keeps the scales.
    void SetImageSize(int imageW, int imageH, int mapW, int mapH);
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // 669 x 503 with the image control 621 x 453 at 800 or wider, else
    // 544 x 382 with it 501 x 337, both at (32, 33).
    void OnDesktopResize(int width, int height) override;
    // The path shown is the own character's, found afresh each frame.
    void BindOwnPath();
    void BindTeamLeaderPath();
    void ClearTarget();
    // 1 and the walk when an unfinished auto-path walk was resumed.
    int GetAutoPathTarget(int* x, int* y);
    using wsDialogBase::Show;
    static void Show(AreaMapDlg* dialog, int show);
    void OwnPath(std::vector<ekPointF>* waypoints) override;

    IAreaMapWalk* m_pWalk = nullptr;
    // Where the image control stands; the small layout's place until laid out.
    AreaMapView m_View;
    wsImageHandle m_MapImage;
    std::string m_ImagePath;
    wsLabel* m_pMapName = nullptr;
    wsValueBar* m_pPosX = nullptr;
    wsValueBar* m_pPosY = nullptr;
    wsButton* m_pOnOff = nullptr;
    wsButton* m_pLittleMap = nullptr;
    wsButton* m_pWorld = nullptr;
    wsPicture* m_pBack = nullptr;
    HotSpotPicture* m_pArrows[4] = {};  // top, bottom, left, right
    AreaMapImageCtrl* m_pImageCtrl = nullptr;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    int32_t m_nTargetX = -1, m_nTargetY = -1;
    int32_t m_nCurrentX = -1, m_nCurrentY = -1;
    ekRef<I3DAudio> m_pSound;
    int32_t m_nMapId = -1;
    int32_t m_bMaze = 0;
    int32_t m_bResumePath = 1;
    int32_t m_bLarge = 0;
    UIPlayerName m_NameTag;

private:
    int CreateControls();
    void ShowPath(bool on);
    void UpdateArrows();
};
