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

#include "base/ekFormat.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "client/dialogs/maps/UIMapPopMenu.h"

class CGameDataSet;
class CPlayerData;
class CPlayerDataState;
class PlayerBuffs;
class SceneDialogs;

// The views a handler asks the manager to bring up to date, with the
// argument where one is named. A view that takes values of its own is an
// operation of IMapUIHost instead (RefreshPetViews, RefreshSlotViews, ...).
enum class MapView {
    kPropertyPages,      // the six property pages
    kPropertyBase,       // the base page and the head image
    kVehicleViews,
    kRecipeTree,         // arg: 0 careers and recipes, 1 production, 2 gathering experience, 3 levels
    kTaskList,           // the selected tab
    kPetBankRow,         // arg: bank row
    kAccountBar,         // the account item bar (asked again)
    kDuelRequest,        // the duel box shown
    kDuelDialog,         // the arrangement shown
    kRelationList,
    kDragEnd,
    kLetter,
    kDescription,        // the description dialog filled and shown
    kTeamRow,            // arg: member index << 8 | level gain
    kDuelStake,          // arg: side (1 A, 2 B) << 8 | confirmed
    kFightPet,
    kVehicleTip,         // arg: vehicle bar index; its tip hidden when shown
    kVehicleMount,       // the own look and the mount box follow the vehicle
    kFlyNote,            // the fly-note button's cool-down; arg 1 also hides its window
    kDuelReady,          // arg: the state of the duel's last ready player
};

// What a desktop, menu or settings command leaves to the manager; as with
// the views, some commands are operations of IMapUIHost of their own
// (LeaveWorld, OpenPetDetails, ...).
enum class MapCommand {
    kToggleProperty,
    kTogglePetProperty,
    kToggleStall,
    kToggleRecipe,
    kToggleTask,
    kToggleTeam,
    kToggleFamily,
    kToggleRelation,
    kOpenStore,
    kToggleSystemSet,
    kToggleHelp,
    kInviteFamily,
    kShowDuelRequest,
    kHideSettings,
    kLoadShownTips,
    kUseHeldOnSelf,     // the held item used on the own player
    kPKModeTip,         // arg: the PK button's state 0, 1 or 2
    kTogglePetBase,     // arg: the fight pet; the base property window
    kPickTarget,        // arg: the pet index the waiting target choice gets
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
    // The inspection answer (0x43F0) of the player asked for: the
    // description dialog is filled from it and shown.
    virtual void ShowDescription(const unsigned char* /*record*/, size_t /*length*/) {}
    // A mall page (currency 0 gold or 1 silver, category 0..6) arrived or
    // went; category -1: every page of the currency; currency -1 as well:
    // the whole catalogue.
    virtual void RefreshMallPage(int /*currency*/, int /*category*/) {}
    // A team member's level rose by gain: his row in the team follows.
    virtual void RefreshTeamRow(int /*member*/, int /*gain*/) {}
    virtual uint32_t Now() = 0;
    // A game event for the program's loop (scene switch, reconnect, quit).
    virtual void PostEvent(int kind, int a, int b) = 0;
    // What the commands hand on to the dialogs, the stall, the messenger.
    virtual void Command(MapCommand command, int arg) = 0;

    // The views that do their work.
    virtual void RefreshPetViews() = 0;
    // The worn equipment becomes the own look.
    virtual void EquipmentToAppearance() = 0;
    // The equipment dialog's vehicle list.
    virtual void RefreshVehicleList() = 0;
    // The equipment dialog's model: 1 the own player, 2 the inspected one.
    virtual void ShowEquipModel(int whose) = 0;
    // The bag, equipment and bank tooltips.
    virtual void RefreshBagTooltips() = 0;
    // Every view of one bag slot.
    virtual void RefreshSlotViews(int bagSlot) = 0;
    virtual void RefreshEquipGrid(int equipSlot) = 0;
    // The own player id (-1 unknown) the head image's tip names.
    virtual void SetPortraitTip(int playerId) = 0;
    // The desktop's attribute button marked.
    virtual void SetPropertyAlert(int on) = 0;
    // The own player's new level in his team row.
    virtual void RefreshOwnTeamRow(int level) = 0;
    // The NPC box shown with its new text.
    virtual void OpenNpcPage() = 0;
    // The shop shown with its goods; none: empty, without the talk mode.
    virtual void OpenNpcShop(int goods) = 0;
    // The sale page the server opened, and the page again after the bag.
    virtual void OpenNpcSell() = 0;
    virtual void RefreshNpcSell() = 0;
    // The shortcut bar's cells; the skill book's skills (1) or magic (0).
    virtual void RefreshShortcuts() = 0;
    virtual void RefreshSkillBook(int skills) = 0;

    // The commands that do their work.
    // The scene's reset for leaving the world: to the role list or out.
    virtual void LeaveWorld(bool changeRole) = 0;
    virtual void ResetTargetViews() = 0;
    virtual void OpenPetDetails(int petRow) = 0;
    virtual void HideTaskPage() = 0;
    // The close answer when the NPC box is shown, then the box hidden.
    virtual void CloseNpcDialog() = 0;
    virtual void ToggleEquipment() = 0;
    virtual void ToggleSkillBook() = 0;
    // The task dialog's selected task given up.
    virtual void DropSelectedTask() = 0;
    // The messenger's: its friend list, its current chat, its panel, and a
    // chat with or a friend request to a player of the scene.
    virtual void ToggleFriendList() = 0;
    virtual void ShowMessengerChat() = 0;
    virtual void ToggleMessengerPanel() = 0;
    virtual void OpenChatWith(uint32_t playerId) = 0;
    virtual void AddFriend(uint32_t playerId) = 0;
    // The volume of "IAudio" (music) or "I3DAudio" (effects).
    virtual void SetVolume(int music, int volume) = 0;
    // Leaving the game with a messenger: the settings go and "QuitLock"
    // offers to lock the account first. 0 when there is nothing to lock
    // with, and the leaving goes on at once.
    virtual int OfferQuitLock() { return 0; }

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
    // The chat's own window; without a scene the chat cannot leave.
    virtual bool ChatDetached() { return false; }
    virtual int DetachChat() { return 0; }
    virtual void AttachChat() {}
    // A switched video mode: the client's screen size and the camera on
    // the own player follow it.
    virtual void ScreenResized(int /*width*/, int /*height*/) {}
    // The scrolling notice strip's switch: on with a system broadcast, off
    // when the player leaves the world.
    virtual void SetBulletinEnabled(int /*on*/) {}
    // The own player's look on the map follows his vehicle (-1: none or
    // not mounted), with the change effect when the look changes.
    virtual void SetOwnVehicleLook(int /*vehicleId*/) {}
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
    // The text the NPC box shows, and the letter's.
    std::string npcText, letterText;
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
