// Disk files: open by access and disposition, read, write, 64-bit seek and
// size, truncate, times; removal and existence; case-insensitive path
// resolution.
//
// Paths given to this layer may use "\" or "/" between components (the
// system writes "\"); each component is looked up on disk without regard
// to ASCII case, so "ResLib\Magic.ini" finds "reslib/MAGIC.INI". Failures
// set the per-thread last error (platform/LastError.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class Access { Read, ReadWrite };
// Kept for callers that state it; POSIX files are not locked against others.
enum class Share { None, Read, ReadWrite };
enum class Disposition {
    OpenExisting,  // fails when missing
    CreateAlways,  // creates or truncates
    OpenAlways,    // opens, creating when missing
    CreateNew,     // fails when present
};
enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

// Seconds and nanoseconds since 1970-01-01 UTC.
struct FileTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
};

struct FileTimes {
    FileTime lastWrite;
    FileTime lastAccess;
    FileTime statusChange;
};

// Calendar time with the fields of the system's 16-byte date-time record.
struct CalendarTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
// Converts to the local time zone; false when the time cannot be shown.
bool toLocalTime(const FileTime& time, CalendarTime* out);
// The same in universal time.
bool toUniversalTime(const FileTime& time, CalendarTime* out);

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes first. The path is resolved with resolvePath. A file the call
    // creates gets createMode (less the umask).
    bool open(const char* path, Access access, Share share, Disposition disposition, unsigned createMode = 0666);
    // A path on disk as it stands (from resolveChild): nothing is split or
    // looked up.
    bool openNative(const std::string& nativePath, Access access, Disposition disposition, unsigned createMode = 0666);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Bytes moved (fewer at the end of the file), -1 on error. Interrupted
    // and partial transfers are continued until n or end of file.
    int64_t read(void* buffer, size_t n);
    int64_t write(const void* buffer, size_t n);
    bool flush();

    // Moves the position; false (position unchanged) for a bad origin or
    // a result before the start.
    bool seek64(int64_t offset, SeekOrigin origin, int64_t* newPosition = nullptr);
    int64_t tell64() const;  // -1 when closed
    int64_t size64() const;  // -1 when closed
    // Sets the end of the file at the current position.
    bool truncate();
    bool times(FileTimes* out) const;

    int nativeHandle() const { return m_fd; }

private:
    // state: how resolving the path went (the file layer's own values).
    bool openResolved(const std::string& resolved, int state, Access access, Disposition disposition,
                      unsigned createMode);

    int m_fd = -1;
};

// Turns a system path into the path of the file on disk: "\" and "/" both
// split, empty components drop, and every component that exists under
// another ASCII case takes the case on disk (an exact match wins). The
// first component that does not exist, and all after it, stay as written,
// so a file about to be created resolves too. "." and ".." are kept.
// Folders searched without regard to case are listed once and answered
// from their index until they change (platform/FolderIndex.h: changes made
// outside the platform layer show after a short trust time).
std::string resolvePath(const char* path);
// The path on disk of name inside folder: the folder resolved as
// resolvePath does it, the name taken whole as one component (a "\" in it,
// such as the second byte of a double-byte character, is part of it).
// Empty when the name is empty, ".", ".." or holds "/".
std::string resolveChild(const char* folder, const std::string& name);
// Makes one folder at a path on disk as it stands; one already there is fine.
bool createNativeDirectory(const std::string& nativePath, unsigned mode);
// Separators only: every "\" becomes "/", nothing is looked up.
std::string nativePath(const char* path);

inline bool isPathSeparator(char c) { return c == '/' || c == '\\'; }  // "\" or "/"
// The components of a path split on both separators, with empty ones and
// "." dropped and ".." taking off the component before it. A ".." with
// nothing before it fails the call, or is ignored when dropClimbs is set.
bool collapsePath(const char* path, std::vector<std::string>* parts, bool dropClimbs);

bool fileExists(const char* path);       // a file or folder
bool isDirectory(const char* path);
bool removeFile(const char* path);
// Makes one folder with mode (less the umask); a folder already there is
// fine and keeps its mode.
bool createDirectory(const char* path, unsigned mode = 0755);
bool fileTimes(const char* path, FileTimes* out);
// The current directory as a POSIX path without a trailing "/" (except "/").
std::string currentDirectory();
// chdir(2) on a POSIX path; relative names resolve in the new folder from
// the next call on.
bool setCurrentDirectory(const char* path);

// Writes all n bytes to a descriptor with write(2), going on after short
// writes; false when a write fails. Safe inside a fatal-signal handler.
bool writeAll(int fd, const void* data, size_t n);

// ASCII-only case folding, as every name compare of the system.
bool equalsNoCase(const char* a, const char* b);

}  // namespace platform
