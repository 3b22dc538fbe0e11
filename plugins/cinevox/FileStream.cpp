/*
 * Puts MediaStream's buffered reads, writes and seeks on a POSIX file descriptor. Open closes what
 * was open, checks the name and the file, and stores the descriptor only when all of that has
 * succeeded, so a failed Open leaves the stream closed. Close must flush before it cuts or closes
 * the file, because the flush still writes through the descriptor.
 */
#include "plugins/cinevox/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/ekFile.h"
#include "base/ekReport.h"
#include "platform/File.h"

// The base destructor can no longer reach this class's RawWrite, so buffered output has to be
// flushed at this level.
FileStream::~FileStream() { Close(); }

int FileStream::Open(const char* path, int mode) {
    Close();
    if (!path || !*path)
        return -1;
    if (!ekIsContainedName(path)) {
        ekReport(kLevelError, "FileStream::Open(%s): the name leaves the client folder, refused!", path);
        return -1;
    }
    int oflags = O_CLOEXEC;
    int flags = 0;
    switch (mode & 3) {
    case kFileRead: oflags |= O_RDONLY; flags = kStreamReadable; break;
    case kFileWrite: oflags |= O_WRONLY; flags = kStreamWritable; break;
    case kFileReadSeek: oflags |= O_RDONLY; flags = kStreamReadable | kStreamSeekable; break;
    default: oflags |= O_RDWR; flags = kStreamReadable | kStreamWritable | kStreamSeekable | kStreamCuttable; break;
    }
    switch (mode & 12) {
    case kFileCreate: oflags |= O_CREAT; break;
    case kFileTruncate: oflags |= O_CREAT | O_TRUNC; break;
    case kFileCreateNew: oflags |= O_CREAT | O_EXCL; break;
    default: break;
    }
    const std::string native = platform::resolvePath(path);
    int fd;
    do
        fd = ::open(native.c_str(), oflags, S_IRUSR | S_IWUSR);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // open() also succeeds on a directory when only reading, so anything but a regular file is
    // turned away here.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Seeking to the end gives the size and leaves a write-only stream there, ready to append; the
    // other modes go back to 0.
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0 || ((mode & 3) != kFileWrite && lseek(fd, 0, SEEK_SET) != 0)) {
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    m_bCut = false;
    // A write-only stream appends: its size counts the bytes written.
    SetOpen(flags, (mode & 3) == kFileWrite ? 0 : int64_t(end));
    return 0;
}

int FileStream::Close() {
    if (m_fd < 0)
        return MediaStream::Close();
    const bool ok = FlushOutput();
    // The cut uses the stream's position, not the descriptor's, which read-ahead may have moved
    // further: at position 100 of a 500-byte file, 100 bytes stay.
    if (m_bCut && ftruncate(m_fd, off_t(Position())) != 0)
        ekReport(kLevelWarning, "FileStream::Close(): the file could not be cut at %lld", (long long)Position());
    ::close(m_fd);
    m_fd = -1;
    m_bCut = false;
    ResetClosed();
    return ok ? 0 : -1;
}

int64_t FileStream::RawRead(void* buffer, int64_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t got = 0;
    // read() may deliver less than asked, so it is repeated until n bytes, the end or an error; a
    // short count does not tell the last two apart.
    while (got < n) {
        const ssize_t r = ::read(m_fd, out + got, size_t(n - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

int64_t FileStream::RawPeek(void* buffer, int64_t n) {
    const int64_t got = RawRead(buffer, n);
    if (got > 0)
        lseek(m_fd, -off_t(got), SEEK_CUR);
    return got;
}

int64_t FileStream::RawWrite(const void* data, int64_t n) {
    const auto* in = static_cast<const uint8_t*>(data);
    int64_t written = 0;
    while (written < n) {
        const ssize_t w = ::write(m_fd, in + written, size_t(n - written));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        written += w;
    }
    return written;
}

int64_t FileStream::RawSeek(int64_t position) {
    const off_t at = lseek(m_fd, off_t(position), SEEK_SET);
    return at < 0 ? -1 : int64_t(at);
}

int64_t FileStream::DoControl(int code, void* pointer, int64_t value) {
    switch (code) {
    case kCtlSetCut: {
        const bool old = m_bCut;
        // A stream opened without kStreamCuttable keeps m_bCut false, so Close does not shorten
        // its file.
        m_bCut = (Flags() & kStreamCuttable) && value != 0;
        return old;
    }
    case 37: return m_bCut;
    default: return MediaStream::DoControl(code, pointer, value);
    }
}
