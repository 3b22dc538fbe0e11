// Writes a plain-text report when the program dies of a fatal signal:
// asks the user first, then writes time, system facts, registers, the
// call stack and the loaded modules next to the executable.
#pragma once
#include <string>

#include "platform/Crash.h"

class CCrashReporter {
public:
    enum Section : unsigned {
        kSystemInfo = 0x01,
        kContext = 0x02,
        kPEHeader = 0x04,
        kModules = 0x08,
        kFaultAddress = 0x10,
        kSymbols = 0x20,
        kCallStack = 0x40,
        kDefaultMask = 0x5B,
    };

    // Sets the report path from the executable and installs the handler.
    static void Install();

    static const char* GetReportPath();
    static void SetReportPath(const char* path);
    // Where the report goes when the program folder cannot take it.
    static void SetFallbackFolder(const char* folder);
    static void SetSectionMask(unsigned mask);

    // The report path for an executable: the text after the file name's
    // last "." becomes "rpt"; a name without one gets ".rpt".
    static std::string ReportPathFor(const std::string& executable);

    // What the handler does with a fault; 1 when a report was written.
    static int Report(const platform::FaultInfo& fault);
    // The sections for a fault, written to an open descriptor.
    static void WriteReport(int fd, const platform::FaultInfo& fault, unsigned mask);
    // The platform's name of a fault, as the report names it.
    static const char* ExceptionName(int signal, int code, unsigned* exceptionCode);
};
