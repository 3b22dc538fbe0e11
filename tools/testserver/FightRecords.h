// The battle's records as the test server builds them: the set-up, 0x4101
// (the line-up at the start of a battle) and 0x410F (the whole round
// state sent again), and the state notices of single fighters between the
// rounds (0x4104 to 0x4108).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/ServerFrames.h"

namespace testserver {

struct SetupFighter {
    int32_t maxHp = 100;
    int32_t hp = 100;
    int32_t id = 0;
    uint16_t items[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};  // kinds 1, 2: items[0] is the level
    uint16_t level = 1;
    uint8_t model = 0;
    uint8_t pos = 0;
    uint8_t kind = 1;
    std::string name;
};

// 12 + 68 n bytes; count -1 announces the fighters' number.
Record FightSetupRecord(int32_t petIndex, uint8_t ownPos, uint8_t petPos, const std::vector<SetupFighter>& fighters,
                        int count = -1);

struct RoundFighter {
    int32_t maxHp = 100;
    int32_t hp = 100;
    int32_t stateA = 0;
    int32_t stateB = 0;
    int32_t npcId = 0;  // kind 0: items 1 and 2 are its halves
    uint16_t items[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};  // items 3 to 6; items[0] is the level of kind 2
    uint8_t model = 0;
    uint8_t state = 0;
    uint8_t points = 0;
    uint8_t pos = 0;
    uint8_t kind = 1;
    uint8_t attrFirst = 0;
    uint8_t attrEnd = 0;
    std::string name;
};

struct RoundPoint {
    uint32_t key = 0, value = 0, extra = 0;
};

struct RoundPetState {
    int32_t petIndex = 0;
    uint32_t hp = 0, mp = 0;
};

struct RoundState {
    uint32_t ownHp = 100, ownMp = 50, ownA = 0, ownB = 0;
    uint32_t petHp = 0, petMp = 0, petA = 0, petB = 0;
    uint8_t ownPos = 12;
    uint8_t ownState = 0;
    uint8_t ownPoints = 0;
    uint8_t ownAttrFirst = 0, ownAttrEnd = 0;
    uint8_t petIndex = 255;
    uint8_t petPos = 255;
    uint8_t petState = 0;
    uint8_t petPoints = 0;
    uint8_t petAttrFirst = 0, petAttrEnd = 0;
    std::vector<RoundFighter> fighters;
    std::vector<RoundPoint> points;
    std::vector<RoundPetState> pets;
    // -1 announces what the vectors hold.
    int fighterCount = -1, pointCount = -1, petCount = -1;
};

// 48 + 72 n + 12 m + 12 k bytes.
Record FightRoundRecord(const RoundState& state);

// The state notices; pos is the position as the server counts it.
// 0x4104: {4 bytes, max, value, pos}.
Record BeginChargeRecord(uint8_t pos, uint32_t max, uint32_t value);
// 0x4105 and 0x4107: {4 bytes, pos}.
Record FinishChargeRecord(uint8_t pos);
Record StopChantRecord(uint8_t pos);
// 0x4106: {4 bytes, total, pos}.
Record BeginChantRecord(uint8_t pos, uint32_t total);
// 0x4108: {8 bytes, pos, count, 2 bytes, count x {key, value, extra}};
// count -1 announces the changes' number.
struct StateChange {
    uint32_t key = 0;
    int32_t value = 0;
    uint32_t extra = 0;
};
Record ChangeStateRecord(uint8_t pos, const std::vector<StateChange>& changes, int count = -1);

}  // namespace testserver
