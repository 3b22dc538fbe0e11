/*
 * Creates the small map window's controls from constant tables and feeds the map control with
 * positions turned from map units into image pixels. SetMap works out the two scales, and
 * SetPlayerPos, AddPlayerDot and AddGateMarker multiply by them at the moment of the call, so the
 * map has to be set before positions are given. Mouse moves and the map control's notifications
 * share m_bHoverTag, which decides when the name tag is placed again. Button notifications play a
 * sound, change the scene's display flags or call the scene.
 */
#include "client/dialogs/maps/LittleMapDlg.h"

#include <cstdio>
#include <cstring>

#include "base/ekRegistry.h"
#include "client/dialogs/maps/MapWidgets.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsNameTag.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Joined to the file names by literal concatenation, so it must stay a plain string literal; it is
// undefined again after the tables.
#define NAV "UIGame\\UINavigation\\"

// Indexed by marker kind, so the order carries the meaning. Kind 0 has no picture, which is why
// the loading loop starts at 1.
constexpr const char* kMarkerImages[MapImageCtrl::kMarkerKinds] = {
    nullptr,           NAV "Nv_npc.mgff",      NAV "NV_exit.mgff",      NAV "NV_dungeon.mgff",
    NAV "NV_portal.mgff", NAV "Nv_monster.mgff", NAV "Nv_gather.mgff",  NAV "Nv_hunter.mgff",
    NAV "Nv_mine.mgff",   NAV "Nv_Misc.mgff",    NAV "nv_weapon.mgff",  NAV "nv_potion.mgff",
    NAV "nv_armor.mgff",  NAV "nv_pet.mgff",     NAV "nv_banker.mgff",  NAV "nv_producer.mgff",
    NAV "nv_safe_area.mgff", NAV "nv_combat_area.mgff", NAV "nv_door.mgff", NAV "nv_market.mgff",
};

// By direction cell, row-major; the centre has none.
constexpr const char* kExits17[MapImageCtrl::kArrowCells] = {
    NAV "地图出口指示图标左上.mgff", NAV "地图出口指示图标上.mgff", NAV "地图出口指示图标右上.mgff",
    NAV "地图出口指示图标左.mgff",   nullptr,                     NAV "地图出口指示图标右.mgff",
    NAV "地图出口指示图标左下.mgff", NAV "地图出口指示图标下.mgff", NAV "地图出口指示图标右下.mgff",
};
// The same cells for gates of kind 16; gates of other kinds take the set above. SetArrows refuses
// a whole set that has a null anywhere but in the centre.
constexpr const char* kExits16[MapImageCtrl::kArrowCells] = {
    NAV "地图出口指示图标左上2.mgff", NAV "地图出口指示图标上2.mgff", NAV "地图出口指示图标右上2.mgff",
    NAV "地图出口指示图标左2.mgff",   nullptr,                      NAV "地图出口指示图标右2.mgff",
    NAV "地图出口指示图标左下2.mgff", NAV "地图出口指示图标下2.mgff", NAV "地图出口指示图标右下2.mgff",
};

// One button as data. The size serves as both width and height, and the images go to SetImages in
// the order they stand here.
struct ButtonRow {
    const char* name;
    int x, y, size, id;
    const char* images[4];
    const char* tip;
    int hotKey;  // 0: the tip alone
    // Chooses the class that is created. The mail and auto-path rows must keep it true, since
    // their pointers are cast to wsBlinkButton without a check.
    bool blink;
};

// Taken by index: rows 0 to 2 fill the on/off, area and world pointers and row 3 the mail pointer,
// so the order must match CreateControls.
const ButtonRow kButtons[] = {
    {"Boxbtn", 4, 3, 24, LittleMapDlg::kOnOffId,
     {NAV "boxbtn-normal.mgff", NAV "boxbtn-over.mgff", NAV "boxbtn-down.mgff", NAV "boxbtn-normal.mgff"},
     "STR_NAV_ONOFF", 18, false},
    {"Area", 8, 65, 18, LittleMapDlg::kAreaId,
     {NAV "area-normal.mgff", NAV "area-over.mgff", NAV "area-down.mgff", NAV "area-disable.mgff"},
     "STR_REGION_MAP", 19, false},
    {"Area", 21, 45, 18, LittleMapDlg::kWorldId,
     {NAV "world-normal.mgff", NAV "world-over.mgff", NAV "world-down.mgff", NAV "world-disable.mgff"},
     "STR_WORLDMAP", 20, false},
    {"AIB", 130, 45, 18, LittleMapDlg::kMailId,
     {NAV "accountitembar(normal).mgff", NAV "accountitembar(pass).mgff", NAV "accountitembar(down).mgff", nullptr},
     "STR_MAIL", 0, true},
};

