// The bank's mouse: stacks picked up from either side, counted in the box
// and dropped on the other side; right clicks moving whole stacks; the
// money buttons and the scroll bar.
#include <algorithm>
#include <vector>

#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/IInput.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

// PickUp and Drop report this when a bank index lies outside 0 to 59.
constexpr const char* kBadSlot = "玩家的银行物品数量非法！";

}  // namespace

// Turns a cell on screen into a place index. The bank adds the scrolled rows: with row 2 on top,
// cell 3 is place 2 * 5 + 3 = 13. A bag page adds the pages before it: cell 7 of list 342 is 2 *
// 20 + 7 = 47. A negative cell, or the bank id without its list, gives -1.
int UIBank::ItemOfCell(int listId, int cell) const {
    if (cell < 0)
        return -1;
    if (listId == kBankId)
        return m_pBank ? m_pBank->GetPaging()->current * kColumns + cell : -1;
    return (listId - kPageId) * kPageCells + cell;
}

void UIBank::ClearListStates() {
    if (m_pBank)
        m_pBank->ClearStates();
    for (wsIconSlotList* page : m_pPages)
        if (page)
            page->ClearStates();
}

// The lists draw their frames only while nothing is held. Both the kind and the flag of the pick
// must be set to count as holding, so this has to run again after each step that changes the pick.
void UIBank::UpdateFrames() {
    const int holding = m_pPick && m_pPick->m_nKind != 0 && m_pPick->m_nFlag != 0 ? 1 : 0;
    if (m_pBank)
        m_pBank->EnableFrames(!holding);
    for (wsIconSlotList* page : m_pPages)
        if (page)
            page->EnableFrames(!holding);
}

// Second half of a click that began with kPickDown: it puts the stack on the cursor and turns the
// pick to kPickHeld. Nothing is sent and no place changes here; Drop sends the request.
void UIBank::PickUp(int listId, int cell, int item) {
    const bool fromBank = listId == kBankId;
    int count = 0;
    if (fromBank) {
        if (item < 0 || item >= kSlots) {
            ekReport(100, "%s", kBadSlot);
            return;
        }
        count = m_Slots.m_Slots[item].IsUsed() ? m_Slots.m_Slots[item].m_nCount : 0;
    } else {
        count = m_pBagData && item < BagCapacity() ? m_pBagData->GetSlotCount(item) : 0;
    }
    // An empty place cannot be held, so the mode the press set is taken back and the next press
    // starts afresh.
    if (count <= 0) {
        if (m_pPick)
            m_pPick->m_nMode = CursorPickState::kModeNone;
        return;
    }
    wsIconSlotList* list = fromBank ? m_pBank : m_pPages[listId - kPageId];
    if (m_pCursor && list) {
        m_pCursor->EndDrag();
        // The bank's list is asked by place index and a bag page by its own cell, so the two sides
        // pass different numbers.
        const std::vector<ekSprite*> frames = list->GetItemFrames(fromBank ? item : cell);
        if (!frames.empty() && m_pCursor->CreateDragSlots(int(frames.size())))
            for (size_t k = 0; k < frames.size(); ++k) m_pCursor->SetDragFrame(frames[k], int(k));
        m_pCursor->ShowDragImage(count == 1 ? 1 : 0);
    }
    // A single piece needs no count. A larger stack opens the box with 1 entered and the stack's
    // size as the maximum; Drop reads the number from there.
    if (count > 1)
        ShowMoneyBox(count, 1);
    // The place index is remembered here, while the pick's source keeps the cell, which for the
    // bank depends on the scrolled row.
    m_nPickSlot = item;
    if (m_pPick) {
        const SPickSource source{0, listId, cell};
        m_pPick->m_nMode = kPickHeld;
        m_pPick->Set(fromBank ? kKindFromBank : kKindFromBag, 1, 1, &source);
    }
    (fromBank ? m_bBankPick : m_bBagPick) = 1;
    Play("sound\\8050116.wav");
}

