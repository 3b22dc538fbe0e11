/*
 * Keeps pet records with their skills and the two containers that own them, a list and a bank.
 * CPetRecord::Init ties a record to the tables; packed words from the caller then fill its skill
 * slots and skill levels. CheckSkill tells whether the next level may be learned, LearnSkillLevel
 * applies it, and BuildSkillTip shows the same requirements as text. PetList tracks the shown and
 * the fighting pet by index, while PetBankData has fixed places, each with a selected flag. Tables
 * and tooltip builder are borrowed and must outlive the records.
 */
#include "client/data/PetModels.h"

#include <cstring>
#include <string>

#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/ItemTooltip.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/UiLookups.h"

namespace {

const char kSkillNameColour[] = "#65298";
const char kNormalColour[] = "#65535";
const char kUnmetColour[] = "#63488";

// One tip line, cut as a 260-byte line buffer would cut it.
template <class... A>
std::string Line(const char* format, const A&... args) {
    char line[260];
    ekFormatTo(line, sizeof line, format, args...);
    return line;
}

// A prerequisite word: level in the high, skill id in the low half. False
// (logged) for a level outside 1 to 10.
bool ReadPrerequisite(int32_t word, int* skill, int* level) {
    *level = int(uint32_t(word) >> 16);
    *skill = int(uint32_t(word) & 0xFFFFu);
    // The word 0x00030012 splits into level 3 and skill 18. Both outputs are already written when
    // this fails, so callers must go by the return value.
    if (*level < 1 || *level > CPetRecord::kMaxSkillLevel) {
        ekReport(kLevelError, "错误的宠物技能等级要求, 等级%d", *level);
        return false;
    }
    return true;
}

}  // namespace

int PetLevelExp(int level) { return GetLevelTableValue(level); }

int PetLearnExpTable(int level) {
    static const int32_t kFirst[77] = {
        10,    20,    30,    40,    50,    70,    90,    110,   130,   150,   170,   190,   210,   230,   250,   270,
        300,   330,   380,   430,   480,   530,   600,   670,   750,   840,   950,   1060,  1190,  1260,  1330,  1410,
        1500,  1600,  1700,  1800,  1910,  2020,  2150,  2370,  2610,  2870,  3150,  3290,  3430,  3570,  3690,  3810,
        3910,  4100,  4510,  4730,  4960,  5460,  5730,  6000,  6600,  6930,  7260,  7990,  8390,  8790,  9670,
        10180, 10690, 11860, 12550, 13230, 14820, 15740, 16670, 18840, 20110, 21380, 24370, 26140, 27910};
    // Levels outside the table cost 0, so a caller must not take 0 for a real step.
    if (level < 0 || level >= CPetRecord::kLearningStops)
        return 0;
    if (level < 77)
        return kFirst[level];
    // The list ends with 27910 at level 76, and straight lines take over: 77 gives 32100, 99 gives
    // 124280, 100 gives 130000 and 120 gives 245000.
    if (level < 100)
        return 32100 + 4190 * (level - 77);
    if (level < 120)
        return 130000 + 5720 * (level - 100);
    return 245000 + 6320 * (level - 120);
}

void CPetRecord::Init(int petId, const CIDParseTool* tables, ItemTooltip* tooltip) {
    // Skills go first, so a record used again for another pet starts without the old one's.
    ClearSkillSlots();
    m_SkillLevels.clear();
    m_nPetId = petId;
    m_nValue8 = 0;
    m_nLearnLevel = m_nSkillPoints = 0;
    m_nLearnExp = 0;
    m_dGrowth = 0;
    m_nValue32 = m_nExp = m_nValue40 = 0;
    m_nMaxHP = m_nHP = m_nMaxMP = m_nMP = 0;
    m_wValue60 = m_wValue62 = 0;
    m_nLevel = 0;
    std::memset(m_wValues, 0, sizeof m_wValues);
    std::memset(m_btValues, 0, sizeof m_btValues);
    std::memset(m_szName, 0, sizeof m_szName);
    m_pTables = tables;
    m_pTooltip = tooltip;
    m_SkillSlots.reserve(kMaxSkillSlots);
    // Without tables the pet info is null and the image id -1; SetSkillSlot then stores no entry.
    m_pPetInfo = tables ? tables->GetPetInfo(petId) : nullptr;
    m_nImageId = tables ? tables->GetMonsterImgID(petId) : -1;
}

