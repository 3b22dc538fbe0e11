/*
 * Stores the own character's record, skill and magic levels and recipes, and the other players in
 * sight. Those players live in pool records reached through a map by id: AddCostar takes one from
 * the pool, and ClearCostars, which the destructor also runs, hands them back.
 */
#include "client/data/CPlayerData.h"

#include <cstring>

#include "base/ekLittleEndian.h"

namespace {

// Adds or overwrites: the bytes 5, 0, 3, 0 set id 5 to level 3.
void SetLevel(CPlayerData::LevelMap& levels, const uint8_t* entry) {
    if (!entry)
        return;
    levels[ekGetLE16(entry)] = ekGetLE16(entry + 2);
}

}  // namespace

CPlayerData::CPlayerData() {
    std::memset(&m_Info, 0, sizeof(m_Info));
    m_Info.m_nId = 0xFFFFFFFFu;
}

CPlayerData::~CPlayerData() { ClearCostars(); }

SCostarInfo* CPlayerData::FindCostar(uint32_t id) const {
    if (m_Costars.empty())
        return nullptr;
    auto found = m_Costars.find(id);
    return found == m_Costars.end() ? nullptr : found->second;
}

SCostarInfo* CPlayerData::AddCostar(uint32_t id) {
    if (SCostarInfo* known = FindCostar(id))
        return known;
    SCostarInfo* info = m_Pool.Alloc();
    if (!info)
        return nullptr;
    info->m_nId = id;
    m_Costars.emplace(id, info);
    return info;
}

int CPlayerData::GetCostarState(uint64_t id, int32_t out[6]) const {
    if (!out)
        return 0;
    // The upper half of the id is ignored, and the own id is tried before the map.
    const uint32_t low = uint32_t(id);
    if (low == m_Info.m_nId) {
        m_Info.GetAppearance(out);
        return 1;
    }
    const SCostarInfo* costar = FindCostar(low);
    if (!costar)
        return 0;
    std::memcpy(out, costar->m_nAppear, sizeof(costar->m_nAppear));
    return 1;
}

void CPlayerData::ClearCostars() {
    // Records return to the pool before the map, which holds the pointers needed for it, is
    // emptied.
    for (auto& [id, info] : m_Costars)
        m_Pool.Free(info);
    m_Costars.clear();
    m_SkillLevels.clear();
    m_MagicLevels.clear();
    ClearRecipes();
}

void CPlayerData::SetSkillLevel(const uint8_t* entry) { SetLevel(m_SkillLevels, entry); }

void CPlayerData::SetMagicLevel(const uint8_t* entry) { SetLevel(m_MagicLevels, entry); }

int CPlayerData::HasRecipe(int id) const {
    for (const SRecipeId& recipe : m_Recipes)
        if (recipe.m_nId == id)
            return 1;
    return 0;
}

// Swapping with an empty vector also releases the memory, which clear() may keep.
void CPlayerData::ClearRecipes() { std::vector<SRecipeId>().swap(m_Recipes); }
