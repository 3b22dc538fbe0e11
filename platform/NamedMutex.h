// Named mutexes shared by the processes of one user, as the client and its
// updater use them: a name exists while some process holds it, and any
// number of processes may hold the same name at once. Each name is a lock
// file in a folder only the user can enter, held with a shared flock.
#pragma once
#include <map>
#include <string>

namespace platform {

class NamedMutexes {
public:
    virtual ~NamedMutexes() = default;
    // True while some process (this one included) holds the name.
    virtual bool exists(const std::string& name) = 0;
    // Creates or joins the name and holds it for this object's life; true
    // also when the name was already held.
    virtual bool createAndHold(const std::string& name) = 0;
};

class LockFileMutexes final : public NamedMutexes {
public:
    // folder: an existing folder private to the user.
    explicit LockFileMutexes(std::string folder);
    ~LockFileMutexes() override;

    bool exists(const std::string& name) override;
    bool createAndHold(const std::string& name) override;

    LockFileMutexes(const LockFileMutexes&) = delete;
    LockFileMutexes& operator=(const LockFileMutexes&) = delete;

private:
    std::string pathOf(const std::string& name) const;

    std::string m_folder;
    std::map<std::string, int> m_held;  // name -> locked descriptor
};

// "$XDG_RUNTIME_DIR/tarnwick", else "/tmp/tarnwick-<uid>", made with mode
// 0700 when missing; empty when the folder is not a real folder owned by
// the user and closed to everyone else.
std::string userLockFolder();

// The process's names over userLockFolder(), held until the process ends.
NamedMutexes& processMutexes();

}  // namespace platform
