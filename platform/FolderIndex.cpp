#include "platform/FolderIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

const size_t kMaxFolders = 64;

const char* statPath(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// The current directory is stat'ed through its descriptor, which spares
// the kernel a path walk on the most frequent check.
int statFolder(const std::string& folder, struct stat* st) {
    return folder.empty() ? fstatat(AT_FDCWD, "", st, AT_EMPTY_PATH) : stat(folder.c_str(), st);
}

int64_t nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The coarse clock costs no system call; its tick (a few milliseconds) is
// far below the trust time.
int64_t monotonicNow() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return nanoseconds(t);
}

const int64_t kTrustNs = int64_t(kFolderTrustMs) * 1000000;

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
    int64_t checkedAt = 0;        // monotonic time of the last check against the folder
    uint64_t checkedChanges = 0;  // the cache's change count at that check
    // The names that fold alike, found through an open-addressed table
    // hashed on the folded bytes, so a lookup folds and hashes the name in
    // one pass and builds no string.
    std::vector<Names> groups;
    std::vector<uint32_t> slots;  // group + 1; 0 empty
    std::vector<uint32_t> tags;   // the hash's high half, beside each slot
    size_t mask = 0;

    static char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
    static uint64_t foldedHash(std::string_view name) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        return h;
    }
    static bool sameFolded(const std::string& a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < b.size(); ++i)
            if (lower(a[i]) != lower(b[i]))
                return false;
        return true;
    }

    // The slot of name's group, or of the empty slot where it would go.
    size_t probe(std::string_view name, uint64_t h) const {
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            if (!slots[i] || (tags[i] == tag && sameFolded(groups[slots[i] - 1].first, name)))
                return i;
        }
    }

    void build(std::vector<std::string>& listed) {
        groups.clear();
        size_t room = 16;
        while (room < 2 * listed.size())
            room *= 2;
        slots.assign(room, 0);
        tags.assign(room, 0);
        mask = room - 1;
        for (std::string& name : listed) {
            const uint64_t h = foldedHash(name);
            const size_t at = probe(name, h);
            if (!slots[at]) {
                groups.push_back({std::move(name), {}});
                slots[at] = static_cast<uint32_t>(groups.size());
                tags[at] = static_cast<uint32_t>(h >> 32);
                continue;
            }
            Names& n = groups[slots[at] - 1];
            if (name < n.first) {
                n.more.push_back(std::move(n.first));
                n.first = std::move(name);
            } else {
                n.more.push_back(std::move(name));
            }
        }
    }

    FolderMatch find(std::string_view name, std::string* onDisk) const {
        const size_t at = slots.empty() ? 0 : probe(name, foldedHash(name));
        if (slots.empty() || !slots[at])
            return searchable ? FolderMatch::kMissing : FolderMatch::kNotListed;
        const Names& n = groups[slots[at] - 1];
        bool exact = n.first == name;
        for (size_t i = 0; !exact && i < n.more.size(); ++i)
            exact = n.more[i] == name;
        if (exact)
            onDisk->assign(name.data(), name.size());
        else
            *onDisk = n.first;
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
        std::vector<std::string> listed;
        while (struct dirent* e = readdir(dir))
            listed.emplace_back(e->d_name);
        closedir(dir);
        build(listed);
        stamp = Stamp(st);
        // A change in the same tick as the listing would leave the times as
        // they are, so the index waits until the times are safely past.
        const int64_t latest = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
        trusted = latest + stamp.granularity() < nanoseconds(start);
        searchable = faccessat(AT_FDCWD, statPath(folder), X_OK, AT_EACCESS) == 0;
        return true;
    }
};

// The index this thread last answered from, kept beside the shared cache:
// opens come in bursts from one thread into one folder, and while the
// index stays current (no change through the platform layer, checked
// within the trust time) it answers without the cache's lock. The index
// is shared, never changed once read: a newer listing replaces it.
struct Recent {
    std::string folder;
    std::shared_ptr<const Index> index;
    int64_t checkedAt = 0;
    uint64_t checkedChanges = 0;
    ~Recent();
};
// Set once the thread's Recent is gone (at thread or process exit, when
// files may still be opened).
thread_local bool t_recentGone = false;
thread_local Recent t_recent;
Recent::~Recent() { t_recentGone = true; }

