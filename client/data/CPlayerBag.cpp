#include "client/data/CPlayerBag.h"

void CPlayerBag::SetCapacity(int capacity) {
    m_nCapacity = capacity < 0 ? 0 : capacity > kSlotCount ? int32_t(kSlotCount) : capacity;
    for (int i = m_nCapacity; i < kSlotCount; ++i)
        m_Slots[i].Clear();
}

void CPlayerBag::DropSlotDetail(int index) {
    if (IsSlotUsed(index) && m_Slots[index].m_bDetailCached)
        m_Slots[index].DropDetail();
}

void CPlayerBag::Reset() {
    for (SBagSlot& slot : m_Slots)
        slot.Clear();
    m_nCapacity = 0;
}
