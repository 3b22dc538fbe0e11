/*
 * Reads the program's own path from the /proc/self/exe link and cuts it at the last slash to get
 * the folder.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/LastError.h"

namespace platform {

std::string executablePath() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            setLastErrorFromErrno(errno);
            return std::string();
        }
        // readlink cuts a long path silently, so a full buffer may hold only part of it: 256 bytes
        // filled means another try with 512.
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        if (buffer.size() >= 65536)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string executableFolder() {
    std::string path = executablePath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/app" gives "/", as cutting at 0 would leave nothing.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

}  // namespace platform
