// Directory enumeration with "*" and "?" patterns matched without regard
// to ASCII case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/File.h"

namespace platform {

struct FoundFile {
    std::string name;  // as on disk
    bool directory = false;
    uint64_t size = 0;
    FileTime lastWrite;
};

// "*" matches any run of characters (also none), "?" exactly one; letters
// compare with ASCII case folded.
bool matchesPattern(const char* pattern, const char* name);

// Lists the entries of a folder whose names match. The pattern's folder
// part ("\" or "/" separated, resolved as by resolvePath) names the folder,
// the last component is the name pattern; no folder part means the current
// directory. "." and ".." are listed when they match, as the system's own
// enumeration does. Entries come sorted by name so results are stable.
// False (last error set: 3 when the folder is missing, 2 when nothing
// matches) when nothing is found.
bool findFiles(const char* pattern, std::vector<FoundFile>* out);

}  // namespace platform
