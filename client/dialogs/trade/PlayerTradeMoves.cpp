// The trade dialog's grids and money: taking an item or a stack from the
// bag pages or the own offer, dropping it on the other grid, right clicks
// that move a whole stack, the descriptions on hover, and the quantity and
// money boxes. Every move happens in the trade model's copy of the bag.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/data/CPlayerBag.h"
#include "client/data/TradeData.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

constexpr int kEditFocusLost = 4098;

// Sets edit and spin to the same number so the two agree, after holding it to the 32-bit range:
// 3000000000 becomes 2147483647 instead of wrapping to a negative value.
void SetEdit(UISysModalQuantity& box, int64_t value) {
    const int32_t v = int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
    box.SetValue(v);
    if (box.m_pSpin)
        box.m_pSpin->SetValue(v);
}

// Carries typed input over to the spin. A negative value is not passed on, and the spin keeps its
// last number.
void EditToSpin(UISysModalQuantity& box) {
    const int32_t v = box.GetValue();
    if (box.m_pSpin && v >= 0)
        box.m_pSpin->SetValue(v);
}

}  // namespace

// The check for the model here is what lets the click and hover handlers, and the moves they
// start, use m_pTrade untested. The cell may be negative, which the handlers check themselves. Any
// other code closes the description and forgets the hovered cell, so returning to that same cell
// shows it again.
void UITrade::OnGridNotify(int ctrlId, int code) {
    wsIconSlotList* grid = ctrlId == kOfferId ? m_pOffer : ctrlId == kOtherOfferId ? m_pOtherOffer : Page(ctrlId);
    if (!grid || !m_pTrade)
        return;
    const int cell = *grid->GetCurrentCell();
    switch (code) {
    case wsIconSlotList::kNotifyRelease: OnLeftClick(ctrlId, cell); return;
    case wsIconSlotList::kNotifyRightRelease: OnRightClick(ctrlId, cell); return;
    case wsIconSlotList::kNotifyHover: OnHover(ctrlId, cell); return;
    default:
        HideDesc();
        m_nHoverCtrl = m_nHoverCell = -1;
        return;
    }
}

// Records where the item came from without touching the trade model; the counts change only when
// it is dropped on the other grid. The index is a bag index for a page and a slot number for the
// offer, while cell is the position inside the grid and serves to find the drag frames.
void UITrade::Pick(int ctrlId, int cell, int index, int count) {
    wsIconSlotList* grid = ctrlId == kOfferId ? m_pOffer : Page(ctrlId);
    if (m_pPick) {
        m_pPick->m_nMode = kPickMode;
        const SPickSource source{ctrlId, ctrlId, index};
        m_pPick->Set(kKind, 1, 1, &source);
    }
    if (m_pCursor && grid) {
        // Ends an earlier drag before the new frames are set, so no old frame stays on the cursor.
        m_pCursor->EndDrag();
        const std::vector<ekSprite*> frames = grid->GetItemFrames(cell);
        if (!frames.empty() && m_pCursor->CreateDragSlots(int(frames.size())))
            for (size_t k = 0; k < frames.size(); ++k) m_pCursor->SetDragFrame(frames[k], int(k));
    }
    for (wsIconSlotList* g : {m_pBagPage[0], m_pBagPage[1], m_pBagPage[2], m_pBagPage[3], m_pBagPage[4], m_pOffer,
                              m_pOtherOffer})
        if (g)
            g->EnableFrames(0);
    // A stack needs a count first. The drag image is hidden while the box is open, and
    // OnQuantityBoxCommand shows it again on OK or cancel. A single piece skips the box and can be
    // dropped at once.
    if (count > 1) {
        if (m_pCursor)
            m_pCursor->ShowDragImage(0);
        m_QtyBox.Show(1);
        if (m_QtyBox.m_pSpin) {
            m_QtyBox.m_pSpin->SetMax(count);
            m_QtyBox.m_pSpin->SetValue(1);
        }
        m_nBoxMode = kBoxCount;
    }
}

// With a stack of 8, a box value of 3 moves 3, while 0 or 12 moves all 8. A single piece ignores
// the box, which may still hold the number from an earlier stack.
int UITrade::MovedCount(int stack) {
    if (stack <= 1)
        return stack;
    const int32_t value = m_QtyBox.GetValue();
    return value >= 1 && value <= stack ? value : stack;
}

