// Server records are outside input: each decoder reads only what the record
// holds, whatever its length, and gives back only what it read.
//
// Input: the packet type (two bytes, little-endian), then the record. Each
// scene adds the decoders of its records to the table. Records whose type
// belongs to the scene that receives them (the battle's end records, the
// special mall's) are chosen by types of the 0xF0xx and 0xF1xx blocks,
// which no server record uses.
//
// The map scene's world-entry records run through its handler table on a
// scene bound to a small world; the map UI manager's handlers, by table,
// under the types 0xF201 to 0xF206, the record's first word choosing the
// handler. The messenger's session sees every type as well.
//
// The movement records also go through the movement module on a small
// map of three team members, in the map's pump and the battle's, followed
// by a team report: every path node it takes must go back to the pool.
//
// The round's action record goes onto the fighters' queues twice (a round
// appends to what is queued); its first two bytes, which the decoder
// never reads, turn the view and place the own player.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ekRegistry.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightActionDecoder.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/battle/playback/IFightActionScene.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/FightResults.h"
#include "client/battle/ui/FightUIPackets.h"
#include "client/battle/ui/FightVictoryView.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/CTeamMemberList.h"
#include "client/data/FamilyMemberList.h"
#include "client/data/FightRecords.h"
#include "client/data/IFamilyWorld.h"
#include "client/data/ItemBars.h"
#include "client/data/MallModels.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/PlayerInitScene.h"
#include "client/data/RelationData.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/data/TaskLog.h"
#include "client/data/TradeData.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/social/BattleFieldDialogs.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/social/UICityFightIcon.h"
#include "client/dialogs/social/UIStatistics.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/packets/ScenePacketPump.h"
#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIRepair.h"
#include "tools/mapdata/AutoPathWriter.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "tools/samplefolder/SampleFamily.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleImages.h"
#include "tools/samplefolder/SampleNpcWindows.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerWindows.h"
#include "client/mainscene/ui/handlers/MallItemPackets.h"
#include "client/mainscene/ui/handlers/OwnPlayerPackets.h"
#include "client/mainscene/ui/handlers/PetPackets.h"
#include "client/mainscene/ui/handlers/SkillTaskPackets.h"
#include "client/mainscene/ui/handlers/StatusRelationPackets.h"
#include "client/mainscene/ui/handlers/TradeNpcDuelPackets.h"
#include "client/shell/core/IGameResources.h"
#include "client/role/RoleRecords.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/world/CFamilyIconCache.h"
#include "client/world/CursorPickState.h"
#include "client/world/GameMagic.h"
#include "client/world/GameNpc.h"
#include "engine/actors/ekUnitObj.h"
#include "client/world/GamePlayer.h"
#include "client/world/PlayerMove.h"
#include "client/world/clGameMap.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "plugins/sonarix/ek3DSound.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/support/ManualTime.h"
#include "tests/support/ui/RecordingFont.h"
#include "tools/mapdata/BarrierWriter.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/tabledata/TableWriter.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsListView.h"
#include "ui/controls/wsSelectList.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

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

// The player data, its pets and the models a battle's end touches, made
// once (empty tables: items and statuses are unknown to them) and put back
// to one starting state for every input: three pets, every equipment slot
// and the first bag slots holding an item.
struct PlayerModels {
    scenetest::OwnIdResources resources;
    CIDParseTool tables;
    SEffectContext context;
    CPlayerData player;
    CGameDataSet set;
    CPlayerDataState state;
    PlayerBuffs buffs;

    PlayerModels() {
        resources.own = 7;
        // The scratch folder first: the social tables are written and read
        // there, whichever model set is made first.
        Check(!fuzz::Folder().empty());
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
    if (type == PacketType::KELGP_G_TYPE_MOVEPLAYERS) {
        SMoveEntry entries[255];
        uint16_t map = 0;
        int count = -1;
        const bool ok = ReadMovePlayers(r, n, &map, entries, 255, &count);
        Check(ok == (n >= 4));
        Check(!ok || (count >= 0 && count <= r[0] && size_t(4 + 16 * count) <= n));
    }
    world->Run(type, r, n);
}

// The social, task and economy models on the sample tables (item 1001,
// vehicle 2001 with 4 item and 2 part slots, task 1 with a sub task, marriage
// skill 1), loaded once in the scratch folder with a string table whose
// texts are formats of every kind. Each input gets fresh models, put into
// a state where its record has something to change.
struct SocialTables {
    CIDParseTool tables;
    CPlayerData player;
    ItemTooltip tooltip;

