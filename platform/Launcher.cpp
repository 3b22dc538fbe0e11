/*
 * Starts child processes with posix_spawn and keeps their ids until they are collected. The public
 * calls check their input and then meet in spawn, which first reaps children that have ended and
 * then records the new one. wait blocks for a single child and takes it off the same list. Since a
 * later start may already have collected an ended child, call wait before starting another program
 * if the exit code matters.
 */
#include "platform/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/File.h"

extern char** environ;

namespace platform {

namespace {

// Paths here are native: no case folding, and "\" is an ordinary character.
bool folderExists(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as one.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return s.size() >= n && equalsNoCase(s.substr(0, n).c_str(), prefix);
}

}  // namespace

bool isWebAddress(const std::string& address) {
    size_t host;
    if (startsWithNoCase(address, "http://"))
        host = 7;
    else if (startsWithNoCase(address, "https://"))
        host = 8;
    else
        return false;
    if (address.size() <= host || address[host] == '/')
        return false;
    for (char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

SpawnLauncher::SpawnLauncher(std::string opener) : m_opener(std::move(opener)) {}

SpawnLauncher::~SpawnLauncher() { reap(); }

void SpawnLauncher::reap() {
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](long pid) {
                                        int status;
                                        // With WNOHANG the result is 0 while the child still runs,
                                        // which keeps it listed. Its pid (just collected) or -1
                                        // (no longer ours to wait for) drops it.
                                        return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
                                    }),
                     m_children.end());
}

long SpawnLauncher::spawn(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, bool searchPath) {
    reap();
    // argv borrows the strings' own buffers, so program and arguments must stay unchanged until
    // the spawn call returns. The closing null marks the end of the vector.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // The change of folder happens in the child only; this process keeps its current directory.
    if (!folder.empty() && posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    pid_t pid = -1;
    const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so any non-zero result is a failure.
    if (rc != 0)
        return -1;
    m_children.push_back(pid);
    return pid;
}

long SpawnLauncher::startProgram(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& folder) {
    if (program.empty() || program[0] != '/')
        return -1;
    if (!folder.empty() && !folderExists(folder))
        return -1;
    return spawn(program, arguments, folder, false);
}

bool SpawnLauncher::openAddress(const std::string& address) {
    if (!isWebAddress(address))
        return false;
    // True means that the opener was started, not that it showed the address. An opener name
    // without "/" is searched on PATH.
    return spawn(m_opener, {address}, std::string(), m_opener.find('/') == std::string::npos) > 0;
}

bool SpawnLauncher::openFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/' || !folderExists(folder))
        return false;
    return spawn(m_opener, {folder}, std::string(), m_opener.find('/') == std::string::npos) > 0;
}

bool SpawnLauncher::wait(long pid, int* exitCode) {
    auto it = std::find(m_children.begin(), m_children.end(), pid);
    if (it == m_children.end())
        return false;
    // Taken off the list before the wait, because once collected the id may be given to another
    // process.
    m_children.erase(it);
    int status = 0;
    pid_t done;
    do {
        done = waitpid(static_cast<pid_t>(pid), &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != static_cast<pid_t>(pid))
        return false;
    // A child ended by a signal has no exit code and reports -1.
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

Launcher& systemLauncher() {
    static SpawnLauncher launcher;
    return launcher;
}

}  // namespace platform
