/*
 * Maps paths written with either separator and any ASCII case onto files on disk, and wraps a
 * POSIX descriptor in a movable File. Calls such as fileExists, removeFile and File::open go
 * through resolve(), which walks the path one component at a time and asks the folder index for
 * the spelling on disk. Once open, a File works on its descriptor alone, with -1 meaning closed.
 * Opening an existing file may first try the path as written and look up the case only when that
 * name is not found.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/FolderIndex.h"
#include "platform/LastError.h"

namespace platform {

namespace {

// Only A to Z change; other bytes, including those of multi-byte characters, compare as they are
// whatever the locale.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSeparator(char c) { return isPathSeparator(c); }

// Uses lstat, so a symbolic link counts as present even when its target is gone; resolve only
// needs to know that the name is there.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

FileTime fromTimespec(const struct timespec& ts) {
    FileTime t;
    t.seconds = ts.tv_sec;
    t.nanoseconds = static_cast<int32_t>(ts.tv_nsec);
    return t;
}

// Shared by fileTimes and File::times. statusChange is the inode change time, not the time of
// creation.
void fillTimes(const struct stat& st, FileTimes* out) {
    out->lastWrite = fromTimespec(st.st_mtim);
    out->lastAccess = fromTimespec(st.st_atim);
    out->statusChange = fromTimespec(st.st_ctim);
}

}  // namespace

// Null equals only null, not an empty string.
bool equalsNoCase(const char* a, const char* b) {
    if (!a || !b)
        return a == b;
    for (; *a && *b; ++a, ++b) {
        if (foldAscii(*a) != foldAscii(*b))
            return false;
    }
    // The loop stops at the end of the shorter string, so both must have ended: "ab" against "abc"
    // compares the terminator with 'c' and fails.
    return *a == *b;
}

// Null gives an empty string.
std::string nativePath(const char* path) {
    std::string out = path ? path : "";
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

namespace {

// How far a path could be followed on disk. openResolved takes it as an int because the header
// does not know this type. kMissing lets it fail without a system call; kUnsure makes it ask the
// system.
enum class Resolved {
    kOnDisk,   // every component was found
    kMissing,  // a component is not there: opening the path fails with "not found"
    kUnsure,   // a component was not found, for some other reason
};

// With stopAtMissing, a missing component ends the walk: out then holds
// the path only up to it (enough for an open that must find the file).
// With guess, a component no trusted index knows is taken as written and
// *guessed set, without asking the system: the open that follows finds
// out, and only when it fails is the name resolved component by component.
Resolved resolve(const char* path, std::string* out, bool stopAtMissing = false, bool* guessed = nullptr) {
    out->clear();
    if (!path || !*path)
        return Resolved::kUnsure;
    const bool absolute = isSeparator(path[0]);
    const size_t length = std::strlen(path);
    // A lone "/" is the root, not a trailing separator, hence the length test.
    const bool trailing = length > 1 && isSeparator(path[length - 1]);

    std::string& result = *out;
    result = absolute ? "/" : "";
    Resolved state = Resolved::kOnDisk;  // every component so far exists
    const char* p = path;
    std::string found;
    while (*p) {
        while (isSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        // Only separators were left, so there is no further component.
        if (p == start)
            break;
        const std::string_view component(start, size_t(p - start));
        // A relative path starts from an empty result and gets no separator before its first
        // component, which keeps it relative.
        if (!result.empty() && result.back() != '/')
            result += '/';
        // "." and ".." have no other spelling to look up. After the first component that is not
        // found, the rest is copied as written, since its folder is not known.
        if (state == Resolved::kOnDisk && component != "." && component != "..") {
            // A trusted index answers alone; without one the exact name is
            // tried first, and the folder is listed only when it is missing.
            FolderMatch match = findInFolder(result, component, false, &found);
            if (match == FolderMatch::kUnknown && guessed) {
                *guessed = true;
                result += component;
                continue;
            }
            if (match == FolderMatch::kUnknown) {
                std::string exact = result;
                exact += component;
                if (exists(exact)) {
                    match = FolderMatch::kFound;
                    found.assign(component.data(), component.size());
                } else {
                    // Lists the folder to find another case. For "ResLib" with "reslib" on disk,
                    // found becomes "reslib", and the next component is then looked up in
                    // "reslib/".
                    match = findInFolder(result, component, true, &found);
                }
            }
            if (match == FolderMatch::kFound) {
                result += found;
                continue;
            }
            // Only a definite miss becomes kMissing. An index that cannot answer gives kUnsure, so
            // that a later open or stat still asks the system.
            state = match == FolderMatch::kMissing ? Resolved::kMissing : Resolved::kUnsure;
            if (stopAtMissing && state == Resolved::kMissing) {
                result += component;
                return state;
            }
        }
        result += component;
    }
    // Keeps a closing separator, with which the system accepts the name only as a folder.
    if (trailing && !result.empty() && result.back() != '/')
        result += '/';
    return state;
}

}  // namespace

std::string resolvePath(const char* path) {
    std::string result;
    resolve(path, &result);
    return result;
}

bool fileExists(const char* path) {
    std::string resolved;
    struct stat st;
    // A definite miss needs no stat. A null or empty path leaves resolved empty and counts as not
    // there. stat follows links, so a link without its target does not exist here.
    return resolve(path, &resolved) != Resolved::kMissing && !resolved.empty() && stat(resolved.c_str(), &st) == 0;
}

bool isDirectory(const char* path) {
    std::string resolved;
    struct stat st;
    return resolve(path, &resolved) != Resolved::kMissing && !resolved.empty() && stat(resolved.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

bool createDirectory(const char* path, unsigned mode) {
    std::string resolved = resolvePath(path);
    if (resolved.empty()) {
        SetLastError(kErrorInvalidName);
        return false;
    }
    if (mkdir(resolved.c_str(), mode_t(mode)) != 0) {
        // Saved first, because isDirectory makes system calls of its own that may change errno.
        const int error = errno;
        if (error == EEXIST && isDirectory(path))
            return true;
        setLastErrorFromErrno(error);
        return false;
    }
    return true;
}

bool removeFile(const char* path) {
    std::string resolved = resolvePath(path);
    if (resolved.empty()) {
        SetLastError(kErrorInvalidName);
        return false;
    }
    if (unlink(resolved.c_str()) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    // The folder index may still list the removed name, so it has to be told.
    noteFolderChange();
    return true;
}

bool fileTimes(const char* path, FileTimes* out) {
    std::string resolved = resolvePath(path);
    struct stat st;
    if (!out || resolved.empty()) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    if (stat(resolved.c_str(), &st) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    fillTimes(st, out);
    return true;
}

bool setCurrentDirectory(const char* path) {
    if (!path || chdir(path) != 0) {
        setLastErrorFromErrno(path ? errno : EINVAL);
        return false;
    }
    // Relative folders now mean other places, so what the index holds for them no longer applies.
    noteFolderChange();
    return true;
}

// Doubles the buffer from 512 bytes while getcwd reports it too small. The last try is with 65536
// bytes; after that the call fails with an empty string.
std::string currentDirectory() {
    std::vector<char> buffer(512);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return std::string(buffer.data());
        if (errno != ERANGE || buffer.size() >= 65536) {
            setLastErrorFromErrno(errno);
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

// Checks the year before writing anything, so out is untouched on failure. tm counts years from
// 1900 and months from 0: tm_year 124 with tm_mon 1 becomes February 2024.
bool fromParts(const struct tm& parts, int32_t nanoseconds, CalendarTime* out) {
    const int year = parts.tm_year + 1900;
    if (year < 1601 || year > 30827)
        return false;
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint16_t>(parts.tm_mon + 1);
    out->dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    out->day = static_cast<uint16_t>(parts.tm_mday);
    out->hour = static_cast<uint16_t>(parts.tm_hour);
    out->minute = static_cast<uint16_t>(parts.tm_min);
    // A leap second shows as the last second of its minute.
    out->second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    // Whole milliseconds, rounded down: 999,999,999 ns gives 999. The clamp covers nanosecond
    // values outside one second.
    const int ms = nanoseconds / 1000000;
    out->milliseconds = static_cast<uint16_t>(ms < 0 ? 0 : (ms > 999 ? 999 : ms));
    return true;
}

}  // namespace

bool toLocalTime(const FileTime& time, CalendarTime* out) {
    const time_t seconds = static_cast<time_t>(time.seconds);
    struct tm parts;
    // localtime_r returns null when the year does not fit its record; that and a null out both
    // give false.
    return out && localtime_r(&seconds, &parts) && fromParts(parts, time.nanoseconds, out);
}

bool toUniversalTime(const FileTime& time, CalendarTime* out) {
    const time_t seconds = static_cast<time_t>(time.seconds);
    struct tm parts;
    return out && gmtime_r(&seconds, &parts) && fromParts(parts, time.nanoseconds, out);
}

File::~File() { close(); }

// The source gives up its descriptor, so just one File closes it.
File::File(File&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

File& File::operator=(File&& other) noexcept {
    // Without this test, assigning a File to itself would close its own descriptor.
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

std::string resolveChild(const char* folder, const std::string& name) {
    // A NUL is refused as well: c_str() would end the path there and name a different file.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::string();
    std::string base = resolvePath(folder);
    if (base.empty())
        return std::string();
    if (base.back() != '/')
        base += '/';
    // The name is appended without a lookup, so its case must already be the one on disk or the
    // one wanted for a new file.
    return base + name;
}

bool createNativeDirectory(const std::string& nativePath, unsigned mode) {
    if (nativePath.empty()) {
        SetLastError(kErrorInvalidName);
        return false;
    }
    if (mkdir(nativePath.c_str(), mode_t(mode)) != 0) {
        // Kept because the stat below may overwrite errno.
        const int error = errno;
        struct stat st;
        if (error == EEXIST && stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return true;
        setLastErrorFromErrno(error);
        return false;
    }
    noteFolderChange();
    return true;
}

bool File::openNative(const std::string& nativePath, Access access, Disposition disposition, unsigned createMode) {
    close();
    if (nativePath.empty()) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    // Nothing was looked up, so kUnsure is passed: the system is always asked, and a disposition
    // that can create a file also notifies the folder index.
    return openResolved(nativePath, int(Resolved::kUnsure), access, disposition, createMode);
}

// Opening an existing file has up to two rounds: the path with guessed components, then a full
// lookup of each one. The other dispositions go straight to the full lookup, so that a new file
// lands in the folder that exists under another case.
bool File::open(const char* path, Access access, Share /*share*/, Disposition disposition, unsigned createMode) {
    close();
    std::string resolved;
    const bool existing = disposition == Disposition::OpenExisting;
    if (existing) {
        // Most names are written as they stand on disk: the system walks
        // such a path once, where looking each folder up first would cost a
        // call per component on every open. Only a name that does not open
        // so is resolved component by component.
        bool guessed = false;
        const Resolved state = resolve(path, &resolved, true, &guessed);
        if (!resolved.empty() && guessed && state == Resolved::kOnDisk) {
            if (openResolved(resolved, int(Resolved::kUnsure), access, disposition, createMode))
                return true;
            // Only "not found" may mean that the case was guessed wrongly. After any other error
            // the name was reached, so that error is the answer and stays set for the caller.
            const uint32_t error = GetLastError();
            if (error != kErrorFileNotFound && error != kErrorPathNotFound)
                return false;
            resolved.clear();
        }
        // With nothing guessed, the index answered for each name looked up, so state can be relied
        // on and one attempt is enough.
        if (!resolved.empty() && !guessed)
            return openResolved(resolved, int(state), access, disposition, createMode);
    }
    // No guessing this time. For an existing file the walk may stop at the first missing
    // component; when creating, it goes on so that resolved holds the whole path.
    const Resolved state = resolve(path, &resolved, existing);
    if (resolved.empty()) {
        SetLastError(path ? kErrorPathNotFound : kErrorInvalidParameter);
        return false;
    }
    return openResolved(resolved, int(state), access, disposition, createMode);
}

