/*
 * Runs the window in which two players swap items and money. Bag callbacks mark the contents
 * stale, RefreshFromBag copies the bag into the trade model, and the other refresh methods draw
 * grids and labels from that model. Ticking the lock box sends the offer and reveals the confirm
 * box; unticking either one withdraws it. News of the other side arrives through OnOtherSide.
 * Trade state, box mode and the shared pick state decide which input counts. Init has to succeed
 * first, because it builds the controls and boxes the rest works on.
 */
#include "client/dialogs/trade/PlayerTrade.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ekReport.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/TradeData.h"
#include "client/dialogs/common/TeardownJournal.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

constexpr const char* kFrames[] = {"UIGame\\selectActive.mgff", "UIGame\\selectPressed.mgff",
                                   "UIGame\\selectWriteFor.mgff", "UIGame\\selectUseing.mgff"};
constexpr const char* kMoneyNormal = "UIGame\\UITrade\\moneyNormal.mgff";
constexpr const char* kMoneyActive = "UIGame\\UITrade\\moneyActive.mgff";
constexpr const char* kCheckOff = "UIGame\\UIUpdataCheck\\checkbox-未选中-交易.mgff";
// Used for the other player's name and money labels, which sets them apart from the player's own
// offered money.
constexpr uint16_t kOtherColour = 0xFFE1;
// The close request of a dialog (Escape going down).
constexpr uint32_t kCloseRequest = 0xFF510001u;
constexpr uint32_t kRightDrag = 0xFF1500FEu;

// Five columns across a width of 200 make cells 40 wide, so cells has to be 5 * rows and h 40 *
// rows: a bag page has 20 cells in 4 rows at height 160, an offer 5 cells in 1 row at height 40.
// Null means that some creation step failed, and Init then gives up the whole build.
wsIconSlotList* MakeGrid(wsDialogBase* d, const char* name, int x, int y, int h, int id, int cells, int rows) {
    wsIconSlotList* grid = d->TCreateControl<wsIconSlotList>(name, x, y, 200, h, id);
    if (!grid || !grid->CreateGrid(cells, 5, rows) || !grid->AddItems(cells))
        return nullptr;
    grid->SetFrameImages(kFrames[0], kFrames[1], kFrames[2], kFrames[3], nullptr);
    return grid;
}

wsButton* MakeMoneyButton(wsDialogBase* d, const char* name, int x, int y, int id) {
    wsButton* b = d->TCreateControl<wsButton>(name, x, y, 14, 14, id);
    if (b)
        b->SetImages(kMoneyNormal, kMoneyActive, kMoneyActive, nullptr);
    return b;
}

wsLabel* MakeLabel(wsDialogBase* d, const char* name, int x, int y, int w, int h, int id) {
    return d->TCreateControl<wsLabel>(name, x, y, w, h, id);
}

// A box of two states: state 1 shows on, both share the second image.
wsCheckBox* MakeCheck(wsDialogBase* d, const char* name, int x, int y, int w, int h, int id, const char* on,
                      const char* second = nullptr) {
    wsCheckBox* box = d->TCreateControl<wsCheckBox>(name, x, y, w, h, id);
    if (!box || !box->CreateStates(2))
        return nullptr;
    // State 0 gets no first image, so an unticked box has only the second one; the lock title
    // passes none and therefore has no image at all until it is set.
    box->SetStateImages(0, nullptr, second);
    box->SetStateImages(1, on, second);
    box->SetState(0);
    return box;
}

void SetCell(wsIconSlotList* grid, int index, const std::string& icon, int count, const std::string& tip) {
    if (grid)
        grid->SetItem(index, icon.c_str(), icon.c_str(), icon.c_str(), nullptr, count, tip.c_str());
}

// Money as the labels show it: "%d", held to 1000000000.
std::string MoneyText(int64_t money) {
    // Only the display is capped: 1500000000 reads as 1000000000 while the model keeps the real
    // amount. There is no lower bound, so a negative amount would print with its sign.
    return std::to_string(std::min<int64_t>(money, UITrade::kMoneyShown));
}

void SetText(wsLabel* label, const std::string& text) {
    if (label)
        label->SetName(text.c_str());
}

}  // namespace

