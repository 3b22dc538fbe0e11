/*
 * Finds the temporary folder and creates uniquely named empty files there or in a given folder.
 * mkostemp picks the name and creates the file in one step, so no other process can take the name
 * in between; the file stays until someone removes it.
 */
#include "platform/TempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/File.h"
#include "platform/FolderIndex.h"
#include "platform/LastError.h"

namespace platform {

std::string tempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = (dir && *dir) ? dir : "/tmp";
    // Stops at one character: "///" becomes "/", not empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string createTempFile(const std::string& folder, const char* prefix) {
    std::string base = folder.empty() ? tempFolder() : resolvePath(folder.c_str());
    std::string pattern = base;
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    for (const char* p = prefix ? prefix : ""; *p; ++p) {
        // The prefix names a file, never a folder.
        if (*p == '/' || *p == '\\') {
            SetLastError(kErrorInvalidName);
            return std::string();
        }
        pattern += *p;
    }
    pattern += "XXXXXX";
    // mkostemp writes the chosen characters over the six X, so it needs a writable, terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        setLastErrorFromErrno(errno);
        return std::string();
    }
    close(fd);
    noteFolderChange();
    return std::string(name.data());
}

}  // namespace platform