// Expects the File to be closed already, as open and openNative ensure; an old descriptor in m_fd
// would be lost. m_fd is set only after the last check, so a failed open leaves the File closed.
bool File::openResolved(const std::string& resolved, int stateValue, Access access, Disposition disposition,
                        unsigned createMode) {
    const Resolved state = Resolved(stateValue);
    // Names the file layer tries on disk before the archives are mostly
    // not there; when the folder's index says so, the system is not asked.
    if (state == Resolved::kMissing && disposition == Disposition::OpenExisting) {
        setLastErrorFromErrno(ENOENT);
        return false;
    }
    // O_CLOEXEC keeps the descriptor from being inherited by programs started later.
    int flags = O_CLOEXEC | (access == Access::Read ? O_RDONLY : O_RDWR);
    switch (disposition) {
    case Disposition::OpenExisting: break;
    case Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case Disposition::OpenAlways: flags |= O_CREAT; break;
    // O_EXCL makes the existence test and the creation one step, so two callers cannot both create
    // the file.
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    }
    int fd;
    do {
        fd = ::open(resolved.c_str(), flags, mode_t(createMode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    // A name the folder did not have may have been made.
    if (state != Resolved::kOnDisk && disposition != Disposition::OpenExisting)
        noteFolderChange();
    // A folder opens for reading under POSIX; as a file it is refused.
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(kErrorAccessDenied);
        return false;
    }
    m_fd = fd;
    // Also clears the "not found" that a failed first round in open may have left.
    SetLastError(kErrorSuccess);
    return true;
}

void File::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second close do nothing, such as the destructor's after an explicit one.
        m_fd = -1;
    }
}

