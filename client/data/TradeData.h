// The player trade: the bag views, both offers and the other side's name.
#pragma once
#include <cstdint>
#include <string>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerBag;
class CPlayerData;
class ItemTooltip;

class TradeData {
public:
    enum { kViewCount = 40, kOfferSlots = 5 };

    // 0 when a pointer is null.
    int Init(CPlayerBag* bag, ItemTooltip* tooltip, CIDParseTool* tables, CPlayerData* player);
    // Money values, names, views and offers emptied.
    void Reset();

    CPlayerBag* GetBag() const { return m_pBag; }
    const std::string& GetOtherName() const { return m_strOtherName; }

private:
    void ClearSlots();

    CPlayerBag* m_pBag = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CIDParseTool* m_pTables = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    int32_t m_nMoney[4] = {};
    int32_t m_nState[2] = {};
    std::string m_strOwnName;
    std::string m_strOtherName;
    SBagSlot m_Views[kViewCount];
    SBagSlot m_OwnOffer[kOfferSlots];
    SBagSlot m_OtherOffer[kOfferSlots];
};
