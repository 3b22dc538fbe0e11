// The scripted run of the client, as the run command starts it where there
// is no display: the program in a client folder, started through the
// updater's side (runclient) under SDL's offscreen driver against the test
// server's role script. It logs in, renames the role the server asks
// about, enters the world, quits with 0 and leaves a PNG of each scene.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/client/shell/ClientFolder.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/testserver/RoleScript.h"

namespace {

// Sets a variable for the test's life.
class Variable {
public:
    Variable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~Variable() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// A client folder with the scripted player beside the program.
void BuildFolder(const ektest::TempDir& dir) {
    ASSERT_EQ(0, mkdir(dir.file("run").c_str(), 0700));
    ASSERT_EQ(0, mkdir(dir.file("frames").c_str(), 0700));
    dir.write("client/.keep", "");
    clientfolder::Build(dir.file("client"));
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(ektest::programFolder()) / "scriptedrun", dir.file("client/scriptedrun"));
}

TEST(ScriptedRun, LogsInRenamesEntersAndWritesEachScene) {
    ektest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(BuildFolder(dir));
    namespace fs = std::filesystem;

    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(2);
    settings.roles[1].newNameRequired = 1;
    testserver::RoleScript roles(settings);
    testserver::Script script;
    roles.Install(&script);
    testserver::TestGameServer server(script, 60000);
    ASSERT_TRUE(server.Start());
    dir.write("client/config.ini", clientfolder::Config() + "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " +
                                       std::to_string(server.Port()) + "\r\n");

    // The software renderer: a GL driver adds nothing to a headless run but
    // leaks of its own.
    const Variable video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "dummy"),
        renderer("SDL_RENDER_DRIVER", "software"), acceleration("SDL_FRAMEBUFFER_ACCELERATION", "0"),
        runtime("XDG_RUNTIME_DIR", dir.file("run")), config("XDG_CONFIG_HOME", dir.file("config")),
        frames("TARNWICK_DUMP_DIR", dir.file("frames")), password("TARNWICK_PASSWORD", "pw12");
    const int code = ektest::runProgram({ektest::programFolder() + "/runclient", dir.file("client"), "--program",
                                         "scriptedrun", "--role", "Hero2", "--new-name", "Renamed", "--timeout", "60"},
                                        dir.file("output.txt"));
    const std::string output = dir.read("output.txt");
    ASSERT_EQ(0, code) << output << dir.read("client/client.log");
    EXPECT_NE(std::string::npos, output.find("scripted run: reached the world")) << output;

    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.file("frames")))
        written.insert(entry.path().filename().string());
    for (const char* scene : {"01-Login.png", "02-RoleSel.png", "03-RoleSel-list.png", "04-Main.png", "05-World.png"})
        EXPECT_EQ(1u, written.count(scene)) << scene << " in " << ::testing::PrintToString(written);

    ASSERT_EQ(1u, roles.Enters().size());
    EXPECT_EQ(1002u, roles.Enters()[0].id);
    EXPECT_EQ("Renamed", roles.Enters()[0].newName);
    EXPECT_EQ("pw12", roles.Enters()[0].who.password);
    for (const std::string& line : roles.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    server.Stop();
}

// The idle measure: no log-in, a fixed number of frames of the log-in
// scene timed, its figures printed, exit 0, and nothing sent to the server.
TEST(ScriptedRun, IdleTimesTheLogInSceneAndQuits) {
    ektest::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(BuildFolder(dir));
    testserver::Script script;
    script.keepRecords = true;
    testserver::TestGameServer server(script, 60000);
    ASSERT_TRUE(server.Start());
    dir.write("client/config.ini", clientfolder::Config() + "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " +
                                       std::to_string(server.Port()) + "\r\n");
    const Variable video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "dummy"),
        runtime("XDG_RUNTIME_DIR", dir.file("run")), config("XDG_CONFIG_HOME", dir.file("config"));
    const int code = ektest::runProgram({ektest::programFolder() + "/runclient", dir.file("client"), "--program",
                                         "scriptedrun", "--idle", "20", "--timeout", "60"},
                                        dir.file("output.txt"));
    const std::string output = dir.read("output.txt");
    ASSERT_EQ(0, code) << output << dir.read("client/client.log");
    EXPECT_NE(std::string::npos, output.find("scripted run: idle 20 frames in ")) << output;
    EXPECT_NE(std::string::npos, output.find("% of a core, peak memory ")) << output;
    EXPECT_EQ(std::string::npos, output.find("log-in as")) << output;
    EXPECT_TRUE(server.Received().empty());
    server.Stop();
}

}  // namespace
