/*
 * Carries the call handling of the store, the account item bar and the market. Many operations
 * only pass their name and arguments to m_Calls; the rest manage the boxes, the client reference
 * and visibility. Init hands the manager to the boxes, and Release destroys them and also runs
 * from the destructors.
 */
#include "client/dialogs/trade/MallDialogs.h"

#include "client/shell/net/CKelGameClient.h"

UIMarket::UIMarket() = default;

UIStore::~UIStore() { Release(); }

int UIStore::Init(StoreBarData*, ItemTooltip*) {
    m_Calls.StandIn("Init");
    m_QuantityBox.m_pManager = m_pManager;
    return 1;
}

void UIStore::Release() {
    m_Calls.StandIn("Release");
    m_QuantityBox.Destroy();
}

// A null dialog is ignored before anything is noted.
void UIStore::Show(UIStore* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIStore::OnGoldChanged(int32_t gold) { m_Calls.StandIn("OnGoldChanged", {gold}); }
void UIStore::OnSilverChanged(int32_t silver) { m_Calls.StandIn("OnSilverChanged", {silver}); }
void UIStore::OnPageData(int category, int currency) { m_Calls.StandIn("OnPageData", {category, currency}); }

int UIAccountItemBar::Init(CUIDataAccountItemBar*, CKelGameClient*, ItemTooltip*) {
    m_Calls.StandIn("Init");
    return 1;
}

void UIAccountItemBar::Refresh() { m_Calls.StandIn("Refresh"); }

// A hidden bar is left as it is, so its Refresh is not called.
void UIAccountItemBar::RefreshIfVisible() {
    if (wsIsWindowVisible(this))
        Refresh();
}

UIMarket::~UIMarket() { Release(); }

int UIMarket::Init(SpecialMallGoods*, CKelGameClient* client) {
    m_Calls.StandIn("Init");
    // Holds a reference on the client until Release resets it.
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_QuantityBox.m_pManager = m_pManager;
    m_ConfirmBox.m_pManager = m_pManager;
    return 1;
}

void UIMarket::Release() {
    m_Calls.StandIn("Release");
    m_QuantityBox.Destroy();
    m_ConfirmBox.Destroy();
    m_Client.reset();
}

int UIMarket::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.StandIn("OnPacket", {type});
    return 0;
}

void UIMarket::Reset() {
    m_Calls.StandIn("Reset");
    // -1 in all three entries means nothing is selected; both boxes are hidden with it.
    m_nSelected[0] = m_nSelected[1] = m_nSelected[2] = -1;
    ShowDialogWindow(m_QuantityBox.m_pWindow, 0);
    ShowDialogWindow(m_ConfirmBox.m_pWindow, 0);
}

void UIMarket::ShowBagUsage() { m_Calls.StandIn("ShowBagUsage"); }

int UIStore::CloseByKey() {
    // Goes through the static Show, so closing by key is noted like any other hide.
    Show(this, 0);
    return 1;
}
