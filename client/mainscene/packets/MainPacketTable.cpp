// The map scene's packet table, one row per server type in type order.
// Rows without a handler are freed without a word: their records are
// answered by the UI manager or not at all.
#include <algorithm>
#include <iterator>

#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/mainscene/packets/ChatPackets.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/PlayerPackets.h"
#include "client/mainscene/packets/TitleFightPackets.h"
#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// The rows must stay in ascending type order, because FindMainPacketRow searches them by halving:
// a row out of place can be missed without a compile error, and of two rows with one type only the
// first would be found. A new packet therefore goes between its numeric neighbours, not at the
// end. Handler names don't always echo the type, as with PETVITALS and NetEventOwnPlayerEffect,
// and PLAYERINIT and PLAYERINITAGAIN share one handler. NPCSTATE leads to NetEventNpcState; the
// variant NetEventNpcStateInBattle has no row, so this table never selects it.
constexpr MainPacketRow kRows[] = {
    {PacketType::KELGP_G_TYPE_CREATEROLERESULT, nullptr},
    {PacketType::KELGP_G_TYPE_DELETEROLERESULT, nullptr},
    {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, NetEventEnterRefused},
    {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERINIT, NetEventInitPlayer2},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVE, NetEventPlayersLeave},
    {PacketType::KELGP_G_TYPE_PLAYERJUMP, NetEventPlayerJump},
    {PacketType::KELGP_G_TYPE_NPCTEXT, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERLEAVE, NetEventPlayerLeave},
    {PacketType::KELGP_G_TYPE_PLAYERSTATE, NetEventPlayerState},
    {PacketType::KELGP_G_TYPE_BAGCAPACITY, nullptr},
    {PacketType::KELGP_G_TYPE_EQUIPMENT, nullptr},
    {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, nullptr},
    {PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL, nullptr},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL3, NetEventChatChannel3},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL4, NetEventChatChannel4},
    {PacketType::KELGP_G_TYPE_SHOUTRESULT, NetEventShoutResult},
    {PacketType::KELGP_G_TYPE_SHOUTMESSAGE, NetEventShoutMessage},
    {PacketType::KELGP_G_TYPE_OWNTITLES, NetEventInitPlayerTitle},
    {PacketType::KELGP_G_TYPE_NPCSTATE, NetEventNpcState},
    {PacketType::KELGP_G_TYPE_NPCWALK, NetEventNpcWalk},
    {PacketType::KELGP_G_TYPE_NPCSLEAVE, NetEventNpcsLeave},
    {PacketType::KELGP_G_TYPE_BANKCONTENTS, nullptr},
    {PacketType::KELGP_G_TYPE_BANKMOVERESULT, nullptr},
    {PacketType::KELGP_G_TYPE_SKILLTEACHLIST, NetEventSkillTeachList},
    {PacketType::KELGP_G_TYPE_PETVITALS, NetEventOwnPlayerEffect},
    {PacketType::KELGP_G_TYPE_PKVALUE, NetEventPkValue},
    {PacketType::KELGP_G_TYPE_GROUNDEFFECT, NetEventGroundEffect},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTON, NetEventPlayerEffectOn},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTOFF, NetEventPlayerEffectOff},
    {PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR, NetEventPlayerNameColor},
    {PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, NetEventPlayerActionState},
    {PacketType::KELGP_G_TYPE_BATTLESTART, NetEventBattleStart},
    {PacketType::KELGP_G_TYPE_FIGHTSETUP, nullptr},
    {PacketType::KELGP_G_TYPE_FIGHTLEVELNOTICE, nullptr},
    {PacketType::KELGP_G_TYPE_OWNMAPPOSITION, nullptr},
    {PacketType::KELGP_G_TYPE_BEGINCUMULATE, nullptr},
    {PacketType::KELGP_G_TYPE_FINISHCUMULATE, nullptr},
    {PacketType::KELGP_G_TYPE_BEGININTONATE, nullptr},
    {PacketType::KELGP_G_TYPE_STOPINTONATE, nullptr},
    {PacketType::KELGP_G_TYPE_CHANGESTATE, nullptr},
    {PacketType::KELGP_G_TYPE_BEGINACTION, nullptr},
    {PacketType::KELGP_G_TYPE_IGNORED410B, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, NetEventInitPlayer2},
    {PacketType::KELGP_G_TYPE_CHANGEMAP, NetEventChangeMap},
    {PacketType::KELGP_G_TYPE_PLAYERMARKS, NetEventPlayerMarks},
    {PacketType::KELGP_G_TYPE_CLEARMARKS, NetEventClearMarks},
    {PacketType::KELGP_G_TYPE_PLAYERAPPEARANCE, NetEventPlayerAppearance},
    {PacketType::KELGP_G_TYPE_NPCCHANGEMODEL, NetEventNpcChangeModel},
    {PacketType::KELGP_G_TYPE_PLAYERPET, NetEventPlayerPet},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, NetEventCraftLevelUp},
    {PacketType::KELGP_G_TYPE_FAMILYCHAT, NetEventFamilyChat},
    {PacketType::KELGP_G_TYPE_PLAYERFAMILY, NetEventPlayerFamily},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, NetEventCityFightNotice0},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, NetEventCityFightNotice1},
    {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, NetEventFightStartNotice},
    {PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, NetEventFamilyFightStart},
    {PacketType::KELGP_G_TYPE_FIGHTREPEAL, NetEventFightRepeal},
    {PacketType::KELGP_G_TYPE_FIGHTRESULT, NetEventFightResult},
    {PacketType::KELGP_G_TYPE_WATCHBATTLE, NetEventWatchBattle},
    {PacketType::KELGP_G_TYPE_PLAYERTITLE, NetEventPlayerTitle},
    {PacketType::KELGP_G_TYPE_TEAMFLAG, NetEventTeamFlag},
    {PacketType::KELGP_G_TYPE_STATISTICS, nullptr},
    {PacketType::KELGP_G_TYPE_MOVETICK, nullptr},  // move tick (the movement module)
    {PacketType::KELGP_G_TYPE_TEAMPLACED, nullptr},  // team placed (the movement module)
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS, NetEventPlayersLeaveWithFollowers},
    {PacketType::KELGP_G_TYPE_COSTARSTATE, NetEventCostarState},
    {PacketType::KELGP_G_TYPE_ADDMASKWORDS, NetEventAddMaskWords},
    {PacketType::KELGP_G_TYPE_REMOVEMASKWORDS, NetEventRemoveMaskWords},
    {PacketType::KELGP_G_TYPE_IGNORED46FE, nullptr},
    {PacketType::KELGP_G_TYPE_SYSTEMNOTICE, NetEventSystemNotice},
    {PacketType::KELGP_G_TYPE_PLAYERWALK, NetEventPlayerWalk},
    {PacketType::KELGP_G_TYPE_SAY, NetEventSay},
    {PacketType::KELGP_G_TYPE_PLAYERREMOVE, NetEventPlayerRemove},
    {PacketType::KELGP_G_TYPE_TEAMINVITATION, NetEventInviteNotice},
    {PacketType::KELGP_G_TYPE_TEAMREFUSAL, NetEventDenyJoinNotice},
    {PacketType::KELGP_G_TYPE_TEAMCHAT, NetEventTeamChat},
    {PacketType::KELGP_G_TYPE_ITEMDELETE, NetEventPlayerItemEffect},
    {PacketType::KELGP_G_TYPE_BATTLERESULTA, nullptr},
    {PacketType::KELGP_G_TYPE_PETNAME, NetEventPetName},
    {PacketType::KELGP_G_TYPE_PETREMOVED, NetEventPetRemoved},
    {PacketType::KELGP_G_TYPE_SHOWPET, NetEventShowPet},
    {PacketType::KELGP_G_TYPE_MOVEPLAYERS, nullptr},  // players moved (the movement module)
    {PacketType::KELGP_G_TYPE_MAPMAGIC, NetEventMapMagic},
};

}  // namespace

// Finds the row by binary search and tells two cases apart that a caller must not mix up. A null
// result means that the table doesn't know the type at all; a row whose handler is null means that
// the type is known and deliberately has no work here. Both have to be tested before a handler is
// called. The returned pointer refers to the constant table, so it stays valid for the whole run
// and must not be freed.
const MainPacketRow* FindMainPacketRow(uint16_t type) {
    const auto* end = std::end(kRows);
    // lower_bound yields the first row whose type is not below the one asked for, which need not
    // be an equal one. For 0x4706 it stops on the TEAMREFUSAL row itself. For 0x4705, which lies
    // between TEAMINVITATION (0x4704) and TEAMREFUSAL (0x4706), it stops on the same row. The
    // comparison has to use the same ascending order as the rows.
    const auto* row =
        std::lower_bound(std::begin(kRows), end, type, [](const MainPacketRow& r, uint16_t t) { return r.type < t; });
    // The end test comes first, since a type above the last row gives the end position, which must
    // not be read. The equality test then turns a near hit into null: 0x4705 lands on the row of
    // 0x4706 and is refused instead of being handled as a team refusal.
    return row != end && row->type == type ? row : nullptr;
}
