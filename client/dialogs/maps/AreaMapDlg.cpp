/*
 * Shows the map of an area with its markers, the player's place and path, and turns right clicks
 * into walks. Three coordinate spaces meet here: the views turn screen points into image pixels,
 * and m_fScaleX and m_fScaleY, map units per image pixel, turn those into map units. SetMap comes
 * before SetPlayerPos and AddMarker, since it loads the image, sets the scales and clears what
 * belonged to the last map. m_pWalk answers for the map's size, the path and the walking; it may
 * be null, and then no walk starts.
 */
#include "client/dialogs/maps/AreaMapDlg.h"

#include <cstdio>

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "client/shell/text/GameString.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Indexed by marker kind. Kind 0 has no image, so the loop that hands these to the image control
// starts at 1.
constexpr const char* kMarkerImages[AreaMapImageCtrl::kMarkerKinds] = {
    nullptr,
    "UIGame\\UINavigation\\Nv_npc.mgff",
    "UIGame\\UINavigation\\NV_exit.mgff",
    "UIGame\\UINavigation\\NV_dungeon.mgff",
    "UIGame\\UINavigation\\NV_portal.mgff",
    "UIGame\\UINavigation\\Nv_monster.mgff",
    "UIGame\\UINavigation\\Nv_gather.mgff",
    "UIGame\\UINavigation\\Nv_hunter.mgff",
    "UIGame\\UINavigation\\Nv_mine.mgff",
    "UIGame\\UINavigation\\Nv_Misc.mgff",
    "UIGame\\UINavigation\\nv_weapon.mgff",
    "UIGame\\UINavigation\\nv_potion.mgff",
    "UIGame\\UINavigation\\nv_armor.mgff",
    "UIGame\\UINavigation\\nv_pet.mgff",
    "UIGame\\UINavigation\\nv_banker.mgff",
    "UIGame\\UINavigation\\nv_producer.mgff",
    "UIGame\\UINavigation\\nv_safe_area.mgff",
    "UIGame\\UINavigation\\nv_combat_area.mgff",
    "UIGame\\UINavigation\\nv_door.mgff",
    "UIGame\\UINavigation\\nv_market.mgff",
};

// What changes with the desktop's width. The arrow places are relative to the window's top-left.
struct Layout {
    int w, h;
    const char* background;
    int ctrlW, ctrlH;
    int arrows[4][2];  // top, bottom, left, right
};
const Layout kSmall{544, 382, "UIGame\\UINavigation\\area-bg640x480.mgff", 501, 337,
                    {{276, 30}, {276, 352}, {29, 164}, {515, 164}}};
const Layout kLarge{669, 503, "UIGame\\UINavigation\\area-bg2.mgff", 621, 453,
                    {{331, 30}, {331, 472}, {28, 245}, {640, 245}}};

}  // namespace

AreaMapDlg::~AreaMapDlg() {
    // Release only lets go of the controls and the sound; the name tag is destroyed separately.
    Release();
    m_NameTag.Destroy();
}

// The controls come first, because the resize moves them. A missing sound interface does not fail
// the dialog, while a missing control or name tag does.
int AreaMapDlg::Init() {
    if (!CreateControls())
        return 0;
    if (!m_NameTag.CreateMapTag(m_pManager, "AreaMapName"))
        return 0;
    if (m_pManager) {
        const ekRect& desktop = m_pManager->GetDesktopRect();
        // The controls are made at the large layout's places; this fits them to the real desktop.
        OnDesktopResize(desktop.right - desktop.left, desktop.bottom - desktop.top);
    }
    m_pSound.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    return 1;
}

void AreaMapDlg::Release() {
    m_pSound.reset();
    m_pMapName = nullptr;
    m_pPosX = m_pPosY = nullptr;
    m_pOnOff = m_pLittleMap = m_pWorld = nullptr;
    m_pBack = nullptr;
    for (HotSpotPicture*& a : m_pArrows)
        a = nullptr;
    m_pImageCtrl = nullptr;
    // -1 stands for no target and no position; SetPlayerPos accepts nothing below 0.
    m_nTargetX = m_nTargetY = -1;
    m_nCurrentX = m_nCurrentY = -1;
}

