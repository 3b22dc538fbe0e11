// A game-step controller over the real engine, with recording parts.
//
// Each test gets, in a temporary folder that is the current directory:
//   - a task manager started from a "config.ini" naming the device
//     plug-ins (plus whatever the test adds before SetUp ends), with a fake
//     main window and a message queue that counts the pumps and can answer
//     one of them with a quit;
//   - a registry that records what is published and can refuse chosen
//     interfaces or hide chosen objects;
//   - a GameStep whose scenes, resources and battle images record every call
//     into one trace, with the plug-in loads and the pumps;
//   - a string table with the keys the controller shows;
//   - captured message boxes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ekRegistry.h"
#include "client/app/GameStep.h"
#include "engine/core/ekTaskMgr.h"
#include "engine/image/ekCursor.h"
#include "platform/MessageBox.h"
#include "platform/window/Message.h"
#include "tests/client/shell/ClientFolder.h"
#include "tests/engine/EngineHost.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/window/FakeWindow.h"

namespace gstest {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Every Peek that finds the queue empty ends one pump; pump quitAt (from 1)
// is answered with a quit instead.
class PumpQueue final : public platform::MessageQueue {
public:
    bool Peek(platform::Message* message) override {
        if (quitAt > 0 && pumps + 1 == quitAt) {
            quitAt = 0;
            message->type = platform::MessageType::kQuit;
            return true;
        }
        if (m_queue.Peek(message))
            return true;
        ++pumps;
        Trace().push_back("pump");
        return false;
    }
    void Post(const platform::Message& message) override { m_queue.Post(message); }

    int pumps = 0;
    int quitAt = 0;

private:
    platform::FakeMessageQueue m_queue;
};

class RecordingScene final : public IGameScene, public IVideoTask, public IEventHandle {
public:
    explicit RecordingScene(std::string name) : name(std::move(name)) {}

    IVideoTask* GetRenderSink() override { return this; }
    IEventHandle* GetEventHandle() override { return this; }
    int Init(ITaskMgr*, const SceneContext& c) override {
        Note("Init");
        context = c;
        return initResult;
    }
    void Enter(int previous) override { Note("Enter " + std::to_string(previous)); }
    void Leave(int next) override { Note("Leave " + std::to_string(next)); }
    void ReleaseScene() override { Note("Release"); }

    int AddRef() override { return ++refs; }
    int Release() override { return --refs; }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    void Render(ekPixelBuffer*, int, int) override {}
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent* e) override {
        received.push_back({e->eventClass, e->code});
        if (onSubscribed)
            onSubscribed(*e);
        return 0;
    }

    void Note(const std::string& what) { Trace().push_back(name + "." + what); }

    std::string name;
    int initResult = 1;
    int refs = 1;
    SceneContext context{};
    std::vector<std::pair<uint32_t, uint32_t>> received;
    // Sees each subscribed event too, while it is handled.
    std::function<void(const ekEvent&)> onSubscribed;
};

class RecordingResources final : public IGameResources {
public:
    RecordingResources() : cursor(new ekCursor) {}
    ~RecordingResources() override { cursor->Release(); }

    int InitAllResource() override { return Note("resources init"), initResult; }
    int LoadGameImages(wsWndMgr*) override { return Note("resources images"), imagesResult; }
    void ReleaseGameImages() override { Note("resources release images"); }
    void CheckRelease() override { Note("resources check"); }
    void ResetPlayers() override { Note("resources reset players"); }
    void CreatePlayerBuffs() override { Note("buffs"); }
    void FreePlayerBuffs() override { Note("buffs freed"); }
    void Release() override {
        Note("resources release");
        if (throwOnRelease)
            throw std::runtime_error("release");
    }
    ekCursor* GetCursor() override { return cursor; }

    void Note(const char* what) { Trace().push_back(what); }

    ekCursor* cursor;
    int initResult = 1;
    int imagesResult = 1;
    bool throwOnRelease = false;
};

