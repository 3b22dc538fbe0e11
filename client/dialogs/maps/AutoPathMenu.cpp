/*
 * Runs a two-level menu built from the auto-path tables. Init loads the tables, Rebuild turns one
 * map's sorted entries into one main item per category, and OpenSubMenu fills a single reused
 * sub-menu with the entries of the chosen category. Main items carry the category id plus 1 and
 * sub-menu items the entry id, and these ids are what the notifications hand back to find the
 * entry again. m_MenuList is shared by all these steps, so Rebuild must run for the current map
 * before an item can open or walk anywhere.
 */
#include "client/dialogs/maps/AutoPathMenu.h"

#include <string>

#include "base/ekReport.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/AreaMapDlg.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char* const kDir = "UIGame\\UINavigation\\UIAutoPath\\";

std::string Path(const char* file) { return std::string(kDir) + file; }

}  // namespace

AutoPathMenu::~AutoPathMenu() { Release(); }

int AutoPathMenu::Init() {
    m_nAnchor = kAnchorHalfWidth;
    // Categories load first because the entries' category names are turned into ids while they are
    // read.
    if (!m_Tables.LoadCategories() || !m_Tables.LoadEntries())
        return 0;
    SetBackImages(Path("MainMenu(up).mgff").c_str(), Path("MainMenu(mid).mgff").c_str(),
                  Path("MainMenu(down).mgff").c_str());
    SetItemLayout(8, 3, 123, 18);
    SetItemSpacing(5);
    return 1;
}

void AutoPathMenu::Rebuild(int mapId) {
    RemoveAllItems();
    m_MenuList = m_Tables.EntriesOf(mapId);
    int previous = -1;
    // EntriesOf sorts by category, so comparing with the previous id is enough to make one item
    // per category. Later entries of the category keep mainItemId 0.
    for (SAutoPathMenuEntry& e : m_MenuList) {
        if (e.entry.categoryId == previous)
            continue;
        previous = e.entry.categoryId;
        const std::string caption = m_Tables.GetCategoryName(previous);
        // The 1 added keeps category 0 apart from mainItemId 0, which marks entries that are not
        // the first of their category.
        const int id = AddItem(caption.c_str(), previous + 1);
        // Without a window (tables alone) the item id is still the category's.
        e.mainItemId = id ? id : previous + 1;
        SetItemImages(id, Path("MainMenuItemBtn(normal).mgff").c_str(), Path("MainMenuItemBtn(pass).mgff").c_str(),
                      nullptr);
    }
}