// Stops with 0 at the first control that cannot be made. Those made before it are not undone here,
// so their members stay set until Release.
int AreaMapDlg::CreateControls() {
    m_pBack = TCreateControl<wsPicture>("Image", 0, 0, 40, 40);
    if (!m_pBack)
        return 0;
    m_pBack->SetImage(kLarge.background);
    m_pMapName = TCreateControl<wsLabel>("MapName", 32, 9, 155, 7);
    if (!m_pMapName)
        return 0;
    m_pMapName->m_nTextSize = 14;
    m_pMapName->SetTextColor(0xFF80);
    auto* blink = TCreateControl<BlinkLabel>("msg", 279, 13, 96, 10);
    if (!blink)
        return 0;
    blink->SetName(GetGameStringByKey("STR_FINDPATH"));

    m_pImageCtrl = TCreateControl<AreaMapImageCtrl>("MapImagectrl", 34, 35, 621, 435, kImageCtrlId);
    if (!m_pImageCtrl)
        return 0;
    m_pImageCtrl->SetPlayerImage("UIGame\\UINavigation\\NV_player.mgff");
    for (int kind = 1; kind < AreaMapImageCtrl::kMarkerKinds; ++kind)
        m_pImageCtrl->SetMarkerImage(kind, kMarkerImages[kind]);
    m_pImageCtrl->SetPointImage("UIGame\\UINavigation\\areapoint.mgff");
    m_pImageCtrl->SetLabelImages("UIGame\\UINavigation\\b_left.mgff", "UIGame\\UINavigation\\b_center.mgff",
                                 "UIGame\\UINavigation\\b_right.mgff");

    auto* current = TCreateControl<wsChatOutput>("currpos", 40, 36, 80, 11);
    if (!current)
        return 0;
    current->SetFontEffects(1, 1, 1, 1);
    current->AppendText(GetGameStringByKey("STR_CURR_XY"));
    if (!CreateMapCoordBars(this, {{"MapPosx", 100, 36}, {"MapPosy", 160, 36}}, 70, 11, {&m_pPosX, &m_pPosY}))
        return 0;
    const struct {
        const char* name;
        const char* image;
    } arrows[4] = {
        {"moretop", "UIGame\\UINavigation\\指示图标(上).mgff"},
        {"morebottom", "UIGame\\UINavigation\\指示图标(下).mgff"},
        {"moreleft", "UIGame\\UINavigation\\指示图标(左).mgff"},
        {"moreright", "UIGame\\UINavigation\\指示图标(右).mgff"},
    };
    // The order top, bottom, left, right is shared with Layout::arrows and with the flags in
    // UpdateArrows; change all three together. The first two arrows are 25 x 20, the others 20 x
    // 25.
    for (int i = 0; i < 4; ++i) {
        const bool upright = i < 2;
        m_pArrows[i] = TCreateControl<HotSpotPicture>(arrows[i].name, kLarge.arrows[i][0], kLarge.arrows[i][1],
                                                      upright ? 25 : 20, upright ? 20 : 25);
        if (!m_pArrows[i])
            return 0;
        m_pArrows[i]->SetImage(arrows[i].image);
    }
    const MapCornerButton buttons[3] = {
        {"Boxbtn", 4, 3, 23, kOnOffId,
         {"UIGame\\UINavigation\\boxbtn-normal.mgff", "UIGame\\UINavigation\\boxbtn-over.mgff",
          "UIGame\\UINavigation\\boxbtn-down.mgff", nullptr},
         "STR_NAV_ONOFF", 18},
        {"Navigation", 7, 54, 18, kLittleMapId,
         {"UIGame\\UINavigation\\navigation-normal.mgff", "UIGame\\UINavigation\\navigation-over.mgff",
          "UIGame\\UINavigation\\navigation-down.mgff", "UIGame\\UINavigation\\navigation-disable.mgff"},
         "STR_NAV_MAP", 18},
        {"Area", 7, 31, 18, kWorldId,
         {"UIGame\\UINavigation\\world-normal.mgff", "UIGame\\UINavigation\\world-over.mgff",
          "UIGame\\UINavigation\\world-down.mgff", "UIGame\\UINavigation\\world-disable.mgff"},
         "STR_WORLDMAP", 20},
    };
    // Must keep the order of the buttons table, since the two are matched by position.
    wsButton** slots[3] = {&m_pOnOff, &m_pLittleMap, &m_pWorld};
    if (!CreateMapCornerButtons(this, buttons, slots, 3))
        return 0;
    return 1;
}

