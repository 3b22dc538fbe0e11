/*
 * Lines pass a level and destination check, then go to the console, the file or both; Printf
 * formats its line and hands it to Write.
 */
#include "base/ekDebugReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/ekLock.h"

ekDebugReport::~ekDebugReport() { m_file.Close(); }

int ekDebugReport::Open(const char* fileName, int destinations) {
    CriticalSectionLock guard(m_lock);
    m_nDest = destinations;
    m_file.Close();
    if (!fileName || !m_file.Open(fileName, 2)) {
        m_nDest = 0;
        return 0;
    }
    return 1;
}

void ekDebugReport::SetDestination(int destinations) {
    CriticalSectionLock guard(m_lock);
    m_nDest = destinations;
}

void ekDebugReport::SetLevel(int minimumLevel) {
    CriticalSectionLock guard(m_lock);
    m_nLevel = minimumLevel;
}

void ekDebugReport::Write(int level, const char* text) {
    CriticalSectionLock guard(m_lock);
    if (!text || !Wants(level))
        return;
    const size_t n = std::strlen(text);
    if (m_nDest & kReportToConsole) {
        std::fwrite(text, 1, n, stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (m_nDest & kReportToFile) {
        m_file.Write(text, static_cast<int>(n));
        m_file.Write("\r\n", 2);
    }
}

void ekDebugReport::Printf(int level, const char* format, ...) {
    // This check runs without the lock, so Write repeats it while holding the lock.
    if (!format || !Wants(level))
        return;
    // Held until Write returns, because callers share m_szText; the lock is recursive, so Write
    // can take it again.
    CriticalSectionLock guard(m_lock);
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 bytes plus the NUL.
    std::vsnprintf(m_szText, sizeof(m_szText), format, args);
    va_end(args);
    Write(level, m_szText);
}
