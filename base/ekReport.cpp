// This module's logging call and its report object. Every module (the
// program and each plug-in) links its own copy of this file, so each has
// its own report, silent until it is given a file name.
#include "base/ekReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ekDebugReport.h"

namespace {

ekDebugReport* g_pReport = nullptr;  // lives until the process ends

struct Listener {
    int userData;
    ekReportListener callback;
};
std::vector<Listener>* g_pListeners = nullptr;

const char* Prefix(int level) {
    if (level < kLevelWarning)
        return "Information: ";
    if (level < kLevelError)
        return "Warning: ";
    return "Error: ";
}

}  // namespace

void ekReport(int level, const char* format, ...) {
    // Lines below the report's level are dropped before any formatting:
    // some come on every object deleted.
    if (!(g_pListeners && !g_pListeners->empty()) && !(g_pReport && g_pReport->Wants(level)))
        return;
    char line[kReportLineSize + 1];
    const char* prefix = Prefix(level);
    const size_t n = std::strlen(prefix);
    std::memcpy(line, prefix, n);
    line[n] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        // Room for kReportLineSize characters in all, plus the terminator.
        std::vsnprintf(line + n, kReportLineSize + 1 - n, format, args);
        va_end(args);
    }
    if (g_pListeners)
        for (const auto& l : *g_pListeners)
            l.callback(l.userData, level, line);
    if (g_pReport)
        g_pReport->Write(level, line);
}

void ekSetReportFilename(const char* fileName) {
    if (!g_pReport)
        g_pReport = new ekDebugReport;
    g_pReport->Open(fileName, kReportToFile | kReportInert);
}

void ekSetReportLevel(int level) {
    if (g_pReport)
        g_pReport->SetLevel(level);
}

void ekSetReportDestination(int bits) {
    if (g_pReport)
        g_pReport->SetDestination(bits);
}

int ekAddReportListener(ekReportListener callback, int userData) {
    if (!callback)
        return 0;
    if (!g_pListeners)
        g_pListeners = new std::vector<Listener>;
    g_pListeners->push_back({userData, callback});
    return 1;
}

int ekRemoveReportListener(ekReportListener callback) {
    if (!g_pListeners)
        return 0;
    for (auto it = g_pListeners->begin(); it != g_pListeners->end(); ++it)
        if (it->callback == callback) {
            g_pListeners->erase(it);
            return 1;
        }
    return 0;
}

IDebugReport* ekCreateDebugReport() { return new ekDebugReport; }
