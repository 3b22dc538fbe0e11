// The auto-path menu: the categories with NPCs on the current map; hovering
// one opens a sub-menu of its NPCs ("title-name"), and a click walks there
// through the area map.
#pragma once
#include <vector>

#include "client/dialogs/maps/AutoPathTables.h"
#include "ui/dialogs/wsMenuDlg.h"

class AreaMapDlg;

class AutoPathMenu : public wsMenuDlg, public IDlgListener {
public:
    enum { kSubMenuWidth = 412, kSubMenuRow = 23 };

    ~AutoPathMenu() override;

    // Both tables and the menu's look; 0 when either table is missing or
    // empty.
    int Init();
    // The current map's entries; the first of each category carries its
    // main item (id category + 1).
    void Rebuild(int mapId);
    // The clicked entry walks the area map when its x is above 0; the menus
    // close either way. 1 when it walked.
    int ChooseEntry(int entryId, AreaMapDlg* areaMap);
    void OpenSubMenu(int itemId);
    void HideMenus();
    void Release();
    // The main menu's own items.
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The sub-menu's items.
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    AutoPathTables m_Tables;
    std::vector<SAutoPathMenuEntry> m_MenuList;
    wsMenuDlg* m_pSubMenu = nullptr;
    AreaMapDlg* m_pAreaMap = nullptr;
    // The button that opens and closes the menu: a press on it takes the
    // activation from the menu, and its own click closes it then.
    wsControl* m_pOpener = nullptr;

private:
    // Whether the pointer has gone to neither menu nor to the opener.
    bool PointerLeftMenus();
};
