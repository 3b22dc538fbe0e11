/*
 * Lets the player choose a worn item from the bag, set how much endurance to restore in whole
 * steps, see the price in money and material, and ask the server for the repair. An item arrives
 * by right click on the grid or by being picked up and put on the item box; both ways end in
 * SelectItem, which sets the range that RefreshCost prices. m_bRepairing locks selection and
 * requests from the sending until a result arrives or the window is shown again. OnRepairResult
 * writes a success into the bag, and the end of the animation it starts clears the selection.
 */
#include "client/dialogs/trade/UIRepair.h"

#include <algorithm>
#include <cstdio>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsAnimImage.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsPicture.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kBusy = "正在修理中...";
constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};

// A slot's m_nInstance holds two numbers: the present endurance in the low half and the maximum in
// the high half. 0x00640032 is 50 of 100.
uint16_t Low16(int32_t v) { return uint16_t(uint32_t(v) & 0xFFFFu); }
uint16_t High16(int32_t v) { return uint16_t(uint32_t(v) >> 16); }

void SetLabel(wsLabel* label, int64_t value, uint16_t colour) {
    if (!label)
        return;
    label->SetName(std::to_string(value).c_str());
    label->SetTextColor(colour);
}

}  // namespace

UIRepair::UIRepair() { m_Amount.step = kStep; }

UIRepair::~UIRepair() { Release(); }

int UIRepair::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_nAnchor = kAnchorRight;
    SetBackImage("UIGame\\UIRepair\\BG.mgff");
    SetCaption(0, 0, 212, 32, 0);
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("Close", {214, 10, 19, 19}, kCloseId, "UIGame\\UICommonRes\\close", kLayoutStateStem,
                               &m_pClose),
        ControlRowOf<wsButton>("Ok", {30, 396, 88, 18}, kOkId, "UIGame\\UIRepair\\修理", kLayoutDisabledImage, &m_pOk),
        ControlRowOf<wsButton>("Cancel", {135, 396, 88, 18}, kCancelId, "UIGame\\UIRepair\\取消", 0, &m_pCancel),
        ControlRowOf<wsButton>("Add", {205, 279, 13, 11}, kAddId, "UIGame\\UISysModalQuantity\\NumberUpButton",
                               kLayoutStateStem, &m_pAdd),
        ControlRowOf<wsButton>("Sub", {205, 290, 13, 11}, kSubId, "UIGame\\UISysModalQuantity\\NumberDownButton",
                               kLayoutStateStem, &m_pSub),
        ControlRowOf<wsLabel>("Endurance", {165, 286, 23, 8}, -1, nullptr, 0, &m_pEndurance),
        ControlRowOf<wsLabel>("Money", {171, 374, 53, 8}, -1, nullptr, 0, &m_pMoney),
        ControlRowOf<wsPicture>("Item", {157, 326, 40, 40}, -1, nullptr, 0, &m_pItem),
        ControlRowOf<wsLabel>("Count", {203, 341, 23, 8}, -1, nullptr, 0, &m_pCount),
        ControlRowOf<ItemBoxCtrl>("RItem", {74, 307, 40, 40}, kItemBoxId, nullptr, 0, &m_pItemBox),
        ControlRowOf<wsAnimImage>("Play", {44, 277, 100, 100}, kPlayId, nullptr, 0, &m_pPlay),
        ControlRowOf<wsTabCtrl>("Tab", {27, 38, 64, 24}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<ItemGridCtrl>("Bar", {26, 64, 200, 160}, kBarId, nullptr, 0, &m_pBar),
    };
    // The rows fill the member pointers, so the code below uses them untested once this has
    // succeeded.
    if (!BuildControls(this, rows)) {
        ekReport(100, "%s", "创建控件失败");
        ekReport(100, "%s", "创建特修界面失败");
        return 0;
    }
    if (!m_pTab->CreateTabs(kTabs)) {
        ekReport(100, "%s", "创建背包失败");
        ekReport(100, "%s", "创建特修界面失败");
        return 0;
    }
    for (int i = 0; i < kTabs; ++i) {
        char n[80], a[80], d[80];
        std::snprintf(n, sizeof n, "UIGame\\UICommonRes\\TabPage%d(normal).mgff", i);
        std::snprintf(a, sizeof a, "UIGame\\UICommonRes\\TabPage%d(active).mgff", i);
        std::snprintf(d, sizeof d, "UIGame\\UICommonRes\\TabPage%d(down).mgff", i);
        m_pTab->SetTabImages(i, n, a, d, nullptr);
        m_pTab->SetTabRect(i, 32 * i, 0, 32, 24);
        // Every tab starts hidden; UpdatePageTabs shows those the bag has pages for.
        m_pTab->HideTab(i, 1);
    }
    m_pBar->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], kFrames[3]);
    m_pBar->SetLayout(kColumns, kCells / kColumns, kCell, kCell);
    m_pItemBox->SetBox();
    m_pPlay->SetImage("UIGame\\UIRepair\\RepairPlay.mgff");
    m_pPlay->Show(0);
    m_pMoney->SetAlign(wsLabel::kAlignRight);
    m_pCount->SetAlign(wsLabel::kAlignRight);
    m_pEndurance->m_nTextSize = 14;
    return 1;
}