namespace {

// Moves n bytes, step(done) moving what is left from offset done, until all
// of them, the end of the file, or an error; bytes moved before an error
// still count.
template <class Step>
int64_t moveAll(int fd, const void* buffer, size_t n, Step step) {
    // A null buffer is accepted when n is 0; the result is then 0.
    if (fd < 0 || (!buffer && n)) {
        SetLastError(fd < 0 ? kErrorInvalidHandle : kErrorInvalidParameter);
        return -1;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t moved = step(done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            setLastErrorFromErrno(errno);
            // After a partial transfer the count is returned although the last error is set, so
            // compare it with n. -1 means that nothing was moved.
            return done ? static_cast<int64_t>(done) : -1;
        }
        // End of the file: asking for 100 bytes with 60 left moves 60, then 0, and returns 60.
        if (moved == 0)
            break;
        done += static_cast<size_t>(moved);
    }
    return static_cast<int64_t>(done);
}

}  // namespace

int64_t File::read(void* buffer, size_t n) {
    char* out = static_cast<char*>(buffer);
    // The lambda steps the buffer forward by what is done; the descriptor's own position moves on
    // with each call.
    return moveAll(m_fd, buffer, n, [&](size_t done) { return ::read(m_fd, out + done, n - done); });
}

int64_t File::write(const void* buffer, size_t n) {
    const char* in = static_cast<const char*>(buffer);
    return moveAll(m_fd, buffer, n, [&](size_t done) { return ::write(m_fd, in + done, n - done); });
}

