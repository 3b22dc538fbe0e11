#include "client/battle/FightPacketTable.h"

#include <algorithm>
#include <iterator>

#include "client/battle/clGameFightRender.h"
#include "client/mainscene/packets/NpcPackets.h"
#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/shell/net/PacketTypes.h"

namespace {

template <void (clGameFightRender::*Handler)(const unsigned char*, size_t)>
void Own(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    (scene.*Handler)(record, length);
}

template <void (clGameFightRender::*Handler)(uint16_t, const unsigned char*, size_t)>
void Typed(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    (scene.*Handler)(type, record, length);
}

template <void (*Handler)(clGameFightRender&, const unsigned char*, size_t)>
void Shared(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    Handler(scene, record, length);
}

void NpcStateOnMap(clGameFightRender& scene, uint16_t, const unsigned char* record, size_t length) {
    if (clMainGameRender* main = scene.GetMainScene())
        NetEventNpcStateInBattle(*main, record, length);
}

void ToMapScene(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    if (clMainGameRender* main = scene.GetMainScene())
        DispatchMainPacket(*main, type, record, length);
}

// The map scene's dialogs that go on in a battle.
void ToDialogs(clGameFightRender& scene, uint16_t type, const unsigned char* record, size_t length) {
    scene.GetFightUI()->OnDialogPacket(type, record, length);
}

constexpr FightPacketRow kRows[] = {
    {PacketType::kEnterRefused, Own<&clGameFightRender::NetEventEnterRefused>},
    {PacketType::kEnterGameOk, nullptr},
    {PacketType::kPlayerInit, nullptr},
    {PacketType::kPlayersLeave, Own<&clGameFightRender::NetEventPlayersLeave>},
    {PacketType::kPlayerJump, Own<&clGameFightRender::NetEventPlayerPosition>},
    {PacketType::kNpcText, nullptr},
    {PacketType::kPlayerLeave, Own<&clGameFightRender::NetEventPlayerLeave>},
    {PacketType::kTeamList, nullptr},
    {PacketType::kPlayerState, ToMapScene},
    {PacketType::kBagCapacity, nullptr},
    {PacketType::kEquipment, nullptr},
    {PacketType::kBagSlotDetail, nullptr},
    {PacketType::kEquipSlotDetail, nullptr},
    {PacketType::kChatChannel3, Own<&clGameFightRender::NetEventChatChannel3>},
    {PacketType::kChatChannel4, Own<&clGameFightRender::NetEventChatChannel4>},
    {PacketType::kShoutResult, ToMapScene},
    {PacketType::kShoutMessage, ToMapScene},
    {PacketType::kOwnTitles, ToMapScene},
    {PacketType::kNpcState, NpcStateOnMap},
    {PacketType::kNpcWalk, Shared<NetEventNpcWalkInBattle>},
    {PacketType::kNpcsLeave, Own<&clGameFightRender::NetEventNpcsLeave>},
    {PacketType::kPkValue, ToMapScene},
    {PacketType::kGroundEffect, nullptr},
    {PacketType::kPlayerEffectOn, ToMapScene},
    {PacketType::kPlayerEffectOff, ToMapScene},
    {PacketType::kPlayerNameColor, Own<&clGameFightRender::NetEventPlayerNameColor>},
    {PacketType::kPlayerActionState, ToMapScene},
    {PacketType::kBattleStart, Own<&clGameFightRender::NetEventFollowingBattle>},
    {PacketType::kFightSetup, Own<&clGameFightRender::NetEventFightSetup>},
    {PacketType::kFightLevelNotice, nullptr},
    {PacketType::kOwnMapPosition, Own<&clGameFightRender::NetEventOwnMapPosition>, true},
    {PacketType::kBeginCumulate, Own<&clGameFightRender::NetEventBeginCumulate>, true},
    {PacketType::kFinishCumulate, Own<&clGameFightRender::NetEventFinishCumulate>, true},
    {PacketType::kBeginIntonate, Own<&clGameFightRender::NetEventBeginIntonate>, true},
    {PacketType::kStopIntonate, Own<&clGameFightRender::NetEventStopIntonate>, true},
    {PacketType::kChangeState, Own<&clGameFightRender::NetEventChangeState>, true},
    {PacketType::kBeginAction, Own<&clGameFightRender::NetEventBeginAction>, true},
    {PacketType::kFightRound, Own<&clGameFightRender::NetEventFightRound>},
    {PacketType::kCommandRefused, Own<&clGameFightRender::NetEventCommandRefused>, true},
    {PacketType::kPointCounter, Own<&clGameFightRender::NetEventPointCounter>, true},
    {PacketType::kChangeMap, Own<&clGameFightRender::NetEventChangeMap>},
    {PacketType::kPlayerMarks, ToMapScene},
    {PacketType::kClearMarks, ToMapScene},
    {PacketType::kPlayerAppearance, ToMapScene},
    {PacketType::kNpcChangeModel, ToMapScene},
    {PacketType::kPlayerPet, Shared<NetEventPlayerPetInBattle>},
    {PacketType::kPetLearningLevelUp, ToDialogs},
    {PacketType::kPetSkillPoints, ToDialogs},
    {PacketType::kProfessionLearned, ToDialogs},
    {PacketType::kProduceBranch, ToDialogs},
    {PacketType::kProfessionExp, ToDialogs},
    {PacketType::kCraftLevelUp, ToDialogs},
    {PacketType::kRecipeList, ToDialogs},
    {PacketType::kNewRecipe, ToDialogs},
    {PacketType::kFamilyFirst, ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 1), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 2), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 3), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 4), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 6), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 7), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 8), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 9), ToDialogs},
    {PacketType::kFamilyChat, Own<&clGameFightRender::NetEventFamilyChat>},
    {uint16_t(PacketType::kFamilyFirst + 11), ToDialogs},
    {uint16_t(PacketType::kFamilyFirst + 12), ToDialogs},
    {PacketType::kFamilyLast, ToDialogs},
    {PacketType::kCityFightNotice0, ToMapScene},
    {PacketType::kCityFightNotice1, ToMapScene},
    {PacketType::kFightStartNotice, ToMapScene},
    {PacketType::kFamilyFightStart, ToMapScene},
    {PacketType::kFightRepeal, ToMapScene},
    {PacketType::kFightResult, ToMapScene},
    {PacketType::kWatchSnapshot, Own<&clGameFightRender::NetEventWatchSnapshot>},
    {PacketType::kWatcherList, Own<&clGameFightRender::NetEventWatcherList>, true},
    {PacketType::kWatcherJoined, Own<&clGameFightRender::NetEventWatcherJoined>, true},
    {PacketType::kWatcherLeft, Own<&clGameFightRender::NetEventWatcherLeft>, true},
    {PacketType::kPlayerTitle, ToMapScene},
    {PacketType::kTeamFlag, Shared<NetEventTeamFlagInBattle>},
    {PacketType::kShortcutTips, ToDialogs},
    {PacketType::kPlayersLeaveWithFollowers, Shared<NetEventPlayersLeaveInBattle>},
    {PacketType::kCostarState, ToMapScene},
    {PacketType::kSystemNotice, Own<&clGameFightRender::NetEventSystemNotice>},
    {PacketType::kPlayerWalk, Own<&clGameFightRender::NetEventPlayerWalk>},
    {PacketType::kSay, Own<&clGameFightRender::NetEventSay>},
    {PacketType::kPlayerRemove, Own<&clGameFightRender::NetEventPlayerRemove>},
    {PacketType::kTeamInvitation, Typed<&clGameFightRender::NetEventTeamNotice>},
    {PacketType::kTeamRefusal, Typed<&clGameFightRender::NetEventTeamNotice>},
    {PacketType::kTeamLeaderChanged, ToDialogs},
    {PacketType::kTeamChat, Own<&clGameFightRender::NetEventTeamChat>},
    {PacketType::kFightChat, Own<&clGameFightRender::NetEventFightChat>},
    {PacketType::kStallBegun, ToDialogs},
    {PacketType::kStallOver, ToDialogs},
    {PacketType::kBattleResultA, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::kBattleResultB, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::kBattleResultC, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::kBattleResultPk, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::kBattleResultD, Typed<&clGameFightRender::NetEventBattleResult>},
    {PacketType::kWatchRefused, Own<&clGameFightRender::NetEventWatchRefused>},
    {PacketType::kPetName, ToMapScene},
    {PacketType::kPetRemoved, ToMapScene},
    {PacketType::kShowPet, ToMapScene},
    {PacketType::kPetSkillLearned, ToDialogs},
};

constexpr bool InTypeOrder() {
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].type >= kRows[i].type)
            return false;
    return true;
}
// The look-up halves the table: a row out of order would never be found.
static_assert(InTypeOrder(), "the battle's packet rows go in type order, each type once");

}  // namespace

const FightPacketRow* FindFightPacketRow(uint16_t type) {
    const auto* end = std::end(kRows);
    const auto* row =
        std::lower_bound(std::begin(kRows), end, type, [](const FightPacketRow& r, uint16_t t) { return r.type < t; });
    return row != end && row->type == type ? row : nullptr;
}
