#include "client/data/SBagSlot.h"

#include "client/data/ItemTables.h"

void SBagSlot::Clear() {
    if (IsUsed())
        *this = SBagSlot();
}

void SBagSlot::DropDetail() {
    m_Props.clear();
    m_strTooltip.clear();
    m_bDetailCached = 0;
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