void CPetRecord::SetSkillSlot(int index, uint32_t packed) {
    // Slots are not added here. ClearSkillSlotsFrom has to size the list first, or the word is
    // dropped.
    if (index < 0 || size_t(index) >= m_SkillSlots.size())
        return;
    // Emptied before the lookup, so an unknown id or level leaves an empty slot and not the old
    // skill.
    m_SkillSlots[size_t(index)].reset();
    if (!m_pTables)
        return;
    // Id in the high half and level in the low, the reverse of the words in SetSkillLevels:
    // 0x00120003 is id 18 at level 3 here.
    const int id = int(packed >> 16), level = int(packed & 0xFFFFu);
    // Pets of type 2, and those without pet info, take their slots from the skill table; the
    // others use the magic table.
    const bool skills = !m_pPetInfo || m_pPetInfo->petType == 2;
    const std::string* name = nullptr;
    const std::string* icon = nullptr;
    if (skills) {
        if (const SSkillInfo* skill = m_pTables->GetSkillInfo(id, level)) {
            name = &skill->name;
            icon = &skill->icon;
        }
    } else if (const SMagicInfo* magic = m_pTables->GetMagicInfo(id, level)) {
        name = &magic->name;
        icon = &magic->icon;
    }
    if (!name)
        return;
    auto entry = std::make_unique<SSkillEntry>();
    entry->m_nId = id;
    entry->m_nLevel = level;
    entry->m_strName = *name;
    entry->m_strIcon = "UIGame\\Icon\\" + *icon + ".mgff";
    if (m_pTooltip) {
        // The builder is shared with other slots and pets, so it is reset before the lines for
        // this one are added.
        m_pTooltip->Reset();
        if (skills)
            m_pTooltip->AddSkillLevelLines(id, level);
        else
            m_pTooltip->AddMagicLevelLines(id, level);
        entry->m_strTooltip = m_pTooltip->GetText();
    }
    m_SkillSlots[size_t(index)] = std::move(entry);
}

// Does more than clear: a larger n adds empty slots, a smaller one drops those from n on, and a
// negative n counts as 0.
void CPetRecord::ClearSkillSlotsFrom(int n) { m_SkillSlots.resize(size_t(n < 0 ? 0 : n)); }

void CPetRecord::SetSkillLevels(const uint32_t* words, int count) {
    // Cleared before the null test, so null words leave the pet with no learned skills.
    m_SkillLevels.clear();
    if (!words)
        return;
    const int n = count < kMaxLevelWords ? count : int(kMaxLevelWords);
    for (int i = 0; i < n; ++i) {
        const uint32_t word = words[i];
        // The bounds allow levels 1 to 10 in the high half with any skill id in the low:
        // 0x00030012 is skill 18 at level 3. A bad word is logged and skipped, and the rest are
        // still read.
        if (word < 0x10000u || word > 0xAFFFFu) {
            ekReport(kLevelError, "第%d只宠物的技能%d等级%d越界", m_nPetId, int(word & 0xFFFFu), int(word >> 16));
            continue;
        }
        const int skill = int(word & 0xFFFFu);
        // emplace keeps the first level of a repeated skill; the later one is only logged.
        if (!m_SkillLevels.emplace(skill, int(word >> 16)).second)
            ekReport(kLevelError, "第%d只宠物的技能%d出现重复", m_nPetId, skill);
    }
}

void CPetRecord::LearnSkillLevel(int skillId) {
    // Tests no requirements itself; that is the job of CheckSkill beforehand. A skill not yet
    // known starts at level 1, and the points do not fall below 0.
    auto found = m_SkillLevels.find(skillId);
    if (found == m_SkillLevels.end())
        m_SkillLevels.emplace(skillId, 1);
    else if (found->second < kMaxSkillLevel)
        ++found->second;
    if (m_nSkillPoints > 0)
        --m_nSkillPoints;
}

