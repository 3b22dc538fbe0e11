/*
 * Holds the state behind the buy and sell pages of an NPC shop. For buying, ResetGoods makes the
 * empty entries, LoadShop fills them from the tables and makes the currency, and PutInBasket
 * copies an entry into the basket. For selling, CopyFromBag fills the views, BuildPriceTip gives a
 * view the tooltip that a fill requires, and PutInSellSlot and UpdateView then change the two
 * sides of a move. The bag, tables, relations and tooltip builder are borrowed pointers, so they
 * have to outlive their use here.
 */
#include "client/data/NpcShopModels.h"

#include "base/ekFormat.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/ShopTables.h"
#include "client/shell/text/GameString.h"

// ---------------------------------------------------------------------------
// Buying.

int NpcShopBuyData::Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip) {
    // A failed start goes through Release, so nothing of an earlier Init lingers. A good start
    // resets only the basket; goods, currency and owners stay as they were.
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

void NpcShopBuyData::BindOwners(CPlayerBag* bag, RelationData* relations) {
    // Currencies are built with the owner pointers, so one made for the old bag or relations must
    // not outlive the change. SetCurrency or LoadShop has to run afterwards to make a new one.
    if (bag != m_pBag || relations != m_pRelations)
        m_pCurrency.reset();
    m_pBag = bag;
    m_pRelations = relations;
}

void NpcShopBuyData::Release() {
    m_pCurrency.reset();
    m_pTables = nullptr;
    m_pPlayer = nullptr;
    m_pTooltip = nullptr;
    m_pBag = nullptr;
    m_pRelations = nullptr;
    Reset();
}

void NpcShopBuyData::Reset() {
    // Swapping with an empty vector also gives the memory back, which clear() alone would not do.
    // Pointers handed out by GetGoods end here.
    std::vector<SShopGoods>().swap(m_Goods);
    ClearBasket();
}

int NpcShopBuyData::ResetGoods(int n) {
    if (n <= 0)
        return 0;
    // Replaces all entries, so no text or price of the previous shop survives. LoadShop does not
    // size the list itself and skips slots beyond this count.
    m_Goods.assign(size_t(n), SShopGoods());
    return 1;
}

void NpcShopBuyData::SetCurrency(int kind, int parameter) {
    m_pCurrency.reset();
    if (kind == kCurrencyMoral)
        m_pCurrency = std::make_unique<MoralCurrency>(m_pRelations);
    else if (kind == kCurrencyItem)
        m_pCurrency = std::make_unique<ItemCoinCurrency>(m_pBag, m_pTables, parameter);
    else
        m_pCurrency = std::make_unique<MoneyCurrency>(m_pBag);
}

void NpcShopBuyData::LoadShop(int listId) {
    // The id is stored before the lookup, so it changes even when no such list is found; goods and
    // currency then stay as they were.
    m_nListId = listId;
    const STradeItemList* list = m_pTables ? m_pTables->GetTradeItemList(listId) : nullptr;
    if (!list)
        return;
    // Comes before the goods, because the price line in each tooltip takes its name from this
    // currency.
    SetCurrency(list->currencyKind, list->currencyParam);
    for (const STradeItem& goods : list->goods) {
        const SItemInfo* item = m_pTables->GetItemInfo(goods.item);
        // The table keeps slots below the list's count; an entry past the
        // goods made for it has nowhere to go.
        if (!item || !ValidGoods(goods.slot))
            continue;
        SShopGoods& entry = m_Goods[size_t(goods.slot)];
        entry.m_strIcon = item->icon;
        entry.m_nItemId = goods.item;
        entry.m_nPrice = goods.price;
        entry.m_nStack = item->stack > 1 ? item->stack : 1;
        entry.m_nState = 1;
        // The entry already counts as filled here, so goods without a property list stay on offer,
        // only without a new tooltip.
        const SItemPropList* props = m_pTables->GetTradeItemProp(listId, goods.slot);
        if (!props || !m_pTooltip)
            continue;
        // A bought item comes whole: its durability at the maximum.
        const uint32_t durability = uint16_t(item->durability);
        m_pTooltip->Reset();
        // Multiplying by 65537 puts the same 16-bit durability into both halves of the word: 100
        // gives 6553700, which is 0x00640064.
        m_pTooltip->Build(goods.item, int32_t(durability * 65537u), *props);
        entry.m_strTooltip = m_pTooltip->GetText();
        if (m_pCurrency) {
            char price[49];
            ekFormatTo(price, sizeof price, "#65535\n\n%s:%d", m_pCurrency->GetName(), goods.price);
            entry.m_strTooltip += price;
        }
    }
}

void NpcShopBuyData::ClearBasket() {
    for (SShopGoods& slot : m_Basket) slot.Reset();
}

void NpcShopBuyData::ClearBasketSlot(int slot) {
    if (ValidSlot(slot))
        m_Basket[slot].Reset();
}

int NpcShopBuyData::PutInBasket(int slot, int goodsIndex) {
    if (!ValidSlot(slot) || m_Basket[slot].IsFilled() || !ValidGoods(goodsIndex))
        return 0;
    // A full copy, so the basket keeps its texts and price after the goods are reset. LoadShop
    // leaves m_nCount alone, so the number of pieces is the caller's to set.
    m_Basket[slot] = m_Goods[size_t(goodsIndex)];
    m_Basket[slot].m_nGoodsIndex = goodsIndex;
    m_Basket[slot].m_nState = 1;
    return 1;
}

int NpcShopBuyData::ReduceBasketCount(int slot, int n) {
    if (n <= 0 || !ValidSlot(slot))
        return 0;
    SShopGoods& basket = m_Basket[slot];
    // With 5 pieces in the slot, n = 3 leaves 2, n = 5 empties it and n = 6 is refused.
    if (basket.m_nCount > n) {
        basket.m_nCount -= n;
        return 1;
    }
    if (basket.m_nCount == n) {
        basket.Reset();
        return 1;
    }
    return 0;
}

int NpcShopBuyData::CountFilled() const {
    int n = 0;
    for (const SShopGoods& slot : m_Basket) n += slot.IsFilled();
    return n;
}

int NpcShopBuyData::FindFreeBasketSlot() const {
    for (int i = 0; i < kBasketSlots; ++i)
        if (m_Basket[i].m_nState == -1)
            return i;
    return -1;
}

SShopGoods* NpcShopBuyData::GetGoods(int n) {
    return ValidGoods(n) && m_Goods[size_t(n)].m_nState != -1 ? &m_Goods[size_t(n)] : nullptr;
}

SShopGoods* NpcShopBuyData::GetBasketSlot(int slot) {
    return ValidSlot(slot) && m_Basket[slot].m_nState != -1 ? &m_Basket[slot] : nullptr;
}

int NpcShopBuyData::IsGoodsEmpty(int n) const { return ValidGoods(n) && !m_Goods[size_t(n)].IsFilled() ? 1 : 0; }
int NpcShopBuyData::IsBasketSlotFree(int slot) const { return ValidSlot(slot) && !m_Basket[slot].IsFilled() ? 1 : 0; }

// ---------------------------------------------------------------------------
// Selling.

int NpcShopSellData::Init(CPlayerBag* bag) {
    if (!bag)
        return 0;
    // A null bag has returned by now, leaving the old bag, views and sell slots in place.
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
    for (SShopSellSlot& slot : m_SellSlots) slot.Init();
}

bool NpcShopSellData::ValidBagIndex(int index) const { return m_pBag && m_pBag->IsValidIndex(index); }

void NpcShopSellData::CopyFromBag() {
    // Cleared first, so a view whose bag slot comes back null ends up empty. View i stands for bag
    // index i, which PutInSellSlot and BuildPriceTip rely on.
    ClearViews();
    if (!m_pBag)
        return;
    for (int i = 0; i < m_pBag->GetCapacity(); ++i)
        if (const SBagSlot* slot = m_pBag->GetSlot(i))
            m_Views[i].Assign(*slot);
}

void NpcShopSellData::BuildPriceTip(int view) {
    if (!ValidView(view))
        return;
    SBagSlot& v = m_Views[view];
    // The old text goes before the bag is asked, so a view without a bag tooltip ends with none
    // and kFill in PutInSellSlot refuses it.
    v.m_strTooltip.clear();
    const char* tip = m_pBag ? m_pBag->GetSlotTooltip(view) : nullptr;
    if (!tip || !*tip)
        return;
    v.m_strTooltip = tip;
    // The division drops the remainder: a table value of 25 shows 12. The view itself keeps 25.
    v.m_strTooltip += ekFormat("#65535\n%s:%d", GAME_TEXT("STR_PRICE"), v.m_nTableValue / 2);
}

void NpcShopSellData::PutInSellSlot(int slot, int bagIndex, int operation, int sourceTag, int count) {
    if (!ValidBagIndex(bagIndex) || !ValidSlot(slot))
        return;
    SShopSellSlot& sell = m_SellSlots[slot];
    switch (operation) {
    case kFill: {
        // Emptied before the tooltip test, so a refused fill leaves a free slot and not the
        // previous item.
        sell.Init();
        const SBagSlot& view = m_Views[bagIndex];
        if (view.m_strTooltip.empty())
            return;
        sell.m_nItemId = view.m_nItemId;
        sell.m_nKind = view.m_nKind;
        // The whole table value, not the halved price of the tip, so UpdateView can put it back
        // into a view unchanged.
        sell.m_nPrice = view.m_nTableValue;
        sell.m_strIcon = view.m_strIcon;
        sell.m_strTooltip = view.m_strTooltip;
        sell.m_nCount = count;
        sell.m_nSourceTag = sourceTag;
        sell.m_nBagIndex = bagIndex;
        sell.m_nState = 1;
        return;
    }
    // Only the sell slot changes; the caller makes the matching change to the view through
    // UpdateView.
    case kAdd: sell.m_nCount += count; return;
    case kTake:
        sell.m_nCount -= count;
        // Taking 5 from a count of 3 gives -2 and empties the slot, the same as taking exactly 3.
        if (sell.m_nCount <= 0)
            sell.Init();
        return;
    default: return;
    }
}

void NpcShopSellData::UpdateView(int operation, int view, int slot, int count) {
    if (!ValidView(view))
        return;
    SBagSlot& v = m_Views[view];
    switch (operation) {
    case kFill: {
        if (!ValidSlot(slot))
            return;
        const SShopSellSlot& sell = m_SellSlots[slot];
        // Starts from a fresh slot, so values that a sell slot does not carry fall back to their
        // defaults instead of staying from the view's last item.
        v = SBagSlot();
        v.m_nItemId = sell.m_nItemId;
        v.m_nKind = sell.m_nKind;
        v.m_nTableValue = sell.m_nPrice;
        v.m_strIcon = sell.m_strIcon;
        v.m_strTooltip = sell.m_strTooltip;
        v.m_nCount = count;
        v.m_nState = 1;
        return;
    }
    case kAdd: v.m_nCount += count; return;
    case kTake:
        v.m_nCount -= count;
        if (v.m_nCount <= 0)
            v.Clear();
        return;
    default: return;
    }
}

int NpcShopSellData::FindSellSlot(int bagIndex, int sourceTag) const {
    if (!ValidBagIndex(bagIndex))
        return -1;
    // Relies on the filled slots being packed from 0: with 0 and 2 filled and 1 empty, the item in
    // 2 is not found.
    for (int i = 0; i < kSellSlots && m_SellSlots[i].IsFilled(); ++i)
        if (m_SellSlots[i].m_nBagIndex == bagIndex && m_SellSlots[i].m_nSourceTag == sourceTag)
            return i;
    return -1;
}

int NpcShopSellData::FindFreeSellSlot() const {
    for (int i = 0; i < kSellSlots; ++i)
        if (m_SellSlots[i].m_nState == -1)
            return i;
    return -1;
}

int NpcShopSellData::IsSellSlotFree(int slot) const { return ValidSlot(slot) && !m_SellSlots[slot].IsFilled() ? 1 : 0; }

SShopSellSlot* NpcShopSellData::GetSellSlot(int slot) {
    return ValidSlot(slot) && m_SellSlots[slot].IsFilled() ? &m_SellSlots[slot] : nullptr;
}

int NpcShopSellData::CountFilled() const {
    int n = 0;
    for (const SShopSellSlot& slot : m_SellSlots) n += slot.IsFilled();
    return n;
}
