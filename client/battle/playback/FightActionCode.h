// The codes of queued fight actions, and which of them the playback can
// see through to the end.
#pragma once
#include <cstdint>

#include "client/battle/fighters/FightAction.h"

// The low byte of FightAction::code; the same numbers as the fight
// commands where they overlap.
enum FightActionCode : uint8_t {
    kFightUseItem = 0,
    kFightUseItem2 = 1,
    kFightAttack = 2,
    kFightMagic = 3,
    kFightSkill = 4,
    kFightSummon = 5,
    kFightStand = 6,
    kFightDefend = 7,
    kFightEscape = 8,
    kFightChangePet = 11,
    kFightPassive = 64,
};

// True for an action the playback has no routine that could ever end:
// codes without one (9, 10, 12-63, 65 and above) and a defend's advance or
// return (phases 2 and 4; only its pose, phase 3, lasts). The playback
// takes such an action off the queue as soon as it starts, so that it
// cannot hold back the fighter's later actions.
bool FightActionCompletesAtOnce(const FightAction& action);
