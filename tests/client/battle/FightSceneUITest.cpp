// The battle scene with its real fight UI manager: a hot key gives a
// command that the server's answer confirms on the desktop, and a result
// waits for the round, shows the victory window and returns to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/character/FightVictory.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CHotKeyTable.h"
#include "engine/image/ekScreenFx.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/client/battle/FightSceneFixture.h"
#include "tests/client/battle/ui/FightCommandFixture.h"
#include "tests/client/shell/NetFixture.h"
#include "tools/testserver/TestGameServer.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using fightcmdtest::FightCommand;
using testserver::Record;

// Ends a batch of requests. It must differ from the type of each real request, because Requests()
// drops the records that carry it.
constexpr uint16_t kMarker = 0x7FFF;

// Joins the scene to a real UI manager and a client connected to a local test server. Input goes
// in through the scene's event and selection methods, requests are read back at the server, and
// answers enter through DispatchPacket without crossing the network.
class FightSceneUITest : public fighttest::FightSceneFixture {
protected:
    void SetUp() override {
        FightSceneFixture::SetUp();
        dir().write("ResLib/gamestring.txt", "");
        ASSERT_TRUE(server.Start());
        ASSERT_EQ(1, client.Connect("127.0.0.1", server.Port()));
        g_pGameClient = &client;
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        CHotKeyTable::LoadDefaults();
        ASSERT_EQ(1, data.Init(&player, &tables, &effects));
        // The mask is magenta and the command icons are blue, so a single pixel tells whether the
        // mask lies over an icon.
        PutImage("UIGame/UIFightDesktop/指令栏激活遮罩", 35, 30, uitest::kMagenta);
        for (const char* stem : {"STR_ATTACK", "STR_REP_OP2", "STR_MAGIC", "STR_USE_ITEM_PROP", "STR_FIGHT_CHANGE_PET",
                                 "STR_DEF", "STR_QUIT", "STR_STANDY"})
            for (const char* state : {"-normal", "-over", "-down", "-disable"})
                PutImage(std::string("UIGame/UIFightDesktop/") + stem + state, 35, 30, uitest::kBlue);

        // The item description's frame, which its Init needs.
        ImageAt("UIGame/AssembleDlgBK.mgff", "descframe", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        // The spectator lists' pictures.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg.mgff", "full", 144, 365, uitest::kGrey);
        ImageAt("UIGame/UIWatcherList/观战界面-主bg640.mgff", "short", 144, 265, uitest::kGrey);
        ASSERT_EQ(1, resources.cursor->Init());
        // The cursor can only switch to shapes it holds; 0xB000 is the one the click test expects
        // over an enemy.
        for (int shape : {0x1000, 0x2000, 0x2003, 0xB000})
            ASSERT_EQ(1, resources.cursor->AddShape(
                             shape, Image("cursor" + std::to_string(shape), 2, 2, uitest::kRed).c_str(), nullptr));
        // The manager works on the fixture's own objects through these pointers, and on the
        // scene's slots. It has to be wired up and handed to the scene before scene->Init, which
        // initialises the UI through it.
        FightUIServices s;
        s.player = &player;
        s.state = &state;
        s.data = &data;
        s.pick = &pick;
        s.cursor = resources.cursor;
        s.fighters = &scene->GetSlots();
        manager.SetServices(s);
        scene->SetFightUI(&manager);
        scene->SetCommands(manager.GetCommandsLink());
        scene->SetDataSet(&data);
        // A static setting that a test before this one could have left changed.
        clFightUIMgr::SetDesktopMinimised(0);
        ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        scene->Enter(kStepMain);
        // 800 pixels of 16 bits make a row of 1600 bytes.
        surface = ekCreatePixelBuffer(800, 1600, 600);
        Frame(1000);  // past the entry transition
        Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(7)}));
        // Throws away whatever the setup sent, so that the first Requests() of a test returns only
        // what the test caused.
        Requests();
    }
    // The surface and the scene go while the client and the base fixture still stand. The global
    // client pointer is cleared only if it still points to this fixture's client.
    void TearDown() override {
        ekFreePixelBuffer(&surface);
        scene->ReleaseScene();
        CHotKeyTable::DestroyTables();
        if (g_pGameClient == &client)
            g_pGameClient = nullptr;
        client.Close();
        FightSceneFixture::TearDown();
    }
    enum { kStepMain = 3 };
    // Image() writes its file under UIGame/test, so the picture is made there under a fresh name
    // (put0, put1 and so on) and its bytes are then copied to the path the UI loads from.
    void PutImage(const std::string& path, int w, int h, uint16_t colour) {
        const std::string name = "put" + std::to_string(put++);
        Image(name, w, h, colour);
        dir().write(path + ".mgff", dir().read("UIGame/test/" + name + ".mgff"));
    }
    int put = 0;
    void Frame(int delta) { scene->Render(surface, 0, delta); }
    int Dispatch(uint16_t type, const std::vector<unsigned char>& r) {
        return scene->DispatchPacket(type, r.data(), r.size(), 0);
    }
    // Takes the key code and the modifiers from the loaded table by command number, so the tests
    // follow the default keys instead of repeating them.
    void Key(int command) {
        const HotKeyEntry e = CHotKeyTable::GetFightTable().GetEntry(command);
        const ekEvent key{kEventKeyboard, e.keyCode, 0, int(e.modifiers), nullptr};
        scene->OnSubscribedEvent(&key);
    }
    // Returns what reached the server since the last call. The marker travels behind the earlier
    // requests on the same connection, so once it has arrived they have arrived too; no fixed
    // delay is needed, even to show that nothing was sent.
    std::vector<Record> Requests() {
        nettest::Send(client, {kMarker, "end"});
        // Waits for one record more each round until the last one is the marker. With seen at 3
        // and one command sent, it waits for 4 records, may find the command last, and goes on to
        // 5. A wait that fails ends the loop as well.
        for (size_t want = seen + 1; server.WaitForRecords(want, 5000); ++want)
            if (server.Received().back().type == kMarker)
                break;
        std::vector<Record> got;
        const std::vector<Record> all = server.Received();
        for (size_t i = seen; i < all.size(); ++i)
            if (all[i].type != kMarker)
                got.push_back(all[i]);
        // Counts the markers too, since it is an index into everything the server received.
        seen = all.size();
        return got;
    }
    // A rewarding end of the own character with that exit byte.
    static std::vector<unsigned char> FullResult(uint8_t exit) {
        std::vector<unsigned char> r(120, 0);
        // The own id goes into bytes 0 to 3, lowest byte first.
        for (int i = 0; i < 4; ++i) r[size_t(i)] = uint8_t(fighttest::FightResources::kOwnId >> (8 * i));
        r[98] = exit;
        return r;
    }
    // Looks through everything posted since the start of the test. Once true it stays true, so a
    // test has to check for false before the event that should post the step.
    bool StepPosted(int step) const {
        for (const ekEvent& e : tasks.logic.posted)
            if (e.eventClass == kEventGameStep && e.code == kGameStepSwitch && e.param == step)
                return true;
        return false;
    }

    testserver::TestGameServer server;
    CKelGameClient client{64, 5, 4096, 4096};
    size_t seen = 0;
    SEffectContext effects;
    CGameDataSet data;
    CPlayerDataState state;
    clFightUIMgr manager;
    ekPixelBuffer* surface = nullptr;
};

