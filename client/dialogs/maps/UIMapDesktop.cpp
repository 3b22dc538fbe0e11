/*
 * Builds the function bar of the map scene from two tables, one describing the icons and one
 * giving their places. Build makes the window and a control for each table row, keeps pointers to
 * the three that can show an alert, and ends in Layout. Layout picks the small or big bar by
 * screen width, moves the window to the corner and then sets every icon's rectangle from the bar's
 * new position. The alert setters do nothing while their icon is absent, as before Create or after
 * Destroy.
 */
#include "client/dialogs/maps/UIMapDesktop.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/maps/DesktopButtons.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/shell/text/GameString.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char* const kSmallBar = "UIGame\\UIMapDesktop\\mapDesktop.mgff";
const char* const kBigBar = "UIGame\\UIMapDesktop\\mapDesktopBig.mgff";
const char* const kFolder = "UIGame\\UIMapDesktop\\";

// Selects the class Build makes: kGroup a DesktopButtonGroup, kList a wsButtonList, kSingle a
// DesktopButton and kPlain a wsButton. Only kGroup and kSingle can take an alert image.
enum Kind { kGroup, kList, kSingle, kPlain };

// One icon of a control: its normal and hover image stems (the hover one
// also pressed) and whether its disabled image is the normal one; a tip's
// key and hot-key command.
struct Icon {
    const char* normal;
    const char* hover;
    // Read for groups and lists only; single and plain buttons get no disabled image.
    bool disabledIsNormal;
    const char* tipKey;
    int command;
};

struct Control {
    int id;
    const char* name;
    Kind kind;
    // Creation positions only: Layout replaces them at the end of Build with those of kBarPlaces.
    int x, y;
    int count;
    // Only the first count entries are read; the others stay zeroed, with null stems.
    Icon icons[3];
    const char* alert;  // of icon 0
};

// Each id here needs a row in kBarPlaces too, as Layout finds controls by id and a control without
// a row would not be moved with the bar.
const Control kBarControls[UIMapDesktop::kControls] = {
    {500, "attribute", kGroup, 0, -17, 2,
     {{"propBG", "prop", false, "STR_PERSON_PROP", 2}, {"petBG", "pet", false, "STR_PET", 8}},
     "UIGame\\UIMapDesktop\\attribnorm.mgff"},
    {501, "item", kGroup, 40, -17, 3,
     {{"itemBG", "item", false, "STR_EQU_ITEM", 4},
      {"tradeBG", "trade", false, "STR_INVIST_TRADE", 11},
      {"sellBG", "sell", false, "STR_STALL", 12}},
     nullptr},
    {502, "magic", kGroup, 80, -17, 2,
     {{"magicBG", "magic", false, "STR_SKILL_MAGIC", 5}, {"productBG", "product", false, "STR_MAKE", 14}},
     nullptr},
    {503, "task", kSingle, 118, -17, 1, {{"taskBG", "task", false, "STR_TASK_INFO", 6}},
     "UIGame\\UIMapDesktop\\tasknorm.mgff"},
    {507, "goodfriend", kList, 156, -17, 2,
     {{"goodfriendBG", "goodfriend", false, "STR_FRIENDPANEL", 15},
      {"addGoodfriendBG", "addGoodfriend", false, "STR_ADDFRIEND_TIP", 16}},
     nullptr},
    {504, "team", kGroup, 194, -17, 2,
     {{"teamBG", "team", false, "STR_TEAM_MANAGER", 9}, {"familyBG", "family", false, "STR_FAMILY_INFO_TIP", 10}},
     "UIGame\\UIMapDesktop\\teamnorm.mgff"},
    {505, "Relation", kSingle, 232, -17, 1, {{"relationBG", "relation", false, "STR_RELATION", 3}}, nullptr},
    {506, "shopping", kPlain, 270, -15, 1, {{"shoppingbg", "shopping", false, "STR_SM", 13}}, nullptr},
    {508, "sysmenu", kList, 308, -17, 2,
     {{"systemBG", "system", true, "STR_SYSINFO", 1}, {"helpBG", "help", true, "STR_OP_MAN", 17}}, nullptr},
};

// The icons' x by control, for the small and the big bar.
struct Place {
    // Offsets from the bar's left edge, not screen positions.
    int id, narrow, wide;
};
const Place kBarPlaces[UIMapDesktop::kControls] = {
    {500, 14, 31},   {501, 56, 73},   {502, 94, 111},  {503, 129, 146}, {507, 170, 187},
    {504, 208, 225}, {505, 246, 263}, {506, 285, 302}, {508, 322, 339},
};

std::string Path(const char* stem) { return std::string(kFolder) + stem + ".mgff"; }

}  // namespace

std::string UIMapDesktop::Tip(const char* key, int command) {
    return std::string(GetGameLineText(key)) + " " + CHotKeyTable::GetMainTable().GetKeyText(command);
}

int UIMapDesktop::Create(wsWndMgr* manager, int width, int height, IDlgListener* listener) {
    m_pManager = manager;
    m_nWidth = width;
    m_nHeight = height;
    if (!Build()) {
        Destroy();
        return 0;
    }
    // Set only after Build, since the window does not exist earlier.
    m_pWindow->m_pListener = listener;
    return 1;
}

