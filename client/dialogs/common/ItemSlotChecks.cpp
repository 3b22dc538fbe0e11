/*
 * Tells whether an equipment slot is filled: its record must exist and have state 1.
 */
#include "client/dialogs/common/ItemSlotChecks.h"

#include "client/data/CPlayerEquip.h"

bool IsEquipSlotFilled(int slot, CPlayerEquip* equipment) {
    if (!equipment || slot < 0 || slot >= CPlayerEquip::kSlotCount)
        return false;
    const SBagSlot* record = equipment->GetSlotRecord(slot);
    return record && record->m_nState == 1;
}
