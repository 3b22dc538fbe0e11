// Watching a battle on loopback, from the map: the game-step controller
// over the real engine and plug-ins, the sample folder and the real
// scenes, against the test server's role, world and watch scripts. The
// player menu's "Watch" asks to watch; the acceptance and the snapshot
// open the battle for a spectator, every command off and the spectator
// list shown; a movement record that puts the own player 300 pixels away
// stops the watch and brings him back to the map.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/ekArchive.h"
#include "client/app/GameStepParts.h"
#include "client/app/clGameRes.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/RecordingMessenger.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/role/RoleSlotCtrl.h"
#include "client/shell/role/UIRoleSelectDlg.h"
#include "client/shell/role/clGameRoleSelRender.h"
#include "client/world/GamePlayer.h"
#include "include/IVideo.h"
#include "platform/window/WinMessage.h"
#include "tests/client/app/GameStepFixture.h"
#include "tests/support/ManualTime.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WatchScript.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"

namespace {

constexpr int kStartX = 408, kStartY = 404;
constexpr uint32_t kOwnId = 1001, kWatchedPlayer = 200001;

testserver::RoleSettings ServerRoles() {
    testserver::RoleSettings s;
    s.roles = testserver::SampleRoles(1);
    s.afterAccept = {testserver::OwnPlayerRecord(0, kStartX, kStartY, 1, "")};
    return s;
}

// Two spectators there, one more coming and one going; the test's cue
// moves the own player 300 pixels to the right on the map.
testserver::WatchSettings ServerWatch() {
    testserver::WatchSettings w;
    w.watchers = {300001, 300002};
    w.joined = {300003};
    w.left = {300002};
    w.onCue = {testserver::MovePlayersRecord(1, {{kOwnId, {{kStartX + 300, kStartY}}}})};
    return w;
}

// The fight UI with real spectator lists; it notes the desktop's commands
// being turned off.
class WatchingUI final : public IFightUI {
public:
    int Init(wsWndMgr* windows, CKelGameClient*, int w, int h) override {
        if (!lists.Init(windows, w, h, nullptr))
            return 0;
        // Hidden until a battle shows it, as the fight UI manager does.
        windows->ShowWindow(lists.m_pNormal, 0);
        return 1;
    }
    void Enter() override {}
    void Leave() override {}
    void Release() override { lists.Destroy(); }
    void SetOwnFightPosition(int) override {}
    void SetOwnDisplayPosition(int) override {}
    void SetFightPet(const char*) override {}
    WatcherLists* GetWatcherLists() override { return &lists; }
    void DisableAllCommands() override { ++disabled; }

    WatcherLists lists;
    int disabled = 0;
};

class WatchRunTest : public gstest::GameStepFixture {
protected:
    ektest::ManualTime clock;
    WatchRunTest() : roles(ServerRoles()), watch(ServerWatch()) {
        roles.Install(&script);
        world.Install(&script);
        watch.Install(&script);
        server = std::make_unique<testserver::TestGameServer>(script, 30000);
        EXPECT_TRUE(server->Start());
    }
    std::string ExtraConfig() const override {
        return "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " + std::to_string(server->Port()) + "\r\n";
    }
    void ChooseParts(GameStepParts& parts) override {
        GameStepParts own = MakeGameStepParts();
        parts.resources = std::move(own.resources);
        parts.login = std::move(own.login);
        parts.roleSel = std::move(own.roleSel);
        parts.main = std::move(own.main);
        parts.fight = std::move(own.fight);
        res = static_cast<clGameRes*>(parts.resources.get());
        fightScene = static_cast<clGameFightRender*>(parts.fight.get());
        roleScene = static_cast<clGameRoleSelRender*>(parts.roleSel.get());
        mainScene = static_cast<clMainGameRender*>(parts.main.get());
        fightScene->SetFightUI(&ui);
    }
    void SetUp() override {
        GameStepFixture::SetUp();
        ASSERT_TRUE(samplefolder::WriteDataFolder(dir.path()));
        dir.write("ResLib/gamestring.txt", samplefolder::GameStringFile());
        ASSERT_TRUE(archives.OpenArchive("UI.Data"));
        ASSERT_TRUE(archives.OpenArchive("Game.Data"));
        ekSetArchiveManager(&archives);
        GetRecordingMessenger().Clear();
    }
    void TearDown() override {
        GameStepFixture::TearDown();
        ekSetArchiveManager(nullptr);
        server->Stop();
    }

