// The game from the log-in into the world on loopback: the game-step
// controller over the real engine and plug-ins, the sample folder, the
// real login, role-selection and map scenes, against the test server's
// role and world scripts. The map loads on its thread, the own player's
// record places him, a click walks him while the server gets his team
// reports, a map change loads the map again and a closed connection ends
// the game after its notice. A walk's team report can bring a battle: the
// battle scene takes over from the map and lays its fighters out, and
// the round after the set-up plays the own player's strike that kills; or
// his attack ("ALT+A") wins the battle, whose victory window shows before
// he walks on the map again. A line typed into the chat reaches the
// server, whose echo shows on the area channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "base/ekArchive.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/clFightUIMgr.h"
#include "client/app/clGameRes.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/common/RowListCtrl.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/world/CursorPickState.h"
#include "client/data/PetModels.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/GameConsole.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/GameNpc.h"
#include "client/world/GamePlayer.h"
#include "engine/core/IEngine.h"
#include "engine/actors/ekUnitObj.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/login/clGameLoginRender.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "include/IInput.h"
#include "include/IVideo.h"
#include "platform/window/WinMessage.h"
#include "tests/client/app/GameStepFixture.h"
#include "tests/client/app/WorldRunFixture.h"
#include "tools/testserver/BattleRecords.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsNameTag.h"
#include "ui/core/wsInput.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

using worldrun::kStartX;
using worldrun::kStartY;

// The first walk's report brings a new pet, the experience it learnt
// (0x4230, 0x40F7) and the test server's console broadcast, the second
// one's a map change to (600, 404), the third one's the end of the
// connection.
testserver::WorldSettings ServerWorld() {
    testserver::WorldSettings w;
    std::string pet(103, '\0'), learnt(9, '\0');
    pet[4] = 31;                       // the pet's id
    learnt[4] = char(0xF4), learnt[5] = 1;  // 500 learnt, the first pet
    w.steps.push_back({1,
                       {{PacketType::KELGP_G_TYPE_NEWPET, pet},
                        {PacketType::KELGP_G_TYPE_PETLEARNEXP, learnt},
                        testserver::ConsoleBroadcastRecord()},
                       false});
    w.steps.push_back({2, {testserver::ChangeMapRecord(1, 2, 600, kStartY)}, false});
    w.steps.push_back({3, {}, true});
    return w;
}

class WorldRunTest : public worldrun::WorldRunFixture {
protected:
    explicit WorldRunTest(testserver::WorldSettings settings = ServerWorld(),
                          std::unique_ptr<testserver::BattleScript> battleScript = nullptr)
        : WorldRunFixture(std::move(settings), std::move(battleScript)) {}
};

