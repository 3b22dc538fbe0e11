// The game steps and the codes of the scene events, by class: the one
// place the game-step controller and the scenes take them from. Classes
// are those of engine/core/IEventHandle.h.
#pragma once
#include <cstdint>

#include "include/IInput.h"

// The steps, as the game-step event carries them and Enter and Leave
// number them; the step's name is its scene's render sink.
enum GameStepId : int { kStepNone = 0, kStepLogin = 1, kStepRoleSel = 2, kStepMain = 3, kStepFight = 4 };

// kEventGameStep: switch to the step in param.
enum : uint32_t { kGameStepSwitch = 1 };

// kEventLogin, posted by the login scene to itself.
enum : uint32_t {
    kLoginStart = 100,  // log in with what the dialog holds
    kLoginQuiet = 101,  // subscribed, ignored
};

// kEventRoleSel.
enum : uint32_t {
    kRoleSelDrawNow = 102,    // draw a frame at once
    kRoleSelAccount = 200,    // param: the login's account block
    kRoleSelReconnect = 300,  // close, reconnect and log in again
};

// kEventMain.
enum : uint32_t {
    kMainMapLoaded = 150,      // param: the map loader's holder
    kMainMapLoadFailed = 151,
    kMainWorldClick = 153,     // param: x | y << 16
    kMainDetachChat = 154,
    kMainAttachChat = 155,
    kMainEnterWorld = 156,     // param: the world-entry block
    kMainBattleStart = 160,
    kMainChatResized = 162,    // the detached chat window changed size
    kMainDropChatFocus = 170,
    // Posted by the main scene itself: the mouse held and moved in the map.
    kMainButtonHeld = 0xFF0500FF,
    kMainMouseMove = kInputMouseMove,
};

// kEventFight.
enum : uint32_t {
    kFightBegin = 500,
    kFightDetachChat = 503,
    kFightAttachChat = 504,
    kFightChatResized = 505,
    kFightDropChatFocus = 170,
};
