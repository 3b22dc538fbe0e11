/*
 * Turns clicks on the map desktop, the head images, the player pop-up menu, the trade request box
 * and the settings dialog into host commands, packets and chat notices. The handlers keep no state
 * of their own: everything goes through MapUIContext, whose pick fields are shared between them. A
 * desktop button may start a pick, a later click on a portrait or pet picture may use up a held
 * one, and while a pick lasts the desktop buttons do nothing. Player, data and scene pointers are
 * tested where they are read here, so a context without them falls back to neutral values.
 */
#include "client/mainscene/ui/handlers/DesktopCommands.h"

#include <cstring>
#include <string>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/common/WebPage.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"
#include "client/mainscene/ui/handlers/TradeNpcDuelPackets.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"

namespace {

uint32_t OwnId(MapUIContext& c) { return c.player ? c.player->m_Info.m_nId : 0; }
bool InStall(MapUIContext& c) { return c.scene && c.scene->InStall(); }

void Say(MapUIContext& c, const char* key) { c.host->PostChat(7, c.host->Text(key)); }

// The window is toggled on each call, but the two property queries go out once. The "asked" flag
// lives in the player data state when there is one, otherwise in the context.
void ToggleProperty(MapUIContext& c) {
    c.host->Command(MapCommand::kToggleProperty, 0);
    // The battle asks for the same lists: the change flags remember it for
    // both scenes.
    int& asked = c.state ? c.state->m_bFlags[CPlayerDataState::kPropertyListsAsked] : c.propertyAsked;
    if (!asked) {
        SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYPROPERTYA);
        SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYPROPERTYB);
        // Set on sending, not on the answer, so toggling again before the lists arrive sends
        // nothing more.
        asked = 1;
    }
}

// Changes only the mode and the cursor; pickKind and pickSlot keep their values, unlike in
// ResetPick.
void SetPick(MapUIContext& c, int mode, int shape) {
    c.pickMode = mode;
    c.cursorShape = shape;
}

// Either condition is enough: the stall map, or effect 1008 on the player. A missing scene rules
// out only the first.
bool StallAllowed(MapUIContext& c) {
    const bool onMap = c.scene && c.scene->CurrentMap() == kStallMap;
    return onMap || (c.buffs && c.buffs->HasEffect1008());
}

// "STR_PLAYER_FAR" with his name beyond the range, "STR_PLAYER_OUT" when
// he is not in the scene; true when he is within the range.
bool RangeWarning(MapUIContext& c, uint32_t playerId, int range) {
    // Without a scene the distance is -1 and the next test returns, so c.scene can be used below
    // without another check.
    const int distance = c.scene ? c.scene->DistanceTo(playerId) : -1;
    if (distance < 0) {
        Say(c, "STR_PLAYER_OUT");
        return false;
    }
    // The limit itself is still in range: with 200, a distance of 200 passes and 201 gives the
    // warning.
    if (distance > range) {
        const std::string name = c.scene->NameOf(playerId);
        c.host->PostChat(7, FormatGbk(260, c.host->Text("STR_PLAYER_FAR"), name.c_str()).c_str());
        return false;
    }
    return true;
}

void SendIdRecord(MapUIContext& c, uint16_t type, uint32_t first, uint32_t second) {
    unsigned char record[8];
    PacketWriter out(record, sizeof record);
    out.U32(first);
    out.U32(second);
    c.host->Send(type, record, out.Finish());
}

// The pick state back to nothing held, with the normal cursor.
void ResetPick(MapUIContext& c) {
    c.pickMode = kPickNone;
    c.pickKind = 0;
    c.pickSlot = 0;
    c.cursorShape = 4096;
}

// The use-item request on a pet: {u32 0, u32 0, u32 pet, u32 0, byte 0,
// byte bag slot, byte 1 (the target is a pet)}.
void SendUseOnPet(MapUIContext& c, int bagSlot, int pet) {
    // Four 32-bit words and three bytes: 4 * 4 + 3 = 19. A field added to the record needs a
    // larger buffer.
    unsigned char record[19];
    PacketWriter out(record, sizeof record);
    out.U32(0);
    out.U32(0);
    out.U32(uint32_t(pet));
    out.U32(0);
    out.U8(0);
    out.U8(uint8_t(bagSlot));
    out.U8(1);
    c.host->Send(PacketType::KELGP_C_TYPE_USEITEM, record, out.Finish());
}

