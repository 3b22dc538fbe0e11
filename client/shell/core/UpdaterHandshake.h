// The start-up agreement with the updater "Update.exe", through named
// mutexes: the updater lets the client run, or the client starts the
// updater and leaves.
#pragma once
#include <string>
#include <vector>

namespace platform {
class Launcher;
class NamedMutexes;
}  // namespace platform

enum class HandshakeResult {
    Run,             // go on; "ovaso_run_client" and "ovaso_exit_update" are held
    StartedUpdater,  // "Update.exe" was asked to start: exit 0
    NotAllowed,      // the updater runs but does not allow the client: exit 0 silently
    Failed,          // "ovaso_run_client" could not be made; the box was shown: exit 0
};

// clientFolder: the program's folder (a POSIX path); arguments: the
// client's own, handed to the updater unchanged.
HandshakeResult RunUpdaterHandshake(platform::NamedMutexes& mutexes, platform::Launcher& launcher,
                                    const std::string& clientFolder, const std::vector<std::string>& arguments);
