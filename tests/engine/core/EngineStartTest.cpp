// The engine object: reading "config.ini", loading the three device
// plug-ins, creating and publishing the devices.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/EngineFakes.h"
#include "tests/engine/EngineHost.h"
#include "engine/core/ekEngine.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/ReportCapture.h"

namespace {

// A configuration that cannot be opened for writing.
class ReadOnlyConfig final : public ektest::ForwardingConfig {
public:
    // A request to write fails and one to read is passed on, so Init has to try a second time,
    // read-only, to get anywhere.
    int Open(const char* path, int writable) override { return writable ? 0 : ForwardingConfig::Open(path, 0); }
    int Save() override { return 0; }
};

class EngineStart : public ::testing::Test {
protected:
    void TearDown() override {
        // The factory is a global setting and would otherwise hand the next test a ReadOnlyConfig.
        ekSetConfigFactory(nullptr);
        registry.Drop();
    }
    // Each call overwrites the file, so the cases of a loop can start from a configuration of
    // their own.
    std::string Config(const std::string& text) {
        dir.write("config.ini", text);
        return dir.file("config.ini");
    }
    ektest::TempDir dir{true};
    ektest::RecordingRegistry registry;
    ektest::ReportCapture report;
};

TEST_F(EngineStart, CreatesAndPublishesTheDevicesInOrder) {
    auto* engine = new ekEngine;
    // The temporary path string lives until the full expression ends, so the pointer stays valid
    // throughout Init.
    ASSERT_EQ(1, engine->Init(Config(ektest::DeviceConfig() + "[io]\r\nsearchpath = data\r\n").c_str()));
    const std::vector<std::string> expected = {"IDebugReport", "IClockTimer", "ISysConfig",
                                               "IVideo",       "IAudio",      "IInput"};
    // Compared as a whole list, so a changed order, a missing entry and an extra one all fail.
    EXPECT_EQ(expected, registry.published);
    ASSERT_NE(nullptr, engine->GetVideo());
    EXPECT_EQ(2, engine->GetInput()->GetVersion());
    // The configured path comes back with a backslash added to its end.
    EXPECT_STREQ("data\\", ekGetSearchPath());

    // The published entries are the engine's own objects.
    IEngineObject* video = registry.GetObject("IVideo");
    // Both sides are brought to the same base type, so the comparison is between addresses of the
    // same subobject. GetObject hands out a reference, which is given back right after.
    EXPECT_EQ(static_cast<IEngineObject*>(engine->GetVideo()), video);
    video->Release();
    IEngineObject* audio = registry.GetObject("IAudio");
    EXPECT_EQ(static_cast<IEngineObject*>(engine->GetAudio()), audio);
    audio->Release();
    EXPECT_EQ(0, engine->Reserved());
    // A result of 0 means that this was the last reference, so nothing started by Init still holds
    // the engine.
    EXPECT_EQ(0, engine->Release());
}

TEST_F(EngineStart, ReadOnlyConfigurationWarnsAndGoesOn) {
    ekSetConfigFactory([]() -> ISysConfig* { return new ReadOnlyConfig; });
    auto* engine = new ekEngine;
    ASSERT_EQ(1, engine->Init(Config(ektest::DeviceConfig()).c_str()));
    EXPECT_TRUE(report.has(
        "Warning: ekEngine init: Open config file(config.ini) as read only,modification won't be save!"));
    // The same number of entries as after a normal start: the warning costs no device.
    EXPECT_EQ(6u, registry.published.size());
    engine->Release();
}

TEST_F(EngineStart, FailuresReportAndPublishNothing) {
    struct Case {
        const char* config;
        const char* text;
    };
    // The rows fail at the video, audio and input driver in turn. The first has no videodriver
    // entry, hence the (null) in its message; the last puts a folder into the name, which is
    // refused although the keystrel driver exists.
    const Case cases[] = {
        {"audiodriver = cinevox\r\ninputdriver = keystrel\r\n",
         "Error: ekEngine init failed: ekLoadLib((null)) want to load videodriver but returned false!.error("},
        {"videodriver = screenix\r\naudiodriver = nosuchaudio\r\ninputdriver = keystrel\r\n",
         "Error: ekEngine init failed: ekLoadLib(nosuchaudio) want to load audiodriver but returned false!"},
        {"videodriver = screenix\r\naudiodriver = cinevox\r\ninputdriver = ..\\keystrel\r\n",
         "Error: ekEngine init failed: ekLoadLib(..\\keystrel) want to load inputdriver but returned false!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        report.clear();
        // Entries published in an earlier case must not count against this one.
        registry.published.clear();
        auto* engine = new ekEngine;
        EXPECT_EQ(0, engine->Init(Config(c.config).c_str()));
        // back() on an empty list is undefined, so the failure text checks for lines first.
        EXPECT_TRUE(report.has(c.text)) << (report.lines().empty() ? "" : report.lines().back());
        EXPECT_TRUE(registry.published.empty());
        // In the later rows the video driver had already loaded; a failed Init must still leave
        // neither a device nor a configuration behind. The engine object itself remains and needs
        // its Release.
        EXPECT_EQ(nullptr, engine->GetVideo());
        EXPECT_EQ(nullptr, engine->GetConfig());
        engine->Release();
    }
}

TEST_F(EngineStart, ModuleWithoutTheDeviceRowsFailsSilently) {
    // Everything loads, but no class row makes a video object.
    auto* engine = new ekEngine;
    EXPECT_EQ(0, engine->Init(Config("videodriver = ektestplug\r\naudiodriver = cinevox\r\n"
                                     "inputdriver = keystrel\r\n")
                                  .c_str()));
    // Other lines may appear; only one marked as an error breaks the test.
    for (const std::string& line : report.lines())
        EXPECT_EQ(std::string::npos, line.find("Error:")) << line;
    EXPECT_TRUE(registry.published.empty());
    engine->Release();
}

TEST_F(EngineStart, MissingConfigurationFails) {
    auto* engine = new ekEngine;
    ekSetConfigFactory([]() -> ISysConfig* { return new ReadOnlyConfig; });
    // The file does not exist, so the read-only attempt fails as well. The message names
    // config.ini whatever path was passed in.
    EXPECT_EQ(0, engine->Init(dir.file("absent.ini").c_str()));
    EXPECT_TRUE(report.has("Error: ekEngine init failed: Open config file(config.ini) returned false!"));
    engine->Release();
}

}  // namespace