TEST_F(WorldRunTest, EntersTheMapWalksChangesMapAndEndsWhenTheConnectionCloses) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(1, res->m_GameMap.GetMapId());
    EXPECT_EQ(1, res->m_GamePlayer.GetCount());
    EXPECT_EQ(float(kStartX), Own()->GetX());
    EXPECT_EQ(float(kStartX - 400), res->m_GameMap.GetCamera().GetX());
    EXPECT_EQ(float(kStartY - 300), res->m_GameMap.GetCamera().GetY());
    EXPECT_EQ(0, step->GetGameClient().m_bHoldPackets);
    EXPECT_EQ(1, GetRecordingMessenger().inGame);
    // The player data refreshes the map UI's views, and the scene asks its
    // dialogs, from the program's own wiring.
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    EXPECT_EQ(static_cast<IPlayerViews*>(ui), g_pMapViews);
    EXPECT_EQ(ui->GetSceneDialogs(), mainScene->GetDialogs());
    for (int i = 0; i < 30; ++i) Turn();
    Dump("1-map");
    // He wears the look the role list showed, and his production is one the
    // recipe model knows.
    const testserver::ServerRole hero = testserver::SampleRoles(1)[0];
    EXPECT_EQ(hero.basePiece5, Own()->GetPiece(5));
    EXPECT_EQ(hero.basePiece2, Own()->GetPiece(2));
    EXPECT_FALSE(report.has("配方:错误的玩家分支类型"));

    // A click on free ground: he walks to the middle of the cell, and his
    // team report reaches the server every 1100 ms meanwhile.
    WalkRight(38, 50);
    ASSERT_TRUE(server->WaitForRecords(server->Received().size(), 100));
    EXPECT_GE(world.Reports().size(), 1u);
    for (const auto& report : world.Reports()) {
        ASSERT_EQ(1u, report.size());
        EXPECT_EQ(testserver::kSampleRoleId, report[0].id);
    }
    // The new pet refreshes the pet views through its handler, the learnt
    // experience through the map's views hook the player data calls.
    PetList& pets = res->m_DataSet.m_Pets;
    ASSERT_TRUE(TurnUntil([&] { return pets.GetAt(0) && pets.GetAt(0)->m_nLearnExp == 500; }));
    // The pet window's rows follow: the new pet's row is on, the others off.
    EXPECT_TRUE(ui->m_pPetDlg->GetRow(0).rename->m_bEnabled);
    EXPECT_FALSE(ui->m_pPetDlg->GetRow(1).rename->m_bEnabled);
    // The broadcast opens the developer console to its key.
    ASSERT_TRUE(TurnUntil([] { return GetGameConsole().IsEnabled(); }));
    Dump("2-walked");

    // The next walk's report brings the map change: map 1 again, the player
    // where the change puts him.
    const auto at = Screen(int(Own()->GetX()) + 300, int(Own()->GetY()));
    ClickAt(at.first, at.second);
    ASSERT_TRUE(TurnUntil([&] { return world.Reports().size() >= 2; }));
    ASSERT_TRUE(TurnUntil([&] { return Own() && Standing() && Own()->GetX() == 600.0f; }));
    EXPECT_EQ(1, res->m_GameMap.GetMapId());
    EXPECT_EQ(0, step->GetGameClient().m_bHoldPackets);
    EXPECT_EQ(1, res->m_GamePlayer.GetCount());
    Dump("3-changed");

    // The third report ends the connection: the notice, then the game quits
    // when its time has run out.
    WalkRight(50, 50);
    wsMessageBoxDlg* notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    ASSERT_TRUE(TurnUntil([&] { return wsIsWindowVisible(notices) != 0; }));
    EXPECT_EQ(clMainGameRender::kNoticeQuit, notices->GetNotices().front().userValue);
    EXPECT_EQ(0, logic->IsQuit());
    for (int i = 0; i < 40 && !logic->IsQuit(); ++i) Turn(1000);
    EXPECT_EQ(1, logic->IsQuit());

    for (const std::string& line : roles.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    for (const std::string& line : world.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
}

// A role inside the world (ids from 10000) whose area lines the server
// echoes as his own saying.
constexpr uint32_t kTalkerId = 20001;
testserver::RoleSettings TalkerRoles() {
    testserver::RoleSettings s = worldrun::ServerRoles();
    s.roles[0].id = kTalkerId;
    return s;
}
testserver::WorldSettings EchoWorld() {
    testserver::WorldSettings w;
    w.chatSpeaker = kTalkerId;
    return w;
}

class WorldChatRunTest : public worldrun::WorldRunFixture {
protected:
    WorldChatRunTest() : WorldRunFixture(EchoWorld(), nullptr, TalkerRoles()) {}
};

TEST_F(WorldChatRunTest, EnterHelloEnterGoesOutAsAnAreaLineAndItsEchoShowsOnTheAreaChannel) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 10; ++i) Turn();
    ASSERT_NE(nullptr, CUIChat::s_pChatInput);
    auto type = [&](const std::string& text) {
        for (char c : text) step->m_UIMgr.DispatchWinMessage(nullptr, platform::kWmChar, uint8_t(c), 1);
        Turn();
    };
    const size_t before = server->Received().size();
    type("\r");
    EXPECT_TRUE(server->Received().size() == before) << "the first Enter only focuses the edit";
    type("hello\r");
    ASSERT_TRUE(TurnUntil([&] {
        for (const auto& r : server->Received())
            if (r.type == PacketType::KELGP_C_TYPE_SAY)
                return true;
        return false;
    }));
    for (const auto& r : server->Received()) {
        if (r.type != PacketType::KELGP_C_TYPE_SAY)
            continue;
        EXPECT_EQ(std::string("\0\0\0\0\0\0\0\0\x06\0\0\0hello\0", 18), r.bytes);
    }
    auto* chat = static_cast<CChatDlg*>(CUIChat::s_pChatOutput);
    ASSERT_TRUE(TurnUntil([&] { return !chat->m_History.Lines().empty(); }));
    const ChatHistory::Line& echo = chat->m_History.Lines().back();
    EXPECT_EQ(0, echo.channel);
    EXPECT_EQ(0u, echo.text.find("#ffffff#[")) << echo.text;
    EXPECT_NE(std::string::npos, echo.text.find("[URL]Hero1[/URL]:hello")) << echo.text;
    EXPECT_NE(std::string::npos, chat->m_pOutput->GetText().find("hello"));
    const std::vector<std::string> lines = world.Lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "said hello"));
    for (int i = 0; i < 10; ++i) Turn();
    Dump("chat");
}

