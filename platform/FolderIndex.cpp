#include "platform/FolderIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

const size_t kMaxFolders = 64;

std::string fold(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

const char* statPath(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// The current directory is stat'ed through its descriptor, which spares
// the kernel a path walk on the most frequent check.
int statFolder(const std::string& folder, struct stat* st) {
    return folder.empty() ? fstatat(AT_FDCWD, "", st, AT_EMPTY_PATH) : stat(folder.c_str(), st);
}

int64_t nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What tells one state of a folder from another: any name added, removed
// or renamed moves its change times; another folder at the same path has
// another inode or a newer change time.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {}, changed = {};

    explicit Stamp(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), modified(st.st_mtim), changed(st.st_ctim) {}
    Stamp() = default;
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && nanoseconds(modified) == nanoseconds(o.modified) &&
               nanoseconds(changed) == nanoseconds(o.changed);
    }
    // File systems that keep whole seconds (or milliseconds) get a wide
    // margin; the rest stamp with the kernel's tick, a few milliseconds.
    int64_t granularity() const {
        const bool fine = modified.tv_nsec % 1000000 != 0 || changed.tv_nsec % 1000000 != 0;
        return fine ? int64_t(100) * 1000000 : int64_t(3) * 1000000000;
    }
};

struct Index {
    struct Names {
        std::string first;              // byte-wise smallest of those that fold alike
        std::vector<std::string> more;  // the others, rarely any
    };
    Stamp stamp;
    bool trusted = false;     // read after its change times had settled
    bool searchable = false;  // a name missing from it cannot be opened
    uint64_t lastUse = 0;
    std::unordered_map<std::string, Names> names;  // by folded name

    void add(const char* name) {
        Names& n = names[fold(name)];
        if (n.first.empty()) {
            n.first = name;
        } else if (std::strcmp(name, n.first.c_str()) < 0) {
            n.more.push_back(std::move(n.first));
            n.first = name;
        } else {
            n.more.push_back(name);
        }
    }

    FolderMatch find(const std::string& name, std::string* onDisk) const {
        auto it = names.find(fold(name));
        if (it == names.end())
            return searchable ? FolderMatch::kMissing : FolderMatch::kNotListed;
        const Names& n = it->second;
        bool exact = n.first == name;
        for (size_t i = 0; !exact && i < n.more.size(); ++i)
            exact = n.more[i] == name;
        *onDisk = exact ? name : n.first;
        return FolderMatch::kFound;
    }

    // False when the folder cannot be opened and listed.
    bool read(const std::string& folder) {
        struct timespec start;
        clock_gettime(CLOCK_REALTIME, &start);
        int fd = open(statPath(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        if (fstat(fd, &st) != 0) {
            close(fd);
            return false;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return false;
        }
        names.clear();
        while (struct dirent* e = readdir(dir))
            add(e->d_name);
        closedir(dir);
        stamp = Stamp(st);
        // A change in the same tick as the listing would leave the times as
        // they are, so the index waits until the times are safely past.
        const int64_t latest = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
        trusted = latest + stamp.granularity() < nanoseconds(start);
        searchable = faccessat(AT_FDCWD, statPath(folder), X_OK, AT_EACCESS) == 0;
        return true;
    }
};

class Cache {
public:
    FolderMatch find(const std::string& folder, const std::string& name, bool list, std::string* onDisk) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_folders.find(folder);
        if (it != m_folders.end()) {
            struct stat st;
            if (statFolder(folder, &st) == 0 && it->second.trusted && Stamp(st) == it->second.stamp) {
                it->second.lastUse = ++m_clock;
                return it->second.find(name, onDisk);
            }
        }
        if (!list)
            return FolderMatch::kUnknown;
        Index fresh;
        if (!fresh.read(folder)) {
            if (it != m_folders.end())
                m_folders.erase(it);
            return FolderMatch::kUnknown;
        }
        fresh.lastUse = ++m_clock;
        if (it == m_folders.end()) {
            evictIfFull();
            it = m_folders.emplace(folder, Index()).first;
        }
        it->second = std::move(fresh);
        return it->second.find(name, onDisk);
    }

    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_folders.clear();
    }

private:
    void evictIfFull() {
        if (m_folders.size() < kMaxFolders)
            return;
        auto oldest = m_folders.begin();
        for (auto it = m_folders.begin(); it != m_folders.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        }
        m_folders.erase(oldest);
    }

    std::mutex m_lock;
    std::unordered_map<std::string, Index> m_folders;
    uint64_t m_clock = 0;
};

// Lives until the process ends: files may be opened during static
// destruction.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

}  // namespace

FolderMatch findInFolder(const std::string& folder, const std::string& name, bool list, std::string* onDisk) {
    return cache().find(folder, name, list, onDisk);
}

void forgetFolderIndexes() { cache().clear(); }

}  // namespace platform
