/*
 * Holds two named mutexes, runs a program to its end and passes on its exit code.
 */
#include "tools/updaterside/UpdaterSide.h"

#include <cstdio>

#include "platform/Launcher.h"
#include "platform/NamedMutex.h"

namespace updaterside {

int RunLikeTheUpdater(const std::string& folder, const std::string& program,
                      const std::vector<std::string>& arguments) {
    const std::string locks = platform::userLockFolder();
    if (locks.empty()) {
        std::fprintf(stderr, "no private lock folder for the start-up names\n");
        return 1;
    }
    // Lives until the function returns, so it outlasts the wait for the program below.
    platform::LockFileMutexes names(locks);
    // The second name is not tried when the first cannot be held.
    if (!names.createAndHold("ovaso_run_update") || !names.createAndHold("ovaso_allow_client")) {
        std::fprintf(stderr, "cannot hold the start-up names\n");
        return 1;
    }
    platform::SpawnLauncher launcher;
    const long pid = launcher.startProgram(folder + "/" + program, arguments, folder);
    int code = 1;
    // A negative pid skips the wait; a failed wait ends with the same message and result 1.
    if (pid < 0 || !launcher.wait(pid, &code)) {
        std::fprintf(stderr, "%s/%s did not start\n", folder.c_str(), program.c_str());
        return 1;
    }
    return code;
}

}  // namespace updaterside