bool File::flush() {
    if (m_fd < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    // EINVAL and EROFS come from descriptors that cannot be synchronized, and count as success.
    if (fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        setLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool File::seek64(int64_t offset, SeekOrigin origin, int64_t* newPosition) {
    if (m_fd < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    int whence;
    switch (origin) {
    case SeekOrigin::Begin: whence = SEEK_SET; break;
    case SeekOrigin::Current: whence = SEEK_CUR; break;
    case SeekOrigin::End: whence = SEEK_END; break;
    // Reached when a caller has cast some other number to SeekOrigin.
    default: SetLastError(kErrorInvalidParameter); return false;
    }
    off_t pos = lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        // whence is valid here, so EINVAL is taken as a position before the start: at position 4,
        // moving by -10 from Current would give -6. newPosition is not written on failure.
        SetLastError(errno == EINVAL ? kErrorNegativeSeek : errorFromErrno(errno));
        return false;
    }
    if (newPosition)
        *newPosition = pos;
    return true;
}

int64_t File::tell64() const {
    if (m_fd < 0)
        return -1;
    // Moving by 0 from the current position reports it without changing it.
    off_t pos = lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t File::size64() const {
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// Cuts or extends: with 100 bytes and the position at 40 the file keeps 40; at 150 it grows to 150
// and the new part reads as zeros. The position itself does not move.
bool File::truncate() {
    int64_t pos = tell64();
    if (pos < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    if (ftruncate(m_fd, static_cast<off_t>(pos)) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool File::times(FileTimes* out) const {
    struct stat st;
    if (!out || m_fd < 0 || fstat(m_fd, &st) != 0) {
        // A null out is reported as a bad parameter; a closed file or a failing fstat as a bad
        // handle.
        SetLastError(out ? kErrorInvalidHandle : kErrorInvalidParameter);
        return false;
    }
    fillTimes(st, out);
    return true;
}


// Uses only write(2), without allocating or setting the last error, because signal handlers call
// it; keep it that way.
bool writeAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        // Zero also counts as failure, since repeating a write that moves nothing could loop for
        // ever.
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// path must not be null. "a/./b\..\c" gives a and c. A leading separator leaves no trace, so "/a"
// and "a" give the same parts.
bool collapsePath(const char* path, std::vector<std::string>* parts, bool dropClimbs) {
    parts->clear();
    for (const char* p = path; *p;) {
        while (isPathSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !isPathSeparator(*p))
            ++p;
        const std::string part(start, p);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // "../x" fails here, or gives just x with dropClimbs. parts is empty whenever the call
            // fails.
            if (!parts->empty())
                parts->pop_back();
            else if (!dropClimbs)
                return false;
            continue;
        }
        parts->push_back(part);
    }
    return true;
}

}  // namespace platform