void AreaMapDlg::OnDesktopResize(int width, int height) {
    wsDialogBase::OnDesktopResize(width, height);
    // A desktop 800 wide takes the large layout, one of 799 the small.
    const bool large = width >= 800;
    m_bLarge = large ? 1 : 0;
    const Layout& l = large ? kLarge : kSmall;
    if (m_pImageCtrl) {
        // The window moves first, because the offsets below are taken from its m_tWndRect.
        if (m_pManager)
            m_pManager->MoveWindow(this, 0, 0, l.w, l.h, 0);
        if (m_pBack)
            m_pBack->SetImage(l.background);
        // MoveBy takes a distance, so this is the wanted place minus the present one. With the
        // window at 0, 0 and the control at 34, 35 it gives -2, -2; once in place it gives 0.
        const int dx = m_tWndRect.left + 32 - m_pImageCtrl->m_tWndRect.left;
        const int dy = m_tWndRect.top + 33 - m_pImageCtrl->m_tWndRect.top;
        m_pImageCtrl->MoveBy(dx, dy);
        m_pImageCtrl->SetSize(l.ctrlW, l.ctrlH);
        for (int i = 0; i < 4; ++i)
            if (m_pArrows[i])
                m_pArrows[i]->MoveBy(m_tWndRect.left + l.arrows[i][0] - m_pArrows[i]->m_tWndRect.left,
                                     m_tWndRect.top + l.arrows[i][1] - m_pArrows[i]->m_tWndRect.top);
        // Comes after the new size, which decides how much of the map lies out of sight.
        UpdateArrows();
    }
    // Kept in step even when there is no image control, because OnRightClick then converts through
    // this view.
    m_View.SetControl(m_tWndRect.left + 32, m_tWndRect.top + 33, l.ctrlW, l.ctrlH);
    m_View.CenterOn(m_View.m_nOwnX, m_View.m_nOwnY);
}

int AreaMapDlg::SetMap(int mapId, int isMaze, int mapIndex) {
    // The same map again changes nothing: the image, markers, target and path stay.
    if (mapId == m_nMapId)
        return 0;
    // These belong to the old map. A target left here could be walked to by GetAutoPathTarget at
    // the same numbers on the new one.
    m_nTargetX = m_nTargetY = -1;
    m_nCurrentX = m_nCurrentY = -1;
    ShowPath(false);
    if (m_pImageCtrl)
        m_pImageCtrl->ClearMarkers();
    // A maze uses this one shared image. The buffer also holds the longest numbered name: 8 + 3
    // characters, up to 11 for a 32-bit number, 5 for the ending and the terminator make 28.
    char path[29] = "areamap\\poolmap.mgff";
    // An index of -1 means that the map's own id names the image: id 42 gives Map00042, with index
    // 7 it is Map00007.
    if (!isMaze)
        std::snprintf(path, sizeof path, "areamap\\Map%05d.mgff", mapIndex == -1 ? mapId : mapIndex);
    m_ImagePath = path;
    int w = 0, h = 0;
    bool loaded = false;
    // The image control loads and measures the image itself. Without it the dialog loads the image
    // to learn its size.
    if (m_pImageCtrl) {
        loaded = m_pImageCtrl->SetMapImage(path) == 1;
        w = m_pImageCtrl->m_View.m_nImageW;
        h = m_pImageCtrl->m_View.m_nImageH;
    } else if (m_MapImage.Load(m_pManager, path) >= 1) {
        loaded = true;
        m_pManager->GetFrameSize(m_MapImage.Id(), &w, &h);
    }
    if (loaded) {
        // Without m_pWalk the map size stays 0, so both scales become 0 and no position or marker
        // is placed.
        int mapW = 0, mapH = 0;
        if (m_pWalk)
            m_pWalk->MapSize(&mapW, &mapH);
        SetImageSize(w, h, mapW, mapH);
    }
    // Remembered also when the image failed, so it is not retried.
    m_nMapId = mapId;
    m_bMaze = isMaze ? 1 : 0;
    if (m_pImageCtrl) {
        m_pImageCtrl->Recolor(0, -130, -20);
        m_pImageCtrl->m_bMaze = m_bMaze;
    }
    UpdateArrows();
    return 1;
}

void AreaMapDlg::SetMapName(const char* name) {
    if (m_pMapName)
        m_pMapName->SetName(name ? name : "");
}

