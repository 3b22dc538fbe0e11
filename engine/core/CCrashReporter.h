// Writes a plain-text report when the program dies of a fatal signal:
// asks the user first, then writes time, system facts, registers, the
// call stack and the loaded modules next to the executable.
//
// A crashing program may hold any lock (the allocator's among them), so
// the report is written with async-signal-safe calls only, into fixed
// buffers: what needs more (user, processor and system facts, the time
// zone, the texts and paths) is gathered by Install and the setters. The
// one exception is the question itself and the switch out of full screen
// before it: they go through the installed message-box and video back
// ends, which need not be safe (the headless box writes with write(2);
// an on-screen one may allocate). They come first, with texts prepared
// beforehand, so a back end that hangs there has not yet touched a file.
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

    // Gathers the system facts, sets the report path from the executable
    // and installs the handler.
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
