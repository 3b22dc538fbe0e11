/*
 * Builds item entries and copies one into a display slot. The timed maker fills its shared fields
 * through the plain one, then splits the lifetime, so an entry leaves here with minutes and
 * seconds that match its seconds left. The slot copy goes by the item record pointer: that alone
 * decides whether the slot is filled or cleared.
 */
#include "client/data/ItemEntry.h"

#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/SBagSlot.h"

ItemEntry MakeItemEntry(int32_t itemId, int32_t count, int32_t instance, const SItemInfo* item) {
    ItemEntry entry;
    entry.m_nItemId = itemId;
    entry.m_nCount = count;
    entry.m_nInstance = instance;
    entry.m_pItem = item;
    return entry;
}

TimedItemEntry MakeTimedItemEntry(int32_t itemId, int32_t count, int32_t instance, const SItemInfo* item,
                                  int32_t accountKey, uint32_t secondsLeft) {
    TimedItemEntry entry;
    // The cast assigns the base part alone; the timed fields follow below.
    static_cast<ItemEntry&>(entry) = MakeItemEntry(itemId, count, instance, item);
    entry.m_nAccountKey = accountKey;
    entry.m_nSecondsLeft = secondsLeft;
    // 125 seconds left become 2 minutes and 5 seconds.
    entry.SplitTime();
    return entry;
}

int CopyItemEntryToSlot(const ItemEntry& entry, SBagSlot* slot, ItemTooltip* tooltip) {
    if (!slot)
        return 1;
    if (!entry.m_pItem) {
        slot->Clear();
        return 1;
    }
    const SItemInfo& item = *entry.m_pItem;
    slot->m_nState = 1;
    slot->m_nItemId = entry.m_nItemId;
    slot->m_nKind = item.kind;
    slot->m_nCount = entry.m_nCount;
    slot->m_nInstance = entry.m_nInstance;
    slot->m_nTargets = item.targets;
    slot->m_nTableValue = item.price;
    slot->m_strName = item.name;
    slot->m_strIcon = item.icon;
    if (entry.m_Props.empty()) {
        slot->DropDetail();
        return 1;
    }
    slot->m_Props = entry.m_Props;
    slot->m_bDetailCached = 1;
    // Emptied first, so without a builder no text of an earlier item remains.
    slot->m_strTooltip.clear();
    if (tooltip) {
        tooltip->Reset();
        tooltip->Build(entry.m_nItemId, entry.m_nInstance, entry.m_Props);
        slot->m_strTooltip = tooltip->GetText();
    }
    return 1;
}
