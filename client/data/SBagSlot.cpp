/*
 * Fills, copies and empties item slots. Clear and Fill reset every field, while DropDetail and
 * Assign leave the time of the last detail request alone.
 */
#include "client/data/SBagSlot.h"

#include "client/data/ItemTables.h"

void SBagSlot::Clear() {
    // A free slot is skipped whole, so its request time and any leftover texts survive.
    if (IsUsed())
        *this = SBagSlot();
}

void SBagSlot::DropDetail() {
    m_Props.clear();
    m_strTooltip.clear();
    m_bDetailCached = 0;
}

// Copied field by field because m_nLastDetailRequest must stay this slot's own; a new field has to
// be added here by hand.
void SBagSlot::Assign(const SBagSlot& other) {
    m_nState = other.m_nState;
    m_nItemId = other.m_nItemId;
    m_nKind = other.m_nKind;
    m_nTargets = other.m_nTargets;
    m_nCount = other.m_nCount;
    m_nInstance = other.m_nInstance;
    m_nTableValue = other.m_nTableValue;
    m_strIcon = other.m_strIcon;
    m_strName = other.m_strName;
    m_strTooltip = other.m_strTooltip;
    m_bDetailCached = other.m_bDetailCached;
    m_Props = other.m_Props;
}

void SBagSlot::Fill(const SItemInfo& item, int32_t count, int32_t instance) {
    *this = SBagSlot();
    m_nState = 1;
    m_nItemId = item.id;
    m_nKind = item.kind;
    m_nTargets = item.targets;
    m_nCount = count;
    m_nInstance = instance;
    m_nTableValue = item.price;
    m_strIcon = item.icon;
    m_strName = item.name;
}
