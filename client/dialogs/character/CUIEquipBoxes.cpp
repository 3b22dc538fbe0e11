// The equipment dialog's boxes: the use confirmation, the use-or-equip
// box, throwing away with its confirmation and count box; and the bag in
// a battle, where the command manager judges what an item may do.
#include <algorithm>
#include <initializer_list>

#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerEquip.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/common/CommonBoxes.h"
#include "client/dialogs/common/FightCmdRequest.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsEdit.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

const char kDiscardSound[] = "sound\\8050121.wav";

// Linear search, meant for the short literal sets written at the call.
bool In(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

}  // namespace

// Runs as the last building step of Create and needs the manager already set in m_QuantityBox. A 0
// may leave some boxes made; Create then calls Destroy, which takes them down through
// DestroyItemBoxes.
int CUIEquipDlg::BuildItemBoxes() {
    wsWndMgr* manager = m_QuantityBox.m_pManager;
    m_DragImages.SetCache(manager->GetImageCache());
    if (!m_QuantityBox.Create(manager, this, this))
        return 0;
    // Three characters limit a typed count to 999. The upper bound by the real stack is applied in
    // OnDiscardQuantity.
    if (m_QuantityBox.m_pEdit)
        m_QuantityBox.m_pEdit->SetMaxLength(3);
    // Both confirmations are of one class with the same control ids, so OnItemBox tells them apart
    // by their dialog pointers.
    m_pUseConfirm = std::make_unique<UIThrowAwayItem>();
    m_pDiscardConfirm = std::make_unique<UIThrowAwayItem>();
    if (!m_pUseConfirm->Create(manager, this, this) || !m_pDiscardConfirm->Create(manager, this, this))
        return 0;
    const ekRect& desk = manager->GetDesktopRect();
    // Placed from the lower right corner of the desktop: with right 1024 and bottom 768 it stands
    // at 809, 418.
    m_pUseOrEquip = manager->TCreateWindow<UIUseOrEquipBox>("UOE", 0, desk.right - 215, desk.bottom - 350, 211, 95);
    if (!m_pUseOrEquip)
        return 0;
    m_pUseOrEquip->m_pListener = this;
    ShowDialogWindow(m_pUseOrEquip, 0);
    return 1;
}

// Each step copes with a box that was never made, so this may run after a failed build or twice.
// m_QuantityBox still has to hold its manager here, which is why Destroy calls this first.
void CUIEquipDlg::DestroyItemBoxes() {
    m_pUseConfirm.reset();
    m_pDiscardConfirm.reset();
    if (m_pUseOrEquip) {
        wsDialogBase* box = m_pUseOrEquip;
        DestroyHeldWindow(m_QuantityBox.m_pManager, box);
        m_pUseOrEquip = nullptr;
    }
}

// Takes the source grid from the pick if this dialog owns it; otherwise the slot is read as a bag
// slot.
void CUIEquipDlg::DiscardItem(int slot) {
    DiscardItem(slot, m_Links.pick && m_Links.pick->m_Source.owner == kPickOwner ? m_Links.pick->m_Source.slot : kBagGridId);
}

// Finds the record and asks the player; nothing is sent yet. The choice is remembered in
// m_Discard, and the request leaves from OnDiscardConfirm for a single item or from
// OnDiscardQuantity for a stack.
void CUIEquipDlg::DiscardItem(int slot, int sourceId) {
    const SBagSlot* record = nullptr;
    if (sourceId == kBagGridId) {
        record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    } else if (sourceId == kEquipGridId && m_pEquip && slot >= 0 && slot < CPlayerEquip::kSlotCount) {
        // The mount is refused with a notice before its record is even looked up, so no
        // confirmation opens for it.
        if (slot == CPlayerEquip::kMountSlot) {
            if (m_Links.systemNotice)
                m_Links.systemNotice(GAME_TEXT("STR_LOST_VECHILE"));
            return;
        }
        record = m_pEquip->GetSlotRecord(slot);
        // An equipment slot can have a record without holding an item; such a record counts as
        // nothing to discard.
        if (record && !record->IsUsed())
            record = nullptr;
    }
    if (!record || !m_pDiscardConfirm || !m_pDiscardConfirm->m_pDialog)
        return;
    // Prepares the count box for a stack in advance, with the stack size as the maximum and 1 as
    // the start. It is shown only after the confirmation.
    if (record->m_nCount > 1 && m_QuantityBox.m_pSpin) {
        m_QuantityBox.m_pSpin->SetMax(record->m_nCount);
        m_QuantityBox.m_pSpin->SetValue(1);
        m_QuantityBox.SetValue(1);
    }
    if (m_pDiscardConfirm->m_pCueInfo) {
        m_pDiscardConfirm->m_pCueInfo->Clear();
        m_pDiscardConfirm->m_pCueInfo->AppendText(ItemText(GAME_TEXT("STR_IS_DISCARD"), *record, kNameBytes).c_str());
    }
    ShowDialogWindow(m_pDiscardConfirm->m_pDialog, 1);
    if (m_pDiscardConfirm->m_pOk)
        m_pDiscardConfirm->m_pDialog->SetFocusCtrl(m_pDiscardConfirm->m_pOk);
    Play(kDiscardSound);
    if (m_Links.cursor)
        m_Links.cursor->EndDrag();
    // Copied before ResetPick, because HeldMode and HeldKind describe the present pick. With
    // nothing held, the mode follows the source grid: the equipment grid gives kModeEquip,
    // anything else kModeBag.
    m_Discard = {HeldMode() == CursorPickState::kModeNone ? (sourceId == kEquipGridId ? kModeEquip : kModeBag)
                                                           : HeldMode(),
                 HeldKind(), sourceId, slot};
    ResetPick();
}

