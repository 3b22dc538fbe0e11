// Temporary files in the system's temporary folder.
#pragma once
#include <string>

namespace platform {

// The temporary folder ($TMPDIR or /tmp) without a trailing "/".
std::string tempFolder();
// Creates a new, empty file with a unique name that starts with prefix in
// folder (the temporary folder when empty) and returns its path; empty on
// failure (last error set).
std::string createTempFile(const std::string& folder, const char* prefix);

}  // namespace platform
