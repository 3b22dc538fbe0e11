#include "client/data/NpcShopModels.h"

int NpcShopBuyData::Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip) {
    if (!tables || !player || !tooltip) {
        Release();
        return 0;
    }
    m_pTables = tables;
    m_pPlayer = player;
    m_pTooltip = tooltip;
    ClearBasket();
    return 1;
}

void NpcShopBuyData::Release() {
    m_pTables = nullptr;
    m_pPlayer = nullptr;
    m_pTooltip = nullptr;
    Reset();
}

void NpcShopBuyData::Reset() {
    m_Goods.clear();
    ClearBasket();
}

void NpcShopBuyData::ClearBasket() {
    for (SBagSlot& slot : m_Basket) slot.Clear();
}

int NpcShopSellData::Init(CPlayerBag* bag) {
    if (!bag)
        return 0;
    ClearViews();
    ClearSellSlots();
    m_pBag = bag;
    return 1;
}

void NpcShopSellData::Release() {
    Reset();
    m_pBag = nullptr;
}

void NpcShopSellData::Reset() {
    ClearViews();
    ClearSellSlots();
    m_nSellCount = 0;
    m_nSellPrice = 0;
}

void NpcShopSellData::ClearViews() {
    for (SBagSlot& slot : m_Views) slot.Clear();
}

void NpcShopSellData::ClearSellSlots() {
    for (SBagSlot& slot : m_SellSlots) slot.Clear();
}
