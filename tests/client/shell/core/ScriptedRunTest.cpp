// The scripted run of the client, as the run command starts it where there
// is no display: the program in a client folder, started through the
// updater's side (runclient) under SDL's offscreen driver against the test
// server's role script. It logs in, renames the role the server asks
// about, enters the world, quits with 0 and leaves a PNG of each scene;
// the login scene's music reaches SDL's disk audio file of the media
// plug-in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "tests/client/shell/ClientFolder.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tone.h"
#include "tools/samplefolder/SampleFolder.h"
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

TEST(ScriptedRun, LogsInRenamesEntersAndWritesEachScene) {
    ektest::TempDir dir;
    ASSERT_EQ(0, mkdir(dir.file("run").c_str(), 0700));
    ASSERT_EQ(0, mkdir(dir.file("frames").c_str(), 0700));
    dir.write("client/.keep", "");
    clientfolder::Build(dir.file("client"));
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(ektest::programFolder()) / "scriptedrun", dir.file("client/scriptedrun"));

    testserver::RoleSettings settings;
    settings.roles = testserver::SampleRoles(2);
    settings.roles[1].newNameRequired = 1;
    testserver::RoleScript roles(settings);
    testserver::Script script;
    roles.Install(&script);
    testserver::TestGameServer server(script, 60000);
    ASSERT_TRUE(server.Start());
    dir.write("client/config.ini", clientfolder::Config() + "nomusic = 0\r\n[NET]\r\nserverip = 127.0.0.1\r\nserverport = " +
                                       std::to_string(server.Port()) + "\r\n");
    for (const ekArchiveItem& music : samplefolder::MusicFiles()) {
        std::string name = music.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write("client/" + name, music.bytes);
    }

    // The software renderer: a GL driver adds nothing to a headless run but
    // leaks of its own.
    const Variable video("SDL_VIDEODRIVER", "offscreen"), audio("SDL_AUDIODRIVER", "disk"),
        audioFile("SDL_DISKAUDIOFILE", dir.file("audio")),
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

    // The login tone, in the media plug-in's device file (stereo frames
    // at the music's rate).
    const std::string raw = dir.read("audio.cinevox");
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_GT(samples.size(), size_t(samplefolder::kMusicRate / 4)) << "no music was played";
    EXPECT_GT(ektest::ToneLevel(samples, 0, 2, samplefolder::kLoginToneHz, samplefolder::kMusicRate), 500);

    ASSERT_EQ(1u, roles.Enters().size());
    EXPECT_EQ(1002u, roles.Enters()[0].id);
    EXPECT_EQ("Renamed", roles.Enters()[0].newName);
    EXPECT_EQ("pw12", roles.Enters()[0].who.password);
    for (const std::string& line : roles.Lines())
        EXPECT_EQ(std::string::npos, line.find("bad")) << line;
    server.Stop();
}

}  // namespace
