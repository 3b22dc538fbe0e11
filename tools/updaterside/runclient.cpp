// runclient FOLDER [--program NAME] [ARGUMENT...]
// Starts the client of FOLDER ("Tarnwick", or NAME) in that folder as the
// updater would, holding the names that let it run, and ends with its
// exit code once it ends.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/updaterside/UpdaterSide.h"

int main(int argc, char** argv) {
    // An option in place of the folder is a mistake, not a folder to make.
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: runclient FOLDER [--program NAME] [ARGUMENT...]\n");
        return 2;
    }
    std::error_code ec;
    const std::string folder = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    int first = 2;
    std::string program = "Tarnwick";
    if (argc > 3 && !std::strcmp(argv[2], "--program")) {
        program = argv[3];
        first = 4;
    }
    // The program is a name in the folder, never a path elsewhere.
    if (ec || program.empty() || program.find('/') != std::string::npos || program == "." || program == "..") {
        std::fprintf(stderr, "runclient: bad folder or program name\n");
        return 2;
    }
    return updaterside::RunLikeTheUpdater(folder, program, std::vector<std::string>(argv + first, argv + argc));
}