void AutoPathMenu::OpenSubMenu(int itemId) {
    // The old sub-menu is emptied and hidden before the lookup, so an item without entries leaves
    // it closed.
    if (m_pSubMenu) {
        m_pSubMenu->RemoveAllItems();
        if (m_pSubMenu->IsVisible())
            m_pManager->ShowWindow(m_pSubMenu, 0);
        ekReport(0, "SubMenu Close");
    }
    const SAutoPathMenuEntry* first = nullptr;
    for (const SAutoPathMenuEntry& e : m_MenuList)
        if (e.mainItemId == itemId) {
            first = &e;
            break;
        }
    if (!first || !m_pManager)
        return;
    ekReport(0, "SubMenu Open");
    wsControl* item = GetControl(itemId);
    if (!item)
        return;
    const ekRect r = item->m_tWndRect;
    // Created on first use and kept until Release; later calls only refill and move it.
    if (!m_pSubMenu) {
        m_pSubMenu = m_pManager->TCreateWindow<wsMenuDlg>("autopathsubmenu", 0, r.right + 1, r.top, kSubMenuWidth, 10);
        if (!m_pSubMenu)
            return;
        m_pSubMenu->m_nAnchor = kAnchorRight;
        m_pSubMenu->SetNoTabCycle(1);
    }
    m_pSubMenu->SetBackImages(Path("SubMenu(up).mgff").c_str(), Path("SubMenu(mid).mgff").c_str(),
                              Path("SubMenu(down).mgff").c_str());
    m_pSubMenu->SetItemLayout(8, 5, 395, 19);
    m_pSubMenu->SetItemSpacing(4);
    m_pManager->ShowWindow(m_pSubMenu, 1);
    m_pSubMenu->m_pListener = this;
    int n = 0;
    for (const SAutoPathMenuEntry& e : m_MenuList) {
        // Undoes the 1 added in Rebuild: item 4 lists category 3.
        if (e.entry.categoryId != itemId - 1)
            continue;
        const std::string caption = e.entry.title + "-" + e.entry.name;
        // The entry's own id becomes the item id, which OnDlgCommand passes to ChooseEntry on a
        // click.
        const int id = m_pSubMenu->AddItem(caption.c_str(), e.entry.id);
        m_pSubMenu->SetItemImages(id, Path("SubMenuItemBtn(normal).mgff").c_str(),
                                  Path("SubMenuItemBtn(pass).mgff").c_str(), nullptr);
        m_pSubMenu->SetItemTip(id, e.entry.tip.c_str());
        m_pSubMenu->SetItemOffset(id, 1);
        ++n;
    }
    const ekRect& desktop = m_pManager->GetDesktopRect();
    // Room is reckoned for one row more than the items. Five items need 23 * 6 = 138; with r.top
    // at 500 on a desktop 600 high the menu moves up to 462.
    const int desktopH = desktop.bottom - desktop.top, need = kSubMenuRow * (n + 1);
    const int y = r.top + need > desktopH ? desktopH - need : r.top;
    m_pManager->MoveWindow(m_pSubMenu, r.right + 10, y, kSubMenuWidth, 10, 0);
    // A single entry takes a different middle image; the next opening sets the usual one again
    // before filling.
    if (n == 1) {
        m_pSubMenu->SetBackImages(Path("SubMenu(up).mgff").c_str(), Path("SubMenu2(mid).mgff").c_str(),
                                  Path("SubMenu(down).mgff").c_str());
        m_pSubMenu->SetItemLayout(8, 5, 395, 19);
        m_pSubMenu->SetItemSpacing(4);
    }
}

void AutoPathMenu::HideMenus() {
    if (m_pManager) {
        m_pManager->ShowWindow(this, 0);
        if (m_pSubMenu)
            m_pManager->ShowWindow(m_pSubMenu, 0);
    } else {
        ShowDialogWindow(this, 0);
    }
}

// Moving from one menu to the other also deactivates a window, so the window under the pointer
// decides whether to close. Over either menu the answer is false, over no window true.
bool AutoPathMenu::PointerLeftMenus() {
    if (!m_pManager)
        return true;
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    wsDialogBase* under = m_pManager->TWindowFromPoint(x, y);
    if (!under || under == this || under == m_pSubMenu)
        return !under;
    // Hidden here, the opener's click would only open the menu again.
    return !(m_pOpener && under->ControlFromPoint(x, y) == m_pOpener);
}

void AutoPathMenu::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    if (code == 1)
        OpenSubMenu(ctrlId);
    else if (code == kNotifyDeactivated && PointerLeftMenus())
        HideMenus();
}

int AutoPathMenu::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    // Anything from another dialog is left unhandled with 0; every message of the sub-menu counts
    // as handled.
    if (!dialog || dialog != m_pSubMenu)
        return 0;
    if (code == 3)
        ChooseEntry(ctrlId, m_pAreaMap);
    else if (code == kNotifyDeactivated && PointerLeftMenus())
        HideMenus();
    return 1;
}

int AutoPathMenu::ChooseEntry(int entryId, AreaMapDlg* areaMap) {
    HideMenus();
    ekReport(0, "start path!");
    // Searches the list of the last Rebuild, which HideMenus leaves intact, so only entries of
    // that map can be chosen.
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
    if (m_pSubMenu && m_pManager)
        m_pManager->TDestroyWindow(m_pSubMenu);
    // Cleared so that the destructor's call after an explicit Release does not destroy the window
    // twice. The tables are emptied as well, so Init is needed before the next Rebuild.
    m_pSubMenu = nullptr;
    RemoveAllItems();
    m_MenuList.clear();
    m_Tables.Clear();
}
