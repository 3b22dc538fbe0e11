// The one logging call of each module, and the module's debug report.
#pragma once
#include "include/IDebugReport.h"

enum {
    kReportLineSize = 1024,
    kLevelWarning = 50,
    kLevelError = 100,
};

void ekReport(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Creates this module's report on first use and opens the file (mode 5).
void ekSetReportFilename(const char* fileName);
void ekSetReportLevel(int level);
void ekSetReportDestination(int bits);

typedef void (*ekReportListener)(int userData, int level, const char* text);
int ekAddReportListener(ekReportListener callback, int userData);
int ekRemoveReportListener(ekReportListener callback);

// A new, unopened report object (reference count 1).
IDebugReport* ekCreateDebugReport();
