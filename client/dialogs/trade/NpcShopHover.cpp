#include "client/dialogs/trade/NpcShopHover.h"

#include "ui/controls/wsIconSlotList.h"
#include "ui/dialogs/ItemDescDlg.h"

void ShopItemHover::Hide() {
    if (m_pDesc && m_pDesc->IsVisible())
        m_pDesc->RaiseAndShow(0);
}

void ShopItemHover::Reset() {
    Hide();
    m_nCtrl = m_nItem = -1;
}

void ShopItemHover::Hover(wsIconSlotList* grid, int ctrlId, int item, bool filled) {
    if (item < 0) {
        Reset();
        return;
    }
    if (ctrlId == m_nCtrl && item == m_nItem)
        return;
    m_nCtrl = ctrlId;
    m_nItem = item;
    Hide();
    if (filled && !ShowAt(grid, item))
        m_nItem = -1;
}

bool ShopItemHover::ShowAt(wsIconSlotList* grid, int item) {
    IconSlotTipLayout* tip = grid ? grid->GetItemTipLayout(item) : nullptr;
    if (!m_pDesc || !tip || tip->laidOut != 1 || tip->lines.empty())
        return false;
    const IconSlotHover* at = grid->GetHoverInfo();
    if (!m_pDesc->SetContent(&tip->lines, &tip->extent, &tip->metrics, &tip->wrap, at->tipX, at->tipY))
        return false;
    m_pDesc->RaiseAndShow(1);
    return true;
}
