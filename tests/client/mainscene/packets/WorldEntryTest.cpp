// The world entry, the own player's record, the map change, the refusal
// and the ways into a battle.
#include <gtest/gtest.h>

#include "client/mainscene/packets/WorldEntryPackets.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/MainSceneFixture.h"

namespace {

using namespace maintest;

// Each test brings the scene to the role selection or onto a map, then lets events or fed records
// change it. Records reach their handlers only through Frame(), so a check placed before that call
// would still see the old state.
class WorldEntryTest : public MainSceneFixture {
protected:
    // The own player's record with bytes changed: {offset, byte}.
    static testserver::Record OwnRecord(std::initializer_list<std::pair<size_t, uint8_t>> bytes, uint32_t x = kStartX,
                                        uint32_t y = kStartY) {
        // Starts from a complete record, so a test changes just the field it is about. A value
        // wider than a byte is given low byte first, and the offsets are not range-checked here.
        testserver::Record r = testserver::OwnPlayerRecord(kOwnId, x, y, 1, "Hero2");
        for (const auto& b : bytes) r.bytes[b.first] = char(b.second);
        return r;
    }
};

TEST_F(WorldEntryTest, TheEntryUnpacksTheClockAndLoadsTheMap) {
    scene->Enter(kStepRoleSel);
    // The event carries only the block's address as a number, so the block has to outlive its
    // handling; static storage ensures that. All 32 clock bits are set, so high, phase and step
    // show their largest values: 10 bits give 1023, 3 bits give 7, 5 bits give 31.
    static SWorldEntryBlock block{{1, 2, 0xFFFFFFFFu, 11, 12}, 13};
    Event(kEventMain, kMainEnterWorld, reinterpret_cast<intptr_t>(&block));
    const SGameTime& t = scene->m_GameTime;
    EXPECT_EQ(1, t.valid);
    EXPECT_EQ(1023u, t.high);
    EXPECT_EQ(7u, t.phase);
    EXPECT_EQ(31u, t.step);
    EXPECT_EQ(0u, t.fourth);
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ(1, scene->m_bWorldEntryPending);
    EXPECT_EQ(kFadeToBlack, ekScreenFx::State().fadeType);
    EXPECT_EQ(1, GetRecordingMessenger().inGame);
    const SPlayTime& played = res->m_PlayerData.m_PlayTime;
    EXPECT_EQ((std::vector<uint32_t>{11, 12, 13}),
              (std::vector<uint32_t>{played.m_nPlayedMs, played.m_nSecondMs, played.m_btFlag}));
    EXPECT_EQ(1, ui->Calls().Count("RefreshPKState"));
    EXPECT_EQ(uint32_t(kMainMapLoaded), WaitForLoader().code);

    // The clock moves on in 512-ms steps: a day wraps.
    GameSystemTime::Advance(&scene->m_GameTime, 511);
    EXPECT_EQ(31u, t.step);
    // The 511 ms of the call before are kept, so this one millisecond completes the step. Step 31
    // wraps to 0 and carries into phase 7, which carries into 1023, leaving all three at 0.
    GameSystemTime::Advance(&scene->m_GameTime, 1);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), (std::vector<uint32_t>{t.high, t.phase, t.step}));
}

// One record for the own player: the map's entry made it, the record from
// the server takes it over with a new figure.
TEST_F(WorldEntryTest, TheOwnRecordIsReusedAndTheCameraCentredOnIt) {
    EnterMap(600, 500);
    EXPECT_EQ(1, Players().GetCount());
    EXPECT_STREQ("Hero2", Players().GetRecord(scene->GetOwnIndex())->m_szName);
    const clGameCamera& camera = res->m_GameMap.GetCamera();
    // The camera stands 400 left of the figure and 300 above it: 600 - 400 and 500 - 300 both give
    // 200.
    EXPECT_EQ(200.0f, camera.GetX());
    EXPECT_EQ(200.0f, camera.GetY());
    EXPECT_EQ(1, scene->GetPlayerMove().GetMemberCount());
    // Repeated records in one frame must not add a second player. Unlike the record of another
    // player who is already known, this one does move the figure, from 600 to 610.
    for (int i = 0; i < 3; ++i) Feed(testserver::OwnPlayerRecord(kOwnId, 610, 500, 1, "Hero2"));
    Frame();
    EXPECT_EQ(1, Players().GetCount());
    EXPECT_EQ(610.0f, Own()->GetX());
}

TEST_F(WorldEntryTest, ABadSexIsLoggedAndTheRecordIgnored) {
    scene->Enter(kStepRoleSel);
    Feed(OwnRecord({{248, 2}}));
    Frame();
    EXPECT_TRUE(report().has("Error: Bad packet received in NetEventInitPlayer2:m_btSex = 2"));
    EXPECT_EQ(0, Players().GetCount());
    EXPECT_EQ(0, scene->GetPlayerMove().GetMemberCount());
}

TEST_F(WorldEntryTest, ThePkValueGivesTheNameColourLevel) {
    scene->Enter(kStepRoleSel);
    // The pairs sit on both sides of each bound: 1000 is still level 1 and 1001 is level 2. The
    // value travels as two bytes, so 3001 goes as 0xB9 and 0x0B.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {1000, 1}, {1001, 2}, {3000, 2}, {3001, 3}, {6000, 3}, {6001, 4}};
    for (const auto& c : cases) {
        Feed(OwnRecord({{208, uint8_t(c.first)}, {209, uint8_t(c.first >> 8)}}));
        Frame();
        EXPECT_EQ(c.second, Players().GetRecord(scene->GetOwnIndex())->m_nNameColorLevel) << c.first;
        EXPECT_EQ(c.second, PkLevel(c.first)) << c.first;
    }
}