void AreaMapDlg::SetImageSize(int imageW, int imageH, int mapW, int mapH) {
    // Keeps zero out of the divisions below; the earlier scales stay.
    if (imageW <= 0 || imageH <= 0)
        return;
    m_View.SetImageSize(imageW, imageH);
    // A map 2048 units wide on an image of 512 pixels gives 4, so image x 100 stands for map x
    // 400.
    m_fScaleX = float(mapW) / float(imageW);
    m_fScaleY = float(mapH) / float(imageH);
    if (m_pImageCtrl)
        m_pImageCtrl->SetScales(m_fScaleX, m_fScaleY);
}

void AreaMapDlg::SetPlayerPos(int x, int y) {
    // In a maze the path is taken off again with each position given, also when that position is
    // out of range.
    if (m_bMaze)
        ShowPath(false);
    // A position out of range is dropped whole: the numbers shown, the target and the view keep
    // the last good one.
    if (x < 0 || x > 99999 || y < 0 || y > 99999)
        return;
    if (m_pPosX)
        m_pPosX->SetValue(x);
    if (m_pPosY)
        m_pPosY->SetValue(y);
    m_nCurrentX = x;
    m_nCurrentY = y;
    // Arrival is an exact match. Clearing the target keeps GetAutoPathTarget from starting the
    // walk again.
    if (x == m_nTargetX && y == m_nTargetY)
        m_nTargetX = m_nTargetY = -1;
    // A map or image of no size gives no scales: nothing to place.
    if (m_fScaleX > 0 && m_fScaleY > 0) {
        const int px = int(float(x) / m_fScaleX), py = int(float(y) / m_fScaleY);
        // Map units divided by the scale are image pixels: x 400 at scale 4 is pixel 100. The
        // dialog's view and the control's are centred alike so that they agree.
        m_View.CenterOn(px, py);
        if (m_pImageCtrl)
            m_pImageCtrl->CenterOn(px, py);
    }
    UpdateArrows();
}

void AreaMapDlg::AddMarker(int kind, int objectId, const char* name, int x, int y) {
    // Written as not greater than 0, which also turns away a scale that is not a number. A marker
    // given before the scales are set is dropped, not kept for later.
    if (!name || !m_pImageCtrl || !(m_fScaleX > 0) || !(m_fScaleY > 0))
        return;
    m_pImageCtrl->AddMarker(name, objectId, kind, int(float(x) / m_fScaleX), int(float(y) / m_fScaleY));
    // Laid out again after each marker, so that the new label is placed along with those already
    // there.
    m_pImageCtrl->LayoutLabels();
}

void AreaMapDlg::UpdateArrows() {
    if (!m_pImageCtrl)
        return;
    // Up to 10 pixels scrolled off at the top or left does not count as more to see.
    const bool shown[4] = {m_pImageCtrl->ScrollY() > 10, m_pImageCtrl->MoreBelow(), m_pImageCtrl->ScrollX() > 10,
                           m_pImageCtrl->MoreRight()};
    for (int i = 0; i < 4; ++i)
        if (m_pArrows[i])
            m_pArrows[i]->Show(shown[i] ? 1 : 0);
}

// The dialog itself is the path source, with OwnPath supplying the waypoints; null takes the path
// off the map.
void AreaMapDlg::ShowPath(bool on) {
    if (m_pImageCtrl)
        m_pImageCtrl->SetPathSource(on ? this : nullptr);
}

void AreaMapDlg::OwnPath(std::vector<ekPointF>* waypoints) {
    // Emptied first, so without m_pWalk the caller gets no path instead of an old one.
    waypoints->clear();
    if (!m_pWalk)
        return;
    std::vector<std::pair<int, int>> points;
    m_pWalk->OwnPath(&points);
    for (const auto& p : points)
        waypoints->push_back({float(p.first), float(p.second)});
}

void AreaMapDlg::WalkTo(int x, int y) {
    if (!m_pWalk)
        return;
    // A refused walk still takes the target from whatever the path holds.
    m_pWalk->MoveOwnPlayerTo(x, y);
    ShowPath(true);
    m_nTargetX = m_nTargetY = -1;
    int endX = 0, endY = 0;
    // The end of the path becomes the target, not the point asked for, because SetPlayerPos tests
    // arrival by equality. Without an end there is no target.
    if (m_pWalk->OwnPathEnd(&endX, &endY)) {
        m_nTargetX = endX;
        m_nTargetY = endY;
    }
}

