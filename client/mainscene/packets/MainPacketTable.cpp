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

constexpr MainPacketRow kRows[] = {
    {0x4003, nullptr},
    {0x4004, nullptr},
    {0x4005, NetEventEnterRefused},
    {0x4006, nullptr},
    {0x4015, NetEventInitPlayer2},
    {0x4017, NetEventPlayersLeave},
    {0x4018, NetEventPlayerJump},
    {0x4019, nullptr},
    {0x401A, NetEventPlayerLeave},
    {0x401E, NetEventPlayerState},
    {0x4020, nullptr},
    {0x4021, nullptr},
    {0x4025, nullptr},
    {0x4026, nullptr},
    {0x4030, NetEventChatChannel3},
    {0x4031, NetEventChatChannel4},
    {0x4032, NetEventShoutResult},
    {0x4033, NetEventShoutMessage},
    {0x4041, NetEventInitPlayerTitle},
    {0x40A0, NetEventNpcState},
    {0x40A1, NetEventNpcWalk},
    {0x40A2, NetEventNpcsLeave},
    {0x40C5, nullptr},
    {0x40C6, nullptr},
    {0x40CA, NetEventSkillTeachList},
    {0x40E8, NetEventOwnPlayerEffect},
    {0x40E9, NetEventPkValue},
    {0x40EA, NetEventGroundEffect},
    {0x40EB, NetEventPlayerEffectOn},
    {0x40EC, NetEventPlayerEffectOff},
    {0x40ED, NetEventPlayerNameColor},
    {0x40EF, NetEventPlayerActionState},
    {PacketType::kBattleStart, NetEventBattleStart},
    {0x4101, nullptr},
    {0x4102, nullptr},
    {0x4103, nullptr},
    {0x4104, nullptr},
    {0x4105, nullptr},
    {0x4106, nullptr},
    {0x4107, nullptr},
    {0x4108, nullptr},
    {0x4109, nullptr},
    {0x410B, nullptr},
    {0x4201, NetEventInitPlayer2},
    {0x4202, NetEventChangeMap},
    {0x4211, NetEventPlayerMarks},
    {0x4212, NetEventClearMarks},
    {0x4213, NetEventPlayerAppearance},
    {0x4214, NetEventNpcChangeModel},
    {0x4234, NetEventPlayerPet},
    {0x4243, NetEventCraftLevelUp},
    {0x42AA, NetEventFamilyChat},
    {0x42AE, NetEventPlayerFamily},
    {0x42E0, NetEventCityFightNotice0},
    {0x42E1, NetEventCityFightNotice1},
    {0x42E2, NetEventFightStartNotice},
    {0x42E3, NetEventFamilyFightStart},
    {0x42E4, NetEventFightRepeal},
    {0x42E5, NetEventFightResult},
    {0x4340, NetEventWatchBattle},
    {0x4353, NetEventPlayerTitle},
    {0x43F1, NetEventTeamFlag},
    {0x4400, nullptr},
    {0x4610, nullptr},  // move tick (the movement module)
    {0x4611, nullptr},  // team placed (the movement module)
    {0x4612, NetEventPlayersLeaveWithFollowers},
    {0x4613, NetEventCostarState},
    {0x46F2, NetEventAddMaskWords},
    {0x46F3, NetEventRemoveMaskWords},
    {0x46FE, nullptr},
    {0x46FF, NetEventSystemNotice},
    {0x4701, NetEventPlayerWalk},
    {0x4702, NetEventSay},
    {0x4703, NetEventPlayerRemove},
    {0x4704, NetEventInviteNotice},
    {0x4706, NetEventDenyJoinNotice},
    {0x470A, NetEventTeamChat},
    {0x4722, NetEventPlayerItemEffect},
    {0x472A, nullptr},
    {0x47A0, NetEventPetName},
    {0x47A3, NetEventPetRemoved},
    {0x47A5, NetEventShowPet},
    {0x47C0, nullptr},  // players moved (the movement module)
    {0x47F1, NetEventMapMagic},
};

}  // namespace

const MainPacketRow* FindMainPacketRow(uint16_t type) {
    const auto* end = std::end(kRows);
    const auto* row =
        std::lower_bound(std::begin(kRows), end, type, [](const MainPacketRow& r, uint16_t t) { return r.type < t; });
    return row != end && row->type == type ? row : nullptr;
}
