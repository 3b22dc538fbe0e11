// What the map scene's UI packet handlers and desktop commands work on:
// the game-data models, the dialogs, and a host that does what only the
// UI manager can (send a request, post to the chat, show a notice, play a
// sound or an effect, log, look up a text, refresh a view). Each handler
// reads its record through PacketReader; a short record is logged and
// dropped. The dispatcher runs the player data decoder on the records of
// the own player's data before their handler. A handler gives what the dispatcher returns: 1 taken, 0 let
// the packet go on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekFormat.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "client/dialogs/maps/UIMapPopMenu.h"

class CGameDataSet;
class CPlayerData;
class CPlayerDataState;
class PlayerBuffs;
class SceneDialogs;

// The views a handler asks the manager to bring up to date; the argument
// is the view's index (bag slot, equipment slot, page) where one is named.
enum class MapView {
    kPropertyPages,      // the six property pages
    kPropertyBase,       // the base page and the head image
    kBagTooltips,        // bag, equipment and bank tooltips
    kSlotViews,          // every view of one bag slot (arg)
    kEquipGrid,
    kVehicleViews,
    kAppearance,         // the equipment becomes the own look
    kShortcuts,
    kSkillBook,          // arg 0 magic, 1 skills
    kRecipeTree,
    kTaskList,           // the selected tab
    kPetViews,
    kPetBankRow,         // arg: bank row
    kAccountBar,         // the account item bar (asked again)
    kNpcDialog,          // the NPC box shown with its new text
    kNpcShop,            // arg: goods count; shown
    kNpcSell,
    kDuelRequest,        // the duel box shown
    kDuelDialog,         // the arrangement shown
    kRelationList,
    kDragEnd,
    kMallPage,           // arg: page
    kLetter,
    kDescription,        // the description dialog filled and shown
    kTeamRow,            // arg: member index << 8 | level gain
    kDuelStake,          // arg: side (1 A, 2 B) << 8 | confirmed
    kFightPet,
    kVehicleList,        // the equipment dialog's vehicle list
    kVehicleTip,         // arg: vehicle bar index; its tip hidden when shown
    kVehicleMount,       // the own look and the mount box follow the vehicle
    kFlyNote,            // the fly-note button's cool-down; arg 1 also hides its window
    kEquipModel,         // arg: 1 the own player, 2 the inspected one
    kPortraitTip,        // arg: the own player id (-1 unknown) the head image's tip names
    kPropertyAlert,      // the desktop's attribute button (500) marked
    kOwnTeamRow,         // arg: the own player's new level in his team row
};

// What a desktop, menu or settings command leaves to the manager.
enum class MapCommand {
    kToggleProperty,
    kTogglePetProperty,
    kToggleEquipment,
    kToggleStall,
    kToggleSkillBook,
    kToggleRecipe,
    kToggleTask,
    kToggleTeam,
    kToggleFamily,
    kToggleRelation,
    kOpenStore,
    kToggleFriendList,
    kToggleSystemSet,
    kToggleHelp,
    kOpenChat,          // with the player the menu was opened on
    kAddFriend,
    kInviteFamily,
    kShowDuelRequest,
    kHideSettings,
    kLoadShownTips,
    kLeaveWorld,        // arg 1 change character, 0 log out: the scene's reset
    kShowMessengerChat,
    kToggleMessengerPanel,
    kUseHeldOnSelf,     // the held item used on the own player
    kPKModeTip,         // arg: the PK button's state 0, 1 or 2
    kTogglePetBase,     // arg: the fight pet; the base property window
    kPickTarget,        // arg: the pet index the waiting target choice gets
    kResetTargetViews,
    kOpenPetDetails,    // arg: the pet row
    kHideTaskPage,
    kCloseNpcDialog,    // the close answer when the box is shown, then hidden
    kDropTask,
};

class IMapUIHost {
public:
    virtual ~IMapUIHost() = default;
    // 1 when the record went out.
    virtual int Send(uint16_t type, const void* record, int length) = 0;
    virtual void PostChat(int channel, const char* text) = 0;
    virtual void ShowNotice(const char* text, int ms) = 0;
    // Chat channel 7 and a 5000 ms notice.
    virtual void SystemNotice(const char* text) = 0;
    virtual void PlaySound(const char* file) = 0;
    virtual void PlayMagic(uint32_t playerId, int effect) = 0;
    // The battlefield panel's escape state (flag 0: none) for that long.
    virtual void EnterEscapeState(int flag, uint32_t durationMs) = 0;
    virtual void Log(int level, const std::string& text) = 0;
    // The string table's text of a key for a line; empty when the table lacks it.
    virtual const char* Text(const char* key) = 0;
    virtual void Refresh(MapView view, int arg) = 0;
    virtual uint32_t Now() = 0;
    // A game event for the program's loop (scene switch, reconnect, quit).
    virtual void PostEvent(int kind, int a, int b) = 0;
    // What the commands hand on to the dialogs, the stall, the messenger.
    virtual void Command(MapCommand command, int arg) = 0;
    // The volume of "IAudio" (music) or "I3DAudio" (effects).
    virtual void SetVolume(int music, int volume) = 0;

