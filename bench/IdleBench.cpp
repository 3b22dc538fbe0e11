// What the client costs while it waits for the player: the scripted run
// (runclient + scriptedrun --idle) on the sample folder times a fixed
// number of frames at the game's 60 Hz in three scenes: the log-in dialog
// with nobody typing, the world reached with the own player standing
// still (once the map's title picture has faded out), and a battle waiting for the player's command (the last two
// against a test server of its own, started for each run). It prints the
// processor time of the whole process per second of scene and its peak
// memory. Headless, under SDL's offscreen driver; under X11 too when a
// display is there, with the log-in's peak memory against the offscreen
// one. The peer, run in turn with it, is the same scene presented through
// SDL's OpenGL renderer (what SDL picks by itself, drawing on the
// processor where there is no GPU).
//
//   bench_IdleBench [--runs N] [--frames N]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/Paths.h"
#include "tools/samplefolder/SampleFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "IdleBench: %s\n", what.c_str());
    std::exit(1);
}

struct Figures {
    double percent = -1;  // of one core
    double peakMiB = -1;
    int drawn = -1;       // frames drawn, not kept from the last
};

// The environment with the given variables set (an empty value removes one).
std::vector<std::string> Environment(const std::map<std::string, std::string>& set) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!set.count(entry.substr(0, entry.find('='))))
            out.push_back(entry);
    }
    for (const auto& [name, value] : set)
        if (!value.empty())
            out.push_back(name + "=" + value);
    return out;
}

// Starts a program with its output (both streams) in a file.
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, const std::string& output) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) Fail("cannot start " + args[0]);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// A test server on a free port for one run, named in the folder's
// config.ini; ended with the run.
struct Server {
    pid_t pid = -1;
    Server(const std::string& folder, const std::string& scratch) {
        const std::string log = scratch + "/server.txt";
        pid = Spawn({platform::executableFolder() + "/testserver", "--port", "0", "--idle", "300", "--battle", "1"},
                    Environment({}), log);
        std::string port;
        for (int i = 0; i < 200 && port.empty(); ++i) {
            usleep(50 * 1000);
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                const size_t at = line.find("listening on 127.0.0.1:");
                if (at != std::string::npos) port = line.substr(at + 23);
            }
        }
        if (port.empty()) Fail("the test server did not start");
        const std::string config = folder + "/config.ini";
        std::ifstream in(config, std::ios::binary);
        std::stringstream text;
        std::string line;
        while (std::getline(in, line))
            text << (line.rfind("serverport", 0) == 0 ? "serverport = " + port + "\r" : line) << "\n";
        in.close();
        std::ofstream(config, std::ios::binary | std::ios::trunc) << text.str();
    }
    ~Server() {
        kill(pid, SIGTERM);
        Wait(pid);
    }
};

const char* kScenes[] = {"login", "world", "battle"};

