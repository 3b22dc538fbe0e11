// The learned skills and magics as the skill book lists them, rebuilt from
// the level maps of the player data and the skill and magic tables; and
// the study lists an NPC's teach list packet fills for the study dialog.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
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

// Learned entries split into Lists lists (numbered from 1) by category.
template <int Lists>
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
    // Null for another list number or an index outside the list.
    SSkillEntry* GetEntry(int list, int index) {
        if (list < 1 || list > Lists || index < 0 || size_t(index) >= m_Lists[list - 1].size())
            return nullptr;
        return &m_Lists[list - 1][size_t(index)];
    }
    // The entries of a list; 0 for another list number.
    int Count(int list) const { return list >= 1 && list <= Lists ? int(m_Lists[list - 1].size()) : 0; }

    CIDParseTool* GetTables() const { return m_pTables; }
    CPlayerData::LevelMap* GetLevels() const { return m_pLevels; }
    ItemTooltip* GetTooltip() const { return m_pTooltip; }
    std::vector<SSkillEntry> m_Lists[Lists];

protected:
    CIDParseTool* m_pTables = nullptr;
    CPlayerData::LevelMap* m_pLevels = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class SkillList : public LearnedList<4> {
public:
    // Skill categories 1, 2 -> list 1; 3, 4 -> 2; 5 -> 3; 6 -> 4; 0 none.
    static int ListOfCategory(int category);
    // Refills every list from the player's skill levels in id order;
    // skills the table lacks are left out.
    void Rebuild();
};

class MagicList : public LearnedList<3> {
public:
    // Magic categories 1 -> list 1; 2, 3, 5 -> 2; 4 -> 3; 0 none.
    static int ListOfCategory(int category);
    void Rebuild();
};

// One learnable skill or magic of an NPC's teach list.
struct SStudyEntry {
    int32_t m_nId = 0;
    int32_t m_nLevel = 0;  // the level that would be learned
    int32_t m_nMoney = 0;
    int32_t m_nPotential = 0;
    int32_t m_nRequiredLevel = 0;
    int32_t m_bSkill = 0;  // 1 a skill, 0 a magic
    int32_t m_nGroup = 0;
    std::string m_strName;
    std::string m_strLevelText;
    std::string m_strTooltip;
};

struct SStudyGroup {
    std::vector<std::unique_ptr<SStudyEntry>> m_Entries;
    char m_szName[100] = {};
};

// The group's first entry of an id removed (the rest close up).
void RemoveEntryById(SStudyGroup& group, int id);
int IndexOfEntryById(const SStudyGroup& group, int id);  // -1 when none
SStudyEntry* PtrVectorAt(const SStudyGroup& group, int index);  // null outside

// A study list: the entries of a teach list packet, kept in groups by the
// category of their skill or magic.
class StudyItemBase {
public:
    // The three values are the study dialog's own; the list only keeps them.
    StudyItemBase(CIDParseTool* tables, ItemTooltip* tooltip, int groupCount, void* ref1, void* ref2, void* ref3);
    virtual ~StudyItemBase();

    // Takes the entry; the base lists nothing.
    virtual void AddEntry(std::unique_ptr<SStudyEntry> entry);
    virtual SStudyEntry* FindEntry(int id);
    // The teach list packet as received (frame header included); entries
    // the packet does not hold whole are dropped.
    virtual void LoadFromPacket(const unsigned char* packet, size_t size);

    int GetGroupCount() const { return int(m_Groups.size()); }
    SStudyGroup* GetGroup(int index) { return index >= 0 && size_t(index) < m_Groups.size() ? &m_Groups[size_t(index)] : nullptr; }
    const char* GetTitle() const { return m_szTitle; }
    int32_t GetListId() const { return m_nListId; }
    void* GetRef(int n) const { return n >= 0 && n < 3 ? m_pRefs[n] : nullptr; }

protected:
    void SetNames(const char* title, const char* const* groupNames);

    std::vector<SStudyGroup> m_Groups;
    char m_szTitle[100] = {};
    CIDParseTool* m_pTables;
    ItemTooltip* m_pTooltip;
    int32_t m_nListId = 0;
    void* m_pRefs[3];
};

class SkillTipItem : public StudyItemBase {
public:
    SkillTipItem(CIDParseTool* tables, ItemTooltip* tooltip, void* ref1 = nullptr, void* ref2 = nullptr,
                 void* ref3 = nullptr);
    // Title and the four group names.
    void Init();
    void AddEntry(std::unique_ptr<SStudyEntry> entry) override;
    SStudyEntry* FindEntry(int id) override;

    // Skill categories 1, 2 -> group 0; 3, 4 -> 1; 5 -> 2; 6 -> 3; else -1.
    static int SkillKindToCategory(int category);
    // The level text and the tooltip of an entry, by its skill flag.
    static void BuildLevelText(SStudyEntry* entry, ItemTooltip* tooltip);
};

class MagicTipItem : public StudyItemBase {
public:
    MagicTipItem(CIDParseTool* tables, ItemTooltip* tooltip, void* ref1 = nullptr, void* ref2 = nullptr,
                 void* ref3 = nullptr);
    void Init();
    void AddEntry(std::unique_ptr<SStudyEntry> entry) override;
    SStudyEntry* FindEntry(int id) override;

    // Magic categories 1 -> group 0; 2, 3 -> 1; 4 -> 2; else (5 too) -1.
    static int MagicKindToGroup(int category);
};
