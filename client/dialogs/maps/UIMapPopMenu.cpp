/*
 * Creates the map's popup menu, decides which of its rows are offered, and shows or hides it. The
 * static functions work on a holder that keeps the window, its manager, the client, the target's
 * id and an optional judge. Create must succeed before ShowAt has any effect, and SetTarget should
 * come before ShowAt because the judge is asked about the stored target.
 */
#include "client/dialogs/maps/UIMapPopMenu.h"

#include <string>

#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The four images of a row: normal, hover, pressed (the normal one) and
// disabled, named from the row's stem.
struct MenuRow {
    const char* stem;
    // Kept per row because the file names differ: row 4 needs "TeamRequestDisable.mgff", the
    // others end in "Disabled".
    const char* disabled;
};
constexpr MenuRow kRows[UIMapPopMenu::kItemCount] = {
    {"Lookup", "Disabled"},   {"Trade", "Disabled"},  {"SendMsg", "Disabled"},
    {"Team", "Disabled"},     {"TeamRequest", "Disable"}, {"AddGoodFirend", "Disabled"},
    {"JFamily", "Disabled"},  {"PK", "Disabled"},     {"Watch", "Disabled"},
};
const char* const kFolder = "UIGame\\UIMapPopMenu\\";

bool Build(MapPopMenuWnd* menu) {
    const ekRect first{0, 0, UIMapPopMenu::kItemWidth, UIMapPopMenu::kItemHeight};
    if (!menu->CreateItems(wsPopupMenu::kStyleOwnImages, UIMapPopMenu::kItemCount, &first))
        return false;
    for (int i = 0; i < UIMapPopMenu::kItemCount; ++i) {
        const std::string stem = std::string(kFolder) + kRows[i].stem;
        const std::string normal = stem + "Normal.mgff";
        // The table index is also the item number, so reordering kRows would move the pictures
        // away from the numbers ShowAt hides.
        menu->SetItem(i, i, normal.c_str(), (stem + "Active.mgff").c_str(), normal.c_str(),
                      (stem + kRows[i].disabled + ".mgff").c_str(), 0);
    }
    menu->SetBackImages("UIGame\\UIMapPopMenu\\topborder.mgff", "UIGame\\UIMapPopMenu\\bottomborder.mgff");
    return true;
}

}  // namespace

int UIMapPopMenu::Create(CKelGameClient* client, wsWndMgr* manager, MapPopMenuHolder* holder, IDlgListener* listener) {
    if (!holder)
        return 0;
    // Stored before anything can fail, since Destroy needs the manager to remove a window that was
    // made but could not be filled.
    holder->m_pManager = manager;
    if (client && manager) {
        holder->m_pClient = client;
        holder->m_pWindow = manager->TCreateWindow<MapPopMenuWnd>("MapPopMenu", 0, kX, kY, kWidth, kHeight);
        if (holder->m_pWindow && Build(holder->m_pWindow)) {
            holder->m_pWindow->m_pListener = listener;
            return 1;
        }
    }
    holder->Destroy();
    return 0;
}

void UIMapPopMenu::SetTarget(MapPopMenuHolder* holder, int64_t id) {
    // A lower id is ignored and the previous target stays.
    if (holder && id >= kLowestTarget)
        holder->m_nTarget = id;
}

void UIMapPopMenu::ShowAt(MapPopMenuHolder* holder, int show) {
    if (!holder || !holder->m_pWindow)
        return;
    UIMapPopMenu* menu = holder->m_pWindow;
    // Without a judge the rows keep whatever state they had. With one, the four rows are decided
    // afresh on every call, before the menu is shown.
    if (IPopMenuJudge* judge = holder->m_pJudge) {
        const struct {
            int item;
            bool offered;
        } rows[] = {
            {kTeamRequest, judge->CheckNoPendingList() != 0},
            {kTeam, judge->CanInviteToTeam() != 0},
            {kFamily, judge->CanInviteToFamily() != 0},
            {kWatch, judge->IsTargetRestricted(uint64_t(holder->m_nTarget))},
        };
        for (const auto& row : rows) menu->SetItemHidden(row.item, row.offered ? 0 : 1);
    }
    menu->ShowMenu(show);
    if (holder->m_pManager)
        holder->m_pManager->TBringWindowToTop(menu);
}

int MapPopMenuWnd::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The menu's own handling goes first; Escape closes the menu only if that left it unhandled.
    if (UIMapPopMenu::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEscape))
        return 0;
    ShowMenu(0);
    return 1;
}

void MapPopMenuHolder::Destroy() {
    // The manager is asked first, so a window it no longer knows is not destroyed again. The
    // manager and the judge stay set.
    if (m_pManager && m_pWindow && m_pManager->IsWindow(m_pWindow))
        m_pManager->TDestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_pClient = nullptr;
    m_nTarget = 0;
}

int MapPopMenuHolder::IsShown() const { return m_pWindow && m_pWindow->IsVisible() ? 1 : 0; }

int MapPopMenuHolder::Contains(int x, int y) const {
    // Tests the rectangle alone, whether or not the menu is visible; IsShown answers that
    // separately.
    return m_pWindow && wsRect::Contains(x, y, &m_pWindow->m_tWndRect) ? 1 : 0;
}

void MapPopMenuHolder::Hide() {
    if (m_pWindow)
        m_pWindow->ShowMenu(0);
}