// In a battle already: the figure is placed, then the battle transition
// holds the packets and posts (8, 160) to the scene.
TEST_F(WorldEntryTest, AnOwnPlayerInABattleGoesStraightToIt) {
    scene->Enter(kStepRoleSel);
    Feed(OwnRecord({{253, 1}}));
    Frame();
    ASSERT_NE(nullptr, Own());
    EXPECT_EQ(1, client.m_bHoldPackets);
    // No battle start record came, so the id is 0 and the place is taken from the own player's
    // record.
    EXPECT_EQ(0, scene->m_Battle.battleId);
    EXPECT_EQ(kStartX, scene->m_Battle.x);
    // At once, and again when the fade (already at black) ends.
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventMain, kMainBattleStart, 0}, {kEventMain, kMainBattleStart, 0}}),
              TakePosted());
    EXPECT_EQ(scene.get(), tasks.logic.posted.back().target);
    EXPECT_EQ(kFadeToBlack, ekScreenFx::State().fadeType);
    EXPECT_EQ(0, ekScreenFx::State().fadeLevel);
}

TEST_F(WorldEntryTest, RefusalsGoBackToTheLoginOrTheRoleSelection) {
    scene->Enter(kStepRoleSel);
    Feed(testserver::EnterRefusedRecord(3));
    Frame();
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOGIN_ERR15", 1}}), Notices());
    const int remaining = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox)->GetNotices().front().remainingMs;
    EXPECT_TRUE(remaining <= 15000 && remaining > 15000 - 100) << remaining;
    EXPECT_TRUE(report().has("Error: STR_LOGIN_ERR15"));
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventGameStep, kGameStepSwitch, kStepLogin}}), TakePosted());
    EXPECT_TRUE(client.IsConnected());

    ClearNotices();
    // Reason 3 left the connection up and went to the login; reason 8 logs the messenger out,
    // drops the connection and asks the role selection to reconnect.
    Feed(testserver::EnterRefusedRecord(8));
    Frame();
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"STR_LOGIN_ERR11", 1}}), Notices());
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{kEventGameStep, kGameStepSwitch, kStepRoleSel},
                                                  {kEventRoleSel, kRoleSelReconnect, 0}}),
              TakePosted());
    EXPECT_EQ(1, GetRecordingMessenger().logouts);
    EXPECT_FALSE(client.IsConnected());
}

// The map change loads the map anew with the loading picture shown.
TEST_F(WorldEntryTest, AMapChangeHoldsThePacketsAndLoadsTheMap) {
    EnterMap();
    ekScreenFx::State().preloaded.clear();
    Feed(testserver::ChangeMapRecord(1, 2, 700, 420));
    // This unknown type behind the map change shows the hold: its log line is missing after the
    // first frame and appears only in the frame after the loaded event was handled.
    Feed({0x5001, ""});
    Frame();
    EXPECT_EQ(1, client.m_bHoldPackets);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 700, 420}),
              (std::vector<int32_t>{scene->m_MapToLoad.mapId, scene->m_MapToLoad.musicId, scene->m_MapToLoad.x,
                                    scene->m_MapToLoad.y}));
    EXPECT_EQ(1, ekScreenFx::State().loadingShown);
    EXPECT_EQ(-1, ekScreenFx::State().loadingHandle) << "nothing preloaded";
    EXPECT_EQ(0, report().count("Unkonw Packet20481")) << "held";
    // The loader's event is passed to the scene by hand. Handling it places the figure and takes
    // the loading picture away, and it must come before the next Frame() for the held packet to be
    // pumped.
    const ekEvent loaded = WaitForLoader();
    scene->OnSubscribedEvent(&loaded);
    EXPECT_EQ(700.0f, Own()->GetX());
    EXPECT_EQ(0, ekScreenFx::State().loadingShown);
    Frame();
    EXPECT_EQ(1, report().count("Unkonw Packet20481"));
}

// A battle: the record kept, the marks set, the transition started.
TEST_F(WorldEntryTest, TheBattleStartKeepsItsRecordAndMarksTheTeam) {
    EnterMap();
    const int other = AddPlayer(2001, 420, 404);
    res->m_DataSet.m_Team.m_Members.resize(2);
    res->m_DataSet.m_Team.m_Members[0].m_nPlayerId = kOwnId;
    res->m_DataSet.m_Team.m_Members[1].m_nPlayerId = 2001;
    Feed(testserver::BattleStartRecord(3, 44, 10, 20));
    Frame();
    EXPECT_EQ((std::vector<int32_t>{3, 44, 10, 20}),
              (std::vector<int32_t>{scene->m_Battle.first, scene->m_Battle.battleId, scene->m_Battle.x,
                                    scene->m_Battle.y}));
    EXPECT_NE(0u, *Players().GetStateFlags(other) & kStateBattleMark);
    EXPECT_NE(0u, *Players().GetStateFlags(scene->GetOwnIndex()) & kStateBattleMark);
    EXPECT_EQ(1, ui->Calls().Count("HideDuelPreparation"));
    EXPECT_EQ(1, client.m_bHoldPackets);

    // Watching: the battle of the map, the watched one from the record.
    client.m_bHoldPackets = 0;
    // The hold left by the battle start had to be lifted first, or this record would wait. The
    // explicit length keeps the zero bytes; bytes 4 to 7, low byte first, are the 9 that ends up
    // in m_nWatchedBattle, while battleId becomes 1, a number the record does not contain.
    Feed({PacketType::KELGP_G_TYPE_WATCHBATTLE, std::string("\0\0\0\0\x09\0\0\0", 8)});
    Frame();
    EXPECT_EQ(1, scene->m_Battle.battleId);
    EXPECT_EQ(9, scene->m_nWatchedBattle);
}

}  // namespace
