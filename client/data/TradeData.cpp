#include "client/data/TradeData.h"

int TradeData::Init(CPlayerBag* bag, ItemTooltip* tooltip, CIDParseTool* tables, CPlayerData* player) {
    if (!bag || !tooltip || !tables || !player)
        return 0;
    ClearSlots();
    m_pBag = bag;
    m_pTooltip = tooltip;
    m_pTables = tables;
    m_pPlayer = player;
    return 1;
}

void TradeData::ClearSlots() {
    for (SBagSlot& slot : m_Views) slot.Clear();
    for (SBagSlot& slot : m_OwnOffer) slot.Clear();
    for (SBagSlot& slot : m_OtherOffer) slot.Clear();
}

void TradeData::Reset() {
    for (int32_t& m : m_nMoney) m = 0;
    m_nState[0] = m_nState[1] = 0;
    m_strOwnName.clear();
    m_strOtherName.clear();
    ClearSlots();
}
