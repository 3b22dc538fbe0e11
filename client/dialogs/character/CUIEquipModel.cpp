// The equipment dialog's two model views: the portrait with the own
// figure and the second view, which shows the other look or the vehicle.
#include "client/data/CIDParseTool.h"
#include "client/data/ItemBars.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/PlayerModelView.h"

void CUIEquipDlg::SetModelView(int view) {
    if (view != kOwnModelView && view != kSecondModelView)
        return;
    m_nModelView = view;
    if (m_pModelView)
        m_pModelView->Show(view == kOwnModelView ? 1 : 0);
    // The vehicle page shows its vehicle in the second view.
    if (m_pVehicleView)
        m_pVehicleView->Show(view == kSecondModelView || m_nPageMode != kNoVehicle ? 1 : 0);
}

int CUIEquipDlg::SetPlayerModel(int sex) {
    ekPlayerModel* models = m_Links.playerModels ? m_Links.playerModels() : nullptr;
    if (!models || (sex != 0 && sex != 1))
        return 0;
    for (PlayerModelView* view : {m_pModelView, m_pVehicleView}) {
        if (!view)
            return 0;
        if (!view->LoadPlayer(sex, &models[sex]))
            return 0;
    }
    ekPlayerObj* second = m_pVehicleView->GetModel();
    second->ChangeAction(0);
    if (second->GetDirCount() > 3)
        second->SetDirection(3);
    return 1;
}

void CUIEquipDlg::ShowVehicleOnModel() {
    ekUnitImageMgr* units = m_Links.units ? m_Links.units() : nullptr;
    if (!m_pVehicleView || !m_pVehicles || !units)
        return;
    ekPlayerObj* model = m_pVehicleView->GetModel();
    if (!model->GetActionRecord())
        return;
    // Without a vehicle the view has its figure back.
    if (m_pVehicles->GetVehicle() == -1) {
        model->RestoreModel();
        return;
    }
    CIDParseTool* tables = m_pVehicles->GetTables();
    const SVehicleInfo* vehicle = tables ? tables->GetVehicleInfo(m_pVehicles->GetVehicle()) : nullptr;
    if (!vehicle)
        return;
    model->SetUnitAppearance(units, model->GetModelKind() == 1 ? vehicle->image1 : vehicle->image2);
}

void CUIEquipDlg::SyncModelAppearance(int mode) {
    if (!m_Links.applyOwnLook)
        return;
    PlayerModelView* view = mode == kOwnModelView ? m_pModelView : mode == kSecondModelView ? m_pVehicleView : nullptr;
    if (!view || !view->GetModel()->GetActionRecord())
        return;
    m_Links.applyOwnLook(mode == kOwnModelView ? kLookChosen : kLookEquipment, view->GetModel());
}
