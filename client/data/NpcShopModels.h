// The NPC shop: the goods and basket of the buy page and the bag views and
// sell slots of the sell page.
#pragma once
#include <vector>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;

class NpcShopBuyData {
public:
    enum { kBasketSlots = 20 };

    // 0, released, when a pointer is null.
    int Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip);
    void Release();
    // The goods freed and the basket emptied.
    void Reset();

    std::vector<SBagSlot>& Goods() { return m_Goods; }
    SBagSlot* GetBasketSlot(int index) { return index >= 0 && index < kBasketSlots ? &m_Basket[index] : nullptr; }
    CIDParseTool* GetTables() const { return m_pTables; }

private:
    void ClearBasket();

    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    std::vector<SBagSlot> m_Goods;
    SBagSlot m_Basket[kBasketSlots];
};

class NpcShopSellData {
public:
    enum { kViewCount = 40, kSellSlots = 20 };

    // 0 for a null bag.
    int Init(CPlayerBag* bag);
    void Release();
    void Reset();
    void ClearViews();
    void ClearSellSlots();

    CPlayerBag* GetBag() const { return m_pBag; }
    SBagSlot* GetView(int index) { return index >= 0 && index < kViewCount ? &m_Views[index] : nullptr; }

private:
    CPlayerBag* m_pBag = nullptr;
    SBagSlot m_Views[kViewCount];
    SBagSlot m_SellSlots[kSellSlots];
    int32_t m_nSellCount = 0;
    int32_t m_nSellPrice = 0;
};
