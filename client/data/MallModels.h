// The item mall's pages, one per currency and category, and the special
// mall's goods in four columns with their stock, tooltips and the bag
// room check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ItemEntry.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;

// A goods entry of a mall page; an empty one has item id -1.
struct SMallGoods : ItemEntry {
    int32_t m_nPrice = 0;
    int32_t m_nSecondValue = 0;
    int32_t m_nFlag = 0;  // 0 or 1
};

// One page of the item mall: its goods by slot.
class MallPage final : public IItemCounter {
public:
    int CountItemWithDetail(int32_t itemId, const SItemPropList& props) const override {
        return CountEntriesWithDetail(m_Goods, itemId, props);
    }
    std::vector<SMallGoods> m_Goods;
};

class StoreBarData {
public:
    enum { kCurrencies = 2, kCategories = 7, kPages = kCurrencies * kCategories };
    enum : size_t { kHeaderSize = 4, kEntrySize = 20 };

    StoreBarData() = default;
    ~StoreBarData() { ClearAll(); }

    void Bind(CIDParseTool* tables) { m_pTables = tables; }

    // currency 0 gold, 1 silver; category 0 to 6.
    static int PageIndex(int currency, int category) { return currency * kCategories + category; }
    // The page record (0x4301) as the map scene handles it: its page
    // emptied first for modes 1 and 3, then filled. 1 when the mall dialog
    // is to be refreshed (modes 2 and 3); 0 also for a bad category or
    // currency code, which leave the pages alone.
    int OnPagePacket(const unsigned char* record, size_t length);
    // Fills a page from a page record; the page keeps its goods and grows.
    void UpdateStoreBar(int category, int currency, const unsigned char* record, size_t length);
    // A loaded page emptied and marked not loaded.
    void ClearPage(int currency, int category);
    void ClearCurrency(int currency);
    void ClearAll();

    // Null outside the fourteen pages.
    MallPage* GetPage(int currency, int category);
    int IsLoaded(int currency, int category) const;
    CIDParseTool* GetTables() const { return m_pTables; }

    StoreBarData(const StoreBarData&) = delete;
    StoreBarData& operator=(const StoreBarData&) = delete;

private:
    static bool ValidPage(int currency, int category) {
        return currency >= 0 && currency < kCurrencies && category >= 0 && category < kCategories;
    }

    MallPage m_Pages[kPages];
    int32_t m_bLoaded[kPages] = {};
    CIDParseTool* m_pTables = nullptr;
};

// A goods record of the special mall; the last item fields come from the
// item table when the goods arrive.
struct SSpecialGoods {
    int32_t m_nItemId = 0;
    int32_t m_nInstance = 0;
    int32_t m_nStock = 0;
    int32_t m_nPrice = 0;
    int32_t m_nFifthValue = 0;  // kept as sent
    SItemPropList m_Props;
    int32_t m_nKind = 0;
    int32_t m_nField9 = 0;
    int32_t m_nStack = 0;
    std::string m_strIcon;  // at most 255 bytes
    std::string m_strName;  // at most 127 bytes
    int32_t m_bUsed = 0;
};

class SpecialMallGoods {
public:
    enum { kColumns = 4, kMaxSlots = 100, kReservedSlots = 30 };
    enum : size_t { kHeaderSize = 8, kEntrySize = 24, kUpdateSize = 13 };

    SpecialMallGoods();

    // Nulls unbind.
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip, CPlayerData* player, CPlayerData* owner) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        m_pPlayer = player;
        m_pOwner = owner;
    }
    // The bag the room check looks at; null: no room.
    void BindBag(CPlayerBag* bag) { m_pBag = bag; }

    // The goods list record: kinds 1 and 3 replace the mall, 0 and 2 add
    // to it, others are ignored.
    void LoadFromPacket(const unsigned char* record, size_t length);
    // The stock update record: a purchase lowers the goods' stock.
    void UpdateFromPacket(const unsigned char* record, size_t length);
    // The four columns emptied, the state -1.
    void Clear();

    // Null for a slot outside the column.
    SSpecialGoods* GetGoods(int column, int slot);
    // The item's tooltip with the price line; null for a slot outside the
    // column or not in use.
    const char* GetGoodsTooltip(int slot, int column);
    // 1 when the bag takes count pieces of the goods.
    int CheckBagRoom(int column, int slot, int count) const;

    CIDParseTool* GetTables() const { return m_pTables; }
    int GetState() const { return m_nState; }
    std::vector<SSpecialGoods> m_Columns[kColumns];

private:
    std::vector<SSpecialGoods>* Column(int column) {
        return column >= 0 && column < kColumns ? &m_Columns[column] : nullptr;
    }

    int32_t m_nState = 0;
    std::string m_strTooltip;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    CPlayerData* m_pOwner = nullptr;
    CPlayerBag* m_pBag = nullptr;
};