int CPetRecord::GetSkillLevel(int skillId) const {
    const auto found = m_SkillLevels.find(skillId);
    return found == m_SkillLevels.end() ? 0 : found->second;
}

const SSkillEntry* CPetRecord::GetSkillSlot(int index) const {
    return index >= 0 && size_t(index) < m_SkillSlots.size() ? m_SkillSlots[size_t(index)].get() : nullptr;
}

int CPetRecord::CheckSkill(int skillId, int atMaximum) const {
    const auto found = m_SkillLevels.find(skillId);
    // A negative level would make the index next - 1 below negative: -1 gives next 0 and index -1.
    if (found != m_SkillLevels.end() && found->second < 0) {
        ekReport(kLevelError, "宠物技能等级越界技能%d, 等级%d", skillId, found->second);
        return 0;
    }
    const int next = found == m_SkillLevels.end() ? 1 : found->second + 1;
    // The caller chooses the answer for a skill that has no next level. This return also keeps the
    // index into the levels within range.
    if (next > kMaxSkillLevel)
        return atMaximum;
    const SPetSkillInfo* info = m_pTables ? m_pTables->GetPetSkill(skillId) : nullptr;
    if (!info) {
        ekReport(kLevelError, "发现无法解析的宠物技能ID: %d", skillId);
        return 0;
    }
    // levels[0] describes level 1, so a skill known at 3 is tested against levels[3], the block
    // for level 4.
    const SPetSkillLevel& block = info->levels[next - 1];
    if (m_nLevel < block.requirementA || m_nLearnLevel < block.requirementB)
        return 0;
    for (int32_t word : block.prerequisites) {
        // A word of 0 or less ends the list. A malformed word is merely skipped and does not block
        // learning.
        if (word <= 0)
            break;
        int skill = 0, level = 0;
        if (!ReadPrerequisite(word, &skill, &level))
            continue;
        if (GetSkillLevel(skill) < level)
            return 0;
    }
    return 1;
}

const char* CPetRecord::BuildSkillTip(int skillId) const {
    // Shared by all records: the returned pointer is good only until the next call, whichever pet
    // makes it, so callers that keep the text must copy it.
    static std::string tip;
    tip.clear();
    const SPetSkillInfo* info = m_pTables ? m_pTables->GetPetSkill(skillId) : nullptr;
    if (!info) {
        ekReport(kLevelError, "发现无法解析的宠物技能%d", skillId);
        return nullptr;
    }
    // What level `next` needs of this pet, each line red while unmet.
    auto requirements = [this, &info](int next) {
        // Makes the same comparisons as CheckSkill. A change to one needs the same change in the
        // other, or the red lines will no longer match what can be learned.
        const SPetSkillLevel& block = info->levels[next - 1];
        std::string lines;
        if (block.requirementB > 0)
            lines += (m_nLearnLevel < block.requirementB ? kUnmetColour : kNormalColour) +
                     Line("%s %d%s\n", GAME_TEXT("STR_TRAINING_REQ_LEVEL"), block.requirementB, GAME_TEXT("STR_P_LEVEL"));
        if (block.requirementA > 0)
            lines += (m_nLevel < block.requirementA ? kUnmetColour : kNormalColour) +
                     Line("%s %d%s\n", GAME_TEXT("STR_P_REQ_PET_LEVEL"), block.requirementA, GAME_TEXT("STR_P_LEVEL"));
        for (int32_t word : block.prerequisites) {
            if (word <= 0)
                break;
            int skill = 0, level = 0;
            if (!ReadPrerequisite(word, &skill, &level))
                continue;
            const SPetSkillInfo* other = m_pTables->GetPetSkill(skill);
            const char* name = other ? other->name.c_str() : GAME_TEXT("STR_UNKNOW_SKILL");
            lines += (GetSkillLevel(skill) < level ? kUnmetColour : kNormalColour) +
                     Line("%s %s %d%s\n", GAME_TEXT("STR_REQUEST"), name, level, GAME_TEXT("STR_P_LEVEL"));
        }
        return lines;
    };

    tip = kSkillNameColour + info->name + "\n";
    const int known = GetSkillLevel(skillId);
    // An unlearned skill is shown as level 1 with what that level requires.
    if (known < 1) {
        tip += kNormalColour + Line("%s%d\n", GAME_TEXT("STR_LEVEL"), 1);
        tip += requirements(1);
        tip += kNormalColour + info->levels[0].text;
    } else if (known < kMaxSkillLevel) {
        tip += kNormalColour + Line("%s%d\n", GAME_TEXT("STR_LEVEL"), known);
        // With level 3 known this is levels[2], the current text; the requirements are then those
        // of level 4, and levels[3] gives its text.
        tip += info->levels[known - 1].text + "\n";
        tip += std::string(GAME_TEXT("STR_NEXT_LEVEL")) + "\n";
        tip += requirements(known + 1);
        tip += kNormalColour + info->levels[known].text;
    } else {
        tip += kNormalColour + Line("%s%d\n", GAME_TEXT("STR_LEVEL"), int(kMaxSkillLevel));
        tip += info->levels[kMaxSkillLevel - 1].text;
    }
    return tip.c_str();
}

