/*
 * Turns the player's level maps into the lists of learned skills and magics, and a teach list
 * packet into grouped study entries. Each Rebuild empties its lists, then looks up every id and
 * level in the tables and files a copy with its tooltip text. LoadFromPacket reads, names and
 * describes each study entry before handing it to the virtual AddEntry, where the derived class
 * picks a group or drops it. One tooltip builder serves entry after entry, so it is reset before
 * each text.
 */
#include "client/data/SkillLists.h"

#include <algorithm>

#include "base/ekFormat.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/text/GameString.h"
#include "ui/text/wsTextCopy.h"

namespace {

// Icon paths stay within the 260 bytes of a path.
std::string IconPath(const std::string& icon) {
    std::string path = "UIGame\\Icon\\" + icon + ".mgff";
    // 259 characters leave room for the closing null; a longer path loses its end, the extension
    // first.
    if (path.size() > 259)
        path.resize(259);
    return path;
}

// Fills an entry from its table record and adds a copy to its list.
template <class Info, class List>
void AddLearned(List& lists, int listNumber, const Info& info, int id, int level, std::string tooltip) {
    // List 0 stands for a category without a list. The others count from 1, so list 1 is stored at
    // m_Lists[0].
    if (listNumber < 1)
        return;
    SSkillEntry entry;
    entry.m_nId = id;
    entry.m_nLevel = level;
    if (!info.name.empty())
        entry.m_strName = info.name;
    if (!info.icon.empty())
        entry.m_strIcon = IconPath(info.icon);
    entry.m_strTooltip = std::move(tooltip);
    lists[listNumber - 1].push_back(std::move(entry));
}

}  // namespace

int SkillList::ListOfCategory(int category) {
    switch (category) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
    }
}

void SkillList::Rebuild() {
    // Clearing destroys the old entries, so pointers from GetEntry, and icon or tooltip text taken
    // from them, don't outlive a rebuild. An unbound list ends up empty.
    Clear();
    // The tooltip needs no test of its own, since Init binds all three pointers or none.
    if (!m_pTables || !m_pLevels)
        return;
    for (const auto& level : *m_pLevels) {
        const SSkillInfo* info = m_pTables->GetSkillInfo(level.first, level.second);
        if (!info)
            continue;
        m_pTooltip->Reset();
        m_pTooltip->AddSkillLevelLines(level.first, level.second);
        AddLearned(m_Lists, ListOfCategory(info->category), *info, level.first, level.second, m_pTooltip->GetText());
    }
}

int MagicList::ListOfCategory(int category) {
    switch (category) {
    case 1: return 1;
    case 2: case 3: case 5: return 2;
    case 4: return 3;
    default: return 0;
    }
}

// Works as SkillList::Rebuild does, with the magic table and its three lists.
void MagicList::Rebuild() {
    Clear();
    if (!m_pTables || !m_pLevels)
        return;
    for (const auto& level : *m_pLevels) {
        const SMagicInfo* info = m_pTables->GetMagicInfo(level.first, level.second);
        if (!info)
            continue;
        m_pTooltip->Reset();
        m_pTooltip->AddMagicLevelLines(level.first, level.second);
        AddLearned(m_Lists, ListOfCategory(info->category), *info, level.first, level.second, m_pTooltip->GetText());
    }
}

void RemoveEntryById(SStudyGroup& group, int id) {
    const auto it = std::find_if(group.m_Entries.begin(), group.m_Entries.end(),
                                 [id](const std::unique_ptr<SStudyEntry>& e) { return e->m_nId == id; });
    // Erasing destroys the entry and lowers the index of those behind it. Pointers to the other
    // entries stay good, because the vector holds only their owning pointers.
    if (it != group.m_Entries.end())
        group.m_Entries.erase(it);
}

int IndexOfEntryById(const SStudyGroup& group, int id) {
    for (size_t i = 0; i < group.m_Entries.size(); ++i)
        if (group.m_Entries[i]->m_nId == id)
            return int(i);
    return -1;
}

// Takes the -1 of IndexOfEntryById as well, so the two can be chained, as FindEntry does.
SStudyEntry* PtrVectorAt(const SStudyGroup& group, int index) {
    return index >= 0 && size_t(index) < group.m_Entries.size() ? group.m_Entries[size_t(index)].get() : nullptr;
}

