#include "client/app/GameStepParts.h"

#include "client/app/clGameRes.h"
#include "client/app/StandInParts.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/login/clGameLoginRender.h"
#include "client/shell/role/clGameRoleSelRender.h"

GameStepParts MakeGameStepParts() {
    GameStepParts parts;
    parts.loadFightTargetImages = [] { return 1; };
    parts.freeFightTargetImages = [] {};
    return CompleteGameStepParts(std::move(parts));
}

GameStepParts CompleteGameStepParts(GameStepParts parts) {
    if (!parts.resources)
        parts.resources = std::make_unique<clGameRes>();
    if (!parts.login)
        parts.login = std::make_unique<clGameLoginRender>();
    if (!parts.roleSel)
        parts.roleSel = std::make_unique<clGameRoleSelRender>();
    if (!parts.main)
        parts.main = std::make_unique<clMainGameRender>();
    if (!parts.fight)
        parts.fight = std::make_unique<StandInScene>("Fight");
    return parts;
}