const ButtonRow kAutoPathButton = {
    "AIB", 36, 158, 18, LittleMapDlg::kAutoPathId,
    {NAV "UIAutoPath\\AutoPathBtn(normal).mgff", NAV "UIAutoPath\\AutoPathBtn(pass).mgff",
     NAV "UIAutoPath\\AutoPathBtn(down).mgff", NAV "UIAutoPath\\AutoPathBtn(distable).mgff"},
    "STR_AUTOPATHBTN_TIP", 0, true};

// The four display choices in their order of creation.
const ButtonRow kDisplayButtons[4] = {
    {" ", 20, 141, 18, LittleMapDlg::kNamesAndRolesId,
     {NAV "roleandname(normal).mgff", NAV "roleandname(pass).mgff", NAV "roleandname(down).mgff",
      NAV "显示名字人物按钮(dis).mgff"},
     "STR_DISPLAY_TIP1", 0, false},
    {" ", 4, 107, 18, LittleMapDlg::kNamesOnlyId,
     {NAV "name(normal).mgff", NAV "name(pass).mgff", NAV "name(down).mgff", NAV "name(dis).mgff"},
     "STR_DISPLAY_TIP4", 0, false},
    {" ", 9, 126, 18, LittleMapDlg::kRolesOnlyId,
     {NAV "role(normal).mgff", NAV "role(pass).mgff", NAV "role(down).mgff", NAV "显示人物按钮(dis).mgff"},
     "STR_DISPLAY_TIP3", 0, false},
    {" ", 4, 88, 18, LittleMapDlg::kNoRolesId,
     {NAV "dis-roleandname(normal).mgff", NAV "dis-roleandname(pass).mgff", NAV "dis-roleandname(down).mgff",
      NAV "dis-roleandname(dis).mgff"},
     "STR_DISPLAY_TIP2", 0, false},
};

#undef NAV

// Compared with the whole event code in OnEvent, so it holds the key-down part and the scan code
// together.
constexpr uint32_t kEscapeDown = kInputKeyDown | kScanEscape;

}  // namespace

// Release leaves the name tag alone, so the tag is destroyed separately here.
LittleMapDlg::~LittleMapDlg() {
    Release();
    m_NameTag.Destroy();
}

// A failure returns at once and leaves in place what was already created.
int LittleMapDlg::Init() {
    m_pSound.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_pSound || !CreateControls())
        return 0;
    if (!m_NameTag.CreateMapTag(m_pManager, "LittleMapName"))
        return 0;
    return 1;
}

// Drops the sound reference and forgets the control pointers without deleting the controls.
// Afterwards setters such as SetMapName and AddPlayerDot find null and do nothing. The map id, the
// scales and m_pScene keep their values.
void LittleMapDlg::Release() {
    m_pSound.reset();
    m_pMapName = nullptr;
    m_pMail = m_pAutoPath = nullptr;
    m_pPosX = m_pPosY = nullptr;
    m_pOnOff = m_pArea = m_pWorld = nullptr;
    m_pBack = m_pFrame = nullptr;
    m_pImageCtrl = nullptr;
    for (wsButton*& b : m_pDisplay)
        b = nullptr;
    m_pGift = nullptr;
}

