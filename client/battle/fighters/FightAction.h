// One queued step of a fighter's playback, decoded from the round's action
// packet and kept by value in the fighter's queue until the playback clock
// reaches its start.
#pragma once
#include <cstdint>
#include <vector>

// {kind, value, extra}: a change the action applies when it executes.
struct FightAttribute {
    int32_t kind = 0;
    int32_t value = 0;
    int32_t extra = 0;
};

struct FightSummon {
    uint32_t npcType = 0;
    uint8_t position = 0;
    int32_t maxHp = 0;
    int32_t hp = 0;
};

struct FightNewPet {
    uint32_t objectId = 0;
    uint8_t position = 0;
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t level = 0;
    char name[17] = {};  // GBK, the record's 16 bytes and a terminator
    uint8_t done = 0;
};

struct FightAction {
    enum Phase {
        kPlaceholder = 0,
        kPrepare = 1,
        kAdvance = 2,
        kExecute = 3,
        kReturn = 4,
        kWaver = 5,
        kBecomeHost = 6,
        kBackToSelf = 7,
    };

    uint8_t target = 0;  // 255 allowed for an execute step without a single target
    int32_t code = 0;    // playback reads the low byte only
    int32_t phase = kPlaceholder;
    int32_t value = -1;
    int32_t hitFlags = 0;
    int32_t start = 0;  // playback clock, ms
    int32_t end = 0;
    std::vector<FightAttribute> attributes;
    std::vector<FightSummon> summons;
    std::vector<FightNewPet> newPets;
};
