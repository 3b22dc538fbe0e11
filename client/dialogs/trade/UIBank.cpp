/*
 * Runs the bank window: a scrolling list of stored items beside tabbed pages of the player's bag,
 * with money totals and a quantity box. Bag data is borrowed from the game data set and watched
 * through a listener, while bank items live in m_Slots and reach the list through FillBankCell.
 * Create must come before use and Destroy drops the borrowed pointers. Moves of items and money go
 * out as requests, and the totals and slots are not altered when one is sent. The quantity box
 * serves both money and item counts, so the two mode flags and the cursor pick decide what its
 * buttons mean.
 */
#include "client/dialogs/trade/UIBank.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/I3DAudio.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};

void SetText(wsLabel* label, const char* text) {
    if (!label)
        return;
    label->SetName("");
    label->SetName(text);
}

// A request of its four zero bytes and the fields after them.
RequestRecord AfterWord(size_t length) {
    RequestRecord record(length);
    record.Seek(4);
    return record;
}

// For requests that carry no fields: the record is just the leading four bytes.
void SendRequestWord(uint16_t type) {
    RequestRecord record(4);
    SendRequest(type, record);
}

bool SetUpList(wsIconSlotList* list, int items) {
    if (!list || !list->CreateGrid(UIBank::kPageCells, UIBank::kColumns, UIBank::kRows) || !list->AddItems(items))
        return false;
    // The disabled frame marks what the server still holds for a move.
    list->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], nullptr, kFrames[3]);
    return true;
}

}  // namespace

UIBank::~UIBank() { Destroy(); }