int UIMapDesktop::Build() {
    // This size holds only until Layout, which resizes the bar to 367 by 28 or 384 by 30.
    const WindowRow bar{"MapDesktop", FromEnd(-350), FromEnd(-28), 350, 28, 0, kAnchorRight | kAnchorBottom,
                        kSmallBar, {}};
    m_pWindow = MakeWindow<wsDialogBase>(m_pManager, bar, m_nWidth, m_nHeight);
    if (!m_pWindow)
        return 0;
    for (const Control& c : kBarControls) {
        std::string tips;
        // One tip serves the whole control, with a line per icon: the three icons of "item" give
        // three lines joined by two line breaks.
        for (int i = 0; i < c.count; ++i) tips += (i ? "\n" : "") + Tip(c.icons[i].tipKey, c.icons[i].command);
        const Icon& first = c.icons[0];
        if (c.kind == kGroup || c.kind == kList) {
            wsButtonList* list =
                c.kind == kGroup
                    ? m_pWindow->TCreateControl<DesktopButtonGroup>(c.name, c.x, c.y, kIconSize, kIconSize, c.id)
                    : m_pWindow->TCreateControl<wsButtonList>(c.name, c.x, c.y, kIconSize, kIconSize, c.id);
            if (!list)
                return 0;
            list->SetButtonCount(c.count);
            for (int i = 0; i < c.count; ++i) {
                const Icon& icon = c.icons[i];
                const std::string normal = Path(icon.normal), hover = Path(icon.hover);
                list->SetButtonImages(i, normal.c_str(), hover.c_str(), hover.c_str(),
                                      icon.disabledIsNormal ? normal.c_str() : nullptr);
            }
            list->SetPressOffset(1);
            list->SetTipText(tips.c_str());
            // The cast is null for a plain list, which therefore never gets an alert. Any group
            // other than the property one is stored as the team group, so a third group with an
            // alert would need a slot of its own here.
            if (auto* group = dynamic_cast<DesktopButtonGroup*>(list); group && c.alert) {
                group->SetAlertImage(0, c.alert);
                (c.id == kPropertyId ? m_pProperty : m_pTeam) = group;
            }
            continue;
        }
        wsButton* button = c.kind == kSingle
                               ? m_pWindow->TCreateControl<DesktopButton>(c.name, c.x, c.y, kIconSize, kIconSize, c.id)
                               : m_pWindow->TCreateControl<wsButton>(c.name, c.x, c.y, kIconSize, kIconSize, c.id);
        if (!button)
            return 0;
        const std::string normal = Path(first.normal), hover = Path(first.hover);
        button->SetImages(normal.c_str(), hover.c_str(), hover.c_str(), nullptr);
        button->SetPressOffset(1);
        button->SetTipText(tips.c_str());
        // There is one slot for single buttons: a second one with an alert image would replace the
        // task button in it.
        if (auto* single = dynamic_cast<DesktopButton*>(button); single && c.alert) {
            single->SetAlertImage(c.alert);
            m_pTask = single;
        }
    }
    // The icons are placed for the manager's current desktop, not for the width and height given
    // to Create.
    const ekRect desk = m_pManager->GetDesktopRect();
    Layout(desk.right - desk.left, desk.bottom - desk.top);
    return 1;
}

void UIMapDesktop::Destroy() {
    DestroyHeldWindow(m_pManager, m_pWindow);
    m_pSecond = nullptr;
    // These point at controls of the destroyed bar, so they are cleared along with it.
    m_pProperty = m_pTeam = nullptr;
    m_pTask = nullptr;
}

void UIMapDesktop::Layout(int width, int height) {
    if (!m_pManager || !m_pManager->IsWindow(m_pWindow))
        return;
    // A width of 799 is narrow, 800 is wide. At 1024 by 768 the bar is 384 by 30 with its corner
    // at (640, 738), and icon 500 goes to x = 640 + 31 = 671, y = 738 - 17 = 721.
    const bool narrow = width < kWideFrom;
    const int w = narrow ? 367 : 384, h = narrow ? 28 : 30;
    m_pManager->MoveWindow(m_pWindow, width - w, height - h, w, h, -1);
    m_pWindow->SetBackImage(narrow ? kSmallBar : kBigBar);
    // Read after MoveWindow, because the icons are placed relative to the bar's new rectangle.
    const ekRect& bar = m_pWindow->m_tWndRect;
    for (const Place& p : kBarPlaces) {
        wsControl* c = m_pWindow->GetControl(p.id);
        if (!c)
            continue;
        const int x = bar.left + (narrow ? p.narrow : p.wide), y = bar.top - kIconRise;
        // Written straight into the control as screen coordinates, which is why each Layout has to
        // set them anew.
        c->m_tWndRect = ekRect{x, y, x + kIconSize, y + kIconSize};
    }
}

void UIMapDesktop::SetPropertyAlert(int flag) {
    // The 0 is the icon's index in the group, the same one that got the alert image in Build.
    if (m_pProperty)
        m_pProperty->SetAlert(0, flag);
}

void UIMapDesktop::SetTeamAlert(int flag) {
    if (m_pTeam)
        m_pTeam->SetAlert(0, flag);
}

void UIMapDesktop::SetTaskAlert(int flag) {
    if (m_pTask)
        m_pTask->SetAlert(flag);
}
