/*
 * Gives the two shop dialogs small bodies that mostly note their own name and integer arguments in
 * m_Calls, so no grid is filled and no request is built here. Beyond the notes, the code hands the
 * window manager to each quantity box, ties the selling dialog to the bag's item listeners, and
 * keeps g_pNpcShopView pointing at the buying dialog while it is shown. A command from either box
 * comes in through OnDlgCommand and ends as a note.
 */
#include "client/dialogs/trade/NpcShopDialogs.h"

#include "client/data/CPlayerBag.h"

UINPCTrade::~UINPCTrade() {
    Destroy();
    if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
}

int UINPCTrade::Create(CKelGameClient*, CPlayerDataState*, NpcShopBuyData*, ITaskMgr*) {
    m_Calls.Note("Create");
    m_QuantityBox.m_pManager = m_pManager;
    return 1;
}

void UINPCTrade::Destroy() {
    m_Calls.Note("Destroy");
    // Compared first, so that tearing down one dialog does not clear the view another one has
    // since claimed.
    if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
    m_QuantityBox.Destroy();
}

void UINPCTrade::ClearAll() { m_Calls.Note("ClearAll"); }
void UINPCTrade::RefreshGoods() { m_Calls.Note("RefreshGoods"); }
void UINPCTrade::SendClose() { m_Calls.Note("SendClose"); }
void UINPCTrade::SetGoodsCapacity(int count) { m_Calls.Note("SetGoodsCapacity", {count}); }
void UINPCTrade::SetScrollRange() { m_Calls.Note("SetScrollRange"); }
void UINPCTrade::OnQuantityBoxCommand(int code, int ctrlId) { m_Calls.Note("OnQuantityBoxCommand", {code, ctrlId}); }
void UINPCTrade::RefreshCurrencyAmount() { m_Calls.Note("RefreshCurrencyAmount"); }

void UINPCTrade::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    // The dialog shown last becomes the view; hiding an earlier one afterwards leaves the pointer
    // alone.
    if (shown)
        g_pNpcShopView = this;
    else if (g_pNpcShopView == this)
        g_pNpcShopView = nullptr;
}

int UINPCTrade::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    OnQuantityBoxCommand(code, ctrlId);
    return 0;
}

UINPCTradeSale::~UINPCTradeSale() { Destroy(); }

int UINPCTradeSale::Create(NpcShopSellData*, CPlayerBag* bag) {
    m_Calls.Note("Create");
    m_QuantityBox.m_pManager = m_pManager;
    // A null bag binds a null listener list, and Create still returns 1.
    m_BagListener.Bind(bag ? &bag->ItemListeners() : nullptr);
    return 1;
}

void UINPCTradeSale::Destroy() {
    m_Calls.Note("Destroy");
    // Unbound before the box goes, so a bag change can no longer call into a dialog being torn
    // down.
    m_BagListener.Unbind();
    m_QuantityBox.Destroy();
}

void UINPCTradeSale::Show(UINPCTradeSale* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UINPCTradeSale::ClearAll() { m_Calls.Note("ClearAll"); }
void UINPCTradeSale::ClearCells() { m_Calls.Note("ClearCells"); }
void UINPCTradeSale::RefreshMoney() { m_Calls.Note("RefreshMoney"); }
void UINPCTradeSale::RefreshSellList() { m_Calls.Note("RefreshSellList"); }
void UINPCTradeSale::RefreshSlotTip(int cell) { m_Calls.Note("RefreshSlotTip", {cell}); }
void UINPCTradeSale::SendClose() { m_Calls.Note("SendClose"); }
void UINPCTradeSale::OnBagChanged() { m_Calls.Note("OnBagChanged"); }
void UINPCTradeSale::OnQuantityBoxCommand(int code, int ctrlId) {
    m_Calls.Note("OnQuantityBoxCommand", {code, ctrlId});
}

int UINPCTradeSale::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    OnQuantityBoxCommand(code, ctrlId);
    return 0;
}
