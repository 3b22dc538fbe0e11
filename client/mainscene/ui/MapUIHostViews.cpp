// The map UI host's views of the equipment dialog's vehicle page and fly
// note, and the own player's look on the map that follows the vehicle.
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerEquip.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/FlyNoteDialog.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsWndMgr.h"

void MapUIHost::RefreshVehicleViews() { m_pManager->RefreshVehicleViews(); }

void MapUIHost::RefreshVehicleMount() {
    clMapUIMgr& m = *m_pManager;
    if (!m.m_pData)
        return;
    const VehicleItemBar& bar = m.m_pData->m_VehicleBar;
    const int riding = bar.GetVehicle() != -1 && bar.IsRiding();
    SetOwnVehicleLook(riding ? bar.GetVehicle() : -1);
    if (m.m_pEquipDlg && m.m_pEquipDlg->m_pActive)
        m.m_pEquipDlg->m_pActive->SetState(riding);
}

void MapUIHost::ShowFlyNote(int hideMenu) {
    clMapUIMgr& m = *m_pManager;
    CUIEquipDlg* equip = m.m_pEquipDlg;
    if (!m.m_pData || !equip)
        return;
    if (hideMenu && IsWindowShown(m.m_pWndMgr, equip->m_pFlyMenu)) {
        m.m_pWndMgr->ShowWindow(equip->m_pFlyMenu, 0);
        PlaySound(clMapUIMgr::kSubWindowClosed);
    }
    // The kept position: its map, x and y.
    const FlyNoteData& note = m.m_pData->m_FlyNote;
    CIDParseTool* tables = m.m_pData->GetTables();
    const char* map = tables ? tables->GetMapName(int(note.GetValue(0))) : nullptr;
    equip->SetRecordedPosition(map, int(note.GetValue(1)), int(note.GetValue(2)));
    if (equip->m_pFlyMenu)
        equip->m_pFlyMenu->StartCoolDown(note.GetCoolDownMs(), note.GetCoolDownStart());
}
