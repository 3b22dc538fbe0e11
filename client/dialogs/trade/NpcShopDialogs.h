// The NPC shop: the buying dialog "NPCTrade" (the goods in pages of twenty
// cells) and the selling dialog "NPCTradeSale" (the bag's items, five
// chosen cells), each with its quantity box. The operations note their
// calls and succeed until the shop's own work comes.
#pragma once
#include <cstdint>

#include "client/data/SceneHooks.h"
#include "client/dialogs/common/ChangeAdapter.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CPlayerBag;
class CPlayerDataState;
class ITaskMgr;
class NpcShopBuyData;
class NpcShopSellData;

// While shown it is the process's NPC shop view (g_pNpcShopView).
class UINPCTrade : public wsDialogBase, public IDlgListener, public INpcShopView {
public:
    ~UINPCTrade() override;

    int Create(CKelGameClient* client, CPlayerDataState* state, NpcShopBuyData* shop, ITaskMgr* tasks);
    // Destroys the quantity box and clears the fields.
    void Destroy();
    void ClearAll();
    void RefreshGoods();
    void SendClose();
    // At least twenty cells.
    void SetGoodsCapacity(int count);
    void SetScrollRange();
    void OnQuantityBoxCommand(int code, int ctrlId);
    void RefreshCurrencyAmount() override;
    void OnShow(int shown) override;

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_nSelected = -1;
    // The NPC the player last clicked, -1 before.
    int32_t m_nNpcId = -1;
    UISysModalQuantity m_QuantityBox{"UINPCTrade quantity box"};
    DialogCalls m_Calls{"UINPCTrade"};
};

class UINPCTradeSale : public wsDialogBase, public IDlgListener {
public:
    ~UINPCTradeSale() override;

    int Create(NpcShopSellData* shop, CPlayerBag* bag);
    // Unbinds the bag, destroys the quantity box and clears the fields.
    void Destroy();
    using wsDialogBase::Show;
    static void Show(UINPCTradeSale* dialog, int show);
    void ClearAll();
    void ClearCells();
    void RefreshMoney();
    void RefreshSellList();
    void RefreshSlotTip(int cell);
    void SendClose();
    void OnBagChanged();
    void OnQuantityBoxCommand(int code, int ctrlId);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    int32_t m_nSelectedCell = -1;
    int32_t m_nSelectedItem = -1;
    int32_t m_nHoverCell = -1;
    int32_t m_nNpcId = -1;
    UISysModalQuantity m_QuantityBox{"UINPCTradeSale quantity box"};
    DialogCalls m_Calls{"UINPCTradeSale"};

private:
    ChangeAdapter<UINPCTradeSale> m_BagListener{this, &UINPCTradeSale::OnBagChanged, nullptr,
                                                "UINPCTradeSale adapter"};
};
