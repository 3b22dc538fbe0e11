// The market's goods lists and purchases: the lists that open and update
// it, the showcases' clicks, the count and confirmation boxes, the buy
// request and its result.
#include <algorithm>
#include <string>

#include "client/data/CPlayerBag.h"
#include "client/data/MallModels.h"
#include "client/data/RequestRecord.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

// Centres a name in 16 bytes by leading spaces: a 10-byte name gets (16 - 10) / 2 = 3, an 11-byte
// one 2, and a name of 16 or more none.
std::string UIMarket::NameLine(const std::string& name) {
    size_t n = 0;
    // Whole characters only: a lead byte whose trail would be cut goes.
    while (n < name.size() && n < 16) {
        // A byte of 0x80 or above counts as the first of a two-byte character. One starting at
        // index 15 would end at 17, so the loop stops and 15 bytes are kept.
        const size_t width = uint8_t(name[n]) >= 0x80 && n + 1 < name.size() ? 2 : 1;
        if (n + width > 16)
            break;
        n += width;
    }
    return std::string((16 - n) / 2, ' ') + name.substr(0, n);
}

bool UIMarket::BuyUnderWay() const {
    return (m_pConfirm && m_pConfirm->IsVisible()) || (m_QuantityBox.m_pWindow && m_QuantityBox.m_pWindow->IsVisible()) ||
           m_bWaitBuy;
}

// Returns 1 for the types handled here, even when the record is too short, and 0 for the rest.
int UIMarket::OnPacket(uint16_t type, const uint8_t* record, size_t length) {
    if (type == PacketType::KELGP_G_TYPE_MARKETBUYRESULT) {
        OnBuyResult(record, length);
        return 1;
    }
    if (type != PacketType::KELGP_G_TYPE_MARKETLIST && type != PacketType::KELGP_G_TYPE_MARKETUPDATE)
        return 0;
    PacketReader in(record, length);
    uint32_t id = 0;
    uint8_t count = 0, mode = 0;
    // The header holds the list id at bytes 4 to 7, a count at 8 and the mode at 9; the count is
    // read only to get to the mode.
    if (!(in.Seek(4) && in.U32(&id) && in.U8(&count) && in.U8(&mode))) {
        in.ReportShort("UIMarket::OnPacket", type);
        return 1;
    }
    // The goods' own fields follow the record's four leading bytes.
    const uint8_t* body = record + 4;
    // The reads above got as far as byte 9, so length exceeds 4 and this cannot wrap.
    const size_t size = length - 4;
    if (type == PacketType::KELGP_G_TYPE_MARKETLIST)
        OnGoodsList(body, size, id, mode);
    else
        OnGoodsUpdate(body, size, id, mode);
    return 1;
}

void UIMarket::Finish() {
    RefreshShowcases();
    RefreshMoney();
    ShowBagUsage();
    ShowDialogWindow(this, 1);
}

// Collects the list that opens the market, so it is ignored while the window is visible. Mode 1
// starts a list, mode 0 continues it, mode 2 ends it and shows the window, and mode 3 is a whole
// list in one record. Continuations count only after a start and with the id the model holds.
void UIMarket::OnGoodsList(const uint8_t* body, size_t length, uint32_t id, int mode) {
    if (IsVisible() || !m_pGoods)
        return;
    const bool same = m_pGoods->GetState() == int32_t(id);
    switch (mode) {
    case 0:
        if (m_bListing && same)
            m_pGoods->LoadFromPacket(body, length);
        return;
    case 1:
        Reset();
        // Set after Reset, which clears it.
        m_bListing = 1;
        m_pGoods->LoadFromPacket(body, length);
        return;
    case 2:
        if (!m_bListing || !same)
            return;
        m_pGoods->LoadFromPacket(body, length);
        m_bListing = 0;
        Finish();
        return;
    case 3:
        Reset();
        m_pGoods->LoadFromPacket(body, length);
        Finish();
        return;
    default: return;
    }
}