// The first team report brings the figures: three players, two NPCs, a
// walk of one player, the leave of another and a line said nearby.
testserver::WorldSettings FiguresWorld() {
    testserver::ShownPlayer ann, bob, cid;
    ann.id = 200001, ann.x = 500, ann.y = 380, ann.name = "Ann";
    bob.id = 200002, bob.x = 650, bob.y = 380, bob.name = "Bob";
    cid.id = 200003, cid.x = 450, cid.y = 420, cid.name = "Cid";
    testserver::WorldSettings w;
    // Unanswered talks: no talk box stands between the clicks and the map.
    w.npcShop = false;
    w.steps.push_back({1,
                       {testserver::CostarRecord({ann, bob, cid}),
                        testserver::NpcStateRecord({{7, 0, "Smith", {{712, 404}}}, {8, 0, "Miller", {{520, 452}}}}),
                        testserver::PlayerWalkRecord(200001, {{500, 380}, {540, 380}}),
                        testserver::PlayersLeaveRecord({200003}), testserver::SayRecord(200002, "hello")},
                       false});
    return w;
}

class WorldFiguresRunTest : public WorldRunTest {
protected:
    explicit WorldFiguresRunTest(testserver::WorldSettings settings = FiguresWorld())
        : WorldRunTest(std::move(settings)) {}

    // A screen point of an NPC's figure, wherever its image puts it: the
    // lowest row of it, nearest the point it stands on.
    std::pair<int, int> FigureOf(GameNpc& npcs, int index) {
        const ekUnitObj* actor = npcs.GetActor(index);
        if (!actor)
            return {-1, -1};
        const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
        for (int y = y0 + 64; y >= y0 - 128; --y)
            for (int x = x0 - 64; x <= x0 + 64; ++x)
                if (npcs.HitTest(index, x, y))
                    return Screen(x, y);
        return {-1, -1};
    }
    // The input object reads the fake window's keyboard and mouse from now
    // on, as the task manager's start would have it do.
    void OpenInput() {
        IEngine* engine = taskMgr->GetEngine();
        IVideo* video = engine->GetVideo();
        ASSERT_EQ(1, engine->GetInput()->Init(nullptr, &window, video));
        Turn();
    }
    // A double click as the mouse makes it, through the input device: two
    // presses at one point, the double click reported after the second.
    void DoubleClickAt(int x, int y) {
        platform::FakeInput& in = window.input;
        in.cursorX = x, in.cursorY = y;
        Turn();
        for (int press = 0; press < 2; ++press) {
            in.Button(0, true);
            Turn();
            in.Button(0, false);
            Turn();
        }
        Turn();
    }
    // The talk requests (80) the server received from the record first on.
    std::vector<std::string> Talks(size_t first) {
        std::vector<std::string> talks;
        const std::vector<testserver::Record> received = server->Received();
        for (size_t i = first; i < received.size(); ++i)
            if (received[i].type == PacketType::KELGP_C_TYPE_TALK)
                talks.push_back(received[i].bytes);
        return talks;
    }
};