UITrade::~UITrade() { Destroy(); }

// Builds in stages, with ok carrying a failure past the later ones to a single exit that calls
// Destroy. The four bindings are stored only after the build has succeeded, so a failed Init
// leaves them null. Some of the four may be null; the methods test them before use or rely on a
// caller that has done so.
int UITrade::Init(TradeData* trade, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* desc) {
    m_QtyBox.m_pManager = m_MoneyBox.m_pManager = m_pManager;
    if (!trade && !client && !state && !desc)
        return 0;
    bool ok = m_QtyBox.Create(m_pManager, this, this) != 0;
    if (ok) {
        // The money box gets its parent and listener by hand, while the quantity box receives them
        // through Create. Without the listener its commands would not reach OnDlgCommand.
        m_MoneyBox.m_pParent = this;
        ok = m_MoneyBox.BuildMoneyBox() && m_MoneyBox.m_pWindow;
        if (ok)
            m_MoneyBox.m_pWindow->m_pListener = this;
    }
    m_pTab = ok ? TCreateControl<wsTabCtrl>("Tab", 28, 45, 64, 34, kTabId) : nullptr;
    ok = m_pTab && m_pTab->CreateTabs(kPages);
    for (int i = 0; ok && i < kPages; ++i) {
        char n[80], a[80], p[80];
        std::snprintf(n, sizeof n, "UIGame\\UICommonRes\\TabPage%d(normal).mgff", i);
        std::snprintf(a, sizeof a, "UIGame\\UICommonRes\\TabPage%d(active).mgff", i);
        std::snprintf(p, sizeof p, "UIGame\\UICommonRes\\TabPage%d(down).mgff", i);
        m_pTab->SetTabImages(i, n, a, p, nullptr);
        m_pTab->SetTabRect(i, 32 * i, 0, 32, 24);
        // Tabs start hidden; OnBagRebuilt uncovers as many as the bag's capacity needs.
        m_pTab->HideTab(i, 1);
        m_pBagPage[i] = MakeGrid(this, "Page", 28, 71, 160, kFirstPageId + i, kCells, 4);
        if (!m_pBagPage[i]) {
            ekReport(kLevelError, "创建物品栏失败");
            ok = false;
        } else {
            m_pTab->AddPageControl(i, m_pBagPage[i]);
        }
    }
    if (ok) {
        m_pTab->SelectTab(0);
        m_pBagMoneyButton = MakeMoneyButton(this, "SelfMoneyBtn", 211, 238, kBagMoneyButtonId);
        m_pBagMoney = MakeLabel(this, "SlefMoneyLabel", 152, 241, 54, 8, kBagMoneyId);
        wsButton* close = TCreateControl<wsButton>("Cancel", 422, 10, 19, 19, kCloseId);
        if (close) {
            close->SetImages("UIGame\\UICommonRes\\closeNormal.mgff", "UIGame\\UICommonRes\\closeActive.mgff",
                             "UIGame\\UICommonRes\\closePressed.mgff", nullptr);
            close->SetPressOffset(0);
        }
        m_pSelfName = MakeLabel(this, "SelfName", 244, 46, 95, 11, kSelfNameId);
        m_pOfferMoneyButton = MakeMoneyButton(this, "SelfMoneyBtn", 242, 78, kOfferMoneyButtonId);
        m_pOfferMoney = MakeLabel(this, "SlefMoneyLabel", 264, 79, 54, 8, kOfferMoneyId);
        m_pOffer = MakeGrid(this, "SelfTradeItem", 236, 103, 40, kOfferId, kSlots, 1);
        m_pLock = MakeCheck(this, "CommitCheckBox", 366, 79, 15, 12, kLockId, "UIGame\\UITrade\\SelfAffirmStatus.mgff",
                            kCheckOff);
        m_pLockTitle =
            MakeCheck(this, "CommitCheckBox", 383, 79, 30, 11, kLockTitleId, "UIGame\\UITrade\\ActiveTradeTitle.mgff");
        m_pConfirm =
            MakeCheck(this, "CommitCheckBox", 415, 79, 15, 12, kConfirmId, "UIGame\\UITrade\\SelfAffirmStatus.mgff",
                      kCheckOff);
        m_pOtherName = MakeLabel(this, "OtherName", 244, 155, 96, 11, kOtherNameId);
        m_pOtherMoneyButton = MakeMoneyButton(this, "OtherMoneyButton", 244, 188, kOtherMoneyButtonId);
        m_pOtherMoney = MakeLabel(this, "OtherMoneyLabel", 264, 189, 54, 8, kOtherMoneyId);
        m_pOtherOffer = MakeGrid(this, "OtherTradeItem", 236, 212, 40, kOtherOfferId, kSlots, 1);
        m_pOtherLock = MakeCheck(this, "OtherCommit", 366, 187, 15, 12, kOtherLockId,
                                 "UIGame\\UITrade\\OtherAffirmStatus.mgff");
        m_pOtherConfirm = MakeCheck(this, "OtherCommit", 415, 187, 15, 12, kOtherConfirmId,
                                    "UIGame\\UITrade\\OtherAffirmStatus.mgff");
        // Tested together at the end because the setup below dereferences these pointers without
        // further checks.
        ok = m_pBagMoneyButton && m_pBagMoney && close && m_pSelfName && m_pOfferMoneyButton && m_pOfferMoney &&
             m_pOffer && m_pLock && m_pLockTitle && m_pConfirm && m_pOtherName && m_pOtherMoneyButton &&
             m_pOtherMoney && m_pOtherOffer && m_pOtherLock && m_pOtherConfirm;
    }
    if (!ok) {
        Destroy();
        return 0;
    }
    // Follows the lock box through OnLockBox, so it takes no clicks of its own.
    m_pLockTitle->Enable(0);
    m_pConfirm->Enable(0);
    // Confirming is possible only after locking, so the box stays hidden and disabled until
    // OnLockBox shows it.
    m_pConfirm->Show(0);
    // These two report the other player's progress and are set by OnOtherSide, so the player must
    // not be able to click them.
    m_pOtherLock->Enable(0);
    m_pOtherConfirm->Enable(0);
    m_pOtherMoneyButton->SetPressOffset(0);
    m_pBagMoney->SetTipText(GAME_TEXT("STR_CUR_MONEY"));
    for (wsLabel* label : {m_pBagMoney, m_pOfferMoney, m_pOtherMoney}) label->SetAlign(wsLabel::kAlignRight);
    m_pOfferMoney->SetTextColor(0xFFFF);
    m_pOtherName->SetTextColor(kOtherColour);
    m_pOtherMoney->SetTextColor(kOtherColour);
    for (UISysModalQuantity* box : {&m_QtyBox, &m_MoneyBox})
        if (box->m_pEdit)
            box->m_pEdit->SetCaretColor(0xF0F);
    // Three characters limit a typed count to 999.
    if (m_QtyBox.m_pEdit)
        m_QtyBox.m_pEdit->SetMaxLength(3);
    if (m_MoneyBox.m_pEdit)
        m_MoneyBox.m_pEdit->SetMaxLength(12);
    m_pTrade = trade;
    m_pClient = client;
    m_pDataState = state;
    m_pDescDlg = desc;
    // Comes after the controls and the model are in place, because the callbacks read both.
    // Without a model or a bag the listener is bound to nothing and bag changes go unnoticed.
    m_BagListener.Bind(trade && trade->GetBag() ? &trade->GetBag()->ItemListeners() : nullptr);
    return 1;
}