// Sends a request only when the stack lands on the other side from its own. Any other drop plays
// the sound and ends the pick. After a request the item stays held until OnMoveResult answers.
void UIBank::Drop(int listId) {
    const int held = HeldCount();
    // Holding 30 pieces with 12 in the box sends 12; a single piece sends 1 without reading the
    // box.
    const int amount = held > 1 ? m_MoneyBox.m_nValue : 1;
    const int kind = m_pPick ? m_pPick->m_nKind : 0;
    if (kind == kKindFromBag && listId == kBankId && m_bBagPick) {
        SendItemMove(m_nPickSlot, amount, 0);
        // Clearing the flag keeps one pick from sending twice: another drop before the answer
        // fails both tests and ends the pick instead.
        m_bBagPick = 0;
        return;
    }
    if (kind == kKindFromBank && listId != kBankId && m_bBankPick) {
        if (m_nPickSlot < 0 || m_nPickSlot >= kSlots) {
            ekReport(100, "%s", kBadSlot);
            return;
        }
        SendItemMove(m_nPickSlot, amount, 1);
        m_bBankPick = 0;
        return;
    }
    Play("sound\\8050117.wav");
    EndPick();
}

// A right click does the first of three things that applies: hide the open box, let the held item
// go, or send the whole stack under the mouse to the other side. The order matters, since a click
// meant to cancel must not also move a stack.
void UIBank::RightClick(int listId, int item) {
    if (m_MoneyBox.m_pWindow && m_MoneyBox.m_pWindow->IsVisible()) {
        m_MoneyBox.Show(0);
        return;
    }
    ShowDialogWindow(m_pItemDesc, 0);
    if (m_pPick && m_pPick->m_nMode != CursorPickState::kModeNone) {
        Play("sound\\8050115.wav");
        EndPick();
        return;
    }
    if (listId == kBankId) {
        if (item < 0 || item >= kSlots || !m_Slots.m_Slots[item].IsUsed())
            return;
        SendItemMove(item, m_Slots.m_Slots[item].m_nCount, 1);
    } else {
        // Only a stack whose details the client knows goes over whole.
        if (!m_pBagData || item >= BagCapacity() || !m_pBagData->IsSlotUsed(item) || !m_pState ||
            !m_pState->HasBagSlotDetail(item)) {
            ClearListStates();
            return;
        }
        SendItemMove(item, m_pBagData->GetSlotCount(item), 0);
    }
    Play("sound\\8050117.wav");
}

// Repeated hovers over the same item return at once, so a missing bag detail is asked for once per
// visit and not on every mouse move. Leaving the list resets both fields to -1, which lets the
// next visit ask again.
void UIBank::OnHover(int listId, int item, int) {
    if (listId == m_nHoverList && item == m_nHoverItem)
        return;
    m_nHoverList = listId;
    m_nHoverItem = item;
    if (listId != kBankId && m_pBagData && m_pBagData->IsSlotUsed(item) && !m_pBagData->HasSlotDetail(item))
        m_pBagData->RequestSlotDetail(item);
}

// Dragging takes two clicks: press sets kPickDown, release picks up and sets kPickHeld, the next
// press changes nothing and its release drops. The page index is in range because OnCtrlNotify
// passes on only ids 340 to 345.
void UIBank::OnListNotify(int code, int listId) {
    wsIconSlotList* list = listId == kBankId ? m_pBank : m_pPages[listId - kPageId];
    if (!list)
        return;
    const int mode = m_pPick ? m_pPick->m_nMode : CursorPickState::kModeNone;
    switch (code) {
    case wsIconSlotList::kNotifyPress:
        if (m_pPick && mode == CursorPickState::kModeNone)
            m_pPick->m_nMode = kPickDown;
        return;
    case wsIconSlotList::kNotifyRelease: {
        ShowDialogWindow(m_pItemDesc, 0);
        m_bDepositMode = m_bWithdrawMode = 0;
        // While the box is open the lists ignore releases, so the count is settled before the
        // stack can be dropped.
        if (m_MoneyBox.m_pWindow && m_MoneyBox.m_pWindow->IsVisible())
            return;
        UpdateFrames();
        const int cell = *list->GetCurrentCell();
        const int item = ItemOfCell(listId, cell);
        if (mode == kPickDown)
            PickUp(listId, cell, item);
        else if (mode == kPickHeld)
            Drop(listId);
        else
            ClearListStates();
        // PickUp and Drop may have changed the pick, so the frames are set once more.
        UpdateFrames();
        return;
    }
    case wsIconSlotList::kNotifyRightRelease:
        UpdateFrames();
        RightClick(listId, ItemOfCell(listId, *list->GetCurrentCell()));
        return;
    case wsIconSlotList::kNotifyHover:
        if (mode != CursorPickState::kModeNone)
            return;
        UpdateFrames();
        OnHover(listId, ItemOfCell(listId, list->GetHoverInfo()->cell), list->GetHoverInfo()->cell);
        return;
    case wsIconSlotList::kNotifyLeave:
        ShowDialogWindow(m_pItemDesc, 0);
        m_nHoverList = m_nHoverItem = -1;
        return;
    default: return;
    }
}

