// Server records are outside input: each decoder reads only what the record
// holds, whatever its length, and gives back only what it read.
//
// Input: the packet type (two bytes, little-endian), then the record. Each
// scene adds the decoders of its records to the table. Records whose type
// belongs to the scene that receives them (the battle's end records) are
// chosen by types of the 0xF0xx block, which no server record uses.
//
// The movement records also go through the movement module on a small
// map of three team members, in the map's pump and the battle's, followed
// by a team report: every path node it takes must go back to the pool.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/FightRecords.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/shell/core/IGameResources.h"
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

// Resources that answer only the own player's id.
struct OwnId final : IGameResources {
    int InitAllResource() override { return 1; }
    int LoadGameImages(wsWndMgr*) override { return 1; }
    void ReleaseGameImages() override {}
    void CheckRelease() override {}
    void ResetPlayers() override {}
    void CreatePlayerBuffs() override {}
    void FreePlayerBuffs() override {}
    void Release() override {}
    ekCursor* GetCursor() override { return nullptr; }
    int64_t GetOwnPlayerId() const override { return 7; }
};

// The player data, its pets and the models a battle's end touches, made
// once (empty tables: items and statuses are unknown to them) and put back
// to one starting state for every input: three pets, every equipment slot
// and the first bag slots holding an item.
struct PlayerModels {
    OwnId resources;
    CIDParseTool tables;
    SEffectContext context;
    CPlayerData player;
    CGameDataSet set;
    CPlayerDataState state;
    PlayerBuffs buffs;

    PlayerModels() {
        set.Init(&player, &tables, &context);
        state.Init(&resources, &set.m_Bag, &set.m_Pets);
        buffs.m_pStatus = &set.m_Status;
        g_pPlayerBuffs = &buffs;
    }
    void Reset() {
        player.ClearCostars();
        std::memset(&player.m_Info, 0, sizeof player.m_Info);
        player.m_Info.m_nId = 7;
        player.m_Info.m_wLevel = 69;
        set.ResetScene();
        set.m_Pets.Clear();
        for (int i = 0; i < 3; ++i)
            set.m_Pets.AddPet(i)->m_nLevel = 70;
        set.m_Bag.SetCapacity(40);
        for (int i = 0; i < 10; ++i) {
            for (SBagSlot* slot : {set.m_Equip.GetSlotRecord(i), set.m_Bag.GetSlotRecord(i)}) {
                slot->m_nState = 1;
                slot->m_nItemId = 1;
                slot->m_nCount = 1;
                slot->m_nInstance = 100 << 16 | 100;
                slot->m_bDetailCached = 1;
                slot->m_Props = {SItemProp{60116, 0, 5, 0, 0, 0}};
            }
        }
    }
    void CheckInvariants() {
        const PetList& pets = set.m_Pets;
        Check(pets.GetCount() <= PetList::kMaxPets);
        Check(pets.GetFightIndex() == -1 || pets.GetAt(pets.GetFightIndex()));
        Check(pets.GetShownIndex() == -1 || pets.GetAt(pets.GetShownIndex()));
        for (int i = 0; i < pets.GetCount(); ++i) {
            const CPetRecord* pet = pets.GetAt(i);
            Check(pet->m_szName[16] == 0);
            Check(pet->m_SkillLevels.size() <= CPetRecord::kMaxLevelWords);
            for (const auto& level : pet->m_SkillLevels)
                Check(level.second >= 1 && level.second <= CPetRecord::kMaxSkillLevel);
        }
        Check(player.m_Info.m_szName[16] == 0);
        Check(player.GetCostarCount() <= 255);
    }
    // What a battle's end keeps true: experience inside its level, no
    // negative learning experience, no fighting pet without life.
    void CheckFightInvariants(int fightPet) {
        CheckInvariants();
        Check(player.m_Info.m_nExp >= 0);
        for (int i = 0; i < set.m_Pets.GetCount(); ++i)
            Check(set.m_Pets.GetAt(i)->m_nLearnExp >= 0);
        if (const CPetRecord* pet = set.m_Pets.GetAt(fightPet))
            Check(pet->m_nHP >= 1);
    }
};

PlayerModels& Models() {
    static PlayerModels* models = new PlayerModels();
    return *models;
}

void PlayerRecord(uint16_t type, const unsigned char* r, size_t n) {
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::OnPacket(type, r, n, &m.player, &m.state);
    m.CheckInvariants();
}

void InitScene(const unsigned char* r, size_t n) {
    SPlayerInitScene scene;
    Check(ReadPlayerInitScene(r, n, &scene) == (n >= kPlayerInitFixedSize));
    Check(scene.m_strTeacher.size() < 254 && scene.m_strTeacher.size() <= n);
    PlayerModels& m = Models();
    m.Reset();
    m.buffs.ApplyInitEffects(scene);
}