// The listener goes first, so that a bag change cannot call into a half-cleared dialog. The
// controls are only forgotten here, not deleted. The cursor and pick state given to SetCursor are
// kept, so a later Init can go on using them. Init also calls this after a failed build, so it has
// to cope with controls that were not made.
void UITrade::Destroy() {
    TeardownJournal::Journal("UITrade::Destroy");
    m_BagListener.Unbind();
    m_pTab = nullptr;
    for (wsIconSlotList*& p : m_pBagPage) p = nullptr;
    m_pBagMoney = m_pSelfName = m_pOfferMoney = m_pOtherName = m_pOtherMoney = nullptr;
    m_pBagMoneyButton = m_pOfferMoneyButton = m_pOtherMoneyButton = nullptr;
    m_pOffer = m_pOtherOffer = nullptr;
    m_pLock = m_pLockTitle = m_pConfirm = m_pOtherLock = m_pOtherConfirm = nullptr;
    m_pTrade = nullptr;
    m_pClient = nullptr;
    m_pDataState = nullptr;
    m_pDescDlg = nullptr;
    m_nHoverCtrl = m_nHoverCell = -1;
    m_nTradeState = kHidden;
    m_nBoxMode = kBoxNone;
    m_QtyBox.Destroy();
    m_MoneyBox.Destroy();
}