void UIBank::ScrollBank(int command) {
    if (!m_pBank || !m_pScroll)
        return;
    // Sixty places in rows of five make twelve rows. With four in view the top row runs from 0 to
    // 8, hence kBankRows - 1. A negative result means there is no row to go to.
    const int row = m_pScroll->LineAfter(command, m_pBank->GetPaging()->current, kBankRows - 1, true);
    if (row < 0)
        return;
    m_pBank->SetPage(row);
    m_pScroll->SetPos(row);
    m_nBankRow = row;
}

void UIBank::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    // The five page ids and the bank's id follow each other, so one range test catches all six
    // lists. Inserting an id between them would break it.
    if (ctrlId >= kPageId && ctrlId <= kBankId) {
        OnListNotify(code, ctrlId);
        return;
    }
    const bool idle = !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone;
    switch (ctrlId) {
    case kDepositId:
    case kWithdrawId:
        // Stack counts and money share one box, so the money buttons wait until nothing is pressed
        // or held.
        if (!idle)
            return;
        Play("sound\\8050120.wav");
        m_bDepositMode = ctrlId == kDepositId;
        m_bWithdrawMode = ctrlId == kWithdrawId;
        // The maximum is the money on the side it leaves: the carried money for a deposit, the
        // banked money for a withdrawal.
        ShowMoneyBox(m_bDepositMode ? m_nPlayerMoney : m_nBankMoney, 0);
        return;
    case kCancelId:
        if (!idle)
            return;
        Play("sound\\8050101.wav");
        ShowDialogWindow(m_pItemDesc, 0);
        SendClose();
        if (m_pPages[0])
            m_pPages[0]->ClearItems();
        Show(this, 0);
        m_MoneyBox.Show(0);
        ClearSlots();
        if (m_pBank)
            m_pBank->SetPage(0);
        if (m_pScroll)
            m_pScroll->SetPos(0);
        return;
    case kScrollId:
        if (!idle)
            return;
        Play("sound\\8050123.wav");
        ScrollBank(code);
        return;
    case kTabId: return;
    default: return;
    }
}

int UIBank::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (!IsVisible())
        return wsDialogBase::OnEvent(code, data, modifiers);
    if (code == 0xFF510001u) {
        OnCtrlNotify(1, kCancelId, m_pCancel);
        return 1;
    }
    // A right press off the lists lets the held item go; on a list the
    // right click does.
    if (code == kRButtonDown) {
        // The low 16 bits hold x and the high 16 bits y: 0x00640032 is x 50, y 100.
        const int x = int(data & 0xFFFF), y = int(data >> 16);
        bool onList = false;
        for (wsIconSlotList* list : {m_pBank, m_pPages[0], m_pPages[1], m_pPages[2], m_pPages[3], m_pPages[4]})
            if (list && list->IsVisible()) {
                const ekRect& r = list->m_tWndRect;
                onList = onList || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            }
        if (!onList)
            EndPick();
    }
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    // The wheel scrolls only when the base class left the event alone and the mouse is over the
    // bank's list.
    if ((code == kInputWheelUp || code == kInputWheelDown) && m_pBank) {
        const int x = int(data & 0xFFFF), y = int(data >> 16);
        const ekRect& r = m_pBank->m_tWndRect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            ScrollBank(code == kInputWheelUp ? wsSlider::kLineUp : wsSlider::kLineDown);
        return 0;
    }
    if (code == 0xFF1500FEu)
        ClearListStates();
    return 0;
}