TEST_F(FightSceneUITest, AltAOnTheSelectedMonsterAttacksAndTheConfirmationShowsTheMask) {
    // Sets the target the hot key will use, without moving a mouse.
    TargetMarker::SetHover(7);
    Key(32);  // "ALT+A"
    EXPECT_EQ(std::vector<Record>{FightCommand(7, 0, 2, 0)}, Requests());
    UIFightDesktop* desk = manager.GetFightDesktop();
    ASSERT_NE(nullptr, desk);
    EXPECT_EQ(1u, desk->GetSentCount());

    // Byte 4 is the own fight position 12 and byte 5 the reason. The same packet type both
    // confirms and refuses: reason 0 moves the command from the sent ones to the current one and
    // marks its target.
    Dispatch(PacketType::KELGP_G_TYPE_COMMANDREFUSED, {0, 0, 0, 0, 12, 0});  // reason 0: taken
    EXPECT_EQ(0u, desk->GetSentCount());
    EXPECT_EQ(kCmdGroupMenu, desk->GetCurrent(0).group);
    EXPECT_EQ(kCmdAttack, desk->GetCurrent(0).code);
    EXPECT_EQ(1, TargetMarker::State().player.active);
    EXPECT_EQ(7, TargetMarker::State().player.pos);
    Render(1000);
    DumpFrame();
    // The probe is (326, 533). The offsets 17 and 15 are half of the 35 x 30 mask, so it hits the
    // middle of the slot that starts at (309, 518).
    EXPECT_EQ(uitest::kMagenta, Pixel(800 - 491 + 17, 600 - 82 + 15)) << "the mask on the attack slot";

    // A refusal of the own command clears it again.
    Dispatch(PacketType::KELGP_G_TYPE_COMMANDREFUSED, {0, 0, 0, 0, 12, 7});
    EXPECT_EQ(kCmdGroupNone, desk->GetCurrent(0).group);
}

