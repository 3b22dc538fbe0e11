// What the client knows of the own character: its record, the levels of
// its skills and magics, its recipes and family, and the other players in
// sight.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "client/data/CostarPool.h"
#include "client/data/SFamilyInfo.h"
#include "client/data/SPlayerInfo.h"

struct SRecipeId {
    int32_t m_nId;
    int32_t m_nZero;
};

class CPlayerData {
public:
    using LevelMap = std::map<uint16_t, uint16_t>;

    CPlayerData();
    ~CPlayerData();

    SPlayerInfo m_Info;
    SFamilyInfo m_Family;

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

    CPlayerData(const CPlayerData&) = delete;
    CPlayerData& operator=(const CPlayerData&) = delete;

private:
    LevelMap m_SkillLevels;
    LevelMap m_MagicLevels;
    std::vector<SRecipeId> m_Recipes;
    std::map<uint32_t, SCostarInfo*> m_Costars;
    CostarPool m_Pool;
};
