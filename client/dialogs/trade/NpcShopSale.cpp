/*
 * Runs the selling dialog on a copy of the bag held by m_pShop: items move between that view and
 * the sell slots, and the server hears of it only when SendSell sends the filled slots. Grid
 * events pass from OnCtrlNotify through OnGridNotify to the hover and release handlers. One
 * release picks an item up and a later one puts it down, with the shared pick state remembering
 * the source in between. A stack opens the quantity box at the pick, and its value is read at the
 * drop. After a move, RefreshAll repaints everything from m_pShop.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/NpcShopModels.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};

wsIconSlotList* MakeGrid(wsDialogBase* d, const char* name, int y, int id) {
    wsIconSlotList* grid = d->TCreateControl<wsIconSlotList>(name, 27, y, 200, 160, id);
    // Twenty cells and twenty items match kCells, which the handlers rely on when they turn a page
    // and cell into a bag index.
    if (!grid || !grid->CreateGrid(20, 5, 4) || !grid->AddItems(20))
        return nullptr;
    grid->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], kFrames[3], nullptr);
    return grid;
}

wsButton* MakeButton(wsDialogBase* d, const char* name, int x, int y, int w, int h, int id, const char* stem,
                     bool disabled) {
    wsButton* b = d->TCreateControl<wsButton>(name, x, y, w, h, id);
    if (!b)
        return nullptr;
    const std::string base = stem;
    // The stem is completed per state, so "commitSale" gives "commitSaleNormal.mgff" and so on;
    // without the disabled flag the fourth image is null.
    b->SetImages((base + "Normal.mgff").c_str(), (base + "Active.mgff").c_str(), (base + "Pressed.mgff").c_str(),
                 disabled ? (base + "Disable.mgff").c_str() : nullptr);
    b->SetPressOffset(0);
    return b;
}

void SetSlotItem(wsIconSlotList* grid, int index, const std::string& image, int count, const std::string& tip) {
    if (grid)
        grid->SetItem(index, image.c_str(), image.c_str(), image.c_str(), nullptr, count, tip.c_str());
}

}  // namespace

UINPCTradeSale::~UINPCTradeSale() { Destroy(); }

int UINPCTradeSale::Create(NpcShopSellData* shop, CPlayerBag* bag, CPlayerDataState* state, CKelGameClient* client) {
    // The box goes through the manager even when the dialog is not built.
    m_QuantityBox.m_pManager = m_pManager;
    if (!shop || !bag) {
        Destroy();
        return 0;
    }
    m_pTab = TCreateControl<wsTabCtrl>("Tab", 30, 39, 64, 24, kTabId);
    bool ok = m_pTab && m_pTab->CreateTabs(kPages);
    for (int i = 0; ok && i < kPages; ++i) {
        char n[80], a[80], d[80];
        std::snprintf(n, sizeof n, "UIGame\\UICommonRes\\TabPage%d(normal).mgff", i);
        std::snprintf(a, sizeof a, "UIGame\\UICommonRes\\TabPage%d(active).mgff", i);
        std::snprintf(d, sizeof d, "UIGame\\UICommonRes\\TabPage%d(down).mgff", i);
        m_pTab->SetTabImages(i, n, a, d, nullptr);
        m_pTab->SetTabRect(i, 32 * i, 0, 32, 24);
        // Tabs start hidden; UpdatePageTabs uncovers those the bag's capacity needs.
        m_pTab->HideTab(i, 1);
        m_pPages[i] = MakeGrid(this, "Page", 65, kFirstPageId + i);
        ok = m_pPages[i] != nullptr;
        if (ok)
            m_pTab->AddPageControl(i, m_pPages[i]);
    }
    if (ok)
        m_pTab->SelectTab(0);
    // From here each control is made only if the one before it was, so a failure at any step
    // leaves close null and the single test further down catches it.
    m_pSale = ok ? MakeGrid(this, "SaleItem", 257, kSaleId) : nullptr;
    m_pPlayerMoney = m_pSale ? TCreateControl<wsLabel>("PlayerMoney", 155, 430, 58, 8) : nullptr;
    m_pSaleMoney = m_pPlayerMoney ? TCreateControl<wsLabel>("SaleMoney", 51, 430, 58, 8) : nullptr;
    const char* f = "UIGame\\UINPCTrade\\";
    wsButton* commit =
        m_pSaleMoney ? MakeButton(this, "CommitButton", 31, 450, 88, 18, kCommitId,
                                  (std::string(f) + "commitSale").c_str(), true)
                     : nullptr;
    wsButton* cancel = commit ? MakeButton(this, "CancelButton", 136, 450, 88, 18, kCancelId,
                                           (std::string(f) + "cancelSale").c_str(), true)
                              : nullptr;
    wsButton* close =
        cancel ? MakeButton(this, "CloseButton", 215, 11, 19, 19, kCloseId, "UIGame\\UICommonRes\\close", false)
               : nullptr;
    if (!close || !m_QuantityBox.Create(m_pManager, this, this)) {
        Destroy();
        return 0;
    }
    m_pPlayerMoney->SetTipText(GAME_TEXT("STR_CUR_MONEY"));
    m_pPlayerMoney->SetAlign(wsLabel::kAlignRight);
    m_pSaleMoney->SetTipText(GAME_TEXT("STR_CUR_SALE_MONEY"));
    m_pSaleMoney->SetAlign(wsLabel::kAlignRight);
    // Keeps the upper 16 bits of the colour and replaces the lower 16, so 0xFF123456 becomes
    // 0xFF12F0F0.
    if (m_QuantityBox.m_pEdit)
        m_QuantityBox.m_pEdit->m_dwTextColor = (m_QuantityBox.m_pEdit->m_dwTextColor & 0xFFFF0000u) | 0xF0F0u;
    m_QuantityBox.SetValue(3);
    m_pShop = shop;
    m_pBag = bag;
    m_pState = state;
    m_pClient = client;
    // Bound last, so the first bag change already finds the controls and m_pShop in place.
    m_BagListener.Bind(&bag->ItemListeners());
    return 1;
}

void UINPCTradeSale::Destroy() {
    // Goes first, because OnBagChanged works through the pointers cleared below. Those are only
    // forgotten, not deleted; the cursor, the pick state and m_nMoneyAtOpen keep their values.
    m_BagListener.Unbind();
    m_pTab = nullptr;
    for (wsIconSlotList*& p : m_pPages) p = nullptr;
    m_pSale = nullptr;
    m_pPlayerMoney = m_pSaleMoney = nullptr;
    m_pClient = nullptr;
    m_pState = nullptr;
    m_pShop = nullptr;
    m_pBag = nullptr;
    m_nNpcId = -1;
    m_QuantityBox.Destroy();
}

void UINPCTradeSale::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
}

void UINPCTradeSale::Notice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

int UINPCTradeSale::Capacity() const {
    // Limited to the size of the view, so an index below Capacity() is valid there too. Without a
    // bag it is 0, which makes the loops run zero times and the index checks fail.
    return m_pBag ? std::min(m_pBag->GetCapacity(), int(NpcShopSellData::kViewCount)) : 0;
}

wsIconSlotList* UINPCTradeSale::Page(int ctrlId) const {
    // Null for any id outside the five pages, kSaleId included, so OnRelease also uses it to ask
    // whether an id is a page at all.
    return ctrlId >= kFirstPageId && ctrlId < kFirstPageId + kPages ? m_pPages[ctrlId - kFirstPageId] : nullptr;
}

bool UINPCTradeSale::Holding() const {
    // The pick state is shared with other dialogs, so mode and kind must both match before the
    // held item counts as one of this dialog's.
    return m_pPick && m_pPick->m_nMode == kPickMode && m_pPick->m_nKind == kKind;
}

void UINPCTradeSale::Drop() {
    // Picking up changes nothing in m_pShop, so letting go only has to end the drag and reset the
    // pick; no count needs putting back.
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

void UINPCTradeSale::Show(UINPCTradeSale* dialog, int show) {
    if (!dialog)
        return;
    if (show) {
        // The window is shown in either case. If the bag has not been loaded, it is asked for with
        // four zero bytes, and OnBagChanged fills the grids when the bag reports a change.
        if (dialog->m_pState && dialog->m_pState->m_bFlags[CPlayerDataState::kBagLoaded]) {
            dialog->RefreshFromBag();
        } else if (dialog->m_pClient) {
            unsigned char zeros[4] = {};
            dialog->m_pClient->SendPacket(zeros, PacketType::KELGP_C_TYPE_QUERYBAG, sizeof zeros);
        }
    } else {
        dialog->m_Hover.Reset();
        // ShowBox may have hidden the drag image, so closing the dialog turns it on again.
        if (dialog->m_pCursor)
            dialog->m_pCursor->ShowDragImage(1);
    }
    ShowDialogWindow(dialog, show);
}

void UINPCTradeSale::ClearGridStates() {
    for (wsIconSlotList* p : m_pPages)
        if (p)
            p->ClearStates();
    if (m_pSale)
        m_pSale->ClearStates();
}

void UINPCTradeSale::ClearCells() {
    for (wsIconSlotList* p : m_pPages)
        if (p)
            p->ClearItems();
}

void UINPCTradeSale::ClearAll() {
    ClearCells();
    if (m_pSale)
        m_pSale->ClearItems();
    if (m_pPlayerMoney)
        m_pPlayerMoney->Clear();
    if (m_pSaleMoney)
        m_pSaleMoney->Clear();
}

void UINPCTradeSale::RefreshFromBag() {
    if (!m_pShop)
        return;
    // The sell slots are emptied before the copy because the fresh view holds the full stacks
    // again; anything left up for sale would be counted twice.
    m_pShop->ClearSellSlots();
    m_pShop->CopyFromBag();
    // Tips are built before RefreshSellList, which paints the tooltip text stored in the view.
    for (int i = 0; i < Capacity(); ++i) m_pShop->BuildPriceTip(i);
    ClearCells();
    if (m_pSale)
        m_pSale->ClearItems();
    RefreshSellList();
    RefreshTotals();
}

void UINPCTradeSale::RefreshSellList() {
    ClearGridStates();
    if (!m_pShop)
        return;
    // Writes used slots only and leaves the other cells as they were, so callers clear the cells
    // first. Bag index 47 lands on page 47 / 20 = 2, cell 47 % 20 = 7.
    for (int i = 0; i < Capacity(); ++i) {
        const SBagSlot* v = m_pShop->GetView(i);
        if (v && v->IsUsed())
            SetSlotItem(m_pPages[i / kCells], i % kCells, v->m_strIcon, v->m_nCount, v->m_strTooltip);
    }
}

void UINPCTradeSale::RefreshSaleGrid() {
    if (!m_pSale || !m_pShop)
        return;
    m_pSale->ClearStates();
    m_pSale->ClearItems();
    for (int k = 0; k < NpcShopSellData::kSellSlots; ++k)
        if (const SShopSellSlot* s = m_pShop->GetSellSlot(k))
            SetSlotItem(m_pSale, k, s->m_strIcon, s->m_nCount, s->m_strTooltip);
}

void UINPCTradeSale::RefreshMoney() {
    // The field itself is lowered, so later totals start from the capped amount: 1500000000
    // becomes 1000000000. That is one above kMoneyLimit, so it still counts as an overflow in
    // RefreshTotals.
    if (m_nMoneyAtOpen > kMoneyLimit) {
        m_nMoneyAtOpen = kMoneyShown;
        Notice(GAME_TEXT("STR_MONEY_OVERFLOW"), 3000);
    }
    if (m_pPlayerMoney)
        m_pPlayerMoney->SetName(std::to_string(m_nMoneyAtOpen).c_str());
    if (m_pSaleMoney)
        m_pSaleMoney->SetName("0");
}

void UINPCTradeSale::RefreshTotals() {
    int64_t sum = 0;
    for (int k = 0; m_pShop && k < NpcShopSellData::kSellSlots; ++k)
        if (const SShopSellSlot* s = m_pShop->GetSellSlot(k))
            sum += int64_t(s->m_nCount) * s->m_nPrice;
    // Halved once over the whole sum, not per slot: two slots of one item at price 5 give 10 / 2 =
    // 5, where halving each would give 2 + 2 = 4. The sum is 64-bit because count times price can
    // exceed 32 bits.
    const int64_t sale = sum / 2;
    if (m_pSaleMoney)
        m_pSaleMoney->SetName(std::to_string(sale).c_str());
    int64_t total = sale + m_nMoneyAtOpen;
    // Only the shown total is capped; m_nMoneyAtOpen stays. With 999999900 at opening and a sale
    // of 200, the total of 1000000100 is shown as 1000000000 along with the notice.
    if (total > kMoneyLimit) {
        Notice(GAME_TEXT("STR_MONEY_OVERFLOW"), 3000);
        total = kMoneyShown;
    }
    if (m_pPlayerMoney)
        m_pPlayerMoney->SetName(std::to_string(total).c_str());
}

void UINPCTradeSale::RefreshAll() {
    // RefreshSellList does not blank cells whose item has gone, so they are cleared here first.
    ClearCells();
    RefreshSellList();
    RefreshSaleGrid();
    RefreshTotals();
}

void UINPCTradeSale::SendClose() {
    unsigned char zeros[4] = {};
    if (m_pClient)
        m_pClient->SendPacket(zeros, PacketType::KELGP_C_TYPE_NPCSHOPCLOSE, sizeof zeros);
}

int UINPCTradeSale::SendSell() {
    if (m_nNpcId == -1 || !m_pShop || !m_pClient)
        return 0;
    NpcTradePair pairs[NpcShopSellData::kSellSlots];
    int n = 0;
    // Filled slots are packed together, so slots 0 and 5 give n = 2. The pair carries the bag
    // index, not the sell slot number.
    for (int k = 0; k < NpcShopSellData::kSellSlots; ++k)
        if (const SShopSellSlot* s = m_pShop->GetSellSlot(k))
            pairs[n++] = {s->m_nBagIndex, s->m_nCount};
    return SendNpcShopTrade(m_pClient, m_nNpcId, 1, pairs, n);
}

void UINPCTradeSale::UpdatePageTabs() {
    if (!m_pTab || !m_pBag)
        return;
    // Rounded up so a part-filled page still gets its tab: a capacity of 45 gives (45 + 19) / 20 =
    // 3, and tabs 0 to 2 are shown.
    const int c = (m_pBag->GetCapacity() + kCells - 1) / kCells;
    for (int i = 0; i < kPages; ++i) m_pTab->HideTab(i, i < c ? 0 : 1);
    // A bag that shrank may have hidden the selected tab, so the selection returns to the first.
    if (m_pTab->GetCurSel() >= c)
        m_pTab->SelectTab(0);
}

void UINPCTradeSale::OnBagChanged() {
    // Starts over from the bag, so whatever was waiting in the sell slots goes back to the view.
    RefreshFromBag();
}

void UINPCTradeSale::OnBagRebuilt() { UpdatePageTabs(); }

void UINPCTradeSale::ShowBox(int maximum) {
    // The drag image stays hidden while the box is open; OK, Cancel or closing the dialog brings
    // it back.
    if (m_pCursor)
        m_pCursor->ShowDragImage(0);
    m_QuantityBox.Show(1);
    if (m_QuantityBox.m_pSpin) {
        m_QuantityBox.m_pSpin->SetMax(maximum);
        m_QuantityBox.m_pSpin->SetValue(1);
    }
}

int UINPCTradeSale::BoxCount(int count) {
    // The box does not open for a single item and may still hold a value from an earlier stack, so
    // it is not read here. For a stack of 30, a box value of 50 gives 30 and a value of 0 gives
    // -1.
    if (count <= 1)
        return count;
    const int value = m_QuantityBox.GetValue();
    return value < 1 ? -1 : std::min(value, count);
}

void UINPCTradeSale::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The five page ids and kSaleId are consecutive, 254 to 259, so one range test covers the
    // grids.
    if (ctrlId >= kFirstPageId && ctrlId <= kSaleId) {
        OnGridNotify(ctrlId, code);
        return;
    }
    if (ctrlId != kCloseId && ctrlId != kCancelId && ctrlId != kCommitId)
        return;
    // The buttons do nothing while the mouse holds an item, including one picked up in another
    // dialog.
    if (m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone)
        return;
    m_Hover.Hide();
    // Commit with no filled sell slot ends the shop the way Cancel and Close do.
    if (ctrlId == kCommitId && m_pShop && m_pShop->CountFilled() > 0)
        SendSell();
    else
        SendClose();
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
}

void UINPCTradeSale::OnGridNotify(int ctrlId, int code) {
    wsIconSlotList* grid = ctrlId == kSaleId ? m_pSale : Page(ctrlId);
    if (!grid || !m_pShop)
        return;
    if (code == wsIconSlotList::kNotifyHover) {
        OnHover(grid, ctrlId);
        return;
    }
    if (code != wsIconSlotList::kNotifyRelease && code != wsIconSlotList::kNotifyRightRelease) {
        m_Hover.Reset();
        return;
    }
    m_Hover.Hide();
    const IconSlotCell* cell = grid->GetCell(*grid->GetCurrentCell());
    // The current cell may not be a real one, in which case -1 tells the release handlers that no
    // cell was hit.
    const int c = cell ? *grid->GetCurrentCell() : -1;
    if (code == wsIconSlotList::kNotifyRelease)
        OnRelease(ctrlId, c);
    else
        OnRightRelease(ctrlId, c);
}

void UINPCTradeSale::OnRelease(int ctrlId, int c) {
    const bool free = !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone;
    wsIconSlotList* grid = ctrlId == kSaleId ? m_pSale : Page(ctrlId);
    if (free) {
        // The grids need no null test: OnGridNotify has checked m_pShop, which Create sets only
        // after every grid was made.
        for (wsIconSlotList* p : m_pPages) p->EnableFrames(1);
        m_pSale->EnableFrames(1);
        if (c < 0)
            return;
        // The index means a sell slot number on the sale grid but a bag index on a page, and it is
        // stored that way in the pick source.
        int index = c, count = 0;
        if (ctrlId != kSaleId) {
            index = kCells * (ctrlId - kFirstPageId) + c;
            const SBagSlot* v = index < Capacity() ? m_pShop->GetView(index) : nullptr;
            if (!v || !v->IsUsed())
                return;
            // These two kinds are refused at the pick, so the drop onto the sale grid does not
            // test the kind again.
            if (v->m_nKind == kPetKind || v->m_nKind == kTaskKind) {
                Notice(v->m_nKind == kPetKind ? GAME_TEXT("STR_PET_NO_TRADE") : GAME_TEXT("STR_TASK_NO_TRADE"), 5000);
                ClearGridStates();
                Drop();
                return;
            }
            count = v->m_nCount;
        } else {
            const SShopSellSlot* s = m_pShop->GetSellSlot(c);
            if (!s)
                return;
            count = s->m_nCount;
        }
        if (count > 1)
            ShowBox(count);
        if (m_pPick) {
            m_pPick->m_nMode = kPickMode;
            // The drop reads the control id back as m_Source.slot and the index as m_Source.value.
            const SPickSource source{ctrlId, ctrlId, index};
            m_pPick->Set(kKind, 1, 0, &source);
        }
        if (m_pCursor) {
            m_pCursor->EndDrag();
            const std::vector<ekSprite*> frames = grid->GetItemFrames(c);
            if (!frames.empty() && m_pCursor->CreateDragSlots(int(frames.size())))
                for (size_t k = 0; k < frames.size(); ++k) m_pCursor->SetDragFrame(frames[k], int(k));
        }
        return;
    }
    if (!Holding())
        return;
    const int s = m_pPick->m_Source.slot, k = m_pPick->m_Source.value;
    if (Page(s) && ctrlId == kSaleId) {
        const int first = kCells * (s - kFirstPageId);
        // The bag index must still lie on the page it was picked from: for control 256 that is 40
        // to 59, and below the current capacity.
        SBagSlot* v = k >= first && k < first + kCells && k < Capacity() ? m_pShop->GetView(k) : nullptr;
        if (!v || !v->IsUsed())
            return;
        // A sell slot's count goes out in a byte.
        int q = std::min(BoxCount(v->m_nCount), int(kNpcShopByteLimit));
        if (q < 1) {
            Drop();
            return;
        }
        const int slot = m_pShop->FindSellSlot(k, s);
        const SShopSellSlot* existing = slot >= 0 ? m_pShop->GetSellSlot(slot) : nullptr;
        if (existing) {
            // Topping up stops at what a byte carries: with 200 already in the slot and 100 asked
            // for, q becomes 55 and the other 45 stay in the view. A slot already at 255 leaves
            // nothing to add, and the item is let go.
            q = std::min(q, int(kNpcShopByteLimit) - existing->m_nCount);
            if (q < 1) {
                Drop();
                return;
            }
            m_pShop->PutInSellSlot(slot, k, NpcShopSellData::kAdd, s, q);
        } else {
            const int free_slot = m_pShop->FindFreeSellSlot();
            if (free_slot < 0) {
                // Returns without Drop, so the item stays in hand and can still be put back.
                Notice(GAME_TEXT("STR_SOLT_FULL_TIP2"), 1000);
                return;
            }
            if (v->m_strTooltip.empty()) {
                Drop();
                return;
            }
            m_pShop->PutInSellSlot(free_slot, k, NpcShopSellData::kFill, s, q);
        }
        // The view gives up exactly the q the sell slot gained, so the two together still add up
        // to the bag's stack.
        m_pShop->UpdateView(NpcShopSellData::kTake, k, -1, q);
        RefreshAll();
        Drop();
        return;
    }
    if (s == kSaleId && Page(ctrlId)) {
        const SShopSellSlot* slot = m_pShop->GetSellSlot(k);
        if (!slot || slot->m_nBagIndex >= Capacity())
            return;
        const int q = BoxCount(slot->m_nCount);
        if (q < 1) {
            Drop();
            return;
        }
        const int bagIndex = slot->m_nBagIndex;
        const SBagSlot* v = m_pShop->GetView(bagIndex);
        // Back to its own bag index, whatever page it is dropped on.
        if (!v || !v->IsUsed())
            m_pShop->UpdateView(NpcShopSellData::kFill, bagIndex, k, q);
        else
            m_pShop->UpdateView(NpcShopSellData::kAdd, bagIndex, k, q);
        // The sell slot is reduced last, so it still holds the item while the view is updated from
        // slot k.
        m_pShop->PutInSellSlot(k, bagIndex, NpcShopSellData::kTake, s, q);
        RefreshAll();
        Drop();
        return;
    }
    if (Page(s) && Page(ctrlId)) {
        // Items cannot be rearranged between bag cells: only a release on the very cell it came
        // from puts the item down. Elsewhere a notice appears and the item stays in hand.
        if (ctrlId != s || kCells * (ctrlId - kFirstPageId) + c != k) {
            Notice(GAME_TEXT("STR_MOVE_TAG_ERR"), 2000);
            return;
        }
        Drop();
    }
}

void UINPCTradeSale::OnRightRelease(int ctrlId, int c) {
    // While an item is held, a right release just lets it go. With an empty hand it moves a stack
    // across at once, without the quantity box.
    if (m_pPick && m_pPick->m_nMode == kPickMode) {
        Drop();
        return;
    }
    if (m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone)
        return;
    if (c < 0)
        return;
    if (ctrlId != kSaleId) {
        const int b = kCells * (ctrlId - kFirstPageId) + c;
        const SBagSlot* v = b < Capacity() ? m_pShop->GetView(b) : nullptr;
        if (!v || !v->IsUsed())
            return;
        if (v->m_nKind == kPetKind || v->m_nKind == kTaskKind) {
            Notice(v->m_nKind == kPetKind ? GAME_TEXT("STR_PET_NO_TRADE") : GAME_TEXT("STR_TASK_NO_TRADE"), 5000);
            return;
        }
        // Takes a free slot each time. A stack of 300 puts 255 in one slot, and a second right
        // release puts the remaining 45 in another.
        const int slot = m_pShop->FindFreeSellSlot();
        if (slot < 0) {
            Notice(GAME_TEXT("STR_SOLT_FULL_TIP3"), 2000);
            return;
        }
        if (v->m_strTooltip.empty())
            return;
        // The whole stack, no more than a byte carries; the rest stays.
        const int q = std::min(v->m_nCount, int(kNpcShopByteLimit));
        m_pShop->PutInSellSlot(slot, b, NpcShopSellData::kFill, ctrlId, q);
        m_pShop->UpdateView(NpcShopSellData::kTake, b, -1, q);
    } else {
        const SShopSellSlot* s = m_pShop->GetSellSlot(c);
        if (!s)
            return;
        // Copied out first, because both updates below need these values and the take removes the
        // slot's whole count.
        const int bagIndex = s->m_nBagIndex, q = s->m_nCount, tag = s->m_nSourceTag;
        const SBagSlot* v = m_pShop->GetView(bagIndex);
        // The view slot is unused when its whole stack had gone up for sale, so it is filled
        // afresh; otherwise the count is added to what stayed behind.
        m_pShop->UpdateView(v && v->IsUsed() ? NpcShopSellData::kAdd : NpcShopSellData::kFill, bagIndex, c, q);
        m_pShop->PutInSellSlot(c, bagIndex, NpcShopSellData::kTake, tag, q);
    }
    RefreshAll();
}

int UINPCTradeSale::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    // Escape is reported as the close button's own notification, so it follows the same rules as
    // that button. The key counts as handled even if the button does not exist.
    if (code == wsKeyDown(kScanEscape)) {
        if (wsControl* close = GetControl(kCloseId))
            Notify(1, kCloseId, close);
        return 1;
    }
    if (code == 0xFF1500FEu)
        ClearGridStates();
    return 0;
}

void UINPCTradeSale::OnQuantityBoxCommand(int code, int ctrlId) {
    switch (ctrlId) {
    case UISysModalQuantity::kCancelId:
        if (code == 1) {
            m_QuantityBox.Show(0);
            Drop();
            if (m_pCursor)
                m_pCursor->ShowDragImage(1);
        }
        ClearGridStates();
        return;
    case UISysModalQuantity::kOkId:
        if (code != 1)
            return;
        // OK only closes the box: the item stays in hand, and BoxCount reads the chosen value at
        // the next release. A value below 1 could not be dropped anywhere, so the item is let go
        // at once.
        m_QuantityBox.Show(0);
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
        if (m_QuantityBox.GetValue() < 1)
            Drop();
        return;
    case UISysModalQuantity::kMaxValueId: {
        if (code != 1 || !Holding() || !m_pShop)
            return;
        // Looks up the held stack where it came from, a sell slot or the view, and offers its full
        // count up to the byte limit: a stack of 300 gives 255.
        const int k = m_pPick->m_Source.value;
        int value = 0;
        if (m_pPick->m_Source.slot == kSaleId) {
            if (const SShopSellSlot* s = m_pShop->GetSellSlot(k))
                value = s->m_nCount;
        } else if (const SBagSlot* v = m_pShop->GetView(k)) {
            value = v->m_nCount;
        }
        m_QuantityBox.SetValue(std::min(value, int(kNpcShopByteLimit)));
        return;
    }
    case UISysModalQuantity::kNumScrollId:
        if (m_QuantityBox.m_pSpin)
            m_QuantityBox.SetValue(m_QuantityBox.m_pSpin->GetValue());
        return;
    default: return;
    }
}

int UINPCTradeSale::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    // Commands are passed on only when they come from the quantity box's own window.
    if (dialog == m_QuantityBox.m_pWindow)
        OnQuantityBoxCommand(code, ctrlId);
    return 0;
}

int UINPCTradeSale::CloseByKey() {
    SendClose();
    // Goes through the static Show, which also resets the hover and turns the drag image back on.
    Show(this, 0);
    return 1;
}