// What a held pick does with a pet as its target: the held item used on
// it, or the waiting choice given it. 1 when the pick took the pet.
int PickPet(MapUIContext& c, int pet) {
    // A negative pet means "no pet here"; the pick then stays held for another target.
    if (c.pickMode != kPickHeld || pet < 0)
        return 0;
    if (c.pickKind == kHeldBagItem) {
        // The request must be built before ResetPick, which sets pickSlot to 0 and would make it
        // name the wrong slot.
        SendUseOnPet(c, c.pickSlot, pet);
        ResetPick(c);
        c.host->ResetTargetViews();
        return 1;
    }
    if (c.pickKind == kHeldTargetChoice) {
        // The pick is not reset here; ending it is left to whatever handles the command.
        c.host->Command(MapCommand::kPickTarget, pet);
        return 1;
    }
    return 0;
}

}  // namespace

// The null result for an unknown state doubles as a validity test: OnHeadImageCommand shows no tip
// for it.
const char* PKModeTipKey(int state) {
    switch (state) {
    case 0: return "STR_PKMODE_CLOSE";
    case 1: return "STR_PKMODE_OPEN";
    case 2: return "STR_MOD_ROPDART";
    default: return nullptr;
    }
}

void OnHeadImageCommand(MapUIContext& c, int code, int control, int pkState) {
    switch (control) {
    case kHeadMessenger: c.host->ShowMessengerChat(); break;
    case kHeadMessengerPanel: c.host->ToggleMessengerPanel(); break;
    case kHeadPortrait:
        // With nothing held the portrait toggles the property window, and with something held it
        // is the target. The other pick modes, such as trade or team, ignore it.
        if (c.pickMode == kPickNone)
            ToggleProperty(c);
        else if (c.pickMode == kPickHeld)
            c.host->Command(MapCommand::kUseHeldOnSelf, 0);
        break;
    case kHeadPKMode:
        if (code == 1 && PKModeTipKey(pkState))
            c.host->Command(MapCommand::kPKModeTip, pkState);
        break;
    default: break;
    }
}

void OnPetHeadCommand(MapUIContext& c, int control) {
    if (control != kPetHeadPicture)
        return;
    // Without player data the index is -1, which PickPet turns down.
    const int pet = c.data ? c.data->m_Pets.GetFightIndex() : -1;
    if (c.pickMode == kPickNone)
        c.host->Command(MapCommand::kTogglePetBase, pet);
    else
        PickPet(c, pet);
}

void OnPetRowCommand(MapUIContext& c, int row, int control) {
    // Matches exactly three controls: kPetRowFirst and the ones one and two steps after it. The
    // list picture is let through separately below, but only as a target for a held pick.
    const bool picture = control >= kPetRowFirst && control <= kPetRowFirst + 2 * kPetRowStep &&
                         (control - kPetRowFirst) % kPetRowStep == 0;
    if ((!picture && control != kPetRowListPicture) || row < 0 || row > 2)
        return;
    // A row past the carried pets names none.
    const int pet = c.data && row < c.data->m_Pets.GetCount() ? row : -1;
    if (c.pickMode == kPickHeld)
        PickPet(c, pet);
    else if (c.pickMode == kPickNone && picture)
        c.host->OpenPetDetails(row);
}

void OnTaskPageCommand(MapUIContext& c, int command) {
    if (command == 1) {
        c.host->HideTaskPage();
    } else if (command == 2) {
        c.host->CloseNpcDialog();
        c.host->HideTaskPage();
        c.host->DropSelectedTask();
    }
}

// Quadratic curve with its top at 100: 100 gives 0, 50 gives -2500 and 0 gives -10000. The slider
// must stay within 0 to 100, since beyond 100 the result falls again (110 gives -100).
int SliderVolume(int value) { return -((value - 100) * (value - 100)); }

