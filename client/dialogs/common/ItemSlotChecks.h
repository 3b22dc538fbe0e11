// Checks the item dialogs make before they act on a slot.
#pragma once

class CPlayerEquip;

// Whether equipment slot 0..9 holds an item; false outside that range and
// without the equipment.
bool IsEquipSlotFilled(int slot, CPlayerEquip* equipment);
