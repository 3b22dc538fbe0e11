// What the start-up does around the engine: the client folder, "config.ini"
// out of "Game.Data", the order the archives are mounted in, the settings it
// reads and the window title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekFile.h"
#include "client/app/clGameRes.h"
#include "client/app/ClientStartup.h"
#include "client/shell/core/Volume.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ClientFolder, IsWhatComesBeforeTheLastSlashAndFitsItsBuffer) {
    std::string folder;
    // The split is at the last slash, which is left out of the result. A bare name holds no slash
    // and therefore has no folder, so the call returns false.
    ASSERT_TRUE(ClientFolderOf("/opt/game/Tarnwick", &folder));
    EXPECT_EQ("/opt/game", folder);
    EXPECT_FALSE(ClientFolderOf("Tarnwick", &folder));
    const std::string longest = "/" + std::string(1013, 'a') + "/Tarnwick";  // 1023 characters
    // The folder is the slash plus 1013 letters, 1014 in all. One character more makes the path
    // 1024 long and is refused although its folder is unchanged, so the limit counts the whole
    // path.
    EXPECT_TRUE(ClientFolderOf(longest, &folder));
    EXPECT_EQ(1014u, folder.size());
    EXPECT_FALSE(ClientFolderOf(longest + "2", &folder));
}

// The whole file through the file object, or "" when it cannot be opened.
std::string ReadThrough(const char* name) {
    ekFile file;
    if (!file.Open(name, 1))
        return "";
    // Sized before the read, because Read writes straight into the string's own storage.
    std::string bytes(size_t(file.GetSize()), '\0');
    file.Read(bytes.data(), int(bytes.size()));
    return bytes;
}

std::string Archive(const ektest::TempDir& dir, const std::string& name, const std::vector<ekArchiveItem>& items) {
    const std::string path = dir.file(name);
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_EQ(1, ekWriteArchive(path.c_str(), items));
    return path;
}

TEST(ConfigCopy, AMissingConfigComesOutOfGameData) {
    ektest::TempDir dir(true);
    const std::string config = "[screen]\r\nwidth = 1024\r\n";
    Archive(dir, "Game.Data", {{"config.ini", config}});
    EXPECT_TRUE(CopyConfigFromGameData());
    EXPECT_EQ(config, dir.read("config.ini"));

    // One that exists is kept as it is.
    dir.write("config.ini", "mine");
    // False means that no copy was made, not that the config is missing.
    EXPECT_FALSE(CopyConfigFromGameData());
    EXPECT_EQ("mine", dir.read("config.ini"));
}

TEST(ConfigCopy, NothingToCopyFromLeavesNoFile) {
    ektest::TempDir dir(true);
    EXPECT_FALSE(CopyConfigFromGameData());
    // Second way to fail: Game.Data is there but holds no config.ini.
    Archive(dir, "Game.Data", {{"ResLib\\gamestring.txt", "A=1"}});
    EXPECT_FALSE(CopyConfigFromGameData());
    // A leftover empty file would count as an existing config and block every later copy.
    EXPECT_NE(0, access(dir.file("config.ini").c_str(), F_OK));
}

TEST(ArchiveMount, NewestPatchFirstThenUiThenGame) {
    ektest::TempDir dir(true);
    // The overlaps show the order: a.txt is in all four archives, b.txt in Patch1 and UI, c.txt in
    // UI and Game, d.txt in Game alone. Any two archives swapped in the order would change one of
    // the reads below.
    Archive(dir, "Patch1.Data", {{"a.txt", "patch1"}, {"b.txt", "patch1"}});
    Archive(dir, "Patch2.Data", {{"a.txt", "patch2"}});
    Archive(dir, "UI.Data", {{"a.txt", "ui"}, {"b.txt", "ui"}, {"c.txt", "ui"}});
    Archive(dir, "Game.Data", {{"a.txt", "game"}, {"c.txt", "game"}, {"d.txt", "game"}});
    dir.write("Patch9.Data/not an archive", "");  // a folder of that name is passed over

    ekArchive archives;
    MountClientArchives(archives);
    // ReadThrough passes just a name, so the file object finds the archives through this global
    // pointer.
    ekSetArchiveManager(&archives);
    EXPECT_EQ(4, archives.GetArchiveCount());
    EXPECT_EQ("patch2", ReadThrough("a.txt"));
    EXPECT_EQ("patch1", ReadThrough("b.txt"));
    EXPECT_EQ("ui", ReadThrough("c.txt"));
    EXPECT_EQ("game", ReadThrough("d.txt"));
    // The pointer must be cleared before the local archives object is destroyed, or later file
    // opens would follow a dangling pointer.
    ekSetArchiveManager(nullptr);
}