TEST_F(WorldFiguresRunTest, FiguresAppearWalkLeaveAndSpeak) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    WalkRight(38, 50);

    GamePlayer& players = res->m_GamePlayer;
    GameNpc& npcs = res->m_GameNpc;
    ASSERT_TRUE(TurnUntil([&] { return players.FindIndex(200003) < 0 && npcs.FindIndex(8) >= 0; }));
    EXPECT_EQ(3, players.GetCount());
    // Smith and Miller beside the two NPCs the server places on map 1.
    EXPECT_EQ(4, npcs.GetCount());
    ASSERT_GE(npcs.FindIndex(20001), 0);
    ASSERT_GE(npcs.FindIndex(20002), 0);
    EXPECT_STREQ("\xB4\xE5\xB3\xA4", npcs.GetRecord(npcs.FindIndex(20001))->m_szName);
    EXPECT_STREQ("\xD4\xD3\xBB\xF5\xC9\xCC", npcs.GetRecord(npcs.FindIndex(20002))->m_szName);
    EXPECT_NE(nullptr, players.FindActorById(200001));
    // Ann walks to the cell of her last waypoint.
    const int ann = players.FindIndex(200001);
    ASSERT_TRUE(TurnUntil([&] { return players.GetPathList(ann)->count == 0; }));
    EXPECT_NEAR(540.f, players.GetActor(ann)->GetX(), 8.f);
    const ChatBubbleSet::Bubble* said = nullptr;
    for (const auto& b : res->m_ChatBubbles.GetBubbles())
        if (b.text == "Bob:hello")
            said = &b;
    ASSERT_NE(nullptr, said);
    Dump("4-figures");
    // Bob's framed bubble over his head, gone once four seconds have passed.
    const ekPlayerObj* bob = players.FindActorById(uint64_t(said->id));
    ASSERT_NE(nullptr, bob);
    const clGameCamera& camera = res->m_GameMap.GetCamera();
    const int frameWidth = (said->width / 16 + 2) * 16;
    const int left = int(bob->GetX()) - frameWidth / 2 - int(camera.GetX());
    const int top = int(bob->GetY()) - said->height - int(camera.GetY()) - 90;
    auto bubbleArea = [&] {
        return SumPixels(left, top, left + frameWidth, top + said->height,
                         [](int x, int y, uint16_t c) { return int(c) * (x + 3 * y) % 65521; });
    };
    const int shown = bubbleArea();
    const int remaining = ChatBubbleSet::kShowMs - said->elapsed;
    ASSERT_GT(remaining, 0);
    Frame(remaining);
    Frame();
    for (const auto& b : res->m_ChatBubbles.GetBubbles()) EXPECT_NE("Bob:hello", b.text);
    EXPECT_NE(shown, bubbleArea());
    Dump("4-figures-bubble-gone");
    // A double click on the village head: its first press talks to him at
    // once (the map UI's NPC dialogs take him), the second asks nothing
    // while that talk is unanswered, the double click walks the player to
    // him and, this server leaving the talk unanswered, the talk request
    // {0, 20001} goes out again once he stands there.
    OpenInput();
    if (HasFatalFailure())
        return;
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    EXPECT_EQ(mainScene->GetDialogs(), ui->GetSceneDialogs());
    const int head = npcs.FindIndex(20001);
    const auto at = FigureOf(npcs, head);
    ASSERT_GE(at.first, 0) << "no pixel of the village head's figure";
    const size_t seen = server->Received().size();
    DoubleClickAt(at.first, at.second);
    ASSERT_TRUE(TurnUntil([&] { return Talks(seen).size() >= 2; }));
    const ekUnitObj* npc = npcs.GetActor(head);
    EXPECT_LT(std::hypot(Own()->GetX() - npc->GetX(), Own()->GetY() - npc->GetY()), 50.0);
    for (int i = 0; i < 30; ++i) Turn();
    const std::string talk("\0\0\0\0\x21\x4E\0\0", 8);
    EXPECT_EQ((std::vector<std::string>{talk, talk}), Talks(seen));
    EXPECT_EQ(20001, ui->m_pNPCTrade->m_nNpcId);
    EXPECT_EQ(20001, ui->m_pNPCTradeSale->m_nNpcId);
    EXPECT_STREQ("\xB4\xE5\xB3\xA4", ui->NpcDialog()->m_strNpcName.c_str());
    Dump("5-talked");

    // Left and up held: he steps up and to the left, facing that way.
    ASSERT_TRUE(TurnUntil([&] { return Standing(); }));
    const float x = Own()->GetX(), y = Own()->GetY();
    window.input.Press(kScanLeft);
    window.input.Press(kScanUp);
    ASSERT_TRUE(TurnUntil([&] { return Own()->GetX() < x - 40 && Own()->GetY() < y - 30; }));
    EXPECT_EQ(7, Own()->GetDirection());
    window.input.Release(kScanLeft);
    window.input.Release(kScanUp);
    ASSERT_TRUE(TurnUntil([&] { return Standing(); }));
    Dump("6-stepped");
}

// The figures, and a server that answers a team request with its target
// joining the team the own player leads.
testserver::WorldSettings TeamWorld() {
    testserver::WorldSettings w = FiguresWorld();
    w.teamLeader = testserver::kSampleRoleId;
    testserver::ShownPlayer bob;
    bob.id = 200002, bob.name = "Bob";
    w.teamJoiners = {bob};
    return w;
}

class WorldTeamRunTest : public WorldFiguresRunTest {
protected:
    WorldTeamRunTest() : WorldFiguresRunTest(TeamWorld()) {}

    // A screen point of a player's figure, nearest the point he stands on.
    std::pair<int, int> PlayerFigure(GamePlayer& players, int index) {
        const ekPlayerObj* actor = players.GetActor(index);
        if (!actor)
            return {-1, -1};
        const int x0 = int(actor->GetX()), y0 = int(actor->GetY());
        for (int y = y0; y >= y0 - 96; --y)
            for (int x = x0 - 16; x <= x0 + 16; ++x)
                if (players.HitTest(index, x, y))
                    return Screen(x, y);
        return {-1, -1};
    }
};

