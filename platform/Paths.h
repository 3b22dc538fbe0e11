// The running program's own file and folder.
#pragma once
#include <string>

namespace platform {

// Absolute POSIX path of the running program (from /proc/self/exe); empty
// when it cannot be read.
std::string executablePath();
// The folder of executablePath() without a trailing "/"; empty on failure.
std::string executableFolder();

}  // namespace platform