// The mouse way to the same request the hot key sends: the pick cursor is updated for the hovered
// fighter first, then the press gives the command.
TEST_F(FightSceneUITest, AClickOnTheHoveredEnemyAttacks) {
    FightTargetSelection& selection = scene->GetSelection();
    selection.SetHovered(7);
    EXPECT_EQ(1, selection.UpdatePickCursor());
    EXPECT_EQ(0xB000, resources.cursor->GetCurrentId());
    selection.OnBattleLeftPress();
    EXPECT_EQ(std::vector<Record>{FightCommand(7, 0, 2, 0)}, Requests());
}

TEST_F(FightSceneUITest, AWonBattleShowsTheVictoryWindowThenReturnsToTheMap) {
    Dispatch(PacketType::KELGP_G_TYPE_BATTLERESULTA, FullResult(0));
    EXPECT_EQ(1, scene->GetResultReceived());
    EXPECT_FALSE(StepPosted(3)) << "nothing before the round is over";
    // Clears a fade left by the entry into the scene, so that kFadeIn below can only come from the
    // result.
    ekScreenFx::State().fadeType = kFadeNone;
    Frame(20);
    EXPECT_EQ(0, scene->GetResultReceived());
    EXPECT_TRUE(StepPosted(3));
    EXPECT_EQ(1, client.m_bHoldPackets) << "held for the map once the step is posted";
    EXPECT_EQ(kFadeIn, ekScreenFx::State().fadeType);
    ASSERT_NE(nullptr, g_pFightVictor);
    PlayerPetFVictoryDlg* victory = g_pFightVictor->m_pPetVictory;
    ASSERT_NE(nullptr, victory);
    EXPECT_TRUE(victory->IsVisible()) << "no booty: the window without it";
    // The window came up in the frame of 20. With 6900 more it is still short of 7000, and another
    // 200 takes it past.
    Frame(6900);
    EXPECT_TRUE(victory->IsVisible());
    Frame(200);
    EXPECT_FALSE(victory->IsVisible()) << "seven seconds";
}

TEST_F(FightSceneUITest, AResultDuringPlaybackWaitsThenFinishesTheQueuesAtOnce) {
    FightAction later;
    later.code = 1;
    // Lies far beyond the few thousand milliseconds the frames here add up to, so the actions
    // cannot run out by themselves. If the queue is empty later, the result has emptied it.
    later.start = 1000000;
    later.end = 1000001;
    FighterSlot& monster = *scene->GetSlots().GetSlot(7);
    monster.m_Actions.push_back(later);
    monster.m_Actions.push_back(later);
    // A short end that stays in the battle (kind 3, exit byte 3).
    std::vector<unsigned char> stay(80, 0);
    // The short records carry the exit byte at 66, the full one at 98.
    stay[66] = 3;
    Dispatch(PacketType::KELGP_G_TYPE_BATTLERESULTC, stay);
    // The first frame leaves the result waiting and both actions queued; the second one empties
    // the queue and handles the result.
    Frame(1000);
    EXPECT_EQ(1, scene->GetResultReceived());
    EXPECT_EQ(2u, monster.m_Actions.size());
    Frame(1000);
    EXPECT_EQ(0, scene->GetResultReceived());
    EXPECT_TRUE(monster.m_Actions.empty());
    EXPECT_FALSE(StepPosted(3));
    EXPECT_EQ(0, client.m_bHoldPackets) << "a result that stays keeps the packets coming";

    // Kind 2 with the same exit byte goes back.
    std::vector<unsigned char> back(80, 0);
    back[66] = 3;
    // The bytes are the same as before and only the packet type differs, so it is the kind of
    // result that decides whether exit byte 3 leaves the battle.
    Dispatch(PacketType::KELGP_G_TYPE_BATTLERESULTB, back);
    Frame(20);
    EXPECT_TRUE(StepPosted(3));
    EXPECT_EQ(1, client.m_bHoldPackets);
}

}  // namespace
