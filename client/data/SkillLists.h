// The learned skills and magics as the skill book lists them, built from
// the level maps of the player data and the skill and magic tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/CPlayerData.h"

class CIDParseTool;
class ItemTooltip;

struct SSkillEntry {
    int32_t m_nId = 0;
    int32_t m_nLevel = 0;
    std::string m_strName;
    std::string m_strIcon;
    std::string m_strTooltip;
};

// A list of learned entries split into Count lists by category.
template <int Count>
class LearnedList {
public:
    // 0, unbound, when any pointer is null.
    int Init(CIDParseTool* tables, CPlayerData::LevelMap* levels, ItemTooltip* tooltip) {
        const bool all = tables && levels && tooltip;
        m_pTables = all ? tables : nullptr;
        m_pLevels = all ? levels : nullptr;
        m_pTooltip = all ? tooltip : nullptr;
        return all ? 1 : 0;
    }
    void Unbind() { Init(nullptr, nullptr, nullptr); }
    // Every list emptied.
    void Clear() {
        for (auto& list : m_Lists) list.clear();
    }

    CIDParseTool* GetTables() const { return m_pTables; }
    CPlayerData::LevelMap* GetLevels() const { return m_pLevels; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }
    std::vector<SSkillEntry> m_Lists[Count];

private:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData::LevelMap* m_pLevels = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class SkillList : public LearnedList<4> {};
class MagicList : public LearnedList<3> {};
