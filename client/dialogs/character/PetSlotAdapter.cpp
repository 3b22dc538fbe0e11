/*
 * Answers a detail window's questions by finding the pet record anew at each call, so no record
 * pointer is kept between calls. The fighting pet's version refreshes the index first and then
 * uses the base code; the bank's version looks in the bank instead.
 */
#include "client/dialogs/character/PetSlotAdapter.h"

#include "client/data/PetModels.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/UIPetProperty.h"

int PetSlotAdapter::CanDrop(int skillSlot, int bagSlot) {
    return m_pStones ? m_pStones->CanUseStoneOnPet(bagSlot, m_nIndex, skillSlot) : 0;
}

const char* PetSlotAdapter::GetTip(int skillId) {
    const CPetRecord* pet = m_pPets && m_nIndex >= 0 ? m_pPets->GetAt(m_nIndex) : nullptr;
    return pet ? pet->BuildSkillTip(skillId) : nullptr;
}

// Checks the points and the skill's own conditions before sending. Nothing is changed in the
// record here; the result only tells about the request.
int PetSlotAdapter::LearnSkill(int skillId) {
    const CPetRecord* pet = m_pPets && m_nIndex >= 0 ? m_pPets->GetAt(m_nIndex) : nullptr;
    if (!pet || pet->m_nSkillPoints <= 0 || !pet->CanLearnSkill(skillId))
        return 0;
    return SendPetLearnSkillReq(m_nIndex, skillId);
}

// Without a pet list the index becomes -1, which GetTip and LearnSkill of the base treat as no
// pet.
void FightPetSlotAdapter::TakeFightIndex() { m_nIndex = m_pPets ? m_pPets->GetFightIndex() : -1; }

int FightPetSlotAdapter::CanDrop(int skillSlot, int bagSlot) {
    TakeFightIndex();
    return PetSlotAdapter::CanDrop(skillSlot, bagSlot);
}

const char* FightPetSlotAdapter::GetTip(int skillId) {
    TakeFightIndex();
    return PetSlotAdapter::GetTip(skillId);
}

int FightPetSlotAdapter::LearnSkill(int skillId) {
    TakeFightIndex();
    return PetSlotAdapter::LearnSkill(skillId);
}

const char* BankPetSlotAdapter::GetTip(int skillId) {
    const CPetRecord* pet = m_pBank ? m_pBank->GetFlagged(m_nIndex) : nullptr;
    return pet ? pet->BuildSkillTip(skillId) : nullptr;
}