// Stops at the first control that cannot be created. Results of the image setters are not looked
// at, so a picture that fails to load does not make Init fail.
int LittleMapDlg::CreateControls() {
    m_pBack = TCreateControl<wsPicture>("BGImage", 0, 0, 10, 10);
    if (!m_pBack)
        return 0;
    m_pBack->SetImage("UIGame\\UINavigation\\navigation-bg4.mgff");
    m_pMapName = TCreateControl<wsLabel>("MapName", 32, 9, 155, 7);
    if (!m_pMapName)
        return 0;
    m_pMapName->SetTextColor(0xFF80);

    m_pImageCtrl = TCreateControl<MapImageCtrl>("MapImagectrl", 23, 42, 128, 124, kImageCtrlId);
    if (!m_pImageCtrl)
        return 0;
    m_pImageCtrl->SetPlayerImage("UIGame\\UINavigation\\NV_player.mgff");
    for (int kind = 1; kind < MapImageCtrl::kMarkerKinds; ++kind)
        m_pImageCtrl->SetMarkerImage(kind, kMarkerImages[kind]);
    m_pImageCtrl->SetDotImages("UIGame\\UINavigation\\family.mgff", "UIGame\\UINavigation\\enemy.mgff");
    m_pImageCtrl->SetMask("UIGame\\UINavigation\\小地图遮罩.mgff");
    m_pImageCtrl->SetExitImages(kExits17);
    m_pImageCtrl->SetExitImages2(kExits16);

    m_pFrame = TCreateControl<wsPicture>("Image", 19, 40, 1, 1);
    if (!m_pFrame)
        return 0;
    m_pFrame->SetImage("UIGame\\UINavigation\\navigation-bg.mgff");

    // Builds one button from its row; null means the creation failed and nothing was set.
    auto make = [this](const ButtonRow& row) -> wsButton* {
        wsButton* b = row.blink ? TCreateControl<wsBlinkButton>(row.name, row.x, row.y, row.size, row.size, row.id)
                                : TCreateControl<wsButton>(row.name, row.x, row.y, row.size, row.size, row.id);
        if (!b)
            return nullptr;
        b->SetImages(row.images[0], row.images[1], row.images[2], row.images[3]);
        if (!row.blink)
            b->SetPressOffset(0);
        // With a hot key, as 18 on the on/off button, MapButtonTip makes the tip from the text key
        // and that number; 0 takes the game string as it is.
        b->SetTipText(row.hotKey ? MapButtonTip(row.tip, row.hotKey).c_str() : GetGameStringByKey(row.tip));
        return b;
    };
    wsButton** slots[] = {&m_pOnOff, &m_pArea, &m_pWorld};
    for (int i = 0; i < 3; ++i)
        if (!(*slots[i] = make(kButtons[i])))
            return 0;
    // A null from make stays null through the cast, so the check below still works.
    m_pMail = static_cast<wsBlinkButton*>(make(kButtons[3]));
    if (!m_pMail)
        return 0;
    m_pGift = TCreateControl<NoticeAnimPicture>("Gifteffect", 130, 45, 16, 16);
    if (!m_pGift)
        return 0;
    m_pGift->SetImage("UIGame\\UINavigation\\gifteffect.mgff");
    // Started and stopped at once, so the effect waits for SetGiftNotice to start it.
    m_pGift->Start(0);
    m_pGift->Stop();
    m_pAutoPath = static_cast<wsBlinkButton*>(make(kAutoPathButton));
    if (!m_pAutoPath)
        return 0;
    for (const ButtonRow& row : kDisplayButtons) {
        wsButton* b = make(row);
        if (!b)
            return 0;
        // The table's ids run 325, 328, 327, 326, so the slot comes from the id and not from the
        // row: the second row lands in slot 3. ChooseDisplay relies on slot i holding id 325 + i.
        m_pDisplay[row.id - kNamesAndRolesId] = b;
    }
    // The first choice shows as taken whatever the flags are.
    m_pDisplay[0]->Disable(1);

    if (!CreateMapCoordBars(this, {{"Mapx", 30, 30}, {"Mapy", 86, 30}}, 77, 11, {&m_pPosX, &m_pPosY}))
        return 0;
    return 1;
}