// "ALT+T" without a team starts the team pick; a click on Bob sends the
// team request (48: Bob, 0, own level, own profession, own name at 16),
// the server's answer (0x4705, the own player leading) forms the team of
// two, own first with the leader's flag, and "ALT+T" then shows the team
// dialog listing both.
TEST_F(WorldTeamRunTest, TheTeamPickAndAClickOnAPlayerFormATeamTheOwnPlayerLeads) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    WalkRight(38, 50);
    GamePlayer& players = res->m_GamePlayer;
    ASSERT_TRUE(TurnUntil([&] { return players.FindIndex(200002) >= 0; }));
    OpenInput();
    if (HasFatalFailure())
        return;
    auto* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, ui);
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x14, kInputKeyDown | 0x14, kModifierAlt, nullptr);
    Turn();
    ASSERT_EQ(8, ui->Pick()->m_nMode) << "the team pick";
    const auto at = PlayerFigure(players, players.FindIndex(200002));
    ASSERT_GE(at.first, 0) << "no pixel of Bob's figure";
    platform::FakeInput& in = window.input;
    in.cursorX = at.first, in.cursorY = at.second;
    Turn();
    Turn();
    in.Button(0, true);
    Turn();
    in.Button(0, false);
    Turn();
    const CTeamMemberList& team = ui->Data()->m_Team;
    ASSERT_TRUE(TurnUntil([&] { return team.GetCount() == 2; })) << "no team formed";

    std::string request;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_TEAMINVITE)
            request = r.bytes;
    // The own level and profession as the player data holds them (the
    // test server's own-player record leaves the level 0).
    const testserver::ServerRole hero = testserver::SampleRoles(1)[0];
    const SPlayerInfo& own = ui->Player()->m_Info;
    EXPECT_EQ(hero.profession, own.m_btProfession);
    std::string expected(33, '\0');
    for (int i = 0; i < 4; ++i) {
        expected[size_t(i)] = char(200002u >> (8 * i));
        expected[size_t(8 + i)] = char(uint32_t(own.m_wLevel) >> (8 * i));
        expected[size_t(12 + i)] = char(uint32_t(own.m_btProfession) >> (8 * i));
    }
    expected.replace(16, hero.name.size(), hero.name);
    EXPECT_EQ(expected, request);
    EXPECT_EQ(int64_t(testserver::kSampleRoleId), team.GetLeaderId());
    EXPECT_EQ(200002, team.GetMemberId(1));
    EXPECT_EQ(int(CursorPickState::kModeNone), ui->Pick()->m_nMode);

    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x14, kInputKeyDown | 0x14, kModifierAlt, nullptr);
    Turn();
    PlayerTeamDlg* dialog = ui->Team()->m_pTeamDlg;
    ASSERT_TRUE(dialog->IsVisible());
    ASSERT_EQ(2, dialog->m_pMembers->GetRowCount());
    EXPECT_STREQ(hero.name.c_str(), dialog->m_pMembers->FindRow(0)->Cell(2)->GetText());
    uint16_t colour = 0;
    dialog->m_pMembers->FindRow(0)->Cell(2)->GetFont(nullptr, &colour);
    EXPECT_EQ(PlayerTeamDlg::kOwnNameColour, colour);
    EXPECT_EQ(dialog->m_nFlagImage, dialog->m_pMembers->FindRow(0)->Cell(3)->GetImage());
    EXPECT_GE(dialog->m_nFlagImage, 0);
    EXPECT_STREQ("Bob", dialog->m_pMembers->FindRow(1)->Cell(2)->GetText());
    for (int i = 0; i < 20; ++i) Turn();
    Dump("7-team");
}

// The round of the wolf battle begins once the entry is long over.
constexpr int kRoundFrom = 1500;

// The first walk's team report brings a battle: its start, its set-up
// (the own player at 12, a wolf at 7), a charge the wolf finishes, a line
// the own player says and the round: the own player's strike takes the
// wolf's whole HP.
std::unique_ptr<testserver::BattleScript> WolfBattle() {
    testserver::BattleSettings b;
    b.battleId = 7;
    const int32_t hp = b.fighters[0].hp;
    b.during = {testserver::FinishChargeRecord(7), testserver::SayRecord(testserver::kSampleRoleId, "charge!"),
                testserver::BeginActionRecord(testserver::StrikeRound(12, 7, hp, kRoundFrom))};
    return std::make_unique<testserver::BattleScript>(b);
}

