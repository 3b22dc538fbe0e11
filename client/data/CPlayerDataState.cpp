/*
 * Holds the change flags, zeroed at construction, and passes questions about the bag and the own
 * id to the objects bound by Init, which it does not own.
 */
#include "client/data/CPlayerDataState.h"

#include <cstring>

#include "client/data/CPlayerBag.h"
#include "client/shell/core/IGameResources.h"

CPlayerDataState::CPlayerDataState() { std::memset(m_bFlags, 0, sizeof(m_bFlags)); }

CPlayerDataState::~CPlayerDataState() { std::memset(m_bFlags, 0, sizeof(m_bFlags)); }

int CPlayerDataState::Init(IGameResources* resources, CPlayerBag* bag, PetList* pets) {
    if (!resources)
        return 0;
    // Only resources is required; bag and pets may be null. The flags are left as they are.
    m_pGameRes = resources;
    m_pBag = bag;
    m_pPetList = pets;
    return 1;
}

void CPlayerDataState::ClearItemDetails() {
    if (!m_pBag)
        return;
    for (int i = 0; i < m_pBag->GetCapacity(); ++i)
        m_pBag->DropSlotDetail(i);
}

int CPlayerDataState::HasBagSlotDetail(int slot) const { return m_pBag ? m_pBag->HasSlotDetail(slot) : 0; }

int64_t CPlayerDataState::GetOwnPlayerId() const { return m_pGameRes ? m_pGameRes->GetOwnPlayerId() : -1; }