TEST(ArchiveMount, GameDataMayLieInTheParentFolder) {
    ektest::TempDir dir;
    Archive(dir, "Game.Data", {{"d.txt", "parent"}});
    // Writing this file also creates the client folder that chdir enters next.
    dir.write("client/UI.Data", "");  // not an archive: refused, nothing else changes
    ASSERT_EQ(0, chdir(dir.file("client").c_str()));
    ekArchive archives;
    MountClientArchives(archives);
    ekSetArchiveManager(&archives);
    EXPECT_EQ(1, archives.GetArchiveCount());
    EXPECT_EQ("parent", ReadThrough("d.txt"));
    ekSetArchiveManager(nullptr);
    // The working folder belongs to the whole process, so it is moved out of the temp folder
    // before dir is destroyed.
    ASSERT_EQ(0, chdir("/"));
}

class StartupSettingsTest : public ::testing::Test {
protected:
    // Volumes and report level live outside the fixture and would carry over into the next test.
    // Config is released here, while dir still exists, since members are destroyed after TearDown.
    void TearDown() override {
        SetMusicVolume(0);
        SetEffectVolume(0);
        ekSetReportLevel(50);
        if (config)
            config->Release();
    }

    // Runs the start-up reading on the given config text. A second call in one test replaces
    // config but keeps resources, so values from the first call can still be seen there.
    StartupSettings Read(const std::string& text, const char* commandLine = "") {
        dir.write("config.ini", text);
        if (config)
            config->Release();
        config = new ekSysConfig;
        EXPECT_EQ(1, config->Open("config.ini", 1));
        EXPECT_EQ(1, config->Load());
        StartupSettings settings;
        ReadStartupSettings(config, commandLine, resources, &settings);
        return settings;
    }

    ektest::TempDir dir{true};
    ekSysConfig* config = nullptr;
    clGameRes resources;
};

TEST_F(StartupSettingsTest, ScreenAndServerName) {
    const StartupSettings s = Read("[NET]\r\nservername = 一区\r\n[screen]\r\nwidth = 1024\r\nheight = 768\r\n");
    EXPECT_EQ("一区", s.serverName);
    EXPECT_EQ(1024, resources.m_nScreenWidth);
    EXPECT_EQ(768, resources.m_nScreenHeight);
    EXPECT_EQ(0, s.fullScreen);
    // Missing keys leave what was there.
    Read("[screen]\r\nwidth = 640\r\n");
    EXPECT_EQ(640, resources.m_nScreenWidth);
    EXPECT_EQ(768, resources.m_nScreenHeight);
}

TEST_F(StartupSettingsTest, AScreenSizeBelowOneFallsBackTo800By600) {
    // Has to exist before Read, which is when the messages are issued.
    ektest::ReportCapture report;
    Read("[screen]\r\nwidth = 0\r\nheight = -600\r\n");
    EXPECT_EQ(800, resources.m_nScreenWidth);
    EXPECT_EQ(600, resources.m_nScreenHeight);
    EXPECT_TRUE(report.has("config.ini: [screen] \"width\" = 0 cannot be used; 800 it is"));
    EXPECT_TRUE(report.has("config.ini: [screen] \"height\" = -600 cannot be used; 600 it is"));
    Read("[screen]\r\nwidth = 640\r\nheight = 480\r\n");
    EXPECT_EQ(640, resources.m_nScreenWidth);
    EXPECT_EQ(480, resources.m_nScreenHeight);
    // Past what a display holds, or past an int: refused the same way,
    // never wrapped into a size that would be allocated.
    Read("[screen]\r\nwidth = 100000\r\nheight = 99999999999\r\n");
    EXPECT_EQ(800, resources.m_nScreenWidth);
    EXPECT_EQ(600, resources.m_nScreenHeight);
    EXPECT_TRUE(report.has("config.ini: [screen] \"width\" = 100000 cannot be used; 800 it is"));
    // 99999999999 does not fit an int and arrives as the largest one, 2147483647, which is the
    // number reported. Wrapped to 32 bits it would have been 1215752191.
    EXPECT_TRUE(report.has("config.ini: [screen] \"height\" = 2147483647 cannot be used; 600 it is"));
}