void UITrade::SetCursor(ekCursor* cursor, CursorPickState* pick) {
    m_pCursor = cursor;
    m_pPick = pick;
}

// Number of usable bag indices, held to the views the model has. It is 0 without a model or bag,
// and then the page loop draws nothing and the click handlers find no item.
int UITrade::Capacity() const {
    CPlayerBag* bag = m_pTrade ? m_pTrade->GetBag() : nullptr;
    return bag ? std::min(bag->GetCapacity(), int(TradeData::kViewCount)) : 0;
}

// Ids 467 to 471 are bag pages, so 469 gives m_pBagPage[2]. Any other id gives null, which callers
// also use as the test for whether an id is a bag page.
wsIconSlotList* UITrade::Page(int ctrlId) const {
    return ctrlId >= kFirstPageId && ctrlId < kFirstPageId + kPages ? m_pBagPage[ctrlId - kFirstPageId] : nullptr;
}

// Mode and kind both have to match, because the pick state is shared and may hold something that
// was not picked up in this dialog.
bool UITrade::Holding() const { return m_pPick && m_pPick->m_nMode == kPickMode && m_pPick->m_nKind == kKind; }

// Not the opposite of Holding: while something foreign is carried both are false, and the grids
// ignore clicks. With no pick state set, the mouse counts as free.
bool UITrade::Free() const { return !m_pPick || m_pPick->m_nMode == CursorPickState::kModeNone; }

// Picking up changes nothing in the trade model, so letting go has no counts to put back; it
// clears only the cursor and the shared pick.
void UITrade::Drop() {
    if (m_pCursor)
        m_pCursor->EndDrag();
    if (m_pPick)
        m_pPick->Reset();
}

void UITrade::Notice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

void UITrade::HideDesc() {
    if (m_pDescDlg)
        ShowDialogWindow(m_pDescDlg, 0);
}

void UITrade::SetCheck(wsCheckBox* box, int state) {
    if (box)
        box->SetState(state);
}

// Visibility and input change together, so a hidden box is disabled too.
void UITrade::ShowCheck(wsCheckBox* box, int show) {
    if (!box)
        return;
    box->Show(show);
    box->Enable(show);
}

void UITrade::Send(uint16_t type, const void* record, int length) {
    if (!m_pClient)
        return;
    // The client scrambles what it is given.
    unsigned char copy[64] = {};
    // The largest record built in this dialog is a full offer of 12 + 8 * 5 = 52 bytes, which fits
    // the 64. A bigger record needs a bigger buffer, since the copy stops there while length is
    // passed on as given.
    std::copy_n(static_cast<const unsigned char*>(record), std::min<int>(length, int(sizeof copy)), copy);
    m_pClient->SendPacket(copy, type, length);
}

void UITrade::SendZero(uint16_t type) {
    const unsigned char zeros[4] = {};
    Send(type, zeros, sizeof zeros);
}

void UITrade::RequestTrade(uint32_t playerId) {
    if (playerId < kLowestPlayer)
        return;
    unsigned char record[25];
    PacketWriter out(record, sizeof record);
    // Four bytes of id and 21 zeros fill the 25 bytes exactly.
    out.U32(playerId);
    out.Zeros(21);
    Send(PacketType::KELGP_C_TYPE_TRADEINVITE, record, out.Finish());
}

void UITrade::SendCancel() { SendZero(PacketType::KELGP_C_TYPE_TRADECANCEL); }

