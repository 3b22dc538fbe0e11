// The parts of the game that the game-step controller owns but that are
// built elsewhere: the resources object, the four scenes and the battle's
// target-selection images. One factory makes them, so a part is swapped
// where it is made and the controller stays as it is.
#pragma once
#include <functional>
#include <memory>

#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IGameScene.h"

class wsWndMgr;

struct GameStepParts {
    std::unique_ptr<IGameResources> resources;
    std::unique_ptr<IGameScene> login;
    std::unique_ptr<IGameScene> roleSel;
    std::unique_ptr<IGameScene> main;
    std::unique_ptr<IGameScene> fight;
    // Loaded during start-up (0: missing, which the game tolerates) and
    // freed at shut-down.
    std::function<int(wsWndMgr* windows)> loadFightTargetImages;
    std::function<void()> freeFightTargetImages;
};

// The game's own parts.
GameStepParts MakeGameStepParts();
// The given parts, with the game's own resources object or scene made in
// place of each one left out (and only of those).
GameStepParts CompleteGameStepParts(GameStepParts given);
