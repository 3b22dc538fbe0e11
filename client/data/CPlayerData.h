// What the client knows of the own character: its record, the levels of
// its skills and magics, its recipes and family, and the other players in
// sight.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "client/data/CostarPool.h"
#include "client/data/SFamilyInfo.h"
#include "client/data/SPlayerInfo.h"

class CGameDataSet;
class CPlayerDataState;
struct SFightItemEntry;

struct SRecipeId {
    int32_t m_nId;
    int32_t m_nSeen;  // the recipe model has listed it
};

// The experience the player needs to pass a level 1 to 69; 0 for level 70
// and any other level.
int PlayerLevelExp(int level);

// The play-time fields of the world entry: the time played before it, a
// second counter (both ms), whether the indicator and warnings are on,
// and the clock at the entry.
struct SPlayTime {
    uint32_t m_nPlayedMs = 0;
    uint32_t m_nSecondMs = 0;
    uint8_t m_btFlag = 0;
    uint32_t m_nEntryClock = 0;
};

class CPlayerData {
public:
    using LevelMap = std::map<uint16_t, uint16_t>;

    enum { kLevelCap = 70, kPointsPerLevel = 5 };

    CPlayerData();
    ~CPlayerData();

    // Applies a server record about the own character (type, the record
    // and its length) to the player data and the pets of the change
    // flags, and sets the flags of what arrived. Other types, and records
    // too short for their fields, change nothing; entries past the
    // record's end are left out.
    static void OnPacket(uint16_t type, const unsigned char* record, size_t length, CPlayerData* data,
                         CPlayerDataState* state);

    // A battle's end applied to the player, the pets, the bag, the
    // equipment and the status effects: the full record, the two short
    // ones and the loss record. Nothing without both objects or for a
    // record too short to read (logged).
    static void ApplyFightResult(CPlayerData* data, CGameDataSet* set, const unsigned char* record, size_t length);
    static void ApplyFightResult2(CPlayerData* data, const unsigned char* record, size_t length, CGameDataSet* set);
    static void ApplyFightResult3(CPlayerData* data, const unsigned char* record, size_t length, CGameDataSet* set);
    static void ApplyFightResult4(CPlayerData* data, CGameDataSet* set, const unsigned char* record, size_t length);
    // An item taken from the opponent: announced in the system chat when
    // the item table knows it, then added to its bag slot (below the
    // capacity, count above 0).
    static void AddItemFromOpponent(const SFightItemEntry& entry, CGameDataSet* set);

    SPlayerInfo m_Info;
    SFamilyInfo m_Family;
    SPlayTime m_PlayTime;

    // Null when no player of that id is in sight.
    SCostarInfo* FindCostar(uint32_t id) const;
    // The record of that id, a new one from the pool when it is not in
    // sight yet; null only when the pool cannot grow.
    SCostarInfo* AddCostar(uint32_t id);
    size_t GetCostarCount() const { return m_Costars.size(); }
    const CostarPool& GetCostarPool() const { return m_Pool; }
    // The six appearance items (wire order) of a player: of the own record
    // for the own id (low 32 bits), else of the costar. 0 when unknown.
    int GetCostarState(uint64_t id, int32_t out[6]) const;
    // Returns every costar to the pool and forgets the skill and magic
    // levels and the recipes: the store as a new stay in the world finds it.
    void ClearCostars();

    // entry: 4 bytes {uint16 id, uint16 level}, little-endian. A known id
    // gets the new level. A null entry is ignored.
    void SetSkillLevel(const uint8_t* entry);
    void SetMagicLevel(const uint8_t* entry);
    LevelMap& GetSkillLevels() { return m_SkillLevels; }
    LevelMap& GetMagicLevels() { return m_MagicLevels; }

    int HasRecipe(int id) const;
    void AddRecipe(int id) { m_Recipes.push_back({id, 0}); }
    void ClearRecipes();
    const std::vector<SRecipeId>& GetRecipes() const { return m_Recipes; }
    std::vector<SRecipeId>& GetRecipes() { return m_Recipes; }

    CPlayerData(const CPlayerData&) = delete;
    CPlayerData& operator=(const CPlayerData&) = delete;

private:
    LevelMap m_SkillLevels;
    LevelMap m_MagicLevels;
    std::vector<SRecipeId> m_Recipes;
    std::map<uint32_t, SCostarInfo*> m_Costars;
    CostarPool m_Pool;
};