// Bag and tables may be null. If the repair material is not in the tables this is only logged and
// Init still succeeds, but RefreshCost then never reports the cost as covered, which keeps Ok
// disabled.
int UIRepair::Init(CPlayerBag* bag, CKelGameClient* client, CIDParseTool* tables) {
    m_pBag = bag;
    m_pTables = tables;
    if (bag) {
        m_BagListener.Bind(&bag->ItemListeners());
        bag->RegisterMoneyListener(&m_MoneyListener, 0);
    }
    m_Client = ekRef<CKelGameClient>::Share(client);
    const SItemInfo* material = tables ? tables->GetItemInfo(kMaterialId) : nullptr;
    m_bHasMaterial = material ? 1 : 0;
    m_strMaterialIcon = material ? material->icon : std::string();
    if (!material)
        ekReport(100, "%s", "找不到修理装备需要的物品");
    m_Amount.step = kStep;
    return 1;
}

// The listeners are members of this dialog, so they must leave the bag before the dialog dies; the
// destructor calls this too. With m_pBag null, a second call skips the money listener.
void UIRepair::Release() {
    m_BagListener.Unbind();
    if (m_pBag)
        m_pBag->UnregisterMoneyListener(&m_MoneyListener);
    m_pBag = nullptr;
    m_Client.reset();
}

void UIRepair::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
}

void UIRepair::Say(const char* text) {
    if (g_pChatChannels)
        g_pChatChannels->AddChannelMessage(text, 7);
    wsMessageBoxDlg::ShowNotice(text, 5000, 0);
}