// Returns 0 at the first control that cannot be made. The five bag pages share one rectangle,
// since the tab control shows the page that belongs to the selected tab.
int UIBank::BuildControls() {
    const ControlRow rows[] = {
        ControlRowOf<wsIconSlotList>("Bank", {27, 67, 200, 160}, kBankId, nullptr, 0, &m_pBank),
        ControlRowOf<wsTabCtrl>("Tab", {263, 41, 65, 23}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<wsIconSlotList>("Page", {259, 67, 200, 160}, kPageId + 0, nullptr, 0, &m_pPages[0]),
        ControlRowOf<wsIconSlotList>("Page", {259, 67, 200, 160}, kPageId + 1, nullptr, 0, &m_pPages[1]),
        ControlRowOf<wsIconSlotList>("Page", {259, 67, 200, 160}, kPageId + 2, nullptr, 0, &m_pPages[2]),
        ControlRowOf<wsIconSlotList>("Page", {259, 67, 200, 160}, kPageId + 3, nullptr, 0, &m_pPages[3]),
        ControlRowOf<wsIconSlotList>("Page", {259, 67, 200, 160}, kPageId + 4, nullptr, 0, &m_pPages[4]),
        ControlRowOf<wsLabel>("PlayerMoney", {384, 237, 50, 18}, -1, nullptr, 0, &m_pPlayerMoney),
        ControlRowOf<wsLabel>("BankMoney", {177, 237, 50, 18}, -1, nullptr, 0, &m_pBankMoney),
        ControlRowOf<wsLabel>("BankContent", {210, 48, 40, 15}, -1, nullptr, 0, &m_pContent),
        ControlRowOf<wsButton>("PMButton", {442, 235, 14, 14}, kDepositId, nullptr, 0, &m_pDeposit),
        ControlRowOf<wsButton>("BMButton", {235, 235, 14, 14}, kWithdrawId, nullptr, 0, &m_pWithdraw),
        ControlRowOf<wsButton>("CancelButton", {446, 10, 19, 19}, kCancelId, nullptr, 0, &m_pCancel),
        ControlRowOf<wsSlider>("Bankscroll", {232, 67, 15, 160}, kScrollId, nullptr, 0, &m_pScroll),
    };
    // The order matters: the control table fills m_pBank and m_pTab, which the later conditions
    // use, and short-circuiting keeps them from running after a failure.
    if (!::BuildControls(this, rows) || !SetUpList(m_pBank, 80) || !m_pTab->CreateTabs(kBagPages))
        return 0;
    for (wsIconSlotList* page : m_pPages)
        if (!SetUpList(page, kPageCells))
            return 0;
    // The bank list pages by row, so its last page matches the slider's range set below and
    // m_nBankRow can serve as the page number.
    m_pBank->SetPaging(0, kBankRows - 1);
    for (int i = 0; i < kBagPages; ++i) {
        char n[80], a[80], d[80];
        std::snprintf(n, sizeof n, "UIGame\\UICommonRes\\TabPage%d(normal).mgff", i);
        std::snprintf(a, sizeof a, "UIGame\\UICommonRes\\TabPage%d(active).mgff", i);
        std::snprintf(d, sizeof d, "UIGame\\UICommonRes\\TabPage%d(down).mgff", i);
        m_pTab->SetTabImages(i, n, a, d, nullptr);
        m_pTab->SetTabRect(i, 32 * i, 0, 32, 23);
        m_pTab->AddPageControl(i, m_pPages[i]);
        // Every tab starts hidden; UpdateBagTabs reveals as many as the bag's capacity needs.
        m_pTab->HideTab(i, 1);
    }
    m_pTab->SelectTab(0);
    for (wsButton* money : {m_pDeposit, m_pWithdraw})
        money->SetImages("UIGame\\UIBank\\money-normal.mgff", "UIGame\\UIBank\\money-normal.mgff",
                         "UIGame\\UIBank\\money-down.mgff", nullptr);
    m_pCancel->SetImages("UIGame\\UIBank\\cancel-normal.mgff", "UIGame\\UIBank\\cancel-over.mgff",
                         "UIGame\\UIBank\\cancel-down.mgff", nullptr);
    for (wsLabel* label : {m_pPlayerMoney, m_pBankMoney}) label->SetAlign(wsLabel::kAlignRight);
    const ekRect up{0, 0, 15, 15}, down{0, 145, 15, 160}, thumb{0, 15, 15, 36}, track{0, 15, 15, 145};
    m_pScroll->SetPartRects(&up, &down, &thumb, &track);
    m_pScroll->SetOrientation(wsSlider::kVertical);
    m_pScroll->SetThumbImages("UIGame\\UIBank\\scrollbar.mgff", "UIGame\\UIBank\\scrollbar.mgff",
                              "UIGame\\UIBank\\scrollbar.mgff", "UIGame\\UIBank\\scrollbar.mgff");
    const char* upN = "UIGame\\UIBank\\scrollbarup-nor.mgff";
    const char* upD = "UIGame\\UIBank\\scrollbarup-down.mgff";
    const char* downN = "UIGame\\UIBank\\scrollbardown-nor.mgff";
    const char* downD = "UIGame\\UIBank\\scrollbardown-down.mgff";
    const char* const arrows[8] = {upN, upN, upD, upN, downN, downN, downD, downN};
    m_pScroll->SetArrowImages(arrows);
    m_pScroll->SetRange(0, kBankRows - 1);
    m_pScroll->SetPos(0);
    return 1;
}

// Refuses only when all five arguments are null. A partly filled set is accepted, which is why
// later methods test the pointers they use.
int UIBank::Create(CGameDataSet* data, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* itemDesc,
                   IEngineObject* other) {
    if (!data && !client && !state && !itemDesc && !other)
        return 0;
    m_pItemDesc = itemDesc;
    m_pData = data;
    m_pState = state;
    m_pBagData = data ? &data->m_Bag : nullptr;
    // Controls are built once; a repeated call with m_pBank already set only replaces the pointers
    // and rebinds the listener.
    if (!m_pBank && !BuildControls()) {
        ekReport(100, "%s", "UIBank创建控件失败");
        return 0;
    }
    m_MoneyBox.m_pManager = m_pManager;
    // The quantity box is also made once, reports its commands to this dialog through
    // OnDlgCommand, and stays hidden until ShowMoneyBox.
    if (m_pManager && !m_MoneyBox.m_pWindow && m_MoneyBox.Create(m_pManager, this, this) && m_MoneyBox.m_pEdit) {
        m_MoneyBox.m_pEdit->SetTextColor(0x00FF);
        m_MoneyBox.m_pEdit->SetCaretColor(0x00FF);
        m_MoneyBox.m_pEdit->SetMaxLength(11);
        ShowDialogWindow(m_MoneyBox.m_pWindow, 0);
    }
    m_BagListener.Bind(m_pBagData ? &m_pBagData->ItemListeners() : nullptr);
    RefreshMoneyLabels();
    return 1;
}

void UIBank::Destroy() {
    TeardownJournal::Journal("UIBank::Destroy");
    // Unbinding comes before m_pBagData is dropped, because the listener is attached to that bag's
    // listener list and must not outlive the link. The slot records in m_Slots are left alone
    // here; ClearSlots empties those.
    m_BagListener.Unbind();
    m_MoneyBox.Destroy();
    m_pItemDesc = nullptr;
    m_pData = nullptr;
    m_pBagData = nullptr;
    m_pState = nullptr;
    m_pCursor = nullptr;
    m_pPick = nullptr;
    m_pStall = nullptr;
    m_pScene = nullptr;
    m_nPlayerMoney = m_nBankMoney = m_nUsedSlots = m_nBankRow = 0;
    m_bBagPick = m_bBankPick = m_bDepositMode = m_bWithdrawMode = m_bBagDirty = 0;
}

void UIBank::SetScene(ekCursor* cursor, CursorPickState* pick, StallManager* stall, IBankScene* scene) {
    m_pCursor = cursor;
    m_pPick = pick;
    m_pStall = stall;
    m_pScene = scene;
}

// Static so that a caller may pass null, which does nothing. Opening rewinds the slider; closing
// also hides the item description.
void UIBank::Show(UIBank* dialog, int show) {
    if (!dialog)
        return;
    ShowDialogWindow(dialog, show);
    if (show) {
        // Until the bag is flagged as loaded, each opening asks the server for it again.
        if (dialog->m_pState && !dialog->m_pState->m_bFlags[CPlayerDataState::kBagLoaded])
            SendRequestWord(PacketType::KELGP_C_TYPE_QUERYBAG);
        if (dialog->m_pScroll)
            dialog->m_pScroll->SetPos(0);
        return;
    }
    ShowDialogWindow(dialog->m_pItemDesc, 0);
    // With the count at zero RefreshTooltips has no slots to visit, though the records themselves
    // remain in m_Slots.
    dialog->m_nUsedSlots = 0;
}

// Catches up on bag changes that OnBagChanged only noted while the dialog was hidden. On hiding,
// the drag image is turned back on so the cursor does not stay without it.
void UIBank::OnShow(int show) {
    if (show) {
        if (m_bBagDirty)
            RefreshBagCells();
        m_bBagDirty = 0;
    } else if (m_pCursor) {
        m_pCursor->ShowDragImage(1);
    }
}

// The server is told before the window goes; Show by itself sends no close request.
int UIBank::CloseByKey() {
    SendClose();
    Show(this, 0);
    return 1;
}

void UIBank::SendClose() { SendRequestWord(PacketType::KELGP_C_TYPE_BANKCLOSE); }

// Empties the records only. The list keeps its old icons until RefreshBankCells runs.
void UIBank::ClearSlots() {
    for (SBagSlot& slot : m_Slots.m_Slots) slot.Clear();
    m_nUsedSlots = 0;
    m_nBankRow = 0;
}

void UIBank::Play(const char* sound) {
    ekRef<I3DAudio> audio;
    audio.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    if (audio)
        audio->PlaySound(sound, 0);
}

// Capped at what the five pages can hold, so slots past the last page are never drawn; without bag
// data it is 0.
int UIBank::BagCapacity() const { return m_pBagData ? std::min(m_pBagData->GetCapacity(), kBagPages * kPageCells) : 0; }

void UIBank::RefreshMoneyLabels() {
    char text[20];
    // Shows free slots, not used ones: 7 used gives kSlots - 7. The clamp keeps a count above
    // kSlots from printing a negative number.
    std::snprintf(text, sizeof text, "%d/60", std::clamp(kSlots - m_nUsedSlots, 0, int(kSlots)));
    SetText(m_pContent, text);
    std::snprintf(text, sizeof text, "%d", m_nBankMoney);
    SetText(m_pBankMoney, text);
    std::snprintf(text, sizeof text, "%d", m_nPlayerMoney);
    SetText(m_pPlayerMoney, text);
}

void UIBank::FillBankCell(int slot) {
    const SBagSlot* s = GetSlot(slot);
    if (!m_pBank || !s)
        return;
    // A slot marked used but with no items left is drawn as empty.
    if (!s->IsUsed() || s->m_nCount <= 0) {
        m_pBank->ClearItem(slot);
        return;
    }
    const char* icon = s->m_strIcon.c_str();
    m_pBank->SetItem(slot, icon, icon, icon, nullptr, s->m_nCount, s->m_strTooltip.c_str());
}

// Reapplies the current row after filling, so a refresh keeps the player's scroll position.
void UIBank::RefreshBankCells() {
    for (int i = 0; i < kSlots; ++i) FillBankCell(i);
    if (m_pBank)
        m_pBank->SetPage(m_nBankRow);
}

void UIBank::FillBagCell(int bagSlot) {
    // A bag slot maps to a page by division and to a cell by remainder: slot kPageCells + 3 is
    // cell 3 of page 1. Indexes outside the pages are ignored.
    wsIconSlotList* page = bagSlot >= 0 && bagSlot < kBagPages * kPageCells ? m_pPages[bagSlot / kPageCells] : nullptr;
    if (!page)
        return;
    const int cell = bagSlot % kPageCells;
    // Slots beyond the bag's capacity count as missing, so their cells are cleared rather than
    // left with old icons.
    const SBagSlot* s = m_pBagData && bagSlot < BagCapacity() ? m_pBagData->GetSlot(bagSlot) : nullptr;
    if (!s) {
        page->ClearItem(cell);
        return;
    }
    const char* icon = s->m_strIcon.c_str();
    page->SetItem(cell, icon, icon, icon, nullptr, s->m_nCount, s->m_strTooltip.c_str());
}

void UIBank::RefreshBagCells() {
    for (int s = 0; s < kBagPages * kPageCells; ++s) FillBagCell(s);
    for (wsIconSlotList* page : m_pPages)
        if (page)
            page->SetPage(0);
}

// Changes the tip alone and leaves icon and count as they are. An empty tooltip keeps whatever tip
// the cell already has.
void UIBank::RefreshSlotTip(int bagSlot) {
    if (!m_pBagData || bagSlot < 0 || bagSlot >= BagCapacity())
        return;
    const SBagSlot* s = m_pBagData->GetSlot(bagSlot);
    if (s && !s->m_strTooltip.empty() && m_pPages[bagSlot / kPageCells])
        m_pPages[bagSlot / kPageCells]->SetItemTip(bagSlot % kPageCells, s->m_strTooltip.c_str());
}

// Rebuilds tips for bank slots only, among the first m_nUsedSlots records, and skips those whose
// details are not cached yet.
void UIBank::RefreshTooltips() {
    if (!IsVisible() || !m_pData)
        return;
    for (int i = 0; i < m_nUsedSlots && i < kSlots; ++i) {
        SBagSlot& s = m_Slots.m_Slots[i];
        if (!s.IsUsed() || !s.m_bDetailCached)
            continue;
        // One tooltip builder is shared through the data set, so it is reset for each item and its
        // text taken before the next one. Storing the text in the slot lets a later FillBankCell
        // show the same tip.
        m_pData->m_Tooltip.Reset();
        m_pData->m_Tooltip.Build(s.m_nItemId, s.m_nInstance, s.m_Props);
        s.m_strTooltip = m_pData->m_Tooltip.GetText();
        if (m_pBank)
            m_pBank->SetItemTip(i, s.m_strTooltip.c_str());
    }
}

void UIBank::UpdateBagTabs() {
    if (!m_pTab)
        return;
    // Rounds up, so a partly filled last page still gets a tab: a capacity of kPageCells + 1 shows
    // two, and a capacity of 0 shows none.
    const int shown = (BagCapacity() + kPageCells - 1) / kPageCells;
    for (int i = 0; i < kBagPages; ++i) m_pTab->HideTab(i, i < shown ? 0 : 1);
    // A shrunken bag may hide the selected tab, so the selection falls back to the first.
    if (m_pTab->GetCurSel() >= shown)
        m_pTab->SelectTab(0);
}

void UIBank::OnBagChanged() {
    // Set before the visibility test, so a change that arrives while hidden is kept for OnShow.
    m_bBagDirty = 1;
    if (!IsVisible())
        return;
    RefreshBagCells();
    m_bBagDirty = 0;
}

// Adjusts the tabs to the capacity but refills no cells; that is left to OnBagChanged.
void UIBank::OnBagRebuilt() { UpdateBagTabs(); }

// The nine bytes are the four leading ones, slot and count of two each, and a direction byte: 0
// into the bank, 1 into the bag. Slot and count are cut to 16 bits.
void UIBank::SendItemMove(int slot, int count, int toBag) {
    RequestRecord record = AfterWord(9);
    record.U16(uint16_t(slot));
    record.U16(uint16_t(count));
    record.U8(uint8_t(toBag ? 1 : 0));
    SendRequest(PacketType::KELGP_C_TYPE_BANKMOVE, record);
}

// Shares the packet type and length with SendItemMove, but one 32-bit amount takes the place of
// slot and count. The last byte tells them apart: 2 deposits, 3 withdraws.
void UIBank::SendMoneyMove(int32_t amount, int withdraw) {
    RequestRecord record = AfterWord(9);
    record.U32(uint32_t(amount));
    record.U8(uint8_t(withdraw ? 3 : 2));
    SendRequest(PacketType::KELGP_C_TYPE_BANKMOVE, record);
}

// The maximum binds only the spin control here. What is typed gets its limit in the OK branch of
// OnDlgCommand.
void UIBank::ShowMoneyBox(int32_t maximum, int32_t value) {
    m_MoneyBox.Show(1);
    if (m_MoneyBox.m_pSpin) {
        m_MoneyBox.m_pSpin->SetMax(maximum);
        m_MoneyBox.m_pSpin->SetValue(value);
    }
    m_MoneyBox.SetValue(value);
}

// Gives the stack size behind the current pick. m_nPickSlot indexes the bag or the bank depending
// on the pick's kind, and any kind other than kKindFromBag is read as a bank slot.
int UIBank::HeldCount() const {
    if (!m_pPick)
        return 0;
    if (m_pPick->m_nKind == kKindFromBag)
        return m_pBagData ? m_pBagData->GetSlotCount(m_nPickSlot) : 0;
    const SBagSlot* s = m_nPickSlot >= 0 && m_nPickSlot < kSlots ? &m_Slots.m_Slots[m_nPickSlot] : nullptr;
    return s && s->IsUsed() ? s->m_nCount : 0;
}

// Ends the cursor's drag and the pick record together so they cannot disagree. The money mode
// flags are not touched.
void UIBank::EndPick() {
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

// Handles commands from the quantity box only; 0 tells the caller that the command was not taken.
int UIBank::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    if (!m_MoneyBox.m_pWindow || dialog != m_MoneyBox.m_pWindow)
        return 0;
    switch (ctrlId) {
    case UISysModalQuantity::kCancelId:
        m_MoneyBox.Show(0);
        m_MoneyBox.SetValue(0);
        EndPick();
        if (m_MoneyBox.m_pSpin)
            m_MoneyBox.m_pSpin->SetValue(1);
        if (m_pCursor)
            m_pCursor->ShowDragImage(1);
        ClearListStates();
        m_bDepositMode = m_bWithdrawMode = 0;
        return 1;
    case UISysModalQuantity::kOkId: {
        const int32_t entered = m_MoneyBox.GetValue();
        if (entered < 0) {
            m_MoneyBox.SetValue(0);
            EndPick();
        } else if (m_bDepositMode || m_bWithdrawMode) {
            // Neither side ends above the limit, and nobody moves more
            // than he has.
            int32_t amount = entered;
            // The smallest of three wins: the typed amount, the room left on the receiving side
            // and what the giver has. Typing 500 with 300 in hand and room for 1000 sends 300.
            if (m_bDepositMode)
                amount = std::min({amount, int32_t(kMoneyLimit - m_nBankMoney), m_nPlayerMoney});
            else
                amount = std::min({amount, int32_t(kMoneyLimit - m_nPlayerMoney), m_nBankMoney});
            // If the receiving side is already over the limit its room is negative, and this turns
            // the amount into 0; the request still goes out. The flags are cleared only afterwards
            // because the direction is read from them here.
            SendMoneyMove(std::max(amount, 0), m_bWithdrawMode);
            m_bDepositMode = m_bWithdrawMode = 0;
            EndPick();
        } else if (entered <= 0) {
            EndPick();
        } else {
            // An item count sends nothing yet. It is cut to the stack, so 12 typed for a stack of
            // 5 becomes 5, and the pick stays alive with that number left in the box.
            const int32_t value = std::min(entered, int32_t(HeldCount()));
            m_MoneyBox.SetValue(value);
            if (value == 0)
                EndPick();
            else if (m_pCursor)
                m_pCursor->ShowDragImage(1);
        }
        m_MoneyBox.Show(0);
        return 1;
    }
    case UISysModalQuantity::kMaxValueId: {
        // Offers all that the giving side has, up to the limit, without regard to room on the
        // receiving side; OK applies that cap. With neither mode set it offers the whole picked
        // stack.
        int32_t most = HeldCount();
        if (m_bDepositMode)
            most = std::min(m_nPlayerMoney, int32_t(kMoneyLimit));
        else if (m_bWithdrawMode)
            most = std::min(m_nBankMoney, int32_t(kMoneyLimit));
        if (m_MoneyBox.m_pSpin)
            m_MoneyBox.m_pSpin->SetValue(most);
        m_MoneyBox.SetValue(most);
        return 1;
    }
    case UISysModalQuantity::kEditId:
        // Carries a typed value to the spin control, and the next case does the reverse. Negative
        // values are not passed on.
        if (code == 0x1002 && m_MoneyBox.m_pSpin) {
            const int32_t v = m_MoneyBox.GetValue();
            if (v >= 0)
                m_MoneyBox.m_pSpin->SetValue(v);
        }
        return 1;
    case UISysModalQuantity::kNumScrollId:
        if (m_MoneyBox.m_pSpin)
            m_MoneyBox.SetValue(m_MoneyBox.m_pSpin->GetValue());
        return 1;
    default: return 0;
    }
}