class WorldBattleRunTest : public WorldRunTest {
protected:
    explicit WorldBattleRunTest(std::unique_ptr<testserver::BattleScript> b = WolfBattle())
        : WorldRunTest(testserver::WorldSettings(), std::move(b)) {}
    const FighterSlot& Slot(int pos) { return *fightScene->GetSlots().GetSlot(pos); }
    static bool IsRed(uint16_t p) { return (p >> 11) >= 24 && ((p >> 5) & 63) < 16 && (p & 31) < 8; }
    // Strongly red pixels in the rectangle, as the HP digits are, that
    // were not red in the frame the mask was taken of.
    int NewRed(const ekRect& r, std::vector<bool>* mask, bool takeMask = false) {
        const int w = r.right - r.left;
        mask->resize(size_t(w * (r.bottom - r.top)));
        return SumPixels(r.left, r.top, r.right, r.bottom, [&](int x, int y, uint16_t p) {
            const size_t at = size_t((y - r.top) * w + (x - r.left));
            if (takeMask)
                (*mask)[at] = IsRed(p);
            return !takeMask && IsRed(p) && !(*mask)[at] ? 1 : 0;
        });
    }
    // How far the frame stands off its background (the map's picture) in
    // the square around a point: the channel differences added up.
    int Drawn(int cx, int cy, int half) {
        const ekPixelBuffer* background = mainScene->GetBattleBackground();
        const int m = clGameFightRender::kBackgroundMargin;
        return SumPixels(cx - half, cy - half, cx + half, cy + half, [&](int x, int y, uint16_t p) {
            const uint16_t b = background->rows[y + m][x + m];
            return std::abs((p >> 11) - (b >> 11)) + std::abs(((p >> 5) & 63) - ((b >> 5) & 63)) / 2 +
                   std::abs((p & 31) - (b & 31));
        });
    }
};

