// The trade between two players: the trade dialog "TradeDlg" (the bag in
// five pages, the own offer of five slots and money, the other side's
// offer as the server reports it, the lock and confirm boxes) and the box
// that shows a trade request. Until the player locks, every move happens
// in the trade model's copy of the bag; locking sends the offer. What the
// mouse carries between the grids lives in the shared pick state.
#pragma once
#include <cstdint>

#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerDataState;
class CursorPickState;
class ItemDescDlg;
class TradeData;
class ekCursor;
class wsButton;
class wsCheckBox;
class wsIconSlotList;
class wsLabel;
class wsTabCtrl;

class UITrade : public wsDialogBase, public IDlgListener {
public:
    enum {
        kCloseId = 450,
        kBagMoneyButtonId = 451,
        kOfferMoneyButtonId = 452,
        kOtherMoneyButtonId = 453,
        kSelfNameId = 454,
        kBagMoneyId = 455,
        kOfferMoneyId = 456,
        kOtherNameId = 457,
        kLockId = 459,
        kLockTitleId = 460,
        kConfirmId = 461,
        kOtherLockId = 462,
        kOtherConfirmId = 463,
        kTabId = 464,
        kFirstPageId = 467,
        kOtherMoneyId = 468,  // shares its id with the second page; found by pointer only
        kOfferId = 473,
        kOtherOfferId = 475,
    };
    enum { kPages = 5, kCells = 20, kSlots = 5, kPickMode = 11, kKind = 27, kTaskKind = 8192 };
    // The trade state.
    enum { kHidden = 0, kOpen = 1, kLocked = 3 };
    // What the money or quantity box is open for.
    enum { kBoxNone = 0, kBoxMoneyIn = 1, kBoxMoneyOut = 2, kBoxCount = 3 };
    enum { kMoneyShown = 1000000000, kLowestPlayer = 100000 };
    // The other side's notices the UI manager hands on.
    enum OtherSide { kOtherWithdrawn, kOtherLocked, kOtherConfirmed };
    // The close-window key cancels the trade.
    int CloseByKey() override;

    ~UITrade() override;

    // Binds the model, the connection, the data state and the description
    // window; 0 when all four are null or a control or box cannot be made
    // (nothing is left built then).
    int Init(TradeData* trade, CKelGameClient* client, CPlayerDataState* state, ItemDescDlg* desc);
    // Unbinds the bag, clears the control pointers and destroys both boxes.
    void Destroy();
    void SetCursor(ekCursor* cursor, CursorPickState* pick);
    using wsDialogBase::Show;
    // Showing copies the bag (or asks for it when it has not come yet),
    // writes both names and opens the offer; hiding lets go of a held item.
    static void Show(UITrade* dialog, int show);
    // 96 for a player id of 100000 or more; smaller ids are ignored.
    void RequestTrade(uint32_t playerId);
    void SendCancel();
    void RefreshOtherItems();
    // The bag money not offered and the offered money.
    void RefreshSelfMoney();
    void RefreshPartnerMoney();
    void RefreshSlotTip(int bagIndex);
    void ClearCellStates();
    void ClearAll();
    // The other side withdrew, locked or confirmed its offer.
    void OnOtherSide(OtherSide what);