// Looks the slot up anew on each call instead of keeping a pointer, since the bag or equipment may
// change while a box is open. Modes other than bag and equipment give null.
SBagSlot* CUIEquipDlg::DiscardedSlot() {
    if (m_Discard.mode == kModeBag)
        return m_pBag ? m_pBag->GetSlot(m_Discard.slot) : nullptr;
    if (m_Discard.mode == kModeEquip && m_pEquip) {
        SBagSlot* record = m_pEquip->GetSlotRecord(m_Discard.slot);
        return record && record->IsUsed() ? record : nullptr;
    }
    return nullptr;
}

void CUIEquipDlg::OnDiscardConfirm(int ok) {
    if (ok) {
        if (const SBagSlot* record = DiscardedSlot()) {
            // A stack needs a second answer, so m_Discard stays set for the count box. A single
            // item is sent at once and the choice forgotten.
            if (record->m_nCount > 1) {
                m_QuantityBox.Show(1);
                m_QuantityBox.SetValue(1);
            } else if (record->m_nCount == 1) {
                SendDiscard(m_Discard.mode == kModeEquip, m_Discard.slot, 1);
                ResetPick();
                m_Discard = {};
            }
        }
    } else {
        ResetPick();
        m_Discard = {};
    }
    ShowDialogWindow(m_pDiscardConfirm->m_pDialog, 0);
    if (m_Links.cursor)
        m_Links.cursor->EndDrag();
    SelectCursor(kNormalCursor);
    for (ItemGridCtrl* grid : {m_pBagGrid, m_pEquipGrid})
        if (grid)
            grid->SetSelected(-1);
}

void CUIEquipDlg::OnDiscardQuantity(int ctrlId) {
    const SBagSlot* record = DiscardedSlot();
    switch (ctrlId) {
    case UISysModalQuantity::kOkId: {
        const int32_t entered = m_QuantityBox.GetValue();
        // Leaves the box open when the number is negative or the item is no longer there.
        if (entered < 0 || !record)
            return;
        // A typed 50 with 20 in the stack sends 20. A 0 sends nothing but still closes the box
        // below.
        const int count = std::min<int32_t>(entered, record->m_nCount);
        if (count > 0)
            SendDiscard(m_Discard.mode == kModeEquip, m_Discard.slot, count);
        m_QuantityBox.Show(0);
        m_Discard = {};
        CancelDrag();
        break;
    }
    // Only fills in the full stack; sending waits for the ok button.
    case UISysModalQuantity::kMaxValueId:
        if (record)
            m_QuantityBox.SetValue(record->m_nCount);
        break;
    case UISysModalQuantity::kCancelId:
        m_QuantityBox.Show(0);
        if (m_pItemDesc)
            ShowDialogWindow(m_pItemDesc, 0);
        for (ItemGridCtrl* grid : {m_pBagGrid, m_pEquipGrid})
            if (grid)
                grid->SetSelected(-1);
        m_Discard = {};
        CancelDrag();
        break;
    default: break;
    }
}

void CUIEquipDlg::OnUseConfirm(int ok) {
    if (ok) {
        // A held item takes precedence; m_nUseSlot serves the case where the confirmation was
        // opened without a pick.
        const int slot = HeldKind() ? HeldSlot() : m_nUseSlot;
        const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
        if (record && slot >= 0) {
            // Items of kind 2084 have a request of their own; the other kinds go through the
            // common use request.
            if (record->m_nKind == 2084)
                SendItemReq76(slot);
            else
                SendUseItemReq(slot);
        }
        ShowDialogWindow(m_pUseConfirm->m_pDialog, 0);
        ResetPick();
        EndItemDrag();
    } else {
        ShowDialogWindow(m_pUseConfirm->m_pDialog, 0);
        ResetPick();
        for (ItemGridCtrl* grid : {m_pBagGrid, m_pEquipGrid})
            if (grid)
                grid->SetSelected(-1);
    }
    // Cleared after either answer, so that a later confirmation cannot act on this slot.
    m_nUseSlot = -1;
}

