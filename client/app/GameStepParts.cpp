#include "client/app/GameStepParts.h"

#include "client/app/clGameRes.h"
#include "client/app/StandInParts.h"
#include "client/shell/login/clGameLoginRender.h"
#include "client/shell/role/clGameRoleSelRender.h"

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
