/*
 * Shows the world map window with its corner buttons and a separate name tag. Init builds the
 * controls, creates the tag, fits the layout to the desktop and fetches the audio interface, in
 * that order. OnEvent then turns presses and mouse moves over the image into cursor changes on
 * m_pScene, and OnCtrlNotify answers the image's own notification by ending a drag and clearing
 * the pick.
 */
#include "client/dialogs/maps/WorldMapDlg.h"

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

struct Layout {
    int w, h;
    const char* background;
    int ctrlW, ctrlH;
};
// The two sets are chosen by desktop width in OnDesktopResize. The image control's offset, kCtrlX
// and kCtrlY, is the same in both.
const Layout kSmall{513, 378, "UIGame\\UINavigation\\area-bg640x480.mgff", 501, 337};
const Layout kLarge{666, 503, "UIGame\\UINavigation\\area-bg2.mgff", 628, 462};
constexpr int kCtrlX = 34, kCtrlY = 35;

}  // namespace

WorldMapDlg::~WorldMapDlg() {
    Release();
    m_NameTag.Destroy();
}

// Returns 1 only if the controls, the name tag and the published audio interface are all there. A
// failure returns at once and leaves what was already built to Release and the destructor.
int WorldMapDlg::Init() {
    if (!CreateControls())
        return 0;
    if (!m_NameTag.CreateMapTag(m_pManager, "WorldMapName"))
        return 0;
    if (m_pManager) {
        const ekRect& desktop = m_pManager->GetDesktopRect();
        // The controls were created with the large sizes, so a small desktop needs this pass
        // before the first show.
        OnDesktopResize(desktop.right - desktop.left, desktop.bottom - desktop.top);
    }
    m_pSound.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    return m_pSound ? 1 : 0;
}

// Control pointers are only cleared here, not deleted. The other methods test them for null.
void WorldMapDlg::Release() {
    m_pSound.reset();
    m_pMapName = nullptr;
    m_pOnOff = m_pArea = m_pLittleMap = nullptr;
    m_pBack = nullptr;
    m_pImageCtrl = nullptr;
}

int WorldMapDlg::CreateControls() {
    m_pBack = TCreateControl<wsPicture>("Image", 0, 0, 10, 10);
    if (!m_pBack)
        return 0;
    m_pBack->SetImage(kLarge.background);
    m_pImageCtrl = TCreateControl<WorldMapImageCtrl>("MapImagectrl", kCtrlX, kCtrlY, kLarge.ctrlW, kLarge.ctrlH,
                                                     kImageCtrlId);
    if (!m_pImageCtrl)
        return 0;
    const MapCornerButton buttons[3] = {
        {"Boxbtn", 4, 3, 23, kOnOffId,
         {"UIGame\\UINavigation\\boxbtn-normal.mgff", "UIGame\\UINavigation\\boxbtn-over.mgff",
          "UIGame\\UINavigation\\boxbtn-down.mgff", nullptr},
         "STR_NAV_ONOFF", 18},
        {"Navigation", 7, 31, 18, kLittleMapId,
         {"UIGame\\UINavigation\\navigation-normal.mgff", "UIGame\\UINavigation\\navigation-over.mgff",
          "UIGame\\UINavigation\\navigation-down.mgff", "UIGame\\UINavigation\\navigation-disable.mgff"},
         "STR_NAV_MAP", 18},
        {"Area", 7, 54, 18, kAreaId,
         {"UIGame\\UINavigation\\area-normal.mgff", "UIGame\\UINavigation\\area-over.mgff",
          "UIGame\\UINavigation\\area-down.mgff", "UIGame\\UINavigation\\area-disable.mgff"},
         "STR_REGION_MAP", 19},
    };
    // Paired by position with the buttons above, so reordering one array means reordering the
    // other.
    wsButton** slots[3] = {&m_pOnOff, &m_pLittleMap, &m_pArea};
    if (!CreateMapCornerButtons(this, buttons, slots, 3))
        return 0;
    m_pMapName = TCreateControl<wsLabel>("MapName", 32, 9, 155, 7);
    if (!m_pMapName)
        return 0;
    m_pMapName->m_nTextSize = 14;
    m_pMapName->SetTextColor(ekRgb888To565(0xFFF000));
    return 1;
}

void WorldMapDlg::OnDesktopResize(int width, int height) {
    wsDialogBase::OnDesktopResize(width, height);
    // A desktop 640 wide gets the small layout, one 800 wide the large.
    const bool large = width >= 800;
    m_bLarge = large ? 1 : 0;
    const Layout& l = large ? kLarge : kSmall;
    if (m_pManager)
        m_pManager->MoveWindow(this, 0, 0, l.w, l.h, 0);
    if (m_pBack)
        m_pBack->SetImage(l.background);
    if (m_pImageCtrl) {
        // MoveBy takes a distance, so the control's present position is subtracted from its
        // target. With the window at 0 and the control at 10, it moves by 24 to reach 34; a
        // repeated call moves it by 0. The window must be moved first, as the target is measured
        // from its corner.
        m_pImageCtrl->MoveBy(m_tWndRect.left + kCtrlX - m_pImageCtrl->m_tWndRect.left,
                             m_tWndRect.top + kCtrlY - m_pImageCtrl->m_tWndRect.top);
        m_pImageCtrl->SetSize(l.ctrlW, l.ctrlH);
    }
}

void WorldMapDlg::Refresh() {
    if (m_pMapName)
        m_pMapName->SetName(GetGameStringByKey("STR_WORLDMAP"));
    if (m_pImageCtrl)
        m_pImageCtrl->SetImage(kImage);
}

void WorldMapDlg::Show(WorldMapDlg* dialog, int show) {
    if (!dialog)
        return;
    // The tag is created through the window manager and not as a control of this dialog, so it is
    // hidden on its own.
    if (!show)
        dialog->HideNameTag();
    ShowDialogWindow(dialog, show);
}

int WorldMapDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = m_pImageCtrl && wsRect::Contains(x, y, &m_pImageCtrl->m_tWndRect);
    // The tests form one chain: a press that was taken is not tried as a move or as escape. Only
    // escape ends the event here; the rest still reaches the base class so that the controls get
    // it.
    if (MapImagePress(m_pScene, code, inside)) {
        // The cursor follows the press.
    } else if (code == kMouseMoved && inside) {
        if (m_pScene)
            m_pScene->SetMapPointer(kPickOverMap, kCursorNormal);
    } else if (MapEscapeToButton(this, code, kLittleMapId)) {
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void WorldMapDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    PlayMapButtonSound(m_pSound.get(), ctrlId, IsVisible(), kOnOffId, {kAreaId, kLittleMapId});
    if (code == kMapImageLeft) {
        if (m_pScene) {
            // The drag is ended before the pointer is set back to the normal cursor with no pick,
            // and the tag goes too, so nothing from the map lingers.
            m_pScene->EndCursorDrag();
            m_pScene->SetMapPointer(kPickNone, kCursorNormal);
        }
        HideNameTag();
    }
}