TEST_F(StartupSettingsTest, FullScreenOnlyForExactlyOne) {
    // 2 and -1 would pass a plain non-zero test. The first pair spells out its type because the
    // braces after it take theirs from it.
    for (auto [value, expected] : {std::pair{"1", 1}, {"2", 0}, {"-1", 0}, {"0", 0}})
        EXPECT_EQ(expected, Read(std::string("[screen]\r\nfullscreen = ") + value + "\r\n").fullScreen) << value;
}

TEST_F(StartupSettingsTest, VolumesAndTheSilentSwitches) {
    Read("[sound]\r\nmusicvol = -500\r\nsfxvol = -700\r\n");
    EXPECT_EQ(-500, GetMusicVolume());
    EXPECT_EQ(-700, GetEffectVolume());
    // nosound stands before any section header. It overrides sfxvol with -10000 and leaves the
    // music at -500.
    Read("nosound = 1\r\n[sound]\r\nmusicvol = -500\r\nsfxvol = -700\r\n");
    EXPECT_EQ(-500, GetMusicVolume());
    EXPECT_EQ(-10000, GetEffectVolume());
    // The value of a switch counts, not its presence: nosound = 0 lets sfxvol through again.
    Read("nomusic = 1\r\nnosound = 0\r\n[sound]\r\nmusicvol = -500\r\nsfxvol = -700\r\n");
    EXPECT_EQ(-10000, GetMusicVolume());
    EXPECT_EQ(-700, GetEffectVolume());
}

TEST_F(StartupSettingsTest, DebugLevelAndDestinationReachTheLog) {
    ekSetReportFilename("client.log");
    Read("[debug]\r\ndebuglevel = 10\r\ndebugdest = 1\r\n");
    // The level is a lower bound that is itself included: 10 is kept, 9 is dropped.
    ekReport(10, "kept");
    ekReport(9, "dropped");
    Read("[debug]\r\ndebugdest = 0\r\n");
    ekReport(10, "silenced");
    const std::string log = dir.read("client.log");
    EXPECT_NE(std::string::npos, log.find("Information: kept"));
    EXPECT_EQ(std::string::npos, log.find("dropped"));
    EXPECT_EQ(std::string::npos, log.find("silenced"));
}

TEST_F(StartupSettingsTest, ServerChosenOnTheCommandLine) {
    dir.write("ServerList.csv", "7,10.0.0.7:9000,10.0.0.8:9100,七区,a,b,c\n");
    ektest::ReportCapture report;
    // Row 7 replaces the loaded values: servername comes from the fourth column, serverport from
    // the first address, 9000 and not 9100.
    Read("[NET]\r\nservername = old\r\nserverport = 8484\r\n", "/id = 7");
    char text[260];
    ASSERT_EQ(1, config->GetString("NET", "servername", text, sizeof text));
    EXPECT_STREQ("七区", text);
    ASSERT_EQ(1, config->GetString("NET", "serverport", text, sizeof text));
    EXPECT_STREQ("9000", text);

    // The list has no row 8, so an error is reported and the name from config.ini stays.
    Read("[NET]\r\nservername = old\r\n", "/ID=8");
    EXPECT_TRUE(report.has("Error: 解析服务器参数错误,正在使用上一次的配置登录..."));
    ASSERT_EQ(1, config->GetString("NET", "servername", text, sizeof text));
    EXPECT_STREQ("old", text);
}

// __DATE__ pads a day below ten with a blank, so the pattern at the end accepts a blank as the
// day's first character.
TEST(WindowTitle, GameNameServerInParenthesesAndTheBuildDate) {
    EXPECT_EQ("风之谷(一区)--Mar 27 2008", MakeWindowTitle("风之谷", "一区", "Mar 27 2008"));
    // Without a server name the parentheses go too.
    EXPECT_EQ("风之谷--Mar 27 2008", MakeWindowTitle("风之谷", "", "Mar 27 2008"));
    // The build's own date has that form.
    EXPECT_TRUE(std::regex_match(std::string(__DATE__), std::regex("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}")));
}

}  // namespace
