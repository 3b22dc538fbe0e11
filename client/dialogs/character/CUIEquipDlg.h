// The equipment and bag window "EquipDlg": the ten equipment slots and the
// bag in two item grids around the player's portrait, the money, up to
// five bag pages of twenty slots, sorting, the stall, the child and adult
// forms, and the fly menu with its two position boxes. Each scene makes
// its own (scene kind 1 map, 2 fight); in a fight the equipment only shows
// its tips. What a pick, a drop or a use of an item does, and the vehicle
// page, are noted for now.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/ekRef.h"
#include "client/data/ChangeListeners.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/SmallBoxes.h"
#include "client/dialogs/common/WindowHolders.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class CPlayerEquip;
class FlyNoteDialog;
class ItemDescDlg;
class ItemGridCtrl;
class PlayerModelView;
class VehicleItemBar;
class ekPlayerObj;
class wsButton;
class wsLabel;
class wsTabCtrl;

class CUIEquipDlg : public wsDialogBase, public IDlgListener {
public:
    enum { kFlyWindows = 3, kFlyMenu = 0, kFlyNoteBox = 1, kFlyRecordBox = 2 };
    enum {
        kCloseId = 100,
        kMoneyId = 101,
        kBabyId = 102,
        kAdultId = 103,
        kPortraitId = 104,
        kEquipGridId = 105,
        kBagGridId = 106,
        kMoneyLabelId = 111,
        kTabId = 112,
        kFlyButtonId = 113,
        kTidyId = 121,
        kStallId = 501,
    };
    enum { kFlyItemA = 32020, kFlyItemB = 32024 };
    enum { kPages = 5, kPageRows = 4, kColumns = 5, kCell = 40 };
    static constexpr int32_t kMoneyCap = 1000000000;
    enum { kOverflowMs = 3000, kBattleRefusalMs = 5000 };

    ~CUIEquipDlg() override;

    // 0 (and nothing kept) without the sound object "I3DAudio", the bag,
    // the window manager, the client or the item description window.
    int Create(CPlayerBag* bag, CPlayerEquip* equipment, VehicleItemBar* vehicles, ekPlayerObj* player,
               ItemDescDlg* itemDesc, wsWndMgr* manager, CKelGameClient* client);
    void Destroy();
    // Null dialog: nothing. Hiding closes the item description and the fly
    // menu; showing first closes the fly menu, the quantity box and both
    // position boxes.
    using wsDialogBase::Show;
    static void Show(CUIEquipDlg* dialog, int show);
    // The close-window key hides it as Show does.
    int CloseByKey() override;
    void ClearHoverIfSlot(int slot);
    // The bag grid's item tip goes when it shows that bag slot.
    void HideBagTipIfSlot(int slot);
    void CloseItemMenus();
    void DiscardItem(int slot);
    // The model page shows the first (0) or the second (1) model.
    void SetModelView(int view);
    void RefreshBagSlots();
    void RefreshEquipSlots();
    // Pages and tabs for the bag's capacity.
    void RefreshBagPages();
    void RefreshMoney();
    enum View { kEquipView, kBagView, kTipsView };
    // The equipment cells, the bag cells, or the hovered cells' tips (the
    // item details came).
    void RefreshView(View view);
    // The desktop's equipment button and its hot key: a hidden dialog
    // shows filled from the models, a shown one hides.
    void Toggle();
    void RefreshVehicleList();
    void RefreshVehicleParts();
    void ResetPages();
    int SetPlayerModel(int sex);
    void ShowVehicleOnModel();
    // 1 the own player, 2 the inspected one.
    void SyncModelAppearance(int mode);
    void UpdateVehiclePageMode();
    // The fly menu's and the two boxes' buttons, as the map UI manager
    // hands them on.
    void UseFlyItem(wsDialogBase* from, int code, int ctrlId);
    // Where the player stands, for the record box; the map's name comes
    // with it.
    void SetPlayerPosition(const char* mapName, int x, int y);
    // The position the server keeps for the player to fly back to.
    void SetRecordedPosition(const char* mapName, int x, int y);

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_nSceneKind = 0;  // set by the creator
    int32_t m_nPage = 1;       // 1 equipment, 2 vehicles
    int32_t m_nShownMoney = 0;
    PlayerModelView* m_pModelView = nullptr;
    ItemGridCtrl* m_pEquipGrid = nullptr;
    ItemGridCtrl* m_pBagGrid = nullptr;
    wsTabCtrl* m_pTab = nullptr;
    wsLabel* m_pMoney = nullptr;
    wsButton* m_pBaby = nullptr;
    wsButton* m_pAdult = nullptr;
    // The fly menu and the fly-position boxes; they report to the UI
    // manager, which hands their events to UseFlyItem.
    wsDialogBase* m_pFlyWindows[kFlyWindows] = {};
    FlyNoteDialog* m_pFlyMenu = nullptr;
    SmallBoxRecord m_FlyNote;
    SmallBoxRecord m_FlyRecord;
    int32_t m_bFlyItem = 0;
    int32_t m_nFlyItemSlot = -1;
    int32_t m_nSelected[2] = {-1, -1};  // equipment and bag selection
    UISysModalQuantity m_QuantityBox;
    DialogCalls m_Calls{"CUIEquipDlg"};

private:
    // The bag's item and money changes refresh the grids and the money.
    class BagListener final : public IChangeListener {
    public:
        explicit BagListener(CUIEquipDlg* dialog) : m_pDialog(dialog) {}
        void OnChanged() override { m_pDialog->RefreshBagSlots(); }
        void OnChanged2() override { m_pDialog->RefreshBagPages(); }

    private:
        CUIEquipDlg* m_pDialog;
    };
    class MoneyListener final : public IValueListener {
    public:
        explicit MoneyListener(CUIEquipDlg* dialog) : m_pDialog(dialog) {}
        void OnValueChanged(int32_t) override { m_pDialog->RefreshMoney(); }

    private:
        CUIEquipDlg* m_pDialog;
    };

    int Build();
    void Play(const char* sound);
    void Send(uint16_t type);
    void OnGrid(int ctrlId, int code);
    void ShowFlyMenu();
    void ShowBox(SmallBoxRecord* box, int show);
    int FlyItemStillThere() const;

    CPlayerBag* m_pBag = nullptr;
    CPlayerEquip* m_pEquip = nullptr;
    ItemDescDlg* m_pItemDesc = nullptr;
    CKelGameClient* m_pClient = nullptr;
    ekRef<I3DAudio> m_pSound;
    std::unique_ptr<BagListener> m_pBagListener;
    std::unique_ptr<MoneyListener> m_pMoneyListener;
    std::string m_strPlayerMap;
    int32_t m_nPlayerX = 0;
    int32_t m_nPlayerY = 0;
    std::string m_strRecordedMap;
    int32_t m_nRecordedX = 0;
    int32_t m_nRecordedY = 0;
};
