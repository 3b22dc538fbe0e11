/*
 * Decides from an action's code, and for a defend also its phase, whether it is finished the
 * moment it starts.
 */
#include "client/battle/playback/FightActionCode.h"

bool FightActionCompletesAtOnce(const FightAction& action) {
    // Only the low byte counts: 258 is judged as 2, an attack.
    const uint8_t code = uint8_t(action.code);
    const uint8_t phase = uint8_t(action.phase);
    switch (code) {
    case kFightUseItem:
    case kFightUseItem2:
    case kFightAttack:
    case kFightMagic:
    case kFightSkill:
    case kFightSummon:
    case kFightStand:
    case kFightEscape:
    case kFightChangePet:
    case kFightPassive: return false;
    case kFightDefend: return phase == FightAction::kAdvance || phase == FightAction::kReturn;
    default: return true;
    }
}
