// samplefolder FOLDER [--run [ARGUMENT...]]
// Writes the sample client folder: "config.ini", "ServerList.csv",
// "CustomKey.cfg", "Game.Data" and "UI.Data", with "Tarnwick" and the
// plug-ins copied from this program's folder. With --run it then stands
// in for the updater: it holds the names that let the client start and
// runs "Tarnwick" in the folder with the arguments, until the client ends.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Launcher.h"
#include "platform/NamedMutex.h"
#include "platform/Paths.h"
#include "tools/samplefolder/SampleFolder.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc > 2 && std::strcmp(argv[2], "--run"))) {
        std::fprintf(stderr, "usage: samplefolder FOLDER [--run [ARGUMENT...]]\n");
        return 2;
    }
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    if (ec || !samplefolder::WriteDataFolder(folder)) {
        std::fprintf(stderr, "samplefolder: cannot write the data into %s\n", argv[1]);
        return 1;
    }
    if (!samplefolder::CopyPrograms(platform::executableFolder(), folder)) {
        std::fprintf(stderr, "samplefolder: Tarnwick is not built next to samplefolder; data written only\n");
        return argc > 2 ? 1 : 0;
    }
    std::printf("sample client folder: %s\n", folder.c_str());
    std::fflush(stdout);
    if (argc == 2)
        return 0;

    const std::string locks = platform::userLockFolder();
    if (locks.empty()) {
        std::fprintf(stderr, "samplefolder: no private lock folder for the start-up names\n");
        return 1;
    }
    platform::LockFileMutexes names(locks);
    if (!names.createAndHold("ovaso_run_update") || !names.createAndHold("ovaso_allow_client")) {
        std::fprintf(stderr, "samplefolder: cannot hold the start-up names\n");
        return 1;
    }
    platform::SpawnLauncher launcher;
    const long pid = launcher.startProgram(folder + "/Tarnwick", std::vector<std::string>(argv + 3, argv + argc), folder);
    int code = 1;
    if (pid < 0 || !launcher.wait(pid, &code)) {
        std::fprintf(stderr, "samplefolder: Tarnwick did not start\n");
        return 1;
    }
    return code;
}