// The same four modes for a window already open. Between modes 1 and 2 the showcases stay blank,
// as Reset cleared them and they are redrawn only at the end.
void UIMarket::OnGoodsUpdate(const uint8_t* body, size_t length, uint32_t id, int mode) {
    if (!IsVisible() || !m_pGoods)
        return;
    const bool same = m_pGoods->GetState() == int32_t(id);
    switch (mode) {
    case 0:
        if (m_bUpdating && same)
            m_pGoods->LoadFromPacket(body, length);
        return;
    case 1:
    case 3:
        // Asked before Reset, which hides both boxes and drops the wait flag and so would make the
        // answer false.
        if (BuyUnderWay())
            Say("STR_SM_UPDATE");
        Reset();
        m_bUpdating = mode == 1;
        m_pGoods->LoadFromPacket(body, length);
        if (mode == 3)
            RefreshShowcases();
        return;
    case 2:
        if (!m_bUpdating || !same)
            return;
        m_pGoods->LoadFromPacket(body, length);
        m_bUpdating = 0;
        RefreshShowcases();
        return;
    default: return;
    }
}

void UIMarket::OnBuyResult(const uint8_t* record, size_t length) {
    if (!IsVisible() || !m_bWaitBuy)
        return;
    PacketReader in(record, length);
    uint32_t id = 0, paid = 0;
    uint16_t count = 0;
    uint8_t column = 0, slot = 0, result = 0;
    // Fields in order from byte 4: list id, amount paid, count, column, slot, result. The count is
    // not used afterwards.
    if (!(in.Seek(4) && in.U32(&id) && in.U32(&paid) && in.U16(&count) && in.U8(&column) && in.U8(&slot) &&
          in.U8(&result))) {
        in.ReportShort("UIMarket::OnBuyResult", PacketType::KELGP_G_TYPE_MARKETBUYRESULT);
        return;
    }
    // Cleared before the result is looked at, so a refusal also lets the player click on goods
    // again.
    m_bWaitBuy = 0;
    if (id == 0) {
        ShowDialogWindow(this, 0);
        return;
    }
    // The model takes the record whatever the result code, and before RefreshGoodsCell, which
    // draws from the model.
    if (m_pGoods)
        m_pGoods->UpdateFromPacket(record + 4, length - 4);
    switch (result) {
    case 0:
        if (m_pBagData) {
            // Done in 64 bits because paid is unsigned: 500 gold less 120 gives 380, and a large
            // paid value is not misread as negative.
            m_pBagData->SetGold(int32_t(int64_t(m_pBagData->GetGold()) - int64_t(paid)));
            m_pBagData->NotifyGoldChanged();
        }
        RefreshGoodsCell(column, slot);
        return;
    case 1: Say("STR_NO_MORE_SPACE"); return;
    case 2:
        Say("STR_SYS_ERR");
        ShowDialogWindow(this, 0);
        return;
    case 3: Say("STR_NO_MORE_MONEY"); return;
    default: return;
    }
}

// Stock equal to the count passes, so 5 of 5 may be bought. The fields are -1 when nothing is
// selected, which the range tests refuse.
int UIMarket::IsSelectionValid() {
    if (m_nSelColumn < 0 || m_nSelColumn >= kColumns || m_nSelSlot < 0 || m_nBuyCount < 0 || !m_pGoods)
        return 0;
    const SSpecialGoods* goods = m_pGoods->GetGoods(m_nSelColumn, m_nSelSlot);
    return goods && goods->m_bUsed && goods->m_nStock >= m_nBuyCount ? 1 : 0;
}

