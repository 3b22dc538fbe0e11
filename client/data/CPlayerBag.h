// The own character's bag: 40 item slots, of which the first "capacity"
// take part in everything, the money, gold and silver amounts, and the
// listeners told of their changes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "client/data/ChangeListeners.h"
#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerData;
class ItemTooltip;
struct SItemStatusProp;

class CPlayerBag {
public:
    enum { kSlotCount = 40 };
    enum { kNoticeMs = 5000, kTargetNoticeMs = 1000 };

    // Whether an item with these status properties may be used while the
    // player's status effects last; on a refusal, true with the text to show.
    using UseRefusal = std::function<bool(const SItemStatusProp& props, std::string* text)>;

    // Null pointers unbind.
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip, CPlayerData* player) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        m_pPlayer = player;
    }
    CIDParseTool* GetTables() const { return m_pTables; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }
    // The status-effect check of CheckUseLevel; none allows every item.
    void SetUseRefusal(UseRefusal check) { m_UseRefusal = std::move(check); }

    // An owned listener is deleted when it leaves its registry. The gold
    // and silver listeners are inserted through their registries.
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

    // Every listener in the order of their addresses.
    void NotifyItemChanged();
    void NotifyItemRefresh();
    void NotifyMoneyChanged();
    void NotifyGoldChanged();
    void NotifySilverChanged();

    int32_t GetMoney() const { return m_nMoney; }
    int32_t GetGold() const { return m_nGold; }
    int32_t GetSilver() const { return m_nSilver; }
    void SetMoney(int32_t money) { m_nMoney = money; }
    void SetGold(int32_t gold) { m_nGold = gold; }
    void SetSilver(int32_t silver) { m_nSilver = silver; }

    // At most 40 (a negative capacity counts as 0); the slots from the
    // capacity on are cleared.
    void SetCapacity(int capacity);
    int GetCapacity() const { return m_nCapacity; }
    bool IsValidIndex(int index) const { return index >= 0 && index < m_nCapacity; }
    bool IsSlotUsed(int index) const { return IsValidIndex(index) && m_Slots[index].IsUsed(); }
    // Clears the slots below the capacity.
    void ClearAll();
    // Every slot cleared and the capacity 0, as after construction.
    void Reset();

    // The count of a used slot, else 0.
    int GetSlotCount(int index) const { return IsSlotUsed(index) ? m_Slots[index].m_nCount : 0; }
    // A count that reaches 0 or less frees the slot.
    void AddSlotCount(int index, int delta);
    int CountUsedSlots() const;
    int CountItem(int itemId) const;
    // The first slot from start (0 at least) that is free for item id -1,
    // or holds the item otherwise; -1 when none.
    int FindSlot(int start, int itemId) const;
    // The first used slot holding the item with its detail and exactly
    // these properties; -1 when none.
    int FindStackSlot(int start, int itemId, const SItemPropList& props) const;
    // 1 when the slot now holds the item; a count of 0 or less frees it
    // (0); an item the tables lack is logged and leaves the slot (0).
    int SetSlot(int index, int itemId, int count, int instance);
    // The slot of a valid used index, else null.
    SBagSlot* GetSlot(int index) { return IsSlotUsed(index) ? &m_Slots[index] : nullptr; }
    // Any of the 40 slot records, used or not, for the handlers that fill
    // them; null outside 0 to 39.
    SBagSlot* GetSlotRecord(int index) { return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr; }
    // Exchanges everything two slot records hold (0 to 39).
    void SwapSlots(int a, int b);

    int HasSlotDetail(int index) const { return IsSlotUsed(index) ? m_Slots[index].m_bDetailCached : 0; }
    void DropSlotDetail(int index);
    // The tooltip of a slot whose detail is cached (valid until the next
    // call); otherwise the detail is asked of the server and null comes back.
    const char* GetSlotTooltip(int index);
    // Rebuilds the kept tooltip of every slot holding the item with its detail.
    void RefreshTooltipsOfItem(int itemId);
    // Request 69 for a used slot without its detail, once a second a slot.
    void RequestSlotDetail(int index);

    // The checks the dialogs make before equipping or using an item: 1
    // passes; 0 refuses, with a notice naming the first requirement missed.
    int CheckEquipRequirement(int index);
    int IsEquipForSlot(int index, int position);
    int CheckUseLevel(int index);
    // Tells, as a notice, whom an item can be used on.
    void CheckUseTarget(int mask);

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    std::string m_strTooltip;
    ListenerRegistry<IChangeListener> m_ItemListeners;
    ListenerRegistry<IValueListener> m_MoneyListeners;
    ListenerRegistry<IValueListener> m_GoldListeners;
    ListenerRegistry<IValueListener> m_SilverListeners;
    SBagSlot m_Slots[kSlotCount];
    int32_t m_nMoney = 0;
    int32_t m_nCapacity = 0;
    int32_t m_nGold = 0;
    int32_t m_nSilver = 0;
    UseRefusal m_UseRefusal;
};
