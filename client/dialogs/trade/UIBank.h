// The bank "UIBank": sixty packed item places scrolled by rows on the
// left, the bag's pages on the right, the banked and the carried money and
// the money box. Stacks move by dragging or a right click and money by the
// box; every move is a request, and only the server's answer changes the
// places, the bag and the money.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/data/SBagSlot.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/TeardownJournal.h"
#include "client/dialogs/common/WindowHolders.h"
#include "include/ekObject.h"
#include "ui/core/wsDialogBase.h"

class CGameDataSet;
class CKelGameClient;
class CPlayerBag;
class CPlayerDataState;
class CursorPickState;
class ekCursor;
class I3DAudio;
class ItemDescDlg;
class StallManager;
class wsButton;
class wsIconSlotList;
class wsLabel;
class wsSlider;
class wsTabCtrl;

// The scene's side of the bank: the NPC talk group it opens.
class IBankScene {
public:
    virtual void SetTalkMode(int mode) = 0;

protected:
    ~IBankScene() = default;
};

class UIBank : public wsDialogBase, public IDlgListener {
public:
    enum { kSlots = 60, kIds = 13, kBagPages = 5, kPageCells = 20, kColumns = 5, kRows = 4, kBankRows = 9 };
    enum {
        kPageId = 340,  // + page
        kBankId = 345,
        kWithdrawId = 346,
        kDepositId = 347,
        kCancelId = 348,
        kScrollId = 349,
        kTabId = 350,
    };
    enum { kCloseRequest = 107, kMoveRequest = 106, kTalkMode = 2 };
    enum { kPickDown = 15, kPickHeld = 14, kKindFromBag = 35, kKindFromBank = 36 };
    enum : int32_t { kMoneyLimit = 1000000000 };

    // The sixty places, each free at first.
    struct SlotSet {
        ~SlotSet() { TeardownJournal::Journal("UIBank slots"); }
        SBagSlot m_Slots[kSlots];
    };

    ~UIBank() override;

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnShow(int show) override;
    // The close-window key tells the server the bank closes.
    int CloseByKey() override;

    // Builds the controls and the money box and binds the bank to the
    // bag; 0 when every one of the objects is missing or a control cannot
    // be made. Keeps the description window for its tips.
    int Create(CGameDataSet* data, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* itemDesc,
               IEngineObject* other);
    // Unbinds the bag, gives the interfaces back, destroys the money box
    // and clears the fields.
    void Destroy();
    // What the scene lends: the cursor and its pick, the stall whose view
    // a bank closes, the talk state.
    void SetScene(ekCursor* cursor, CursorPickState* pick, StallManager* stall, IBankScene* scene);
    using wsDialogBase::Show;
    // Showing asks for the bag when it has not come; hiding also hides
    // the description window and forgets the used count. Null: nothing.
    static void Show(UIBank* dialog, int show);
    void ClearSlots();
    // 1 when the packet was the bank's (0x40C5, 0x40C6).
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    void RefreshSlotTip(int bagSlot);
    void RefreshTooltips();
    void SendClose();
    void OnBagChanged();
    void OnBagRebuilt();
    // Moves the places after index down by one; the last used one goes.
    void RemoveBankSlot(int index);
    void RefreshMoneyLabels();
    void RefreshBankCells();
    void RefreshBagCells();
    void UpdateBagTabs();

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    SBagSlot* GetSlot(int index) { return index >= 0 && index < kSlots ? &m_Slots.m_Slots[index] : nullptr; }
    int UsedSlots() const { return m_nUsedSlots; }

    wsTabCtrl* m_pTab = nullptr;
    wsSlider* m_pScroll = nullptr;
    wsIconSlotList* m_pBank = nullptr;
    wsIconSlotList* m_pPages[kBagPages] = {};
    wsButton* m_pDeposit = nullptr;   // "PMButton"
    wsButton* m_pWithdraw = nullptr;  // "BMButton"
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pPlayerMoney = nullptr;
    wsLabel* m_pBankMoney = nullptr;
    wsLabel* m_pContent = nullptr;

    int32_t m_nPlayerMoney = 0;
    int32_t m_nBankMoney = 0;
    int32_t m_nBankRow = 0;
    int32_t m_bBagPick = 0;
    int32_t m_bBankPick = 0;
    int32_t m_bDepositMode = 0;
    int32_t m_bWithdrawMode = 0;
    int32_t m_nPickSlot = -1;
    int32_t m_bBagDirty = 0;
    // Set when a bank packet changed the bag; the UI manager refreshes the
    // sell views and clears it.
    int32_t m_bBagChanged = 0;
    ItemDescDlg* m_pItemDesc = nullptr;
    UISysModalQuantity m_MoneyBox{"UIBank money box"};

private:
    int BuildControls();
    void OnContents(const uint8_t* record, size_t length);
    void OnMoveResult(const uint8_t* record, size_t length);
    void ApplyOperation(int a, int b, int c, int side, int kind, int32_t amount);
    void RecountUsedSlots();
    void FillBankCell(int slot);
    void FillBagCell(int bagSlot);
    void OnListNotify(int code, int listId);
    void PickUp(int listId, int cell, int item);
    void Drop(int listId);
    void RightClick(int listId, int item);
    void OnHover(int listId, int item, int cell);
    void UpdateFrames();
    void ClearListStates();
    void EndPick();
    void ScrollBank(int command);
    void SendItemMove(int slot, int count, int toBag);
    void SendMoneyMove(int32_t amount, int withdraw);
    void ShowMoneyBox(int32_t maximum, int32_t value);
    int HeldCount() const;
    void Play(const char* sound);
    int BagCapacity() const;
    int ItemOfCell(int listId, int cell) const;

    SlotSet m_Slots;
    int32_t m_nUsedSlots = 0;
    int32_t m_nHoverList = -1;
    int32_t m_nHoverItem = -1;
    CGameDataSet* m_pData = nullptr;
    CPlayerBag* m_pBagData = nullptr;
    CPlayerDataState* m_pState = nullptr;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    StallManager* m_pStall = nullptr;
    IBankScene* m_pScene = nullptr;
    ChangeAdapter<UIBank> m_BagListener{this, &UIBank::OnBagChanged, &UIBank::OnBagRebuilt, "UIBank adapter"};
};