TEST_F(WorldBattleRunTest, AWalkLeadsIntoABattleWhoseFightersAreLaidOutAndWhoseStrikeKillsTheWolf) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    CKelGameClient& client = step->GetGameClient();
    const auto at = Screen(int(Own()->GetX()) + 200, int(Own()->GetY()));
    ClickAt(at.first, at.second);

    // The battle's start ends the map's pump and holds the rest for the
    // battle scene.
    ASSERT_TRUE(TurnUntil([&] { return client.m_bHoldPackets == 1; }));
    EXPECT_TRUE(battle->Started());
    EXPECT_EQ(kStepMain, step->GetCurrentStep());
    EXPECT_EQ(FighterSlot::kKindEmpty, Slot(7).m_nKind);

    // The next turn composes the map's picture, switches to the battle and
    // starts its transition, music and camera.
    Turn();
    ASSERT_EQ(kStepFight, step->GetCurrentStep());
    const ekPixelBuffer* background = mainScene->GetBattleBackground();
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(800 + 2 * clGameFightRender::kBackgroundMargin, background->width);
    EXPECT_EQ(600 + 2 * clGameFightRender::kBackgroundMargin, background->height);
    EXPECT_NE(0, background->rows[350][450]) << "the map is in the picture";
    const auto* transition = dynamic_cast<const ScreenTransitionEffect*>(fightScene->GetTransitions()->GetCurrent());
    ASSERT_NE(nullptr, transition);
    EXPECT_GE(fightScene->GetMusicChannel(), 0);
    // The battle draws over the map's picture: its own map is empty, and
    // the camera stands at its top left.
    EXPECT_EQ(0, fightScene->GetMap().GetHeight());
    EXPECT_EQ(0.0f, fightScene->GetCamera().GetX());
    EXPECT_EQ(0.0f, fightScene->GetCamera().GetY());
    EXPECT_EQ(0, client.m_bHoldPackets);

    // The set-up lays out the own player and the wolf; the notices behind
    // it are not dropped: the wolf's charge counts, the own player's line
    // shows over him.
    ASSERT_TRUE(TurnUntil([&] { return fightScene->GetYell().GetBubble(12) != nullptr; }));
    EXPECT_EQ(FighterSlot::kKindOwnPlayer, Slot(12).m_nKind);
    EXPECT_EQ(FighterSlot::kKindNpc, Slot(7).m_nKind);
    EXPECT_STREQ("野狼", Slot(7).m_szName);
    EXPECT_GE(Slot(7).m_nDrawEntry, 0);
    EXPECT_GE(Slot(12).m_nDrawEntry, 0);
    EXPECT_EQ(1, Slot(7).m_nPointCounter);
    EXPECT_GT(fightScene->GetYell().GetBubble(12)->remaining, 0);
    EXPECT_FALSE(report.has("Unkonw Packet")) << "every record found its handler";
    Dump("5-battle-entry");

    // One transition for the first second, then the battle itself.
    ASSERT_TRUE(TurnUntil([&] { return fightScene->GetEntryTimer() >= clGameFightRender::kEntryMs; }));
    const int32_t ran = transition->GetTime();
    EXPECT_GE(ran, clGameFightRender::kEntryMs - 16);
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(ran, transition->GetTime());
    EXPECT_EQ(transition, fightScene->GetTransitions()->GetCurrent());

    // The mouse over the wolf (the sample's figures stand on their point)
    // shows its name.
    Post(kEventMouse, kInputMouseMove, intptr_t(wsPackPoint(Slot(7).m_nScreenX, Slot(7).m_nScreenY - 12)));
    Turn();
    EXPECT_EQ(clGameFightRender::kHoverNpc, fightScene->GetHover().kind);
    EXPECT_EQ(7, fightScene->GetHover().index);
    const UIPlayerName& tag = fightScene->GetNameTag();
    ASSERT_NE(nullptr, tag.GetTag());
    EXPECT_TRUE(tag.GetWindow()->IsVisible());
    EXPECT_STREQ("野狼", tag.GetTag()->GetText());
    Dump("6-battle");

    // The round: the own player winds up, runs to the wolf, strikes and
    // runs back; the wolf's hit takes its whole HP. The red loss rises over
    // it, it falls, fades for about two seconds and leaves its slot.
    const int wx = Slot(7).m_nScreenX, wy = Slot(7).m_nScreenY;
    Post(kEventMouse, kInputMouseMove, intptr_t(wsPackPoint(10, 10)));
    const ekRect loss{wx - 40, wy - 130, wx + 40, wy - 40};
    std::vector<bool> redBefore;
    NewRed(loss, &redBefore, true);
    // The sample's figures stand on their point.
    const int figureX = wx, figureY = wy - 14;
    const int wolfDrawn = Drawn(figureX, figureY, 20);
    EXPECT_GT(wolfDrawn, 1000) << "the wolf stands there";
    float ownX0 = 0, ownY0 = 0;
    ASSERT_TRUE(fightScene->GetSlots().GetActorPosition(12, &ownX0, &ownY0));
    int ms = 0, floatedAt = -1, fellAt = -1, goneAt = -1;
    int redMost = 0, lowestAlpha = 255, lying = 0;
    bool ranOut = false;
    for (; ms < 8000 && goneAt < 0; ms += 16) {
        Frame();
        float x = 0, y = 0;
        if (fightScene->GetSlots().GetActorPosition(12, &x, &y) && (x != ownX0 || y != ownY0))
            ranOut = true;
        if (floatedAt < 0 && Slot(7).m_nHp < Slot(7).m_nMaxHp)
            floatedAt = ms;
        if (floatedAt >= 0 && ms - floatedAt <= 800)
            redMost = std::max(redMost, NewRed(loss, &redBefore));
        if (floatedAt >= 0 && ms - floatedAt == 20 * 16)
            Dump("7-loss");
        if (fellAt < 0 && Slot(7).m_bDown) {
            fellAt = ms;
            ASSERT_NE(nullptr, Slot(7).m_pUnit);
            EXPECT_EQ(9, Slot(7).m_pUnit->GetAction()) << "lying dead";
        }
        if (fellAt >= 0 && Slot(7).HasActor())
            lowestAlpha = std::min(lowestAlpha, Slot(7).m_nFadeAlpha);
        // Once the fall's frames have played it lies, fading.
        if (fellAt >= 0 && ms - fellAt == 640)
            lying = Drawn(figureX, figureY, 20);
        if (fellAt >= 0 && ms - fellAt == 1440) {
            Dump("8-fading");
            const int fading = Drawn(figureX, figureY, 20);
            EXPECT_GT(fading, 0);
            EXPECT_LT(fading, lying * 2 / 3);
        }
        if (fellAt >= 0 && !Slot(7).HasActor())
            goneAt = ms;
    }
    EXPECT_TRUE(ranOut) << "the own player ran to the wolf";
    ASSERT_GE(floatedAt, 0) << "the wolf was hit";
    EXPECT_GT(redMost, 200) << "the red loss rose over the wolf";
    ASSERT_GE(fellAt, floatedAt);
    ASSERT_GE(goneAt, 0);
    EXPECT_NEAR(2000, goneAt - fellAt, 100);
    EXPECT_LT(lowestAlpha, 10);
    EXPECT_EQ(-1, Slot(7).m_nId);
    EXPECT_EQ(-1, Slot(7).m_nDrawEntry);

    // Once the loss has floated away nothing is drawn where the wolf
    // stood, and the own player stands at home again.
    for (int i = 0; i < 100; ++i) Frame();
    Dump("9-gone");
    EXPECT_EQ(0, Drawn(figureX, figureY, 20));
    float x = 0, y = 0;
    ASSERT_TRUE(fightScene->GetSlots().GetActorPosition(12, &x, &y));
    EXPECT_FLOAT_EQ(ownX0, x);
    EXPECT_FLOAT_EQ(ownY0, y);
    EXPECT_TRUE(fightScene->GetPlayback().IsIdle());

    for (const std::string& line : world.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
}

// A battle that waits for the own player's command: the answer to his
// attack plays the strike that kills the wolf and ends the battle with
// the win.
std::unique_ptr<testserver::BattleScript> CommandBattle() {
    testserver::BattleSettings b;
    b.battleId = 8;
    testserver::FightWin win;
    win.characterId = testserver::kSampleRoleId, win.exp = 30;
    b.turns = {testserver::WinningTurn(win)};
    return std::make_unique<testserver::BattleScript>(b);
}

