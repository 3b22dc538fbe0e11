#include "client/data/SBagSlot.h"

void SBagSlot::Clear() {
    if (IsUsed())
        *this = SBagSlot();
}

void SBagSlot::DropDetail() {
    m_Props.clear();
    m_strTooltip.clear();
    m_bDetailCached = 0;
}