// The result tells the caller what to do with a held item: 1 moved, 0 refused but still held so
// that the player can try again, -1 not tradeable, after which OnLeftClick lets go of it. A right
// click holds nothing and ignores the result.
int UITrade::OfferFromBag(int bagIndex, int count, bool slotFullCheck) {
    SBagSlot* v = m_pTrade->GetView(bagIndex);
    if (!v || !v->IsUsed() || count < 1 || count > v->m_nCount)
        return 0;
    if (v->m_nKind == kTaskKind) {
        Notice(GAME_TEXT("STR_TRADE_TASK_NO"), 2000);
        return 0;
    }
    if (!m_pTrade->IsViewTradeable(bagIndex)) {
        Notice(GAME_TEXT("STR_ITEM_NO_TRADE"), 2000);
        return -1;
    }
    if (slotFullCheck && m_pTrade->IsOfferFullFor(v->m_nItemId)) {
        Notice(GAME_TEXT("STR_TRADE_SOLT_FULL"), 1000);
        return 0;
    }
    const int found = m_pTrade->FindOfferOfItem(bagIndex);
    if (found < 0) {
        Notice(GAME_TEXT("STR_TRADE_FULL"), 2000);
        return 0;
    }
    // The search result carries slot and action in one number: 12 adds to the pieces already in
    // slot 2, while 2 fills slot 2 afresh.
    if (found >= 10)
        m_pTrade->PutInOffer(bagIndex, count, TradeData::kAdd, found - 10);
    else
        m_pTrade->PutInOffer(bagIndex, count, TradeData::kFill, found);
    // Runs after PutInOffer, which gets only the bag index and so needs the view while it still
    // holds the pieces.
    m_pTrade->UpdateBagView(bagIndex, count, TradeData::kTake);
    RefreshOffer();
    RefreshPages();
    return 1;
}

// Moves pieces of an offer slot back to the bag view, or does nothing when the slot is empty or
// the count lies outside 1 to the slot's count. The slot is reduced last, because its entry
// supplies the bag index for the steps before.
void UITrade::ReturnToBag(int slot, int count) {
    STradeSlot* s = m_pTrade->GetOfferSlot(slot);
    if (!s || count < 1 || count > s->m_nCount)
        return;
    const SBagSlot* v = m_pTrade->GetView(s->m_nBagIndex);
    if (!v || !v->IsUsed())
        m_pTrade->UpdateBagView(slot, count, TradeData::kFill);
    else
        m_pTrade->UpdateBagView(s->m_nBagIndex, count, TradeData::kAdd);
    m_pTrade->PutInOffer(s->m_nBagIndex, count, TradeData::kTake, slot);
    RefreshOffer();
    RefreshPages();
    // With nothing left in the offer, an earlier confirmation has no meaning.
    if (m_pTrade->IsOfferEmpty())
        SetCheck(m_pConfirm, 0);
}

// The first click picks up and the second one drops. Moves are possible only in the open state, so
// a locked offer cannot change here, and the other side's grid does not respond.
void UITrade::OnLeftClick(int ctrlId, int cell) {
    if (m_nTradeState != kOpen || ctrlId == kOtherOfferId || cell < 0)
        return;
    if (Free()) {
        HideDesc();
        if (Page(ctrlId)) {
            // Page id 469 and cell 7 give 20 * 2 + 7 = 47. The last page can have cells beyond the
            // capacity; with a capacity of 45 this index finds no item and the click does nothing.
            const int index = kCells * (ctrlId - kFirstPageId) + cell;
            const SBagSlot* v = index < Capacity() ? m_pTrade->GetView(index) : nullptr;
            if (!v || !v->IsUsed())
                return;
            if (v->m_nKind == kTaskKind) {
                Notice(GAME_TEXT("STR_TRADE_TASK_NO"), 2000);
                return;
            }
            Pick(ctrlId, cell, index, v->m_nCount);
        } else if (const STradeSlot* s = cell < kSlots ? m_pTrade->GetOfferSlot(cell) : nullptr) {
            Pick(ctrlId, cell, cell, s->m_nCount);
        }
        return;
    }
    if (!Holding())
        return;
    // Here slot is the id of the grid the item came from, and value is the index that Pick stored:
    // a bag index for a page, a slot number for the offer.
    const int from = m_pPick->m_Source.slot, index = m_pPick->m_Source.value;
    // A second click on the same grid cancels the move. A click on a different bag page matches
    // none of the cases below, so the item stays held.
    if (from == ctrlId) {
        Drop();
        return;
    }
    if (Page(from) && ctrlId == kOfferId) {
        const SBagSlot* v = m_pTrade->GetView(index);
        if (!v || !v->IsUsed())
            return;
        const int moved = OfferFromBag(index, MovedCount(v->m_nCount), true);
        if (moved < 0)
            Drop();
        if (moved <= 0)
            return;
        Drop();
        return;
    }
    if (from == kOfferId && Page(ctrlId)) {
        const STradeSlot* s = m_pTrade->GetOfferSlot(index);
        if (!s)
            return;
        ReturnToBag(index, MovedCount(s->m_nCount));
        Drop();
    }
}

