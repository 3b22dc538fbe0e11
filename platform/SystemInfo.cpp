/*
 * Answers diagnostic questions from /proc, sysconf, cpuid, uname and the user database. The /proc
 * queries share one path: readSmallFile fills a static buffer with the start of the file,
 * findField picks the line of a key, and the caller takes its value from that text. This path uses
 * neither the heap nor stdio, which memoryStatus relies on inside a signal handler. As the buffers
 * are static, overlapping calls of the same query would write over each other.
 */
#include "platform/SystemInfo.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {
namespace {

// Reads a small /proc file into buf without allocating (crash handlers
// call memoryStatus).
bool readSmallFile(const char* path, char* buf, size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t used = 0;
    // A read may return only part of the file, so reading goes on to the end or until size - 1
    // bytes are in. The last byte is kept for the terminator, and the rest of a longer file is
    // ignored.
    while (used + 1 < size) {
        const ssize_t n = read(fd, buf + used, size - 1 - used);
        if (n <= 0)
            break;
        used += static_cast<size_t>(n);
    }
    close(fd);
    buf[used] = 0;
    return used > 0;
}

// The value after "key<spaces>:" on its line, up to the line end.
bool findField(const char* text, const char* key, char* out, size_t size) {
    const size_t keyLen = std::strlen(key);
    for (const char* line = text; line && *line;) {
        if (std::strncmp(line, key, keyLen) == 0) {
            const char* p = line + keyLen;
            while (*p == ' ' || *p == '\t')
                ++p;
            // The colon must follow the key and its blanks, so "model" does not match a "model
            // name" line. The first matching line wins, which for /proc/cpuinfo is the first
            // processor listed.
            if (*p == ':') {
                ++p;
                while (*p == ' ' || *p == '\t')
                    ++p;
                size_t n = 0;
                while (p[n] && p[n] != '\n' && n + 1 < size) {
                    out[n] = p[n];
                    ++n;
                }
                out[n] = 0;
                return true;
            }
        }
        line = std::strchr(line, '\n');
        if (line)
            ++line;
    }
    return false;
}

// Digits read by hand: strtoull may consult the locale.
uint64_t kibField(const char* text, const char* key) {
    char value[64];
    if (!findField(text, key, value, sizeof value))
        return 0;
    uint64_t v = 0;
    for (const char* p = value; *p >= '0' && *p <= '9'; ++p) v = v * 10 + uint64_t(*p - '0');
    // The file counts in units of 1024 bytes: "16384 kB" gives 16777216. A missing field gives 0.
    return v * 1024;
}

}  // namespace

bool processorName(char* out, size_t size) {
    static char buf[16384];
    return readSmallFile("/proc/cpuinfo", buf, sizeof buf) && findField(buf, "model name", out, size);
}

bool processorMHz(int* out) {
    static char buf[16384];
    char value[64];
    if (!readSmallFile("/proc/cpuinfo", buf, sizeof buf) || !findField(buf, "cpu MHz", value, sizeof value))
        return false;
    *out = static_cast<int>(std::strtod(value, nullptr));
    return true;
}

unsigned processorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1;
}

uint32_t processorFeatures() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d))
        return d;
#endif
    return 0;
}

bool memoryStatus(MemoryStatus* out) {
    static char buf[8192];
    if (!readSmallFile("/proc/meminfo", buf, sizeof buf))
        return false;
    out->totalPhysical = kibField(buf, "MemTotal");
    out->availablePhysical = kibField(buf, "MemAvailable");
    out->totalVirtual = out->totalPhysical + kibField(buf, "SwapTotal");
    out->availableVirtual = out->availablePhysical + kibField(buf, "SwapFree");
    // The division rounds the available share down, so the load rounds up: a third available gives
    // 100 - 33 = 67. A zero total never reaches the division.
    out->loadPercent = out->totalPhysical
                           ? static_cast<unsigned>(100 - out->availablePhysical * 100 / out->totalPhysical)
                           : 0;
    return out->totalPhysical != 0;
}

bool systemDescription(char* out, size_t size) {
    struct utsname u {};
    if (uname(&u) != 0)
        return false;
    std::snprintf(out, size, "%s %s (Build %s)", u.sysname, u.release, u.version);
    return true;
}

bool userName(char* out, size_t size) {
    const struct passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_name || size == 0)
        return false;
    std::snprintf(out, size, "%s", pw->pw_name);
    return true;
}

}  // namespace platform
