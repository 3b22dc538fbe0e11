#include "client/data/SkillLists.h"

int SkillList::Init(CIDParseTool* tables, CPlayerData::LevelMap* levels, ItemTooltip* tooltip) {
    const bool all = tables && levels && tooltip;
    m_pTables = all ? tables : nullptr;
    m_pLevels = all ? levels : nullptr;
    m_pTooltip = all ? tooltip : nullptr;
    return all ? 1 : 0;
}

void SkillList::Clear() {
    for (auto& list : m_Lists) list.clear();
}

int MagicList::Init(CIDParseTool* tables, CPlayerData::LevelMap* levels, ItemTooltip* tooltip) {
    const bool all = tables && levels && tooltip;
    m_pTables = all ? tables : nullptr;
    m_pLevels = all ? levels : nullptr;
    m_pTooltip = all ? tooltip : nullptr;
    return all ? 1 : 0;
}

void MagicList::Clear() {
    for (auto& list : m_Lists) list.clear();
}
