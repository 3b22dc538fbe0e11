/*
 * Builds the map windows and decides which of them is on screen. Create makes the windows, gives
 * them the scene, runs their Init and ends with the strip and the little map showing; a failure on
 * the way goes through Destroy. Clicks come in at OnDlgCommand, which switches windows by control
 * id and then lets the map dialog handle the same notification. OnEnterMap hands a new map to the
 * windows and clears the old markers before PlaceNpcMarkers adds those from the tables. The scene
 * and tables are borrowed pointers, which BindScene may set before or after Create.
 */
#include "client/dialogs/maps/MapWindows.h"

#include <cstdio>

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "client/shell/text/GameString.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

namespace {

const WindowRow kWorldMap{"WorldMapDlg", At(0), At(0), 666, 170, kRowListener, 0, nullptr, {}};
const WindowRow kLittleMap{"LittleMapDlg", At(0), At(0), 137, 170, kRowListener, 0, nullptr, {}};
const WindowRow kAreaMap{"AreaMapDlg", At(0), At(0), 666, 503, kRowListener, 0, nullptr, {}};
const WindowRow kAutoPath{"autopath", At(0), At(178), 100, 100, kRowListener, 0, nullptr, {}};
const WindowRow kStrip{"LittleMapBtnDlg", At(0), At(0), 157, 30, kRowListener, 0,
                       "UIGame\\UINavigation\\navigation-bgm.mgff", {}};

// The help pages the map buttons open, with their tips.
constexpr int kAreaMapHelp = 45, kAutoPathHelp = 48;

}  // namespace

void LittleMapStripRecord::Release() {
    // Needs the manager, so it runs before the manager is cleared below.
    if (m_pWindow)
        DestroyHeldWindow(m_pManager, m_pWindow);
    m_Interface.reset();
    m_nWords[0] = m_nWords[1] = 0;
    m_pManager = nullptr;
    // The label is a control of the window just destroyed, so the pointer must go with it.
    m_pMapName = nullptr;
    m_nButtonId = -1;
}

CLittleMapMgr::~CLittleMapMgr() {
    Destroy();
    m_Strip.Release();
}

int CLittleMapMgr::Create(wsWndMgr* manager) {
    if (!manager)
        return 0;
    m_pManager = manager;
    const int w = 0, h = 0;  // every place is fixed
    m_pWorldMap = MakeWindow<WorldMapDlg>(manager, kWorldMap, w, h, this);
    m_pLittleMap = MakeWindow<LittleMapDlg>(manager, kLittleMap, w, h, this);
    m_pAreaMap = MakeWindow<AreaMapDlg>(manager, kAreaMap, w, h, this);
    if (!m_pWorldMap || !m_pLittleMap || !m_pAreaMap) {
        Destroy();
        return 0;
    }
    m_pAutoPath = MakeWindow<AutoPathMenu>(manager, kAutoPath, w, h, this);
    if (!m_pAutoPath) {
        ekReport(100, "CLittleMapMgr::CreateAutoPathMenu() failed!");
        Destroy();
        return 0;
    }
    // The menu reports its own items to itself.
    m_pAutoPath->m_pListener = nullptr;
    m_pAutoPath->m_pAreaMap = m_pAreaMap;
    // Hands on the scene stored by an earlier BindScene, when the windows did not exist yet; it
    // comes before the Init calls so that they find the scene in place.
    BindScene(m_pScene, m_pTables);
    // Stops at the first failure. CreateTitleStrip also fails when no I3DAudio is published, so
    // without it the whole set of map windows is given up.
    if (!m_pAreaMap->Init() || !m_pLittleMap->Init() || !m_pWorldMap->Init() || !CreateTitleStrip() ||
        !m_pAutoPath->Init()) {
        Destroy();
        return 0;
    }
    // Read after the little map's Init, so that a button made there is the one found.
    m_pAutoPath->m_pOpener = m_pLittleMap->m_pAutoPath;
    ShowWindow(m_Strip.m_pWindow, 1);
    ShowWindow(m_pLittleMap, 1);
    WorldMapDlg::Show(m_pWorldMap, 0);
    AreaMapDlg::Show(m_pAreaMap, 0);
    HideAutoPath();
    return 1;
}