    // The trade objects as the trade notices and commands drive them: the
    // request box shown with the requester's name, or hidden; the trade
    // dialog shown or hidden; the other offer and the money labels drawn
    // again; the other side's offer withdrawn (0), locked (1) or confirmed
    // (2); a trade asked of a player.
    virtual void ShowTradeRequest(const char* name) = 0;
    virtual void HideTradeRequest() = 0;
    virtual void ShowTradeDialog(int show) = 0;
    virtual void RefreshTrade() = 0;
    virtual void SetTradeOtherSide(int notice) = 0;
    virtual void RequestTrade(uint32_t playerId) = 0;
};

class wsDialogBase;

// What the desktop commands ask about the scene, and the area map's walk.
class IMapScene : public IAreaMapWalk {
public:
    virtual ~IMapScene() = default;
    virtual int CurrentMap() = 0;
    // The player's distance from the own player; -1 when not in the scene.
    virtual int DistanceTo(uint32_t playerId) = 0;
    virtual std::string NameOf(uint32_t playerId) = 0;
    virtual int InStall() = 0;
    // A trade, NPC sell, NPC shop, bank, mall showcase or repair dialog.
    virtual int BusyDialogOpen() = 0;
    virtual int HasTeam() = 0;
    virtual void RemoveCompanion(int petIndex) = 0;
    // The NPC window a walk away from the NPC closes: its talk mode, or a
    // shown dialog joining the registered ones.
    virtual void SetTalkMode(int /*mode*/) {}
    virtual void RegisterTalkDialog(wsDialogBase* /*dialog*/) {}
    // The checks that choose the player menu's rows; null without a scene.
    virtual IPopMenuJudge* MenuJudge() { return nullptr; }
};

// One row of the duel arrangement.
struct SDuelRow {
    uint32_t id = 0;
    uint16_t level = 0;
    uint8_t profession = 0;
    char name[17] = {};
};

struct MapUIContext {
    CGameDataSet* data = nullptr;
    CPlayerData* player = nullptr;
    CPlayerDataState* state = nullptr;
    SceneDialogs* dialogs = nullptr;
    IMapUIHost* host = nullptr;
    IMapScene* scene = nullptr;
    PlayerBuffs* buffs = nullptr;
    // Settings' check boxes: 0 refuses automatically.
    int acceptTrade = 1;
    int acceptDuel = 1;
    // The duel arrangement's last participant counts and stake.
    int duelCountA = 0, duelCountB = 0, duelOwnSide = 0, duelStakeSet = 0;
    uint32_t duelLeader = 0;
    // The rows of side A and side B; duelOwnSide (1 A, 2 B) is the own.
    std::vector<SDuelRow> duelRows[2];
    int32_t duelStake = 0;
    // The trade requester (what 97 and 98 answer) and the request's value.
    uint32_t tradeRequester = 0, tradeValue = 0;
    // The text the NPC box shows, and the duel challenger's name.
    std::string npcText, challengerName, letterText;
    // The cursor's pick mode (1 nothing held) and shape; in mode 2 what is
    // held (4 a bag item, 22 a waiting target choice) and its bag slot.
    int pickMode = 1;
    int cursorShape = 4096;
    int pickKind = 0;
    int pickSlot = 0;
    // The default web pages when "config.ini" names none (deployment
    // settings; none opens nothing).
    std::string homePage, helpPage;
    // The player the menu last asked about.
    uint32_t lookupId = 0;
    // Whether requests 58 and 59 were sent.
    int propertyAsked = 0;  // without change flags only
    // The scrolling notice strip is enabled.
    int bulletinEnabled = 0;
    // The fly note's three values, and its button's cool-down (ms) with
    // the time it started; coolDownOn while it runs.
    uint32_t flyNote[3] = {};
    uint32_t flyCoolDown = 0, flyCoolStart = 0;
    int flyCoolDownOn = 0;
    // The equipment dialog's model: 1 the own player, 2 an inspected one.
    int equipViewMode = 1;
};

using MapUIHandler = int (*)(MapUIContext& ctx, uint16_t type, const unsigned char* record, size_t length);

struct MapUIHandlerRow {
    uint16_t type;
    MapUIHandler handler;
};

struct MapUIHandlerTable {
    const MapUIHandlerRow* rows;
    size_t count;
    // The row of a type, or null.
    const MapUIHandlerRow* Find(uint16_t type) const {
        for (size_t i = 0; i < count; ++i)
            if (rows[i].type == type)
                return &rows[i];
        return nullptr;
    }
};

// One of the player data state's change flags; 0 without a state.
int StateFlag(MapUIContext& ctx, int flag);
// Sends a request whose record is four zero bytes.
void SendZeroRecord(MapUIContext& ctx, uint16_t type);
// True when the id is the own player's (false before he is known).
bool IsOwnPlayer(MapUIContext& ctx, uint32_t playerId);
// Logs a record too short for its handler through the host, in the
// readers' one wording; gives 1 (the packet is taken).
int DropShortRecord(MapUIContext& ctx, const char* handler, uint16_t type, size_t length);
// Copies at most size - 1 bytes of text into out, cut on a GBK boundary
// (a lead byte whose trail would not fit is dropped), zero-terminated.
void CopyGbk(char* out, size_t size, const char* text, size_t length);
// Formats into a buffer of that size (at most size - 1 bytes, cut on a
// GBK boundary). The formats are mostly the string table's texts, data
// that may not match the arguments, so each argument's type is checked.
template <class... A>
std::string FormatGbk(size_t size, const char* format, const A&... args) {
    if (size == 0)
        return std::string();
    std::string out(size, '\0');
    out.resize(ekFormatTo(&out[0], size, format ? format : "", args...));
    return out;
}
