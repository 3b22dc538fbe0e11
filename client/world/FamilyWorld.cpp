/*
 * Forwards family changes to the player set and the emblem cache, neither of which it owns. Either
 * pointer may be null, and calls that need it then do nothing or return null. Work on a whole
 * family first collects the member indexes and then goes through them one by one.
 */
#include "client/world/FamilyWorld.h"

#include <vector>

#include "client/world/CFamilyIconCache.h"
#include "client/world/GamePlayer.h"

void FamilyWorld::SetOwnFamilyId(int32_t familyId) {
    if (m_pPlayers)
        m_pPlayers->SetFamilyId(m_pPlayers->GetOwnIndex(), familyId);
}

void FamilyWorld::SetFamilyIdById(int64_t playerId, int32_t familyId) {
    if (m_pPlayers)
        m_pPlayers->SetFamilyIdById(playerId, familyId);
}

void FamilyWorld::ReacquireFamilyEmblems(int32_t familyId) {
    if (!m_pPlayers)
        return;
    std::vector<int> members;
    m_pPlayers->FindFamilyMember(familyId, &members);
    for (int index : members) m_pPlayers->ReacquireFamilyEmblem(index);
}

void FamilyWorld::DropFamilyMembers(int32_t familyId) {
    if (!m_pPlayers)
        return;
    std::vector<int> members;
    // The list is complete before the loop changes family ids, the very value the search goes by.
    m_pPlayers->FindFamilyMember(familyId, &members);
    for (int index : members) {
        m_pPlayers->SetFamilyId(index, -1);
        m_pPlayers->SetTitle(index, nullptr);
    }
}

SFamilyIconEntry* FamilyWorld::AcquireIcon(int32_t familyId) {
    return m_pEmblems ? m_pEmblems->Acquire(familyId) : nullptr;
}

// Drop is static, so this does not need m_pEmblems.
void FamilyWorld::ReleaseIcon(SFamilyIconEntry* icon) { CFamilyIconCache::Drop(icon); }

void FamilyWorld::AddIcon(int32_t familyId, const char* name, const uint8_t* emblem) {
    if (m_pEmblems)
        m_pEmblems->AddIcon(familyId, name, emblem);
}

void FamilyWorld::UpdateIcon(int32_t familyId, const uint8_t* emblem) {
    if (m_pEmblems)
        m_pEmblems->UpdateIcon(familyId, emblem);
}

void FamilyWorld::RemoveIcon(int32_t familyId) {
    if (m_pEmblems)
        m_pEmblems->Remove(familyId);
}
