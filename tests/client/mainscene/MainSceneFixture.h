// The map scene on a headless desktop over the sample folder: the real
// resources object loaded from the folder's loose files, the scene with
// the recording stand-in of the map UI manager, a task manager whose event
// manager keeps what is posted (the map loader's thread posts there too),
// recorders for the input, music and 3D sound objects, and the game client
// connected to the test server, which notes every request. The string
// table's texts are their keys.
//
// EnterMap() runs the world entry as the role selection leaves it: the
// entry block, the loader's (8, 150), the own player's record; Frame()
// draws one frame (the scene's pump takes what the server sent or Feed()
// put in); Event() hands an input event over as the event manager does.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/ekObjectImpl.h"
#include "base/ekRegistry.h"
#include "client/app/clGameRes.h"
#include "tests/support/client/MapUIStandIn.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleRecords.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/actors/ekUnitObj.h"
#include "engine/image/ekScreenFx.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/IInput.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tests/support/window/FakeWindow.h"
#include "tools/devices/Quiet3DAudio.h"
#include "tools/devices/QuietAudio.h"
#include "tools/devices/QuietTaskMgr.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/samplefolder/SampleMap.h"
#include "tools/testserver/ServerFrames.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/WorldRecords.h"
#include "tools/testserver/WorldScript.h"

namespace maintest {

// The keys the scene shows, read as themselves.
inline const char* const kSceneKeys[] = {
    "STR_LOADMAPBAR_ERR", "STR_LOADMAP_ERR", "STR_CREATEPLAY_ERR", "STR_MAIN_WIN_MIN_TOO", "STR_FULL_NOMOVE",
    "STR_NORMAL_DART",    "STR_SUPER_DART",  "STR_CANT_CREATE_DART", "STR_CANT_INIT_DART", "STR_CONN_DISABLE",
    "STR_LOGIN_ERR2",     "STR_LOGIN_ERR3",  "STR_LOGIN_ERR9",     "STR_LOGIN_ERR11",    "STR_LOGIN_ERR12",
    "STR_LOGIN_ERR13",    "STR_LOGIN_ERR14", "STR_LOGIN_ERR15",    "STR_LOGIN_ERR16",    "STR_CHATWND",
};

class FakeInput final : public ektest::Counted<IInput> {
public:
    int Init(void*, platform::Window*, IVideo*) override { return 1; }
    void Shutdown() override {}
    void Update() override {}
    void Reset() override {}
    int GetKeyCode() override { return 0; }
    int IsKeyDown(int scanCode) override { return keys.count(scanCode) ? 1 : 0; }
    uint32_t GetKeyEvent() override { return 0; }
    int SetMouseMode(int) override { return 0; }
    int GetMouseMode() override { return 0; }
    void SetMouseClip(const ekRect*) override {}
    const ekRect* GetMouseClip() override { return nullptr; }
    int GetMouseCode() override { return 0; }
    int IsMouseButtonDown(uint32_t code) override { return code == 0xFF && leftHeld ? 1 : 0; }
    void SetCursorPos(int x, int y) override { mouseX = x, mouseY = y; }
    void GetCursorPos(int* x, int* y) override { *x = mouseX, *y = mouseY; }
    void GetMousePos(int* x, int* y) override { *x = mouseX, *y = mouseY; }
    uint32_t GetMouseEvent() override { return 0; }
    platform::Window* GetVideoHwnd() override { return nullptr; }
    int SetVideo(IVideo*) override { return 1; }
    platform::Window* GetHwnd() override { return nullptr; }

    std::set<int> keys;
    bool leftHeld = false;
    int mouseX = 0, mouseY = 0;
};

// Music: an ".mp3" name plays only when it is in mp3s; a ".wav" always.
class FakeAudio final : public ektest::Counted<devices::QuietAudio> {
public:
    int Play(const char* name, int loop) override {
        played.push_back(std::string(name) + (loop ? " looping" : ""));
        return 7;
    }
    int PlayMusic(const char* name, int loop) override {
        played.push_back(std::string(name) + (loop ? " looping" : ""));
        return mp3s.count(name) ? 5 : -1;
    }
    void Stop(int channel) override { stopped.push_back(channel); }

