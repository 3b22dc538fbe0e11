// The item record of the list models (the account item bar, the item mall
// pages, the vehicle item bar), its timed form of the account bar, and the
// helpers that copy such an entry into an item slot and find or count
// entries.
#pragma once
#include <cstdint>
#include <list>

#include "client/data/SItemProp.h"

class ItemTooltip;
struct SBagSlot;
struct SItemInfo;

struct ItemEntry {
    int32_t m_nItemId = -1;  // -1: empty
    int32_t m_nCount = 0;
    int32_t m_nInstance = 0;  // the value sent with the item, handed to the tooltip
    const SItemInfo* m_pItem = nullptr;
    int32_t m_nLastDetailRequest = 0;
    int32_t m_bDetailCached = 0;  // the property list came from the server
    SItemPropList m_Props;

    bool IsEmpty() const { return m_nItemId == -1; }
    void FreeDetail() { SItemPropList().swap(m_Props); }
};

// An entry of the item, with no detail yet.
ItemEntry MakeItemEntry(int32_t itemId, int32_t count, int32_t instance, const SItemInfo* item);

// An account item with its remaining lifetime: seconds left, split into
// whole minutes and the seconds of the last minute.
struct TimedItemEntry : ItemEntry {
    int32_t m_nAccountKey = 0;  // the server's identifier of the account item
    uint32_t m_nSecondsLeft = 0;
    uint32_t m_nSecondsPart = 0;
    uint32_t m_nMinutes = 0;

    // Minutes and seconds part from the seconds left.
    void SplitTime() {
        m_nSecondsPart = m_nSecondsLeft % 60;
        m_nMinutes = m_nSecondsLeft / 60;
    }
};

TimedItemEntry MakeTimedItemEntry(int32_t itemId, int32_t count, int32_t instance, const SItemInfo* item,
                                  int32_t accountKey, uint32_t secondsLeft);

// A list of entries whose addresses stay while others come and go.
class ItemEntryList : public std::list<TimedItemEntry> {
public:
    // Frees every entry.
    void Clear() { clear(); }
};

// Copies an entry into a display slot: an entry without its item record
// clears the slot; otherwise the slot holds the item and, when the entry
// carries properties, them with their tooltip (built when a builder is
// given), else no detail. Always 1.
int CopyItemEntryToSlot(const ItemEntry& entry, SBagSlot* slot, ItemTooltip* tooltip);

// The first entry of a list whose item id is the id, null when none.
template <class List>
auto FindListEntryById(List& list, int32_t id) -> decltype(&*list.begin()) {
    for (auto& entry : list)
        if (entry.m_nItemId == id)
            return &entry;
    return nullptr;
}

// What a mall page and the vehicle bar answer about the items they hold.
class IItemCounter {
public:
    // The total count of the entries holding the item with their detail
    // and exactly these properties, in the same order.
    virtual int CountItemWithDetail(int32_t itemId, const SItemPropList& props) const = 0;

protected:
    ~IItemCounter() = default;
};

// The count of IItemCounter over a range of entries.
template <class Range>
int CountEntriesWithDetail(const Range& entries, int32_t itemId, const SItemPropList& props) {
    int total = 0;
    for (const ItemEntry& entry : entries)
        if (entry.m_nItemId == itemId && entry.m_bDetailCached && SamePropLists(entry.m_Props, props))
            total += entry.m_nCount;
    return total;
}
