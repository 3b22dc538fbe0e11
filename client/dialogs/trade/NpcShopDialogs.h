// The NPC shop: the buying dialog "NPCTrade" (the goods in pages of twenty
// cells, a basket of twenty) and the selling dialog "NPCTradeSale" (the
// bag's items in five tab pages, twenty sell slots), each with its
// quantity box. What the mouse carries between the grids lives in the
// shared pick state; the request lists one {index, count} byte pair per
// filled slot.
#pragma once
#include <cstdint>

#include "client/data/SceneHooks.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/trade/NpcShopHover.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class CPlayerDataState;
class CursorPickState;
class ITaskMgr;
class ItemDescDlg;
class NpcShopBuyData;
class NpcShopSellData;
class ekCursor;
class wsButton;
class wsIconSlotList;
class wsLabel;
class wsPicture;
class wsSlider;
class wsTabCtrl;

// 85 carries bytes: no index or count above this goes out.
enum { kNpcShopByteLimit = 255 };

// One pair of the trade record: a goods or bag index and its count.
struct NpcTradePair {
    int index = -1, count = 0;
};
// Sends 85 {0, NPC id, n, direction (0 buying, 1 selling), 2 zero, n
// pairs}; a pair a byte cannot carry is left out, never sent cut. 1 when
// sent, 0 when no pair is left or the send fails.
int SendNpcShopTrade(CKelGameClient* client, int32_t npcId, uint8_t direction, const NpcTradePair* pairs, int count);

// While shown it is the process's NPC shop view (g_pNpcShopView).
class UINPCTrade : public wsDialogBase, public IDlgListener, public INpcShopView {
public:
    enum { kCloseId = 200, kCancelId = 201, kCommitId = 202, kScrollId = 203, kGoodsId = 204, kBasketId = 205 };
    enum { kPickMode = 5, kKindGoods = 25, kKindBasket = 26, kRows = 4, kColumns = 5 };
    // The close-window key tells the server the purchase ends; the
    // quantity box goes with it and the cursor shows its drag image again.
    int CloseByKey() override;

    ~UINPCTrade() override;

    // 0 (and nothing left) when a binding is missing or a control cannot
    // be made.
    int Create(CKelGameClient* client, CPlayerDataState* state, NpcShopBuyData* shop, ITaskMgr* tasks);
    // Destroys the quantity box and clears the fields.
    void Destroy();
    void SetCursor(ekCursor* cursor, CursorPickState* pick);
    // The shared item description the grids' hover shows.
    void SetItemDesc(ItemDescDlg* desc) { m_Hover.SetWindow(desc); }
    void ClearAll();
    void RefreshGoods();
    void RefreshCurrency();
    void RefreshPlayerAmount();
    void RefreshBasket();
    // The basket's sum, 64-bit; the label red when the currency falls short.
    int64_t RefreshTotal();
    void SendClose();
    // Nothing without a known NPC or with an empty basket; 1 when sent.
    int SendBuy();
    // 0 for count <= 0; else the goods grid holds max(count, 20) empty items.
    int SetGoodsCapacity(int count);
    // Rows beyond the four shown are the scroll range.
    void SetScrollRange(int rows);
    // Shows the page (row) and moves the scroll bar with it; 0 when refused.
    int ShowPage(int page);
    int GetPage() const;
    // A mouse move at the cursor, so the hover follows a new page.
    void PostMouseMove();
    void OnQuantityBoxCommand(int code, int ctrlId);
    void OnGridNotify(int ctrlId, int code);
    void RefreshCurrencyAmount() override { RefreshPlayerAmount(); }

