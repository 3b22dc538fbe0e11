// Viewing another player's stall and buying from it.
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/StallNumScrollCtrl.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsWndMgr.h"

// Refuses while m_bStalling is set, and while the confirm dialog is up, since changing
// m_nViewOwner then would send the pending purchase to another owner.
bool StallManager::QueryStall(uint32_t ownerId) {
    if (m_bStalling || (m_pGetConfirmDlg && m_pGetConfirmDlg->IsVisible()))
        return false;
    uint8_t record[8] = {};
    PacketWriter w(record, sizeof record);
    w.Zeros(4);
    w.U32(ownerId);
    Send(PacketType::KELGP_C_TYPE_QUERYSTALL, record, 8, "Send Packet KELGP_C_TYPE_QUERYSTALL Failed!");
    m_nViewOwner = ownerId;
    // Reads m_nViewOwner, so the new owner must be stored first.
    RefreshViewHeader();
    if (m_pWndMgr && m_pGetStallDlg)
        m_pWndMgr->ShowWindow(m_pGetStallDlg, 1);
    return true;
}

void StallManager::CloseAll() {
    for (wsDialogBase* w : std::initializer_list<wsDialogBase*>{m_pGetStallDlg, m_pBuyQtyDlg, m_pGetConfirmDlg})
        if (m_pWndMgr && w)
            m_pWndMgr->ShowWindow(w, 0);
    // Goods and owner id go together, because a purchase combines m_ViewItems with m_nViewOwner.
    ClearList(m_ViewItems, m_pGetStallDlg);
    m_nViewOwner = 0;
}

// Fills the three header fields, each only if its control exists; a missing bag shows as 0/0 and
// 0.
void StallManager::RefreshViewHeader() {
    UIGetStall* view = m_pGetStallDlg;
    if (!view)
        return;
    if (view->m_pName) {
        view->m_pName->Clear();
        char line[64];
        const std::string owner = m_pHost ? m_pHost->NameOf(m_nViewOwner) : std::string();
        ekFormatTo(line, sizeof line, GAME_TEXT("STR_STALL_NAME_TIP"), owner.c_str());
        view->m_pName->AppendText(line);
    }
    if (view->m_pFreeSlot)
        view->m_pFreeSlot->SetName(
            ekFormat("%d/%d", m_pBag ? m_pBag->CountUsedSlots() : 0, m_pBag ? m_pBag->GetCapacity() : 0).c_str());
    if (view->m_pMoney)
        view->m_pMoney->SetName(std::to_string(m_pBag ? m_pBag->GetMoney() : 0).c_str());
}

void StallManager::OnViewGridCommand(int code, int cell) {
    if (code == StallItemGrid::kNotifyClick)
        StartPurchase(cell, false);
    else if (code == StallItemGrid::kNotifyRightPress)
        StartPurchase(cell, true);
}

// Starts a purchase from one cell. The cell number goes to m_nTargetSlot, from which the later
// steps find the goods again. A whole stack skips the quantity box and goes straight to Confirm;
// otherwise OnBuyQtyOk carries on from the box.
void StallManager::StartPurchase(int cell, bool whole) {
    if (cell < 0 || cell >= kStallSlots || m_ViewItems[size_t(cell)].m_bHidden)
        return;
    const StallItem& item = m_ViewItems[size_t(cell)];
    m_nTargetSlot = cell;
    if (whole) {
        m_nPickCount = uint16_t(item.m_nCount);
        Confirm();
        return;
    }
    UIInputQty* box = m_pBuyQtyDlg;
    if (!box || !box->m_pEdit)
        return;
    box->m_pEdit->SetText("1");
    // The edit and its spin buttons get the same limit; OnBuyQtyOk still checks the count itself.
    box->m_pEdit->SetMaxValue(item.m_nCount);
    box->m_pSpin->SetMax(item.m_nCount);
    m_pWndMgr->ShowWindow(box, 1);
    box->SetFocusCtrl(box->m_pEdit);
}

void StallManager::OnBuyQtyOk() {
    UIInputQty* box = m_pBuyQtyDlg;
    const char* text = box && box->m_pEdit ? box->m_pEdit->GetText() : nullptr;
    if (!text || !*text)
        return;
    long value = 0;
    // Stops at the first character that is not a digit. The mask holds the value to 16 bits after
    // each digit, so long input can't overflow: 70 stays 70, 65537 becomes 1.
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) value = (value * 10 + (*c - '0')) & 0xFFFF;
    const uint16_t count = uint16_t(value);
    // Either refusal leaves the box open for another try.
    if (count > m_ViewItems[size_t(m_nTargetSlot)].m_nCount) {
        Notice(GAME_TEXT("STR_STALL_COUNT_NO_MORE"));
        return;
    }
    if (count == 0) {
        Notice(GAME_TEXT("STR_STALL_BUY_ZERO"));
        return;
    }
    m_pWndMgr->ShowWindow(box, 0);
    // Must be set before Confirm, which works out the total from it.
    m_nPickCount = count;
    Confirm();
}

// Shows the question with owner, item, count and total; nothing is sent until OnConfirmOk. The
// hidden flag is tested here because OnBuyQtyOk arrives without testing it.
void StallManager::Confirm() {
    const StallItem& item = m_ViewItems[size_t(m_nTargetSlot)];
    if (item.m_bHidden)
        return;
    const SItemInfo* info = m_pItemLib ? m_pItemLib->GetItemInfo(item.m_nItemId) : nullptr;
    if (!info) {
        ekReport(50, "摆摊中购买确认无物品信息,物品编号[%d]\n", item.m_nItemId);
        return;
    }
    UIGetConfirm* box = m_pGetConfirmDlg;
    if (!box || !box->m_pInfo)
        return;
    const std::string owner = m_pHost ? m_pHost->NameOf(m_nViewOwner) : std::string();
    char line[256];
    // The price is widened before multiplying: 2000000000 times 3 is 6000000000, beyond 32 bits.
    ekFormatTo(line, sizeof line, GAME_TEXT("STR_STALL_BUY_TIP"), owner.c_str(), info->name.c_str(),
               int(m_nPickCount), static_cast<long long>(item.m_nPrice) * m_nPickCount);
    box->m_pInfo->Clear();
    box->m_pInfo->AppendText(line);
    m_pWndMgr->ShowWindow(box, 1);
    box->SetFocusCtrl(box->m_pOk);
}

void StallManager::OnConfirmOk() {
    // Closed first, so it goes away whether the money suffices or not.
    m_pWndMgr->ShowWindow(m_pGetConfirmDlg, 0);
    const StallItem& item = m_ViewItems[size_t(m_nTargetSlot)];
    const long long cost = static_cast<long long>(item.m_nPrice) * m_nPickCount;
    if (!m_pBag || m_pBag->GetMoney() < cost) {
        Notice(GAME_TEXT("STR_STALL_NO_MONEY"));
        return;
    }
    // Four zero bytes, owner id, goods key, count and slot: 4 + 4 + 4 + 1 + 1 = 14.
    uint8_t record[14] = {};
    PacketWriter w(record, sizeof record);
    w.Zeros(4);
    w.U32(m_nViewOwner);
    w.U32(uint32_t(item.m_nKey));
    w.U8(uint8_t(m_nPickCount));
    w.U8(uint8_t(m_nTargetSlot));
    Send(PacketType::KELGP_C_TYPE_BUYFROMSTALL, record, 14, "Send Packet KELGP_C_TYPE_BUYFROMSTALL Failed!");
}