void AreaMapDlg::OnRightClick(int x, int y, int modifiers) {
    if (modifiers == 1 || m_bMaze)
        return;
    int px = 0, py = 0;
    if (m_pImageCtrl)
        m_pImageCtrl->ScreenToImage(x, y, &px, &py);
    else
        m_View.ScreenToImage(x, y, &px, &py);
    // Pixels times the scale are map units, with fractions cut off: pixel 120 at scale 4 is 480.
    WalkTo(int(float(px) * m_fScaleX), int(float(py) * m_fScaleY));
}

// One branch at most runs for an event, and MapImagePress is asked first. Afterwards the base
// class gets the event too, except for an escape passed on to the button, which ends here. A
// hidden dialog takes nothing.
int AreaMapDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = m_pImageCtrl && wsRect::Contains(x, y, &m_pImageCtrl->m_tWndRect);
    if (MapImagePress(m_pWalk, code, inside)) {
        // The cursor follows the press.
    } else if (code == kLButtonDrag) {
        // A drag can scroll the map, which changes what lies beyond its edges.
        UpdateArrows();
    } else if (code == kRButtonDown) {
        OnRightClick(x, y, int(modifiers));
    } else if (code == kMouseMoved && inside) {
        int px = 0, py = 0;
        if (m_pImageCtrl->ScreenToImage(x, y, &px, &py)) {
            // The text is data: formatted safely, then cut to the tip's 49.
            std::string tip = ekFormat(GetGameStringByKey("STR_MOUSE_XY"), int(float(px) * m_fScaleX),
                                       int(float(py) * m_fScaleY));
            if (tip.size() > kTipChars)
                tip.resize(kTipChars);
            m_pImageCtrl->SetTipText(tip.c_str());
            if (m_pWalk)
                m_pWalk->SetMapPointer(kPickOverMap, kCursorNormal);
        } else {
            // Inside the control but with no image point under the cursor: the old coordinates and
            // the pick state are taken back.
            m_pImageCtrl->SetTipText("");
            if (m_pWalk)
                m_pWalk->SetMapPointer(kPickNone, kCursorNormal);
        }
    } else if (MapEscapeToButton(this, code, kLittleMapId)) {
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void AreaMapDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    PlayMapButtonSound(m_pSound.get(), ctrlId, IsVisible(), kOnOffId, {kLittleMapId, kWorldId});
    if (code == kMapImageLeft) {
        // The mouse-move branch of OnEvent works only inside the map control, so the pointer state
        // it set is put back here.
        if (m_pWalk)
            m_pWalk->SetMapPointer(kPickNone, kCursorNormal);
        m_NameTag.Show(0);
    }
}

void AreaMapDlg::BindOwnPath() { ShowPath(true); }

// The path shown is read from the own record each frame, so re-binding
// after the records moved is binding the own path again.
void AreaMapDlg::BindTeamLeaderPath() { BindOwnPath(); }

void AreaMapDlg::ClearTarget() {
    m_nTargetX = m_nTargetY = -1;
}

// Besides giving out the target this starts the walk to it again and shows the path. It returns 0
// and does nothing when resuming is off, there is no target or the player already stands on it.
// Either out pointer may be null.
int AreaMapDlg::GetAutoPathTarget(int* x, int* y) {
    if (!m_bResumePath || m_nTargetX == -1 || m_nTargetY == -1 ||
        (m_nTargetX == m_nCurrentX && m_nTargetY == m_nCurrentY))
        return 0;
    if (x)
        *x = m_nTargetX;
    if (y)
        *y = m_nTargetY;
    // Unlike WalkTo, this keeps the target as it was, wherever the new path ends.
    if (m_pWalk)
        m_pWalk->MoveOwnPlayerTo(m_nTargetX, m_nTargetY);
    ShowPath(true);
    return 1;
}

// The path is bound before the window appears. Hiding leaves it bound but takes down the name tag,
// which is held apart from the dialog's controls.
void AreaMapDlg::Show(AreaMapDlg* dialog, int show) {
    if (!dialog)
        return;
    if (show)
        dialog->ShowPath(true);
    else
        dialog->m_NameTag.Show(0);
    ShowDialogWindow(dialog, show);
}
