// The engine started over fake device plug-ins and shut down again: the
// order in which everything is let go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/ekEngine.h"
#include "engine/core/ekSysConfig.h"
#include "engine/core/ekTaskMgr.h"
#include "platform/DynamicModule.h"
#include "tests/support/window/FakeWindow.h"
#include "tests/engine/EngineFakes.h"
#include "tests/plugins/testdevices/TestDevices.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> g_log;
IEngineObject* g_clock = nullptr;  // borrowed: the registry keeps them alive
IEngineObject* g_report = nullptr;

void DeviceReleased(const char* className, int refsLeft) {
    g_log.push_back(std::string(className) + " " + std::to_string(refsLeft));
}

// The engine's configuration, telling which of its neighbours the engine
// has already let go when the configuration's turn comes.
class LoggingConfig final : public ektest::ForwardingConfig {
    void OnRelease(int n) override {
        std::string line = "config " + std::to_string(n);
        if (n > 0 && g_clock && g_report)
            line += " (clock " + std::to_string(g_clock->GetRefCount()) + ", report " +
                    std::to_string(g_report->GetRefCount()) + ")";
        g_log.push_back(line);
    }
};

class Noted final : public ektest::Counted<ITask> {
public:
    void RunTask(int, int) override {
        if (++turns == 2)
            logic->PostEvent(3, 1, 0, 0, nullptr);
    }
    ILogicTask* logic = nullptr;
    int turns = 0;
};

class Quiet final : public ektest::Counted<IEventHandle> {
public:
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent*) override { return 0; }
};

TEST(ShutDown, ReleasesEventsTasksEngineDevicesThenTheRegistry) {
    ASSERT_EQ(nullptr, ekGetRegistry());
    platform::ModuleHandle devices =
        platform::loadModule((ektest::programFolder() + "/ektestdevices.so").c_str());
    ASSERT_NE(nullptr, devices) << platform::moduleError();
    auto setLog = reinterpret_cast<void (*)(ekTestDeviceLog)>(platform::findSymbol(devices, EK_TESTDEVICES_SET_LOG));
    ASSERT_NE(nullptr, setLog);
    setLog(DeviceReleased);
    ekSetConfigFactory([]() -> ISysConfig* { return new LoggingConfig; });

    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    ektest::TempDir dir;
    dir.write("config.ini",
              "videodriver = ektestdevices\r\naudiodriver = ektestdevices.dll\r\ninputdriver = ektestdevices\r\n"
              "[screen]\r\nwidth = 64\r\nheight = 48\r\nbpp = 16\r\nfullscreen = 0\r\n");
    ektest::ReportCapture report;
    platform::FakeMessageQueue queue;
    platform::FakeWindow window{64, 48};

    auto* mgr = new ekTaskMgr;
    mgr->SetMessageQueue(&queue);
    mgr->SetModuleFolder(dir.path().c_str());
    mgr->SetSleep([](uint32_t) {});
    ASSERT_EQ(1, mgr->Init("", 1, 1, 0));
    ASSERT_EQ(1, mgr->SetWindow(&window, &window, 1));

    ILogicTask* logic = mgr->GetLogicTask();
    Quiet handler;
    handler.onRelease = [] { g_log.push_back("handler"); };
    logic->AddEvent(6, 1, &handler);
    Noted task;
    task.logic = logic;
    task.onRelease = [] { g_log.push_back("task"); };
    mgr->AddTask("noted", &task);
    logic->Release();

    mgr->Run();
    ASSERT_TRUE(report.has("Quit engine by required!"));
    ASSERT_EQ(2, task.turns);

    IICF* registry = ekGetRegistry();
    ASSERT_NE(nullptr, registry);
    g_clock = registry->GetObject("IClockTimer");
    g_report = registry->GetObject("IDebugReport");
    ASSERT_TRUE(g_clock && g_report);
    g_clock->Release();
    g_report->Release();

    g_log.clear();
    EXPECT_EQ(0, mgr->Exit());
    const std::vector<std::string> expected = {
        // The event manager lets its subscribers go first.
        "handler",
        // Tasks in insertion order: the frame task drops its video.
        "video 2",
        "task",
        // The engine: devices, then the clock, the configuration and its report.
        "audio 1",
        "input 1",
        "video 1",
        "config 1 (clock 1, report 2)",
        // Last the registry, whose published objects go in publishing order.
        "config 0",
        "video 0",
        "audio 0",
        "input 0",
    };
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(nullptr, ekGetRegistry());
    EXPECT_EQ(0, mgr->Release());

    setLog(nullptr);
    ekSetConfigFactory(nullptr);
    EXPECT_EQ(0, chdir(cwd));
}

}  // namespace