// The drag picture and the pick state describe the same held item and are ended together; ending
// one alone would leave a picture without an item, or an item without a picture.
void UIRepair::CancelPick() {
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

// Null for a missing slot, missing tables or an item that is no equipment. A result therefore also
// proves that m_pBag and m_pTables are set, which RefreshCost relies on.
const SEquipInfo* UIRepair::EquipOf(int bagIndex) const {
    const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(bagIndex) : nullptr;
    return slot && m_pTables ? m_pTables->GetEquipInfo(slot->m_nItemId) : nullptr;
}

// The bag's item listener already drops a selection whose item went.
void UIRepair::OnItemRemoved(int) {}

// Hides an open tip that shows the changed slot. Grid cells are numbered like bag slots, so the
// hovered cell compares directly; the item box has its own cell 0, so there the selected slot is
// compared instead.
void UIRepair::OnSlotTipChanged(int bagIndex) {
    if (!IsVisible() || bagIndex < 0)
        return;
    if (m_pBar && m_pBar->m_nHover == bagIndex)
        HideItemTip(m_pBar);
    if (m_pItemBox && m_nSelected == bagIndex && m_pItemBox->m_nHover >= 0)
        HideItemTip(m_pItemBox);
}

void UIRepair::SetButtons(int ok, int steps) {
    if (m_pOk)
        m_pOk->Enable(ok);
    if (m_pAdd)
        m_pAdd->Enable(steps);
    if (m_pSub)
        m_pSub->Enable(steps);
}

void UIRepair::RefreshBagGrid() {
    if (!m_pBar || !m_pBag)
        return;
    // Rounded up so that a last, partly filled row is kept: with 5 cells to a row, 12 slots would
    // take 3 rows.
    const int rows = (m_pBag->GetCapacity() + kColumns - 1) / kColumns;
    m_pBar->SetDimensions(0, rows, kColumns);
    for (int i = 0; i < m_pBag->GetCapacity(); ++i)
        if (const SBagSlot* s = m_pBag->GetSlot(i))
            m_pBar->SetCell(i, s->m_strIcon.c_str(), s->m_nCount > 1 ? std::to_string(s->m_nCount).c_str() : "");
    const int tab = m_pTab ? std::max(m_pTab->GetCurSel(), 0) : 0;
    // The grid holds the whole bag and a tab only scrolls it: page 2 begins at twice the rows of
    // one page. No selected tab counts as page 0.
    m_pBar->m_matrix.SetFirstVisible(kCells / kColumns * tab, 0);
}

void UIRepair::UpdatePageTabs() {
    if (!m_pTab || !m_pBag)
        return;
    // Pages are rounded up too, so a page begun by a single slot gets its tab.
    const int c = (m_pBag->GetCapacity() + kCells - 1) / kCells;
    for (int i = 0; i < kTabs; ++i) m_pTab->HideTab(i, i < c ? 0 : 1);
    // If the bag shrank below the open page, the view goes back to the first one; otherwise the
    // grid would stay scrolled to rows without slots.
    if (m_pTab->GetCurSel() >= c) {
        m_pTab->SelectTab(0);
        if (m_pBar)
            m_pBar->m_matrix.SetFirstVisible(0, 0);
    }
}

// Each refusal leaves the earlier selection and its price untouched. Both the right click and the
// drop on the item box come through here, so the rules for what may be repaired stand in one
// place.
void UIRepair::SelectItem(int b) {
    if (m_bRepairing) {
        Say(kBusy);
        return;
    }
    const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(b) : nullptr;
    if (!slot)
        return;
    if (!EquipOf(b) || slot->m_nKind == kNoRepairKind) {
        Say(GAME_TEXT("STR_SEL_ITEM_MODIFY"));
        return;
    }
    // Equipment that also has container information is turned away here.
    if (m_pTables && m_pTables->GetContainerInfo(slot->m_nItemId)) {
        Say("该装备不需要修理");
        return;
    }
    // Must be set before the refresh, which reads the slot, the range and the price from it.
    m_nSelected = b;
    RefreshSelectedItem();
    if (m_pBar)
        m_pBar->SetRightSelected(b);
}

// Brings the item box, the amount, the price and the buttons in line with m_nSelected. Without a
// usable item, or with one at full endurance, the amount is 0 and the buttons are off; the
// difference is that the full item still shows in the box.
void UIRepair::RefreshSelectedItem() {
    if (m_pPlay)
        m_pPlay->Show(0);
    const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(m_nSelected) : nullptr;
    if (slot && EquipOf(m_nSelected)) {
        if (m_pItemBox)
            m_pItemBox->SetCell(0, slot->m_strIcon.c_str(), "");
        const int missing = int(High16(slot->m_nInstance)) - int(Low16(slot->m_nInstance));
        if (missing <= 0) {
            m_Amount.minimum = m_Amount.maximum = m_Amount.value = 0;
            RefreshCost();
            SetButtons(0, 0);
            return;
        }
        // The range is pinned to whole steps from one step up.
        const int top = (missing + kStep - 1) / kStep * kStep;
        // If a step were 5, 12 missing points would give a top of 15 and 10 would give 10.
        m_Amount.SetRange(kStep, top);
        m_Amount.value = kStep;
        // The step buttons work whatever the price; Ok needs both money and material.
        SetButtons(RefreshCost(), 1);
        return;
    }
    if (m_pItemBox)
        m_pItemBox->SetCell(0, nullptr, "");
    m_Amount.minimum = m_Amount.maximum = m_Amount.value = 0;
    RefreshCost();
    SetButtons(0, 0);
}

// Shows the amount and its price, red where the bag falls short, and returns 1 only when both
// money and material suffice. Callers that set the Ok button use that result.
int UIRepair::RefreshCost() {
    if (m_pEndurance)
        m_pEndurance->SetName(std::to_string(m_Amount.value).c_str());
    const SEquipInfo* equip = EquipOf(m_nSelected);
    if (!equip) {
        if (m_pItem)
            m_pItem->SetImage(nullptr);
        if (m_pCount) {
            m_pCount->SetName("");
            m_pCount->SetTextColor(kWhite);
        }
        SetLabel(m_pMoney, 0, kWhite);
        return 0;
    }
    if (m_pItem)
        m_pItem->SetImage(m_bHasMaterial ? m_strMaterialIcon.c_str() : nullptr);
    // The price counts whole steps. It is worked out in 64 bits so that a large amount times a
    // large unit price can't overflow.
    const int64_t units = m_Amount.value / kStep;
    const int64_t material = units * equip->repairMaterial, money = units * equip->repairMoney;
    const bool enoughMaterial = m_bHasMaterial && m_pBag->CountItem(kMaterialId) >= material;
    // Read as unsigned, so a sum above 2147483647 counts as large and not as negative.
    const bool enoughMoney = int64_t(uint32_t(m_pBag->GetMoney())) >= money;
    SetLabel(m_pCount, material, enoughMaterial ? kWhite : kRed);
    SetLabel(m_pMoney, money, enoughMoney ? kWhite : kRed);
    return enoughMaterial && enoughMoney ? 1 : 0;
}

// Tests everything again rather than trusting the Ok button, because the bag can have changed
// since the price was shown. The first failed test names its reason and nothing is sent.
void UIRepair::RequestRepair() {
    if (m_bRepairing) {
        Say(kBusy);
        return;
    }
    const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(m_nSelected) : nullptr;
    const SEquipInfo* equip = EquipOf(m_nSelected);
    if (!slot || !equip || slot->m_nKind == kNoRepairKind) {
        Say(GAME_TEXT("STR_SEL_ITEM_MODIFY"));
        return;
    }
    const int missing = int(High16(slot->m_nInstance)) - int(Low16(slot->m_nInstance));
    if (missing < 1) {
        Say(GAME_TEXT("STR_NO_NO_FIX"));
        return;
    }
    const int cap = missing - missing % kStep + kStep;
    const int v = m_Amount.value;
    if (v < 1 || v > cap) {
        m_Amount.SetRange(kStep, cap);
        Say(GAME_TEXT("STR_SELECT_FIX"));
        return;
    }
    const int64_t units = v / kStep;
    if (int64_t(m_pBag->GetMoney()) < units * equip->repairMoney) {
        Say(GAME_TEXT("STR_NO_MONEY2"));
        return;
    }
    if (m_bHasMaterial && m_pBag->CountItem(kMaterialId) < units * equip->repairMaterial) {
        Say(GAME_TEXT("STR_NO_MATIAL"));
        return;
    }
    SendRepairReq(m_nSelected, v);
    // The result names no repaired slot, so OnRepairResult finds it through m_nSelected. While
    // this is set, SelectItem refuses another item and OnBagChanged leaves the selection alone.
    m_bRepairing = 1;
    SetButtons(0, 0);
}

void UIRepair::OnRepairResult(const uint8_t* record, size_t length) {
    // A result nobody waits for must not touch the bag: m_nSelected may mean another item by now,
    // or none.
    if (!m_bRepairing) {
        ekReport(100, "%s", "没有维修物品却收到修理结果包");
        return;
    }
    PacketReader in(record, length);
    uint8_t code;
    if (!(in.Seek(4) && in.U8(&code))) {
        in.ReportShort("UIRepair::OnRepairResult", PacketType::KELGP_G_TYPE_REPAIRRESULT);
        return;
    }
    // Cleared before the code is looked at, so a refusal ends the waiting just as a success does.
    m_bRepairing = 0;
    switch (code) {
    case 0: {
        uint32_t money;
        uint16_t endurance, n, materialSlot, materialCount;
        // All fixed fields and the length of the list are checked before the bag is touched, so a
        // cut record changes nothing in it. The list begins at byte 24 with two bytes an entry:
        // with n = 3 the record needs at least 30 bytes.
        if (!(in.Seek(8) && in.U32(&money) && in.U16(&endurance) && in.Seek(16) && in.U16(&n) &&
              in.U16(&materialSlot) && in.U16(&materialCount) && in.Seek(24) && in.Remaining() >= size_t(n) * 2)) {
            ekReport(100, "UIRepair::OnRepairResult: a success record of %u bytes is cut", unsigned(length));
            RefreshSelectedItem();
            return;
        }
        // m_bRepairing is already 0 here, so without this flag the bag's notices below would make
        // OnBagChanged drop the selection before the animation has run.
        m_bResultBusy = 1;
        if (SBagSlot* slot = m_pBag ? m_pBag->GetSlot(m_nSelected) : nullptr) {
            const uint16_t top = High16(slot->m_nInstance);
            // The maximum is kept and the new endurance held to it: 120 for an item of at most 100
            // is stored as 100.
            slot->m_nInstance = int32_t(uint32_t(top) << 16 | std::min(endurance, top));
            m_pBag->DropSlotDetail(m_nSelected);
        }
        if (m_pBag) {
            // Subtracted as unsigned, which avoids signed overflow and matches how RefreshCost
            // reads the money.
            m_pBag->SetMoney(int32_t(uint32_t(m_pBag->GetMoney()) - money));
            m_pBag->NotifyMoneyChanged();
            // A slot outside the bag or empty changes nothing.
            if (m_pBag->IsSlotUsed(materialSlot))
                m_pBag->AddSlotCount(materialSlot, -int(materialCount));
            for (uint16_t k = 0; k < n; ++k) {
                uint16_t index = 0;
                // Read before the lookup, so an index without a slot is still consumed and the
                // next one is read from its proper place.
                in.U16(&index);
                if (SBagSlot* s = m_pBag->GetSlot(index))
                    s->Clear();
            }
            // One notice after all slots are changed, so listeners see the finished bag and not a
            // state in between.
            m_pBag->NotifyItemChanged();
        }
        m_bResultBusy = 0;
        if (m_pPlay) {
            // The repaired item stays in the box while this plays; the run-end notice in
            // OnCtrlNotify then clears it.
            m_pPlay->Show(1);
            m_pPlay->Rewind();
            m_pPlay->m_bPlaying = 1;
        }
        return;
    }
    case 1:
    case 2:
        Say(code == 1 ? GAME_TEXT("STR_NO_MATIAL") : GAME_TEXT("STR_NO_MONEY2"));
        // Cleared before the window is hidden, because OnShow sends the repair-all request on
        // closing while it is set.
        m_bSpecial = 0;
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    case 3: Say(GAME_TEXT("STR_PLAYER_BUSY")); return;
    // Code 100 tells the player and then, like any unknown code, goes on to the log line below.
    case 100: Say(GAME_TEXT("STR_SYS_ERR")); break;
    default: break;
    }
    ekReport(100, "特修结果无效响应标志:%d", int(code));
}

void UIRepair::OnMoneyChanged() {
    if (IsVisible() && m_nSelected >= 0)
        RefreshCost();
}

void UIRepair::OnBagChanged() {
    if (!IsVisible())
        return;
    RefreshBagGrid();
    // A bag index says nothing lasting about the item in it, so any change drops the selection. It
    // is kept while a request is under way or its result is being written, as both still need it.
    if (m_nSelected >= 0 && !m_bRepairing && !m_bResultBusy) {
        m_nSelected = -1;
        RefreshSelectedItem();
        if (m_pBar)
            m_pBar->SetRightSelected(-1);
    }
    // An item held from this grid is known only by its bag index as well, so it is let go for the
    // same reason. Picks in other modes are left alone.
    if (m_pPick && m_pPick->m_nMode == kPickMode) {
        CancelPick();
        if (m_pBar)
            m_pBar->SetSelected(-1);
    }
}

void UIRepair::OnBagRebuilt() { UpdatePageTabs(); }

void UIRepair::ShowSpecialRepair() {
    // Makes OnShow send the repair-all request when the window closes.
    m_bSpecial = 1;
    ShowDialogWindow(this, 1);
}

void UIRepair::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (!m_pBag)
        return;
    if (shown) {
        if (m_pTab)
            m_pTab->SelectTab(0);
        UpdatePageTabs();
        RefreshBagGrid();
        m_nSelected = -1;
        // Opening the window forgets a request still under way, so its late result is only logged
        // and can't be applied to a newly chosen item.
        m_bRepairing = 0;
        RefreshSelectedItem();
        if (m_pBar) {
            m_pBar->SetSelected(-1);
            m_pBar->SetRightSelected(-1);
        }
        if (m_pTalk)
            m_pTalk->RegisterTalkDialog(this);
        return;
    }
    // Closing what the server opened ends its special repair.
    if (m_bSpecial)
        SendRepairAllReq();
    // The held item belongs to the grid that is being hidden; only this dialog's pick mode is
    // ended, not one started elsewhere.
    if (m_pPick && m_pPick->m_nMode == kPickMode)
        CancelPick();
}

