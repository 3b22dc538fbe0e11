// The account item bar and the vehicle item bar.
#pragma once
#include <cstdint>
#include <vector>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class ItemTooltip;

class CUIDataAccountItemBar {
public:
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // Empties the list when it had been filled.
    void ClearIfLoaded() {
        if (!m_bLoaded)
            return;
        m_Entries.clear();
        m_bLoaded = 0;
    }

    CIDParseTool* GetTables() const { return m_pTables; }
    std::vector<SBagSlot> m_Entries;
    int32_t m_bLoaded = 0;

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class VehicleItemBar {
public:
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // No vehicle, bar and parts empty, nothing loaded or ridden.
    void Clear() {
        m_nVehicle = -1;
        m_Bar.clear();
        m_Parts.clear();
        m_bLoaded = m_bPartsLoaded = m_bRiding = 0;
    }

    CIDParseTool* GetTables() const { return m_pTables; }
    int32_t m_nVehicle = -1;
    std::vector<SBagSlot> m_Bar;
    std::vector<int32_t> m_Parts;
    int32_t m_bLoaded = 0;
    int32_t m_bPartsLoaded = 0;
    int32_t m_bRiding = 0;

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};
