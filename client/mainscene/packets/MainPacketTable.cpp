// The map scene's packet table, one row per server type in type order.
// Rows without a handler are freed without a word until the part that
// answers them gives them one.
#include <algorithm>
#include <iterator>

#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/mainscene/packets/WorldEntryPackets.h"

namespace {

constexpr MainPacketRow kRows[] = {
    {0x4003, nullptr},
    {0x4004, nullptr},
    {0x4005, NetEventEnterRefused},
    {0x4006, nullptr},
    {0x4015, NetEventInitPlayer2},
    {0x4017, nullptr},  // players leave the view
    {0x4018, nullptr},  // a player jumps (the movement module moves it)
    {0x4019, nullptr},
    {0x401A, nullptr},  // a player leaves
    {0x401E, nullptr},  // a player's look
    {0x4020, nullptr},
    {0x4021, nullptr},
    {0x4025, nullptr},
    {0x4026, nullptr},
    {0x4030, nullptr},  // chat channel 3
    {0x4031, nullptr},  // chat channel 4
    {0x4032, nullptr},  // own shout echoed
    {0x4033, nullptr},  // a shout
    {0x4041, nullptr},  // own titles
    {0x40A0, nullptr},  // NPCs enter the view
    {0x40A1, nullptr},  // an NPC walks
    {0x40A2, nullptr},  // NPCs leave the view
    {0x40C5, nullptr},
    {0x40C6, nullptr},
    {0x40CA, nullptr},  // an NPC's skills to study
    {0x40E8, nullptr},  // effect on the own player
    {0x40E9, nullptr},  // own PK value
    {0x40EA, nullptr},  // effect at a map point
    {0x40EB, nullptr},  // a player's state on
    {0x40EC, nullptr},  // a player's state off
    {0x40ED, nullptr},  // a player's name colour
    {0x40EF, nullptr},  // a player's action set
    {kBattleStartPacket, NetEventBattleStart},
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
    {0x4211, nullptr},  // players' marks
    {0x4212, nullptr},  // a mark cleared on everyone
    {0x4213, nullptr},  // a player's model
    {0x4214, nullptr},  // an NPC's model
    {0x4234, nullptr},  // a player's pet
    {0x4243, nullptr},  // own craft level
    {0x42AA, nullptr},  // family chat
    {0x42AE, nullptr},  // a player's family
    {0x42E0, nullptr},  // city-fight notices
    {0x42E1, nullptr},
    {0x42E2, nullptr},
    {0x42E3, nullptr},
    {0x42E4, nullptr},
    {0x42E5, nullptr},
    {0x4340, NetEventWatchBattle},
    {0x4353, nullptr},  // a player's title
    {0x43F1, nullptr},  // team flag
    {0x4400, nullptr},
    {0x4610, nullptr},  // move tick (the movement module)
    {0x4611, nullptr},  // team placed (the movement module)
    {0x4612, nullptr},  // players leave with their followers
    {0x4613, nullptr},  // players enter the view
    {0x46F2, nullptr},  // mask words added
    {0x46F3, nullptr},  // mask words removed
    {0x46FE, nullptr},
    {0x46FF, nullptr},  // system notice
    {0x4701, nullptr},  // a player walks
    {0x4702, nullptr},  // local chat
    {0x4703, nullptr},  // a player removed
    {0x4704, nullptr},  // invitation notice
    {0x4706, nullptr},  // refusal notice
    {0x470A, nullptr},  // team chat
    {0x4722, nullptr},  // an item's effect on a player
    {0x472A, nullptr},
    {0x47A0, nullptr},  // own pet's name
    {0x47A3, nullptr},  // own pet removed
    {0x47A5, nullptr},  // own shown pet
    {0x47C0, nullptr},  // players moved (the movement module)
    {0x47F1, nullptr},  // magic at a map point
};

}  // namespace

const MainPacketRow* FindMainPacketRow(uint16_t type) {
    const auto* end = std::end(kRows);
    const auto* row =
        std::lower_bound(std::begin(kRows), end, type, [](const MainPacketRow& r, uint16_t t) { return r.type < t; });
    return row != end && row->type == type ? row : nullptr;
}