void OnDesktopCommand(MapUIContext& c, int control, int state) {
    // A pick under way blocks every button, so none of the SetPick calls below can replace it.
    if (c.pickMode != kPickNone)
        return;
    switch (control) {
    case 500:
        if (state == 0) {
            c.host->SetPropertyAlert(0);
            ToggleProperty(c);
        }
        else if (state == 1)
            c.host->Command(MapCommand::kTogglePetProperty, 0);
        break;
    case 501:
        if (state == 0) {
            // A busy dialog stops the button silently, while an open stall is explained in the
            // chat.
            if (c.scene && c.scene->BusyDialogOpen())
                break;
            if (InStall(c)) {
                Say(c, "STR_IN_STALL_TIP");
                break;
            }
            c.host->ToggleEquipment();
            // Runs after each toggle that gets this far, not only when the window opens.
            RequestBagAndEquipment(c);
        } else if (state == 1) {
            if (InStall(c))
                Say(c, "STR_STALL_FORBID");
            else if (IsGameMaster(OwnId(c)))
                Say(c, "STR_GM_DISABLE_USE");
            else
                SetPick(c, kPickTrade, 4101);
        } else if (state == 2) {
            // No InStall test here, unlike for states 0 and 1: the same button must still reach
            // kToggleStall when the stall is already open.
            if (IsGameMaster(OwnId(c)))
                Say(c, "STR_GM_DISABLE_USE");
            else if (!StallAllowed(c))
                c.host->SystemNotice(c.host->Text("STR_STALL_NO_MAP"));
            else if (c.scene && c.scene->BusyDialogOpen())
                Say(c, "STR_PLAYER_BUSY");
            else
                c.host->Command(MapCommand::kToggleStall, 0);
        }
        break;
    case 502:
        if (state == 0) {
            // These queries depend on the loaded flags, so pressing again before the flags are set
            // sends them again.
            if (!StateFlag(c, CPlayerDataState::kSkillLevelsLoaded))
                SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYSKILLLEVELS);
            if (!StateFlag(c, CPlayerDataState::kMagicLevelsLoaded))
                SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYMAGICLEVELS);
            c.host->ToggleSkillBook();
        } else if (state == 1) {
            if (InStall(c))
                Say(c, "STR_IN_STALL_TIP");
            else if (IsGameMaster(OwnId(c)))
                Say(c, "STR_GM_DISABLE_USE");
            else
                c.host->Command(MapCommand::kToggleRecipe, 0);
        }
        break;
    case 503:
        if (!StateFlag(c, CPlayerDataState::kTasksLoaded))
            SendZeroRecord(c, PacketType::KELGP_C_TYPE_QUERYTASKLIST);
        c.host->Command(MapCommand::kToggleTask, 0);
        break;
    case 504:
        if (state == 1) {
            c.host->Command(MapCommand::kToggleFamily, 0);
        } else if (state == 0) {
            // Without a team, or without a scene, the button starts a pick for a player to team up
            // with. The stall is only checked once there is a team window to toggle.
            if (!c.scene || !c.scene->HasTeam())
                SetPick(c, kPickTeam, 4098);
            else if (InStall(c))
                Say(c, "STR_STALL_NO_TEAM");
            else
                c.host->Command(MapCommand::kToggleTeam, 0);
        }
        break;
    case 505:
        if (state == 1)
            c.host->Command(MapCommand::kToggleRelation, 0);
        break;
    case 506:
        if (state == 1)
            c.host->Command(MapCommand::kOpenStore, 0);
        break;
    case 507:
        if (state == 0)
            c.host->ToggleFriendList();
        else if (state == 1)
            SetPick(c, kPickFriend, 4100);
        break;
    case 508:
        // State 0 is the settings; any other value opens the help.
        c.host->Command(state == 0 ? MapCommand::kToggleSystemSet : MapCommand::kToggleHelp, 0);
        break;
    default: break;
    }
}

// RangeWarning decides only for entry 4. The lookup, trade and team invitation go ahead even when
// it returns false, and the player merely sees the notice.
void OnPopMenuCommand(MapUIContext& c, int entry, uint32_t playerId) {
    switch (entry) {
    case 0:  // "Lookup"
        SendIdRecord(c, PacketType::KELGP_C_TYPE_DESCRIPTION, 0, playerId);
        // Remembers whom the description was asked for.
        c.lookupId = playerId;
        RangeWarning(c, playerId, 400);
        break;
    case 1: {  // "Trade"
        if (InStall(c)) {
            Say(c, "STR_STALL_FORBID2");
            break;
        }
        if (IsGameMaster(OwnId(c))) {
            Say(c, "STR_GM_DISABLE_USE");
            break;
        }
        RangeWarning(c, playerId, 200);
        c.host->RequestTrade(playerId);
        break;
    }
    case 2:  // "SendMsg"
    case 5:  // "AddGoodFirend"
        // Only presence in the scene counts for messages and friends; there is no distance limit.
        if (!c.scene || c.scene->DistanceTo(playerId) < 0)
            Say(c, "STR_PLAYER_OUT");
        else if (entry == 2)
            c.host->OpenChatWith(playerId);
        else
            c.host->AddFriend(playerId);
        break;
    case 3: {  // "Team"
        if (InStall(c)) {
            Say(c, "STR_STALL_NO_TEAM2");
            break;
        }
        std::string own;
        if (c.player)
            own.assign(c.player->m_Info.m_szName, strnlen(c.player->m_Info.m_szName, sizeof c.player->m_Info.m_szName));
        RequestRecord record = TeamInviteRecord(playerId, c.player ? c.player->m_Info.m_wLevel : 0,
                                                c.player ? c.player->m_Info.m_btProfession : 0, own.c_str());
        c.host->Send(PacketType::KELGP_C_TYPE_TEAMINVITE, record.Data(), int(record.Size()));
        const std::string his = c.scene ? c.scene->NameOf(playerId) : std::string();
        c.host->PostChat(7, FormatGbk(128, c.host->Text("STR_INVIST_JOIN_TEAM"), his.c_str()).c_str());
        RangeWarning(c, playerId, 200);
        break;
    }
    case 4:  // "TeamRequest"
        // The join request is sent only within 200; otherwise RangeWarning has already told the
        // player why not.
        if (RangeWarning(c, playerId, 200)) {
            unsigned char record[4];
            PacketWriter out(record, sizeof record);
            out.U32(playerId);
            c.host->Send(PacketType::KELGP_C_TYPE_TEAMJOIN, record, out.Finish());
        }
        break;
    case 6: c.host->Command(MapCommand::kInviteFamily, int(playerId)); break;
    case 7:  // "PK"
        if (InStall(c))
            Say(c, "STR_STALL_NO_PK");
        else if (IsGameMaster(OwnId(c)))
            Say(c, "STR_GM_DISABLE_USE");
        else
            c.host->Command(MapCommand::kShowDuelRequest, int(playerId));
        break;
    case 8: SendIdRecord(c, PacketType::KELGP_C_TYPE_WATCHFIGHT, 0, playerId); break;
    default: break;
    }
}

