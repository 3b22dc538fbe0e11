// Server records are outside input: each decoder reads only what the record
// holds, whatever its length, and gives back only what it read.
//
// Input: the packet type (two bytes, little-endian), then the record. Each
// scene adds the decoders of its records to the table.
//
// The movement records also go through the movement module on a small
// map of three team members, in the map's pump and the battle's, followed
// by a team report: every path node it takes must go back to the pool.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/data/CTeamMemberList.h"
#include "client/shell/role/RoleRecords.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/GameMagic.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/world/clGameMap.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/support/ManualTime.h"
#include "tools/mapdata/BarrierWriter.h"

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void RoleList(const unsigned char* r, size_t n) {
    SKelGPRoleListG list;
    std::memset(&list, 0xA5, sizeof list);
    const bool ok = ReadRoleList(r, n, &list);
    Check(ok == (n >= 1));
    if (!ok)
        return;
    Check(list.read >= 0 && list.read <= kMaxRoles && list.read <= list.count);
    Check(list.read == 0 || kRoleListFirst + kRoleInfoSize * size_t(list.read) <= n);
    for (int k = 0; k < list.read; ++k) {
        Check(list.roles[k].name[16] == 0);
        const SRoleEntry e = RoleEntryOf(list.roles[k], nullptr);
        Check(e.name[16] == 0 && e.headImage == -1);
    }
}

void Code32(const unsigned char* r, size_t n) {
    uint32_t code = 0xDEADBEEF;
    Check(ReadResultCode32(r, n, &code) == (n >= 4));
}

void Code8(const unsigned char* r, size_t n) {
    uint8_t code = 0;
    Check(ReadResultCode8(r, n, &code) == (n >= 1));
}

void CreateResult(const unsigned char* r, size_t n) {
    SKelGPCreateRoleResultG result{};
    Check(ReadCreateRoleResult(r, n, &result) == (n >= 6));
}

void EnterOk(const unsigned char* r, size_t n) {
    SWorldEntryBlock block{};
    Check(ReadEnterGameOk(r, n, &block) == (n >= 21));
}

// 40 x 60 cells of 16 x 8 pixels with a blocked square in the middle.
struct MoveWorld {
    enum : uint32_t { kOwn = 7 };

    ektest::ManualTime time;
    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    GamePlayer players;
    clGameMap map;
    CTeamMemberList team;
    PlayerMove move;

    MoveWorld() {
        mapdata::BarrierBlock grid = mapdata::MakeBarrierBlock(40, 60);
        for (int r = 20; r < 30; ++r)
            for (int c = 15; c < 25; ++c) grid.cells[size_t(r * 40 + c)] = 0x80;
        const std::vector<uint8_t> bytes = mapdata::BuildBarrierFile({{grid}});
        Check(fuzz::WriteFile("move.bar", bytes.data(), bytes.size()));
        Check(map.GetBar().LoadBarFile("move.bar") == 1);
        map.SetMapId(1);
        Check(players.Init(&emblems, &magic, &objects) == 1);
        players.SetOwnPlayerId(kOwn);
        players.SetNodePool(&map.GetBar().GetNodePool());
        for (uint32_t id = kOwn; id < kOwn + 3; ++id) {
            ekPlayerObj* actor = new ekPlayerObj();
            Check(players.AddPlayer("p", id, 0, actor) >= 0);
            STeamMember m;
            m.m_nPlayerId = id;
            team.m_Members.push_back(m);
        }
        SPlayerMoveWorld world;
        world.players = &players;
        world.map = &map;
        world.objects = &objects;
        world.team = &team;
        move.Bind(nullptr, world);
    }
    void Run(uint16_t type, const unsigned char* r, size_t n) {
        move.SetFollowerPosition(0, 100, 100);
        move.RebuildFollowers();
        move.OnRecord(0, type, r, n);
        move.OnRecord(1, type, r, n);
        time.Advance(PlayerMove::kReportMs);
        move.Update();
        // Every member's path goes back; no node may be lost on the way.
        move.SetFollowerPosition(0, 100, 100);
        const ekNodePool& nodes = map.GetBar().GetNodePool();
        Check(nodes.GetFreeCount() == nodes.GetChunkCount() * nodes.GetChunkSize());
    }
};

template <uint16_t type>
void Movement(const unsigned char* r, size_t n) {
    static MoveWorld* world = new MoveWorld();
    if (type == kMovePlayersType) {
        SMoveEntry entries[255];
        uint16_t map = 0;
        int count = -1;
        const bool ok = ReadMovePlayers(r, n, &map, entries, 255, &count);
        Check(ok == (n >= 4));
        Check(!ok || (count >= 0 && count <= r[0] && size_t(4 + 16 * count) <= n));
    }
    world->Run(type, r, n);
}

struct Decoder {
    uint16_t type;
    void (*decode)(const unsigned char* record, size_t size);
};

const Decoder kDecoders[] = {
    // role selection
    {KELGP_G_TYPE_LOGINFAIL, Code32},
    {KELGP_G_TYPE_ROLELIST, RoleList},
    {KELGP_G_TYPE_CREATEROLERESULT, CreateResult},
    {KELGP_G_TYPE_DELETEROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEFAIL, Code32},
    {KELGP_G_TYPE_RESTOREROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEOK, EnterOk},
    // movement
    {kMovePlayersType, Movement<kMovePlayersType>},
    {kPlayerJumpType, Movement<kPlayerJumpType>},
    {kMoveTickType, Movement<kMoveTickType>},
    {kTeamPlacedType, Movement<kTeamPlacedType>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 0xFFFF + 2)  // a record's length fits its header
        return 0;
    const uint16_t type = uint16_t(data[0] | data[1] << 8);
    // A copy of exactly the record's size, so that reading past it is seen.
    unsigned char* record = static_cast<unsigned char*>(std::malloc(size - 2 ? size - 2 : 1));
    std::memcpy(record, data + 2, size - 2);
    for (const Decoder& d : kDecoders)
        if (d.type == type)
            d.decode(record, size - 2);
    std::free(record);
    return 0;
}