int CLittleMapMgr::CreateTitleStrip() {
    // Stored first, because Destroy takes the strip down through this pointer if a later step
    // fails.
    m_Strip.m_pManager = m_pManager;
    m_Strip.m_pWindow = MakeWindow<wsDialogBase>(m_pManager, kStrip, 0, 0, this);
    if (!m_Strip.m_pWindow)
        return 0;
    wsLabel* name = m_Strip.m_pWindow->TCreateControl<wsLabel>("MapName", 32, 9, 155, 7);
    auto* button = m_Strip.m_pWindow->TCreateControl<wsButton>("Boxbtnctrl", 4, 3, 24, 24, kStripButtonId);
    if (!name || !button)
        return 0;
    name->m_nTextSize = 14;
    name->SetTextColor(0xFF80);
    // OnEnterMap writes the map's name through this pointer.
    m_Strip.m_pMapName = name;
    button->SetImages("UIGame\\UINavigation\\boxbtn-normal.mgff", "UIGame\\UINavigation\\boxbtn-over.mgff",
                      "UIGame\\UINavigation\\boxbtn-down.mgff", nullptr);
    button->SetPressOffset(0);
    button->SetTipText(MapButtonTip("STR_NAV_ONOFF", 18).c_str());
    m_Strip.m_nButtonId = kStripButtonId;
    m_Strip.m_Interface.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    return m_Strip.m_Interface ? 1 : 0;
}

