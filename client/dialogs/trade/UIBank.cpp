#include "client/dialogs/trade/UIBank.h"

#include "client/data/CGameDataSet.h"
#include "ui/dialogs/ItemDescDlg.h"

UIBank::~UIBank() { Destroy(); }

int UIBank::Create(CGameDataSet* data, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* itemDesc,
                   IEngineObject* other) {
    m_Calls.StandIn("Create");
    if (!data && !client && !state && !itemDesc && !other)
        return 0;
    m_pItemDesc = itemDesc;
    m_MoneyBox.m_pManager = m_pManager;
    m_BagListener.Bind(data ? &data->m_Bag.ItemListeners() : nullptr);
    return 1;
}

void UIBank::Destroy() {
    m_Calls.StandIn("Destroy");
    m_BagListener.Unbind();
    m_MoneyBox.Destroy();
    m_pItemDesc = nullptr;
}

void UIBank::Show(UIBank* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
    if (!show) {
        ShowDialogWindow(dialog->m_pItemDesc, 0);
        dialog->m_nPending = 0;
    }
}

void UIBank::ClearSlots() {
    m_Calls.StandIn("ClearSlots");
    for (SBagSlot& slot : m_Slots.m_Slots)
        slot.Clear();
}

int UIBank::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.StandIn("OnPacket", {type});
    return 0;
}

void UIBank::RefreshSlotTip(int cell) { m_Calls.StandIn("RefreshSlotTip", {cell}); }
void UIBank::RefreshTooltips() { m_Calls.StandIn("RefreshTooltips"); }
void UIBank::SendClose() { m_Calls.StandIn("SendClose"); }
void UIBank::OnBagChanged() { m_Calls.StandIn("OnBagChanged"); }

int UIBank::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}

int UIBank::CloseByKey() {
    SendClose();
    Show(this, 0);
    return 1;
}