    int GetTradeState() const { return m_nTradeState; }
    int GetBoxMode() const { return m_nBoxMode; }

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnShow(int shown) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsTabCtrl* m_pTab = nullptr;
    wsIconSlotList* m_pBagPage[kPages] = {};
    int32_t m_bBagDirty = 0;
    wsLabel* m_pBagMoney = nullptr;
    wsButton* m_pBagMoneyButton = nullptr;
    wsLabel* m_pSelfName = nullptr;
    wsButton* m_pOfferMoneyButton = nullptr;
    wsLabel* m_pOfferMoney = nullptr;
    wsIconSlotList* m_pOffer = nullptr;
    wsCheckBox* m_pLock = nullptr;
    wsCheckBox* m_pLockTitle = nullptr;
    wsCheckBox* m_pConfirm = nullptr;
    wsLabel* m_pOtherName = nullptr;
    wsLabel* m_pOtherMoney = nullptr;
    wsButton* m_pOtherMoneyButton = nullptr;
    wsIconSlotList* m_pOtherOffer = nullptr;
    wsCheckBox* m_pOtherLock = nullptr;
    wsCheckBox* m_pOtherConfirm = nullptr;
    TradeData* m_pTrade = nullptr;
    CPlayerDataState* m_pDataState = nullptr;
    CKelGameClient* m_pClient = nullptr;
    int32_t m_nHoverCtrl = -1;
    int32_t m_nHoverCell = -1;
    int32_t m_nTradeState = kHidden;
    ItemDescDlg* m_pDescDlg = nullptr;
    UISysModalQuantity m_QtyBox{"UITrade quantity box"};
    UISysModalQuantity m_MoneyBox{"UITrade money box"};
    int32_t m_nBoxMode = kBoxNone;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;

private:
    // The bag changed (listener slot 0) or its capacity did.
    void OnBagChanged();
    void OnBagRebuilt();
    // The bag copied into the views afresh (when dirty), then every grid
    // and label redrawn.
    void RefreshFromBag(bool force);
    void RefreshPages();
    void RefreshOffer();
    int Capacity() const;
    wsIconSlotList* Page(int ctrlId) const;
    bool IsGrid(int ctrlId) const { return Page(ctrlId) || ctrlId == kOfferId || ctrlId == kOtherOfferId; }
    bool Holding() const;
    bool Free() const;
    void Drop();
    void Send(uint16_t type, const void* record, int length);
    void SendZero(uint16_t type);
    void SendOffer();
    void HideDesc();
    void Notice(const char* text, int ms);
    void SetCheck(wsCheckBox* box, int state);
    void ShowCheck(wsCheckBox* box, int show);

    // PlayerTradeMoves.cpp: the grids, the money and the two boxes.
    void OnGridNotify(int ctrlId, int code);
    void OnLeftClick(int ctrlId, int cell);
    void OnRightClick(int ctrlId, int cell);
    void OnHover(int ctrlId, int cell);
    void Pick(int ctrlId, int cell, int index, int count);
    // The count a held stack moves: the box's value when it holds more
    // than one piece and the value fits, else the whole stack.
    int MovedCount(int stack);
    // From the bag view into the offer; 1 when moved. slotFullCheck: the
    // five-slot notice comes first (a drop, not a right click).
    int OfferFromBag(int bagIndex, int count, bool slotFullCheck);
    void ReturnToBag(int slot, int count);
    void OnMoneyButton(int ctrlId);
    void OnLockBox(int ctrlId);
    void OnQuantityBoxCommand(int code, int ctrlId);
    void OnMoneyBoxCommand(int code, int ctrlId);
    // The money not offered (box 1) or the offered money (box 2).
    int32_t MoneyLimit() const;

    ChangeAdapter<UITrade> m_BagListener{this, &UITrade::OnBagChanged, &UITrade::OnBagRebuilt, "UITrade adapter"};
};

// The box that shows a trade request: "Quantity" at the bottom right,
// following that corner, with accept (611) and refuse (610); its close
// request refuses. The listener (the UI manager) answers and hides it.
class UISysModalRequestTradeDlg : public wsDialogBase {
public:
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
};

class UISysModalRequestTrade {
public:
    enum { kAcceptId = 611, kRefuseId = 610, kWidth = 211, kHeight = 95, kTextBytes = 47 };

    UISysModalRequestTrade() = default;
    ~UISysModalRequestTrade() { Destroy(); }
    UISysModalRequestTrade(const UISysModalRequestTrade&) = delete;
    UISysModalRequestTrade& operator=(const UISysModalRequestTrade&) = delete;

    // 0, with the record cleared, when the window cannot be made.
    int Create(wsWndMgr* manager, IDlgListener* listener);
    int Build();
    void Destroy();
    // The name and the text of "STR_REQ_TRADE", at most 47 bytes.
    void SetRequester(const char* name);

    wsWndMgr* m_pManager = nullptr;
    UISysModalRequestTradeDlg* m_pWindow = nullptr;
    wsLabel* m_pText = nullptr;
    IDlgListener* m_pListener = nullptr;
};
