// The player trade: copies of the bag's slots to offer items from, the own
// offer of five slots and money, the other side's offer as the server
// reports it, and the other player's name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;

struct STradeSlot {
    int32_t m_nState = -1;  // 1 used, -1 free
    int32_t m_nBagIndex = 0;
    int32_t m_nItemId = 0;
    int32_t m_nKind = 0;
    int32_t m_nCount = 0;
    int32_t m_nTableValue = 0;
    std::string m_strIcon;
    std::string m_strName;
    std::string m_strTooltip;

    bool IsUsed() const { return m_nState == 1; }
    // Free again: numbers 0, texts empty, state -1.
    void Init() { *this = STradeSlot(); }
};

class TradeData {
public:
    enum { kViewCount = 40, kOfferSlots = 5 };
    enum : size_t { kOfferHeaderSize = 8, kBlockSize = 32, kItemSize = 12 };
    // What PutInOffer and UpdateBagView do.
    enum { kFill = 1, kAdd = 2, kTake = 3 };

    // 0 when a pointer is null; else the views and both offers emptied.
    int Init(CPlayerBag* bag, ItemTooltip* tooltip, CIDParseTool* tables, CPlayerData* player);
    // Money values, names, views and offers emptied.
    void Reset();

    // The views made copies of the bag's used slots, the own money the
    // bag's.
    void CopyFromBag();
    void ClearBagViews();
    void ClearOwnOffer();
    void ClearOtherOffer();

    // Slot 0 to 4 when used, else null.
    STradeSlot* GetOfferSlot(int slot);
    STradeSlot* GetOtherSlot(int slot);
    // Fill own slot from view "bag index", or add or take count.
    void PutInOffer(int bagIndex, int count, int operation, int slot);
    // Fill: the view of own slot "index"'s bag index takes the slot's item
    // back with count; add, take: count on view "index".
    void UpdateBagView(int index, int count, int operation);

    int IsOfferSlotFree(int slot) const;
    // 1 when all five own slots are used and none holds the item.
    int IsOfferFullFor(int32_t itemId) const;
    int IsOfferEmpty() const;
    int CountOffered() const;
    // 1 for a used view below the capacity whose item may be traded.
    int IsViewTradeable(int view) const;
    // 10 + i for the own slot i holding the bag index; else the first free
    // own slot; else -1.
    int FindOfferOfItem(int bagIndex) const;
    // The view's tooltip taken again from its bag slot.
    void RefreshViewTooltip(int view);

    // A null name is ignored.
    void SetOtherName(const char* name);
    void ClearOtherName();
    // The other side's offer record (0x40D1).
    void SetOtherOffer(const unsigned char* record, size_t length);

    // The player whose trade request waits for an answer (what 97 and 98
    // send) and the value his request came with; the next request
    // replaces them.
    void SetRequest(uint32_t requester, uint32_t value) {
        m_nRequester = requester;
        m_nRequestValue = value;
    }
    uint32_t GetRequester() const { return m_nRequester; }

    CPlayerBag* GetBag() const { return m_pBag; }
    const std::string& GetOtherName() const { return m_strOtherName; }
    const std::string& GetOwnName() const { return m_strOwnName; }
    // A null name is ignored.
    void SetOwnName(const char* name) {
        if (name)
            m_strOwnName = name;
    }
    SBagSlot* GetView(int index) { return ValidView(index) ? &m_Views[index] : nullptr; }
    int32_t GetOwnMoney() const { return m_nOwnMoney; }
    int32_t GetOfferedMoney() const { return m_nOfferedMoney; }
    int32_t GetOtherMoney() const { return m_nOtherMoney; }
    void SetOfferedMoney(int32_t money) { m_nOfferedMoney = money; }
    // The bag money not offered, and the bag's money when the trade began.
    void SetOwnMoney(int32_t money) { m_nOwnMoney = money; }
    int32_t GetStartMoney() const { return m_nOwnMoneyCopy; }

private:
    static bool ValidView(int index) { return index >= 0 && index < kViewCount; }
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kOfferSlots; }
    bool ValidBagIndex(int index) const;

    CPlayerBag* m_pBag = nullptr;
    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    int32_t m_nOwnMoney = 0;
    int32_t m_nOwnMoneyCopy = 0;
    int32_t m_nOfferedMoney = 0;
    int32_t m_nOtherMoney = 0;
    int32_t m_nState[2] = {};
    uint32_t m_nRequester = 0;
    uint32_t m_nRequestValue = 0;
    SBagSlot m_Views[kViewCount];
    STradeSlot m_OwnOffer[kOfferSlots];
    STradeSlot m_OtherOffer[kOfferSlots];
    std::string m_strOwnName;
    std::string m_strOtherName;
};