// Keeps the scene, the tables and the map id, so a later Create can bind the same scene again.
void CLittleMapMgr::Destroy() {
    auto drop = [this](auto*& window) {
        wsDialogBase* w = window;
        // The member is null before the window goes, so a notification sent during destruction no
        // longer matches it in OnDlgCommand.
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
    m_Strip.m_pMapName = nullptr;
    m_Strip.m_nButtonId = -1;
}

void CLittleMapMgr::BindScene(IAreaMapWalk* scene, const CIDParseTool* tables) {
    m_pScene = scene;
    m_pTables = tables;
    // The windows hold their own copies of the scene pointer, so a scene that goes away has to be
    // withdrawn by passing null here. The tables stay with the controller.
    if (m_pAreaMap)
        m_pAreaMap->m_pWalk = scene;
    if (m_pLittleMap)
        m_pLittleMap->m_pScene = scene;
    if (m_pWorldMap)
        m_pWorldMap->m_pScene = scene;
}

void CLittleMapMgr::ShowWindow(wsDialogBase* window, int show) {
    // The manager is asked whether it knows the window, so a null pointer or one it does not list
    // is ignored.
    if (m_pManager && window && m_pManager->IsWindow(window))
        m_pManager->ShowWindow(window, show);
}

void CLittleMapMgr::HideAutoPath() {
    if (m_pAutoPath)
        m_pAutoPath->HideMenus();
}

void CLittleMapMgr::HideAll() {
    if (m_pManager) {
        ShowWindow(m_pLittleMap, 0);
        // The name tag is taken down by a call of its own wherever the controller hides the little
        // map.
        if (m_pLittleMap)
            m_pLittleMap->HideNameTag();
        AreaMapDlg::Show(m_pAreaMap, 0);
        WorldMapDlg::Show(m_pWorldMap, 0);
        HideAutoPath();
    }
    ShowDialogWindow(m_Strip.m_pWindow, 0);
}

void CLittleMapMgr::ShowStripOnly() {
    ShowWindow(m_Strip.m_pWindow, 1);
    // Touches the little map alone; an open area or world map stays as it is.
    ShowWindow(m_pLittleMap, 0);
    if (m_pLittleMap)
        m_pLittleMap->HideNameTag();
}

void CLittleMapMgr::OnEnterMap(int mapId, int x, int y) {
    m_nMapId = mapId;
    if (m_pLittleMap) {
        m_pLittleMap->SetMap(mapId);
        const char* name = m_pTables ? m_pTables->GetMapName(mapId) : nullptr;
        if (name) {
            m_pLittleMap->SetMapName(name);
            if (m_Strip.m_pMapName)
                m_Strip.m_pMapName->SetName(name);
        }
        m_pLittleMap->SetPlayerPos(x, y);
        // Clears the object markers; the little map's gate markers are cleared in PlaceNpcMarkers.
        if (m_pLittleMap->m_pImageCtrl)
            m_pLittleMap->m_pImageCtrl->m_Markers.Clear();
    }
    if (m_pAreaMap) {
        // Without tables the map counts as no maze and gets the index -1.
        m_pAreaMap->SetMap(mapId, m_pTables && m_pTables->IsMazeMap(mapId),
                           m_pTables ? m_pTables->GetMapIndex(mapId) : -1);
        m_pAreaMap->SetMapName(m_pTables ? m_pTables->GetMapName(mapId) : nullptr);
        m_pAreaMap->SetPlayerPos(x, y);
        if (m_pAreaMap->m_pImageCtrl)
            m_pAreaMap->m_pImageCtrl->ClearMarkers();
    }
    if (m_pWorldMap)
        m_pWorldMap->Refresh();
    // Has to follow the clearing above, which would otherwise remove the area map's new markers
    // again.
    PlaceNpcMarkers(mapId);
    if (m_pAutoPath && m_pAutoPath->IsVisible()) {
        m_pAutoPath->Rebuild(mapId);
        HideAutoPath();
    }
}

void CLittleMapMgr::PlaceNpcMarkers(int mapId) {
    if (!m_pTables || !m_pAreaMap || !m_pLittleMap)
        return;
    m_pLittleMap->ClearGateMarkers();
    for (const SNpcDirection& npc : m_pTables->GetNpcDirectionList()) {
        if (npc.map != mapId)
            continue;
        // The row looked up by id decides whether there is a marker and of what kind; name and
        // position come from the list entry.
        const SNpcDirection* row = m_pTables->GetNpcDirection(npc.id);
        if (!row || row->mapMarker != 1)
            continue;
        m_pAreaMap->AddMarker(row->function, npc.id, npc.name.c_str(), npc.x, npc.y);
        // The two kinds a gate marker can have; these NPCs appear on both maps.
        if (row->function == 16 || row->function == 17)
            m_pLittleMap->AddGateMarker(row->function, npc.x, npc.y);
    }
    // Runs once, after the last marker, so the labels are laid out with the full set known.
    if (m_pAreaMap->m_pImageCtrl)
        m_pAreaMap->m_pImageCtrl->LayoutLabels();
}

void CLittleMapMgr::AddNpcMarker(const char* name, uint32_t id, int kind, int x, int y) {
    LittleMapDlg* little = m_pLittleMap;
    // Without the map's picture there is nowhere to put it.
    if (!little || !name || !little->m_pImageCtrl || !(little->m_fScaleX > 0) || !(little->m_fScaleY > 0))
        return;
    // The little map's scale multiplies: x 201 at a scale of 0.25 gives 50.25, cut to pixel 50.
    little->m_pImageCtrl->m_Markers.Add(name, int(id), kind, int(float(x) * little->m_fScaleX),
                                        int(float(y) * little->m_fScaleY));
}

// The two maps keep opposite scales: the little map's multiplies, the area map's divides. For x
// 200, a little map scale of 0.25 and an area map scale of 4 both give 50. Each map is tested on
// its own, so one that is not ready does not hold up the other.
void CLittleMapMgr::MoveMarker(uint32_t id, int x, int y) {
    if (m_pLittleMap && m_pLittleMap->m_pImageCtrl && m_pLittleMap->m_fScaleX > 0 && m_pLittleMap->m_fScaleY > 0)
        m_pLittleMap->m_pImageCtrl->m_Markers.Move(int(id), int(float(x) * m_pLittleMap->m_fScaleX),
                                                   int(float(y) * m_pLittleMap->m_fScaleY));
    // A zero scale places nothing rather than dividing by it.
    if (m_pAreaMap && m_pAreaMap->m_pImageCtrl && m_pAreaMap->m_fScaleX > 0 && m_pAreaMap->m_fScaleY > 0)
        m_pAreaMap->m_pImageCtrl->MoveMarker(int(id), int(float(x) / m_pAreaMap->m_fScaleX),
                                             int(float(y) / m_pAreaMap->m_fScaleY));
}

void CLittleMapMgr::RemoveMarker(uint32_t id) {
    // A marker with that id on the area map is left in place.
    if (m_pLittleMap && m_pLittleMap->m_pImageCtrl)
        m_pLittleMap->m_pImageCtrl->m_Markers.Remove(int(id));
}

void CLittleMapMgr::NotifyAccountItems(int on) {
    if (!m_pLittleMap)
        return;
    if (m_pLittleMap->m_pMail)
        m_pLittleMap->m_pMail->SetBlink(on ? 1 : 0, kMailBlinkMs);
    m_pLittleMap->SetGiftNotice(on, kGiftDelayMs);
    uint32_t state = 0;
    // Brings the little map back if it is hidden, unless the own character's state keeps it
    // collapsed: flags 0x5 open it, 0x8 and 0xD do not. Without a scene or readable flags the
    // windows stay as they are.
    if (on && m_pScene && m_pScene->OwnStateFlags(&state) && !(state & kKeepCollapsed) &&
        !m_pLittleMap->IsVisible()) {
        // Closes an open area or world map first. It hides the strip too, which is why the strip
        // is shown again next.
        HideAll();
        ShowWindow(m_Strip.m_pWindow, 1);
        ShowWindow(m_pLittleMap, 1);
    }
}

// Uses m_pLittleMap without a test: OnDlgCommand calls it only after matching a non-null dialog to
// that pointer.
void CLittleMapMgr::OnLittleMapButton(int ctrlId) {
    switch (ctrlId) {
    case LittleMapDlg::kOnOffId:
        ShowStripOnly();
        break;
    case LittleMapDlg::kAreaId:
        WorldMapDlg::Show(m_pWorldMap, 0);
        ShowWindow(m_pLittleMap, 0);
        m_pLittleMap->HideNameTag();
        AreaMapDlg::Show(m_pAreaMap, 1);
        if (CUIGreenHand* help = CUIGreenHand::Instance())
            help->OnMapButton(kAreaMapHelp);
        break;
    case LittleMapDlg::kWorldId:
        WorldMapDlg::Show(m_pWorldMap, 1);
        ShowWindow(m_pLittleMap, 0);
        m_pLittleMap->HideNameTag();
        break;
    case LittleMapDlg::kAutoPathId:
        // Reported when the click closes the menu as well as when it opens it.
        if (CUIGreenHand* help = CUIGreenHand::Instance())
            help->OnMapButton(kAutoPathHelp);
        if (!m_pAutoPath)
            break;
        if (m_pAutoPath->IsVisible()) {
            HideAutoPath();
        } else {
            // Rebuilt at each opening, so the entries belong to the map entered last.
            m_pAutoPath->Rebuild(m_nMapId);
            ShowWindow(m_pAutoPath, 1);
        }
        break;
    default:
        break;
    }
}

void CLittleMapMgr::OnAreaMapButton(int ctrlId) {
    switch (ctrlId) {
    case AreaMapDlg::kOnOffId:
        // The strip has to be visible once the area map closes, since its button is the way back
        // to the little map.
        ShowWindow(m_Strip.m_pWindow, 1);
        AreaMapDlg::Show(m_pAreaMap, 0);
        break;
    case AreaMapDlg::kLittleMapId:
        AreaMapDlg::Show(m_pAreaMap, 0);
        ShowWindow(m_pLittleMap, 1);
        break;
    case AreaMapDlg::kWorldId:
        AreaMapDlg::Show(m_pAreaMap, 0);
        WorldMapDlg::Show(m_pWorldMap, 1);
        break;
    default:
        break;
    }
}

void CLittleMapMgr::OnWorldMapButton(int ctrlId) {
    switch (ctrlId) {
    case WorldMapDlg::kOnOffId:
        ShowWindow(m_Strip.m_pWindow, 1);
        WorldMapDlg::Show(m_pWorldMap, 0);
        break;
    case WorldMapDlg::kAreaId:
        WorldMapDlg::Show(m_pWorldMap, 0);
        AreaMapDlg::Show(m_pAreaMap, 1);
        break;
    case WorldMapDlg::kLittleMapId:
        WorldMapDlg::Show(m_pWorldMap, 0);
        // The area map is hidden as well, so of the three maps the little one alone remains.
        AreaMapDlg::Show(m_pAreaMap, 0);
        ShowWindow(m_pLittleMap, 1);
        break;
    default:
        break;
    }
}

int CLittleMapMgr::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (!dialog)
        return 0;
    // Only the control matters: the windows report clicks and the image
    // controls' pointer changes alike.
    if (dialog == m_Strip.m_pWindow) {
        // Shows the little map and does not toggle it; hiding is done by the little map's own
        // button.
        if (ctrlId == kStripButtonId)
            ShowWindow(m_pLittleMap, 1);
        return 1;
    }
    if (dialog == m_pLittleMap) {
        // The switch comes first, so the dialog's own handler sees the visibility that results
        // from the click. As the switch does not get the code, an image control must not share an
        // id with a button here, or moving the pointer over it would change windows.
        OnLittleMapButton(ctrlId);
        m_pLittleMap->OnCtrlNotify(code, ctrlId, ctrl);
        return 1;
    }
    if (dialog == m_pAreaMap) {
        OnAreaMapButton(ctrlId);
        m_pAreaMap->OnCtrlNotify(code, ctrlId, ctrl);
        return 1;
    }
    if (dialog == m_pWorldMap) {
        OnWorldMapButton(ctrlId);
        m_pWorldMap->OnCtrlNotify(code, ctrlId, ctrl);
        return 1;
    }
    // Reached by a dialog that is not, or no longer, one of the four compared above. The auto-path
    // menu is not among them, as its listener was removed in Create.
    return 0;
}