// Expects a selection that passed IsSelectionValid. Gold is tested before bag room, so a player
// short of both is told about the gold.
int UIMarket::CheckBuy() {
    const SSpecialGoods* goods = m_pGoods ? m_pGoods->GetGoods(m_nSelColumn, m_nSelSlot) : nullptr;
    if (!goods || !goods->m_bUsed)
        return 0;
    // The price of one piece, as the server checks the total itself.
    if (!m_pBagData || m_pBagData->GetGold() < goods->m_nPrice) {
        Say("STR_NO_MORE_MONEY");
        return 0;
    }
    if (!m_pGoods->CheckBagRoom(m_nSelColumn, m_nSelSlot, m_nBuyCount)) {
        Say("STR_NO_MORE_SPACE");
        return 0;
    }
    return 1;
}

void UIMarket::ClearSelection() {
    // The grid's mark is removed first, while m_nSelColumn still names the showcase.
    if (m_nSelColumn >= 0 && m_nSelColumn < kColumns && m_pShowcases[m_nSelColumn])
        m_pShowcases[m_nSelColumn]->m_nSelected = -1;
    m_nSelColumn = m_nSelSlot = m_nBuyCount = -1;
}

// The request holds the list id at byte 4, item id at 8, count at 12, column at 16, slot at 17 and
// 0 at 18, the byte SendLeave sets to 1.
void UIMarket::SendBuy() {
    const SSpecialGoods* goods = m_pGoods ? m_pGoods->GetGoods(m_nSelColumn, m_nSelSlot) : nullptr;
    if (!goods)
        return;
    RequestRecord record(kRecordSize);
    record.Seek(4);
    record.U32(uint32_t(m_pGoods->GetState()));
    record.U32(uint32_t(goods->m_nItemId));
    record.U32(uint32_t(m_nBuyCount));
    record.U8(uint8_t(m_nSelColumn));
    record.U8(uint8_t(m_nSelSlot));
    record.U8(0);
    SendRequest(m_Client.get(), kRequest, record);
}

// Uses the goods model unchecked; OnShow, the caller, has tested it.
void UIMarket::SendLeave() {
    RequestRecord record(kRecordSize);
    record.Seek(4);
    record.U32(uint32_t(m_pGoods->GetState()));
    record.Seek(18);
    record.U8(1);
    SendRequest(m_Client.get(), kRequest, record);
}

void UIMarket::ShowConfirm() {
    const SSpecialGoods* goods = m_pGoods ? m_pGoods->GetGoods(m_nSelColumn, m_nSelSlot) : nullptr;
    if (!m_pConfirm || !goods)
        return;
    if (m_pConfirm->m_pName) {
        m_pConfirm->m_pName->SetName("");
        m_pConfirm->m_pName->SetName(NameLine(goods->m_strName).c_str());
    }
    if (m_pConfirm->m_pQuantity)
        m_pConfirm->m_pQuantity->SetName(std::to_string(m_nBuyCount).c_str());
    ShowDialogWindow(m_pConfirm, 1);
}

void UIMarket::OnShowcaseNotify(int code, int column) {
    ItemGridCtrl* grid = m_pShowcases[column];
    if (!grid || !m_pGoods)
        return;
    if (code == CellListCtrl::kNotifyHover) {
        grid->SetCellTip(m_pGoods->GetGoodsTooltip(grid->m_nHover, column));
        return;
    }
    if (code != CellListCtrl::kNotifyClick && code != CellListCtrl::kNotifyRightClick)
        return;
    const int cell = code == CellListCtrl::kNotifyClick ? grid->m_nSelected : grid->m_nRightSelected;
    // While a result is awaited no second purchase can start, as the wait flag tracks a single
    // one.
    if (m_bWaitBuy) {
        Say("STR_WAIT_TRADE_TIP");
        return;
    }
    const SSpecialGoods* goods = m_pGoods->GetGoods(column, cell);
    if (!goods || !goods->m_bUsed)
        return;
    if (goods->m_nStock <= 0) {
        Say("STR_NO_ITEM");
        return;
    }
    m_nSelColumn = column;
    m_nSelSlot = cell;
    if (code == CellListCtrl::kNotifyRightClick) {
        // A right click asks for the whole stock and goes straight to confirmation.
        m_nBuyCount = goods->m_nStock;
        ShowConfirm();
        return;
    }
    // A left click leaves the count to the OK branch of OnDlgCommand; the box starts at 1 and its
    // spin control is capped at the stock.
    m_QuantityBox.Show(1);
    m_QuantityBox.SetValue(1);
    if (m_QuantityBox.m_pSpin) {
        m_QuantityBox.m_pSpin->SetMax(goods->m_nStock);
        m_QuantityBox.m_pSpin->SetValue(1);
    }
}

