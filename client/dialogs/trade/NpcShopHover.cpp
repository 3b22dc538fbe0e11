/*
 * Shows the item description for the cell under the mouse and keeps it from being rebuilt on every
 * mouse move. The last control id and item are remembered in ShopItemHover; a repeat of both is
 * ignored, and an item of -1 lets the next hover try again. The selling dialog's OnHover turns a
 * cell into a sell slot or bag index and asks the bag for detail it lacks. RefreshSlotTip finishes
 * that job once the detail is there.
 */
#include "client/dialogs/trade/NpcShopHover.h"

#include "client/data/CPlayerBag.h"
#include "client/data/NpcShopModels.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/world/CursorPickState.h"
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
    // A failed show forgets the item, so the next hover on this cell tries again instead of being
    // ignored as a repeat. An empty cell stays remembered, as there is nothing to retry.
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

void UINPCTradeSale::OnHover(wsIconSlotList* grid, int ctrlId) {
    // No description opens while the mouse carries something, whichever dialog it was picked up
    // in.
    if (m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone)
        return;
    for (wsIconSlotList* p : m_pPages)
        if (p)
            p->EnableFrames(1);
    if (m_pSale)
        m_pSale->EnableFrames(1);
    const int cell = grid->GetHoverInfo()->cell;
    const IconSlotCell* hovered = grid->GetCell(cell);
    const int b = hovered ? hovered->item : -1;
    if (ctrlId == kSaleId) {
        const SShopSellSlot* s = b >= 0 ? m_pShop->GetSellSlot(b) : nullptr;
        m_Hover.Hover(grid, ctrlId, b, s != nullptr);
        return;
    }
    // Page control ids run on from kFirstPageId, so item 7 on control 256 is bag index 20 * (256 -
    // 254) + 7 = 47.
    const int index = b < 0 ? -1 : kCells * (ctrlId - kFirstPageId) + b;
    const SBagSlot* v = index >= 0 && index < Capacity() ? m_pShop->GetView(index) : nullptr;
    // Without the slot's detail there is nothing to show yet: it is asked
    // for, and RefreshSlotTip shows it once it comes.
    if (v && v->IsUsed() && m_pBag && m_pBag->IsSlotUsed(index) && !m_pBag->HasSlotDetail(index)) {
        m_Hover.Hover(grid, ctrlId, b, false);
        m_pBag->RequestSlotDetail(index);
        m_Hover.Forget();
        return;
    }
    m_Hover.Hover(grid, ctrlId, b, v && v->IsUsed());
}

void UINPCTradeSale::RefreshSlotTip(int i) {
    const SBagSlot* v = m_pShop ? m_pShop->GetView(i) : nullptr;
    // The view's tip was copied without the detail: it is built again now.
    if (v && v->IsUsed() && m_pBag && m_pBag->HasSlotDetail(i))
        m_pShop->BuildPriceTip(i);
    if (!v || !v->IsUsed() || v->m_strTooltip.empty() || i < 0 || i >= kPages * kCells || !m_pPages[i / kCells])
        return;
    wsIconSlotList* page = m_pPages[i / kCells];
    page->SetItemTip(i % kCells, v->m_strTooltip.c_str());
    // The mouse still over that cell: its description shows now.
    const IconSlotCell* hovered = page->m_bMouseOver ? page->GetCell(page->GetHoverInfo()->cell) : nullptr;
    // ShowAt skips the repeat check, so the control and item are recorded by hand; otherwise the
    // next mouse move would hide and show the same description again.
    if (IsVisible() && hovered && hovered->item == i % kCells && m_Hover.ShowAt(page, i % kCells)) {
        m_Hover.m_nCtrl = page->m_nCtrlId;
        m_Hover.m_nItem = i % kCells;
    }
}
