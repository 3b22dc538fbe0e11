// The own character's ten equipment slots, bound to the resource tables
// and the tooltip builder.
#pragma once
#include "client/data/SBagSlot.h"

class CIDParseTool;
class ItemTooltip;

class CPlayerEquip {
public:
    enum { kSlotCount = 10 };

    // Always 1.
    int Init(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        return 1;
    }
    void Release() {
        m_pTables = nullptr;
        m_pTooltip = nullptr;
        ClearViews();
    }
    // Every slot free.
    void ClearViews() {
        for (SBagSlot& slot : m_Slots) slot.Clear();
    }

    SBagSlot* GetSlotRecord(int index) { return index >= 0 && index < kSlotCount ? &m_Slots[index] : nullptr; }
    CIDParseTool* GetTables() const { return m_pTables; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    SBagSlot m_Slots[kSlotCount];
};