// One scripted idle run; its line of figures.
Figures RunOnce(const std::string& folder, const std::string& scratch, int frames, const char* scene,
                const std::map<std::string, std::string>& variables) {
    const std::string bin = platform::executableFolder();
    const std::string output = scratch + "/output.txt";
    std::unique_ptr<Server> server;
    if (std::strcmp(scene, "login") != 0) server = std::make_unique<Server>(folder, scratch);
    const int status = Wait(Spawn({bin + "/runclient", folder, "--program", "scriptedrun", "--idle",
                                   std::to_string(frames), "--idle-at", scene, "--timeout", "120"},
                                  Environment(variables), output));
    server.reset();
    std::ifstream in(output);
    std::string line;
    Figures f;
    while (std::getline(in, line)) {
        const size_t at = line.find("scripted run: idle ");
        if (at == std::string::npos) continue;
        const size_t core = line.find("% of a core"), peak = line.find("peak memory ");
        const size_t from = line.rfind(", ", core);
        if (core == std::string::npos || peak == std::string::npos || from == std::string::npos) continue;
        f.percent = std::atof(line.c_str() + from + 2);
        f.peakMiB = std::atof(line.c_str() + peak + 12) / 1024.0;
        const size_t drawn = line.find(" frames (");
        if (drawn != std::string::npos) f.drawn = std::atoi(line.c_str() + drawn + 9);
    }
    if (f.percent < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream again(output);
        std::stringstream all;
        all << again.rdbuf();
        Fail("the scripted idle run failed (status " + std::to_string(status) + "):\n" + all.str());
    }
    return f;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Side {
    const char* name;
    std::map<std::string, std::string> variables;
    std::vector<double> percent, peak;
};

// ours and the peer in turn, runs times each, in one scene; the closing
// lines; ours's median peak memory.
double Measure(const char* driver, const char* scene, std::vector<Side> sides, const std::string& folder,
               const std::string& scratch, int runs, int frames) {
    for (int r = 0; r < runs; ++r)
        for (Side& s : sides) {
            const Figures f = RunOnce(folder, scratch, frames, scene, s.variables);
            s.percent.push_back(f.percent);
            s.peak.push_back(f.peakMiB);
            std::printf("  %-9s %-6s %-30s run %d: %6.2f%% of a core, peak %6.1f MiB, %d of %d frames drawn\n",
                        driver, scene, s.name, r + 1, f.percent, f.peakMiB, f.drawn, frames);
            std::fflush(stdout);
        }
    const double ours = Median(sides[0].percent), peer = Median(sides[1].percent);
    std::printf("%s, %s scene at 60 Hz, median of %d runs of %d frames\n", driver, scene, runs, frames);
    for (const Side& s : sides)
        std::printf("  %-34s %6.2f%% of a core, peak memory %6.1f MiB\n", s.name, Median(s.percent),
                    Median(s.peak));
    const std::string what = std::string(driver) + ", " + scene + ", processor per second, % of a core";
    ekbench::PrintGoal(what.c_str(), ours, "<=", 3.0);
    if (peer > 0)
        std::printf("%-62s %8.2f (for the record)\n",
                    (std::string(driver) + ", " + scene + ", ours / the OpenGL renderer (cost)").c_str(), ours / peer);
    std::fflush(stdout);
    return Median(sides[0].peak);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, frames = 300;
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!std::strcmp(argv[i], "--runs") && value)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--frames") && value)
            frames = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_IdleBench [--runs N] [--frames N]\n");
            return 2;
        }
    }
    char pattern[] = "/tmp/IdleBench-XXXXXX";
    if (!mkdtemp(pattern)) Fail("no scratch folder");
    const std::string scratch = pattern, folder = scratch + "/client";
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{scratch};
    std::error_code ec;
    fs::create_directories(scratch + "/run", ec);
    fs::permissions(scratch + "/run", fs::perms::owner_all, ec);
    const std::string bin = platform::executableFolder();
    if (!samplefolder::WriteDataFolder(folder) || !samplefolder::CopyPrograms(bin, folder) ||
        !fs::copy_file(bin + "/scriptedrun", folder + "/scriptedrun", fs::copy_options::overwrite_existing, ec))
        Fail("cannot write the sample folder in " + folder);

    const std::map<std::string, std::string> common = {
        {"SDL_AUDIODRIVER", "dummy"},           {"XDG_RUNTIME_DIR", scratch + "/run"},
        {"XDG_CONFIG_HOME", scratch + "/config"}, {"TARNWICK_DUMP_DIR", ""},
        {"SDL_RENDER_DRIVER", ""},              {"SDL_FRAMEBUFFER_ACCELERATION", ""}};
    auto with = [&](std::map<std::string, std::string> more) {
        for (const auto& c : common) more.insert(c);
        return more;
    };
    auto sides = [&](const char* driver) {
        return std::vector<Side>{
            {"ours (as the client chooses)", with({{"SDL_VIDEODRIVER", driver}}), {}, {}},
            {"peer: SDL's OpenGL renderer", with({{"SDL_VIDEODRIVER", driver}, {"SDL_RENDER_DRIVER", "opengl"}}), {}, {}}};
    };
    double loginPeak[2] = {-1, -1};
    for (const char* scene : kScenes) {
        const double peak = Measure("offscreen", scene, sides("offscreen"), folder, scratch, runs, frames);
        if (scene == kScenes[0]) loginPeak[0] = peak;
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        for (const char* scene : kScenes) {
            const double peak = Measure("x11", scene, sides("x11"), folder, scratch, runs, frames);
            if (scene == kScenes[0]) loginPeak[1] = peak;
        }
        std::printf("%-62s %8.1f MiB (for the record)\n", "log-in peak memory, offscreen", loginPeak[0]);
        ekbench::PrintGoal("log-in peak memory, x11 - offscreen, MiB", loginPeak[1] - loginPeak[0], "<=", 20.0);
    } else {
        std::printf("x11: no display here (DISPLAY is not set), not measured\n");
    }
    return 0;
}
