#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// Names come from code, but only plain ones become file names.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

bool privateFolder(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The folder, made private when it is missing.
std::string privateSubfolder(const std::string& parent, const std::string& name) {
    if (parent.empty() || parent[0] != '/')
        return std::string();
    const std::string path = parent + "/" + name;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return privateFolder(path) ? path : std::string();
}

}  // namespace

LockFileMutexes::LockFileMutexes(std::string folder) : m_folder(std::move(folder)) {}

LockFileMutexes::~LockFileMutexes() {
    for (const auto& held : m_held)
        close(held.second);
}

std::string LockFileMutexes::pathOf(const std::string& name) const { return m_folder + "/" + name + ".lock"; }

bool LockFileMutexes::exists(const std::string& name) {
    if (m_folder.empty() || !validName(name))
        return false;
    if (m_held.count(name))
        return true;
    const int fd = open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Any holder keeps a shared lock, which an exclusive try cannot get past.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

bool LockFileMutexes::createAndHold(const std::string& name) {
    if (m_folder.empty() || !validName(name))
        return false;
    if (m_held.count(name))
        return true;
    const int fd = open(pathOf(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // Another process's exists() holds the exclusive lock for an instant
    // only; a second is plenty, and a stranger holding it cannot hang us.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            m_held[name] = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        usleep(10000);
    }
    close(fd);
    return false;
}

std::string userLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && privateFolder(runtime)) {
        std::string folder = privateSubfolder(runtime, "tarnwick");
        if (!folder.empty())
            return folder;
    }
    return privateSubfolder("/tmp", "tarnwick-" + std::to_string(getuid()));
}

NamedMutexes& processMutexes() {
    static LockFileMutexes* mutexes = new LockFileMutexes(userLockFolder());  // never closed
    return *mutexes;
}

}  // namespace platform