CPetRecord* PetList::AddPet(int petId) {
    if (IsFull())
        return nullptr;
    // The list holds pointers to records, so the one returned stays valid when more pets are
    // added, until RemoveAt or Clear destroys it.
    m_Pets.push_back(std::make_unique<CPetRecord>());
    m_Pets.back()->Init(petId, m_pTables, m_pTooltip);
    return m_Pets.back().get();
}

void PetList::Clear() {
    m_Pets.clear();
    m_Pets.shrink_to_fit();
    // Both are indexes into the list, so they have to be reset with it.
    m_nShown = m_nFight = -1;
}

void PetList::RemoveAt(int index) {
    if (index < 0 || size_t(index) >= m_Pets.size())
        return;
    // Keeps both indexes on the same pets after the erase: removing 1 turns a kept 3 into 2, and a
    // kept 1 into -1.
    for (int32_t* kept : {&m_nShown, &m_nFight}) {
        if (*kept == index)
            *kept = -1;
        else if (*kept > index)
            --*kept;
    }
    m_Pets.erase(m_Pets.begin() + index);
}

CPetRecord* PetList::GetAt(int index) const {
    return index >= 0 && size_t(index) < m_Pets.size() ? m_Pets[size_t(index)].get() : nullptr;
}

void PetBankData::SetCapacity(int places) {
    const size_t n = size_t(places < 0 ? 0 : places > kMaxPlaces ? int(kMaxPlaces) : places);
    // Pets in places below the new size stay; shrinking destroys those beyond it. Even a size of 0
    // counts as received.
    m_Places.resize(n);
    m_bReceived = 1;
}

CPetRecord* PetBankData::CreateAt(int index, int petId) {
    Place* place = PlaceAt(index);
    // An occupied place is refused rather than overwritten; RemoveAt has to free it first.
    if (!place || place->pet)
        return nullptr;
    place->pet = std::make_unique<CPetRecord>();
    place->pet->Init(petId, m_pTables, m_pTooltip);
    place->selected = 0;
    return place->pet.get();
}

CPetRecord* PetBankData::GetAt(int index) const {
    const Place* place = PlaceAt(index);
    return place ? place->pet.get() : nullptr;
}

CPetRecord* PetBankData::GetAtAndFlag(int index) {
    Place* place = PlaceAt(index);
    if (!place || !place->pet)
        return nullptr;
    // Marks the place so that GetFlagged will return its pet from now on; RemoveAt and CreateAt
    // take the mark away.
    place->selected = 1;
    return place->pet.get();
}

CPetRecord* PetBankData::GetFlagged(int index) const {
    const Place* place = PlaceAt(index);
    return place && place->selected ? place->pet.get() : nullptr;
}

void PetBankData::RemoveAt(int index) {
    if (Place* place = PlaceAt(index)) {
        place->pet.reset();
        place->selected = 0;
    }
}

void PetBankData::Clear() {
    m_Places.clear();
    m_Places.shrink_to_fit();
    // Room for the largest bank is set aside again, so SetCapacity, which caps at the same number,
    // need not reallocate.
    m_Places.reserve(kMaxPlaces);
    m_bReceived = 0;
}
