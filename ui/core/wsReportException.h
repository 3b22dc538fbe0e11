// The log line of a failure caught at one of the window system's guarded
// boundaries.
#pragma once
#include "base/ekReport.h"

inline void wsReportException(const char* function, const char* message) {
    ekReport(kLevelError, "Exception occured in function:%swith msg :\"%s\"", function, message);
}