void UIRepair::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCancelId:
    case kCloseId:
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        return;
    case kOkId: RequestRepair(); return;
    case kAddId:
    case kSubId:
        if (ctrlId == kAddId)
            m_Amount.StepUp();
        else
            m_Amount.StepDown();
        // Each step changes the price, so Ok is decided anew: it can go off on the way up and come
        // back on the way down.
        if (m_pOk)
            m_pOk->Enable(RefreshCost());
        return;
    case kTabId:
        if (m_pTab && m_pBar)
            m_pBar->m_matrix.SetFirstVisible(kCells / kColumns * std::max(m_pTab->GetCurSel(), 0), 0);
        return;
    case kPlayId:
        // Here a successful repair ends: the item leaves the box, and the refresh hides the
        // animation and resets the amount.
        if (code == wsAnimImage::kNotifyRunEnd) {
            m_nSelected = -1;
            if (m_pBar)
                m_pBar->SetRightSelected(-1);
            RefreshSelectedItem();
        }
        return;
    case kBarId: OnBarNotify(code); return;
    case kItemBoxId:
        if (!m_pItemBox)
            return;
        if (code == CellListCtrl::kNotifyHover) {
            // The tip comes from the selected bag slot, since the box itself has only a copy of
            // the icon.
            m_pItemBox->SetCellTip(m_pBag && m_pBag->GetSlot(m_nSelected) ? m_pBag->GetSlotTooltip(m_nSelected) : nullptr);
        } else if (code == CellListCtrl::kNotifyClick) {
            m_pItemBox->SetSelected(-1);
            if (m_pPick && m_pPick->m_nMode == kPickMode) {
                // Taken before CancelPick, which resets the pick state that holds it.
                const int held = m_pPick->m_Source.value;
                CancelPick();
                if (m_pBar)
                    m_pBar->SetSelected(-1);
                SelectItem(held);
            }
        }
        return;
    default: return;
    }
}