// {0, money, n, 3 zero, n x {u32 bag index, u16 count, u16 0}} in slot order.
void UITrade::SendOffer() {
    if (!m_pTrade)
        return;
    // The header takes 4 + 4 + 1 + 3 = 12 bytes and each item 8, so two offered items make a
    // record of 28 bytes.
    unsigned char record[12 + 8 * kSlots];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(uint32_t(m_pTrade->GetOfferedMoney()));
    // Has to equal the number of entries the loop writes, or the header no longer describes the
    // record. Empty slots are skipped, so an entry's position does not tell which slot it came
    // from.
    out.U8(uint8_t(m_pTrade->CountOffered()));
    out.Zeros(3);
    for (int k = 0; k < kSlots; ++k)
        if (const STradeSlot* s = m_pTrade->GetOfferSlot(k)) {
            out.U32(uint32_t(s->m_nBagIndex));
            out.U16(uint16_t(s->m_nCount));
            out.U16(0);
        }
    Send(PacketType::KELGP_C_TYPE_TRADEOFFER, record, out.Finish());
}

// Opening clears the ticks and state of an earlier trade, and hiding closes both boxes. Hiding
// sends nothing to the server, so a caller that means to end the trade has to send the cancel as
// well, as CloseByKey does.
void UITrade::Show(UITrade* dialog, int show) {
    if (!dialog)
        return;
    if (show) {
        // Before the bag has come there is nothing to copy, so it is requested, and the grids are
        // filled later through the bag listener. Otherwise the copy is forced, which empties
        // offers left from the last trade even when the bag itself has not changed.
        if (!dialog->m_pDataState || !dialog->m_pDataState->m_bFlags[CPlayerDataState::kBagLoaded])
            dialog->SendZero(PacketType::KELGP_C_TYPE_QUERYBAG);
        else
            dialog->RefreshFromBag(true);
        if (dialog->m_pTrade) {
            SetText(dialog->m_pOtherName, dialog->m_pTrade->GetOtherName());
            SetText(dialog->m_pSelfName, dialog->m_pTrade->GetOwnName());
        }
        for (wsCheckBox* box : {dialog->m_pLock, dialog->m_pLockTitle, dialog->m_pOtherLock, dialog->m_pOtherConfirm})
            dialog->SetCheck(box, 0);
        dialog->ShowCheck(dialog->m_pConfirm, 0);
        dialog->m_nTradeState = kOpen;
        ShowDialogWindow(dialog, 1);
        return;
    }
    dialog->HideDesc();
    dialog->m_QtyBox.Show(0);
    dialog->m_MoneyBox.Show(0);
    dialog->m_nBoxMode = kBoxNone;
    // Only a hold that belongs to this dialog is dropped; anything else stays on the cursor. The
    // drag image is switched on again because Pick hides it while the quantity box is open.
    if (dialog->Holding()) {
        dialog->Drop();
        if (dialog->m_pCursor)
            dialog->m_pCursor->ShowDragImage(1);
    }
    dialog->m_nTradeState = kHidden;
    ShowDialogWindow(dialog, 0);
}

void UITrade::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    // Catches up on a bag change that came while the window was hidden; without the dirty mark
    // this does nothing.
    if (shown)
        RefreshFromBag(false);
    else if (m_pCursor)
        m_pCursor->ShowDragImage(1);
}

// While the dialog is hidden only the mark is set, and OnShow does the copying later.
void UITrade::OnBagChanged() {
    m_bBagDirty = 1;
    if (IsVisible())
        RefreshFromBag(false);
}

void UITrade::OnBagRebuilt() {
    if (!m_pTab)
        return;
    // Rounds up, so a partly used page still gets its tab: capacity 45 gives 64 / 20 = 3, which
    // shows tabs 0 to 2 and hides 3 and 4.
    const int shown = (Capacity() + kCells - 1) / kCells;
    for (int i = 0; i < kPages; ++i) m_pTab->HideTab(i, i < shown ? 0 : 1);
    // The selected tab may just have been hidden, so the selection falls back to the first page.
    if (m_pTab->GetCurSel() >= shown)
        m_pTab->SelectTab(0);
}