    void Turn(int delta = 16) {
        clock.Advance(uint32_t(delta));
        logic->Update(0);
        ITask* task = taskMgr->FindTask("default");
        static_cast<IFrameTask*>(task)->RenderFrame(int(m_nTime += uint32_t(delta)), delta);
        task->Release();
        std::this_thread::sleep_for(std::chrono::milliseconds(delta < 16 ? delta : 16));
    }
    bool TurnUntil(const std::function<bool()>& done, int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Turn();
        }
        return true;
    }
    void Post(uint32_t eventClass, uint32_t code, intptr_t param) {
        logic->PostEvent(eventClass, code, param, 0, nullptr);
        Turn();
    }
    void ClickAt(int x, int y) {
        const intptr_t at = intptr_t(wsPackPoint(x, y));
        Post(kEventMouse, kInputMouseMove, at);
        Post(kEventMouse, kLButtonDown, at);
        Post(kEventMouse, kLButtonUp, at);
    }
    void Click(wsControl* c) {
        ASSERT_NE(nullptr, c);
        const ekRect& r = c->m_tWndRect;
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void OpenVideo() {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        ASSERT_NE(nullptr, video);
        video->SetBitDepth(16);
        EXPECT_TRUE(video->Init(&window, 1, 800, 600));
        video->Release();
    }
    // From the log-in to the own player standing on map 1.
    void EnterWorld() {
        StartAtLogin();
        OpenVideo();
        Turn();
        Post(kEventKeyboard, kInputKeyDown | 0x1C, kInputKeyDown | 0x1C);  // past the logo
        for (const char* p = "hero\rpw12\r"; *p; ++p)
            step->m_UIMgr.DispatchWinMessage(nullptr, platform::kWmChar, uint8_t(*p), 1);
        ASSERT_TRUE(TurnUntil([&] {
            return step->GetCurrentStep() == kStepRoleSel && roleScene->GetRoleSelect().GetRoles().size() == 1;
        }));
        Turn();
        UIRoleSelectDlg* select = roleScene->GetRoleSelect().GetSelectDlg();
        Click(select->GetSlot(0));
        Click(select->m_pOk);
        ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepMain && Own() != nullptr; }));
    }
    ekPlayerObj* Own() { return res->m_GamePlayer.GetActor(mainScene->GetOwnIndex()); }
    const FighterSlot& Slot(int pos) { return *fightScene->GetSlots().GetSlot(pos); }

    testserver::Script script;
    testserver::RoleScript roles;
    testserver::WorldScript world;
    testserver::WatchScript watch;
    std::unique_ptr<testserver::TestGameServer> server;
    ekArchive archives;
    WatchingUI ui;
    clGameRes* res = nullptr;
    clGameRoleSelRender* roleScene = nullptr;
    clMainGameRender* mainScene = nullptr;
    clGameFightRender* fightScene = nullptr;

private:
    uint32_t m_nTime = 0;
};

TEST_F(WatchRunTest, WatchingFromTheMapAndWalkingAwayBringsThePlayerBack) {
    EnterWorld();
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 30; ++i) Turn();
    ASSERT_NE(nullptr, ui.lists.m_pNormal) << "the spectator lists were made";
    EXPECT_FALSE(ui.lists.m_pNormal->IsVisible());
    CKelGameClient& client = step->GetGameClient();

    // The player menu's "Watch" on another player.
    auto* mapUI = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
    ASSERT_NE(nullptr, mapUI);
    OnPopMenuCommand(mapUI->HandlerContext(), 8, kWatchedPlayer);
    ASSERT_TRUE(TurnUntil([&] { return !watch.Requests().empty(); }));
    EXPECT_EQ(std::vector<uint32_t>{kWatchedPlayer}, watch.Requests());

    // The acceptance opens the battle; the snapshot lays it out for a
    // spectator with every command off and the spectator list shown.
    ASSERT_TRUE(TurnUntil([&] {
        return step->GetCurrentStep() == kStepFight && Slot(12).m_nKind == FighterSlot::kKindNpc;
    }));
    EXPECT_EQ(5, fightScene->GetWatchedBattle());
    EXPECT_EQ(0, fightScene->GetSetupGuard());
    EXPECT_EQ(kNoFightPos, fightScene->GetOwnFightPosition());
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(3).m_nKind);
    EXPECT_STREQ("Duelist", Slot(3).m_szName);
    EXPECT_STREQ("Wolf", Slot(12).m_szName);
    EXPECT_EQ(1, ui.disabled);
    EXPECT_TRUE(ui.lists.m_pNormal->IsVisible());
    EXPECT_TRUE(ui.lists.m_pNormal->m_pCancelButton->m_bEnabled);
    EXPECT_EQ((std::vector<uint32_t>{300001, 300003}), ui.lists.m_Data.m_Ids);
    EXPECT_EQ(0, watch.Leaves());

    // 300 pixels away on the map: the stop request, and back to the map.
    const unsigned char cue[4] = {};
    client.SendPacket(const_cast<unsigned char*>(cue), testserver::kWatchCue, sizeof cue);
    ASSERT_TRUE(TurnUntil([&] { return watch.Leaves() == 1; }));
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepMain && client.m_bHoldPackets == 0; }));
    EXPECT_EQ(float(kStartX + 300), Own()->GetX());
    EXPECT_EQ(1, watch.Leaves());

    for (const std::string& line : watch.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    // Every record found its handler; the movement record is the movement
    // module's, which the battle's table does not name.
    for (const std::string& line : report.lines())
        if (line.find("Unkonw Packet") != std::string::npos) {
            EXPECT_NE(std::string::npos, line.find("Unkonw Packet18368")) << line;
        }
}

}  // namespace
