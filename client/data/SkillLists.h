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

class SkillList {
public:
    // 0, unbound, when any pointer is null.
    int Init(CIDParseTool* tables, CPlayerData::LevelMap* levels, ItemTooltip* tooltip);
    void Unbind() { Init(nullptr, nullptr, nullptr); }
    // The four lists emptied.
    void Clear();

    CPlayerData::LevelMap* GetLevels() const { return m_pLevels; }
    std::vector<SSkillEntry> m_Lists[4];

private:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData::LevelMap* m_pLevels = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class MagicList {
public:
    int Init(CIDParseTool* tables, CPlayerData::LevelMap* levels, ItemTooltip* tooltip);
    void Unbind() { Init(nullptr, nullptr, nullptr); }
    // The three lists emptied.
    void Clear();

    CPlayerData::LevelMap* GetLevels() const { return m_pLevels; }
    std::vector<SSkillEntry> m_Lists[3];

private:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData::LevelMap* m_pLevels = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};
