// The login scene on a headless desktop, with recorders for what it
// reaches: a task manager whose event manager keeps what is posted, the
// settings file "config.ini" of the test's folder, a music object, a
// launcher, the resources' screen size and cursor, and the game client
// talking to the test server, which checks every log-in record.
//
// Input reaches the scene as the event manager hands it over: Event() to
// its OnEvent first and, when not consumed, to its subscribed handler;
// Deliver() passes on what was posted to the scene's own events.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/shell/core/IGameResources.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/login/LoginDlg.h"
#include "client/login/clGameLoginRender.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/image/ekCursor.h"
#include "include/IAudio.h"
#include "platform/Launcher.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tests/client/shell/StubResources.h"
#include "tools/devices/QuietAudio.h"
#include "tools/testserver/LoginScript.h"

namespace shelltest {

class RecordingAudio final : public ektest::Counted<devices::QuietAudio> {
public:
    IEngineObject* QueryInterface(int id, int version) override {
        if (id != ekInterfaceId("IPlay") || version != 1)
            return nullptr;
        AddRef();
        return this;
    }
    int PlayMusic(const char* name, int loop) override {
        music.push_back(std::string(name) + (loop ? " looping" : ""));
        return 0;
    }
    void Stop(int channel) override { stopped.push_back(channel); }

    std::vector<std::string> music;
    std::vector<int> stopped;
};

class RecordingLauncher final : public platform::Launcher {
public:
    long startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) override {
        started.push_back(program);
        startArguments = arguments;
        startFolder = folder;
        return 1;
    }
    bool openAddress(const std::string& address) override {
        opened.push_back(address);
        return platform::isWebAddress(address);
    }
    bool openFolder(const std::string&) override { return false; }

    std::vector<std::string> started, opened;
    std::vector<std::string> startArguments;
    std::string startFolder;
};

// What the scenes ask of the resources: the screen size and the cursor;
// for the role selection, looks through a table that adds 100 and the own
// player's id as it is set.
class SceneResources final : public shelltest::StubResources {
public:
    int GetLookPiece(int look) override { return look + 100; }
    void SetOwnPlayerId(uint32_t id) override { ownId = id; }

    int64_t ownId = -1;
};

// Connects without a connection: every send then fails.
class UnconnectedClient final : public CKelGameClient {
public:
    UnconnectedClient() : CKelGameClient(64, 5, 4096, 4096) {}

protected:
    int ConnectSocket(int, uint32_t, uint16_t) override { return 0; }
    bool StartReceiveThread() override { return true; }
};

class LoginSceneFixture : public ShellUiFixture {
protected:
    // "config.ini" before the scene starts; tests may change it first.
    virtual std::string Config() const {
        return "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " + std::to_string(server->Port()) +
               "\r\nservername = 测试服\r\n[LOGIN]\r\n[URL]\r\nreg = http://example.com/reg\r\npay = file:///etc/passwd\r\n";
    }
    virtual CKelGameClient& Client() { return client; }
    virtual bool WithAudio() const { return true; }

    void SetUp() override {
        ShellUiFixture::SetUp();
        testserver::AddLoginAnswer(&script, [this](testserver::Peer&, const testserver::LoginRequest& r) {
            std::lock_guard<std::mutex> guard(m_lock);
            logins.push_back(r);
        });
        server = std::make_unique<testserver::TestGameServer>(script, 10000);
        ASSERT_TRUE(server->Start());
        ASSERT_NO_FATAL_FAILURE(PublishConfig(Config()));
        if (WithAudio())
            ekGetRegistry()->RegisterObject(&audio, "IAudio");
        GetRecordingMessenger().Clear();
        PutImage("UIGame/UILogin/登录界面bg800", 800, 600, kBackground800);
        PutImage("UIGame/UILogin/登录界面bg1024", 1024, 768, kBackground1024);
        scene = std::make_unique<clGameLoginRender>();
        scene->SetLauncher(&launcher);
        ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), &resources, &Client()}));
        // As the first switch to the login enters it.
        scene->Enter(0);
        dlg = scene->GetLoginDlg();
    }
    void TearDown() override {
        scene.reset();
        if (server)
            server->Stop();
        ShellUiFixture::TearDown();
    }

    // An input event as the event manager gives it to the scene.
    void Event(uint32_t eventClass, uint32_t code, intptr_t param, int flags = 0) {
        if (scene->OnEvent(eventClass, code, param, flags) == 1)
            return;
        if (IsSubscribed(eventClass, code)) {
            const ekEvent e{eventClass, code, param, flags, nullptr};
            scene->OnSubscribedEvent(&e);
        }
    }
    void SceneKey(uint32_t code, int flags = 0) { Event(kEventKeyboard, code, intptr_t(code), flags); }
    void SceneClick(wsControl* c) {
        ASSERT_NE(nullptr, c);
        const ekRect& r = c->m_tWndRect;
        const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Event(kEventMouse, kLButtonDown, at);
        Event(kEventMouse, kLButtonUp, at);
    }
    // Hands what was posted for the scene's own events on to it.
    void Deliver() {
        for (; m_nDelivered < tasks.logic.posted.size(); ++m_nDelivered) {
            const ekEvent e = tasks.logic.posted[m_nDelivered];
            if (IsSubscribed(e.eventClass, e.code) && (!e.target || e.target == scene.get()))
                scene->OnSubscribedEvent(&e);
        }
    }
    static bool IsSubscribed(uint32_t eventClass, uint32_t code) {
        return (eventClass == kEventLogin && (code == 100 || code == 101)) ||
               (eventClass == kEventKeyboard && (code == wsKeyDown(0x1C) || code == wsKeyDown(0x9C))) ||
               (eventClass == kEventSystem && code == kSystemCloseRequest);
    }

    // Past the logo, as the player's Enter does it.
    void PastTheLogo() { SceneKey(wsKeyDown(kScanEnter)); }

    // The log-ins the server has checked so far.
    std::vector<testserver::LoginRequest> Logins() {
        std::lock_guard<std::mutex> guard(m_lock);
        return logins;
    }
    // The settings file as saved.
    std::string SavedConfig() const { return dir().read("config.ini"); }

    static constexpr uint16_t kBackground800 = 0x1082;
    static constexpr uint16_t kBackground1024 = 0x2945;

    testserver::Script script;
    std::unique_ptr<testserver::TestGameServer> server;
    std::mutex m_lock;
    std::vector<testserver::LoginRequest> logins;
    CKelGameClient client{64, 5, 4096, 4096};
    RecordingAudio audio;
    RecordingLauncher launcher;
    SceneResources resources;
    FakeTaskMgr tasks;
    std::unique_ptr<clGameLoginRender> scene;
    LoginDlg* dlg = nullptr;

private:
    size_t m_nDelivered = 0;
};

}  // namespace shelltest
