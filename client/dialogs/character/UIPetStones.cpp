// The pet window's checks of a pet stone dropped on a skill slot, and the
// pet card's confirmation.
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/ItemTooltip.h"
#include "client/data/PetModels.h"
#include "client/data/PetTables.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "ui/core/wsWndMgr.h"

// Fills the box before showing it, so it opens with this card's text. Without a made window the
// request is dropped.
void UIPetProperty::OpenPetCard(const char* name, int level, int bagSlot) {
    if (!m_CardBox.m_pWindow)
        return;
    m_CardBox.SetContent(name, level, bagSlot);
    m_pManager->ShowWindow(m_CardBox.m_pWindow, 1);
}

// Checks the stone, the pet, its level and its skills in turn and stops at the first that fails,
// in some cases without a notice. On success it only opens a box that remembers the bag slot, pet
// and skill slot; the stone is not used up here.
int UIPetProperty::CanUseStoneOnPet(int bagSlot, int petIndex, int skillSlot) {
    SBagSlot* slot = m_pBag ? m_pBag->GetSlot(bagSlot) : nullptr;
    if (!slot)
        return 0;
    if (slot->m_nKind != kStoneKind) {
        Notice("STR_INVALID_OP_TIP3");
        return 0;
    }
    // The stone's properties are read from the slot's detail further down. Without it the detail
    // is only requested, and the stone has to be dropped again.
    if (!slot->m_bDetailCached) {
        m_pBag->RequestSlotDetail(bagSlot);
        return 0;
    }
    CPetRecord* pet = petIndex >= 0 && petIndex < kRows ? PetAt(petIndex) : nullptr;
    if (!pet || skillSlot < 0)
        return 0;
    if (skillSlot >= pet->GetSkillSlotCount()) {
        Notice("STR_PET_SOLT_NO");
        return 0;
    }
    const CIDParseTool* tables = m_pPets->GetTables();
    const SItemInfo* item = tables ? tables->GetItemInfo(slot->m_nItemId) : nullptr;
    if (!item)
        return 0;
    if (pet->m_nLevel < item->level) {
        Notice("STR_PET_LEVEL_REQ", 5000);
        return 0;
    }
    SStoneProps stone;
    ParseStoneProps(&stone, slot->m_Props);
    // Looks for the stone's skill in all slots of the pet, not just the target. A level 3 stone is
    // refused when the pet has the skill at level 3 or more, or at level 1, and goes on when it
    // has level 2.
    for (int k = 0; k < pet->GetSkillSlotCount(); ++k) {
        const SSkillEntry* e = pet->GetSkillSlot(k);
        if (!e || e->m_nId != stone.id)
            continue;
        if (e->m_nLevel >= stone.level) {
            Notice("STR_PET_ALERY_STUD");
            return 0;
        }
        if (e->m_nLevel < stone.level - 1) {
            Notice("STR_PET_STONE_LEVEL_REQ");
            return 0;
        }
        break;
    }
    // A pet without model data counts as kind 2 and property 1, so it takes only stones with those
    // two values.
    const int petKind = pet->m_pPetInfo ? pet->m_pPetInfo->petType : 2;
    const int petProperty = pet->m_pPetInfo ? pet->m_pPetInfo->skillColour : 1;
    if (petKind != stone.kind || petProperty != stone.value) {
        Notice("STR_PET_NO_STUD");
        return 0;
    }
    const SPetAbilityStone* ability = tables->GetPetAbilityStone(MakeStoneKey(stone));
    if (!ability) {
        Notice("STR_PET_INVALID_STONE");
        return 0;
    }
    const SSkillEntry* held = pet->GetSkillSlot(skillSlot);
    if (!held) {
        if (stone.level > 1) {
            Notice("STR_PET_MUST_1");
            return 0;
        }
        m_StudyBox.SetContent(pet->m_szName, pet->m_nLevel, ability->name.c_str(), stone.level);
        m_StudyBox.m_nBagSlot = bagSlot;
        m_StudyBox.m_nPet = petIndex;
        m_StudyBox.m_nSkillSlot = skillSlot;
        m_StudyBox.Show(1);
        return 1;
    }
    // A stone above level 1 must land on the slot that already holds its skill; a level 1 stone
    // may replace a different one.
    if (held->m_nId != stone.id && stone.level > 1) {
        Notice("STR_PET_MUST_1");
        return 0;
    }
    m_ReplaceBox.SetContent(held->m_strName.c_str(), held->m_nLevel, ability->name.c_str(), stone.level);
    m_ReplaceBox.m_nBagSlot = bagSlot;
    m_ReplaceBox.m_nPet = petIndex;
    m_ReplaceBox.m_nSkillSlot = skillSlot;
    m_ReplaceBox.Show(1);
    return 1;
}
