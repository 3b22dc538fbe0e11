// The own character's pets (at most three, one shown and one fighting)
// and the pets deposited in the pet bank (at most six places).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/data/SkillLists.h"

class CIDParseTool;
class CPlayerData;
class ItemTooltip;
struct SPetInfo;

// The experience a pet needs to pass a level 1 to 69; 0 for level 70 and
// any other level.
int PetLevelExp(int level);
// The learning experience a pet needs to pass a learning level 0 to 209;
// 0 for 210 (the last) and any other level.
int PetLearnExpTable(int level);

class CPetRecord {
public:
    enum { kMaxSkillSlots = 5, kMaxSkillLevel = 10, kMaxLevelWords = 21, kLevelCap = 70, kLearningStops = 210 };

    CPetRecord() = default;
    ~CPetRecord() { ClearSkillSlots(); }

    // Zeroes the values, keeps the id and finds the pet's table row and
    // image; the tables answer the skill slots and tips, the tooltip
    // builder the slots' tooltips (either may be null).
    void Init(int petId, const CIDParseTool* tables, ItemTooltip* tooltip);

    // Every skill slot emptied; no places left.
    void ClearSkillSlots() { std::vector<std::unique_ptr<SSkillEntry>>().swap(m_SkillSlots); }
    // packed: the id in the high and the level in the low 16 bits. A pet
    // of type 2 (or without a table row) uses skills, others magics; an
    // (id, level) the table lacks leaves the place empty. An index
    // outside the places does nothing.
    void SetSkillSlot(int index, uint32_t packed);
    // The entries from n on deleted; n places, the new ones empty.
    void ClearSkillSlotsFrom(int n);
    // The level map rebuilt from the first min(count, 21) words, each
    // (level << 16 | skill id) with a level 1 to 10; others are logged.
    void SetSkillLevels(const uint32_t* words, int count);
    // One more level of a skill (a new one at 1, 10 stays), one skill
    // point spent when there is one.
    void LearnSkillLevel(int skillId);
    // 1 when the next level of the skill may be learned now.
    int CanLearnSkill(int skillId) const { return CheckSkill(skillId, 0); }
    // The same, but a skill at level 10 meets them.
    int MeetsSkillRequirements(int skillId) const { return CheckSkill(skillId, 1); }
    // The tip of a pet skill for this pet: its level, what the next level
    // needs and its description. One text shared by every call, valid
    // until the next; null for a skill the table lacks.
    const char* BuildSkillTip(int skillId) const;

    int GetSkillSlotCount() const { return int(m_SkillSlots.size()); }
    const CIDParseTool* GetTables() const { return m_pTables; }
    // Null for an empty place or an index outside them.
    const SSkillEntry* GetSkillSlot(int index) const;
    // 0 when the pet has not learned it.
    int GetSkillLevel(int skillId) const;

    int32_t m_nPetId = 0;
    int32_t m_nImageId = -1;  // -1 for ids outside 0 to 1999
    int32_t m_nValue8 = 0;
    int16_t m_nLearnLevel = 0;
    int16_t m_nSkillPoints = 0;
    int32_t m_nLearnExp = 0;  // never below 0
    double m_dGrowth = 0;     // shown as "????" below 1.0
    int32_t m_nValue32 = 0;
    int32_t m_nExp = 0;       // inside the current level
    int32_t m_nValue40 = 0;
    int32_t m_nMaxHP = 0;
    int32_t m_nHP = 0;
    int32_t m_nMaxMP = 0;
    int32_t m_nMP = 0;
    uint16_t m_wValue60 = 0;  // the maximum of value 62
    uint16_t m_wValue62 = 0;
    int16_t m_nLevel = 0;
    uint16_t m_wValues[14] = {};  // five attributes, then nine combat values
    uint8_t m_btValues[10] = {};  // ten resistances
    char m_szName[17] = {};
    const SPetInfo* m_pPetInfo = nullptr;
    std::map<int, int> m_SkillLevels;