class Cache {
public:
    FolderMatch find(const std::string& folder, std::string_view name, bool list, std::string* onDisk) {
        Recent* recent = t_recentGone ? nullptr : &t_recent;
        if (recent && recent->index && recent->checkedChanges == m_changes.load(std::memory_order_acquire) &&
            recent->folder == folder && monotonicNow() - recent->checkedAt < kTrustNs)
            return recent->index->find(name, onDisk);
        std::lock_guard<std::mutex> guard(m_lock);
        // Most lookups are in the folder of the one before.
        Entry* entry = m_last && m_last->first == folder ? m_last : nullptr;
        if (!entry) {
            auto it = m_folders.find(folder);
            entry = it != m_folders.end() ? &*it : nullptr;
        }
        if (entry && entry->second->trusted) {
            Index& index = *entry->second;
            const int64_t now = monotonicNow();
            const uint64_t changes = m_changes.load(std::memory_order_acquire);
            bool current = index.checkedChanges == changes && now - index.checkedAt < kTrustNs;
            if (!current) {
                struct stat st;
                current = statFolder(folder, &st) == 0 && Stamp(st) == index.stamp;
                if (current) {  // a stale index stays unchecked until it is read again
                    index.checkedAt = now;
                    index.checkedChanges = changes;
                }
            }
            if (current) {
                index.lastUse = ++m_clock;
                m_last = entry;
                if (recent) {
                    if (recent->folder != folder)
                        recent->folder = folder;
                    recent->index = entry->second;
                    recent->checkedAt = index.checkedAt;
                    recent->checkedChanges = index.checkedChanges;
                }
                return index.find(name, onDisk);
            }
        }
        if (!list)
            return FolderMatch::kUnknown;
        auto fresh = std::make_shared<Index>();
        if (!fresh->read(folder)) {
            if (entry) {
                m_last = nullptr;
                m_folders.erase(folder);
            }
            return FolderMatch::kUnknown;
        }
        fresh->lastUse = ++m_clock;
        fresh->checkedAt = monotonicNow();
        fresh->checkedChanges = m_changes.load(std::memory_order_acquire);
        if (!entry) {
            evictIfFull();
            entry = &*m_folders.emplace(folder, nullptr).first;
        }
        entry->second = std::move(fresh);
        m_last = entry;
        return entry->second->find(name, onDisk);
    }

    // Both also retire every thread's recent index.
    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_last = nullptr;
        m_folders.clear();
        m_changes.fetch_add(1, std::memory_order_acq_rel);
    }

    void changed() { m_changes.fetch_add(1, std::memory_order_acq_rel); }
    uint64_t changes() const { return m_changes.load(std::memory_order_acquire); }

private:
    using Entry = std::unordered_map<std::string, std::shared_ptr<Index>>::value_type;

    void evictIfFull() {
        if (m_folders.size() < kMaxFolders)
            return;
        auto oldest = m_folders.begin();
        for (auto it = m_folders.begin(); it != m_folders.end(); ++it) {
            if (it->second->lastUse < oldest->second->lastUse)
                oldest = it;
        }
        m_last = nullptr;
        m_folders.erase(oldest);
    }

    std::mutex m_lock;
    std::unordered_map<std::string, std::shared_ptr<Index>> m_folders;
    uint64_t m_clock = 0;
    std::atomic<uint64_t> m_changes{0};  // names changed through the platform layer
    Entry* m_last = nullptr; // the folder last answered from (nodes stay put)
};

// Lives until the process ends: files may be opened during static
// destruction.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

}  // namespace

FolderMatch findInFolder(const std::string& folder, std::string_view name, bool list, std::string* onDisk) {
    return cache().find(folder, name, list, onDisk);
}

void noteFolderChange() { cache().changed(); }

void forgetFolderIndexes() { cache().clear(); }

FolderView folderView() { return {cache().changes(), monotonicNow()}; }

bool isFolderViewCurrent(const FolderView& view) {
    return view.changes == cache().changes() && monotonicNow() - view.at < kTrustNs;
}

}  // namespace platform
