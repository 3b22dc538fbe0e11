// The round's action record (0x4109) as the server sends it, read field by
// field: five lists of entries laid out one after the other by the counts
// of the header. Positions and times stay as the record has them
// (positions as the server counts them, times relative to the record's
// arrival); turning them into queued actions is FightActionDecoder's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/battle/fighters/FightAction.h"

// The command a fighter carries out this round.
struct SFightStartEntry {
    int32_t start = 0;
    int32_t end = 0;
    int32_t value = 0;  // item id, or magic or skill id x 65536 + level
    uint8_t code = 0;
    uint8_t pos = 0;
};

struct SFightMoveEntry {
    enum Kind : uint8_t { kRunTo = 0, kPlaceholder = 1, kRunBack = 2, kDefend = 3 };
    int32_t start = 0;
    int32_t end = 0;
    uint8_t first = 0;   // the mover
    uint8_t second = 0;  // its target; for kRunBack the fighter going back
    uint8_t kind = 0;
};

struct SFightUsedItem {
    uint8_t count = 0;
    uint8_t bagPos = 0;
};

// The moment an action takes effect, with what it uses up and brings.
struct SFightExecuteEntry {
    int32_t start = 0;
    int32_t end = 0;
    uint8_t code = 0;
    uint8_t actor = 0;
    uint8_t target = 0;  // 255: no single target
    uint8_t skips = 0;   // 4-byte entries passed over
    std::vector<SFightUsedItem> items;
    // Both attribute lists, the first one's entries first; the last
    // secondAttributes came from the second.
    std::vector<FightAttribute> attributes;
    uint8_t secondAttributes = 0;
    std::vector<FightSummon> summons;
    std::vector<FightNewPet> newPets;
};

// A fighter receiving an effect.
struct SFightPassiveEntry {
    int32_t start = 0;
    int32_t end = 0;
    uint8_t hit = 0;
    uint8_t pos = 0;
    uint8_t hitFlags = 0;  // bit 0 blocked, 1 heavy, 2 immune, 3 extra hit effect
    uint8_t items = 0;     // 4-byte entries passed over, as skips
    uint8_t skips = 0;
    std::vector<FightAttribute> attributes;
};

struct SFightStateEntry {
    enum Kind : uint8_t { kWaver = 0, kBecomeHost = 1, kBackToSelf = 2 };
    uint8_t value = 0;
    int32_t start = 0;
    int32_t end = 0;
    uint8_t pos = 0;
    uint8_t kind = 0;
};

struct SKelGPBeginActionG {
    enum { kStart, kMove, kExecute, kPassive, kState, kListCount };
    // As the header gives them.
    uint8_t counts[kListCount] = {};
    std::vector<SFightStartEntry> starts;
    std::vector<SFightMoveEntry> moves;
    std::vector<SFightExecuteEntry> executes;
    std::vector<SFightPassiveEntry> passives;
    std::vector<SFightStateEntry> states;
    // Every entry the counts describe lay whole in the record.
    bool complete = false;
    // Where the last whole entry ends.
    size_t used = 0;
};

enum : size_t {
    kBeginActionHeaderSize = 12,
    kFightStartEntrySize = 16,
    kFightMoveEntrySize = 12,
    kFightExecuteFixedSize = 17,
    kFightPassiveFixedSize = 16,
    kFightStateEntrySize = 16,
    kFightItemEntrySize = 4,
    kFightAttributeEntrySize = 12,
    kFightSummonEntrySize = 12,
    kFightNewPetEntrySize = 27,
    kFightNewPetNameBytes = 16,
};

// The size of an execute entry with these list counts.
size_t FightExecuteEntrySize(unsigned items, unsigned skips, unsigned attributes, unsigned attributes2,
                             unsigned summons, unsigned pets);
size_t FightPassiveEntrySize(unsigned items, unsigned skips, unsigned attributes);

// False, leaving the lists empty, for a record too short for its header.
// Otherwise the entries are read in order up to the first one that does
// not lie whole in the record; it and every entry after it, in the later
// lists too, are left out (complete then stays false).
bool ReadBeginAction(const unsigned char* record, size_t size, SKelGPBeginActionG* out);
