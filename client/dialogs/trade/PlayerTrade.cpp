#include "client/dialogs/trade/PlayerTrade.h"

#include "client/data/CPlayerBag.h"
#include "client/dialogs/common/DialogCalls.h"

TradeSubWindowRecord::~TradeSubWindowRecord() {
    Destroy();
    if (m_pStep)
        DialogCalls::Journal(m_pStep);
}

void TradeSubWindowRecord::Destroy() {
    DestroyHeldWindow(m_pManager, m_pWindow);
    m_nState[0] = m_nState[1] = m_nState[2] = 0;
}

UITrade::~UITrade() { Destroy(); }

int UITrade::Init(TradeData*, CPlayerBag* bag) {
    m_Calls.Note("Init");
    m_MoneyBox.m_pManager = m_pManager;
    m_SubWindow.m_pManager = m_pManager;
    m_BagListener.Bind(bag ? &bag->ItemListeners() : nullptr);
    return 1;
}

void UITrade::Destroy() {
    m_Calls.Note("Destroy");
    m_BagListener.Unbind();
    m_MoneyBox.Destroy();
    m_SubWindow.Destroy();
}

void UITrade::Show(UITrade* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UITrade::ClearAll() { m_Calls.Note("ClearAll"); }
void UITrade::ClearCells() { m_Calls.Note("ClearCells"); }
void UITrade::RefreshOtherItems() { m_Calls.Note("RefreshOtherItems"); }
void UITrade::RefreshOtherMoney() { m_Calls.Note("RefreshOtherMoney"); }
void UITrade::RefreshOwnMoney() { m_Calls.Note("RefreshOwnMoney"); }
void UITrade::RefreshSlotTip(int cell) { m_Calls.Note("RefreshSlotTip", {cell}); }
void UITrade::RequestTrade(uint32_t playerId) { m_Calls.Note("RequestTrade", {playerId}); }
void UITrade::SendCancel() { m_Calls.Note("SendCancel"); }
void UITrade::SendCommit() { m_Calls.Note("SendCommit"); }
void UITrade::SendLock() { m_Calls.Note("SendLock"); }
void UITrade::OnBagChanged() { m_Calls.Note("OnBagChanged"); }
void UITrade::OnMoneyBoxCommand(int code, int ctrlId) { m_Calls.Note("OnMoneyBoxCommand", {code, ctrlId}); }

int UITrade::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    OnMoneyBoxCommand(code, ctrlId);
    return 0;
}

int UISysModalRequestTrade::Create(wsWndMgr* manager, IDlgListener* listener) {
    m_Calls.Note("Create");
    m_pManager = manager;
    m_pListener = listener;
    return 1;
}

void UISysModalRequestTrade::Destroy() { DestroyHeldWindow(m_pManager, m_pWindow); }

void UISysModalRequestTrade::SetRequester(const char*) { m_Calls.Note("SetRequester"); }

int UITrade::CloseByKey() {
    SendCancel();
    Show(this, 0);
    return 1;
}
