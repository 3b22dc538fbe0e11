/*
 * Gives money, morality points and item coins one interface for reading, spending and watching an
 * amount. Spend lowers the stored amount of the first two and then notifies; in a currency that is
 * listening, the callback leads to RefreshShopView. With a null owner, amounts read as 0 and Spend
 * and Listen do nothing.
 */
#include "client/data/CurrencyKind.h"

#include "base/ekFormat.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/SceneHooks.h"
#include "client/shell/text/GameString.h"

void CurrencyKind::RefreshShopView() {
    if (g_pNpcShopView)
        g_pNpcShopView->RefreshCurrencyAmount();
}

const char* MoneyCurrency::GetName() const { return GAME_TEXT("STR_MONEY"); }
int MoneyCurrency::GetAmount() const { return m_pBag ? m_pBag->GetMoney() : 0; }

void MoneyCurrency::Spend(int amount) {
    if (!m_pBag)
        return;
    // Subtracted in 64 bits so that the difference cannot overflow before it is cut to 32 bits.
    m_pBag->SetMoney(int32_t(int64_t(m_pBag->GetMoney()) - amount));
    m_pBag->NotifyMoneyChanged();
}

// The destructor calls this with 0, so the bag must still exist when a currency holding it is
// destroyed.
void MoneyCurrency::Listen(int on) {
    if (!m_pBag)
        return;
    if (on)
        m_pBag->RegisterMoneyListener(this, 0);
    else
        m_pBag->UnregisterMoneyListener(this);
}

const char* MoralCurrency::GetName() const { return GAME_TEXT("STR_MORAL"); }
int MoralCurrency::GetAmount() const { return m_pRelations ? m_pRelations->m_nMoralityPoints : 0; }

void MoralCurrency::Spend(int amount) {
    if (!m_pRelations)
        return;
    m_pRelations->m_nMoralityPoints = int32_t(int64_t(m_pRelations->m_nMoralityPoints) - amount);
    m_pRelations->NotifyListeners();
}

void MoralCurrency::Listen(int on) {
    if (!m_pRelations)
        return;
    if (on)
        m_pRelations->RegisterListener(this, 0);
    else
        m_pRelations->UnregisterListener(this);
}

ItemCoinCurrency::ItemCoinCurrency(CPlayerBag* bag, CIDParseTool* tables, int32_t itemId)
    : m_pBag(bag), m_pTables(tables), m_nItemId(itemId) {
    // Built once here, because GetIcon returns a pointer into this member buffer.
    ekFormatTo(m_szIcon, sizeof m_szIcon, "UIGame\\UINPCTrade\\CoinImage\\%d.mgff", itemId);
}

const char* ItemCoinCurrency::GetName() const {
    const SItemInfo* item = m_pTables ? m_pTables->GetItemInfo(m_nItemId) : nullptr;
    return item ? item->name.c_str() : GAME_TEXT("STR_P_NO_ITEM");
}

int ItemCoinCurrency::GetAmount() const { return m_pBag ? m_pBag->CountItem(m_nItemId) : 0; }

void ItemCoinCurrency::Listen(int on) {
    if (!m_pBag)
        return;
    if (on)
        m_pBag->RegisterItemListener(this, 0);
    else
        m_pBag->UnregisterItemListener(this);
}
