// The battle's records as the test server builds them from entry lists,
// and the fight command the client sends during a battle.
#pragma once
#include <string>

#include "client/battle/playback/FightActionRecord.h"
#include "tools/testserver/ServerFrames.h"

namespace testserver {

// 0x4109: the five counts from the lists' sizes (the header's own counts
// are not read), each entry's list counts from its lists; reserved,
// flag and passed-over bytes are filled with 0xEE. Lists longer than
// 255 entries are cut at 255.
Record BeginActionRecord(const SKelGPBeginActionG& round);

// A plain strike beginning `from` ms after the record arrives: the
// attacker winds up (200 ms), runs to the target (400 ms) and strikes
// (600 ms) while the target takes the hit (result 3) with an HP loss of
// damage, then runs back (400 ms). Positions as the server counts them.
SKelGPBeginActionG StrikeRound(uint8_t attacker, uint8_t target, int32_t damage, int32_t from = 0);

// 0x4110 {4 bytes, pos, reason, 2 bytes}: the command of the fighter at
// pos taken (reasons 0, 1) or refused.
Record CommandAnswerRecord(uint8_t pos, uint8_t reason);

// What the rewarding end record (0x472A) says of the own character.
struct FightWin {
    uint32_t characterId = 0;
    int32_t exp = 0;
    int32_t sp = 0;
    int32_t hp = 100;
    int32_t mp = 50;
    uint8_t fightPet = 255;  // index in the pet list; 255 none
    uint8_t outcome = 0;     // 0 survived, 1 died, others stay in the battle
};
// 108 bytes, no items, pets or relation entries.
Record FightWinRecord(const FightWin& win);

// Request 4098, 12 bytes: {3 bytes, target, actor, kind, 2 bytes, value}.
struct FightCommand {
    uint8_t target = 0;
    uint8_t actor = 0;  // 0 the player, 1 the pet
    uint8_t kind = 0;
    uint32_t value = 0;
};
// False for a record of another length.
bool ReadFightCommand(const std::string& record, FightCommand* out);

}  // namespace testserver
