/*
 * Assembles the parts behind the game steps: clGameRes for the resources, a named StandInScene for
 * each of four steps, and fight-image hooks that load nothing yet report success.
 */
#include "client/shell/GameStepParts.h"

#include "client/data/clGameRes.h"
#include "client/shell/StandInParts.h"

GameStepParts MakeGameStepParts() {
    GameStepParts parts;
    parts.resources = std::make_unique<clGameRes>();
    parts.login = std::make_unique<StandInScene>("Login");
    parts.roleSel = std::make_unique<StandInScene>("RoleSel");
    parts.main = std::make_unique<StandInScene>("Main");
    parts.fight = std::make_unique<StandInScene>("Fight");
    parts.loadFightTargetImages = [] { return 1; };
    parts.freeFightTargetImages = [] {};
    return parts;
}
