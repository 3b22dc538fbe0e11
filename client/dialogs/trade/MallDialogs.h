// The item mall "Store" (goods by category, paid in gold or silver), the
// account item bar "ABar" (items waiting on the account) and the mall
// showcase "Market" (special goods). The showcase's packets answer 0 until
// its own work comes; its other operations and the bar's note their calls
// and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include <string>

#include "base/ekRef.h"
#include "client/data/ChangeListeners.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/trade/AccountItemBar.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/wsVTextTabCtrl.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class ItemBoxCtrl;
class ItemGridCtrl;
class UIQuantityBox;
class wsButton;
class wsCheckBox;
class wsLabel;
class wsSlider;
class wsTabCtrl;
struct SMallGoods;
namespace platform {
class Launcher;
}
class CUIDataAccountItemBar;
class ItemTooltip;
class SpecialMallGoods;
class StoreBarData;

// The mall: seven categories of goods for gold or silver, one page per
// currency and category asked for the first time it is shown. A goods
// entry is picked with a quantity (a right click takes a whole stack) and
// bought with Pay when the balance covers it; the server's answer changes
// the bag.
class UIStore : public wsDialogBase {
public:
    enum {
        kGridId = 1861,
        kTabId = 1862,
        kPayId = 1863,
        kCloseId = 1864,
        kGoldBoxId = 1865,
        kSilverBoxId = 1866,
        kScrollId = 1867,
        kItemBoxId = 1868,
        kBankId = 1869,
        kHelpId = 1870,
    };
    enum { kColumns = 12, kShownRows = 4, kCell = 40, kCategories = 7, kMaxQuantity = 10000 };
    enum { kGold = 0, kSilver = 1 };

    UIStore();
    ~UIStore() override;

    int OnCreate() override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The close-window key hides it.
    int CloseByKey() override;

    // Creates the quantity box and listens to the bag's gold and silver;
    // 0 when the box cannot be made.
    int Init(StoreBarData* goods, CPlayerBag* bag, ItemTooltip* tooltip);
    // Destroys the quantity box and stops listening.
    void Release();
    using wsDialogBase::Show;
    // Showing starts on gold and the first category.
    static void Show(UIStore* dialog, int show);

    // A page arrived or was invalidated; only the page on show is redrawn.
    void OnPageData(int category, int currency);
    void OnCatalogueInvalidated();
    void OnCurrencyInvalidated(int currency);

    void ShowPage(int currency, int category);
    void SwitchCurrency(int currency);
    int IsValidGoods(int currency, int category, int index) const;
    void SelectGoods(int category, int index, int quantity);
    void ClearSelection();
    void OnPay();
    // The goods' tooltip with its prices; null for goods that are not valid.
    const char* GetGoodsTip(int currency, int category, int index);
    void RefreshGold();
    void RefreshSilver();
    void OnQuantityBoxCommand(wsDialogBase* dialog, int code, int ctrlId);

    // The shown currency (0 gold, 1 silver) and category.
    int Currency() const;
    int Category() const;
    // Where the recharge and guide pages open; null: nowhere.
    void SetLauncher(platform::Launcher* launcher) { m_pLauncher = launcher; }

    wsButton* m_pClose = nullptr;
    wsButton* m_pPay = nullptr;
    wsButton* m_pBank = nullptr;
    wsButton* m_pHelp = nullptr;
    wsCheckBox* m_pGoldBox = nullptr;
    wsCheckBox* m_pSilverBox = nullptr;
    wsCheckBox* m_pCurrency = nullptr;  // "PI"
    wsLabel* m_pGold = nullptr;
    wsLabel* m_pSilver = nullptr;
    wsLabel* m_pQuantity = nullptr;     // "BN"
    wsLabel* m_pSecondPrice = nullptr;  // "BP"
    wsLabel* m_pPrice = nullptr;        // "BVP"
    wsLabel* m_pTotal = nullptr;        // "PP"
    wsTabCtrl* m_pTab = nullptr;
    wsSlider* m_pScroll = nullptr;
    ItemGridCtrl* m_pGrid = nullptr;  // "SB"
    ItemBoxCtrl* m_pItemBox = nullptr;  // "BI"
    UIQuantityBox* m_pQuantityBox = nullptr;  // "Quant"

    int32_t m_nPendingCategory = -1;
    int32_t m_nPendingIndex = -1;
    int32_t m_nSelCategory = -1;
    int32_t m_nSelIndex = -1;
    int32_t m_nSelCount = 0;

private:
    struct QuantityListener final : IDlgListener {
        explicit QuantityListener(UIStore* owner) : m_pOwner(owner) {}
        int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) override {
            m_pOwner->OnQuantityBoxCommand(dialog, code, ctrlId);
            return 1;
        }
        UIStore* m_pOwner;
    };
    struct BalanceListener final : IValueListener {
        BalanceListener(UIStore* owner, int silver) : m_pOwner(owner), m_bSilver(silver) {}
        void OnValueChanged(int32_t) override;
        UIStore* m_pOwner;
        int m_bSilver;
    };

    const SMallGoods* Goods(int currency, int category, int index) const;
    int32_t Balance() const;
    int64_t SelectionCost() const;
    void RefreshBalance(int currency);
    void OpenPage(const char* key);

    std::string m_strTip;
    StoreBarData* m_pGoods = nullptr;
    CPlayerBag* m_pBagData = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    platform::Launcher* m_pLauncher;
    QuantityListener m_QuantityListener{this};
    BalanceListener m_GoldListener{this, 0};
    BalanceListener m_SilverListener{this, 1};
};