class WorldBattleCommandRunTest : public WorldBattleRunTest {
protected:
    WorldBattleCommandRunTest() : WorldBattleRunTest(CommandBattle()) {}
    wsDialogBase* Victory() { return step->m_UIMgr.FindWindow("PlayerPetFVictory"); }
};

TEST_F(WorldBattleCommandRunTest, AnAttackWinsTheBattleAndThePlayerWalksOnTheMapAgain) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    CKelGameClient& client = step->GetGameClient();
    const auto at = Screen(int(Own()->GetX()) + 200, int(Own()->GetY()));
    ClickAt(at.first, at.second);
    ASSERT_TRUE(TurnUntil([&] {
        return step->GetCurrentStep() == kStepFight && Slot(7).m_nKind == FighterSlot::kKindNpc &&
               fightScene->GetEntryTimer() >= clGameFightRender::kEntryMs;
    }));
    const size_t reportsInBattle = world.Reports().size();

    // The wolf selected (a press over it with nothing waiting selects), then
    // "ALT+A": the attack on it goes out.
    if (TargetMarker::State().hover != 7) {
        const intptr_t wolf = intptr_t(wsPackPoint(Slot(7).m_nScreenX, Slot(7).m_nScreenY - 12));
        Post(kEventMouse, kInputMouseMove, wolf);
        Post(kEventMouse, kLButtonDown, wolf);
        Post(kEventMouse, kLButtonUp, wolf);
    }
    ASSERT_EQ(7, TargetMarker::State().hover);
    logic->PostEvent(kEventKeyboard, kInputKeyDown | 0x1E, kInputKeyDown | 0x1E, kModifierAlt, nullptr);
    Turn();
    ASSERT_TRUE(TurnUntil([&] { return !battle->Commands().empty(); }, 2)) << "no fight command";
    std::string command;
    for (const testserver::Record& r : server->Received())
        if (r.type == PacketType::KELGP_C_TYPE_FIGHTCOMMAND)
            command = r.bytes;
    EXPECT_EQ(std::string("\0\0\0\x07\0\x02\0\0\0\0\0\0", 12), command);

    // The server takes the command: the desktop shows it on the attack's
    // slot, aimed at the wolf, until the round begins. The round plays and
    // the wolf falls; the win's result, applied once the round is over,
    // shows the victory window for seven seconds and takes the game back
    // to the map.
    auto* fightUI = dynamic_cast<clFightUIMgr*>(fightScene->GetFightUI());
    ASSERT_NE(nullptr, fightUI);
    UIFightDesktop* desk = fightUI->GetFightDesktop();
    ASSERT_NE(nullptr, desk);
    bool confirmed = false;
    int ms = 0, shownAt = -1, hiddenAt = -1;
    bool fell = false, mapBack = false;
    for (; ms < 15000 && hiddenAt < 0; ms += 16) {
        Frame();
        const FightCmdRequest& shown = desk->GetCurrent(kCmdActorPlayer);
        if (shown.group == kCmdGroupMenu && shown.code == kCmdAttack && TargetMarker::State().player.active &&
            TargetMarker::State().player.pos == 7)
            confirmed = true;
        if (step->GetCurrentStep() == kStepFight)
            fell |= Slot(7).m_bDown != 0;
        mapBack |= step->GetCurrentStep() == kStepMain;
        wsDialogBase* victory = Victory();
        const bool visible = victory && wsIsWindowVisible(victory);
        if (visible && shownAt < 0) {
            shownAt = ms;
            EXPECT_TRUE(fell) << "the result waits for the round";
            Dump("10-victory");
        }
        if (!visible && shownAt >= 0)
            hiddenAt = ms;
    }
    EXPECT_TRUE(confirmed) << "the taken command on the desktop";
    ASSERT_GE(shownAt, 0) << "no victory window";
    ASSERT_GE(hiddenAt, 0);
    EXPECT_NEAR(7000, hiddenAt - shownAt, 100);
    EXPECT_TRUE(mapBack);
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepMain && Own() != nullptr; }));
    EXPECT_EQ(0, client.m_bHoldPackets);

    // He walks again, and his team reports reach the server once more.
    ASSERT_TRUE(TurnUntil([&] { return Standing(); }));
    const float x = Own()->GetX();
    const auto to = Screen(int(x) + 200, int(Own()->GetY()));
    ClickAt(to.first, to.second);
    ASSERT_TRUE(TurnUntil([&] { return Standing() && Own()->GetX() > x + 100; }));
    ASSERT_TRUE(TurnUntil([&] { return world.Reports().size() > reportsInBattle; }));
    Dump("11-walked");
    for (const std::string& line : battle->Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
}

}  // namespace