// The number of groups is fixed here; a negative count gives none.
StudyItemBase::StudyItemBase(CIDParseTool* tables, ItemTooltip* tooltip, int groupCount, void* ref1, void* ref2,
                             void* ref3)
    : m_Groups(size_t(std::max(groupCount, 0))), m_pTables(tables), m_pTooltip(tooltip), m_pRefs{ref1, ref2, ref3} {}

StudyItemBase::~StudyItemBase() = default;

void StudyItemBase::AddEntry(std::unique_ptr<SStudyEntry>) {}

SStudyEntry* StudyItemBase::FindEntry(int) { return nullptr; }

void StudyItemBase::SetNames(const char* title, const char* const* groupNames) {
    wsCopyText(m_szTitle, sizeof m_szTitle, title);
    // groupNames must hold at least one name for each group, as its length is not passed.
    for (size_t i = 0; i < m_Groups.size(); ++i)
        wsCopyText(m_Groups[i].m_szName, sizeof m_Groups[i].m_szName, groupNames[i]);
}

// The groups are not emptied first, so a second packet adds to the entries already there.
void StudyItemBase::LoadFromPacket(const unsigned char* packet, size_t size) {
    if (!packet)
        return;
    // Offsets count from the frame header at the start of the buffer.
    PacketReader reader(packet, size);
    int32_t listId = 0;
    uint16_t count = 0;
    uint8_t isSkill = 0;
    // The list id is at offset 4, the count at 8, the skill flag at 10 and a skipped byte at 11,
    // so the entries start at 12. The id is kept even when the rest of this header is cut short.
    if (!reader.Seek(4) || !reader.I32(&listId))
        return;
    m_nListId = listId;
    if (!reader.U16(&count) || !reader.U8(&isSkill) || !reader.Skip(1))
        return;
    for (uint16_t n = 0; n < count; ++n) {
        int32_t money = 0, potential = 0, id = 0;
        uint16_t requiredLevel = 0;
        uint8_t level = 0;
        // An entry takes 4 + 4 + 4 + 2 + 1 + 1 = 16 bytes. With a count of 3 in a 50-byte packet,
        // the 38 bytes after the header hold two entries; the third ends the loop and the first
        // two stay.
        if (!reader.I32(&money) || !reader.I32(&potential) || !reader.I32(&id) || !reader.U16(&requiredLevel) ||
            !reader.U8(&level) || !reader.Skip(1))
            break;
        auto entry = std::make_unique<SStudyEntry>();
        entry->m_nId = id;
        entry->m_nLevel = level;
        entry->m_nMoney = money;
        entry->m_nPotential = potential;
        entry->m_nRequiredLevel = requiredLevel;
        entry->m_bSkill = isSkill;
        // The packet has one flag for all its entries, so a list is wholly skills or wholly
        // magics. An id missing from the table still gets a placeholder name.
        if (isSkill) {
            const SSkillInfo* info = m_pTables ? m_pTables->GetSkillInfo(id, level) : nullptr;
            entry->m_strName = info && !info->name.empty() ? info->name : std::string("未知");
        } else {
            const SMagicInfo* info = m_pTables ? m_pTables->GetMagicInfo(id, level) : nullptr;
            entry->m_strName = info && !info->name.empty() ? info->name : std::string(GAME_TEXT("STR_P_UNKONW"));
        }
        // The texts must be built before AddEntry, which takes ownership and may destroy the
        // entry.
        SkillTipItem::BuildLevelText(entry.get(), m_pTooltip);
        AddEntry(std::move(entry));
    }
}

SkillTipItem::SkillTipItem(CIDParseTool* tables, ItemTooltip* tooltip, void* ref1, void* ref2, void* ref3)
    : StudyItemBase(tables, tooltip, 4, ref1, ref2, ref3) {
    Init();
}

void SkillTipItem::Init() {
    // Four names, to match the four groups the constructor asks of the base.
    const char* const groups[] = {GAME_TEXT("STR_SKILL_1"), GAME_TEXT("STR_SKILL_2"), GAME_TEXT("STR_SKILL_3"),
                                  GAME_TEXT("STR_SKILL_4")};
    SetNames(GAME_TEXT("STR_SKILL"), groups);
}

