#include "client/dialogs/maps/MapWindows.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include <cstdio>

#include "base/ekReport.h"
#include "ui/core/wsWndMgr.h"

namespace {

const WindowRow kWorldMap{"WorldMapDlg", At(0), At(0), 666, 170, kRowListener, 0, nullptr, {}};
const WindowRow kLittleMap{"LittleMapDlg", At(0), At(0), 137, 170, kRowListener, 0, nullptr, {}};
const WindowRow kAreaMap{"AreaMapDlg", At(0), At(0), 666, 503, kRowListener, 0, nullptr, {}};
const WindowRow kAutoPath{"autopath", At(0), At(178), 100, 100, kRowListener, 0, nullptr, {}};
const WindowRow kStrip{"LittleMapBtnDlg", At(0), At(0), 157, 30, kRowListener, 0,
                       "UIGame\\UINavigation\\navigation-bgm.mgff", {}};

}  // namespace

void LittleMapDlg::SetPlayerPos(int x, int y) {
    if (x < 0 || x > 99999 || y < 0 || y > 99999)
        return;
    m_nPlayerX = x;
    m_nPlayerY = y;
}

void LittleMapDlg::AddPathPoint(uint32_t id, int kind, int sameFamily, int, int) {
    m_Calls.StandIn("AddPathPoint", {id, kind, sameFamily});
}

void WorldMapDlg::Show(WorldMapDlg* dialog, int show) { ShowDialogWindow(dialog, show); }

void LittleMapStripRecord::Release() {
    if (m_pWindow)
        DestroyHeldWindow(m_pManager, m_pWindow);
    m_Interface.reset();
    m_nWords[0] = m_nWords[1] = 0;
    m_pManager = nullptr;
    m_nButtonId = -1;
}

CLittleMapMgr::~CLittleMapMgr() {
    Destroy();
    m_Strip.Release();
}

int CLittleMapMgr::Create(wsWndMgr* manager) {
    m_Calls.StandIn("Create");
    if (!manager)
        return 0;
    m_pManager = manager;
    const int w = 0, h = 0;  // every place is fixed
    m_pWorldMap = MakeWindow<WorldMapDlg>(manager, kWorldMap, w, h, this);
    m_pLittleMap = MakeWindow<LittleMapDlg>(manager, kLittleMap, w, h, this);
    m_pAreaMap = MakeWindow<AreaMapDlg>(manager, kAreaMap, w, h, this);
    m_pAutoPath = MakeWindow<AutoPathMenu>(manager, kAutoPath, w, h, this);
    m_Strip.m_pManager = manager;
    m_Strip.m_pWindow = MakeWindow<wsDialogBase>(manager, kStrip, w, h, this);
    if (m_pWorldMap && m_pLittleMap && m_pAreaMap && m_pAutoPath && m_Strip.m_pWindow) {
        // The menu reports its own items to itself; both tables are needed.
        m_pAutoPath->m_pListener = nullptr;
        m_pAutoPath->m_pAreaMap = m_pAreaMap;
        if (m_pAreaMap->Init() && m_pAutoPath->Init())
            return 1;
    }
    Destroy();
    return 0;
}

void CLittleMapMgr::Destroy() {
    auto drop = [this](auto*& window) {
        wsDialogBase* w = window;
        window = nullptr;
        DestroyHeldWindow(m_pManager, w);
    };
    drop(m_pLittleMap);
    drop(m_pAreaMap);
    drop(m_pWorldMap);
    drop(m_pAutoPath);
    DestroyHeldWindow(m_Strip.m_pManager, m_Strip.m_pWindow);
    m_Strip.m_Interface.reset();
    m_Strip.m_pManager = nullptr;
    m_Strip.m_nButtonId = -1;
}

void CLittleMapMgr::HideAll() {
    m_Calls.StandIn("HideAll");
    if (m_pManager) {
        ShowDialogWindow(m_pLittleMap, 0);
        AreaMapDlg::Show(m_pAreaMap, 0);
        WorldMapDlg::Show(m_pWorldMap, 0);
        ShowDialogWindow(m_pAutoPath, 0);
    }
    ShowDialogWindow(m_Strip.m_pWindow, 0);
}

void CLittleMapMgr::OnEnterMap(int mapId, int x, int y) {
    m_Calls.StandIn("OnEnterMap", {mapId, x, y});
    m_nMapId = mapId;
}

void CLittleMapMgr::AddNpcMarker(const char* name, uint32_t id, int kind, int x, int y) {
    m_Calls.StandIn("AddNpcMarker", {id, kind});
    if (m_pAreaMap)
        m_pAreaMap->AddMarker(kind, int(id), name, x, y);
}

void CLittleMapMgr::MoveMarker(uint32_t id, int, int) { m_Calls.StandIn("MoveMarker", {id}); }
void CLittleMapMgr::RemoveMarker(uint32_t id) { m_Calls.StandIn("RemoveMarker", {id}); }
void CLittleMapMgr::NotifyAccountItems(int on) { m_Calls.StandIn("NotifyAccountItems", {on}); }

int CLittleMapMgr::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    if (!dialog || dialog != m_pAreaMap)
        return 0;
    if (code == 1 && ctrlId == AreaMapDlg::kOnOffId) {
        AreaMapDlg::Show(m_pAreaMap, 0);
    } else if (code == 1 && ctrlId == AreaMapDlg::kLittleMapId) {
        AreaMapDlg::Show(m_pAreaMap, 0);
        ShowDialogWindow(m_pLittleMap, 1);
    } else if (code == 1 && ctrlId == AreaMapDlg::kWorldId) {
        AreaMapDlg::Show(m_pAreaMap, 0);
        WorldMapDlg::Show(m_pWorldMap, 1);
    }
    m_pAreaMap->OnCtrlNotify(code, ctrlId, ctrl);
    return 1;
}