// Acts on the slot remembered in m_nUseOrEquipSlot. Cancel just forgets it. Use and equip do
// something only for an item with container info, and ids other than these three are ignored.
void CUIEquipDlg::OnUseOrEquip(int ctrlId) {
    const int slot = m_nUseOrEquipSlot;
    if (ctrlId == UIUseOrEquipBox::kCancelId) {
        m_nUseOrEquipSlot = -1;
        EndItemDrag();
        ShowDialogWindow(m_pUseOrEquip, 0);
        return;
    }
    if (ctrlId != UIUseOrEquipBox::kUseId && ctrlId != UIUseOrEquipBox::kEquipId)
        return;
    const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    CIDParseTool* tables = m_pBag ? m_pBag->GetTables() : nullptr;
    if (record) {
        ShowDialogWindow(m_pUseOrEquip, 0);
        if (tables && tables->GetContainerInfo(record->m_nItemId)) {
            if (ctrlId == UIUseOrEquipBox::kUseId && HeldMode() == CursorPickState::kModeNone) {
                // The item is now held with the use cursor. Returning here skips EndItemDrag
                // below, which belongs to the paths that leave nothing in the hand.
                Hold(kModeBag, 4, kBagGridId, slot, kUseCursor);
                return;
            }
            if (ctrlId == UIUseOrEquipBox::kEquipId)
                SendMove(0, 1, slot, -1);
        }
    }
    m_nUseOrEquipSlot = -1;
    EndItemDrag();
}

// Offers a click to the four boxes in turn. The result says whether the dialog was one of them,
// not whether anything was done, so OnDlgCommand stops looking even for an unused id. Testing
// dialog for null keeps it from matching a window that does not exist.
int CUIEquipDlg::OnItemBox(wsDialogBase* dialog, int ctrlId) {
    if (m_pUseConfirm && dialog && dialog == m_pUseConfirm->m_pDialog) {
        if (ctrlId == UIThrowAwayItem::kOkId || ctrlId == UIThrowAwayItem::kCancelId)
            OnUseConfirm(ctrlId == UIThrowAwayItem::kOkId);
        return 1;
    }
    if (m_pDiscardConfirm && dialog && dialog == m_pDiscardConfirm->m_pDialog) {
        if (ctrlId == UIThrowAwayItem::kOkId || ctrlId == UIThrowAwayItem::kCancelId)
            OnDiscardConfirm(ctrlId == UIThrowAwayItem::kOkId);
        return 1;
    }
    if (dialog && dialog == m_QuantityBox.m_pWindow) {
        OnDiscardQuantity(ctrlId);
        return 1;
    }
    if (dialog && dialog == m_pUseOrEquip) {
        OnUseOrEquip(ctrlId);
        return 1;
    }
    return 0;
}

// Accepts five single kinds and the closed range 2050 to 2054: 2052 passes, 2049 and 2055 do not.
int CUIEquipDlg::IsFightUsableItem(int slot) {
    const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    return record && (In(record->m_nKind, {512, 1024, 2048, 2082, 32768}) ||
                      (record->m_nKind >= 2050 && record->m_nKind <= 2054))
               ? 1
               : 0;
}

void CUIEquipDlg::OnBagSlotClickFight(int slot) {
    // With something in the hand, a click on whichever slot only puts it down; the clicked item is
    // not picked up in the same step.
    if (HeldMode() != CursorPickState::kModeNone) {
        if (m_Links.pick)
            m_Links.pick->ClearDragImage();
        SelectCursor(kNormalCursor);
        CancelDrag();
        if (m_pBagGrid)
            m_pBagGrid->SetSelected(-1);
        return;
    }
    if (!m_pBag || !m_pBag->GetSlot(slot))
        return;
    if (IsFightUsableItem(slot))
        PickUpBagItem(slot);
    else
        Notice(GAME_TEXT("STR_NO_FIGHT_USE"), kRefusalMs);
}

// Issues the item command directly, without the pick-up step. The kind is not tested here; the
// answer of IssueFightRequest decides, and the dialog closes only when the request was taken. With
// something held, this acts like a plain click and puts it down.
void CUIEquipDlg::UseBagItemInFight(int slot) {
    if (HeldMode() != CursorPickState::kModeNone) {
        OnBagSlotClickFight(slot);
        return;
    }
    if (!m_Links.fight || !m_pBag || !m_pBag->GetSlot(slot))
        return;
    FightCmdRequest request;
    request.actor = kCmdActorPlayer;
    request.group = kCmdGroupMenu;
    request.code = kCmdItem;
    request.param = 0;
    request.arg = FightCmdArg(int64_t(slot));
    if (m_Links.fight->IssueFightRequest(request))
        Show(this, 0);
}