// Every entry a reader gives back lies inside the record.
void FightFull(const unsigned char* r, size_t n) {
    SFightResultFull full;
    const bool read = ReadFightResultFull(r, n, &full);
    Check(read == (n >= kFightResultFullSize));
    Check(full.m_Items.size() <= full.m_btItemCount && full.m_Pets.size() <= full.m_btPetCount);
    Check(full.m_Items.empty() || kFightResultFullSize + 12 * (full.m_Items.size() + full.m_Pets.size()) <= n);
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::ApplyFightResult(&m.player, &m.set, r, n);
    m.set.m_FightResult.Fill(r, n);
    m.CheckFightInvariants(read ? full.m_btFightPet : -1);
}

void FightShort(const unsigned char* r, size_t n, bool b) {
    SFightEndCommon end;
    const size_t fixed = b ? kFightResultShortBSize : kFightResultShortASize;
    const bool read = b ? ReadFightResultShortB(r, n, &end) : ReadFightResultShortA(r, n, &end);
    Check(read == (n >= fixed));
    Check(end.m_Pets.empty() || fixed + 12 * end.m_Pets.size() <= n);
    PlayerModels& m = Models();
    m.Reset();
    if (b)
        CPlayerData::ApplyFightResult3(&m.player, r, n, &m.set);
    else
        CPlayerData::ApplyFightResult2(&m.player, r, n, &m.set);
    m.CheckFightInvariants(read ? end.m_btFightPet : -1);
}

void FightShortA(const unsigned char* r, size_t n) { FightShort(r, n, false); }
void FightShortB(const unsigned char* r, size_t n) { FightShort(r, n, true); }

void FightLoss(const unsigned char* r, size_t n) {
    SFightResultLoss loss;
    const bool read = ReadFightResultLoss(r, n, &loss);
    Check(read == (n >= kFightResultLossSize));
    const size_t used = kFightResultLossSize + 12 * (loss.m_Items.size() + loss.m_Pets.size()) +
                        4 * (loss.m_EmptiedPositions.size() + loss.m_EmptiedSlots.size());
    Check(used <= (n < kFightResultLossSize ? kFightResultLossSize : n));
    PlayerModels& m = Models();
    m.Reset();
    CPlayerData::ApplyFightResult4(&m.player, &m.set, r, n);
    m.CheckFightInvariants(read ? loss.m_btFightPet : -1);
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

// Every player record type, each through the one decoder.
template <uint16_t Type>
void Player(const unsigned char* r, size_t n) {
    PlayerRecord(Type, r, n);
}

const Decoder kDecoders[] = {
    // role selection
    {KELGP_G_TYPE_LOGINFAIL, Code32},
    {KELGP_G_TYPE_ROLELIST, RoleList},
    {KELGP_G_TYPE_CREATEROLERESULT, CreateResult},
    {KELGP_G_TYPE_DELETEROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEFAIL, Code32},
    {KELGP_G_TYPE_RESTOREROLERESULT, Code8},
    {KELGP_G_TYPE_ENTERGAMEOK, EnterOk},
    // the player data
    {kPlayerInit, Player<kPlayerInit>},
    {kPlayerInit, InitScene},
    {kPlayerInitAgain, Player<kPlayerInitAgain>},
    {kPlayerCostarLook, Player<kPlayerCostarLook>},
    {kPlayerSP, Player<kPlayerSP>},
    {kPlayerVitals, Player<kPlayerVitals>},
    {kPlayerWeaponSkills, Player<kPlayerWeaponSkills>},
    {kPlayerMagicLevels, Player<kPlayerMagicLevels>},
    {kPlayerSkillLevels, Player<kPlayerSkillLevels>},
    {kPlayerExp, Player<kPlayerExp>},
    {kPlayerPetVitals, Player<kPlayerPetVitals>},
    {kPlayerPK, Player<kPlayerPK>},
    {kPlayerPetExp, Player<kPlayerPetExp>},
    {kPlayerPetLearnExp, Player<kPlayerPetLearnExp>},
    {kPlayerLevelUp, Player<kPlayerLevelUp>},
    {kPlayerNewPet, Player<kPlayerNewPet>},
    {kPlayerPetUpdate, Player<kPlayerPetUpdate>},
    {kPlayerProfessionLearned, Player<kPlayerProfessionLearned>},
    {kPlayerProduceBranch, Player<kPlayerProduceBranch>},
    {kPlayerProfessionExp, Player<kPlayerProfessionExp>},
    {kPlayerProfessionGrade, Player<kPlayerProfessionGrade>},
    {kPlayerRecipeList, Player<kPlayerRecipeList>},
    {kPlayerNewRecipe, Player<kPlayerNewRecipe>},
    {kPlayerAttributesReset, Player<kPlayerAttributesReset>},
    {kPlayerAttributesSet, Player<kPlayerAttributesSet>},
    {kPlayerCostars, Player<kPlayerCostars>},
    {kPlayerPointsSpent, Player<kPlayerPointsSpent>},
    {kPlayerFightPet, Player<kPlayerFightPet>},
    {kPlayerShownPet, Player<kPlayerShownPet>},
    // a battle's end records, as the battle scene hands them on
    {0xF001, FightFull},
    {0xF002, FightShortA},
    {0xF003, FightShortB},
    {0xF004, FightLoss},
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
