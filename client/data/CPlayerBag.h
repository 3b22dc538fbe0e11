// The own character's bag: 40 item slots, of which the first "capacity"
// take part in everything.
#pragma once
#include <cstdint>

#include "client/data/SBagSlot.h"

class CPlayerBag {
public:
    enum { kSlotCount = 40 };

    // At most 40 (a negative capacity counts as 0); the slots from the
    // capacity on are cleared.
    void SetCapacity(int capacity);
    int GetCapacity() const { return m_nCapacity; }
    bool IsValidIndex(int index) const { return index >= 0 && index < m_nCapacity; }
    bool IsSlotUsed(int index) const { return IsValidIndex(index) && m_Slots[index].IsUsed(); }

    // The slot of a valid used index, else null.
    SBagSlot* GetSlot(int index) { return IsSlotUsed(index) ? &m_Slots[index] : nullptr; }
    // Any of the 40 slot records, used or not, for the handlers that fill
    // them; null outside 0 to 39.
    SBagSlot* GetSlotRecord(int index) { return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr; }

    int HasSlotDetail(int index) const { return IsSlotUsed(index) ? m_Slots[index].m_bDetailCached : 0; }
    void DropSlotDetail(int index);

    // Every slot cleared and the capacity 0, as after construction.
    void Reset();

private:
    SBagSlot m_Slots[kSlotCount];
    int32_t m_nCapacity = 0;
};
