// The own character's ten equipment slots (slot 2 the weapon, slot 9 the
// mount), the position codes the server and the dialogs name them by, and
// the tooltips of the worn items.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class ItemTooltip;

// The code of a slot, -1 outside the table.
int IntVectorAt(const std::vector<int>& codes, int slot);

class CPlayerEquip {
public:
    enum { kSlotCount = 10, kWeaponSlot = 2, kMountSlot = 9 };

    // Always 1: binds and fills the position codes.
    int Init(CIDParseTool* tables, ItemTooltip* tooltip);
    void Release();
    // Every slot free.
    void ClearViews() {
        for (SBagSlot& slot : m_Slots) slot.Clear();
    }

    // 1 when the slot now holds the item; 0 for a slot outside 0..9, a
    // count of 0 or less (slot untouched) or an unknown item (logged).
    int SetSlot(int slot, int itemId, int count, int instance);
    // A count that reaches 0 or less frees the slot.
    void AddSlotCount(int slot, int delta);
    int GetSlotCount(int slot) const { return IsUsed(slot) ? m_Slots[slot].m_nCount : 0; }
    void DropSlotDetail(int slot);
    // The tooltip of a slot with its detail (valid until the next call);
    // otherwise the detail is asked of the server and null comes back.
    const char* GetSlotTooltip(int slot);
    // Request 70, once a second a slot.
    void RequestSlotDetail(int slot);

    // Position codes by slot: 0, 5, 10, 11, 12, 13, 14, 9, 4, 8.
    const std::vector<int>& GetPositionCodes() const { return m_Codes; }
    // -1 for a code no slot has.
    int GetSlotOfPosition(int code) const;
    // The weapon's kind as the bit the skills' weapon masks use; 1 when no
    // weapon is worn or it has no kind.
    int GetWeaponKindMask() const;

    SBagSlot* GetSlotRecord(int index) { return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr; }
    CIDParseTool* GetTables() const { return m_pTables; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }

private:
    bool IsUsed(int slot) const { return slot >= 0 && slot < kSlotCount && m_Slots[slot].IsUsed(); }

    SBagSlot m_Slots[kSlotCount];
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    std::string m_strTooltip;
    std::vector<int> m_Codes;
    std::map<int, int> m_CodeToSlot;
};