void LittleMapDlg::SetMap(int mapId) {
    if (mapId == m_nMapId)
        return;
    // Map 12 gives lmap\MAP00012.mgff. The widest int takes 11 characters with its sign, which
    // makes 25 bytes with the terminator, so the name is not cut.
    char path[29];
    std::snprintf(path, sizeof path, "lmap\\MAP%05d.mgff", mapId);
    // Cleared first, so that after a failed load positions scale to 0 and not by the previous
    // map's factors.
    m_fScaleX = m_fScaleY = 0.0f;
    if (m_pImageCtrl && m_pImageCtrl->SetMapImage(path) == 1 && m_pImageSource) {
        int iw = 0, ih = 0, mw = 0, mh = 0;
        m_pImageSource->GetFrameSize(m_pImageCtrl->m_nMapImage, &iw, &ih);
        if (m_pScene)
            m_pScene->MapSize(&mw, &mh);
        // A map of no size gives no scales: everything stays at the origin.
        if (mw > 0 && mh > 0) {
            // An image 512 wide for a map 2048 wide gives 0.25, so map x 800 lies at image x 200.
            // The casts keep integer division from cutting the quotient to 0.
            m_fScaleX = float(iw) / float(mw);
            m_fScaleY = float(ih) / float(mh);
        }
    }
    // Stored after a failed load too, so asking for the same id again returns at once without
    // another try.
    m_nMapId = mapId;
}

void LittleMapDlg::SetMapName(const char* name) {
    if (m_pMapName && name)
        m_pMapName->SetName(name);
}

void LittleMapDlg::SetPlayerPos(int x, int y) {
    // Checked before anything changes, so the coordinate bars, the stored position and the map's
    // centre stay in step.
    if (x < 0 || x > 99999 || y < 0 || y > 99999)
        return;
    if (m_pPosX)
        m_pPosX->SetValue(x);
    if (m_pPosY)
        m_pPosY->SetValue(y);
    m_nPlayerX = x;
    m_nPlayerY = y;
    if (m_pImageCtrl)
        m_pImageCtrl->CenterOn(int(float(x) * m_fScaleX), int(float(y) * m_fScaleY));
}

// The position is scaled once, here, so dots already added do not follow a later change of scale.
// A player added twice has two dots; the list has to be cleared before a new round.
void LittleMapDlg::AddPlayerDot(int x, int y, int playerId, int extra, int highlight) {
    if (!m_pImageCtrl)
        return;
    SMapPlayerDot dot;
    dot.x = int(float(x) * m_fScaleX);
    dot.y = int(float(y) * m_fScaleY);
    dot.playerId = playerId;
    dot.extra = extra;
    dot.highlight = highlight;
    m_pImageCtrl->m_Players.push_back(dot);
    // The list is filled from outside the control, so the flag has to be set here; without it a
    // masked map would go on showing its old buffer.
    m_pImageCtrl->m_Markers.m_bDirty = 1;
}

// Takes away the points of AddPathPoint too, as both go into one list.
void LittleMapDlg::ClearPlayerDots() {
    if (!m_pImageCtrl)
        return;
    m_pImageCtrl->m_Players.clear();
    m_pImageCtrl->m_Markers.m_bDirty = 1;
}

// The id becomes the dot's playerId, kind its extra and sameFamily its highlight, which picks the
// friend dot when it is not 0.
void LittleMapDlg::AddPathPoint(uint32_t id, int kind, int sameFamily, int x, int y) {
    AddPlayerDot(x, y, int(id), kind, sameFamily);
}

// Gates are kept in image pixels like the player's own position, because the control subtracts one
// from the other to pick an edge arrow.
void LittleMapDlg::AddGateMarker(int kind, int x, int y) {
    if (!m_pImageCtrl)
        return;
    SMapGateMarker gate;
    gate.x = int(float(x) * m_fScaleX);
    gate.y = int(float(y) * m_fScaleY);
    gate.kind = kind;
    m_pImageCtrl->m_Exits.push_back(gate);
    m_pImageCtrl->m_Markers.m_bDirty = 1;
}

void LittleMapDlg::ClearGateMarkers() {
    if (!m_pImageCtrl)
        return;
    m_pImageCtrl->m_Exits.clear();
    m_pImageCtrl->m_Markers.m_bDirty = 1;
}

