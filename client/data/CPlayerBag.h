// The own character's bag: 40 item slots, of which the first "capacity"
// take part in everything.
#pragma once
#include <cstdint>

#include "client/data/ChangeListeners.h"
#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerData;
class ItemTooltip;

class CPlayerBag {
public:
    enum { kSlotCount = 40 };

    // Null pointers unbind.
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip, CPlayerData* player) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        m_pPlayer = player;
    }
    CIDParseTool* GetTables() const { return m_pTables; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }

    // An owned listener is deleted when it leaves its registry.
    void RegisterItemListener(IChangeListener* listener, int owned) { m_ItemListeners.Register(listener, owned); }
    void RegisterMoneyListener(IValueListener* listener, int owned) { m_MoneyListeners.Register(listener, owned); }
    void UnregisterItemListener(IChangeListener* listener) { m_ItemListeners.Unregister(listener); }
    void UnregisterMoneyListener(IValueListener* listener) { m_MoneyListeners.Unregister(listener); }
    void UnregisterGoldListener(IValueListener* listener) { m_GoldListeners.Unregister(listener); }
    void UnregisterSilverListener(IValueListener* listener) { m_SilverListeners.Unregister(listener); }
    void ClearItemListeners() { m_ItemListeners.Clear(); }
    void ClearMoneyListeners() { m_MoneyListeners.Clear(); }
    void ClearGoldListeners() { m_GoldListeners.Clear(); }
    void ClearSilverListeners() { m_SilverListeners.Clear(); }
    ListenerRegistry<IChangeListener>& ItemListeners() { return m_ItemListeners; }
    ListenerRegistry<IValueListener>& MoneyListeners() { return m_MoneyListeners; }
    ListenerRegistry<IValueListener>& GoldListeners() { return m_GoldListeners; }
    ListenerRegistry<IValueListener>& SilverListeners() { return m_SilverListeners; }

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
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    ListenerRegistry<IChangeListener> m_ItemListeners;
    ListenerRegistry<IValueListener> m_MoneyListeners;
    ListenerRegistry<IValueListener> m_GoldListeners;
    ListenerRegistry<IValueListener> m_SilverListeners;
    SBagSlot m_Slots[kSlotCount];
    int32_t m_nCapacity = 0;
};