// Starts the contents over from the real bag. Offered pieces were taken out of the bag views, so
// the own offer has to be emptied along with them; keeping it beside a fresh copy would count
// those pieces twice. A bag change while the dialog is visible therefore empties both offers.
void UITrade::RefreshFromBag(bool force) {
    if (!m_pTrade || (!force && !m_bBagDirty))
        return;
    m_pTrade->ClearBagViews();
    m_pTrade->ClearOwnOffer();
    m_pTrade->ClearOtherOffer();
    m_pTrade->CopyFromBag();
    RefreshPages();
    RefreshOffer();
    RefreshOtherItems();
    RefreshSelfMoney();
    RefreshPartnerMoney();
    m_bBagDirty = 0;
}

void UITrade::RefreshPages() {
    for (wsIconSlotList* p : m_pBagPage)
        if (p)
            p->ClearItems();
    // Index 47 lands on page 47 / 20 = 2, cell 47 % 20 = 7. The click and hover handlers compute
    // the reverse, so both directions must change together.
    for (int i = 0; m_pTrade && i < Capacity(); ++i) {
        const SBagSlot* v = m_pTrade->GetView(i);
        if (v && v->IsUsed())
            SetCell(m_pBagPage[i / kCells], i % kCells, v->m_strIcon, v->m_nCount, v->m_strTooltip);
    }
}

void UITrade::RefreshOffer() {
    if (!m_pOffer)
        return;
    // Clearing first removes the icons of slots that have become empty, since the loop writes only
    // the slots the model returns.
    m_pOffer->ClearItems();
    for (int k = 0; m_pTrade && k < kSlots; ++k)
        if (const STradeSlot* s = m_pTrade->GetOfferSlot(k))
            SetCell(m_pOffer, k, s->m_strIcon, s->m_nCount, s->m_strTooltip);
}

void UITrade::RefreshOtherItems() {
    if (!m_pOtherOffer)
        return;
    m_pOtherOffer->ClearItems();
    for (int k = 0; m_pTrade && k < kSlots; ++k)
        if (const STradeSlot* s = m_pTrade->GetOtherSlot(k))
            SetCell(m_pOtherOffer, k, s->m_strIcon, s->m_nCount, s->m_strTooltip);
}

void UITrade::RefreshSelfMoney() {
    if (!m_pTrade)
        return;
    SetText(m_pBagMoney, MoneyText(m_pTrade->GetOwnMoney()));
    SetText(m_pOfferMoney, MoneyText(m_pTrade->GetOfferedMoney()));
}

void UITrade::RefreshPartnerMoney() {
    if (m_pTrade)
        SetText(m_pOtherMoney, MoneyText(m_pTrade->GetOtherMoney()));
}

// Completes what OnHover started when it had to request a slot's detail: the tooltip is rebuilt,
// given to the cell and opened as a description at the hover position. While the dialog is hidden
// only the cell's text is updated.
void UITrade::RefreshSlotTip(int bagIndex) {
    if (!m_pTrade || bagIndex < 0 || bagIndex >= Capacity())
        return;
    m_pTrade->RefreshViewTooltip(bagIndex);
    const SBagSlot* v = m_pTrade->GetView(bagIndex);
    wsIconSlotList* page = m_pBagPage[bagIndex / kCells];
    if (!v || !v->IsUsed() || !page)
        return;
    const int cell = bagIndex % kCells;
    page->SetItemTip(cell, v->m_strTooltip.c_str());
    // Fetched after SetItemTip, so that the layout belongs to the new text.
    IconSlotTipLayout* layout = page->GetItemTipLayout(cell);
    if (!IsVisible() || !m_pDescDlg || !layout || layout->lines.empty())
        return;
    const IconSlotHover* hover = page->GetHoverInfo();
    if (m_pDescDlg->SetContent(&layout->lines, &layout->extent, &layout->metrics, &layout->wrap, hover->tipX,
                               hover->tipY))
        ShowDialogWindow(m_pDescDlg, 1);
}

void UITrade::ClearCellStates() {
    for (wsIconSlotList* p : m_pBagPage)
        if (p)
            p->ClearStates();
    for (wsIconSlotList* g : {m_pOffer, m_pOtherOffer})
        if (g)
            g->ClearStates();
}

// Empties the display only. The model keeps its contents, and a later refresh draws them again.
void UITrade::ClearAll() {
    for (wsIconSlotList* p : m_pBagPage)
        if (p)
            p->ClearItems();
    for (wsIconSlotList* g : {m_pOffer, m_pOtherOffer})
        if (g)
            g->ClearItems();
    for (wsLabel* label : {m_pBagMoney, m_pOfferMoney, m_pOtherMoney, m_pSelfName, m_pOtherName})
        if (label)
            label->Clear();
}