void UIRepair::OnBarNotify(int code) {
    if (!m_pBar)
        return;
    // There are three cases: an item held from this grid, nothing held, or something held in
    // another mode. The last is neither held nor free, so clicks then select nothing.
    const bool held = m_pPick && m_pPick->m_nMode == kPickMode;
    const bool free = !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone;
    switch (code) {
    case CellListCtrl::kNotifyHover:
        if (m_pBar->m_nHover >= 0 && m_pBag)
            m_pBar->SetCellTip(m_pBag->GetSlotTooltip(m_pBar->m_nHover));
        return;
    case CellListCtrl::kNotifyClick: {
        const int i = m_pBar->m_nSelected;
        m_pBar->m_nPressed = -1;
        // A left click with an item in hand puts it back, whichever cell was hit.
        if (held) {
            CancelPick();
            m_pBar->SetSelected(-1);
            return;
        }
        const SBagSlot* slot = m_pBag ? m_pBag->GetSlot(i) : nullptr;
        if (!free || !slot || !m_pPick) {
            m_pBar->SetSelected(-1);
            return;
        }
        // Picking up stores only the bag index and changes nothing in the bag, so cancelling needs
        // no undo.
        m_pPick->m_nMode = kPickMode;
        const SPickSource source{kBarId, kBarId, i};
        m_pPick->Set(1, 1, 1, &source);
        if (m_pCursor) {
            m_pCursor->EndDrag();
            wsCellItem* cell = m_pBar->GetCell(i);
            wsImageSource* images = m_pBar->m_pImageSource;
            const int id = cell ? cell->GetImage() : -1;
            // The cell's image may have several frames, and each gets its own drag slot. Without
            // an image the count is 0 and the cursor shows no picture, but the item still counts
            // as held.
            const int n = images && id != -1 ? images->GetFrameCount(id) : 0;
            if (n > 0 && m_pCursor->CreateDragSlots(n))
                for (int k = 0; k < n; ++k) {
                    // The frame must be set first, as GetFrame is asked by image alone and not by
                    // frame number.
                    images->SetFrame(id, k);
                    m_pCursor->SetDragFrame(images->GetFrame(id), k);
                }
        }
        m_pBar->SetSelected(i);
        return;
    }
    case CellListCtrl::kNotifyRightClick: {
        const int b = m_pBar->m_nRightSelected;
        // The click has already moved the mark, so it is put back on the selected item; SelectItem
        // moves it only once the new item is accepted. With an item in hand, a right click just
        // lets go of it.
        m_pBar->SetRightSelected(m_nSelected);
        if (held)
            CancelPick();
        else if (free && b >= 0)
            SelectItem(b);
        return;
    }
    default: return;
    }
}
