// The Tarnwick program itself, run from a small client folder under SDL's
// dummy drivers: it starts, enters the login step and ends with exit code 0
// once its window is closed; a start-up that fails leaves no registry
// value; without the updater's leave it hands over to "Update.exe".
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/NamedMutex.h"
#include "tests/client/shell/ClientFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class TarnwickProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, mkdir(dir.file("run").c_str(), 0700));
        ASSERT_EQ(0, mkdir(dir.file("run/tarnwick").c_str(), 0700));
        dir.write("client/.keep", "");
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string Client(const std::string& name) const { return dir.file("client/" + name); }

    // Lets the client run as the updater would: "ovaso_run_client" is held.
    void AllowClient() {
        mutexes = std::make_unique<platform::LockFileMutexes>(dir.file("run/tarnwick"));
        ASSERT_TRUE(mutexes->createAndHold("ovaso_run_client"));
    }

    // preload: with the module that turns SIGUSR1 into a close. What the
    // program writes to stderr (the headless message boxes) goes to
    // "stderr.txt" beside the client folder.
    void Start(const std::vector<std::string>& arguments = {}, bool preload = true) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string item = *e;
            for (const char* drop : {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=",
                                     "DISPLAY=", "WAYLAND_DISPLAY=", "LD_PRELOAD=", "ASAN_OPTIONS="})
                if (item.rfind(drop, 0) == 0)
                    goto skip;
            env.push_back(item);
        skip:;
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                      "verify_asan_link_order=0");
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("XDG_RUNTIME_DIR=" + dir.file("run"));
        env.push_back("XDG_CONFIG_HOME=" + dir.file("config"));
        if (preload)
            env.push_back("LD_PRELOAD=" + ektest::programFolder() + "/ekclosesignal.so");

        const std::string program = Client("Tarnwick");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.file("client").c_str());
        posix_spawn_file_actions_addopen(&actions, 2, dir.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()));
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit code within the time; -1 when it did not end (it is killed).
    int WaitForExit(int seconds) {
        const auto end = Clock::now() + std::chrono::seconds(seconds) * ektest::kSlowBuildFactor;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    std::string Log() const { return Read(Client("client.log")); }

    static std::string Read(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return "";
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
        return text;
    }

    // True once the log holds text, within the time.
    bool WaitForLog(const std::string& text, int seconds) {
        const auto end = Clock::now() + std::chrono::seconds(seconds) * ektest::kSlowBuildFactor;
        while (Clock::now() < end) {
            if (Log().find(text) != std::string::npos)
                return true;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return Log().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Registry() const { return Read(dir.file("config/tarnwick/registry.ini")); }

    ektest::TempDir dir;
    std::unique_ptr<platform::LockFileMutexes> mutexes;
    pid_t pid = -1;
};

TEST_F(TarnwickProgram, ReachesTheLoginAndEndsWhenTheWindowCloses) {
    clientfolder::Build(dir.file("client"));
    AllowClient();
    Start({"/ID=1"});
    ASSERT_TRUE(WaitForLog("Information: GameStep::SetStep(1)", 60)) << Log();
    // The client folder was recorded once the start-up had succeeded.
    EXPECT_NE(std::string::npos, Registry().find("Path=" + dir.file("client"))) << Registry();

    ASSERT_EQ(0, kill(pid, SIGUSR1));
    EXPECT_EQ(0, WaitForExit(60)) << Log();
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Information: Quit engine by required!")) << log;
    // Whoever took an image (the escort marks of the player set among them)
    // gave it back before the image cache went.
    EXPECT_EQ(std::string::npos, log.find("图片资源没有释放")) << log;
    // "config.ini" came out of "Game.Data" and took the volumes at the end.
    const std::string config = Read(Client("config.ini"));
    EXPECT_NE(std::string::npos, config.find("videodriver = screenix.dll")) << config;
    EXPECT_NE(std::string::npos, config.find("musicvol = 0")) << config;
    EXPECT_NE(std::string::npos, config.find("sfxvol = 0")) << config;
}

TEST_F(TarnwickProgram, AFailedStartUpEndsAtOnceAndRecordsNothing) {
    clientfolder::Options options;
    options.leaveOut = {"pixelane"};
    clientfolder::Build(dir.file("client"), options);
    AllowClient();
    Start();
    EXPECT_EQ(0, WaitForExit(60)) << Log();
    EXPECT_NE(std::string::npos, Log().find("Error: Load plg pixelane.dll failed!")) << Log();
    EXPECT_EQ(std::string::npos, Log().find("GameStep::SetStep"));
    EXPECT_EQ("", Registry());
}

// Every start-up that cannot go on tells the player why in a box (headless:
// on stderr), also before the string table can be read.
TEST_F(TarnwickProgram, AStartUpThatFailsSaysWhy) {
    const std::string resources = "Some game files are missing or damaged.";
    const std::string devices = "The game could not start its display, sound or input.";
    const struct {
        const char* what;
        std::function<void(const std::string&)> damage;
        std::string box;
    } cases[] = {
        // The string table lives in "Game.Data"; "config.ini" stands beside it.
        {"damaged Game.Data",
         [this](const std::string& c) {
             std::filesystem::resize_file(c + "/Game.Data", 5000);
             dir.write("client/config.ini", clientfolder::Config());
         },
         "[Gorsewind] " + resources},
        {"damaged UI.Data", [](const std::string& c) { std::filesystem::resize_file(c + "/UI.Data", 5000); },
         "[Gorsewind] "},
        {"empty config.ini", [this](const std::string&) { dir.write("client/config.ini", ""); },
         "[Gorsewind] " + devices},
        {"a video driver that does not load",
         [this](const std::string&) {
             std::string config = clientfolder::Config();
             config.replace(config.find("screenix"), 8, "nothing");
             dir.write("client/config.ini", config);
         },
         "[Gorsewind] " + devices},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.file("client"));
        dir.write("client/.keep", "");
        clientfolder::Build(dir.file("client"));
        c.damage(dir.file("client"));
        AllowClient();
        Start();
        EXPECT_EQ(0, WaitForExit(60)) << Log();
        const std::string box = Read(dir.file("stderr.txt"));
        EXPECT_EQ(0u, box.find(c.box)) << box << Log();
        EXPECT_GT(box.size(), c.box.size() + 1) << box;
        EXPECT_EQ(std::string::npos, box.find("(null)")) << box;
        EXPECT_EQ(std::string::npos, Log().find("GameStep::SetStep"));
        mutexes.reset();
    }
}

TEST_F(TarnwickProgram, WithoutTheUpdatersLeaveItStartsTheUpdater) {
    dir.write("client/Update.exe", "#!/bin/sh\nprintf '%s|' \"$@\" > updater.args\n");
    ASSERT_EQ(0, chmod(Client("Update.exe").c_str(), 0700));
    clientfolder::CopyProgram(dir.file("client"));
    Start({"/ID=3", "two words"}, false);
    EXPECT_EQ(0, WaitForExit(60));
    for (int i = 0; i < 250 && Read(Client("updater.args")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ("/ID=3|two words|", Read(Client("updater.args")));
    EXPECT_EQ("", Log());
}

}  // namespace
