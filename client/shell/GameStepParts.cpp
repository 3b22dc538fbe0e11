#include "client/shell/GameStepParts.h"

#include "client/data/clGameRes.h"
#include "client/shell/StandInParts.h"
#include "client/shell/clGameLoginRender.h"
#include "client/shell/clGameRoleSelRender.h"

GameStepParts MakeGameStepParts() {
    GameStepParts parts;
    parts.resources = std::make_unique<clGameRes>();
    parts.login = std::make_unique<clGameLoginRender>();
    parts.roleSel = std::make_unique<clGameRoleSelRender>();
    parts.main = std::make_unique<StandInScene>("Main");
    parts.fight = std::make_unique<StandInScene>("Fight");
    parts.loadFightTargetImages = [] { return 1; };
    parts.freeFightTargetImages = [] {};
    return parts;
}
