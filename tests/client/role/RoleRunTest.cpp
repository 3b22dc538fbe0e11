// The game from the log-in to the world's door on loopback: the game-step
// controller over the real engine and plug-ins, the resources object on
// the sample folder, the real login and role-selection scenes and the
// stand-in main scene, driven by input events and window messages as the
// main loop hands them over, against the test server's role script, which
// checks every record the client sends. Each scene's frame is written as
// a PNG when TARNWICK_DUMP_DIR is set.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/ekArchive.h"
#include "client/app/GameStepParts.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "tests/support/client/StandInScene.h"
#include "client/login/LoginDlg.h"
#include "client/login/clGameLoginRender.h"
#include "client/role/RoleConfirmDlgs.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UICreateRoleDlg.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/shell/net/PacketTypes.h"
#include "include/IVideo.h"
#include "platform/window/WinMessage.h"
#include "tests/client/app/GameStepFixture.h"
#include "tests/client/app/SampleDataFolder.h"
#include "tests/engine/EngineFakes.h"
#include "tests/support/FrameDump.h"
#include "tests/support/WaitFor.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/testserver/RoleScript.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// Sees every event the event manager dispatches, in order, and consumes none.
class EventSpy final : public ektest::Counted<IEventHandle> {
public:
    int OnEvent(uint32_t eventClass, uint32_t code, intptr_t param, int) override {
        if (eventClass >= kEventGameStep)
            seen.push_back({intptr_t(eventClass), intptr_t(code), param});
        return 0;
    }
    int OnSubscribedEvent(const ekEvent*) override { return 0; }
    std::vector<std::vector<intptr_t>> seen;
};

testserver::RoleSettings ServerRoles() {
    testserver::RoleSettings s;
    s.roles = testserver::SampleRoles(2);
    s.roles[1].newNameRequired = 1;
    s.entry[0] = 42;
    s.afterAccept = {{PacketType::KELGP_G_TYPE_PLAYERINIT, "the world's first record"}};
    return s;
}

class RoleRunTest : public gstest::GameStepFixture {
protected:
    RoleRunTest() : roles(ServerRoles()) {
        roles.Install(&script);
        server = std::make_unique<testserver::TestGameServer>(script, 20000);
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
        // The world's door: the stand-in keeps the entry it is handed.
        parts.main = std::make_unique<StandInScene>("Main");
        loginScene = static_cast<clGameLoginRender*>(parts.login.get());
        roleScene = static_cast<clGameRoleSelRender*>(parts.roleSel.get());
        mainStandIn = static_cast<StandInScene*>(parts.main.get());
    }
    void SetUp() override {
        GameStepFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(gstest::UseSampleData(dir, archives));
        GetRecordingMessenger().Clear();
    }
    void TearDown() override {
        if (logic)
            logic->RemoveEvent(kEventFight, 999, &spy);
        GameStepFixture::TearDown();
        ekSetArchiveManager(nullptr);
        server->Stop();
    }

    // One turn of the main loop: the events, then a frame.
    void Turn() {
        logic->Update(0);
        ITask* task = taskMgr->FindTask("default");
        static_cast<IFrameTask*>(task)->RenderFrame(int(m_nTime += 16), 16);
        task->Release();
    }
    bool TurnUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10) * ektest::kSlowBuildFactor;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Input as the input device posts it.
    void Post(uint32_t eventClass, uint32_t code, intptr_t param) {
        logic->PostEvent(eventClass, code, param, 0, nullptr);
        Turn();
    }
    void Key(uint32_t code) { Post(kEventKeyboard, code, intptr_t(code)); }
    void Click(wsControl* c) {
        ASSERT_NE(nullptr, c);
        const ekRect& r = c->m_tWndRect;
        const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Post(kEventMouse, kInputMouseMove, at);
        Post(kEventMouse, kLButtonDown, at);
        Post(kEventMouse, kLButtonUp, at);
    }
    // Characters as the main window hands them to the window manager.
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            step->m_UIMgr.DispatchWinMessage(nullptr, platform::kWmChar, uint8_t(*p), 1);
        Turn();
    }
    // As the main loop's start opens it on the main window.
    void OpenVideo() {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        ASSERT_NE(nullptr, video);
        video->SetBitDepth(16);
        EXPECT_TRUE(video->Init(&window, 1, 800, 600));
        video->Release();
    }
    void Dump(const char* name) {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        ASSERT_NE(nullptr, video);
        if (ekPixelBuffer* surface = video->Lock())
            ektest::DumpFrame(*surface, std::string("RoleRun-") + name);
        video->Present();
        video->Release();
    }

    // Pixels of the colour in the rows around the screen's middle.
    int PixelsAcrossTheMiddle(uint16_t colour) {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        int count = 0;
        if (ekPixelBuffer* surface = video ? video->Lock() : nullptr) {
            for (int y = surface->height / 2 - 20; y < surface->height / 2 + 20; ++y)
                for (int x = 0; x < surface->width; ++x) count += surface->rows[y][x] == colour;
            video->Present();
        }
        if (video)
            video->Release();
        return count;
    }

    UIRoleSelect& Set() { return roleScene->GetRoleSelect(); }
    UIRoleSelectDlg* Select() { return Set().GetSelectDlg(); }
    int Roles() { return int(Set().GetRoles().size()); }

    testserver::Script script;
    testserver::RoleScript roles;
    std::unique_ptr<testserver::TestGameServer> server;
    ekArchive archives;
    EventSpy spy;
    clGameLoginRender* loginScene = nullptr;
    clGameRoleSelRender* roleScene = nullptr;
    StandInScene* mainStandIn = nullptr;

