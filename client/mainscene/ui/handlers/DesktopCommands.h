// The commands of the map desktop's function bar, the system settings
// dialog, the player menu and the trade request box: checks (game master,
// stall, busy, range), pick modes, and the requests they send.
#pragma once
#include "client/mainscene/ui/handlers/MapUIContext.h"

class ISysConfig;
namespace platform {
class Launcher;
}

enum : uint16_t {
    kReqProperty58 = 58,
    kReqProperty59 = 59,
    kReqTeamInvite = 48,
    kReqLookup = 176,
    kReqWatch = 385,
    kReqUseItemOn = 73,
};
enum { kStallMap = 300, kGameMasterLastId = 100100 };
enum { kPickNone = 1, kPickHeld = 2, kPickTeam = 8, kPickFriend = 10, kPickTrade = 11 };
// What is held in pick mode 2: a bag item to use on a target, or a target
// choice a callback waits for.
enum { kHeldBagItem = 4, kHeldTargetChoice = 22 };
// The head image's portrait and messenger panel button, and the ids it
// gives its messenger and PK buttons; the pet head's picture; the pet
// property dialog's three pet pictures and a pet row list's picture.
enum {
    kHeadPortrait = 350,
    kHeadMessengerPanel = 351,
    kHeadMessenger = 352,
    kHeadPKMode = 353,
    kPetHeadPicture = 1009,
    kPetRowFirst = 781,
    kPetRowStep = 6,
    kPetRowListPicture = 853,
};

inline bool IsGameMaster(uint32_t playerId) { return playerId <= kGameMasterLastId; }

// The function bar's button (control, chosen state).
void OnDesktopCommand(MapUIContext& ctx, int control, int state);
// The player menu's entry on a player.
void OnPopMenuCommand(MapUIContext& ctx, int entry, uint32_t playerId);
// The trade request box: 611 accepts, 610 refuses.
void OnTradeRequestCommand(MapUIContext& ctx, int control);
// The settings dialog's control; slider is the slider's value for 1102
// and 1103. The web pages are read from config (may be null) and opened
// through the launcher.
void OnSystemSetCommand(MapUIContext& ctx, int control, int slider, ISysConfig* config, platform::Launcher* launcher);

// The head image's control (notify code, control); pkState is the PK
// button's state (0 off, 1 on, 2 rob escort).
void OnHeadImageCommand(MapUIContext& ctx, int code, int control, int pkState);
// The pet head image's control.
void OnPetHeadCommand(MapUIContext& ctx, int control);
// A pet row's picture (row 0 to 2; 781, 787, 793 or a row list's 853).
void OnPetRowCommand(MapUIContext& ctx, int row, int control);
// The task dialog's second page: 1 hides it, 2 drops the task.
void OnTaskPageCommand(MapUIContext& ctx, int command);
// The PK button's tip for its state; null for another state.
const char* PKModeTipKey(int state);

// -((v - 100) squared): 0 at 100, -10000 at 0.
int SliderVolume(int value);
// The page of key "main" or "onlinehelp" of [URL], else the default; it
// opens only when it is an http:// or https:// address of printable ASCII,
// else a line is logged. 1 when it was handed to the launcher.
int OpenWebPage(MapUIContext& ctx, const char* key, ISysConfig* config, platform::Launcher* launcher);
