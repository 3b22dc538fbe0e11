// The item mall "Store" (goods by category, paid in gold or silver), the
// account item bar "ABar" (items waiting on the account) and the mall
// showcase "Market" (special goods). The showcase's packets answer 0 until
// its own work comes; the other operations note their calls and succeed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ekRef.h"
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CUIDataAccountItemBar;
class ItemTooltip;
class SpecialMallGoods;
class StoreBarData;

class UIStore : public wsDialogBase {
public:
    // The close-window key hides it.
    int CloseByKey() override;

    ~UIStore() override;

    int Init(StoreBarData* goods, ItemTooltip* tooltip);
    // Destroys the quantity box and unbinds the money.
    void Release();
    using wsDialogBase::Show;
    static void Show(UIStore* dialog, int show);
    void OnGoldChanged(int32_t gold);
    void OnSilverChanged(int32_t silver);
    void OnPageData(int category, int currency);

    wsDialogRef m_QuantityBox;  // "Quant", a UIQuantityBox
    DialogCalls m_Calls{"UIStore"};
};

class UIAccountItemBar : public wsDialogBase {
public:
    int Init(CUIDataAccountItemBar* items, CKelGameClient* client, ItemTooltip* tooltip);
    void Refresh();
    void RefreshIfVisible();

    DialogCalls m_Calls{"UIAccountItemBar"};
};

class UIMarket : public wsDialogBase {
public:
    UIMarket();
    ~UIMarket() override;

    // Keeps the goods and a reference on the client.
    int Init(SpecialMallGoods* goods, CKelGameClient* client);
    // Destroys its boxes and gives the client back.
    void Release();
    // 1 when the packet was the showcase's; 0 until its own work comes.
    int OnPacket(uint16_t type, const uint8_t* record, size_t length);
    // The selection cleared, the boxes hidden, the special goods cleared.
    void Reset();
    void ShowBagUsage();

    CKelGameClient* GetClient() const { return m_Client.get(); }

    int32_t m_nSelected[3] = {-1, -1, -1};
    UISysModalQuantity m_QuantityBox;
    wsDialogRef m_ConfirmBox;
    DialogCalls m_Calls{"UIMarket"};

private:
    ekRef<CKelGameClient> m_Client;
};