private:
    uint32_t m_nTime = 0;
};

TEST_F(RoleRunTest, LogInCreateDeleteRestoreRenameAndEnter) {
    StartAtLogin();
    OpenVideo();
    logic->AddEvent(kEventFight, 999, &spy);  // listed: it sees every event
    Turn();
    Dump("1-logo");
    Key(kInputKeyDown | 0x1C);  // past the logo
    Dump("2-login");
    Type("hero\rpw12\r");
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepRoleSel && Roles() == 2; }));
    EXPECT_STREQ("Hero1", Select()->GetSlot(0)->m_szName);
    Turn();
    Dump("3-roles");

    // Create.
    Click(Select()->m_pCreate);
    UICreateRoleDlg* create = Set().GetCreateDlg();
    ASSERT_TRUE(create->IsVisible());
    Type("Knight");
    Dump("4-create");
    Click(create->GetControl(UICreateRoleDlg::kOkId));
    ASSERT_TRUE(TurnUntil([&] { return Roles() == 3; }));
    EXPECT_STREQ("Knight", Select()->GetSlot(2)->m_szName);
    EXPECT_EQ(1, Select()->m_pCreate->m_bEnabled) << "room for a fourth";

    // Delete it, then restore it.
    Click(Select()->GetSlot(2));
    Click(Select()->m_pDelete);
    ASSERT_TRUE(Set().GetDeleteDlg()->IsVisible());
    Click(Set().GetDeleteDlg()->m_pConfirm);
    ASSERT_TRUE(TurnUntil([&] { return Select()->GetSlot(2)->m_bDeleted == 1; }));
    EXPECT_TRUE(Select()->GetRestoreButton(2)->IsVisible());
    Turn();
    Dump("5-deleted");
    Click(Select()->GetRestoreButton(2));
    ASSERT_TRUE(Set().GetRestoreDlg()->IsVisible());
    Click(Set().GetRestoreDlg()->m_pConfirm);
    ASSERT_TRUE(TurnUntil([&] { return Select()->GetSlot(2)->m_dwCountdown == 0; }));
    EXPECT_FALSE(Select()->GetRestoreButton(2)->IsVisible());

    // The second role must be renamed before it enters.
    Click(Select()->GetSlot(1));
    Click(Select()->m_pOk);
    UIChangeRoleNameDlg* rename = Set().GetNewNameDlg();
    ASSERT_TRUE(rename->IsVisible());
    Type("Renamed");
    Dump("6-rename");
    spy.seen.clear();
    Click(rename->m_pConfirm);
    ASSERT_TRUE(TurnUntil([&] { return mainStandIn->GetWorldEntries() == 1; }));
    EXPECT_EQ(kStepMain, step->GetCurrentStep());
    Turn();
    Dump("7-main");
    EXPECT_GT(PixelsAcrossTheMiddle(StandInScene::kLineColour), 100) << "the line that the world is not built yet";

    EXPECT_EQ(1, GetRecordingMessenger().connects);
    EXPECT_EQ("Renamed", GetRecordingMessenger().roleName);
    EXPECT_EQ(testserver::kSampleRoleId + 1, GetRecordingMessenger().roleId);
    EXPECT_EQ("hero", GetRecordingMessenger().account);
    EXPECT_EQ(1, step->GetGameClient().m_bHoldPackets);
    const intptr_t block = reinterpret_cast<intptr_t>(&GetWorldEntryBlock());
    std::vector<std::vector<intptr_t>> handOver;
    for (const auto& e : spy.seen)
        if ((e[0] == kEventRoleSel && e[1] == 102) || e[0] == kEventGameStep || (e[0] == kEventMain && e[1] == 156))
            handOver.push_back(e);
    EXPECT_EQ((std::vector<std::vector<intptr_t>>{{7, 102, 0}, {5, 1, 3}, {8, 156, block}}), handOver);
    EXPECT_EQ(42u, mainStandIn->GetWorldEntry().values[0]);

    // The acceptance was taken; the world's record waits, in a block of
    // its own: every reassembly buffer is back in the pool.
    const CPacketBufferPool& pool = step->GetGameClient().GetPool();
    ASSERT_TRUE(TurnUntil([&] { return pool.GetUsedCount() == 1; }));
    EXPECT_EQ(pool.GetBufferCount(), pool.GetFreeCount());
    EXPECT_EQ(CKelGameClient::kNoPacket, step->GetGameClient().GetPacket());

    // What the server saw, every record checked byte for byte.
    for (const std::string& line : roles.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    ASSERT_EQ(1u, roles.Logins().size());
    EXPECT_EQ("pw12", roles.Logins()[0].password);
    ASSERT_EQ(1u, roles.Creates().size());
    EXPECT_EQ("Knight", roles.Creates()[0].name);
    ASSERT_EQ(1u, roles.Deletes().size());
    EXPECT_EQ(testserver::kFirstNewRoleId, roles.Deletes()[0].id);
    ASSERT_EQ(1u, roles.Restores().size());
    ASSERT_EQ(1u, roles.Enters().size());
    EXPECT_EQ(testserver::kSampleRoleId + 1, roles.Enters()[0].id);
    EXPECT_EQ("Renamed", roles.Enters()[0].newName);
    EXPECT_EQ("pw12", roles.Enters()[0].who.password);
    EXPECT_EQ("Renamed", roles.Roles()[1].name);
}

