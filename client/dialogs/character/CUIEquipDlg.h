// The equipment and bag window "EquipDlg": the ten equipment slots and the
// bag in two item grids around the player's portrait, the money, up to
// five bag pages of twenty slots, sorting, the stall, the child and adult
// forms, and the fly menu with its two position boxes. Each scene makes
// its own (scene kind 1 map, 2 fight); in a fight the equipment only shows
// its tips. Clicks on the grids and the portrait pick items up, move,
// equip, use and throw them away through the scene's pick state. A
// player who owns a vehicle sees the dialog widen into its page: the
// vehicle, riding it, and its item bar of up to twenty slots.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/ekRef.h"
#include "client/data/ChangeListeners.h"
#include "client/dialogs/common/DragImageCache.h"
#include "client/dialogs/common/ItemTargetModes.h"
#include "client/dialogs/common/UISysModalQuantity.h"
#include "client/dialogs/common/SmallBoxes.h"
#include "client/dialogs/common/WindowHolders.h"
#include "include/I3DAudio.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CursorPickState;
class IFightCmdIssuer;
class UIQuantityBox;
class wsCheckBox;
class wsPicture;
class UIUseOrEquipBox;
class ekCursor;
class ekDragImageSource;
class CPlayerBag;
struct SBagSlot;
class CPlayerEquip;
class FlyNoteDialog;
class ItemDescDlg;
class ItemGridCtrl;
class PlayerModelView;
class VehicleItemBar;
class ekPlayerModel;
class ekPlayerObj;
class ekUnitImageMgr;
class wsButton;
class wsLabel;
class wsTabCtrl;

