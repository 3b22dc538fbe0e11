// The item mall's pages and the special mall's goods.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "client/data/SBagSlot.h"

class CIDParseTool;
class CPlayerData;
class ItemTooltip;

class StoreBarData {
public:
    void Bind(CIDParseTool* tables) { m_pTables = tables; }
    // Every loaded page emptied and marked not loaded.
    void ClearAll() { m_Pages.clear(); }

    CIDParseTool* GetTables() const { return m_pTables; }
    std::map<int32_t, std::vector<SBagSlot>> m_Pages;

private:
    CIDParseTool* m_pTables = nullptr;
};

class SpecialMallGoods {
public:
    enum { kColumns = 4 };

    // Nulls unbind.
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip, CPlayerData* player, CPlayerData* owner) {
        m_pTables = tables;
        m_pTooltip = tooltip;
        m_pPlayer = player;
        m_pOwner = owner;
    }
    // The four columns emptied, the state -1.
    void Clear() {
        for (auto& column : m_Columns) column.clear();
        m_nState = -1;
    }

    CIDParseTool* GetTables() const { return m_pTables; }
    int GetState() const { return m_nState; }
    std::vector<SBagSlot> m_Columns[kColumns];

private:
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
    CPlayerData* m_pPlayer = nullptr;
    CPlayerData* m_pOwner = nullptr;
    int32_t m_nState = -1;
};
