// The game from the log-in into the world on loopback, as the world runs
// share it: the game-step controller over the real engine and plug-ins,
// the sample folder, the real scenes, against the test server's role and
// world scripts (and a battle script when given), turned on the game's
// own clock.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "base/ekArchive.h"
#include "client/app/GameStepParts.h"
#include "client/app/clGameRes.h"
#include "client/battle/clGameFightRender.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/world/GamePlayer.h"
#include "include/IVideo.h"
#include "platform/window/WinMessage.h"
#include "tests/client/app/GameStepFixture.h"
#include "tests/client/app/SampleDataFolder.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ManualTime.h"
#include "tests/support/WaitFor.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/testserver/BattleScript.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsInput.h"

namespace worldrun {

constexpr int kStartX = 408, kStartY = 404;

testserver::RoleSettings ServerRoles() {
    testserver::RoleSettings s;
    s.roles = testserver::SampleRoles(1);
    s.afterAccept = {testserver::OwnPlayerRecord(0, kStartX, kStartY, 1, "")};
    return s;
}

class WorldRunFixture : public gstest::GameStepFixture {
protected:
    // The game's clock moves with the turns, so the team reports fall at
    // the same point of a walk however slow a turn is in this build.
    ektest::ManualTime clock;
    // A test's own scripts join the script in its constructor: the
    // server takes a copy of it when the test is set up.
    explicit WorldRunFixture(testserver::WorldSettings settings,
                             std::unique_ptr<testserver::BattleScript> battleScript = nullptr,
                             testserver::RoleSettings roleSettings = ServerRoles())
        : roles(std::move(roleSettings)), world(std::move(settings)), battle(std::move(battleScript)) {
        roles.Install(&script);
        world.Install(&script);
        if (battle)
            battle->Install(&script);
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
    }
    void SetUp() override {
        server = std::make_unique<testserver::TestGameServer>(script, 30000);
        ASSERT_TRUE(server->Start());
        GameStepFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(gstest::UseSampleData(dir, archives));
        GetRecordingMessenger().Clear();
        // Every frame the scenes call still is drawn anyway and must come
        // out as the one kept.
        StillCheck(true);
    }
    void TearDown() override {
        EXPECT_EQ(0, StillCheck(false)) << "a still frame was not the same (client log)";
        GameStepFixture::TearDown();
        ekSetArchiveManager(nullptr);
        if (server)
            server->Stop();
    }

    // Switches the frame task's check; the differences it found.
    int StillCheck(bool on) {
        ITask* task = taskMgr->FindTask("default");
        auto* frames = static_cast<IFrameTask*>(task);
        frames->SetStillCheck(on ? 1 : 0);
        const int misses = frames->GetStillMisses();
        task->Release();
        return misses;
    }
    // One turn of the main loop, about as long as a frame: the walks and
    // the team reports keep the same time.
    void Turn(int delta = 16) {
        Frame(delta);
        std::this_thread::sleep_for(std::chrono::milliseconds(delta < 16 ? delta : 16));
    }
    // A turn without the wait for the network, while only the game's own
    // clock matters.
    void Frame(int delta = 16) {
        clock.Advance(uint32_t(delta));
        logic->Update(0);
        ITask* task = taskMgr->FindTask("default");
        static_cast<IFrameTask*>(task)->RenderFrame(int(m_nTime += uint32_t(delta)), delta);
        task->Release();
    }
    bool TurnUntil(const std::function<bool()>& done, int seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds) * ektest::kSlowBuildFactor;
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
    // Adds up what the measure gives for each pixel of the last frame shown.
    int SumPixels(int left, int top, int right, int bottom, const std::function<int(int, int, uint16_t)>& measure) {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        int n = 0;
        if (ekPixelBuffer* surface = video ? video->Lock() : nullptr) {
            for (int y = std::max(top, 0); y < std::min(bottom, int(surface->height)); ++y)
                for (int x = std::max(left, 0); x < std::min(right, int(surface->width)); ++x)
                    n += measure(x, y, surface->rows[y][x]);
            video->Present();
        }
        if (video)
            video->Release();
        return n;
    }
    void Dump(const char* name) {
        ITask* task = taskMgr->FindTask("default");
        IVideo* video = static_cast<IFrameTask*>(task)->GetVideo();
        task->Release();
        if (ekPixelBuffer* surface = video ? video->Lock() : nullptr) {
            ektest::DumpFrame(*surface, std::string("WorldRun-") + name);
            video->Present();
        }
        if (video)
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
        // The world opens with the notice board: closed as a player does.
        clMapUIMgr* ui = dynamic_cast<clMapUIMgr*>(mainScene->GetUI());
        ASSERT_NE(nullptr, ui);
        ASSERT_TRUE(TurnUntil([&] { return ui->m_pBoard && ui->m_pBoard->IsVisible(); }));
        // A click while the world's first windows still come up can be
        // lost (about one run in five on a loaded machine); a player
        // clicks again.
        for (int i = 0; i < 3 && ui->m_pBoard->IsVisible(); ++i) {
            Click(ui->m_pBoard->m_pClose);
            TurnUntil([&] { return !ui->m_pBoard->IsVisible(); }, 3);
        }
        ASSERT_FALSE(ui->m_pBoard->IsVisible());
    }

    ekPlayerObj* Own() { return res->m_GamePlayer.GetActor(mainScene->GetOwnIndex()); }
    bool Standing() { return Own() && Own()->GetAction() == 0; }
    // The screen point of a map point.
    std::pair<int, int> Screen(int x, int y) {
        const clGameCamera& c = res->m_GameMap.GetCamera();
        return {x - int(c.GetX()), y - int(c.GetY())};
    }
    // Walks the own player 200 pixels to the right of where he stands, to
    // the cell (column, row) there, and waits until he stands there.
    void WalkRight(int column, int row) {
        const auto at = Screen(int(Own()->GetX()) + 200, int(Own()->GetY()));
        ClickAt(at.first, at.second);
        ASSERT_TRUE(TurnUntil([&] { return Standing() && Own()->GetX() == float(column * 16 + 8); }));
        EXPECT_EQ(float(row * 8 + 4), Own()->GetY());
    }

    // Walks the own player right into the battle the test server starts
    // there, and waits until the battle's entry has played and ready holds.
    void WalkIntoTheBattle(const std::function<bool()>& ready = [] { return true; }) {
        for (int i = 0; i < 30; ++i) Turn();
        const auto at = Screen(int(Own()->GetX()) + 200, int(Own()->GetY()));
        ClickAt(at.first, at.second);
        ASSERT_TRUE(TurnUntil([&] {
            return step->GetCurrentStep() == kStepFight && fightScene->GetEntryTimer() >= clGameFightRender::kEntryMs &&
                   ready();
        }));
    }

    testserver::Script script;
    testserver::RoleScript roles;
    testserver::WorldScript world;
    std::unique_ptr<testserver::BattleScript> battle;
    std::unique_ptr<testserver::TestGameServer> server;
    ekArchive archives;
    clGameRes* res = nullptr;
    clGameRoleSelRender* roleScene = nullptr;
    clMainGameRender* mainScene = nullptr;
    clGameFightRender* fightScene = nullptr;

private:
    uint32_t m_nTime = 0;
};

}  // namespace worldrun
