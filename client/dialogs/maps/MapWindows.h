// The map windows and their controller. CLittleMapMgr (not a window) makes
// the little map "LittleMapDlg", the area map "AreaMapDlg", the world map
// "WorldMapDlg", the auto-path menu "autopath" and the little map's title
// strip "LittleMapBtnDlg", is the listener of all of them and sets the
// current map on each. Until the maps' own work comes the windows are
// plain and the operations note their calls and succeed.
#pragma once
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/maps/AreaMapView.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "client/dialogs/maps/AutoPathTables.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class LittleMapDlg : public wsDialogBase {
public:
    // 0 to 99999; others are ignored.
    void SetPlayerPos(int x, int y);
    void AddPathPoint(uint32_t id, int kind, int sameFamily, int x, int y);

    int32_t m_nPlayerX = 0;
    int32_t m_nPlayerY = 0;
    DialogCalls m_Calls{"LittleMapDlg"};
};

class AreaMapDlg : public wsDialogBase {
public:
    // Drops the target and the current position and loads the map's image
    // ("areamap\poolmap.mgff" for a maze, else by the map's index, or by
    // its id when the index is -1); the same map answers 0.
    int SetMap(int mapId, int isMaze, int mapIndex = -1);
    // 0 to 99999; arriving on the target clears it.
    void SetPlayerPos(int x, int y);
    // Walks the own character to a map position; the target becomes where
    // the own path ends.
    void WalkTo(int x, int y);
    // A right click at screen (x, y): the image pixel under it (clamped into
    // the image) times the scales; nothing with Ctrl or on a maze.
    void OnRightClick(int x, int y, int modifiers);
    // The image's frame size for the map's size in map units; a zero size
    // keeps the scales.
    void SetImageSize(int imageW, int imageH, int mapW, int mapH);
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The image control's place: 621 x 453 at 800 or wider, else 501 x 337,
    // both at (32, 33) in the dialog.
    void OnDesktopResize(int width, int height) override;
    void BindTeamLeaderPath();
    void ClearTarget();
    // 1 and the walk when an unfinished auto-path walk was resumed.
    int GetAutoPathTarget(int* x, int* y);
    using wsDialogBase::Show;
    static void Show(AreaMapDlg* dialog, int show);

    IAreaMapWalk* m_pWalk = nullptr;
    // Where the image control stands; the small layout's place until laid out.
    AreaMapView m_View;
    wsImageHandle m_MapImage;
    std::string m_ImagePath;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    int32_t m_nTargetX = -1, m_nTargetY = -1;
    int32_t m_nCurrentX = -1, m_nCurrentY = -1;
    int32_t m_nMapId = -1;
    int32_t m_bMaze = 0;
    int32_t m_bResumePath = 1;
    DialogCalls m_Calls{"AreaMapDlg"};
};

class WorldMapDlg : public wsDialogBase {
public:
    using wsDialogBase::Show;
    static void Show(WorldMapDlg* dialog, int show);
};

class AutoPathMenu : public wsDialogBase {
public:
    // Both tables; 0 when either is missing or empty.
    int Init();
    // The current map's entries; the first of each category carries its
    // main item id (category + 1).
    void Rebuild(int mapId);
    // The clicked entry walks the area map when its x is above 0; the menu
    // closes either way. 1 when it walked.
    int ChooseEntry(int entryId, AreaMapDlg* areaMap);
    void Release();

    AutoPathTables m_Tables;
    std::vector<SAutoPathMenuEntry> m_MenuList;
};

// The title strip of the little map, as the controller keeps it.
struct LittleMapStripRecord {
    LittleMapStripRecord() = default;
    ~LittleMapStripRecord() { Release(); }
    LittleMapStripRecord(const LittleMapStripRecord&) = delete;
    LittleMapStripRecord& operator=(const LittleMapStripRecord&) = delete;

    // With a window: destroyed and cleared; the interface given back; then
    // both words and the manager zero and the id -1.
    void Release();

    int32_t m_nButtonId = -1;
    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    ekRef<IEngineObject> m_Interface;
    intptr_t m_nWords[2] = {};
};

class CLittleMapMgr : public IDlgListener {
public:
    CLittleMapMgr() = default;
    virtual ~CLittleMapMgr();
    CLittleMapMgr(const CLittleMapMgr&) = delete;
    CLittleMapMgr& operator=(const CLittleMapMgr&) = delete;

    // Makes the map windows and the strip, hidden; 0 (what was made
    // destroyed) when one cannot be made.
    int Create(wsWndMgr* manager);
    // Destroys every window it made; the current map stays.
    void Destroy();
    // Hides the map windows and the strip.
    void HideAll();
    void OnEnterMap(int mapId, int x, int y);
    void AddNpcMarker(const char* name, uint32_t id, int kind, int x, int y);
    void MoveMarker(uint32_t id, int x, int y);
    void RemoveMarker(uint32_t id);
    void NotifyAccountItems(int on);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    LittleMapDlg* m_pLittleMap = nullptr;
    AreaMapDlg* m_pAreaMap = nullptr;
    WorldMapDlg* m_pWorldMap = nullptr;
    AutoPathMenu* m_pAutoPath = nullptr;
    wsWndMgr* m_pManager = nullptr;
    LittleMapStripRecord m_Strip;
    int32_t m_nMapId = -1;
    int32_t m_nSelected = -1;
    DialogCalls m_Calls{"CLittleMapMgr"};
};
