#include "client/dialogs/character/CUIEquipDlg.h"

CUIEquipDlg::~CUIEquipDlg() { Destroy(); }

int CUIEquipDlg::Create(CPlayerBag*, CPlayerEquip*, VehicleItemBar*, ekPlayerObj*, ItemDescDlg*, wsWndMgr* manager,
                        CKelGameClient*) {
    m_Calls.Note("Create");
    m_QuantityBox.m_pManager = manager;
    return 1;
}

void CUIEquipDlg::Destroy() {
    m_Calls.Note("Destroy");
    m_QuantityBox.Destroy();
}

void CUIEquipDlg::Show(CUIEquipDlg* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}

void CUIEquipDlg::ClearHoverIfSlot(int slot) { m_Calls.Note("ClearHoverIfSlot", {slot}); }
void CUIEquipDlg::HideBagTipIfSlot(int slot) { m_Calls.Note("HideBagTipIfSlot", {slot}); }
void CUIEquipDlg::CloseItemMenus() { m_Calls.Note("CloseItemMenus"); }
void CUIEquipDlg::DiscardItem(int slot) { m_Calls.Note("DiscardItem", {slot}); }
void CUIEquipDlg::SetModelView(int view) { m_Calls.Note("SetModelView", {view}); }
void CUIEquipDlg::RefreshBagSlots() { m_Calls.Note("RefreshBagSlots"); }
void CUIEquipDlg::RefreshEquipSlots() { m_Calls.Note("RefreshEquipSlots"); }
void CUIEquipDlg::RefreshBagPages() { m_Calls.Note("RefreshBagPages"); }
void CUIEquipDlg::RefreshMoney() { m_Calls.Note("RefreshMoney"); }
void CUIEquipDlg::RefreshVehicleList() { m_Calls.Note("RefreshVehicleList"); }
void CUIEquipDlg::RefreshVehicleParts() { m_Calls.Note("RefreshVehicleParts"); }

void CUIEquipDlg::ResetPages() {
    m_Calls.Note("ResetPages");
    ShowDialogWindow(this, 0);
}

int CUIEquipDlg::SetPlayerModel(int sex) {
    m_Calls.Note("SetPlayerModel", {sex});
    return 1;
}

void CUIEquipDlg::ShowVehicleOnModel() { m_Calls.Note("ShowVehicleOnModel"); }
void CUIEquipDlg::SyncModelAppearance(int mode) { m_Calls.Note("SyncModelAppearance", {mode}); }
void CUIEquipDlg::UpdateVehiclePageMode() { m_Calls.Note("UpdateVehiclePageMode"); }
void CUIEquipDlg::UseFlyItem(wsDialogBase*, int code, int ctrlId) { m_Calls.Note("UseFlyItem", {code, ctrlId}); }

int CUIEquipDlg::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.Note("OnDlgCommand", {code, ctrlId});
    return 0;
}