// What the dialog needs of its scene to let the mouse hold items; each
// part may be missing (the part of the rules it serves is left out then).
struct EquipSceneLinks {
    CursorPickState* pick = nullptr;
    ekCursor* cursor = nullptr;
    ekDragImageSource* dragImages = nullptr;  // carries the held item's icon
    IFightCmdIssuer* fight = nullptr;         // the battle's command manager
    // Why a recipe may not be learnt (0 it may; 1 level, 2 branch, 3
    // profession, 4 unknown, 5 known).
    std::function<int(int)> canLearnRecipe;
    // What the targeting modes ask of the map (own index, player ids); its
    // cursor selection, when given, also takes the dialog's shapes.
    ItemTargetContext targets;
    std::function<int()> petCount;
    std::function<int()> playerLevel;
    // The shortcut bar's cells lose their states when a drag ends.
    std::function<void()> clearShortcutStates;
    // The pet card confirm box: the pet's name and level, the card's bag slot.
    std::function<void(const char*, int, int)> openPetCard;
    // The chat's system line with its notice.
    std::function<void(const char*)> systemNotice;
    // The two model sets (index 0 female, 1 male) the portrait loads.
    std::function<ekPlayerModel*()> playerModels;
    // The own player's look put on a model: the appearance mode, or
    // CUIEquipDlg::kLookChosen for the first mode of equipment and action set the player
    // qualifies for.
    std::function<void(int mode, ekPlayerObj* model)> applyOwnLook;
    // The unit images a vehicle shows as.
    std::function<ekUnitImageMgr*()> units;
};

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
    // What the pick state holds for this dialog.
    enum {
        kPickBagItem = 1,
        kPickTarget = 22,
        kPickEquipItem = 23,
        kPickConfirm = 21,
        kModeBag = 2,
        kModeEquip = 3,
        kNormalCursor = 4096,
        kUseCursor = 4103,
        kPetCursor = 4107,
        kNoPosition = 0xFF,
        kPickOwner = 1,  // the pick source's owner: this dialog
    };
    enum { kMoveItem = 71, kDiscard = 72, kNoticeMs = 2000, kRefusalMs = 3000, kNameBytes = 260 };
    // The vehicle page.
    enum { kActiveId = 115, kVehicleViewId = 116, kVehicleBarId = 118, kOpenId = 119, kStackBagId = 110 };
    enum { kRide = 379, kDismount = 380, kModeStack = 21, kPickBagStack = 38, kPickBarStack = 39, kMasks = 4 };
    enum { kNoVehicle = 0, kVehicleClosed = 1, kVehicleOpen = 2 };
    enum { kEquipWidth = 250, kVehicleWidth = 456, kPageHeight = 438 };
    // The two model views: the portrait shows the own player (1), the
    // second view the other look (2).
    enum { kOwnModelView = 1, kSecondModelView = 2, kLookChosen = -1, kLookEquipment = 1 };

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
    // The held item dropped outside every window; slot is the pick
    // source's, the source control the bag grid (106) or the equipment
    // grid (105).
    void DiscardItem(int slot);
    void DiscardItem(int slot, int sourceId);

    void SetSceneLinks(const EquipSceneLinks& links) { m_Links = links; }
    const EquipSceneLinks& GetSceneLinks() const { return m_Links; }
    void OnBagSlotClick(int slot);
    void OnBagSlotRightClick(int slot);
    void OnEquipSlotClick(int cell);
    void OnEquipSlotRightClick();
    void OnPortraitClick();
    enum PortraitEvent { kPortraitEnter, kPortraitLeave, kPortraitClick };
    void OnPortraitNotify(PortraitEvent event);
    int PickUpBagItem(int slot);
    int PickUpEquipItem(int slot);
    // Positions are bag slots or equipment slots; -1 leaves the equipment
    // slot to the server. 1 sent (or the same slot), 0 refused.
    int MoveItem(int target, int source, int sourceIsBag, int targetIsBag);
    // 0 when an action started (a box, a confirmation, a pick), 1 when
    // nothing is pending.
    int UseBagItem(int slot);
    void OnBagSlotClickFight(int slot);
    void UseBagItemInFight(int slot);
    int IsFightUsableItem(int slot);
    void EndItemDrag();
    // 1: the portrait shows and the second view hides (unless the vehicle
    // page shows it); 2: the other way round.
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
    // Loads the model set of that sex (0 or 1) into both model views: the
    // portrait stands facing 4, the second view takes action 0 facing 3.
    // 0 when a view could not load it (that view is left empty).
    int SetPlayerModel(int sex);
    // The second view shows the vehicle's unit image instead of the model.
    void ShowVehicleOnModel();
    // The own look on the shown view: 1 the portrait with the chosen mode,
    // 2 the second view with the worn equipment.
    void SyncModelAppearance(int mode);
    void UpdateVehiclePageMode();
    void SwitchVehicleLayout(int show);
    void ShowVehicleBar(int show);
    int PickBagStack(int slot, int count);
    int PickVehicleStack(int index, int count);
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
    int32_t m_nModelView = kOwnModelView;
    UISysModalQuantity m_QuantityBox;
    // The use confirmation and the discard confirmation, the use-or-equip
    // box "UOE".
    std::unique_ptr<UIThrowAwayItem> m_pUseConfirm;
    std::unique_ptr<UIThrowAwayItem> m_pDiscardConfirm;
    UIUseOrEquipBox* m_pUseOrEquip = nullptr;
    int32_t m_nUseSlot = -1;       // waiting in the use confirmation
    int32_t m_nUseOrEquipSlot = -1;
    // The item thrown away while its confirmation is open.
    // The vehicle page's controls and state.
    wsCheckBox* m_pActive = nullptr;
    wsCheckBox* m_pOpen = nullptr;
    PlayerModelView* m_pVehicleView = nullptr;
    ItemGridCtrl* m_pVehicleBar = nullptr;
    wsPicture* m_pMasks[kMasks] = {};
    UIQuantityBox* m_pStackBox = nullptr;
    int32_t m_nPageMode = kNoVehicle;
    int32_t m_nStackSlot = -1;  // waiting in the count box
    int32_t m_bStackFromBag = 0;
    struct PendingDiscard {
        int32_t mode = 0;  // 0 none
        int32_t kind = 0;
        int32_t sourceId = 0;
        int32_t slot = -1;
    } m_Discard;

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
    int BuildItemBoxes();
    int BuildVehicleDlg();
    // 1 when the vehicle page took the event.
    int OnVehicleGrid(int ctrlId, int code);
    int OnStackBox(wsDialogBase* dialog, int ctrlId);
    void OnVehicleCheck(int ctrlId);
    int EntryRows() const;
    void DestroyItemBoxes();
    int OnItemBox(wsDialogBase* dialog, int ctrlId);
    void OnUseConfirm(int ok);
    void OnUseOrEquip(int ctrlId);
    void OnDiscardConfirm(int ok);
    void OnDiscardQuantity(int ctrlId);
    // The slot record a pending discard names, null when it is gone.
    SBagSlot* DiscardedSlot();
    void SendMove(int sourceIsEquip, int targetIsEquip, int source, int target);
    void SendDiscard(int fromEquip, int slot, int count);
    void Hold(int mode, int kind, int sourceId, int slot, int cursor);
    void BeginDrag(const SBagSlot& slot);
    void ResetPick();
    void SelectCursor(int shape);
    void CancelDrag();
    void Notice(const char* key, int ms);
    // The confirm text with the item's name, cut to the byte limit.
    std::string ItemText(const char* key, const SBagSlot& slot, int bytes);
    void OpenUseConfirm(int slot, int pickKind);
    void EnterTargetMode(int slot);
    int HeldMode() const;
    int HeldKind() const;
    int HeldSlot() const;
    void Play(const char* sound);
    void Send(uint16_t type);
    void OnGrid(int ctrlId, int code);
    void ShowFlyMenu();
    void ShowBox(SmallBoxRecord* box, int show);
    int FlyItemStillThere() const;

    CPlayerBag* m_pBag = nullptr;
    CPlayerEquip* m_pEquip = nullptr;
    VehicleItemBar* m_pVehicles = nullptr;
    ItemDescDlg* m_pItemDesc = nullptr;
    CKelGameClient* m_pClient = nullptr;
    ekRef<I3DAudio> m_pSound;
    EquipSceneLinks m_Links;
    // The drag pictures when the scene gives none: the window manager's cache.
    DragImageCache m_DragImages;
    std::unique_ptr<BagListener> m_pBagListener;
    std::unique_ptr<MoneyListener> m_pMoneyListener;
    std::string m_strPlayerMap;
    int32_t m_nPlayerX = 0;
    int32_t m_nPlayerY = 0;
    std::string m_strRecordedMap;
    int32_t m_nRecordedX = 0;
    int32_t m_nRecordedY = 0;
};
