// The NPC shop: the goods of the open shop list with their currency and a
// basket of up to 20 chosen goods (buy page), and copies of the bag's
// slots with up to 20 sell slots (sell page).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/data/CurrencyKind.h"
#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;
class RelationData;

// A goods entry of the shop list, or a basket slot.
struct SShopGoods {
    int32_t m_nState = -1;  // 1 filled, -1 empty
    int32_t m_nItemId = 0;
    int32_t m_nGoodsIndex = 0;  // basket slots: the goods entry it came from
    int32_t m_nPrice = 0;
    int32_t m_nCount = 0;  // basket slots
    int32_t m_nStack = 0;  // the item's largest stack, at least 1
    std::string m_strIcon;
    std::string m_strTooltip;

    bool IsFilled() const { return m_nState == 1; }
    void Reset() { *this = SShopGoods(); }
};

class NpcShopBuyData {
public:
    enum { kBasketSlots = 20 };
    // Currency kinds of a shop list.
    enum { kCurrencyItem = 0, kCurrencyMoral = 2 };

    NpcShopBuyData() = default;
    ~NpcShopBuyData() { Release(); }

    // 0, released, when a pointer is null; resets the basket.
    int Init(CIDParseTool* tables, CPlayerData* player, ItemTooltip* tooltip);
    // Whose amounts the currencies spend: the bag (money and item coins)
    // and the relations (morality points). A change of owner drops the
    // currency made for the old one.
    void BindOwners(CPlayerBag* bag, RelationData* relations);
    // The currency deleted, the pointers cleared, the goods freed and the
    // basket reset.
    void Release();
    // The scene reset: the goods freed and the basket reset.
    void Reset();

    // 0 for n <= 0; else 1, with n empty goods entries.
    int ResetGoods(int n);
    // Fills the goods from a shop list and chooses its currency.
    void LoadShop(int listId);
    // Kind 2 the morality points, kind 0 an item of the parameter's id,
    // any other kind the money; the old currency is deleted.
    void SetCurrency(int kind, int parameter);

    void ClearBasket();
    void ClearBasketSlot(int slot);
    // 1 when the empty basket slot (0 to 19) takes the goods entry.
    int PutInBasket(int slot, int goodsIndex);
    // 1 when the slot's count was above n (lowered) or equal to it (the
    // slot reset); 0 for n <= 0 or a count below n (nothing changes).
    int ReduceBasketCount(int slot, int n);
    int CountFilled() const;
    int FindFreeBasketSlot() const;

    // Null for an index outside the goods or an empty entry.
    SShopGoods* GetGoods(int n);
    SShopGoods* GetBasketSlot(int slot);
    int IsGoodsEmpty(int n) const;
    int IsBasketSlotFree(int slot) const;

    int GetGoodsCount() const { return int(m_Goods.size()); }
    int GetListId() const { return m_nListId; }
    CurrencyKind* GetCurrency() const { return m_pCurrency.get(); }
    CIDParseTool* GetTables() const { return m_pTables; }

    NpcShopBuyData(const NpcShopBuyData&) = delete;
    NpcShopBuyData& operator=(const NpcShopBuyData&) = delete;

private:
    bool ValidGoods(int n) const { return n >= 0 && size_t(n) < m_Goods.size(); }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kBasketSlots; }

    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    std::unique_ptr<CurrencyKind> m_pCurrency;
    std::vector<SShopGoods> m_Goods;
    SShopGoods m_Basket[kBasketSlots];
    int32_t m_nListId = 0;
    CPlayerBag* m_pBag = nullptr;
    RelationData* m_pRelations = nullptr;
};

// An item put up for selling.
struct SShopSellSlot {
    int32_t m_nState = -1;  // 1 filled, -1 empty
    int32_t m_nItemId = 0;
    int32_t m_nKind = 0;
    int32_t m_nCount = 0;
    int32_t m_nPrice = 0;      // the item's table value
    int32_t m_nSourceTag = 0;  // the caller's code of where the item came from
    int32_t m_nBagIndex = 0;
    std::string m_strIcon;
    std::string m_strTooltip;

    bool IsFilled() const { return m_nState == 1; }
    // Empty again: numbers 0, texts empty, state -1.
    void Init() { *this = SShopSellSlot(); }
};

class NpcShopSellData {
public:
    enum { kViewCount = 40, kSellSlots = 20 };
    // What PutInSellSlot and UpdateView do.
    enum { kFill = 1, kAdd = 2, kTake = 3 };

    // 0 for a null bag; else the views and sell slots cleared and 1.
    int Init(CPlayerBag* bag);
    void Release();
    void Reset();
    void ClearViews();
    void ClearSellSlots();

    // The views made copies of the bag's used slots.
    void CopyFromBag();
    // The view's tooltip: the bag slot's with the price the shop pays, half
    // the item's table value.
    void BuildPriceTip(int view);
    // Fill, add to or take from a sell slot (0 to 19) for a bag index
    // below the capacity; fill needs the view's tooltip.
    void PutInSellSlot(int slot, int bagIndex, int operation, int sourceTag, int count);
    // Fill view n from sell slot a with count, or add or take count.
    void UpdateView(int operation, int view, int slot, int count);

    // The sell slot holding the bag index from that source; the search
    // ends at the first empty slot. -1 when none or for an index outside
    // the capacity.
    int FindSellSlot(int bagIndex, int sourceTag) const;
    int FindFreeSellSlot() const;
    int FirstFreeSellSlot() const { return FindFreeSellSlot(); }
    int IsSellSlotFree(int slot) const;
    SShopSellSlot* GetSellSlot(int slot);
    int CountFilled() const;

    CPlayerBag* GetBag() const { return m_pBag; }
    SBagSlot* GetView(int index) { return ValidView(index) ? &m_Views[index] : nullptr; }

private:
    static bool ValidView(int index) { return index >= 0 && index < kViewCount; }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSellSlots; }
    bool ValidBagIndex(int index) const;

    CPlayerBag* m_pBag = nullptr;
    SBagSlot m_Views[kViewCount];
    SShopSellSlot m_SellSlots[kSellSlots];
    int32_t m_nSellCount = 0;
    int32_t m_nSellPrice = 0;
};
