// The battle's end records as the battle scene receives them: the full
// record, two short ones and the loss record. Readers take what the record
// holds: a record shorter than its fixed part is refused with a log line,
// and entries beyond the record's end are left out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SFightItemEntry {
    uint32_t m_nItemId = 0;
    uint32_t m_nInstance = 0;
    uint8_t m_btSlot = 0;
    uint8_t m_btCount = 0;  // the count change
};

struct SFightPetEntry {
    uint32_t m_nHP = 0;
    uint32_t m_nMP = 0;
    uint16_t m_wValue62 = 0;
    uint8_t m_btIndex = 0;
};

enum { kFightEquipPositions = 10 };

// What every end record carries.
struct SFightEndCommon {
    int32_t m_nHP = 0;
    int32_t m_nMP = 0;
    int32_t m_nEffects1016to1018[3] = {};
    int32_t m_nDurability[kFightEquipPositions] = {};  // changes of equipment positions 0 to 9
    uint8_t m_btFightPet = 0;
    std::vector<SFightPetEntry> m_Pets;
};

struct SFightResultFull : SFightEndCommon {
    int32_t m_nExp = 0;
    int32_t m_nCounter60116 = 0;  // of equipment position 4
    int32_t m_nPetExp = 0;
    int32_t m_nPetLearnExp = 0;
    int32_t m_nSP = 0;
    int32_t m_nCounter60117 = 0;  // of equipment position 5
    int32_t m_nWeaponProgress = 0;
    uint8_t m_btWeaponKind = 0;  // 1 to 7
    uint8_t m_btItemCount = 0;   // as the record announces them
    uint8_t m_btPetCount = 0;
    uint8_t m_btRevived = 0;     // 1: revival and no-experience-loss effects used
    std::vector<SFightItemEntry> m_Items;
};

struct SFightResultLoss : SFightEndCommon {
    int32_t m_nExpLost = 0;
    uint8_t m_btRevived = 0;  // 1 or 3: the revival effect used
    std::vector<SFightItemEntry> m_Items;  // taken from the opponent
    std::vector<uint8_t> m_EmptiedPositions;
    std::vector<uint8_t> m_EmptiedSlots;
};

enum { kFightResultFullSize = 108, kFightResultShortASize = 72, kFightResultShortBSize = 68, kFightResultLossSize = 76 };

bool ReadFightResultFull(const unsigned char* record, size_t length, SFightResultFull* out);
// Record A has its pet part at 68 (count), 69 (fighting pet) and 72; B at
// 64, 65 and 68.
bool ReadFightResultShortA(const unsigned char* record, size_t length, SFightEndCommon* out);
bool ReadFightResultShortB(const unsigned char* record, size_t length, SFightEndCommon* out);
bool ReadFightResultLoss(const unsigned char* record, size_t length, SFightResultLoss* out);