void LittleMapDlg::SetGiftNotice(int on, unsigned delayMs) {
    if (!m_pGift)
        return;
    if (on)
        m_pGift->Start(delayMs);
    else
        m_pGift->Stop();
}

// m_bHoverTag stays as it is, so a tag hidden this way does not come back while the same marker
// remains hovered.
void LittleMapDlg::HideNameTag() { m_NameTag.Show(0); }

// The tag is handled before the base call and so uses the hover index as the map control holds it
// at that moment.
int LittleMapDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return 0;
    // Reported as not handled, and the base class does not get to see it.
    if (code == kEscapeDown)
        return 0;
    if (code == kMouseMoved && m_pImageCtrl) {
        if (m_pImageCtrl->HasHoveredMarker()) {
            // The flag limits this to one placement for each hovered marker. When the mouse goes
            // straight from one marker to another, OnCtrlNotify clears it so that the tag is moved
            // and renamed.
            if (!m_bHoverTag && m_NameTag.GetWindow() && m_pManager) {
                int mx = 0, my = 0;
                m_pImageCtrl->GetHoveredMarkerPos(&mx, &my);
                const char* name = m_pImageCtrl->GetHoveredMarkerName();
                const int length = int(std::strlen(name));
                wsDialogBase* tag = m_NameTag.GetWindow();
                // The length is in bytes, and each moves the tag 3 pixels left: a 10-byte name
                // starts 30 pixels left of the marker and 20 above it.
                m_pManager->MoveWindow(tag, mx - 3 * length, my - 20, tag->Width(), tag->Height(), 0);
                if (wsNameTag* label = m_NameTag.GetTag()) {
                    label->SetTextColor(kTagColour);
                    label->SetText(name);
                }
                m_NameTag.Show(1);
                m_bHoverTag = 1;
            }
        } else {
            m_bHoverTag = 0;
            m_NameTag.Show(0);
        }
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void LittleMapDlg::PlaySound(const char* file) {
    if (m_pSound)
        m_pSound->PlaySound(file, 0);
}

// Changes a few bits of the scene's flags and leaves the rest. From 0x21, roles only gives 0x60;
// names only then gives 0x41, since 0x40 is touched by the roles-only case alone.
void LittleMapDlg::ChooseDisplay(int buttonId) {
    uint32_t flags = m_pScene ? m_pScene->DisplayFlags() : 0;
    switch (buttonId) {
    case kNamesAndRolesId:
        flags |= 0x21;
        break;
    case kNoRolesId:
        flags &= ~0x21u;
        break;
    case kRolesOnlyId:
        flags = (flags & ~0x1u) | 0x60;
        break;
    // This is kNamesOnlyId, the one id left of the four that OnCtrlNotify passes on.
    default:
        flags = (flags & ~0x20u) | 0x1;
        break;
    }
    if (m_pScene)
        m_pScene->SetDisplayFlags(flags);
    // The chosen button is disabled and the others enabled, so the four act as one choice. This
    // happens without a scene as well.
    for (int i = 0; i < 4; ++i)
        if (m_pDisplay[i])
            m_pDisplay[i]->Disable(kNamesAndRolesId + i == buttonId ? 1 : 0);
}

// The control id is looked at first; the notification code counts just for ids without a case of
// their own, such as the map control's.
void LittleMapDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kOnOffId:
        // As the map manager leaves it: still shown opens, hidden closes.
        PlaySound(IsVisible() ? kOpenSound : kCloseSound);
        return;
    case kAreaId:
    case kWorldId:
        PlaySound(kOpenSound);
        return;
    case kNamesAndRolesId:
    case kNoRolesId:
    case kRolesOnlyId:
    case kNamesOnlyId:
        ChooseDisplay(ctrlId);
        return;
    case kMailId:
        if (m_pScene)
            m_pScene->ToggleAccountItemBar();
        return;
    default:
        break;
    }
    // The hovered marker changed, so the next mouse move may place the tag again.
    if (code == kMapMarkerHoverChanged) {
        m_bHoverTag = 0;
    } else if (code == kMapImageLeft) {
        m_NameTag.Show(0);
    }
}
