// The records the fight UI manager applies to the models itself (the rest
// of its dispatcher refreshes dialogs or hands records on). Each reads
// only inside the record; a record too short for its fields is logged and
// changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>

class CGameDataSet;
class CPlayerDataState;

// 0x4020: with the reset flag the bag is emptied and takes the record's
// capacity (at most the bag's slot count); then the entries fill their
// slots. 1 when the capacity changed.
int ApplyFightBagList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length);
// 0x4021: the worn items; 1 the first time the list arrived.
int ApplyFightEquipList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length);
// 0x40E5 the money, 0x4300 gold and silver: 1 when applied.
int ApplyFightMoney(CGameDataSet& data, const unsigned char* record, size_t length);
int ApplyFightGoldSilver(CGameDataSet& data, const unsigned char* record, size_t length);
// 0x4600: the 30 shortcut slots from their four-letter codes; a code with
// other letters leaves its slot. 1 when applied.
int ApplyFightShortcutList(CGameDataSet& data, CPlayerDataState* state, const unsigned char* record, size_t length);