class CapturedBoxes final : public platform::MessageBoxBackend {
public:
    CapturedBoxes() : m_previous(platform::setMessageBoxBackend(this)) {}
    ~CapturedBoxes() override { platform::setMessageBoxBackend(m_previous); }
    platform::MessageAnswer show(const std::string& title, const std::string& text,
                                 platform::MessageButtons) override {
        shown.push_back(title + "|" + text);
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::string> shown;

private:
    platform::MessageBoxBackend* m_previous;
};

// The plug-in that the loader refuses (empty: none).
inline std::string& RefusedPlugin() {
    static std::string name;
    return name;
}

inline int RecordingLoader(const char* name) {
    Trace().push_back(std::string("load ") + name);
    return RefusedPlugin() == name ? 0 : ekLoadLib(name);
}

class GameStepFixture : public ::testing::Test {
protected:
    // Extra "config.ini" lines a test wants; read by SetUp.
    virtual std::string ExtraConfig() const { return ""; }
    // Lets a test put real parts in place of the recording ones.
    virtual void ChooseParts(GameStepParts&) {}

    void SetUp() override {
        Trace().clear();
        RefusedPlugin().clear();
        queue.pumps = queue.quitAt = 0;
        boxes.shown.clear();
        dir.write("config.ini", ektest::DeviceConfig(800, 600) + ExtraConfig());
        for (const ekArchiveItem& image : clientfolder::StartupImages()) {
            std::string path = image.name;
            std::replace(path.begin(), path.end(), '\\', '/');
            dir.write(path, image.bytes);
        }
        dir.write("ResLib/gamestring.txt",
                  "STR_FONT_NAME=宋体\nSTR_RES_LOST=资源丢失\nSTR_FREE_ERROR=释放出错 %d\n");
        registry = std::make_unique<ektest::RecordingRegistry>();
        taskMgr = new ekTaskMgr;
        taskMgr->SetModuleFolder(dir.path().c_str());
        taskMgr->SetMessageQueue(&queue);
        taskMgr->SetSleep([](uint32_t) {});
        ASSERT_EQ(1, taskMgr->Init("", 1, 1, 0));
        ASSERT_EQ(1, taskMgr->SetWindow(&window, &window, 1));
        logic = taskMgr->GetLogicTask();

        GameStepParts parts;
        auto make = [](const char* name, RecordingScene*& keep) {
            auto scene = std::make_unique<RecordingScene>(name);
            keep = scene.get();
            return scene;
        };
        parts.login = make("Login", login);
        parts.roleSel = make("RoleSel", roleSel);
        parts.main = make("Main", mainScene);
        parts.fight = make("Fight", fight);
        auto res = std::make_unique<RecordingResources>();
        resources = res.get();
        parts.resources = std::move(res);
        parts.loadFightTargetImages = [this](wsWndMgr*) {
            Trace().push_back("fight images");
            return fightImagesResult;
        };
        parts.freeFightTargetImages = [] { Trace().push_back("fight images freed"); };
        ChooseParts(parts);
        step = std::make_unique<GameStep>(std::move(parts));
        step->SetPluginLoader(&RecordingLoader);
        Trace().clear();
    }

    void TearDown() override {
        step.reset();
        if (logic)
            logic->Release();
        taskMgr->Exit();
        taskMgr->Release();
        registry->Drop();
        registry.reset();
    }

    // Init, then the turn of the main loop that enters the login.
    void StartAtLogin() {
        ASSERT_EQ(1, step->Init(taskMgr));
        logic->Update(0);
        ASSERT_EQ(kStepLogin, step->GetCurrentStep());
        Trace().clear();
    }

    // The step event as the scenes post it, dispatched at once.
    void Switch(int to) { logic->SendEvent(kEventGameStep, 1, to, 0, nullptr); }

    bool HasSink(const char* name) {
        ITask* task = taskMgr->FindTask("default");
        IVideoTask* sink = static_cast<IFrameTask*>(task)->FindSink(name);
        task->Release();
        if (sink)
            sink->Release();
        return sink != nullptr;
    }

    std::unique_ptr<ektest::RecordingRegistry> registry;
    ektest::TempDir dir{true};
    ektest::ReportCapture report;
    CapturedBoxes boxes;
    PumpQueue queue;
    platform::FakeWindow window;
    ekTaskMgr* taskMgr = nullptr;
    ILogicTask* logic = nullptr;
    RecordingScene* login = nullptr;
    RecordingScene* roleSel = nullptr;
    RecordingScene* mainScene = nullptr;
    RecordingScene* fight = nullptr;
    RecordingResources* resources = nullptr;
    int fightImagesResult = 1;
    std::unique_ptr<GameStep> step;
};

}  // namespace gstest