    void OnShow(int shown) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsSlider* m_pScroll = nullptr;
    wsIconSlotList* m_pGoods = nullptr;
    wsIconSlotList* m_pBasket = nullptr;
    wsButton* m_pCommit = nullptr;
    wsButton* m_pCancel = nullptr;
    wsLabel* m_pAmount = nullptr;
    wsLabel* m_pTotal = nullptr;
    wsPicture* m_pIcon1 = nullptr;
    wsPicture* m_pIcon2 = nullptr;
    CKelGameClient* m_pClient = nullptr;
    NpcShopBuyData* m_pShop = nullptr;
    ITaskMgr* m_pTasks = nullptr;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    // The NPC the player last clicked, -1 before.
    int32_t m_nNpcId = -1;
    UISysModalQuantity m_QuantityBox{"UINPCTrade quantity box"};
    ShopItemHover m_Hover;

private:
    bool Holding() const;
    bool Free() const;
    void Drop();
    void Pick(int ctrlId, int index, const char* image, wsIconSlotList* grid, int maxCount);
    // Goods k with count into the first free basket slot: a notice and 0
    // when full or short of the currency.
    int AddToBasket(int goods, int count);
    void ShowBox(int maximum);
    void Notice(const char* text, int ms);
};

class UINPCTradeSale : public wsDialogBase, public IDlgListener {
public:
    enum { kCloseId = 250, kCancelId = 251, kCommitId = 252, kTabId = 253, kFirstPageId = 254, kSaleId = 259 };
    enum { kPages = 5, kCells = 20, kPickMode = 4, kKind = 24, kPetKind = 2080, kTaskKind = 8192 };
    enum { kMoneyLimit = 999999999, kMoneyShown = 1000000000 };
    // The close-window key tells the server the sale ends.
    int CloseByKey() override;

    ~UINPCTradeSale() override;

    int Create(NpcShopSellData* shop, CPlayerBag* bag, CPlayerDataState* state = nullptr,
               CKelGameClient* client = nullptr);
    // Unbinds the bag, destroys the quantity box and clears the fields.
    void Destroy();
    void SetCursor(ekCursor* cursor, CursorPickState* pick);
    void SetItemDesc(ItemDescDlg* desc) { m_Hover.SetWindow(desc); }
    using wsDialogBase::Show;
    // Showing copies the bag (or asks for it when it has not come yet).
    static void Show(UINPCTradeSale* dialog, int show);
    void ClearAll();
    void ClearCells();
    void ClearGridStates();
    void RefreshFromBag();
    void RefreshMoney();
    void RefreshTotals();
    void RefreshSaleGrid();
    void RefreshSellList();
    void RefreshSlotTip(int cell);
    // Every cell, page, the sale grid and the totals.
    void RefreshAll();
    void SendClose();
    int SendSell();
    // The tabs follow the bag's capacity.
    void UpdatePageTabs();
    void OnBagChanged();
    void OnBagRebuilt();
    void OnQuantityBoxCommand(int code, int ctrlId);
    void OnGridNotify(int ctrlId, int code);
    // The money at opening, as the label shows it.
    int32_t m_nMoneyAtOpen = 0;

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    wsTabCtrl* m_pTab = nullptr;
    wsIconSlotList* m_pPages[kPages] = {};
    wsIconSlotList* m_pSale = nullptr;
    wsLabel* m_pPlayerMoney = nullptr;
    wsLabel* m_pSaleMoney = nullptr;
    CKelGameClient* m_pClient = nullptr;
    CPlayerDataState* m_pState = nullptr;
    NpcShopSellData* m_pShop = nullptr;
    CPlayerBag* m_pBag = nullptr;
    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
    int32_t m_nNpcId = -1;
    UISysModalQuantity m_QuantityBox{"UINPCTradeSale quantity box"};
    ShopItemHover m_Hover;

private:
    int Capacity() const;
    wsIconSlotList* Page(int ctrlId) const;
    bool Holding() const;
    void Drop();
    void ShowBox(int maximum);
    // The box's value for a stack of count: 1 for a single item, -1 when
    // the box holds less than 1.
    int BoxCount(int count);
    void OnRelease(int ctrlId, int cell);
    void OnRightRelease(int ctrlId, int cell);
    void OnHover(wsIconSlotList* grid, int ctrlId);
    void Notice(const char* text, int ms);

    ChangeAdapter<UINPCTradeSale> m_BagListener{this, &UINPCTradeSale::OnBagChanged, &UINPCTradeSale::OnBagRebuilt,
                                                "UINPCTradeSale adapter"};
};