    std::set<std::string> mp3s;
    std::vector<std::string> played;
    std::vector<int> stopped;
};

using SilentSound = ektest::Counted<devices::Quiet3DAudio>;

// A task manager with a main window (the cursor needs one) whose event
// manager keeps what is posted.
class SceneTasks final : public ektest::Counted<devices::QuietTaskMgr> {
public:
    SceneTasks() {
        mainWnd = &window;
        events = &logic;
    }

    shelltest::RecordingLogic logic;
    platform::FakeWindow window;
};

class MainSceneFixture : public shelltest::ShellUiFixture {
protected:
    static constexpr uint32_t kOwnId = 1002;
    static constexpr int kStartX = 408, kStartY = 404;
    static constexpr uint16_t kMarker = 0x7FFF;

    // What a test changes before the scene is made; the files a test adds
    // to the folder before the resources load it.
    virtual void BeforeScene() {}
    virtual void BeforeResources() {}
    virtual testserver::WorldSettings World() const { return {}; }

    void SetUp() override {
        ShellUiFixture::SetUp();
        ASSERT_TRUE(samplefolder::WriteLooseFiles(dir().path()));
        std::string table;
        for (const char* key : shelltest::kKeys) table += std::string(key) + "=" + key + "\r\n";
        for (const char* key : kSceneKeys) table += std::string(key) + "=" + key + "\r\n";
        dir().write("ResLib/gamestring.txt", table);
        BeforeResources();
        GetRecordingMessenger().Clear();
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&input, "IInput");
        registry->RegisterObject(&audio, "IAudio");
        registry->RegisterObject(&sound, "I3DAudio");
        registry->RegisterObject(&tasks, "ITaskMgr");

        world = std::make_unique<testserver::WorldScript>(World());
        world->Install(&script);
        server = std::make_unique<testserver::TestGameServer>(script, 20000);
        ASSERT_TRUE(server->Start());
        ASSERT_EQ(1, client.Connect("127.0.0.1", server->Port()));

