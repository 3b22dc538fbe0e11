// The equipment dialog's vehicle page: the page follows the vehicle the
// model holds (none, owned with the bar closed, bar open), widens the
// dialog, hides the bar's empty rows behind masks, and moves whole stacks
// or counted ones between the bag and the bar. The server answers every
// request with the bar's and the bag's updates.
#include <string>

#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemBars.h"
#include "client/data/ItemTables.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsWndMgr.h"

namespace {

const char kVehicleFolder[] = "UIGame\\UIVehicle\\";

// Rounds up to full rows of five: 1 to 5 entries give 1 row, 6 give 2, 12 give 3. A zero or
// negative capacity gives 0 rows.
int RowsOf(int entries) { return entries <= 0 ? 0 : (entries + 4) / 5; }

std::string VehicleImage(const char* name) { return std::string(kVehicleFolder) + name + ".mgff"; }

// x and y count from the dialog's top left corner, but MoveBy takes a distance, so the target is
// turned into the difference from where the control stands now. Placing a control again at the
// same spot therefore moves it by zero. A null control is skipped because SwitchVehicleLayout
// passes its lookups unchecked.
void Place(wsControl* c, const wsDialogBase* d, int x, int y, int w, int h) {
    if (!c)
        return;
    c->MoveBy(d->m_tWndRect.left + x - c->m_tWndRect.left, d->m_tWndRect.top + y - c->m_tWndRect.top);
    c->SetSize(w, h);
}

}  // namespace