// Groups count from 0 and lists from 1, so category 5 gives list 3 and group 2, and an unlisted
// category gives -1.
int SkillTipItem::SkillKindToCategory(int category) { return SkillList::ListOfCategory(category) - 1; }

void SkillTipItem::AddEntry(std::unique_ptr<SStudyEntry> entry) {
    const SSkillInfo* info = m_pTables ? m_pTables->GetSkillInfo(entry->m_nId, entry->m_nLevel) : nullptr;
    const int group = info ? SkillKindToCategory(info->category) : -1;
    if (group < 0)
        return;  // not listed
    entry->m_nGroup = group;
    m_Groups[size_t(group)].m_Entries.push_back(std::move(entry));
}

SStudyEntry* SkillTipItem::FindEntry(int id) {
    // The group is found from the level 1 record, while AddEntry used the entry's own level. An
    // entry is found only when both levels' categories lead to the same group.
    const SSkillInfo* info = m_pTables ? m_pTables->GetSkillInfo(id, 1) : nullptr;
    const int group = info ? SkillKindToCategory(info->category) : -1;
    return group < 0 ? nullptr : PtrVectorAt(m_Groups[size_t(group)], IndexOfEntryById(m_Groups[size_t(group)], id));
}

// Static and driven by the entry's flag, so it serves magics too. Without a tooltip builder the
// level text is still set and the tooltip text left alone.
void SkillTipItem::BuildLevelText(SStudyEntry* entry, ItemTooltip* tooltip) {
    if (!entry)
        return;
    const char* format = entry->m_bSkill ? GAME_TEXT("STR_SKILL_LEVEL") : GAME_TEXT("STR_MAGIC_LEVEL");
    entry->m_strLevelText = ekFormat(format, entry->m_nLevel);
    if (entry->m_strLevelText.size() > 255)
        entry->m_strLevelText.resize(255);
    if (!tooltip)
        return;
    tooltip->Reset();
    if (entry->m_bSkill)
        tooltip->AddSkillLevelLines(entry->m_nId, entry->m_nLevel);
    else
        tooltip->AddMagicLevelLines(entry->m_nId, entry->m_nLevel);
    entry->m_strTooltip = tooltip->GetText();
}

MagicTipItem::MagicTipItem(CIDParseTool* tables, ItemTooltip* tooltip, void* ref1, void* ref2, void* ref3)
    : StudyItemBase(tables, tooltip, 3, ref1, ref2, ref3) {
    Init();
}

void MagicTipItem::Init() {
    const char* const groups[] = {GAME_TEXT("STR_MAGIC_1"), GAME_TEXT("STR_MAGIC_2"), GAME_TEXT("STR_MAGIC_3")};
    SetNames(GAME_TEXT("STR_MAGIC"), groups);
}

// Category 5 has no group here, though MagicList files it in list 2, so the two mappings can't
// stand in for each other.
int MagicTipItem::MagicKindToGroup(int category) {
    switch (category) {
    case 1: return 0;
    case 2: case 3: return 1;
    case 4: return 2;
    default: return -1;
    }
}

void MagicTipItem::AddEntry(std::unique_ptr<SStudyEntry> entry) {
    const SMagicInfo* info = m_pTables ? m_pTables->GetMagicInfo(entry->m_nId, entry->m_nLevel) : nullptr;
    const int group = info ? MagicKindToGroup(info->category) : -1;
    // Returning destroys the entry, since this method already owns it.
    if (group < 0)
        return;
    entry->m_nGroup = group;
    m_Groups[size_t(group)].m_Entries.push_back(std::move(entry));
}

SStudyEntry* MagicTipItem::FindEntry(int id) {
    // As with skills, the level 1 record picks the group to search.
    const SMagicInfo* info = m_pTables ? m_pTables->GetMagicInfo(id, 1) : nullptr;
    const int group = info ? MagicKindToGroup(info->category) : -1;
    return group < 0 ? nullptr : PtrVectorAt(m_Groups[size_t(group)], IndexOfEntryById(m_Groups[size_t(group)], id));
}