        res = std::make_unique<clGameRes>();
        ASSERT_EQ(1, res->InitAllResource());
        res->SetOwnPlayerId(kOwnId);
        std::snprintf(res->m_PlayerData.m_Info.m_szName, sizeof res->m_PlayerData.m_Info.m_szName, "Hero2");
        res->m_PlayerData.m_Info.m_btSex = 1;
        auto stand = std::make_unique<MapUIStandIn>();
        ui = stand.get();
        scene = std::make_unique<clMainGameRender>(std::move(stand));
        BeforeScene();
        if (makeScene) {
            ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), res.get(), &client}));
        }
    }
    void TearDown() override {
        scene.reset();
        res.reset();
        for (const std::string& l : report().lines())
            if (l.find("图片资源没有释放") != std::string::npos)
                ADD_FAILURE() << l;
        client.Close();
        if (server)
            server->Stop();
        ShellUiFixture::TearDown();
    }

    // One frame of the scene.
    void Frame(int delta = 16) {
        Advance(unsigned(delta));
        scene->Render(frame(), int(Now()), delta);
    }
    // Frames until done, within five seconds.
    bool FramesUntil(const std::function<bool()>& done, int delta = 16) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame(delta);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A server record as if it had just arrived.
    void Feed(const testserver::Record& r) {
        const std::string bytes = testserver::EncodeFrame(r.type, r.bytes);
        ASSERT_EQ(1, client.OnReceive(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size())));
    }
    // An input event as the event manager hands it over.
    int Event(uint32_t eventClass, uint32_t code, intptr_t param, int flags = 0) {
        if (scene->OnEvent(eventClass, code, param, flags) == 1)
            return 1;
        const ekEvent e{eventClass, code, param, flags, nullptr};
        return scene->OnSubscribedEvent(&e);
    }
    int Mouse(uint32_t code, int x, int y, int flags = 0) {
        return Event(kEventMouse, code, intptr_t(wsPackPoint(x, y)), flags);
    }

    // The loader's next (8, 150) or (8, 151), waited for.
    ekEvent WaitForLoader() {
        for (int tries = 0; tries < 500; ++tries) {
            const std::vector<ekEvent> posted = tasks.logic.WaitForPosts(m_nLoaderSeen + 1, 10);
            for (size_t i = m_nLoaderSeen; i < posted.size(); ++i) {
                const ekEvent& e = posted[i];
                if (e.eventClass == kEventMain && (e.code == kMainMapLoaded || e.code == kMainMapLoadFailed)) {
                    m_nLoaderSeen = i + 1;
                    return e;
                }
            }
        }
        ADD_FAILURE() << "the loader posted nothing";
        return ekEvent{};
    }
    // The world entry with map 1 (music 2), the map swapped in and the own
    // player's record on it at (x, y).
    void EnterMap(int x = kStartX, int y = kStartY) {
        scene->Enter(kStepRoleSel);
        static SWorldEntryBlock block;
        block = SWorldEntryBlock{{samplefolder::kSampleMapId, uint32_t(samplefolder::kMapMusicId), 0, 0, 0}, 0};
        ASSERT_EQ(0, Event(kEventMain, kMainEnterWorld, reinterpret_cast<intptr_t>(&block)));
        const ekEvent loaded = WaitForLoader();
        ASSERT_EQ(uint32_t(kMainMapLoaded), loaded.code);
        scene->OnSubscribedEvent(&loaded);
        Feed(testserver::OwnPlayerRecord(kOwnId, uint32_t(x), uint32_t(y), 1, "Hero2"));
        Frame();
        ASSERT_GE(scene->GetOwnIndex(), 0);
    }
    GamePlayer& Players() { return res->m_GamePlayer; }
    GameNpc& Npcs() { return res->m_GameNpc; }
    // Another player standing at (x, y) on the map; its record index.
    int AddPlayer(uint32_t id, float x, float y, const char* name = "Other") {
        auto* actor = new ekPlayerObj();
        EXPECT_EQ(1, actor->Initialize(1, &res->m_PlayerModels[1]));
        actor->SetPosition(x, y);
        actor->SetSpeed(160);
        const int index = Players().AddPlayer(name, id, 0, actor);
        EXPECT_GE(index, 0);
        return index;
    }
    // A figure of the sample's unit at (x, y) of that kind (1 NPC, 3
    // companion); its record index.
    int AddNpc(int64_t id, float x, float y, int kind = GameNpc::kKindNpc, const char* name = "Npc") {
        auto* actor = new ekUnitObj();
        EXPECT_EQ(1, actor->Initialize(res.get(), 0));
        actor->SetPosition(x, y);
        const int index = Npcs().AddNpc(id, name, actor, kind);
        EXPECT_GE(index, 0);
        return index;
    }
    ekPlayerObj* Own() { return Players().GetActor(scene->GetOwnIndex()); }

    // The requests the server received since the last call: a marker goes
    // out last, so all of them are in once it is.
    std::vector<testserver::Record> Requests() {
        testserver::Record marker{kMarker, "end"};
        unsigned char bytes[8] = {'e', 'n', 'd'};
        client.SendPacket(bytes, kMarker, 3);
        for (size_t want = m_nSeen + 1; server->WaitForRecords(want, 5000); ++want)
            if (server->Received().back().type == kMarker)
                break;
        const std::vector<testserver::Record> all = server->Received();
        std::vector<testserver::Record> got;
        for (size_t i = m_nSeen; i < all.size(); ++i)
            if (all[i].type != kMarker)
                got.push_back(all[i]);
        m_nSeen = all.size();
        return got;
    }
    // (class, code, param) of what was posted since the last call, the
    // loader's events left out.
    std::vector<std::vector<intptr_t>> TakePosted() {
        std::vector<std::vector<intptr_t>> out;
        const std::vector<ekEvent> posted = tasks.logic.WaitForPosts(0, 0);
        for (; m_nTaken < posted.size(); ++m_nTaken) {
            const ekEvent& e = posted[m_nTaken];
            if (e.eventClass == kEventMain && (e.code == kMainMapLoaded || e.code == kMainMapLoadFailed))
                continue;
            out.push_back({intptr_t(e.eventClass), intptr_t(e.code), e.param});
        }
        return out;
    }

    FakeInput input;
    FakeAudio audio;
    SilentSound sound;
    SceneTasks tasks;
    testserver::Script script;
    std::unique_ptr<testserver::WorldScript> world;
    std::unique_ptr<testserver::TestGameServer> server;
    CKelGameClient client{64, 5, 4096, 4096};
    std::unique_ptr<clGameRes> res;
    MapUIStandIn* ui = nullptr;
    std::unique_ptr<clMainGameRender> scene;
    bool makeScene = true;

private:
    size_t m_nLoaderSeen = 0;
    size_t m_nSeen = 0;
    size_t m_nTaken = 0;
};

}  // namespace maintest