// Creates every part first and tests them together; if one is missing it returns 0 before any part
// is set up. After success the parts stay hidden until UpdateVehiclePageMode finds a vehicle.
int CUIEquipDlg::BuildVehicleDlg() {
    m_pActive = TCreateControl<wsCheckBox>("Active", 412, 214, 20, 19, kActiveId);
    m_pOpen = TCreateControl<wsCheckBox>("Open", 307, 214, 20, 19, kOpenId);
    m_pVehicleView = TCreateControl<PlayerModelView>("VI", 290, 41, 202, 162, kVehicleViewId);
    m_pVehicleBar = TCreateControl<ItemGridCtrl>("VC", 240, 244, 200, 160, kVehicleBarId);
    // Mask i starts at row i of the bar and reaches down to y 403: mask 0 runs from 239 with
    // height 164, mask 2 from 244 + 80 = 324 with height 159 - 80 = 79. Showing mask n thus leaves
    // the first n rows uncovered.
    for (int i = 0; i < kMasks; ++i)
        m_pMasks[i] = TCreateControl<wsPicture>("VCM", 238, i ? 244 + 40 * i : 239, 205, i ? 159 - 40 * i : 164, -1);
    // The stack box is a window, not a control of this dialog, so it needs the window manager,
    // taken here from m_QuantityBox. If that has no manager yet, the box stays null and the build
    // fails.
    wsWndMgr* manager = m_QuantityBox.m_pManager;
    m_pStackBox = manager ? manager->TCreateWindow<UIQuantityBox>("Quant", 0, m_tWndRect.left + 186,
                                                                    m_tWndRect.top + 145, 124, UIQuantityBox::kHeight)
                          : nullptr;
    bool made = m_pActive && m_pOpen && m_pVehicleView && m_pVehicleBar && m_pStackBox;
    for (wsPicture* mask : m_pMasks) made = made && mask;
    if (!made) {
        ekReport(kLevelError, "交通工具对话框创建失败 CUIEquipDlg::BuildVehicleDlg");
        return 0;
    }
    for (wsCheckBox* box : {m_pActive, m_pOpen}) {
        box->CreateStates(2);
        box->SetStateImages(0, VehicleImage("钩选框-uncheck").c_str(), VehicleImage("钩选框-uncheck-高亮").c_str());
        box->SetStateImages(1, VehicleImage("钩选框-checked").c_str(), VehicleImage("钩选框-checked-高亮").c_str());
        box->SetState(0);
    }
    m_pVehicleView->m_nOriginX = 50;
    m_pVehicleView->m_nOriginY = 115;
    m_pVehicleBar->SetFrameImages("UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                  "UIGame\\selectWriteFor.mgff", nullptr);
    m_pVehicleBar->SetLayout(kColumns, kPageRows, kCell, kCell);
    for (int i = 0; i < kMasks; ++i)
        m_pMasks[i]->SetImage((std::string(kVehicleFolder) + "蒙板" + std::to_string(i) + ".mgff").c_str());
    for (wsControl* c : {static_cast<wsControl*>(m_pActive), static_cast<wsControl*>(m_pOpen),
                         static_cast<wsControl*>(m_pVehicleView), static_cast<wsControl*>(m_pVehicleBar)}) {
        c->Show(0);
        c->Enable(0);
    }
    // SwitchVehicleLayout enables the other parts when it shows them but only shows the masks, so
    // they stay disabled from here on.
    for (wsPicture* mask : m_pMasks) {
        mask->Show(0);
        mask->Enable(0);
    }
    m_pStackBox->m_pListener = this;
    m_pStackBox->m_pOwner = this;
    ShowDialogWindow(m_pStackBox, 0);
    return 1;
}

int CUIEquipDlg::EntryRows() const { return m_pVehicles ? RowsOf(m_pVehicles->GetCapacity()) : 0; }

// Derives the mode from the vehicle model and the Open box, then runs just the steps that lead
// from the old mode to the new one; an unchanged mode does nothing, so repeated calls are
// harmless. On the way in the layout widens before the bar opens, on the way out the bar closes
// before the layout narrows.
void CUIEquipDlg::UpdateVehiclePageMode() {
    const int open = m_pOpen && m_pOpen->GetState() == 1;
    const int mode = !m_pVehicles || m_pVehicles->GetVehicle() == -1 ? kNoVehicle : open ? kVehicleOpen : kVehicleClosed;
    const int old = m_nPageMode;
    m_nPageMode = mode;
    if (old == mode)
        return;
    if (old == kNoVehicle) {
        SwitchVehicleLayout(1);
        if (mode == kVehicleOpen)
            ShowVehicleBar(1);
    } else if (old == kVehicleClosed) {
        if (mode == kVehicleOpen)
            ShowVehicleBar(1);
        else
            SwitchVehicleLayout(0);
    } else {
        // The vehicle went away with the bar open. Unticking the box makes the next vehicle start
        // with its bar closed.
        if (mode == kNoVehicle && m_pOpen)
            m_pOpen->SetState(0);
        ShowVehicleBar(0);
        if (mode == kNoVehicle)
            SwitchVehicleLayout(0);
    }
}

void CUIEquipDlg::SwitchVehicleLayout(int show) {
    for (wsControl* c : {static_cast<wsControl*>(m_pActive), static_cast<wsControl*>(m_pOpen),
                         static_cast<wsControl*>(m_pVehicleView)}) {
        if (!c)
            continue;
        c->Show(show);
        c->Enable(show);
    }
    // With show set, this uncovers every mask for a moment until RefreshVehicleParts, at the end,
    // leaves the one that fits. With show 0 that call is skipped, so this loop is what hides them.
    for (wsPicture* mask : m_pMasks)
        if (mask)
            mask->Show(show);
    SetBackImage(show ? "UIGame\\UIVehicle\\交通工具bg.mgff" : "UIGame\\UIEquip\\background.mgff");
    if (show)
        SetCaption(3, 3, 427, 29, 0);
    else
        SetCaption(50, 10, 175, 38, 0);
    Place(GetControl(kCloseId), this, show ? 430 : 214, 8, 19, 19);
    Place(m_pMoney, this, show ? 372 : 158, show ? 418 : 417, 54, 8);
    SetSize(show ? kVehicleWidth : kEquipWidth, kPageHeight);
    m_nPage = show ? 2 : 1;
    if (show)
        RefreshVehicleParts();
}

// The own figure and the equipment grid are disabled while the bar is open and enabled again when
// it closes, so each opening needs its closing call.
void CUIEquipDlg::ShowVehicleBar(int show) {
    RefreshVehicleParts();
    if (m_pModelView)
        m_pModelView->Enable(show ? 0 : 1);
    if (m_pEquipGrid)
        m_pEquipGrid->Enable(show ? 0 : 1);
    if (m_pVehicleBar) {
        m_pVehicleBar->Show(show);
        m_pVehicleBar->Enable(show);
    }
}

// The number of usable rows is also the index of the mask. A closed bar gives 0 and mask 0 covers
// it whole; an open bar with 12 entries gives 3 rows and mask 3 covers what lies below them. If
// the rows reach kMasks, no mask is shown.
void CUIEquipDlg::RefreshVehicleParts() {
    for (wsPicture* mask : m_pMasks)
        if (mask)
            mask->Show(0);
    if (!m_pVehicles || m_pVehicles->GetVehicle() == -1)
        return;
    const int n = m_pOpen && m_pOpen->GetState() == 1 ? EntryRows() : 0;
    if (n >= 0 && n < kMasks && m_pMasks[n])
        m_pMasks[n]->Show(1);
}

void CUIEquipDlg::RefreshVehicleList() {
    if (!m_pVehicles || m_pVehicles->GetVehicle() == -1 || !m_pOpen || m_pOpen->GetState() == 0 || !m_pVehicleBar)
        return;
    // Emptied before the load check, so that no old entries stay visible while the bar's content
    // is still being requested.
    m_pVehicleBar->SetDimensions(0, 0, 0);
    if (!m_pVehicles->RequestIfNotLoaded())
        return;
    m_pVehicleBar->SetDimensions(1, EntryRows(), kColumns);
    const std::vector<ItemEntry>& bar = m_pVehicles->Bar();
    for (int i = 0; i < int(bar.size()); ++i) {
        const ItemEntry& e = bar[size_t(i)];
        if (e.IsEmpty() || !e.m_pItem)
            m_pVehicleBar->SetCell(i, nullptr, "");
        else
            m_pVehicleBar->SetCell(i, e.m_pItem->icon.c_str(), e.m_nCount > 1 ? std::to_string(e.m_nCount).c_str() : "");
    }
}

void CUIEquipDlg::OnVehicleCheck(int ctrlId) {
    if (ctrlId == kActiveId && m_pActive) {
        // The box already carries the player's wish, which goes out as the request. It is then set
        // back to what the model says: ticking it while not riding sends kRide, and the tick
        // follows IsRiding() rather than the click.
        Send(m_pActive->GetState() == 1 ? kRide : kDismount);
        m_pActive->SetState(m_pVehicles && m_pVehicles->IsRiding() ? 1 : 0);
        return;
    }
    if (ctrlId != kOpenId || !m_pOpen)
        return;
    // A stack in hand is dropped before the page changes. With the bar closed, OnVehicleGrid
    // refuses clicks on the bag, so a held stack could no longer be put down there.
    const int held = HeldMode();
    if (held == kModeBag || held == kModeStack) {
        for (ItemGridCtrl* grid : {m_pBagGrid, m_pEquipGrid, m_pVehicleBar})
            if (grid)
                grid->SetSelected(-1);
        ResetPick();
        if (m_Links.cursor)
            m_Links.cursor->EndDrag();
        SelectCursor(kNormalCursor);
    }
    UpdateVehiclePageMode();
    if (m_pOpen->GetState() == 1)
        RefreshVehicleList();
}

int CUIEquipDlg::PickBagStack(int slot, int count) {
    const SBagSlot* record = m_pBag ? m_pBag->GetSlot(slot) : nullptr;
    if (!m_Links.pick || HeldMode() != CursorPickState::kModeNone || count <= 0 || !record || record->m_nCount < count)
        return 0;
    // Count and slot share one number, the count in the upper 16 bits: 3 pieces from slot 7 give 3
    // * 65536 + 7 = 196615. OnVehicleGrid takes them apart again, so the slot must stay below
    // 65536.
    const SPickSource source{kPickOwner, kStackBagId, count * 65536 + slot};
    m_Links.pick->Set(kPickBagStack, 1, 1, &source);
    m_Links.pick->m_nMode = kModeStack;
    BeginDrag(*record);
    if (m_pBagGrid)
        m_pBagGrid->SetSelected(slot);
    return 1;
}

int CUIEquipDlg::PickVehicleStack(int index, int count) {
    if (!m_Links.pick || !m_pVehicles || !m_pVehicles->IsLoaded() || HeldMode() != CursorPickState::kModeNone ||
        count <= 0 || index < 0 || index >= m_pVehicles->GetCapacity())
        return 0;
    // The index was checked against GetCapacity(), so Bar() must hold at least that many entries.
    const ItemEntry& e = m_pVehicles->Bar()[size_t(index)];
    if (e.IsEmpty() || e.m_nCount < count)
        return 0;
    const SPickSource source{kPickOwner, kVehicleBarId, count * 65536 + index};
    m_Links.pick->Set(kPickBarStack, 1, 1, &source);
    m_Links.pick->m_nMode = kModeStack;
    if (m_Links.cursor) {
        m_Links.cursor->EndDrag();
        if (e.m_pItem)
            m_Links.cursor->BeginDrag(m_Links.dragImages ? m_Links.dragImages : &m_DragImages, e.m_pItem->icon.c_str());
    }
    if (m_pVehicleBar)
        m_pVehicleBar->SetSelected(index);
    return 1;
}

// Returns 1 when the notification is dealt with and 0 when the caller should go on with it. The
// bag grid is handled here just while the bar is open; the bar's own notifications are always
// taken.
int CUIEquipDlg::OnVehicleGrid(int ctrlId, int code) {
    const bool bar = ctrlId == kVehicleBarId;
    if (!bar && (ctrlId != kBagGridId || m_nPageMode != kVehicleOpen))
        return 0;
    if (code != CellListCtrl::kNotifyClick && code != CellListCtrl::kNotifyRightClick)
        return bar ? 1 : 0;
    const bool left = code == CellListCtrl::kNotifyClick;
    ItemGridCtrl* grid = bar ? m_pVehicleBar : m_pBagGrid;
    // Read before SetSelected(-1), which takes the selection away.
    const int cell = left ? grid->m_nSelected : grid->m_nRightSelected;
    grid->SetSelected(-1);
    const int held = HeldMode(), kind = HeldKind();
    const int value = m_Links.pick ? m_Links.pick->m_Source.value : 0;
    const int heldIndex = value & 0xFFFF, heldCount = value >> 16;
    auto letGo = [this] { CancelDrag(); };
    if (held == kModeStack && kind == kPickBarStack) {
        // The entry may have changed since it was picked up, so index and count are checked again.
        // A click elsewhere, or a right click, just lets the stack go.
        if (!bar && left && m_pVehicles && m_pVehicles->IsLoaded() && heldIndex < m_pVehicles->GetCapacity() &&
            m_pVehicles->Bar()[size_t(heldIndex)].m_nCount >= heldCount)
            SendEquipDlgReq374(heldIndex);
        if (m_pVehicleBar)
            m_pVehicleBar->SetSelected(-1);
        letGo();
        return 1;
    }
    if (held == kModeStack && kind == kPickBagStack) {
        if (bar && left) {
            SendEquipDlgReq375(heldIndex, heldCount);
            for (ItemGridCtrl* g : {m_pBagGrid, m_pEquipGrid, m_pVehicleBar})
                if (g)
                    g->SetSelected(-1);
        } else if (!bar && m_pBagGrid) {
            m_pBagGrid->SetSelected(-1);
        }
        letGo();
        return 1;
    }
    // Something other than a counted stack is in hand: the click is swallowed and the hold stays
    // as it is.
    if (held != CursorPickState::kModeNone)
        return 1;
    if (bar) {
        if (!m_pVehicles || !m_pVehicles->RequestIfNotLoaded())
            return 1;
        if (cell >= 0 && cell < m_pVehicles->GetCapacity() && !m_pVehicles->Bar()[size_t(cell)].IsEmpty())
            SendEquipDlgReq374(cell);
        return 1;
    }
    const SBagSlot* record = m_pBag ? m_pBag->GetSlot(cell) : nullptr;
    if (!record)
        return 1;
    // With an empty hand, a right click on the bag sends the whole stack at once. A left click on
    // a stack of 20 opens the quantity box with 20 as its limit, while a single piece goes
    // straight into the hand.
    if (!left) {
        SendEquipDlgReq375(cell, record->m_nCount);
    } else if (record->m_nCount > 1 && m_pStackBox) {
        m_pBagGrid->SetSelected(cell);
        UIQuantityBox::SetLimit(m_pStackBox, record->m_nCount, 1);
        // Remembers where the stack lies until OnStackBox gets the answer.
        m_nStackSlot = cell;
        m_bStackFromBag = 1;
        ShowDialogWindow(m_pStackBox, 1);
        if (m_pStackBox->m_pEdit)
            m_pStackBox->SetFocusCtrl(m_pStackBox->m_pEdit);
    } else {
        PickBagStack(cell, 1);
    }
    return 1;
}

int CUIEquipDlg::OnStackBox(wsDialogBase* dialog, int ctrlId) {
    if (!m_pStackBox || dialog != m_pStackBox)
        return 0;
    if (ctrlId == UIQuantityBox::kOkId) {
        UIQuantityBox::GetValue(m_pStackBox, 1);
        const int count = m_pStackBox->GetValue();
        // A count of zero picks nothing, yet the box still closes. The pick methods compare the
        // count with the slot again, as its content may have changed while the box was open.
        if (count > 0) {
            if (m_bStackFromBag)
                PickBagStack(m_nStackSlot, count);
            else
                PickVehicleStack(m_nStackSlot, count);
        }
        ShowDialogWindow(m_pStackBox, 0);
    } else if (ctrlId == UIQuantityBox::kCancelId) {
        // Cancelling takes back the selection made when the box was opened.
        for (ItemGridCtrl* grid : {m_bStackFromBag ? m_pBagGrid : m_pVehicleBar, m_bStackFromBag ? m_pEquipGrid : nullptr})
            if (grid)
                grid->SetSelected(-1);
        ShowDialogWindow(m_pStackBox, 0);
    }
    return 1;
}
