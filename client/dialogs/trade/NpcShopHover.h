// The item description over the hovered cell of an NPC shop's grid, shown
// while the mouse holds nothing: the shared description window and which
// grid and item it was last shown for.
#pragma once

class ItemDescDlg;
class wsIconSlotList;

class ShopItemHover {
public:
    void SetWindow(ItemDescDlg* desc) { m_pDesc = desc; }
    // Hides the description; the hovered cell is kept.
    void Hide();
    // Hides it and forgets the hovered cell.
    void Reset();
    // The mouse is over a cell of grid ctrlId showing item (-1: none):
    // the same grid and item as last time changes nothing; else the
    // description is hidden and, when the item is filled and its tip is
    // laid out, shown for it at the cell.
    void Hover(wsIconSlotList* grid, int ctrlId, int item, bool filled);
    // Shows item's laid-out tip at the grid's hovered cell; false (and
    // nothing shown) without one.
    bool ShowAt(wsIconSlotList* grid, int item);
    // Forgets the item only (its detail is on its way).
    void Forget() { m_nItem = -1; }

    int m_nCtrl = -1;
    int m_nItem = -1;

private:
    ItemDescDlg* m_pDesc = nullptr;
};
