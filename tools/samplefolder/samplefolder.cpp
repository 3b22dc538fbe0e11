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

#include "platform/Paths.h"
#include "tools/samplefolder/SampleFolder.h"
#include "tools/updaterside/UpdaterSide.h"

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-' || (argc > 2 && std::strcmp(argv[2], "--run"))) {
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
    return updaterside::RunLikeTheUpdater(folder, "Tarnwick", std::vector<std::string>(argv + 3, argv + argc));
}
