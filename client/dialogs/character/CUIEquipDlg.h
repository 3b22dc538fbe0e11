// The equipment and bag window "EquipDlg": the ten equipment slots, the
// bag pages, the player's portrait and the vehicle page. Each scene makes
// its own (scene kind 1 map, 2 fight), which picks how items are used.
// The operations below note their calls and succeed until the dialog's
// own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class CPlayerEquip;
class ItemDescDlg;
class PlayerModelView;
class VehicleItemBar;
class ekPlayerObj;

class CUIEquipDlg : public wsDialogBase, public IDlgListener {
public:
    enum { kFlyWindows = 3 };

    ~CUIEquipDlg() override;

    int Create(CPlayerBag* bag, CPlayerEquip* equipment, VehicleItemBar* vehicles, ekPlayerObj* player,
               ItemDescDlg* itemDesc, wsWndMgr* manager, CKelGameClient* client);
    void Destroy();
    // Null dialog: nothing.
    using wsDialogBase::Show;
    static void Show(CUIEquipDlg* dialog, int show);
    void ClearHoverIfSlot(int slot);
    // The bag grid's item tip goes when it shows that bag slot.
    void HideBagTipIfSlot(int slot);
    void CloseItemMenus();
    void DiscardItem(int slot);
    // The model page shows the first (0) or the second (1) model.
    void SetModelView(int view);
    void RefreshBagSlots();
    void RefreshEquipSlots();
    void RefreshBagPages();
    void RefreshMoney();
    void RefreshVehicleList();
    void RefreshVehicleParts();
    void ResetPages();
    int SetPlayerModel(int sex);
    void ShowVehicleOnModel();
    // 1 the own player, 2 the inspected one.
    void SyncModelAppearance(int mode);
    void UpdateVehiclePageMode();
    void UseFlyItem(wsDialogBase* from, int code, int ctrlId);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_nSceneKind = 0;  // set by the creator
    PlayerModelView* m_pModelView = nullptr;
    // The fly-position boxes and the fly menu; they report to the UI
    // manager, which hands their events to UseFlyItem.
    wsDialogBase* m_pFlyWindows[kFlyWindows] = {};
    int32_t m_nSelected[2] = {-1, -1};  // equipment and bag selection
    UISysModalQuantity m_QuantityBox;
    DialogCalls m_Calls{"CUIEquipDlg"};
};
