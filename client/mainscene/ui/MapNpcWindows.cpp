// The NPC windows the map UI opens for the server: the talk page, the
// buying shop and the sale page, and the cursor their grids hold with.
#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/UIAccountServer.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/NpcTalkState.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/character/UIPetBank.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The tests run in this order so that IsVisible is asked only of a window the manager still has
// registered. A null manager, a null dialog or an unregistered window all count as not shown.
bool Shown(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Each dialog is tested on its own, so one that is not made is skipped and the rest are still
// bound. The members are passed as they stand at the call: a dialog made afterwards has received
// nothing from it.
void clMapUIMgr::BindNpcCursor() {
    if (m_pNPCTrade) {
        m_pNPCTrade->SetCursor(m_pCursor, m_pPick);
        m_pNPCTrade->SetItemDesc(m_pItemDesc);
    }
    if (m_pNPCTradeSale) {
        m_pNPCTradeSale->SetCursor(m_pCursor, m_pPick);
        m_pNPCTradeSale->SetItemDesc(m_pItemDesc);
    }
    if (m_pTradeDlg)
        m_pTradeDlg->SetCursor(m_pCursor, m_pPick);
    if (m_pStall)
        m_pStall->SetCursor(m_pCursor, m_pPick);
    if (m_pRepair) {
        m_pRepair->SetCursor(m_pCursor, m_pPick);
        m_pRepair->SetTalkRegistry(m_pHost.get());
    }
    if (m_pRecipeDlg)
        m_pRecipeDlg->SetPickState(m_pPick);
    if (m_pAccountServer)
        m_pAccountServer->SetTalkRegistry(m_pHost.get());
    if (m_pBank)
        m_pBank->SetScene(m_pCursor, m_pPick, m_pStall, m_pHost.get());
    if (m_pMarket)
        m_pMarket->SetTalkRegistry(m_pHost.get());
    if (m_pStudyDlg)
        m_pStudyDlg->SetPickState(m_pPick);
    BindItemDialogs();
}

void clMapUIMgr::BindPetBank() {
    if (!m_pPetBank)
        return;
    // The callbacks capture the manager and look up the host, the store and the chat each time
    // they run. Any of these may therefore be made or released after the binding, but the manager
    // itself must outlive the callbacks.
    PetBankLinks links;
    links.registerTalk = [this](wsDialogBase* dialog) {
        if (m_pHost)
            m_pHost->RegisterTalkDialog(dialog);
    };
    links.openStore = [this] {
        if (m_pStore && m_pWndMgr && m_pWndMgr->IsWindow(m_pStore))
            m_pWndMgr->ShowWindow(m_pStore, 1);
    };
    links.chat = [this](const char* text) {
        if (m_pChat)
            m_pChat->AddChannelMessage(text, 7);
    };
    m_pPetBank->SetLinks(links);
}

void clMapUIMgr::ApplyStatusChanges() {
    if (m_pStatusDlg)
        m_pStatusDlg->ApplyPendingChanges();
}

// The text comes from m_Ctx.npcText, which must be filled before the call. Without the dialog or
// its window nothing at all changes: talk mode, stall, repair window and pick stay as they were.
void clMapUIMgr::OpenNpcPage() {
    if (!m_pNpcDialog || !m_pNpcDialog->m_pWindow)
        return;
    m_pNpcDialog->SetText(m_Ctx.npcText);
    m_pWndMgr->ShowWindow(m_pNpcDialog->m_pWindow, 1);
    m_pHost->SetTalkMode(NpcTalkState::kDialogBox);
    if (m_pStall)
        m_pStall->CloseAll();
    if (Shown(m_pWndMgr, m_pRepair))
        m_pWndMgr->ShowWindow(m_pRepair, 0);
    // The pick is dropped together with the cursor shape, so the page does not open with the
    // cursor showing a pick that has ended.
    if (m_pPick)
        m_pPick->Reset();
    if (m_pCursor)
        m_pCursor->Select(0x1000);
}

void clMapUIMgr::OpenNpcShop(int goods) {
    if (!m_pNPCTrade || !m_pData)
        return;
    if (Shown(m_pWndMgr, m_pRepair))
        m_pWndMgr->ShowWindow(m_pRepair, 0);
    // The basket is kept in two places, the data set and the window's grid, and both are emptied
    // here so that they agree when the shop opens.
    m_pData->m_ShopBuy.ClearBasket();
    m_pNPCTrade->SetGoodsCapacity(goods);
    if (m_pNPCTrade->m_pBasket)
        m_pNPCTrade->m_pBasket->ClearItems();
    // A count of zero or less still shows the window, but there are no goods to refresh and no
    // rows to scroll.
    if (goods < 1) {
        m_pWndMgr->ShowWindow(m_pNPCTrade, 1);
        return;
    }
    m_pNPCTrade->RefreshGoods();
    m_pWndMgr->ShowWindow(m_pNPCTrade, 1);
    m_pHost->SetTalkMode(NpcTalkState::kShop);
    if (m_pStall)
        m_pStall->CloseAll();
    // The division rounds up, so a partly filled last row can still be scrolled to. If kColumns
    // were 4, 9 goods would give (9 + 3) / 4 = 3 rows and 8 goods would give 2.
    m_pNPCTrade->SetScrollRange((goods + UINPCTrade::kColumns - 1) / UINPCTrade::kColumns);
    m_pNPCTrade->ShowPage(0);
}

void clMapUIMgr::OpenNpcSell() {
    if (!m_pNPCTradeSale || !m_pData)
        return;
    if (Shown(m_pWndMgr, m_pEquipDlg))
        m_pWndMgr->ShowWindow(m_pEquipDlg, 0);
    // The opening amount is stored before RefreshMoney, so the refresh already runs with the
    // figure of this visit and not of the last one.
    m_pNPCTradeSale->m_nMoneyAtOpen = m_pData->m_Bag.GetMoney();
    m_pNPCTradeSale->RefreshMoney();
    UINPCTradeSale::Show(m_pNPCTradeSale, 1);
    m_pHost->SetTalkMode(NpcTalkState::kSell);
    if (m_pStall)
        m_pStall->CloseAll();
}