// The market's confirmation box "确定框": the goods' name and count, Ok
// and Cancel, whose reports go to the market's listener.
class UIMarketConfirm : public wsDialogBase {
public:
    enum { kOkId = 1446, kCancelId = 1447 };
    int OnCreate() override;

    wsLabel* m_pName = nullptr;
    wsLabel* m_pQuantity = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
};

// The market "Market": four showcases of special goods with their stock
// and gold price, a count chosen in the box (a right click takes the whole
// stock), confirmed, then one buy request and its result awaited. The
// server may replace the goods while it is open; a purchase under way is
// then dropped with a notice.
class UIMarket : public wsDialogBase {
public:
    enum {
        kCloseId = 1651,
        kCancelId = 1652,
        kTabId = 1653,
        kScrollId = 1654,
        kShowcaseId = 1660,  // + column
    };
    enum { kColumns = 4, kShowcaseColumns = 5, kCell = 40, kRequest = 338, kRecordSize = 19 };

    UIMarket();
    ~UIMarket() override;

    int OnCreate() override { return Build(); }
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    void OnShow(int show) override;
    int CloseByKey() override;

    // Keeps the bag, the goods and a reference on the client.
    int Init(CPlayerBag* bag, SpecialMallGoods* goods, CKelGameClient* client);
    // Destroys its boxes and gives the client back.
    void Release();
    // 1 for the market's records (0x42C8 to 0x42CA).
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    // The selection cleared, the boxes hidden, the special goods cleared.
    void Reset();
    void ShowBagUsage();
    void RefreshMoney();
    void RefreshShowcases();
    void SetTalkRegistry(IMapTalkRegistry* talk) { m_pTalk = talk; }
    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId);
    // The confirmation's name line: at most 16 bytes, never half a GBK
    // character, centred in 16.
    static std::string NameLine(const std::string& name);

    CKelGameClient* GetClient() const { return m_Client.get(); }
    int ShowcaseRows(int column) const;

    wsButton* m_pClose = nullptr;
    wsButton* m_pCancel = nullptr;
    wsVTextTabCtrl* m_pTab = nullptr;
    wsSlider* m_pScroll = nullptr;
    wsLabel* m_pBagUsage = nullptr;
    wsLabel* m_pGold = nullptr;
    ItemGridCtrl* m_pShowcases[kColumns] = {};
    int32_t m_bStale[kColumns] = {};
    int32_t m_bListing = 0;
    int32_t m_bUpdating = 0;
    int32_t m_bWaitBuy = 0;
    int32_t m_nSelColumn = -1;
    int32_t m_nSelSlot = -1;
    int32_t m_nBuyCount = -1;
    UISysModalQuantity m_QuantityBox;
    UIMarketConfirm* m_pConfirm = nullptr;

private:
    struct Listener final : IDlgListener {
        explicit Listener(UIMarket* owner) : m_pOwner(owner) {}
        int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl*) override {
            return m_pOwner->OnDlgCommand(dialog, code, ctrlId);
        }
        UIMarket* m_pOwner;
    };
    struct GoldListener final : IValueListener {
        explicit GoldListener(UIMarket* owner) : m_pOwner(owner) {}
        void OnValueChanged(int32_t) override { m_pOwner->RefreshMoney(); }
        UIMarket* m_pOwner;
    };
    void OnItemsChanged();

    int Build();
    void BuildShowcase(int column);
    void RefreshGoodsCell(int column, int slot);
    void ClearShowcases();
    void OnTabChange();
    void OnScroll(int command);
    void OnShowcaseNotify(int code, int column);
    void ShowConfirm();
    int IsSelectionValid();
    int CheckBuy();
    void ClearSelection();
    void SendBuy();
    void SendLeave();
    void Say(const char* key);
    bool BuyUnderWay() const;
    void OnGoodsList(const uint8_t* body, size_t length, uint32_t id, int mode);
    void OnGoodsUpdate(const uint8_t* body, size_t length, uint32_t id, int mode);
    void OnBuyResult(const uint8_t* record, size_t length);
    void Finish();

    CPlayerBag* m_pBagData = nullptr;
    SpecialMallGoods* m_pGoods = nullptr;
    IMapTalkRegistry* m_pTalk = nullptr;
    int32_t m_bOpen = 0;  // shown since the last leave
    ekRef<CKelGameClient> m_Client;
    Listener m_Listener{this};
    GoldListener m_GoldListener{this};
    ChangeAdapter<UIMarket> m_ItemListener{this, &UIMarket::OnItemsChanged, nullptr, nullptr};
};