// Control 611 accepts and 610 refuses. During a stall neither sends an answer, and the box is not
// hidden from here.
void OnTradeRequestCommand(MapUIContext& c, int control) {
    if (InStall(c) || (control != 610 && control != 611))
        return;
    const uint32_t requester = c.data ? c.data->m_Trade.GetRequester() : 0;
    SendIdAnswer(c, control == 611 ? PacketType::KELGP_C_TYPE_TRADEACCEPT : PacketType::KELGP_C_TYPE_TRADEREFUSE,
                 requester);
    c.host->HideTradeRequest();
}

// Returns 1 only when the page was opened. A refused address is logged; other failures just give
// 0.
int OpenWebPage(MapUIContext& c, const char* key, ISysConfig* config, platform::Launcher* launcher) {
    const WebPageResult result = OpenConfiguredPage(config, launcher, key, c.homePage, c.helpPage);
    if (result == WebPageResult::kRefused)
        c.host->Log(100, FormatGbk(128, "web page \"%s\" is no http:// or https:// address; not opened", key));
    return result == WebPageResult::kOpened ? 1 : 0;
}

// The slider value matters only to the two volume controls, 1102 and 1103.
void OnSystemSetCommand(MapUIContext& c, int control, int slider, ISysConfig* config, platform::Launcher* launcher) {
    switch (control) {
    case 1102: c.host->SetVolume(1, SliderVolume(slider)); break;
    case 1103: c.host->SetVolume(0, SliderVolume(slider)); break;
    case 1108:
        c.host->Command(MapCommand::kLoadShownTips, 0);
        c.host->ShowNotice(c.host->Text("STR_GREEN_HELP"), 2000);
        break;
    case 1109: OpenWebPage(c, "main", config, launcher); break;
    case 1110: OpenWebPage(c, "onlinehelp", config, launcher); break;
    case 1111: c.host->Command(MapCommand::kHideSettings, 0); break;
    case 1112:
        c.bulletinEnabled = 0;
        // The layout is sent only after the shortcuts were loaded; otherwise an unfilled list
        // would go out as the player's own. It is also sent ahead of LeaveWorld.
        if (StateFlag(c, CPlayerDataState::kShortcutsLoaded)) {
            unsigned char layout[kShortcutLayoutLength];
            BuildShortcutLayout(c.data->m_Shortcuts, layout);
            c.host->Send(PacketType::KELGP_C_TYPE_SHORTCUTLAYOUT, layout, kShortcutLayoutLength);
        }
        c.host->LeaveWorld(true);
        c.host->PostEvent(5, 1, 2);
        c.host->PostEvent(7, 300, 0);
        break;
    case 1113:
        // When the quit lock is offered the exit stops here, with the bulletin flag and the world
        // untouched.
        if (c.host->OfferQuitLock())
            break;
        c.bulletinEnabled = 0;
        c.host->LeaveWorld(false);
        c.host->PostEvent(5, 1, 1);
        break;
    default: break;
    }
}
