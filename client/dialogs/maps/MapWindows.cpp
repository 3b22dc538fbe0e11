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

int AreaMapDlg::SetMap(int mapId, int isMaze, int mapIndex) {
    if (mapId == m_nMapId)
        return 0;
    m_nTargetX = m_nTargetY = -1;
    m_nCurrentX = m_nCurrentY = -1;
    char path[29] = "areamap\\poolmap.mgff";
    if (!isMaze)
        std::snprintf(path, sizeof path, "areamap\\Map%05d.mgff", mapIndex == -1 ? mapId : mapIndex);
    m_ImagePath = path;
    if (m_MapImage.Load(m_pManager, path) >= 1) {
        int w = 0, h = 0, mapW = 0, mapH = 0;
        m_pManager->GetFrameSize(m_MapImage.Id(), &w, &h);
        if (m_pWalk)
            m_pWalk->MapSize(&mapW, &mapH);
        SetImageSize(w, h, mapW, mapH);
    }
    // Remembered also when the image failed, so it is not retried.
    m_nMapId = mapId;
    m_bMaze = isMaze ? 1 : 0;
    return 1;
}

void AreaMapDlg::SetPlayerPos(int x, int y) {
    m_Calls.StandIn("SetPlayerPos", {x, y});
    if (x < 0 || x > 99999 || y < 0 || y > 99999)
        return;
    m_nCurrentX = x;
    m_nCurrentY = y;
    if (x == m_nTargetX && y == m_nTargetY)
        m_nTargetX = m_nTargetY = -1;
    if (m_fScaleX > 0 && m_fScaleY > 0)
        m_View.CenterOn(int(float(x) / m_fScaleX), int(float(y) / m_fScaleY));
}

void AreaMapDlg::WalkTo(int x, int y) {
    m_Calls.StandIn("WalkTo", {x, y});
    if (!m_pWalk)
        return;
    // A refused walk still takes the target from whatever the path holds.
    m_pWalk->MoveOwnPlayerTo(x, y);
    m_nTargetX = m_nTargetY = -1;
    int endX = 0, endY = 0;
    if (m_pWalk->OwnPathEnd(&endX, &endY)) {
        m_nTargetX = endX;
        m_nTargetY = endY;
    }
}

void AreaMapDlg::OnRightClick(int x, int y, int modifiers) {
    if (modifiers == 1 || m_bMaze)
        return;
    int px = 0, py = 0;
    m_View.ScreenToImage(x, y, &px, &py);
    WalkTo(int(float(px) * m_fScaleX), int(float(py) * m_fScaleY));
}

void AreaMapDlg::SetImageSize(int imageW, int imageH, int mapW, int mapH) {
    if (imageW <= 0 || imageH <= 0)
        return;
    m_View.SetImageSize(imageW, imageH);
    m_fScaleX = float(mapW) / float(imageW);
    m_fScaleY = float(mapH) / float(imageH);
}

void AreaMapDlg::OnDesktopResize(int width, int height) {
    wsDialogBase::OnDesktopResize(width, height);
    const bool large = width >= 800;
    m_View.SetControl(m_tWndRect.left + 32, m_tWndRect.top + 33, large ? 621 : 501, large ? 453 : 337);
    m_View.CenterOn(m_View.m_nOwnX, m_View.m_nOwnY);
}

int AreaMapDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    const int x = int(data & 0xFFFF), y = int(data >> 16);
    if (code == 0xFF1100FEu)
        OnRightClick(x, y, int(modifiers));
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void AreaMapDlg::BindTeamLeaderPath() { m_Calls.StandIn("BindTeamLeaderPath"); }
void AreaMapDlg::ClearTarget() {
    m_Calls.StandIn("ClearTarget");
    m_nTargetX = m_nTargetY = -1;
}

int AreaMapDlg::GetAutoPathTarget(int* x, int* y) {
    m_Calls.StandIn("GetAutoPathTarget");
    if (!m_bResumePath || m_nTargetX == -1 || m_nTargetY == -1 ||
        (m_nTargetX == m_nCurrentX && m_nTargetY == m_nCurrentY))
        return 0;
    if (x)
        *x = m_nTargetX;
    if (y)
        *y = m_nTargetY;
    if (m_pWalk)
        m_pWalk->MoveOwnPlayerTo(m_nTargetX, m_nTargetY);
    return 1;
}

void AreaMapDlg::Show(AreaMapDlg* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void WorldMapDlg::Show(WorldMapDlg* dialog, int show) { ShowDialogWindow(dialog, show); }

int AutoPathMenu::Init() {
    if (!m_Tables.LoadCategories())
        return 0;
    return m_Tables.LoadEntries() ? 1 : 0;
}

void AutoPathMenu::Rebuild(int mapId) {
    m_MenuList = m_Tables.EntriesOf(mapId);
    int previous = -1;
    for (SAutoPathMenuEntry& e : m_MenuList)
        if (e.entry.categoryId != previous) {
            previous = e.entry.categoryId;
            e.mainItemId = previous + 1;
        }
}

int AutoPathMenu::ChooseEntry(int entryId, AreaMapDlg* areaMap) {
    ShowDialogWindow(this, 0);
    ekReport(0, "start path!");
    for (const SAutoPathMenuEntry& e : m_MenuList)
        if (e.entry.id == entryId) {
            if (e.entry.x <= 0 || !areaMap)
                return 0;
            areaMap->WalkTo(e.entry.x, e.entry.y);
            return 1;
        }
    return 0;
}

void AutoPathMenu::Release() {
    m_MenuList.clear();
    m_Tables.Clear();
}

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
        const ekRect& desktop = manager->GetDesktopRect();
        m_pAreaMap->OnDesktopResize(desktop.right - desktop.left, desktop.bottom - desktop.top);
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

void CLittleMapMgr::AddNpcMarker(const char*, uint32_t id, int kind, int, int) {
    m_Calls.StandIn("AddNpcMarker", {id, kind});
}

void CLittleMapMgr::MoveMarker(uint32_t id, int, int) { m_Calls.StandIn("MoveMarker", {id}); }
void CLittleMapMgr::RemoveMarker(uint32_t id) { m_Calls.StandIn("RemoveMarker", {id}); }
void CLittleMapMgr::NotifyAccountItems(int on) { m_Calls.StandIn("NotifyAccountItems", {on}); }

int CLittleMapMgr::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}
