// The map windows and their controller. CLittleMapMgr (not a window) makes
// the little map "LittleMapDlg", the area map "AreaMapDlg", the world map
// "WorldMapDlg", the auto-path menu "autopath" and the little map's title
// strip "LittleMapBtnDlg", is the listener of all of them, switches
// between them when their buttons are clicked and sets the current map
// and its markers on each.
#pragma once
#include <cstdint>
#include <string>

#include "base/ekRef.h"
#include "client/dialogs/maps/AreaMapDlg.h"
#include "client/dialogs/maps/AutoPathMenu.h"
#include "client/dialogs/maps/LittleMapDlg.h"
#include "client/dialogs/maps/WorldMapDlg.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsImageHandle.h"

class CIDParseTool;
class wsLabel;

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
    wsLabel* m_pMapName = nullptr;
};

class CLittleMapMgr : public IDlgListener {
public:
    enum { kStripButtonId = 408, kMailBlinkMs = 300, kGiftDelayMs = 1500 };
    // The own character's state bit that keeps the maps collapsed.
    static constexpr uint32_t kKeepCollapsed = 0x8;

    CLittleMapMgr() = default;
    virtual ~CLittleMapMgr();
    CLittleMapMgr(const CLittleMapMgr&) = delete;
    CLittleMapMgr& operator=(const CLittleMapMgr&) = delete;

    // Makes the map windows and the strip and shows the strip and the
    // little map; 0 (what was made destroyed) when one cannot be made.
    int Create(wsWndMgr* manager);
    // Destroys every window it made; the current map stays.
    void Destroy();
    // Hides the map windows and the strip.
    void HideAll();
    // What the windows ask of the scene, and the tables naming the maps
    // and placing their NPCs.
    void BindScene(IAreaMapWalk* scene, const CIDParseTool* tables);
    void OnEnterMap(int mapId, int x, int y);
    void AddNpcMarker(const char* name, uint32_t id, int kind, int x, int y);
    void MoveMarker(uint32_t id, int x, int y);
    void RemoveMarker(uint32_t id);
    void NotifyAccountItems(int on);
    // Collapses every map to the strip, or shows the little map.
    void ShowStripOnly();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    LittleMapDlg* m_pLittleMap = nullptr;
    AreaMapDlg* m_pAreaMap = nullptr;
    WorldMapDlg* m_pWorldMap = nullptr;
    AutoPathMenu* m_pAutoPath = nullptr;
    wsWndMgr* m_pManager = nullptr;
    LittleMapStripRecord m_Strip;
    int32_t m_nMapId = -1;
    int32_t m_nSelected = -1;
    IAreaMapWalk* m_pScene = nullptr;
    const CIDParseTool* m_pTables = nullptr;

private:
    int CreateTitleStrip();
    void ShowWindow(wsDialogBase* window, int show);
    void HideAutoPath();
    void OnLittleMapButton(int ctrlId);
    void OnAreaMapButton(int ctrlId);
    void OnWorldMapButton(int ctrlId);
    void PlaceNpcMarkers(int mapId);
};