TEST_F(RoleRunTest, StartWhileTheConnectionLostNoticeShowsStillLeadsBackToTheLogin) {
    StartAtLogin();
    OpenVideo();
    Turn();
    Key(kInputKeyDown | 0x1C);  // past the logo
    Type("hero\rpw12\r");
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepRoleSel && Roles() == 2; }));
    Click(Select()->GetSlot(0));
    server->Stop();
    wsMessageBoxDlg* notices = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox);
    ASSERT_TRUE(TurnUntil([&] { return wsIsWindowVisible(notices) != 0; })) << "the connection-lost notice";

    Click(Select()->m_pOk);  // Start: nothing can go out
    Turn();
    EXPECT_TRUE(Select()->IsVisible()) << "the role screen stays";
    EXPECT_TRUE(wsIsWindowVisible(notices)) << "and so does its notice";
    Dump("start-without-connection");
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepLogin; }))
        << "the notice's time runs out";
    Turn();
    EXPECT_TRUE(loginScene->GetLoginDlg()->IsVisible());
    EXPECT_TRUE(roles.Enters().empty());
}

// Once the role selection holds its masked copy, the password is nowhere
// in clear: not in the login dialog's block or edit, not in the role scene.
TEST_F(RoleRunTest, NoPasswordInClearAfterTheHandOver) {
    StartAtLogin();
    OpenVideo();
    Turn();
    Key(kInputKeyDown | 0x1C);  // past the logo
    Type("hero\rpw12\r");
    ASSERT_TRUE(TurnUntil([&] { return step->GetCurrentStep() == kStepRoleSel && Roles() == 2; }));
    auto holds = [](const void* object, size_t size) {
        const std::string bytes(static_cast<const char*>(object), size);
        return bytes.find("pw12") != std::string::npos;
    };
    LoginDlg* login = loginScene->GetLoginDlg();
    ASSERT_NE(nullptr, login);
    EXPECT_FALSE(holds(login, sizeof *login));
    EXPECT_EQ(nullptr, login->m_pPassword->GetText());
    EXPECT_STREQ("hero", login->Block().account);
    EXPECT_FALSE(holds(roleScene, sizeof *roleScene));
    EXPECT_STREQ("hero", roleScene->GetAccount().account);
    ASSERT_EQ(1u, roles.Logins().size());
    EXPECT_EQ("pw12", roles.Logins()[0].password);
}

}  // namespace
