/*
 * Keeps the process-wide search path, ended by a separator when one fits, and derives the
 * program's folder from the executable's path.
 */
#include <cstring>
#include <string>

#include "base/ekFile.h"
#include "platform/Paths.h"

namespace {
// Set once at start-up before other threads exist.
char g_searchPath[kMaxPath] = {};
}

void ekSetSearchPath(const char* path) {
    if (!path || !*path)
        return;
    std::strncpy(g_searchPath, path, kMaxPath - 1);
    // strncpy writes no terminator when the path fills the buffer.
    g_searchPath[kMaxPath - 1] = '\0';
    size_t length = std::strlen(g_searchPath);
    char last = g_searchPath[length - 1];
    if (length < kMaxPath - 1 && last != '\\' && last != '/') {
        g_searchPath[length] = '\\';
        g_searchPath[length + 1] = '\0';
    }
}

const char* ekGetSearchPath() { return g_searchPath; }

// buffer must hold kMaxPath bytes; it comes back empty when the folder is missing, is the root or
// does not fit.
void ekGetModuleFolder(char* buffer) {
    if (!buffer)
        return;
    buffer[0] = '\0';
    std::string path = platform::executablePath();
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0)
        return;
    std::string folder = path.substr(0, cut) + '\\';
    // A cut folder would name some other place.
    if (folder.size() > kMaxPath - 1)
        return;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
}
