#include "client/data/FamilyMemberList.h"

#include "client/data/CPlayerData.h"

void FamilyMemberList::Init(CPlayerData* player) {
    m_pPlayer = player;
    m_pFamily = player ? &player->m_Family : nullptr;
}
