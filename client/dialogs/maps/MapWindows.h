// The map windows and their controller. CLittleMapMgr (not a window) makes
// the little map "LittleMapDlg", the area map "AreaMapDlg", the world map
// "WorldMapDlg", the auto-path menu "autopath" and the little map's title
// strip "LittleMapBtnDlg", is the listener of all of them and sets the
// current map on each. Until the maps' own work comes the windows are
// plain and the operations note their calls and succeed; the area map and
// the auto-path menu are whole.
#pragma once
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/maps/AreaMapDlg.h"
#include "client/dialogs/maps/AutoPathMenu.h"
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

class WorldMapDlg : public wsDialogBase {
public:
    using wsDialogBase::Show;
    static void Show(WorldMapDlg* dialog, int show);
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