void UITrade::OnOtherSide(OtherSide what) {
    switch (what) {
    case kOtherWithdrawn:
        SetCheck(m_pOtherLock, 0);
        SetCheck(m_pOtherConfirm, 0);
        // The player's confirmation was for an offer that is now gone, so it is unticked and has
        // to be given again. The own lock stays in place.
        if (m_nTradeState == kLocked)
            SetCheck(m_pConfirm, 0);
        if (m_pTrade)
            m_pTrade->ClearOtherOffer();
        RefreshOtherItems();
        RefreshPartnerMoney();
        break;
    case kOtherLocked:
        SetCheck(m_pOtherLock, 1);
        // A fresh lock has not been confirmed yet, so a tick from an earlier round is removed.
        SetCheck(m_pOtherConfirm, 0);
        break;
    case kOtherConfirmed: SetCheck(m_pOtherConfirm, 1); break;
    }
}

int UITrade::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The request is turned into a notification from the close button, so both ways out run
    // through the same case of OnCtrlNotify. It is tested ahead of the base class, which might
    // otherwise consume it.
    if (code == kCloseRequest) {
        if (wsControl* close = GetControl(kCloseId))
            Notify(1, kCloseId, close);
        return 1;
    }
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code == kRightDrag)
        ClearCellStates();
    return 0;
}

void UITrade::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCloseId:
        HideDesc();
        if (m_pManager)
            m_pManager->ShowWindow(this, 0);
        SendCancel();
        return;
    case kBagMoneyButtonId:
    case kOfferMoneyButtonId: OnMoneyButton(ctrlId); return;
    case kLockId:
    case kConfirmId:
        if (code == wsCheckBox::kNotifyClick)
            OnLockBox(ctrlId);
        return;
    // The other side's money button has no case above and is no grid, so its clicks end here
    // without effect.
    default:
        if (IsGrid(ctrlId))
            OnGridNotify(ctrlId, code);
        return;
    }
}

// Reads the state the click has left behind, so 1 means just ticked. Locking sets kLocked, which
// stops moves in the grids because their click handlers demand kOpen, and sends the offer as it
// stands. Unticking either box reopens the offer and sends the withdraw packet.
void UITrade::OnLockBox(int ctrlId) {
    if (ctrlId == kLockId) {
        if (m_pLock->GetState() == 1) {
            m_nTradeState = kLocked;
            SetCheck(m_pLockTitle, 1);
            ShowCheck(m_pConfirm, 1);
            // A tick left from an earlier lock must not count for the offer being sent now.
            SetCheck(m_pConfirm, 0);
            SendOffer();
        } else {
            m_nTradeState = kOpen;
            SetCheck(m_pLockTitle, 0);
            ShowCheck(m_pConfirm, 0);
            SendZero(PacketType::KELGP_C_TYPE_TRADEWITHDRAW);
        }
        return;
    }
    if (m_pConfirm->GetState() == 1) {
        SendZero(PacketType::KELGP_C_TYPE_TRADECONFIRM);
        return;
    }
    // Taking back the confirmation gives up the lock as well, so the player has to lock, and
    // thereby send the offer again, before confirming.
    m_nTradeState = kOpen;
    SetCheck(m_pLock, 0);
    SetCheck(m_pLockTitle, 0);
    ShowCheck(m_pConfirm, 0);
    SendZero(PacketType::KELGP_C_TYPE_TRADEWITHDRAW);
}

int UITrade::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) {
    // Both boxes report to this one listener, and only the window pointer tells which of them is
    // speaking.
    if (dialog == m_QtyBox.m_pWindow)
        OnQuantityBoxCommand(code, ctrlId);
    else if (dialog == m_MoneyBox.m_pWindow)
        OnMoneyBoxCommand(code, ctrlId);
    return 0;
}

int UITrade::CloseByKey() {
    // Show does not inform the server, so the cancel is sent separately.
    SendCancel();
    Show(this, 0);
    return 1;
}