    CPetRecord(const CPetRecord&) = delete;
    CPetRecord& operator=(const CPetRecord&) = delete;

private:
    int CheckSkill(int skillId, int atMaximum) const;

    std::vector<std::unique_ptr<SSkillEntry>> m_SkillSlots;
    const CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class PetList {
public:
    enum { kMaxPets = 3 };

    PetList() { m_Pets.reserve(kMaxPets); }
    ~PetList() { Clear(); }

    // Nulls unbind.
    void Bind(CPlayerData* player, CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pPlayer = player;
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // A new record initialised with the id; null when three pets are held.
    CPetRecord* AddPet(int petId);
    // Every pet deleted, both indices -1.
    void Clear();
    // The later pets move down; an index naming the removed pet becomes
    // -1, a larger one follows its pet. An index outside does nothing.
    void RemoveAt(int index);

    int GetCount() const { return int(m_Pets.size()); }
    bool IsFull() const { return m_Pets.size() >= kMaxPets; }
    CPetRecord* GetAt(int index) const;
    CPetRecord* GetShownPet() const { return GetAt(m_nShown); }
    CPetRecord* GetFightPet() const { return GetAt(m_nFight); }
    int GetShownIndex() const { return m_nShown; }
    int GetFightIndex() const { return m_nFight; }
    // -1 is stored for an index that names no pet.
    void SetShownPetIndex(int index) { m_nShown = GetAt(index) ? index : -1; }
    void SetFightPetIndex(int index) { m_nFight = GetAt(index) ? index : -1; }
    CPlayerData* GetPlayer() const { return m_pPlayer; }
    CIDParseTool* GetTables() const { return m_pTables; }

    PetList(const PetList&) = delete;
    PetList& operator=(const PetList&) = delete;

private:
    std::vector<std::unique_ptr<CPetRecord>> m_Pets;
    int32_t m_nShown = -1;
    int32_t m_nFight = -1;
    CPlayerData* m_pPlayer = nullptr;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};

class PetBankData {
public:
    enum { kMaxPlaces = 6 };

    PetBankData() { m_Places.reserve(kMaxPlaces); }
    ~PetBankData() { Clear(); }

    // What new records look their pets up in; nulls unbind.
    void Bind(CIDParseTool* tables, ItemTooltip* tooltip) {
        m_pTables = tables;
        m_pTooltip = tooltip;
    }
    // Clamped to 0 to 6; records of removed places are deleted. Marks the
    // bank's size as received.
    void SetCapacity(int places);
    // A new record in an existing empty place, not selected; null otherwise.
    CPetRecord* CreateAt(int index, int petId);
    CPetRecord* GetAt(int index) const;
    // The record, the place selected when there is one.
    CPetRecord* GetAtAndFlag(int index);
    // The record of a selected place only.
    CPetRecord* GetFlagged(int index) const;
    // The record deleted, the place no longer selected.
    void RemoveAt(int index);
    // Every record deleted, no places, not received, room for 6 again.
    void Clear();

    int GetPlaceCount() const { return int(m_Places.size()); }
    size_t GetPlaceCapacity() const { return m_Places.capacity(); }
    int IsReceived() const { return m_bReceived; }

    PetBankData(const PetBankData&) = delete;
    PetBankData& operator=(const PetBankData&) = delete;

private:
    struct Place {
        std::unique_ptr<CPetRecord> pet;
        int32_t selected = 0;
    };
    Place* PlaceAt(int index) { return index >= 0 && size_t(index) < m_Places.size() ? &m_Places[size_t(index)] : nullptr; }
    const Place* PlaceAt(int index) const {
        return index >= 0 && size_t(index) < m_Places.size() ? &m_Places[size_t(index)] : nullptr;
    }

    std::vector<Place> m_Places;
    int32_t m_bReceived = 0;
    CIDParseTool* m_pTables = nullptr;
    ItemTooltip* m_pTooltip = nullptr;
};
