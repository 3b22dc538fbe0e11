/*
 * Maps a server packet type to the function that handles it during a battle. Each row of a sorted
 * compile-time table holds a type and a plain function pointer; small adapters give handlers of
 * different shapes that one signature and route a record to the battle scene, the map scene or the
 * dialogs. FindFightPacketRow only looks a row up: testing the handler for null, honouring the
 * guarded mark and making the call are left to its caller.
 */
#include "client/battle/FightPacketTable.h"

#include <algorithm>
#include <iterator>

#include "client/battle/clGameFightRender.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/shell/net/PacketTypes.h"

namespace {

// Turns a member function of the battle scene into a plain function. The member is a template
// argument, so each one used gets a function of its own with no state to keep, and its address can
// stand in the constexpr table. The type is dropped, so the handler cannot tell from its arguments
// which row it was called for.
template <void (clGameFightRender::*Handler)(const unsigned char*, size_t)>
void Own(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    (scene.*Handler)(record, length);
}

// Like Own, but the type is passed on, for handlers that serve several rows: the five battle
// result types share NetEventBattleResult, and the team invitation and refusal share
// NetEventTeamNotice.
template <void (clGameFightRender::*Handler)(uint16_t, const unsigned char*, size_t)>
void Typed(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    (scene.*Handler)(type, record, length);
}

// For free functions that take the battle scene as their first argument. One that wants the map
// scene does not fit the template argument and needs an adapter of its own, such as NpcStateOnMap.
template <void (*Handler)(clGameFightRender&, const unsigned char*, size_t)>
void Shared(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    Handler(scene, record, length);
}

// NetEventNpcStateInBattle is given the map scene, not the battle scene that Shared would pass.
// Without a map scene the record is dropped.
void NpcStateOnMap(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    if (clMainGameRender* main = scene.GetMainScene())
        NetEventNpcStateInBattle(*main, record, length);
}

// Sends the record through the map scene's own dispatcher with its type unchanged, so one adapter
// serves many types. GetMainScene may give null, and the record then goes unused.
void ToMapScene(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    if (clMainGameRender* main = scene.GetMainScene())
        DispatchMainPacket(*main, type, record, length);
}

// The map scene's dialogs that go on in a battle.
void ToDialogs(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    // The result of OnDialogPacket is ignored, so a packet no dialog takes is dropped in silence;
    // NoFightUI, which keeps the default, takes none. GetFightUI must not give null here.
    scene.GetFightUI()->OnDialogPacket(type, record, length);
}

// A new row goes where the number of its type belongs, not simply at the end. A null handler still
// makes a row: the look-up finds it, so the caller can tell a packet with nothing to do from an
// unlisted type, for which it gets null. A row without a third value is not guarded, and the
// look-up returns guarded rows like the others.
constexpr FightPacketRow kRows[] = {
    {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, Own<&clGameFightRender::NetEventEnterRefused>},
    {PacketType::KELGP_G_TYPE_ENTERGAMEOK, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERINIT, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVE, Own<&clGameFightRender::NetEventPlayersLeave>},
    {PacketType::KELGP_G_TYPE_PLAYERJUMP, Own<&clGameFightRender::NetEventPlayerPosition>},
    {PacketType::KELGP_G_TYPE_NPCTEXT, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERLEAVE, Own<&clGameFightRender::NetEventPlayerLeave>},
    {PacketType::KELGP_G_TYPE_TEAMLIST, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYERSTATE, ToMapScene},
    {PacketType::KELGP_G_TYPE_BAGCAPACITY, nullptr},
    {PacketType::KELGP_G_TYPE_EQUIPMENT, nullptr},
    {PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, nullptr},
    {PacketType::KELGP_G_TYPE_EQUIPSLOTDETAIL, nullptr},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL3, Own<&clGameFightRender::NetEventChatChannel3>},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL4, Own<&clGameFightRender::NetEventChatChannel4>},
    {PacketType::KELGP_G_TYPE_SHOUTRESULT, ToMapScene},
    {PacketType::KELGP_G_TYPE_SHOUTMESSAGE, ToMapScene},
    {PacketType::KELGP_G_TYPE_OWNTITLES, ToMapScene},
    {PacketType::KELGP_G_TYPE_NPCSTATE, NpcStateOnMap},
    {PacketType::KELGP_G_TYPE_NPCWALK, Shared<NetEventNpcWalkInBattle>},
    {PacketType::KELGP_G_TYPE_NPCSLEAVE, Own<&clGameFightRender::NetEventNpcsLeave>},
    {PacketType::KELGP_G_TYPE_PKVALUE, ToMapScene},
    {PacketType::KELGP_G_TYPE_GROUNDEFFECT, nullptr},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTON, ToMapScene},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTOFF, ToMapScene},
    {PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR, Own<&clGameFightRender::NetEventPlayerNameColor>},
    {PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, ToMapScene},
    {PacketType::KELGP_G_TYPE_BATTLESTART, Own<&clGameFightRender::NetEventFollowingBattle>},
    {PacketType::KELGP_G_TYPE_FIGHTSETUP, Own<&clGameFightRender::NetEventFightSetup>},
    {PacketType::KELGP_G_TYPE_FIGHTLEVELNOTICE, nullptr},
    {PacketType::KELGP_G_TYPE_OWNMAPPOSITION, Own<&clGameFightRender::NetEventOwnMapPosition>, true},
    {PacketType::KELGP_G_TYPE_BEGINCUMULATE, Own<&clGameFightRender::NetEventBeginCumulate>, true},
    {PacketType::KELGP_G_TYPE_FINISHCUMULATE, Own<&clGameFightRender::NetEventFinishCumulate>, true},
    {PacketType::KELGP_G_TYPE_BEGININTONATE, Own<&clGameFightRender::NetEventBeginIntonate>, true},
    {PacketType::KELGP_G_TYPE_STOPINTONATE, Own<&clGameFightRender::NetEventStopIntonate>, true},
    {PacketType::KELGP_G_TYPE_CHANGESTATE, Own<&clGameFightRender::NetEventChangeState>, true},
    {PacketType::KELGP_G_TYPE_BEGINACTION, Own<&clGameFightRender::NetEventBeginAction>, true},
    {PacketType::KELGP_G_TYPE_FIGHTROUND, Own<&clGameFightRender::NetEventFightRound>},
    {PacketType::KELGP_G_TYPE_COMMANDREFUSED, Own<&clGameFightRender::NetEventCommandRefused>, true},
    {PacketType::KELGP_G_TYPE_POINTCOUNTER, Own<&clGameFightRender::NetEventPointCounter>, true},
    {PacketType::KELGP_G_TYPE_CHANGEMAP, Own<&clGameFightRender::NetEventChangeMap>},
    {PacketType::KELGP_G_TYPE_PLAYERMARKS, ToMapScene},
    {PacketType::KELGP_G_TYPE_CLEARMARKS, ToMapScene},
    {PacketType::KELGP_G_TYPE_PLAYERAPPEARANCE, ToMapScene},
    {PacketType::KELGP_G_TYPE_NPCCHANGEMODEL, ToMapScene},
    {PacketType::KELGP_G_TYPE_PLAYERPET, Shared<NetEventPlayerPetInBattle>},
    {PacketType::KELGP_G_TYPE_PETLEARNINGLEVELUP, ToDialogs},
    {PacketType::KELGP_G_TYPE_PETSKILLPOINTS, ToDialogs},
    {PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, ToDialogs},
    {PacketType::KELGP_G_TYPE_PRODUCEBRANCH, ToDialogs},
    {PacketType::KELGP_G_TYPE_PROFESSIONEXP, ToDialogs},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, ToDialogs},
    {PacketType::KELGP_G_TYPE_RECIPELIST, ToDialogs},
    {PacketType::KELGP_G_TYPE_NEWRECIPE, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYLIST, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYINVITATION, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYICONADDED, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYBOARD, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYCHAT, Own<&clGameFightRender::NetEventFamilyChat>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYICONUPDATE, ToDialogs},
    {PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED, ToDialogs},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, ToMapScene},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, ToMapScene},
    {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, ToMapScene},
    {PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, ToMapScene},
    {PacketType::KELGP_G_TYPE_FIGHTREPEAL, ToMapScene},
    {PacketType::KELGP_G_TYPE_FIGHTRESULT, ToMapScene},
    {PacketType::KELGP_G_TYPE_WATCHSNAPSHOT, Own<&clGameFightRender::NetEventWatchSnapshot>},
    {PacketType::KELGP_G_TYPE_WATCHERLIST, Own<&clGameFightRender::NetEventWatcherList>, true},
    {PacketType::KELGP_G_TYPE_WATCHERJOINED, Own<&clGameFightRender::NetEventWatcherJoined>, true},
    {PacketType::KELGP_G_TYPE_WATCHERLEFT, Own<&clGameFightRender::NetEventWatcherLeft>, true},
    {PacketType::KELGP_G_TYPE_PLAYERTITLE, ToMapScene},
    {PacketType::KELGP_G_TYPE_TEAMFLAG, Shared<NetEventTeamFlagInBattle>},
    {PacketType::KELGP_G_TYPE_HELPFLAGS, ToDialogs},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS, Shared<NetEventPlayersLeaveInBattle>},
    {PacketType::KELGP_G_TYPE_COSTARSTATE, ToMapScene},
    {PacketType::KELGP_G_TYPE_SYSTEMNOTICE, Own<&clGameFightRender::NetEventSystemNotice>},
    {PacketType::KELGP_G_TYPE_PLAYERWALK, Own<&clGameFightRender::NetEventPlayerWalk>},
    {PacketType::KELGP_G_TYPE_SAY, Own<&clGameFightRender::NetEventSay>},
    {PacketType::KELGP_G_TYPE_PLAYERREMOVE, Own<&clGameFightRender::NetEventPlayerRemove>},
    {PacketType::KELGP_G_TYPE_TEAMINVITATION, Typed<&clGameFightRender::NetEventTeamNotice>},
    {PacketType::KELGP_G_TYPE_TEAMREFUSAL, Typed<&clGameFightRender::NetEventTeamNotice>},
    {PacketType::KELGP_G_TYPE_TEAMLEADERCHANGED, ToDialogs},
    {PacketType::KELGP_G_TYPE_TEAMCHAT, Own<&clGameFightRender::NetEventTeamChat>},
    {PacketType::KELGP_G_TYPE_FIGHTCHAT, Own<&clGameFightRender::NetEventFightChat>},
    {PacketType::KELGP_G_TYPE_STALLBEGUN, ToDialogs},
    {PacketType::KELGP_G_TYPE_STALLOVER, ToDialogs},
    {PacketType::KELGP_G_TYPE_BATTLERESULTA, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTB, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTC, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTPK, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTD, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::KELGP_G_TYPE_WATCHREFUSED, Own<&clGameFightRender::NetEventWatchRefused>},
    {PacketType::KELGP_G_TYPE_PETNAME, ToMapScene},
    {PacketType::KELGP_G_TYPE_PETREMOVED, ToMapScene},
    {PacketType::KELGP_G_TYPE_SHOWPET, ToMapScene},
    {PacketType::KELGP_G_TYPE_PETSKILLLEARNED, ToDialogs},
};

// Compares each row with the one before it at compile time. The test is >=, so equal types fail as
// well as falling ones: 10, 20, 20 is refused at the third row. A misplaced row thus stops the
// build.
constexpr bool InTypeOrder() {
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].type >= kRows[i].type)
            return false;
    return true;
}
// The look-up halves the table: a row out of order would never be found.
static_assert(InTypeOrder(), "the battle's packet rows go in type order, each type once");

}  // namespace

// The row returned is part of the constant table: it stays valid for the whole run and is not the
// caller's to free.
const FightPacketRow* FindFightPacketRow(uint16_t type) {
    const auto* end = std::end(kRows);
    // This gives the first row whose type is not less than the one asked for, which need not be
    // equal. With types 10, 20 and 30, asking for 20 finds 20, 25 lands on 30 and 31 lands on end.
    const auto* row =
        std::lower_bound(std::begin(kRows), end, type, [](const FightPacketRow& r, uint16_t t) { return r.type < t; });
    // The test for end must come first, as there is no row there to read. The test for equality
    // then turns a near miss, such as 25 landing on 30, into null.
    return row != end && row->type == type ? row : nullptr;
}