int UIMarket::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId) {
    if (m_pConfirm && dialog == m_pConfirm) {
        ShowDialogWindow(m_pConfirm, 0);
        if (ctrlId == UIMarketConfirm::kOkId) {
            // Tested here as well because a right click opens the confirmation without calling
            // IsSelectionValid.
            if (!IsSelectionValid()) {
                Say("STR_TRADE_ITEM_UPDATE");
            } else if (CheckBuy()) {
                // Set before sending, since OnBuyResult drops an answer while the flag is clear.
                m_bWaitBuy = 1;
                SendBuy();
            }
        }
        // Comes after SendBuy, which reads the selection.
        ClearSelection();
        return 1;
    }
    if (!m_QuantityBox.m_pWindow || dialog != m_QuantityBox.m_pWindow)
        return 0;
    const SSpecialGoods* goods = m_pGoods ? m_pGoods->GetGoods(m_nSelColumn, m_nSelSlot) : nullptr;
    switch (ctrlId) {
    case UISysModalQuantity::kCancelId:
        m_QuantityBox.Show(0);
        ClearSelection();
        return 1;
    case UISysModalQuantity::kOkId:
        m_QuantityBox.Show(0);
        m_nBuyCount = std::max(m_QuantityBox.GetValue(), int32_t(0));
        if (IsSelectionValid()) {
            ShowConfirm();
        } else {
            ClearSelection();
            Say("STR_TRADE_ITEM_UPDATE");
        }
        return 1;
    case UISysModalQuantity::kMaxValueId:
        if (goods) {
            m_QuantityBox.SetValue(goods->m_nStock);
            if (m_QuantityBox.m_pSpin)
                m_QuantityBox.m_pSpin->SetValue(goods->m_nStock);
        }
        return 1;
    // The box's number goes to the spin control here and, in the next case, the spin control's
    // goes to the box, keeping the two equal. A negative value is not passed on.
    case UISysModalQuantity::kEditId:
        if (code == 0x1002 && m_QuantityBox.m_pSpin) {
            const int32_t v = m_QuantityBox.GetValue();
            if (v >= 0)
                m_QuantityBox.m_pSpin->SetValue(v);
        }
        return 1;
    case UISysModalQuantity::kNumScrollId:
        if (m_QuantityBox.m_pSpin)
            m_QuantityBox.SetValue(m_QuantityBox.m_pSpin->GetValue());
        return 1;
    default: return 0;
    }
}

void UIMarket::OnShow(int show) {
    if (show) {
        m_bOpen = 1;
        if (m_pTalk)
            m_pTalk->RegisterTalkDialog(this);
        return;
    }
    // Only a market that was open is left.
    if (m_bOpen && m_Client && m_pGoods)
        SendLeave();
    // With the flag down, hiding an already hidden window sends no second leave request.
    m_bOpen = 0;
}

void UIMarket::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kCloseId:
    case kCancelId: ShowDialogWindow(this, 0); return;
    case kTabId:
        if (code == wsTabCtrl::kNotifySelect)
            OnTabChange();
        return;
    case kScrollId: OnScroll(code); return;
    default:
        if (ctrlId >= kShowcaseId && ctrlId < kShowcaseId + kColumns)
            OnShowcaseNotify(code, ctrlId - kShowcaseId);
        return;
    }
}
