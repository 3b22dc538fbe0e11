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
    kReqTradeInvite = 96,
    kReqWatch = 385,
};
enum { kStallMap = 300, kGameMasterLastId = 100100 };
enum { kPickNone = 1, kPickHeld = 2, kPickTeam = 8, kPickFriend = 10, kPickTrade = 11 };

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

// -((v - 100) squared): 0 at 100, -10000 at 0.
int SliderVolume(int value);
// The page of key "main" or "onlinehelp" of [URL], else the default; it
// opens only when it is an http:// or https:// address of printable ASCII,
// else a line is logged. 1 when it was handed to the launcher.
int OpenWebPage(MapUIContext& ctx, const char* key, ISysConfig* config, platform::Launcher* launcher);