    SocialTables() {
        std::string texts;
        for (const GameStringSlotEntry& e : kGameStringSlots)
            texts += std::string(e.key) + "=" + e.key + " %s %d %s %d %s\r\n";
        if (fuzz::Folder().empty() || !tabledata::WriteMinimalTables(".") ||
            !fuzz::WriteFile("ResLib/gamestring.txt", reinterpret_cast<const uint8_t*>(texts.data()), texts.size()) ||
            !tables.Init())
            std::abort();
        player.m_Info.m_nId = 7;
        tooltip.Bind(&tables, &player, &player);
    }
};

SocialTables& Social() {
    static SocialTables* social = new SocialTables();
    return *social;
}

// The map's players and emblems: every emblem taken is given back once.
struct CountingWorld final : IFamilyWorld {
    void SetOwnFamilyId(int32_t) override {}
    void SetFamilyIdById(int64_t, int32_t) override {}
    void ReacquireFamilyEmblems(int32_t) override {}
    void DropFamilyMembers(int32_t) override {}
    SFamilyIconEntry* AcquireIcon(int32_t familyId) override {
        if (familyId < 0)
            return nullptr;
        ++uses;
        return reinterpret_cast<SFamilyIconEntry*>(&uses);
    }
    void ReleaseIcon(SFamilyIconEntry* icon) override {
        Check(icon == reinterpret_cast<SFamilyIconEntry*>(&uses) && uses > 0);
        --uses;
    }
    void AddIcon(int32_t, const char* name, const uint8_t*) override { Check(std::strlen(name) <= 16); }
    void UpdateIcon(int32_t, const uint8_t*) override {}
    void RemoveIcon(int32_t) override {}
    int uses = 0;
};

// The relations dialog: every text shown fits the box it was made for.
struct NullRelationDialog final : IRelationDialog {
    void RefreshList() override {}
    void Hide() override {}
    void ShowConfirm(Source, const char* text, const char* name) override {
        Check(std::strlen(text) < 256 && name != nullptr);
    }
    void HideConfirm(Source) override {}
    const char* GetConfirmName(Source) const override { return ""; }
    int GetSelectedBuddyRow() const override { return 0; }
    int LoadImage(const char*) override { return 1; }
};

template <class Entries>
void CheckEntries(const Entries& entries) {
    for (const auto& e : entries)
        Check(e.IsEmpty() || (e.m_pItem && e.m_pItem->id == e.m_nItemId));
}

void AccountList(const unsigned char* r, size_t n) {
    SocialTables& t = Social();
    CUIDataAccountItemBar bar;
    bar.Bind(&t.tables, &t.tooltip);
    bar.LoadFromPacket(r, n);
    for (const TimedItemEntry& e : bar.Entries())
        Check(e.m_pItem && e.m_nCount > 0 && e.m_nSecondsLeft > 0 && e.m_nMinutes * 60 + e.m_nSecondsPart == e.m_nSecondsLeft);
    bar.UpdateTimers();
    for (uint32_t ms : {999u, 1u, 61000u, 0xFFFFFFFFu}) {
        int code = bar.Tick(ms);
        while (code != CUIDataAccountItemBar::kDone) code = bar.RemoveEntries(code);
        Check(bar.Changed().empty() && bar.Expired().empty());
        for (const TimedItemEntry& e : bar.Entries())
            Check(e.m_nSecondsLeft > 0 && e.m_nMinutes * 60 + e.m_nSecondsPart == e.m_nSecondsLeft);
    }
}

void Vehicle(const unsigned char* r, size_t n, bool update) {
    SocialTables& t = Social();
    VehicleItemBar bar;
    bar.Bind(&t.tables, &t.tooltip);
    bar.SetVehicle(2001);
    const size_t capacity = bar.Bar().size();
    if (update) {
        static const unsigned char full[] = {4, 0, 0, 0, 0xE9, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        bar.LoadFromPacket(full, sizeof full);
        bar.UpdateFromPacket(r, n);
    } else {
        bar.LoadFromPacket(r, n);
    }
    Check(bar.Bar().size() == capacity);
    CheckEntries(bar.Bar());
    for (int i = -1; i <= int(capacity); ++i) bar.GetItemTooltip(i);
}

void VehicleBar(const unsigned char* r, size_t n) { Vehicle(r, n, false); }
void VehicleUpdate(const unsigned char* r, size_t n) { Vehicle(r, n, true); }

void MallPage(const unsigned char* r, size_t n) {
    StoreBarData store;
    store.Bind(&Social().tables);
    store.OnPagePacket(r, n);
    store.OnPagePacket(r, n);  // a second time onto what the first left
    for (int c = 0; c < StoreBarData::kCurrencies; ++c)
        for (int k = 0; k < StoreBarData::kCategories; ++k) {
            CheckEntries(store.GetPage(c, k)->m_Goods);
            Check(store.GetPage(c, k)->m_Goods.size() <= 2 * (255 + 65536));
        }
}

void SpecialMall(const unsigned char* r, size_t n, bool update) {
    SocialTables& t = Social();
    CPlayerBag bag;
    bag.Bind(&t.tables, &t.tooltip, &t.player);
    bag.SetCapacity(5);
    bag.SetSlot(0, 1001, 1, 0);
    SpecialMallGoods mall;
    mall.Bind(&t.tables, &t.tooltip, &t.player, &t.player);
    mall.BindBag(&bag);
    if (update) {
        static const unsigned char goods[] = {0, 0, 0, 0, 1, 1, 0, 0, 0xE9, 3, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0,
                                              5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        mall.LoadFromPacket(goods, sizeof goods);
        mall.UpdateFromPacket(r, n);
    } else {
        mall.LoadFromPacket(r, n);
    }
    for (int c = 0; c < SpecialMallGoods::kColumns; ++c) {
        Check(mall.m_Columns[c].size() <= SpecialMallGoods::kMaxSlots);
        for (size_t s = 0; s < mall.m_Columns[c].size(); ++s) {
            const SSpecialGoods& g = mall.m_Columns[c][s];
            Check(!g.m_bUsed || (g.m_strIcon.size() <= 255 && g.m_strName.size() <= 127));
            if (g.m_bUsed) {
                mall.GetGoodsTooltip(int(s), c);
                mall.CheckBagRoom(c, int(s), int(g.m_nStock));
            }
        }
    }
}

void SpecialMallList(const unsigned char* r, size_t n) { SpecialMall(r, n, false); }
void SpecialMallStock(const unsigned char* r, size_t n) { SpecialMall(r, n, true); }

void TradeOffer(const unsigned char* r, size_t n) {
    SocialTables& t = Social();
    CPlayerBag bag;
    TradeData trade;
    Check(trade.Init(&bag, &t.tooltip, &t.tables, &t.player) == 1);
    trade.SetOtherOffer(r, n);
    for (int i = 0; i < TradeData::kOfferSlots; ++i)
        if (const STradeSlot* slot = trade.GetOtherSlot(i))
            Check(slot->m_nItemId == 1001 && !slot->m_strName.empty() && slot->m_nCount >= 0);
}

void Tasks(uint16_t type, const unsigned char* r, size_t n) {
    SocialTables& t = Social();
    TaskLog log;
    log.Init(&t.tables, &t.tooltip);
    static const unsigned char accepted[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    log.OnTaskAccepted(accepted, sizeof accepted);
    static const unsigned char instant[] = {1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 1, 0, 't', 'd'};
    log.m_InstantTasks.LoadFromPacket(instant, sizeof instant);
    switch (type) {
    case PacketType::KELGP_G_TYPE_TASKLIST: log.LoadFromPacket(r, n); break;
    case PacketType::KELGP_G_TYPE_TASKACCEPTED: log.OnTaskAccepted(r, n); break;
    case PacketType::KELGP_G_TYPE_SUBTASKSTARTED: log.OnSubTaskStarted(r, n); break;
    case PacketType::KELGP_G_TYPE_SUBTASKDONE: log.OnSubTaskDone(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKLIST: log.m_InstantTasks.LoadFromPacket(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKDETAILS: log.m_InstantTasks.SetDetails(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKADDED: log.m_InstantTasks.Add(r, n); break;
    case PacketType::KELGP_G_TYPE_INSTANTTASKTIMER: log.m_InstantTasks.StartTimer(r, n); break;
    default: break;
    }
    for (size_t i = 1; i < log.m_Tasks.size(); ++i)
        Check(uint32_t(log.m_Tasks[i - 1].m_nOrderKey) <= uint32_t(log.m_Tasks[i].m_nOrderKey));
    for (const auto& state : log.m_States) Check(log.HasTask(state.second.m_nTaskId));
    log.RebuildOrderedList();
}

template <uint16_t Type>
void Task(const unsigned char* r, size_t n) {
    Tasks(Type, r, n);
}

void Family(uint16_t type, const unsigned char* r, size_t n) {
    CountingWorld world;
    g_pFamilyWorld = &world;
    {
        CPlayerData player;
        player.m_Info.m_nId = 7;
        FamilyMemberList family;
        family.Init(&player);
        // A family of two, the player (its master) and member 8, as the start.
        unsigned char start[40 + 2 * 48] = {};
        start[4] = 1;
        start[5] = 2;
        start[8] = 5;
        start[12] = 7;
        start[21] = 3;
        for (int m = 0; m < 2; ++m) {
            unsigned char* e = start + 40 + 48 * m;
            e[0] = uint8_t(7 + m);
            e[8] = 9;
            e[10] = uint8_t(1 - m);
            e[12] = uint8_t('a' + m);
        }
        family.OnFamilyList(start, sizeof start);
        switch (type) {
        case PacketType::KELGP_G_TYPE_FAMILYLIST: family.OnFamilyList(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE: family.SetMemberOnline(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE: family.SetMemberOffline(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED: family.AddMember(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED: family.RemoveMember(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYICONADDED: family.AddFamilyIcon(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYDISSOLVED: family.OnFamilyDissolved(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS: family.SetMemberRights(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYICONUPDATE: family.UpdateFamilyIcon(r, n); break;
        case PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED: family.ChangeMaster(r, n); break;
        default: break;
        }
        const SFamilyInfo& info = player.m_Family;
        Check(std::strlen(info.m_szNotice) <= 132);
        for (const auto& m : info.m_Members) Check(m.second.m_szName[16] == 0 && m.second.m_szTitle[24] == 0);
        Check(world.uses == (info.m_nId >= 0 ? 1 : 0));
    }
    Check(world.uses == 0);
    g_pFamilyWorld = nullptr;
}

template <uint16_t Type>
void FamilyRecord(const unsigned char* r, size_t n) {
    Family(Type, r, n);
}

void Relation(uint16_t type, const unsigned char* r, size_t n) {
    Social();
    NullRelationDialog dialog;
    RelationData relations;
    relations.BindDialog(&dialog);
    relations.BindTables(&Social().tables);
    relations.m_nRole = int32_t(n % 3);
    relations.m_bStudentListReceived = int32_t(n / 3 % 2);
    relations.m_bBuddyListRequested = 1;
    Check(relations.OnPacket(type, r, n) == 1);
    Check(relations.m_nRole >= 0 && relations.m_nRole <= 2);
    for (int row = -1; row <= int(relations.m_Buddies.size()); ++row) {
        relations.BuildMarrySkillTip(row);
        for (const MarriageSkillSlot& slot : relations.m_MarriageSkillSlots) Check(slot.m_strTip.size() <= 511);
    }
}

template <uint16_t Type>
void RelationRecord(const unsigned char* r, size_t n) {
    Relation(Type, r, n);
}

// The battlefield marks only its own bit.
struct StateBits final : IPlayerStateBits {
    void SetPlayerStateBits(uint64_t, uint32_t bits, int) override { Check(bits == UIBattleField::kInBattleFieldBit); }
    void SetOwnStateBits(uint32_t bits, int) override { Check(bits == UIBattleField::kInBattleFieldBit); }
};

// The map UI's panels on a window manager without a screen: a font that
// draws nothing and the scroll bar's pictures in the scratch folder, which
// is the current folder before any file is looked for, with the string
// table and the resource tables of the social records, which must be
// written before any text is looked up. The manager is made once; every
// input gets panels of its own, destroyed after it.
struct MapPanels {
    ektest::RecordingFont font;
    StateBits players;
    wsWndMgr windows;

    MapPanels() {
        Social();
        ekSpriteBuilder b(4, 4);
        const uint16_t row[4] = {1, 2, 3, 4};
        for (int y = 0; y < 4; ++y) {
            b.Pixels(row, 4);
            b.EndRow();
        }
        const ekSpritePtr sprite = b.Finish();
        mgff::Frame frame;
        frame.sprite = sprite.get();
        std::string image;
        Check(mgff::BuildMgff({frame}, mgff::Options(), &image));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            Check(fuzz::WriteFile(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff",
                                  reinterpret_cast<const uint8_t*>(image.data()), image.size()));
        ekCreateRegistry();
        ekGetRegistry()->RegisterObject(&font, "IWinFont");
        const ekSize desktop{800, 600};
        const ekRect clip{0, 0, 800, 568};
        // Room for the pictures of every map dialog the UI manager builds.
        Check(windows.Init(nullptr, 1u << 24, 1024, &desktop, &clip) == 1);
    }
};

MapPanels& Panels() {
    static MapPanels* panels = new MapPanels();
    return *panels;
}

// A battlefield panel of the input's own, its windows gone with it. The
// scratch folder holds its files before the panel looks up its texts.
struct FreshBattleField {
    MapPanels& panels = Panels();
    UIBattleField panel;
    FreshBattleField() { Check(panel.Create(&panels.windows, &panels.players) == 1); }
    ~FreshBattleField() { panel.Destroy(); }
};

// Whatever a record holds, the room lines stand for the rooms kept, the
// queue has one entry with a row of its own, and the state is one the
// panel knows.
template <uint16_t Type>
void BattleField(const unsigned char* r, size_t n) {
    FreshBattleField fresh;
    UIBattleField& p = fresh.panel;
    p.m_nRequestedRoom = n ? r[0] : 0;
    Check(p.OnPacket(Type, r, n) == 1);
    const ScrollListBox* list = p.m_pBattleQueue->m_pRoomList;
    Check(size_t(list->GetCount()) == p.m_Rooms.size());
    for (const BattleRoomEntry& room : p.m_Rooms)
        Check(room.m_nState < 3);
    Check(Type != PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS || p.m_Rooms.size() * 4 + 8 <= (n < 8 ? 8 : n));
    Check(p.m_Queue.size() <= 1 && p.m_pWaitQueue->GetRowCount() == int(p.m_Queue.size()));
    Check(p.m_nState >= 0 && p.m_nState <= 8 && p.m_nState != 7);
    // The buttons and countdowns on what the record left.
    p.m_pBattleQueue->m_pRoomList->SetCurSel(0);
    for (int id : {int(kBattleQueueJoin), int(kWaitQueueEnter), int(kBattleStateButton), int(kWaitQueueLeave)})
        p.OnDlgCommand(nullptr, 1, id, nullptr);
    p.m_pEnterConfirm->Update(16);
    p.m_pBattleInfo->Update(16);
    Check(p.m_pWaitQueue->GetRowCount() == 0 && p.m_Queue.empty());
}

// A city-fight panel of the input's own.
struct FreshCityFight {
    UICityFightIcon* panel = Panels().windows.TCreateWindow<UICityFightIcon>("cityficon", 0, 7, 176, 1, 1);
    FreshCityFight() { Check(panel != nullptr); }
    ~FreshCityFight() { Panels().windows.TDestroyWindow(panel); }
};

// Each notice leaves at most one entry with its icon; a fight's fighters
// lie inside the record, each name inside its field.
template <int Kind>
void CityFight(const unsigned char* r, size_t n) {
    FreshCityFight fresh;
    UICityFightIcon* p = fresh.panel;
    const int added = Kind == 0   ? p->OnNotice42E0(r, n)
                      : Kind == 1 ? p->OnNotice42E1(r, n, 200)
                      : Kind == 2 ? p->OnNotice42E2(r, n, 200)
                                  : p->OnNotice42E3(r, n);
    Check(size_t(added) == p->m_Entries.size() && p->GetControlCount() == added);
    for (const CityFightStatusItem& e : p->m_Entries) {
        Check(e.m_pIcon != nullptr);
        Check(e.m_Fighters.empty() || 12 + 24 * e.m_Fighters.size() <= n);
        for (const CityFightFighter& f : e.m_Fighters)
            Check(f.m_strName.size() <= UICityFightIcon::kFighterNameBytes);
        Check(e.m_strFamilyName.size() + 17 <= (n < 17 ? 17 : n));
    }
    p->Update(1001);
    p->Update(uint32_t(-1));
    Check(p->m_Entries.empty());
}

// The map scene's own handlers, on a scene bound to a small world without
// its devices: whatever the record, there is at most one own player's
// record, and a record the handler reads in full is read only there.
struct SceneWorld {
    ekObjectMgr objects;
    GameMagic magic;
    CFamilyIconCache emblems;
    GamePlayer players;
    GameNpc npcs;
    clGameMap map;
    CursorPickState pick;
    clMainGameRender scene;

    SceneWorld() {
        Check(players.Init(&emblems, &magic, &objects) == 1);
        Check(npcs.Init(&objects, &magic, &emblems) == 1);
        players.SetNodePool(&map.GetBar().GetNodePool());
        npcs.SetNodePool(&map.GetBar().GetNodePool());
        SMainSceneWorld w;
        w.map = &map;
        w.objects = &objects;
        w.players = &players;
        w.npcs = &npcs;
        w.magic = &magic;
        w.playerData = &Models().player;
        w.data = &Models().set;
        w.pick = &pick;
        scene.BindWorld(w);
    }
};

// A held item let go over a figure of the map: the record's first eight
// bytes {byte held kind, byte bag slot (maybe outside the bag), u32 that
// slot's target mask, byte figure kind, byte which figure and shown pet}
// pick what the cursor holds, what the item may target and what it is
// over. Whatever they say, a usable item is let go.
void HeldClick(const unsigned char* r, size_t n) {
    static SceneWorld* world = new SceneWorld();
    static const int kKinds[] = {1, 4, 5, 6, 7, 8, 16, 17, 19, 20, 22};
    PlayerModels& m = Models();
    m.Reset();
    if (n < 8)
        return;
    GamePlayer& players = world->players;
    GameNpc& npcs = world->npcs;
    players.RemoveAll(0xFFFFFFFFu, -1);
    npcs.RemoveAll();
    players.SetOwnPlayerId(7);
    const int own = players.AddPlayer("own", 7, 0, new ekPlayerObj());
    players.AddPlayer("other", 200001, 0, new ekPlayerObj());
    npcs.AddNpc(55, "npc", new ekUnitObj(), GameNpc::kKindNpc);
    players.SetCostarNpcIndex(own, npcs.AddNpc(7, "pet", new ekUnitObj(), GameNpc::kKindCompanion));
    m.set.m_Pets.SetShownPetIndex(r[7] % 4);
    const int kind = kKinds[r[0] % (sizeof kKinds / sizeof kKinds[0])];
    const int slot = int(int8_t(r[1]));
    if (SBagSlot* s = m.set.m_Bag.GetSlot(slot))
        s->m_nTargets = int32_t(uint32_t(r[2]) | uint32_t(r[3]) << 8 | uint32_t(r[4]) << 16 | uint32_t(r[5]) << 24);
    CursorPickState& pick = world->pick;
    pick.Reset();
    pick.m_nMode = CursorPickState::kModeApply;
    pick.m_nKind = kind;
    pick.m_Source.value = slot;
    world->scene.m_Hover = {int(int8_t(r[6])) % 5, int(r[7] % 3) - 1};
    const int result = world->scene.OnWorldClick(int(n), int(n), 0);
    Check(result == 0 || result == 1);
    if (kind >= 4 && kind != 7 && kind != 8 && kind != 22)
        Check(pick.m_nMode == CursorPickState::kModeNone);
}

template <uint16_t Type>
void Scene(const unsigned char* r, size_t n) {
    static SceneWorld* world = new SceneWorld();
    PlayerModels& m = Models();
    m.Reset();
    if (Type == PacketType::KELGP_G_TYPE_PLAYERINITAGAIN || Type == PacketType::KELGP_G_TYPE_PLAYERINIT) {
        SOwnPlayerRecord own;
        const bool read = ReadOwnPlayerRecord(r, n, &own);
        Check(read == (n >= kOwnPlayerRecordSize));
        Check(!read || own.name[16] == 0);
    }
    // The own player already stands on the map half of the time.
    world->players.RemoveAll(0xFFFFFFFFu, -1);
    world->players.SetOwnPlayerId(n >= 4 ? uint32_t(r[0] | r[1] << 8 | r[2] << 16 | uint32_t(r[3]) << 24) : 1);
    if (n % 2)
        world->players.AddPlayer("own", world->players.GetOwnPlayerId(), 0, new ekPlayerObj());
    Check(DispatchMainPacket(world->scene, Type, r, n) == 1);
    Check(world->players.GetCount() <= 1);
    world->scene.GetLoader().FreeHolder();
}

// The round's actions, on a battle whose view and own position come from
// the record's first two bytes (which the decoder never reads), with
// magic, skills and items that share hits, spread over time and cost
// points. What the queues hold must come from the record: one action per
// entry on a fighter inside the battle, each queue in start order, lists
// no longer than the record's, summons and new pets inside the battle
// with names ending in their 16 bytes, the wait the longest end.
struct ActionRound final : IFightActionScene {
    enum : int32_t { kOwnId = 7 };
    enum : uint32_t { kClock = 0xFFFFF000u };  // near the wrap

    struct Dialogs final : SceneDialogs {
        void Release() override {}
    };

    bool mirrored = false;
    int own = 255;
    bool waited = false;
    uint32_t wait = 0;
    FighterSlotTable slots;
    CIDParseTool tables;
    CPlayerData player;
    CPlayerBag bag;
    SkillList skills;
    MagicList magics;
    ShortcutSlots shortcuts;
    UIItemCoolDown coolDown;
    CUIEquipDlg equip;
    UIEffectList effects;
    Dialogs dialogs;
    FightActionDecoder decoder;
    uint32_t draw = 0;

    bool IsViewMirrored() const override { return mirrored; }
    int GetOwnFightPosition() const override { return own; }
    uint32_t GetPlaybackClock() const override { return kClock; }
    uint32_t GetFightClock() const override { return 1; }
    void SetPlaybackWait(uint32_t ms) override {
        waited = true;
        wait = ms;
    }
    void RefreshShortcutList() override {}

    ActionRound() {
        // The shared tables first: they write every table file, and loads
        // right after a listing of the folder that lacked them would miss
        // them. These three then replace files that are already there.
        Social();
        using tabledata::Row;
        auto row = [](const char* file, std::vector<std::pair<int, const char*>> columns) {
            std::vector<std::string> r = tabledata::SampleRow(file);
            for (const auto& c : columns)
                r.at(size_t(c.first)) = c.second;
            return Row(r);
        };
        // Magic 1 shares its hits, 2 spreads them, 3 costs INT_MIN points.
        const std::string magic = row("magicLib.csv", {{0, "1"}, {9, "3"}, {17, "1"}}) +
                                  row("magicLib.csv", {{0, "2"}, {6, "1"}}) +
                                  row("magicLib.csv", {{0, "3"}, {9, "-2147483648"}});
        const std::string skill = row("SkillLib.csv", {{0, "1"}, {18, "1"}}) +
                                  row("SkillLib.csv", {{0, "2"}, {9, "2147483647"}});
        const std::string item = row("ItemLib.csv", {{0, "1"}, {1, "1"}}) + row("ItemLib.csv", {{0, "2"}, {1, "2082"}});
        Check(tabledata::WriteTable(fuzz::Folder(), "magicLib.csv", magic) &&
              tabledata::WriteTable(fuzz::Folder(), "SkillLib.csv", skill) &&
              tabledata::WriteTable(fuzz::Folder(), "ItemLib.csv", item));
        Check(tables.LoadStaticMagicLib() == 1 && tables.LoadStaticSkillLib() == 1 && tables.LoadStaticItemLib() == 1);
        player.m_Info.m_nId = kOwnId;
        Check(shortcuts.Init(&bag, &skills, &magics) == 1);
        dialogs.m_pItemCoolDown = &coolDown;
        dialogs.m_pEquipDlg = &equip;
        dialogs.m_pEffectList = &effects;
        FightActionSources sources;
        sources.slots = &slots;
        sources.scene = this;
        sources.tables = &tables;
        sources.player = &player;
        sources.bag = &bag;
        sources.shortcuts = &shortcuts;
        sources.dialogs = &dialogs;
        decoder.Bind(sources);
        decoder.SetRandom([this] { return draw = draw * 1103515245u + 12345u; });
    }

    void Reset(const unsigned char* r, size_t n) {
        slots.ResetAll();
        waited = false;
        mirrored = n > 0 && (r[0] & 1);
        // 20 of the 21 picks place the own player, the last one watches.
        const int pick = n > 1 ? r[1] % (kFightPositionCount + 1) : kFightPositionCount;
        own = pick == kFightPositionCount ? kNoFightPos : pick;
        if (own != kNoFightPos)
            slots.GetSlot(MirrorFightPosition(own, mirrored))->m_nId = kOwnId;
        bag.SetCapacity(40);
        for (int i = 0; i < 40; ++i) {
            SBagSlot* slot = bag.GetSlotRecord(i);
            slot->m_nState = 1;
            slot->m_nItemId = 1;
            slot->m_nKind = 1;
            slot->m_nCount = 3;
            shortcuts.SetSlot(i % ShortcutSlots::kSlotCount, SShortcutSlot::kItem, i / 20 + 1, i % 20);
        }
    }
};

void CheckQueued(const FightAction& a, size_t n) {
    Check(a.phase >= FightAction::kPlaceholder && a.phase <= FightAction::kBackToSelf);
    Check(a.target == kNoFightPos || IsFightPosition(a.target));
    Check(kFightExecuteFixedSize + kFightAttributeEntrySize * (a.attributes.size() + a.summons.size()) +
              kFightNewPetEntrySize * a.newPets.size() <=
          n);
    for (const FightSummon& s : a.summons)
        Check(IsFightPosition(s.position));
    for (const FightNewPet& p : a.newPets)
        Check(IsFightPosition(p.position) && p.name[16] == 0 && p.done == 0);
}

struct PlaybackScene final : IFightPlaybackScene {
    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    float GetSceneOffsetX() const override { return 0; }
    float GetSceneOffsetY() const override { return 0; }
    uint32_t GetFightClock() const override { return 1; }
    int GetOwnFightPosition() const override { return 12; }
    int GetOwnPetPosition() const override { return 17; }
    int64_t GetOwnId() const override { return ActionRound::kOwnId; }
};

void BeginAction(const unsigned char* r, size_t n) {
    static ActionRound* round = new ActionRound();
    round->Reset(r, n);
    SKelGPBeginActionG packet;
    const bool read = ReadBeginAction(r, n, &packet);
    Check(read == (n >= kBeginActionHeaderSize) && packet.used <= (read ? n : 0));
    // What the decoder should queue and wait for, from the entries read.
    size_t expected = 0, attributes = 0;
    int32_t longest = 0;
    auto inside = [](uint8_t pos) { return IsFightPosition(pos); };
    for (const SFightStartEntry& e : packet.starts)
        if (inside(e.pos))
            ++expected, longest = std::max(longest, e.end);
    for (const SFightMoveEntry& e : packet.moves)
        if (inside(e.first) && inside(e.second))
            ++expected, longest = std::max(longest, e.end);
    for (const SFightExecuteEntry& e : packet.executes)
        if (inside(e.actor) && (e.target == kNoFightPos || inside(e.target)))
            ++expected, attributes += e.attributes.size(), longest = std::max(longest, e.end);
    for (const SFightPassiveEntry& e : packet.passives)
        if (inside(e.pos))
            ++expected, attributes += e.attributes.size(), longest = std::max(longest, e.end);
    for (const SFightStateEntry& e : packet.states) {
        longest = std::max(longest, e.end);
        expected += inside(e.pos) && e.kind <= SFightStateEntry::kBackToSelf;
    }

    for (int pass = 1; pass <= 2; ++pass) {
        round->decoder.NetEventBeginAction(r, n);
        Check(round->waited == read && (!read || round->wait == uint32_t(longest)));
        size_t queued = 0, carried = 0;
        for (int pos = 0; pos < kFightPositionCount; ++pos) {
            const std::deque<FightAction>& q = round->slots.GetSlot(pos)->m_Actions;
            for (size_t i = 0; i < q.size(); ++i) {
                CheckQueued(q[i], n);
                Check(i == 0 || q[i - 1].start <= q[i].start);
                carried += q[i].attributes.size();
            }
            queued += q.size();
        }
        Check(queued == expected * size_t(pass) && carried == attributes * size_t(pass));
    }
    for (int i = 0; i < 40; ++i)
        Check(round->bag.GetSlotCount(i) >= 0 && round->bag.GetSlotCount(i) <= 3);

    // The round played to its end: short frames first, then long ones so
    // that any time a record names is reached in a bounded number of frames.
    static PlaybackScene* scene = new PlaybackScene();
    static FightPlayback* playback = new FightPlayback();
    FightPlaybackSources sources;
    sources.slots = &round->slots;
    sources.scene = scene;
    sources.tables = &round->tables;
    playback->Bind(sources, FightActionSources());
    playback->SetPlaybackClock(ActionRound::kClock);
    for (int frame = 0; frame < 400 && !playback->IsIdle(); ++frame)
        playback->Update(frame < 200 ? 16u : 1u << 24);
    for (int pos = 0; pos < kFightPositionCount; ++pos) round->slots.GetSlot(pos)->m_Actions.clear();
}

// The battle's set-up records on a scene with nothing to make fighters
// from: every position a record names is checked before it reaches a
// slot, counts stop at the record and the lists stay within 20 entries.
clGameFightRender& FightScene() {
    static clGameFightRender* scene = new clGameFightRender();
    return *scene;
}

template <int Round>
void FightSetup(const unsigned char* r, size_t n) {
    clGameFightRender& scene = FightScene();
    if (Round)
        scene.NetEventFightRound(r, n);
    else
        scene.NetEventFightSetup(r, n);
    const FightTargetLists& lists = scene.GetTargetLists();
    Check(lists.countA <= FightTargetLists::kEntries && lists.countB <= FightTargetLists::kEntries &&
          lists.countC <= FightTargetLists::kEntries);
    for (int i = 0; i < lists.countC; ++i) Check(IsFightPosition(lists.c[i].pos));
    Check(OwnFightPos == kNoFightPos || IsFightPosition(OwnFightPos));
    Check(OwnPetFightPos == kNoFightPos || IsFightPosition(OwnPetFightPos));
    FightRoundRecord round;
    if (Round && ReadFightRound(r, n, &round)) {
        Check(FightRoundRecord::kHeaderBytes + 72 * round.entries.size() + 12 * round.points.size() +
                  12 * round.petStates.size() <=
              n);
        for (const FightRoundEntry& e : round.entries) Check(e.attrFirst <= e.attrEnd && e.attrEnd <= round.points.size());
    }
}

// The figures, chat, titles and fights of the map scene: whatever the
// record, the handlers read only inside it; the sets are emptied after.
template <uint16_t Type>
void Figures(const unsigned char* r, size_t n) {
    static SceneWorld* world = nullptr;
    if (!world)
        world = new SceneWorld();
    world->players.RemoveAll(0xFFFFFFFFu, -1);
    world->npcs.RemoveAll();
    world->players.SetOwnPlayerId(1);
    world->players.AddPlayer("own", 1, 0, new ekPlayerObj());
    world->players.AddPlayer("other", 200000, 0, new ekPlayerObj());
    Check(DispatchMainPacket(world->scene, Type, r, n) == 1);
    world->npcs.RemoveAll();
    world->players.RemoveAll(0xFFFFFFFFu, -1);
}

// A battle's end stored, then applied to the models; the scene asks
// nothing but the victory view, which reads the record into the models.
struct ResultScene final : IFightResultScene {
    void FinishAllFighters() override {}
    void ResetTargetSelection() override {}
    void RefreshRelationList() override {}
    void RefreshEquipmentDialog() override {}
    void ShowFightResultView(const unsigned char* record, size_t length) override {
        ::ShowFightResultView(data, nullptr, record, length);
    }
    CGameDataSet* data = nullptr;
    void ClearTeam(int) override {}
    int PostGameStep(int) override { return 1; }
    void FinishOnMap() override {}
};

template <uint16_t Type>
void FightResult(const unsigned char* r, size_t n) {
    static ResultScene scene;
    PlayerModels& m = Models();
    m.Reset();
    scene.data = &m.set;
    if (RelationData* relations = m.set.GetRelations()) {
        relations->m_nRole = int32_t(n % 3);
        RelationEntry e;
        e.m_nId = n >= 112 ? int32_t(r[108] | r[109] << 8) : 0;
        relations->m_Students = {e};
        relations->m_Buddies = {e};
    }
    FightResults results;
    results.Bind(&m.set, nullptr, &scene);
    Check(results.OnPacket(Type, r, n) == 1);
    Check(results.GetLength() == (n < size_t(FightResults::kRecordBytes) ? n : size_t(FightResults::kRecordBytes)));
    results.Apply();
    Check(!results.IsReceived());
}

// The records the fight UI manager applies to the models itself: the bag
// keeps its bounds, only known codes fill shortcut slots.
template <uint16_t Type>
void FightUIModels(const unsigned char* r, size_t n) {
    PlayerModels& m = Models();
    m.Reset();
    switch (Type) {
    case PacketType::KELGP_G_TYPE_BAGCAPACITY: ApplyFightBagList(m.set, &m.state, r, n); break;
    case PacketType::KELGP_G_TYPE_EQUIPMENT: ApplyFightEquipList(m.set, &m.state, r, n); break;
    case PacketType::KELGP_G_TYPE_MONEY: ApplyFightMoney(m.set, r, n); break;
    case PacketType::KELGP_G_TYPE_GOLDSILVER: ApplyFightGoldSilver(m.set, r, n); break;
    case PacketType::KELGP_G_TYPE_SHORTCUTLIST: ApplyFightShortcutList(m.set, &m.state, r, n); break;
    default: break;
    }
    Check(m.set.m_Bag.GetCapacity() >= 0 && m.set.m_Bag.GetCapacity() <= CPlayerBag::kSlotCount);
    m.CheckInvariants();
}

// The map UI manager's handlers on the same models, with a host that
// answers every text with its key and keeps nothing: whatever the record,
// the models keep their bounds and no name runs past its buffer.
struct SilentHost final : IMapUIHost {
    int Send(uint16_t, const void*, int) override { return 1; }
    void PostChat(int, const char* text) override { Check(std::strlen(text) < 2048); }
    void ShowNotice(const char* text, int) override { Check(std::strlen(text) < 2048); }
    void SystemNotice(const char*) override {}
    void PlaySound(const char*) override {}
    void PlayMagic(uint32_t, int) override {}
    void EnterEscapeState(int, uint32_t) override {}
    void Log(int, const std::string&) override {}
    const char* Text(const char* key) override { return key; }
    void Refresh(MapView, int) override {}
    uint32_t Now() override { return 0; }
    void PostEvent(int, int, int) override {}
    void Command(MapCommand, int) override {}
    void SetVolume(int, int) override {}
    void RefreshPetViews() override {}
    void EquipmentToAppearance() override {}
    void RefreshVehicleList() override {}
    void ShowEquipModel(int) override {}
    void RefreshBagTooltips() override {}
    void RefreshSlotViews(int) override {}
    void RefreshEquipGrid(int) override {}
    void SetPortraitTip(int) override {}
    void SetPropertyAlert(int) override {}
    void RefreshOwnTeamRow(int) override {}
    void OpenNpcPage() override {}
    void OpenNpcShop(int) override {}
    void OpenNpcSell() override {}
    void RefreshNpcSell() override {}
    void RefreshShortcuts() override {}
    void RefreshSkillBook(int) override {}
    void ToggleSkillBook() override {}
    void LeaveWorld(bool) override {}
    void ResetTargetViews() override {}
    void OpenPetDetails(int) override {}
    void HideTaskPage() override {}
    void CloseNpcDialog() override {}
    void ToggleEquipment() override {}
    void DropSelectedTask() override {}
    void ToggleFriendList() override {}
    void ShowMessengerChat() override {}
    void ToggleMessengerPanel() override {}
    void OpenChatWith(uint32_t) override {}
    void AddFriend(uint32_t) override {}
    void ShowTradeRequest(const char* name) override { Check(std::strlen(name) < 260); }
    void HideTradeRequest() override {}
    void ShowTradeDialog(int) override {}
    void RefreshTrade() override {}
    void SetTradeOtherSide(int) override {}
    void RequestTrade(uint32_t) override {}
};

struct QuietScene final : IMapScene {
    int CurrentMap() override { return 1; }
    int DistanceTo(uint32_t) override { return 10; }
    std::string NameOf(uint32_t) override { return "near"; }
    int InStall() override { return 0; }
    int BusyDialogOpen() override { return 0; }
    int HasTeam() override { return 0; }
    void RemoveCompanion(int) override {}
    int MoveOwnPlayerTo(int, int) override { return 0; }
    int OwnPathEnd(int*, int*) override { return 0; }
    void MapSize(int* w, int* h) override { *w = *h = 0; }
};

template <const MapUIHandlerTable& (*Table)()>
void MapUITable(const unsigned char* r, size_t n) {
    static SilentHost host;
    static QuietScene scene;
    PlayerModels& m = Models();
    m.Reset();
    PetBankData& bank = m.set.m_PetBank;
    bank.Clear();
    bank.SetCapacity(3);
    bank.CreateAt(1, 5);
    MapUIContext ctx;
    ctx.data = &m.set;
    ctx.player = &m.player;
    ctx.state = &m.state;
    ctx.host = &host;
    ctx.scene = &scene;
    ctx.buffs = &m.buffs;
    // Each input meets the same duel: a stake of 1000, set.
    m.set.m_Duel = DuelData();
    m.set.m_Duel.AddStake(1000);
    m.set.m_Duel.SetStakeSet(true);
    const uint16_t type = n >= 2 ? uint16_t(r[0] | r[1] << 8) : 0;
    // The vehicle records see a loaded mount of 6 slots, or, by the
    // record's third byte, none.
    VehicleItemBar& bar = m.set.m_VehicleBar;
    SocialTables& t = Social();
    bar.Bind(&t.tables, &t.tooltip);
    if (n < 3 || r[2] % 2 == 0) {
        static const unsigned char full[] = {1, 0, 0, 0, 0xE9, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        bar.SetVehicle(2001);
        bar.LoadFromPacket(full, sizeof full);
    }
    const size_t capacity = bar.Bar().size();
    // The table's handlers in turn, chosen by the record's first word.
    const MapUIHandlerTable& table = Table();
    const MapUIHandlerRow& row = table.rows[type % table.count];
    row.handler(ctx, row.type, r, n);
    Check(bar.Bar().size() == capacity);
    CheckEntries(bar.Bar());
    bar.Clear();
    m.CheckInvariants();
    Check(m.set.m_Bag.GetCapacity() <= CPlayerBag::kSlotCount);
    Check(bank.GetPlaceCount() <= PetBankData::kMaxPlaces);
    Check(m.set.m_Duel.GetRows(0).size() <= DuelData::kSideRows && m.set.m_Duel.GetRows(1).size() <= DuelData::kSideRows);
}

// The battle pump's dispatch of one record: the guard lowered so the
// state notices run too; positions are checked and counts stop at the
// record (the sanitizers see any read past it).
template <uint16_t Type>
void FightPump(const unsigned char* r, size_t n) {
    clGameFightRender& scene = FightScene();
    scene.SetSetupGuard(0);
    Check(scene.DispatchPacket(Type, r, n, 0) == 1);
    Check(OwnFightPos == kNoFightPos || IsFightPosition(OwnFightPos));
}

// A state change on a mirrored line-up (the own player at 3, a player at
// 12, a monster at 17): whatever the changes, they go through the round's
// attribute rule, read inside the record, and leave every fighter's HP at
// most its maximum and its down flag 0 or 1.
std::vector<unsigned char> MirroredSetup() {
    std::vector<unsigned char> r(12 + 2 * 68, 0);
    auto put = [&r](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) r[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put(4, 0xFFFFFFFFu, 4);
    r[8] = 3;
    r[9] = 255;
    r[10] = 2;
    const struct {
        uint8_t pos, kind;
        uint32_t id;
    } fighters[2] = {{12, 0, 2002}, {17, 1, 1}};
    for (int k = 0; k < 2; ++k) {
        const size_t e = 12 + 68 * size_t(k);
        put(e, 100, 4);
        put(e + 4, 100, 4);
        put(e + 8, fighters[k].id, 4);
        for (int i = 0; i < 6; ++i) put(e + 12 + 2 * size_t(i), 0xFFFF, 2);
        put(e + 24, 5, 2);
        r[e + 29] = fighters[k].pos;
        r[e + 30] = fighters[k].kind;
        r[e + 32] = 'x';
    }
    return r;
}

void FightStateChange(const unsigned char* r, size_t n) {
    clGameFightRender& scene = FightScene();
    static const std::vector<unsigned char> setup = MirroredSetup();
    scene.BindPlayback();
    scene.NetEventFightSetup(setup.data(), setup.size());
    Check(scene.GetMirror().Mirrored());
    scene.SetSetupGuard(0);
    Check(scene.DispatchPacket(PacketType::KELGP_G_TYPE_CHANGESTATE, r, n, 0) == 1);
    for (int pos : {2, 7, 18}) {  // the fighters as shown
        const FighterSlot* s = scene.GetSlots().GetSlot(pos);
        Check(s->m_nHp <= std::max(s->m_nMaxHp, 0) && (s->m_bDown == 0 || s->m_bDown == 1));
    }
}

// Watching a battle, with real spectator lists on the panels' window
// manager: whatever comes, line i of the names is spectator i's and the
// lines stop at 200.
struct WatchUI final : IFightUI {
    int Init(wsWndMgr*, CKelGameClient*, int, int) override { return 1; }
    void Enter() override {}
    void Leave() override {}
    void Release() override {}
    void SetOwnFightPosition(int) override {}
    void SetOwnDisplayPosition(int) override {}
    void SetFightPet(const char*) override {}
    WatcherLists* GetWatcherLists() override { return ready ? &lists : nullptr; }

    WatcherLists lists;
    bool ready = false;
};

template <uint16_t Type>
void Watch(const unsigned char* r, size_t n) {
    static WatchUI* ui = nullptr;
    if (!ui) {
        ui = new WatchUI();
        ui->ready = ui->lists.Init(&Panels().windows, 800, 600, nullptr) == 1;
    }
    clGameFightRender& scene = FightScene();
    scene.SetFightUI(ui);
    scene.SetSetupGuard(0);
    scene.SetWatchedBattle(int32_t(n % 9));
    Check(scene.DispatchPacket(Type, r, n, 0) == 1);
    scene.SetResultReceived(0);
    scene.SetFightUI(nullptr);
    Check(OwnFightPos == kNoFightPos || IsFightPosition(OwnFightPos));
    if (!ui->ready)
        return;
    WatcherLists& lists = ui->lists;
    const ScrollListBox* names = lists.m_pNormal->m_pNameList;
    const std::vector<uint32_t>& ids = lists.m_Data.m_Ids;
    Check(size_t(names->GetCount()) == std::min<size_t>(ids.size(), ScrollListBox::kMaxItems));
    for (int i = 0; i < names->GetCount(); ++i) {
        const char* name = lists.NameOf(ids[size_t(i)]);
        Check(names->m_vecItems[size_t(i)] == (*name ? name : " "));
    }
    // Long runs keep the list near its limit, not beyond all bounds.
    if (ids.size() > 2 * ScrollListBox::kMaxItems) {
        lists.m_Data.m_Ids.clear();
        lists.RefreshNames();
    }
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
    {PacketType::KELGP_G_TYPE_LOGINFAIL, Code32},
    {PacketType::KELGP_G_TYPE_ROLELIST, RoleList},
    {PacketType::KELGP_G_TYPE_CREATEROLERESULT, CreateResult},
    {PacketType::KELGP_G_TYPE_DELETEROLERESULT, Code8},
    {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, Code32},
    {PacketType::KELGP_G_TYPE_RESTOREROLERESULT, Code8},
    {PacketType::KELGP_G_TYPE_ENTERGAMEOK, EnterOk},
    // the player data
    {PacketType::KELGP_G_TYPE_PLAYERINIT, Player<PacketType::KELGP_G_TYPE_PLAYERINIT>},
    {PacketType::KELGP_G_TYPE_PLAYERINIT, InitScene},
    {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, Player<PacketType::KELGP_G_TYPE_PLAYERINITAGAIN>},
    {PacketType::KELGP_G_TYPE_PLAYERSTATE, Player<PacketType::KELGP_G_TYPE_PLAYERSTATE>},
    {PacketType::KELGP_G_TYPE_PLAYERSP, Player<PacketType::KELGP_G_TYPE_PLAYERSP>},
    {PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES, Player<PacketType::KELGP_G_TYPE_PLAYERATTRIBUTES>},
    {PacketType::KELGP_G_TYPE_WEAPONSKILLS, Player<PacketType::KELGP_G_TYPE_WEAPONSKILLS>},
    {PacketType::KELGP_G_TYPE_MAGICLEVELS, Player<PacketType::KELGP_G_TYPE_MAGICLEVELS>},
    {PacketType::KELGP_G_TYPE_SKILLLEVELS, Player<PacketType::KELGP_G_TYPE_SKILLLEVELS>},
    {PacketType::KELGP_G_TYPE_PLAYEREXP, Player<PacketType::KELGP_G_TYPE_PLAYEREXP>},
    {PacketType::KELGP_G_TYPE_PETVITALS, Player<PacketType::KELGP_G_TYPE_PETVITALS>},
    {PacketType::KELGP_G_TYPE_PKVALUE, Player<PacketType::KELGP_G_TYPE_PKVALUE>},
    {PacketType::KELGP_G_TYPE_PETEXP, Player<PacketType::KELGP_G_TYPE_PETEXP>},
    {PacketType::KELGP_G_TYPE_PETLEARNEXP, Player<PacketType::KELGP_G_TYPE_PETLEARNEXP>},
    {PacketType::KELGP_G_TYPE_LEVELUP, Player<PacketType::KELGP_G_TYPE_LEVELUP>},
    {PacketType::KELGP_G_TYPE_NEWPET, Player<PacketType::KELGP_G_TYPE_NEWPET>},
    {PacketType::KELGP_G_TYPE_PETUPDATE, Player<PacketType::KELGP_G_TYPE_PETUPDATE>},
    {PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, Player<PacketType::KELGP_G_TYPE_PROFESSIONLEARNED>},
    {PacketType::KELGP_G_TYPE_PRODUCEBRANCH, Player<PacketType::KELGP_G_TYPE_PRODUCEBRANCH>},
    {PacketType::KELGP_G_TYPE_PROFESSIONEXP, Player<PacketType::KELGP_G_TYPE_PROFESSIONEXP>},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, Player<PacketType::KELGP_G_TYPE_CRAFTLEVELUP>},
    {PacketType::KELGP_G_TYPE_RECIPELIST, Player<PacketType::KELGP_G_TYPE_RECIPELIST>},
    {PacketType::KELGP_G_TYPE_NEWRECIPE, Player<PacketType::KELGP_G_TYPE_NEWRECIPE>},
    {PacketType::KELGP_G_TYPE_ATTRIBUTESRESET, Player<PacketType::KELGP_G_TYPE_ATTRIBUTESRESET>},
    {PacketType::KELGP_G_TYPE_FREEPOINTS, Player<PacketType::KELGP_G_TYPE_FREEPOINTS>},
    {PacketType::KELGP_G_TYPE_COSTARSTATE, Player<PacketType::KELGP_G_TYPE_COSTARSTATE>},
    {PacketType::KELGP_G_TYPE_POINTSSPENT, Player<PacketType::KELGP_G_TYPE_POINTSSPENT>},
    {PacketType::KELGP_G_TYPE_FIGHTPET, Player<PacketType::KELGP_G_TYPE_FIGHTPET>},
    {PacketType::KELGP_G_TYPE_SHOWPET, Player<PacketType::KELGP_G_TYPE_SHOWPET>},
    // a battle's end records, as the battle scene hands them on
    {0xF001, FightFull},
    {0xF002, FightShortA},
    {0xF003, FightShortB},
    {0xF004, FightLoss},
    // movement
    {PacketType::KELGP_G_TYPE_MOVEPLAYERS, Movement<PacketType::KELGP_G_TYPE_MOVEPLAYERS>},
    {PacketType::KELGP_G_TYPE_PLAYERJUMP, Movement<PacketType::KELGP_G_TYPE_PLAYERJUMP>},
    {PacketType::KELGP_G_TYPE_MOVETICK, Movement<PacketType::KELGP_G_TYPE_MOVETICK>},
    {PacketType::KELGP_G_TYPE_TEAMPLACED, Movement<PacketType::KELGP_G_TYPE_TEAMPLACED>},
    // tasks and instant tasks
    {PacketType::KELGP_G_TYPE_TASKLIST, Task<PacketType::KELGP_G_TYPE_TASKLIST>},
    {PacketType::KELGP_G_TYPE_TASKACCEPTED, Task<PacketType::KELGP_G_TYPE_TASKACCEPTED>},
    {PacketType::KELGP_G_TYPE_SUBTASKSTARTED, Task<PacketType::KELGP_G_TYPE_SUBTASKSTARTED>},
    {PacketType::KELGP_G_TYPE_SUBTASKDONE, Task<PacketType::KELGP_G_TYPE_SUBTASKDONE>},
    {PacketType::KELGP_G_TYPE_INSTANTTASKLIST, Task<PacketType::KELGP_G_TYPE_INSTANTTASKLIST>},
    {PacketType::KELGP_G_TYPE_INSTANTTASKDETAILS, Task<PacketType::KELGP_G_TYPE_INSTANTTASKDETAILS>},
    {PacketType::KELGP_G_TYPE_INSTANTTASKADDED, Task<PacketType::KELGP_G_TYPE_INSTANTTASKADDED>},
    {PacketType::KELGP_G_TYPE_INSTANTTASKTIMER, Task<PacketType::KELGP_G_TYPE_INSTANTTASKTIMER>},
    // the account and vehicle item bars, the malls, the trade
    {PacketType::KELGP_G_TYPE_ACCOUNTITEMBAR, AccountList},
    {PacketType::KELGP_G_TYPE_VEHICLEBAR, VehicleBar},
    {PacketType::KELGP_G_TYPE_VEHICLEITEMS, VehicleUpdate},
    {PacketType::KELGP_G_TYPE_MALLPAGE, MallPage},
    {PacketType::KELGP_G_TYPE_TRADEOFFER, TradeOffer},
    {0xF101, SpecialMallList},
    {0xF102, SpecialMallStock},
    // the family
    {PacketType::KELGP_G_TYPE_FAMILYLIST, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYLIST>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMEMBERONLINE>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMEMBEROFFLINE>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMEMBERADDED>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMEMBERREMOVED>},
    {PacketType::KELGP_G_TYPE_FAMILYICONADDED, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYICONADDED>},
    {PacketType::KELGP_G_TYPE_FAMILYDISSOLVED, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYDISSOLVED>},
    {PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMEMBERRIGHTS>},
    {PacketType::KELGP_G_TYPE_FAMILYICONUPDATE, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYICONUPDATE>},
    {PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED, FamilyRecord<PacketType::KELGP_G_TYPE_FAMILYMASTERCHANGED>},
    // the relations
    {PacketType::KELGP_G_TYPE_STUDENTLIST, RelationRecord<PacketType::KELGP_G_TYPE_STUDENTLIST>},
    {PacketType::KELGP_G_TYPE_RELATIONMADE, RelationRecord<PacketType::KELGP_G_TYPE_RELATIONMADE>},
    {PacketType::KELGP_G_TYPE_RELATIONREQUEST, RelationRecord<PacketType::KELGP_G_TYPE_RELATIONREQUEST>},
    {PacketType::KELGP_G_TYPE_RELATIONENDED, RelationRecord<PacketType::KELGP_G_TYPE_RELATIONENDED>},
    {PacketType::KELGP_G_TYPE_BUDDYLIST, RelationRecord<PacketType::KELGP_G_TYPE_BUDDYLIST>},
    {PacketType::KELGP_G_TYPE_BUDDYUPDATE, RelationRecord<PacketType::KELGP_G_TYPE_BUDDYUPDATE>},
    {PacketType::KELGP_G_TYPE_BUDDYADDED, RelationRecord<PacketType::KELGP_G_TYPE_BUDDYADDED>},
    {PacketType::KELGP_G_TYPE_BUDDYREMOVED, RelationRecord<PacketType::KELGP_G_TYPE_BUDDYREMOVED>},
    {PacketType::KELGP_G_TYPE_BUDDYREQUEST, RelationRecord<PacketType::KELGP_G_TYPE_BUDDYREQUEST>},
    {PacketType::KELGP_G_TYPE_MARRIAGEREQUEST, RelationRecord<PacketType::KELGP_G_TYPE_MARRIAGEREQUEST>},
    // the battlefield panel's records
    {PacketType::KELGP_G_TYPE_BATTLEFIELDMARK, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDMARK>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDROOMS>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDSIGNUP>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDSTATE>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDESCAPE>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDPROTECTION, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDPROTECTION>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDLEFTQUEUE>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDRESOURCES>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDPLAYERS>},
    {PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE, BattleField<PacketType::KELGP_G_TYPE_BATTLEFIELDQUEUE>},
    // the round's actions
    {PacketType::KELGP_G_TYPE_BEGINACTION, BeginAction},
    // the city-fight panel's notices
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, CityFight<0>},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, CityFight<1>},
    {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, CityFight<2>},
    {PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, CityFight<3>},
    // the map scene's world entry, map change and battle entry
    {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, Scene<PacketType::KELGP_G_TYPE_ENTERGAMEFAIL>},
    {PacketType::KELGP_G_TYPE_PLAYERINIT, Scene<PacketType::KELGP_G_TYPE_PLAYERINIT>},
    {PacketType::KELGP_G_TYPE_BATTLESTART, Scene<PacketType::KELGP_G_TYPE_BATTLESTART>},
    {PacketType::KELGP_G_TYPE_PLAYERINITAGAIN, Scene<PacketType::KELGP_G_TYPE_PLAYERINITAGAIN>},
    {PacketType::KELGP_G_TYPE_CHANGEMAP, Scene<PacketType::KELGP_G_TYPE_CHANGEMAP>},
    {PacketType::KELGP_G_TYPE_WATCHBATTLE, Scene<PacketType::KELGP_G_TYPE_WATCHBATTLE>},
    // the battle's set-up records
    {PacketType::KELGP_G_TYPE_FIGHTSETUP, FightSetup<0>},
    {PacketType::KELGP_G_TYPE_FIGHTROUND, FightSetup<1>},
    // the map scene's players, NPCs, chat, titles and fights
    {PacketType::KELGP_G_TYPE_COSTARSTATE, Figures<PacketType::KELGP_G_TYPE_COSTARSTATE>},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVE, Figures<PacketType::KELGP_G_TYPE_PLAYERSLEAVE>},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS, Figures<PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS>},
    {PacketType::KELGP_G_TYPE_PLAYERLEAVE, Figures<PacketType::KELGP_G_TYPE_PLAYERLEAVE>},
    {PacketType::KELGP_G_TYPE_PLAYERREMOVE, Figures<PacketType::KELGP_G_TYPE_PLAYERREMOVE>},
    {PacketType::KELGP_G_TYPE_PLAYERJUMP, Figures<PacketType::KELGP_G_TYPE_PLAYERJUMP>},
    {PacketType::KELGP_G_TYPE_PLAYERWALK, Figures<PacketType::KELGP_G_TYPE_PLAYERWALK>},
    {PacketType::KELGP_G_TYPE_PLAYERSTATE, Figures<PacketType::KELGP_G_TYPE_PLAYERSTATE>},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTON, Figures<PacketType::KELGP_G_TYPE_PLAYEREFFECTON>},
    {PacketType::KELGP_G_TYPE_PLAYEREFFECTOFF, Figures<PacketType::KELGP_G_TYPE_PLAYEREFFECTOFF>},
    {PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE, Figures<PacketType::KELGP_G_TYPE_PLAYERACTIONSTATE>},
    {PacketType::KELGP_G_TYPE_PLAYERMARKS, Figures<PacketType::KELGP_G_TYPE_PLAYERMARKS>},
    {PacketType::KELGP_G_TYPE_CLEARMARKS, Figures<PacketType::KELGP_G_TYPE_CLEARMARKS>},
    {PacketType::KELGP_G_TYPE_PLAYERAPPEARANCE, Figures<PacketType::KELGP_G_TYPE_PLAYERAPPEARANCE>},
    {PacketType::KELGP_G_TYPE_PLAYERFAMILY, Figures<PacketType::KELGP_G_TYPE_PLAYERFAMILY>},
    {PacketType::KELGP_G_TYPE_TEAMFLAG, Figures<PacketType::KELGP_G_TYPE_TEAMFLAG>},
    {PacketType::KELGP_G_TYPE_PKVALUE, Figures<PacketType::KELGP_G_TYPE_PKVALUE>},
    {PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR, Figures<PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR>},
    {PacketType::KELGP_G_TYPE_ITEMDELETE, Figures<PacketType::KELGP_G_TYPE_ITEMDELETE>},
    {PacketType::KELGP_G_TYPE_PETVITALS, Figures<PacketType::KELGP_G_TYPE_PETVITALS>},
    {PacketType::KELGP_G_TYPE_CRAFTLEVELUP, Figures<PacketType::KELGP_G_TYPE_CRAFTLEVELUP>},
    {PacketType::KELGP_G_TYPE_GROUNDEFFECT, Figures<PacketType::KELGP_G_TYPE_GROUNDEFFECT>},
    {PacketType::KELGP_G_TYPE_MAPMAGIC, Figures<PacketType::KELGP_G_TYPE_MAPMAGIC>},
    {PacketType::KELGP_G_TYPE_NPCSTATE, Figures<PacketType::KELGP_G_TYPE_NPCSTATE>},
    {PacketType::KELGP_G_TYPE_NPCWALK, Figures<PacketType::KELGP_G_TYPE_NPCWALK>},
    {PacketType::KELGP_G_TYPE_NPCSLEAVE, Figures<PacketType::KELGP_G_TYPE_NPCSLEAVE>},
    {PacketType::KELGP_G_TYPE_NPCCHANGEMODEL, Figures<PacketType::KELGP_G_TYPE_NPCCHANGEMODEL>},
    {PacketType::KELGP_G_TYPE_SKILLTEACHLIST, Figures<PacketType::KELGP_G_TYPE_SKILLTEACHLIST>},
    {PacketType::KELGP_G_TYPE_PLAYERPET, Figures<PacketType::KELGP_G_TYPE_PLAYERPET>},
    {PacketType::KELGP_G_TYPE_SHOWPET, Figures<PacketType::KELGP_G_TYPE_SHOWPET>},
    {PacketType::KELGP_G_TYPE_PETNAME, Figures<PacketType::KELGP_G_TYPE_PETNAME>},
    {PacketType::KELGP_G_TYPE_PETREMOVED, Figures<PacketType::KELGP_G_TYPE_PETREMOVED>},
    {PacketType::KELGP_G_TYPE_SAY, Figures<PacketType::KELGP_G_TYPE_SAY>},
    {PacketType::KELGP_G_TYPE_TEAMCHAT, Figures<PacketType::KELGP_G_TYPE_TEAMCHAT>},
    {PacketType::KELGP_G_TYPE_FAMILYCHAT, Figures<PacketType::KELGP_G_TYPE_FAMILYCHAT>},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL3, Figures<PacketType::KELGP_G_TYPE_CHATCHANNEL3>},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL4, Figures<PacketType::KELGP_G_TYPE_CHATCHANNEL4>},
    {PacketType::KELGP_G_TYPE_SHOUTMESSAGE, Figures<PacketType::KELGP_G_TYPE_SHOUTMESSAGE>},
    {PacketType::KELGP_G_TYPE_SHOUTRESULT, Figures<PacketType::KELGP_G_TYPE_SHOUTRESULT>},
    {PacketType::KELGP_G_TYPE_TEAMINVITATION, Figures<PacketType::KELGP_G_TYPE_TEAMINVITATION>},
    {PacketType::KELGP_G_TYPE_TEAMREFUSAL, Figures<PacketType::KELGP_G_TYPE_TEAMREFUSAL>},
    {PacketType::KELGP_G_TYPE_SYSTEMNOTICE, Figures<PacketType::KELGP_G_TYPE_SYSTEMNOTICE>},
    {PacketType::KELGP_G_TYPE_ADDMASKWORDS, Figures<PacketType::KELGP_G_TYPE_ADDMASKWORDS>},
    {PacketType::KELGP_G_TYPE_REMOVEMASKWORDS, Figures<PacketType::KELGP_G_TYPE_REMOVEMASKWORDS>},
    {PacketType::KELGP_G_TYPE_OWNTITLES, Figures<PacketType::KELGP_G_TYPE_OWNTITLES>},
    {PacketType::KELGP_G_TYPE_PLAYERTITLE, Figures<PacketType::KELGP_G_TYPE_PLAYERTITLE>},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0, Figures<PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE0>},
    {PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1, Figures<PacketType::KELGP_G_TYPE_CITYFIGHTNOTICE1>},
    {PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE, Figures<PacketType::KELGP_G_TYPE_FIGHTSTARTNOTICE>},
    {PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART, Figures<PacketType::KELGP_G_TYPE_FAMILYFIGHTSTART>},
    {PacketType::KELGP_G_TYPE_FIGHTREPEAL, Figures<PacketType::KELGP_G_TYPE_FIGHTREPEAL>},
    {PacketType::KELGP_G_TYPE_FIGHTRESULT, Figures<PacketType::KELGP_G_TYPE_FIGHTRESULT>},
    // the battle's end records
    {PacketType::KELGP_G_TYPE_BATTLERESULTA, FightResult<PacketType::KELGP_G_TYPE_BATTLERESULTA>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTB, FightResult<PacketType::KELGP_G_TYPE_BATTLERESULTB>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTC, FightResult<PacketType::KELGP_G_TYPE_BATTLERESULTC>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTPK, FightResult<PacketType::KELGP_G_TYPE_BATTLERESULTPK>},
    {PacketType::KELGP_G_TYPE_BATTLERESULTD, FightResult<PacketType::KELGP_G_TYPE_BATTLERESULTD>},
    // the fight UI manager's own model records
    {PacketType::KELGP_G_TYPE_BAGCAPACITY, FightUIModels<PacketType::KELGP_G_TYPE_BAGCAPACITY>},
    {PacketType::KELGP_G_TYPE_EQUIPMENT, FightUIModels<PacketType::KELGP_G_TYPE_EQUIPMENT>},
    {PacketType::KELGP_G_TYPE_MONEY, FightUIModels<PacketType::KELGP_G_TYPE_MONEY>},
    {PacketType::KELGP_G_TYPE_GOLDSILVER, FightUIModels<PacketType::KELGP_G_TYPE_GOLDSILVER>},
    {PacketType::KELGP_G_TYPE_SHORTCUTLIST, FightUIModels<PacketType::KELGP_G_TYPE_SHORTCUTLIST>},
    // a held item let go over the map's figures
    {0xF210, HeldClick},
    // the map UI manager's handlers, the record's first word choosing one
    {0xF201, MapUITable<OwnPlayerHandlers>},
    {0xF202, MapUITable<SkillTaskHandlers>},
    {0xF203, MapUITable<TradeNpcDuelHandlers>},
    {0xF204, MapUITable<MallItemHandlers>},
    {0xF205, MapUITable<PetHandlers>},
    {0xF206, MapUITable<StatusRelationHandlers>},
    // the battle pump's dispatch
    {PacketType::KELGP_G_TYPE_ENTERGAMEFAIL, FightPump<PacketType::KELGP_G_TYPE_ENTERGAMEFAIL>},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVE, FightPump<PacketType::KELGP_G_TYPE_PLAYERSLEAVE>},
    {PacketType::KELGP_G_TYPE_PLAYERJUMP, FightPump<PacketType::KELGP_G_TYPE_PLAYERJUMP>},
    {PacketType::KELGP_G_TYPE_PLAYERLEAVE, FightPump<PacketType::KELGP_G_TYPE_PLAYERLEAVE>},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL3, FightPump<PacketType::KELGP_G_TYPE_CHATCHANNEL3>},
    {PacketType::KELGP_G_TYPE_CHATCHANNEL4, FightPump<PacketType::KELGP_G_TYPE_CHATCHANNEL4>},
    {PacketType::KELGP_G_TYPE_NPCWALK, FightPump<PacketType::KELGP_G_TYPE_NPCWALK>},
    {PacketType::KELGP_G_TYPE_NPCSLEAVE, FightPump<PacketType::KELGP_G_TYPE_NPCSLEAVE>},
    {PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR, FightPump<PacketType::KELGP_G_TYPE_PLAYERNAMECOLOR>},
    {PacketType::KELGP_G_TYPE_BATTLESTART, FightPump<PacketType::KELGP_G_TYPE_BATTLESTART>},
    {PacketType::KELGP_G_TYPE_OWNMAPPOSITION, FightPump<PacketType::KELGP_G_TYPE_OWNMAPPOSITION>},
    {PacketType::KELGP_G_TYPE_BEGINCUMULATE, FightPump<PacketType::KELGP_G_TYPE_BEGINCUMULATE>},
    {PacketType::KELGP_G_TYPE_FINISHCUMULATE, FightPump<PacketType::KELGP_G_TYPE_FINISHCUMULATE>},
    {PacketType::KELGP_G_TYPE_BEGININTONATE, FightPump<PacketType::KELGP_G_TYPE_BEGININTONATE>},
    {PacketType::KELGP_G_TYPE_STOPINTONATE, FightPump<PacketType::KELGP_G_TYPE_STOPINTONATE>},
    {PacketType::KELGP_G_TYPE_CHANGESTATE, FightPump<PacketType::KELGP_G_TYPE_CHANGESTATE>},
    {PacketType::KELGP_G_TYPE_CHANGESTATE, FightStateChange},
    {PacketType::KELGP_G_TYPE_BEGINACTION, FightPump<PacketType::KELGP_G_TYPE_BEGINACTION>},
    {PacketType::KELGP_G_TYPE_COMMANDREFUSED, FightPump<PacketType::KELGP_G_TYPE_COMMANDREFUSED>},
    {PacketType::KELGP_G_TYPE_POINTCOUNTER, FightPump<PacketType::KELGP_G_TYPE_POINTCOUNTER>},
    {PacketType::KELGP_G_TYPE_PLAYERPET, FightPump<PacketType::KELGP_G_TYPE_PLAYERPET>},
    {PacketType::KELGP_G_TYPE_FAMILYCHAT, FightPump<PacketType::KELGP_G_TYPE_FAMILYCHAT>},
    {PacketType::KELGP_G_TYPE_TEAMFLAG, FightPump<PacketType::KELGP_G_TYPE_TEAMFLAG>},
    {PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS, FightPump<PacketType::KELGP_G_TYPE_PLAYERSLEAVEWITHFOLLOWERS>},
    {PacketType::KELGP_G_TYPE_SYSTEMNOTICE, FightPump<PacketType::KELGP_G_TYPE_SYSTEMNOTICE>},
    {PacketType::KELGP_G_TYPE_PLAYERWALK, FightPump<PacketType::KELGP_G_TYPE_PLAYERWALK>},
    {PacketType::KELGP_G_TYPE_SAY, FightPump<PacketType::KELGP_G_TYPE_SAY>},
    {PacketType::KELGP_G_TYPE_PLAYERREMOVE, FightPump<PacketType::KELGP_G_TYPE_PLAYERREMOVE>},
    {PacketType::KELGP_G_TYPE_TEAMINVITATION, FightPump<PacketType::KELGP_G_TYPE_TEAMINVITATION>},
    {PacketType::KELGP_G_TYPE_TEAMREFUSAL, FightPump<PacketType::KELGP_G_TYPE_TEAMREFUSAL>},
    {PacketType::KELGP_G_TYPE_TEAMCHAT, FightPump<PacketType::KELGP_G_TYPE_TEAMCHAT>},
    {PacketType::KELGP_G_TYPE_FIGHTCHAT, FightPump<PacketType::KELGP_G_TYPE_FIGHTCHAT>},
    // watching a battle
    {PacketType::KELGP_G_TYPE_WATCHSNAPSHOT, Watch<PacketType::KELGP_G_TYPE_WATCHSNAPSHOT>},
    {PacketType::KELGP_G_TYPE_WATCHERLIST, Watch<PacketType::KELGP_G_TYPE_WATCHERLIST>},
    {PacketType::KELGP_G_TYPE_WATCHERJOINED, Watch<PacketType::KELGP_G_TYPE_WATCHERJOINED>},
    {PacketType::KELGP_G_TYPE_WATCHERLEFT, Watch<PacketType::KELGP_G_TYPE_WATCHERLEFT>},
    {PacketType::KELGP_G_TYPE_WATCHREFUSED, Watch<PacketType::KELGP_G_TYPE_WATCHREFUSED>},
};

// The map scene's UI manager on the panels' window manager, set up once;
// every record of any type goes through its dispatcher.
struct MapUI {
    CGameDataSet data;
    CPlayerData player;
    CPlayerDataState state;
    CursorPickState pick;
    CKelGameClient client{64, 5, 4096, 4096};
    shelltest::FakeTaskMgr tasks;
    clMapUIMgr ui;

    MapUI() {
        MapPanels& panels = Panels();
        // The description window's frame, which the manager cannot do without.
        ekSpriteBuilder b(4, 4);
        const uint16_t row[4] = {5, 6, 7, 8};
        for (int y = 0; y < 4; ++y) {
            b.Pixels(row, 4);
            b.EndRow();
        }
        const ekSpritePtr sprite = b.Finish();
        mgff::Frame frame;
        frame.sprite = sprite.get();
        std::string image;
        Check(mgff::BuildMgff(std::vector<mgff::Frame>(ItemDescDlg::kFrameCount, frame), mgff::Options(), &image));
        Check(fuzz::WriteFile("UIGame/AssembleDlgBK.mgff", reinterpret_cast<const uint8_t*>(image.data()),
                              image.size()));
        // Every picture the map UI's windows open, as the sample folder has
        // them: the manager's set-up fails on a missing one.
        std::vector<ekArchiveItem> boxes = samplefolder::UiDataFiles();
        for (const ekArchiveItem& item : boxes) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            Check(fuzz::WriteFile(name.c_str(), reinterpret_cast<const uint8_t*>(item.bytes.data()), item.bytes.size()));
        }
        // The map manager cannot be made without the auto-path tables.
        Check(mapdata::WriteAutoPathTables("."));
        ekGetRegistry()->RegisterObject(new ek3DSound(), "I3DAudio");
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        SMapUIInit init;
        init.client = &client;
        init.windows = &panels.windows;
        init.data = &data;
        init.player = &player;
        init.playerState = &state;
        init.pick = &pick;
        Check(ui.Init(init) == 1);
    }
};

void MapUIRecord(uint16_t type, const unsigned char* r, size_t n) {
    static MapUI* mapUI = new MapUI();
    clMapUIMgr& ui = mapUI->ui;
    // Both ways of the team invitation, by the record's length.
    ui.m_pSystemSet->m_nTeamSwitch = int32_t(n % 2);
    mapUI->pick.m_nMode = clMapUIMgr::kFamilyInvitePick;
    // A repair result is read only while one is awaited.
    if (type == PacketType::KELGP_G_TYPE_REPAIRRESULT && ui.m_pRepair)
        ui.m_pRepair->m_bRepairing = 1;
    const auto& lines = ui.Chat()->ChatDlg()->m_History.Lines();
    const ChatHistory::Line* last = lines.empty() ? nullptr : &lines.back();
    const int result = ui.Dispatch(type, r, n);
    Check(result == 0 || result == 1);
    // The messenger hands the lock answer's 16-bit result to the map UI;
    // the boxes go again so the next answer finds them hidden.
    if (type == 0xE090) {
        PacketReader reader(r, n);
        uint16_t lock = 0;
        if (reader.U16(&lock)) {
            OnLockAccountResult(lock, &ui);
            Check(lock == 0 || (ui.m_pLockSuccess && ui.m_pLockSuccess->IsVisible()));
            for (wsDialogBase* w : {static_cast<wsDialogBase*>(ui.m_pQuitLock), static_cast<wsDialogBase*>(ui.m_pLockSuccess)})
                if (w)
                    ui.m_pWndMgr->ShowWindow(w, 0);
        }
    }
    // The inspection's answer is read only for the player asked about: it
    // goes again with its own id asked, and its worn items stay in their
    // cells and its level at the cap.
    if (type == PacketType::KELGP_G_TYPE_PLAYERDESCRIPTION && n >= 8 && ui.m_pDescryDlg) {
        ui.HandlerContext().lookupId = uint32_t(r[4]) | uint32_t(r[5]) << 8 | uint32_t(r[6]) << 16 | uint32_t(r[7]) << 24;
        Check(ui.Dispatch(type, r, n) == 1);
        const CUIPlayerDescry& inspect = *ui.m_pDescryDlg;
        Check(inspect.m_Info.m_nValues[PlayerDescryInfo::kLevel] <= CUIPlayerDescry::kLevelCap);
        for (int c = 0; c < CUIPlayerDescry::kCells; ++c)
            Check(inspect.m_nCellItem[c] == -1 || inspect.m_strCellTip[c] == inspect.m_pEquip->GetItem(c)->tip);
    }
    // The stall reads what the scene's pump leaves, which Dispatch never
    // hands on: every type goes to it as well.
    const int stall = ui.StallOnPacket(type, r, n);
    Check(stall == 0 || stall == 1);
    if (StallManager* s = ui.Stall()) {
        Check(s->GetStallItems().size() == size_t(kStallSlots) && s->GetViewItems().size() == size_t(kStallSlots));
        for (const StallItem& item : s->GetViewItems()) Check(item.m_bHidden || item.m_nCount >= 0);
    }
    // The refusal notice of an invitation fits its buffer (the channel's
    // colour and name before it); other records post chat lines of their
    // own lengths.
    if (type == PacketType::KELGP_G_TYPE_TEAMINVITATION && !lines.empty() && &lines.back() != last &&
        lines.back().channel == 9)
        Check(lines.back().text.size() < clMapUIMgr::kAutoRejectBytes + ChatChannel::kNameSize + 12);
    // The team never grows past five, nor its names past their fields.
    const CTeamMemberList& team = mapUI->data.m_Team;
    Check(team.GetCount() <= CTeamMemberList::kMaxMembers);
    Check(team.GetApplicationCount() <= CTeamMemberList::kMaxApplications);
    for (const STeamMember& m : team.m_Members) Check(m.m_strName.size() < 32);
    for (const STeamApplication& a : team.m_Applications) Check(a.m_strName.size() < 32);
    Check(std::strlen(ui.Team()->m_szInviter) < CUITeam::kNameBytes);
    // The family's invitation names and board stay within their fields.
    Check(std::strlen(ui.Family()->m_szInviter) < CUIFamily::kNameBytes);
    Check(std::strlen(ui.Family()->m_szInvitingFamily) < CUIFamily::kNameBytes);
    Check(std::strlen(mapUI->player.m_Family.m_szNotice) <= CUIFamily::kBoardBytes);
    // An invitation held is forgotten, so the next one is read again.
    ui.Family()->Reset();
    // The hall of fame keeps at most the record's 255 entries a page, each
    // name inside its field.
    for (int page = 0; type == PacketType::KELGP_G_TYPE_STATISTICS && page < UIStatistics::kPages; ++page)
        if (const wsListView* list = ui.m_pStatistics->GetList(page)) {
            Check(list->GetRowCount() <= 255);
            for (int row = 0; row < list->GetRowCount(); ++row)
                for (int column : {1, 2})
                    if (const wsListCell* cell = list->GetCell(row, column))
                        Check(cell->text.size() <= 20);
        }
    // The study dialog takes the teach list from the scene's pump; a learn
    // result came through Dispatch above. A selection names a listed entry.
    UISkillStudy* study = ui.m_pStudyDlg;
    if (type == PacketType::KELGP_G_TYPE_SKILLTEACHLIST)
        study->Refresh(r, n);
    Check(study->GetCategoryCount() <= UISkillStudy::kMaxCategories);
    if (study->m_nSelected >= 0) {
        const wsSelectList* list = study->GetList(study->m_nSelected >> 16);
        Check(list && (study->m_nSelected & 0xFFFF) < list->GetCount());
    }
}

// The messenger's packets, on a session with its windows and no
// connection: every request it answers with fails to go. Between inputs
// it forgets its contacts and chats, so a long run keeps no windows.
void MessengerRecord(uint16_t type, const unsigned char* r, size_t n) {
    static CMessengerSession* session = [] {
        auto* s = new CMessengerSession();
        Check(s->Init(&Panels().windows, nullptr) == 1);
        return s;
    }();
    session->OnPacket(type, r, n);
    Check(session->GetUnreadCount() >= 0);
    for (UIQChatDialog* chat : session->ChatDialogs())
        Check(chat->Contact() && chat->Contact()->name.size() <= 16 && chat->Lines().size() <= UIQChatDialog::kMaxLines);
    for (const auto& contact : session->AllContacts())
        Check(contact->name.size() <= 16 && contact->history.size() <= MessengerContact::kHistoryLines);
    session->ResetAll();
}

// Decoders that see every type.
void (*const kEveryTypeDecoders[])(uint16_t type, const unsigned char* record, size_t size) = {
    MapUIRecord,
    MessengerRecord,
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
    for (auto decode : kEveryTypeDecoders)
        decode(type, record, size - 2);
    std::free(record);
    return 0;
}
