// The updater's side of the client's start-up handshake, for running the
// client where there is no updater: it holds "ovaso_run_update" and
// "ovaso_allow_client" on the client's own named-mutex layer, starts the
// program in the client folder and waits for it to end.
#pragma once
#include <string>
#include <vector>

namespace updaterside {

// The program's exit code; 1 (after a message on stderr) when the names
// cannot be held or the program does not start.
int RunLikeTheUpdater(const std::string& folder, const std::string& program,
                      const std::vector<std::string>& arguments);

}  // namespace updaterside