// Moves a whole stack at once without the quantity box. While an item is held, the click only lets
// go of it; this is tested before the cell, so it also works where no cell was hit.
void UITrade::OnRightClick(int ctrlId, int cell) {
    if (m_nTradeState != kOpen || ctrlId == kOtherOfferId)
        return;
    if (Holding()) {
        Drop();
        ClearCellStates();
        return;
    }
    if (!Free() || cell < 0)
        return;
    if (Page(ctrlId)) {
        const int index = kCells * (ctrlId - kFirstPageId) + cell;
        const SBagSlot* v = index < Capacity() ? m_pTrade->GetView(index) : nullptr;
        // Without the slot check a full offer is still refused, by the search in OfferFromBag and
        // with its other notice.
        if (v && v->IsUsed())
            OfferFromBag(index, v->m_nCount, false);
    } else if (const STradeSlot* s = cell < kSlots ? m_pTrade->GetOfferSlot(cell) : nullptr) {
        ReturnToBag(cell, s->m_nCount);
    }
}

// Does nothing while an item is carried or while the mouse stays on the same cell, so the
// description is not rebuilt for repeated notifications.
void UITrade::OnHover(int ctrlId, int cell) {
    if (!Free() || cell < 0 || (ctrlId == m_nHoverCtrl && cell == m_nHoverCell))
        return;
    m_nHoverCtrl = ctrlId;
    m_nHoverCell = cell;
    HideDesc();
    wsIconSlotList* grid = ctrlId == kOfferId ? m_pOffer : ctrlId == kOtherOfferId ? m_pOtherOffer : Page(ctrlId);
    if (Page(ctrlId)) {
        const int index = kCells * (ctrlId - kFirstPageId) + cell;
        const SBagSlot* v = index < Capacity() ? m_pTrade->GetView(index) : nullptr;
        if (!v || !v->IsUsed())
            return;
        CPlayerBag* bag = m_pTrade->GetBag();
        if (bag && !bag->HasSlotDetail(index)) {
            // The description follows the detail (RefreshSlotTip).
            bag->RequestSlotDetail(index);
            // Forgets the cell, so that the next hover notification tries again instead of being
            // taken for a repeat.
            m_nHoverCtrl = m_nHoverCell = -1;
            return;
        }
    } else if (!(ctrlId == kOfferId ? m_pTrade->GetOfferSlot(cell) : m_pTrade->GetOtherSlot(cell))) {
        return;
    }
    IconSlotTipLayout* layout = grid ? grid->GetItemTipLayout(cell) : nullptr;
    if (!m_pDescDlg || !layout || layout->lines.empty())
        return;
    const IconSlotHover* hover = grid->GetHoverInfo();
    if (m_pDescDlg->SetContent(&layout->lines, &layout->extent, &layout->metrics, &layout->wrap, hover->tipX,
                               hover->tipY))
        ShowDialogWindow(m_pDescDlg, 1);
}

// Any mode other than kBoxMoneyIn gives the offered money, so callers have to make sure first that
// a money box is open.
int32_t UITrade::MoneyLimit() const {
    if (!m_pTrade)
        return 0;
    return m_nBoxMode == kBoxMoneyIn ? m_pTrade->GetOwnMoney() : m_pTrade->GetOfferedMoney();
}

// The lock box must be unticked, since the money in a locked offer has already been sent.
void UITrade::OnMoneyButton(int ctrlId) {
    if (!m_pTrade || !m_pLock || m_pLock->GetState() != 0)
        return;
    const bool in = ctrlId == kBagMoneyButtonId;
    const int32_t limit = in ? m_pTrade->GetOwnMoney() : m_pTrade->GetOfferedMoney();
    // Only putting money in is refused at zero. Taking it out opens the box even with nothing
    // offered, and OK then rejects any positive amount.
    if (in && limit <= 0) {
        Notice(GAME_TEXT("STR_TRADE_NO_MONEY"), 2000);
        return;
    }
    if (m_MoneyBox.m_pSpin)
        m_MoneyBox.m_pSpin->SetMax(limit);
    // OnMoneyBoxCommand ignores its input unless one of these two modes is set, and the mode also
    // selects the limit and the direction of the move.
    m_nBoxMode = in ? kBoxMoneyIn : kBoxMoneyOut;
    m_MoneyBox.Show(1);
    SetEdit(m_MoneyBox, 0);
}

void UITrade::OnMoneyBoxCommand(int code, int ctrlId) {
    // Lets through code 1 from any control, the edit losing focus, and whatever the spin sends.
    if (code != 1 && !(ctrlId == UISysModalQuantity::kMoneyEditId && code == kEditFocusLost) &&
        ctrlId != UISysModalQuantity::kMoneyNumScrollId)
        return;
    if (!m_pTrade || (m_nBoxMode != kBoxMoneyIn && m_nBoxMode != kBoxMoneyOut))
        return;
    const int64_t limit = MoneyLimit();
    switch (ctrlId) {
    case UISysModalQuantity::kMoneyOkId: {
        const int64_t value = m_MoneyBox.GetValue();
        if (value <= 0) {
            Notice(GAME_TEXT("STR_TIP_INPUTNUM"), 5000);
            return;
        }
        if (value > limit) {
            Notice(GAME_TEXT("STR_TIP_INPUTNUM_ERR"), 5000);
            SetEdit(m_MoneyBox, 0);
            return;
        }
        // Checked in 64 bits: neither side of the move may leave 0 to the
        // money the bag held at the start.
        const int64_t free = m_pTrade->GetOwnMoney(), offered = m_pTrade->GetOfferedMoney();
        // With 700 free and 300 offered, putting in 200 leaves 500 and 500.
        int64_t moved = value;
        if (m_nBoxMode == kBoxMoneyIn) {
            m_pTrade->SetOwnMoney(int32_t(std::max<int64_t>(0, free - moved)));
            m_pTrade->SetOfferedMoney(int32_t(std::min<int64_t>(INT32_MAX, offered + moved)));
        } else {
            // The amount returned is held to what the bag has lost since the start. With 1000 at
            // the start, 700 free and 300 offered, at most 300 can come back; taking out 200
            // leaves 900 free and 100 offered.
            moved = std::min<int64_t>(moved, int64_t(m_pTrade->GetStartMoney()) - free);
            moved = std::max<int64_t>(0, moved);
            m_pTrade->SetOwnMoney(int32_t(std::min<int64_t>(INT32_MAX, free + moved)));
            m_pTrade->SetOfferedMoney(int32_t(std::max<int64_t>(0, offered - moved)));
        }
        RefreshSelfMoney();
        RefreshPartnerMoney();
        m_MoneyBox.Show(0);
        m_nBoxMode = kBoxNone;
        return;
    }
    case UISysModalQuantity::kMoneyCancelId:
        m_MoneyBox.Show(0);
        m_nBoxMode = kBoxNone;
        Drop();
        return;
    case UISysModalQuantity::kMoneyNumScrollId: {
        // A missing spin gives -1, which fails the range test and ends in the notice.
        const int value = m_MoneyBox.m_pSpin ? m_MoneyBox.m_pSpin->GetValue() : -1;
        if (value >= 0 && value <= limit)
            m_MoneyBox.SetValue(value);
        else
            Notice(GAME_TEXT("STR_TIP_ERR_OP"), 2000);
        return;
    }
    case UISysModalQuantity::kMoneyMaxValueId: SetEdit(m_MoneyBox, limit); return;
    case UISysModalQuantity::kMoneyEditId: EditToSpin(m_MoneyBox); return;
    default: return;
    }
}

// OK moves nothing. It closes the box with the item still on the cursor, and MovedCount reads the
// number from the closed box when the item is dropped. Cancel lets go of the item.
void UITrade::OnQuantityBoxCommand(int code, int ctrlId) {
    switch (ctrlId) {
    case UISysModalQuantity::kCancelId:
        if (code != 1)
            return;
        m_QtyBox.Show(0);
        Drop();
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
        ClearCellStates();
        m_nBoxMode = kBoxNone;
        return;
    case UISysModalQuantity::kOkId:
        if (code != 1)
            return;
        m_QtyBox.Show(0);
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
        // A count below 1 cannot be moved, so the item is released instead of being carried on.
        if (m_QtyBox.GetValue() < 1)
            Drop();
        m_nBoxMode = kBoxNone;
        return;
    case UISysModalQuantity::kMaxValueId: {
        if (code != 1 || !Holding() || !m_pTrade)
            return;
        // The same number means an offer slot or a bag index depending on the source grid, so the
        // source decides where the stack size is read. It stays 0 when the entry no longer exists.
        const int index = m_pPick->m_Source.value;
        int stack = 0;
        if (m_pPick->m_Source.slot == kOfferId) {
            if (const STradeSlot* s = m_pTrade->GetOfferSlot(index))
                stack = s->m_nCount;
        } else if (const SBagSlot* v = m_pTrade->GetView(index)) {
            stack = v->m_nCount;
        }
        SetEdit(m_QtyBox, stack);
        return;
    }
    case UISysModalQuantity::kEditId:
        if (code == kEditFocusLost)
            EditToSpin(m_QtyBox);
        return;
    case UISysModalQuantity::kNumScrollId:
        if (m_QtyBox.m_pSpin)
            m_QtyBox.SetValue(m_QtyBox.m_pSpin->GetValue());
        return;
    default: return;
    }
}
