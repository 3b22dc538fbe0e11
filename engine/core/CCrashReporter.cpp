#include "engine/core/CCrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/ekObjectImpl.h"
#include "include/IVideo.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kTitle = "Skarnel 1.0";
constexpr const char* kAskFormat =
    "One unhandled exception deteched!\r\n\r\nApplication will exit now,\r\nand do u want A LOG FILE WILL BE "
    "SAVED that named as %s?\r\n";

char g_reportPath[260];
char g_fallbackFolder[260];
unsigned g_mask = CCrashReporter::kDefaultMask;
std::atomic<bool> g_reporting{false};

// One report line: formatted into a 2048-byte buffer (longer text is cut)
// and written with CR LF.
void line(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));
void line(int fd, const char* format, ...) {
    char buf[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0)
        n = 0;
    if (n > static_cast<int>(sizeof buf) - 1)
        n = sizeof buf - 1;
    ssize_t ignored = write(fd, buf, static_cast<size_t>(n));
    ignored = write(fd, "\r\n", 2);
    (void)ignored;
}

void writeSystemInfo(int fd) {
    line(fd, "Version:%s", "Can't Get!");
    line(fd, "Hardware Info:");
    char cpu[128], cpuText[160], speedText[40], countText[48];
    int mhz = 0;
    if (platform::processorName(cpu, sizeof cpu))
        std::snprintf(cpuText, sizeof cpuText, "CPU: %s ", cpu);
    else
        std::snprintf(cpuText, sizeof cpuText, "CPU: Unknown ");
    if (platform::processorMHz(&mhz))
        std::snprintf(speedText, sizeof speedText, "Speed: %dMHz ", mhz);
    else
        std::snprintf(speedText, sizeof speedText, "Speed: Unknown ");
    std::snprintf(countText, sizeof countText, "Number Of Processors: %lu ",
                  static_cast<unsigned long>(platform::processorCount()));
    line(fd, "%s\t%s\t%s", cpuText, speedText, countText);

    const uint32_t features = platform::processorFeatures();
    line(fd, "CPU Features:%s%s%s%s", (features >> 15) & 1 ? " CMOV" : "", (features >> 23) & 1 ? " MMX" : "",
         (features >> 25) & 1 ? " SSE" : "", (features >> 26) & 1 ? " SSE2" : "");

    platform::MemoryStatus mem{};
    platform::memoryStatus(&mem);
    const unsigned long mib = 1024 * 1024;
    line(fd,
         "Memory Used %lu%%, Total Physical Memory %luMB, Physical Memory Available %luMB, \t\tTotal Virtual Memory "
         "%luMB, Available Virtual Memory %luMB",
         static_cast<unsigned long>(mem.loadPercent), static_cast<unsigned long>(mem.totalPhysical / mib),
         static_cast<unsigned long>(mem.availablePhysical / mib), static_cast<unsigned long>(mem.totalVirtual / mib),
         static_cast<unsigned long>(mem.availableVirtual / mib));
    // The frame buffer is always RGB565.
    line(fd, "VGA format(R G B):%d(%d%d%d)", 16, 5, 6, 5);

    line(fd, "System Info:");
    char os[400];
    line(fd, "%s", platform::systemDescription(os, sizeof os) ? os : "Unknown");
    // Game text is GBK throughout: double-byte handling is always on.
    line(fd, "DBCS Enabled!");
    line(fd, "DIRECTX VERSION: %s", "Unknown");
    char user[128];
    if (platform::userName(user, sizeof user))
        line(fd, "User: %s", user);
    else
        line(fd, "User: Unknown");
    line(fd, "LanguageID:0x%08x ,Code Page:%d", 0x0804u, 936);
}

void writeContext(int fd, const platform::FaultInfo& f, unsigned mask) {
    line(fd, "Execute Context:");
    if (!f.context) {
        line(fd, "Error when writing exec context!");
        return;
    }
    line(fd, "\r\nRegisters:\r\n");
    line(fd, "RAX:%016llX\r\nRBX:%016llX\r\nRCX:%016llX\r\nRDX:%016llX\r\nRSI:%016llX\r\nRDI:%016llX\r\n",
         static_cast<unsigned long long>(f.ax), static_cast<unsigned long long>(f.bx),
         static_cast<unsigned long long>(f.cx), static_cast<unsigned long long>(f.dx),
         static_cast<unsigned long long>(f.si), static_cast<unsigned long long>(f.di));
    line(fd, "CS:RIP:%04X:%016llX", f.cs, static_cast<unsigned long long>(f.ip));
    line(fd, "SS:RSP:%04X:%016llX  RBP:%016llX", f.ss, static_cast<unsigned long long>(f.sp),
         static_cast<unsigned long long>(f.bp));
    line(fd, "DS:%04X  ES:%04X  FS:%04X  GS:%04X", f.ds, f.es, f.fs, f.gs);
    line(fd, "Flags:%08X", static_cast<unsigned>(f.flags));
    unsigned code = 0;
    const char* name = CCrashReporter::ExceptionName(f.signal, f.code, &code);
    line(fd, "Exception code: %08X %s", code, name);
    if (mask & CCrashReporter::kFaultAddress) {
        platform::AddressInfo where;
        if (platform::describeAddress(f.ip, &where))
            line(fd, "Fault address:  %016llX %02X:%016llX %s", static_cast<unsigned long long>(f.ip),
                 static_cast<unsigned>(where.segment), static_cast<unsigned long long>(where.segmentOffset),
                 where.module);
        else
            line(fd, "Can't get ExceptionAddress info!");
    }
}

void writeStack(int fd, const platform::FaultInfo& f) {
    line(fd, "Stack Calls:");
    line(fd, "\r\nCall stack:\r\n");
    line(fd, "Address           Frame             Function            SourceFile");
    platform::StackFrame frames[64];
    const int n = platform::walkStack(f, frames, 64);
    for (int i = 0; i < n && frames[i].ip != 0; ++i) {
        char text[1024];
        int used = std::snprintf(text, sizeof text, "%016llX  %016llX  ", static_cast<unsigned long long>(frames[i].ip),
                                 static_cast<unsigned long long>(frames[i].frame));
        platform::AddressInfo where;
        platform::describeAddress(frames[i].ip, &where);
        if (where.symbol[0])
            std::snprintf(text + used, sizeof text - used, "%s+%llX\t%s", where.symbol,
                          static_cast<unsigned long long>(where.displacement), where.module);
        else
            std::snprintf(text + used, sizeof text - used, "%04X:%016llX %s", static_cast<unsigned>(where.segment),
                          static_cast<unsigned long long>(where.segmentOffset), where.module);
        line(fd, "%s", text);
    }
}

void writeModule(const platform::ModuleInfo& m, void* user) {
    const int fd = *static_cast<int*>(user);
    // Loaded modules have no usage count here: each is mapped once.
    if (m.preferredBase == m.loadAddress)
        line(fd, "\t%5d  %p %*s   %8u  %s", 1, reinterpret_cast<void*>(m.loadAddress), 8, "",
             static_cast<unsigned>(m.size), m.path);
    else
        line(fd, "\t%5d  %p(%p)  %8u  %s", 1, reinterpret_cast<void*>(m.loadAddress),
             reinterpret_cast<void*>(m.preferredBase), static_cast<unsigned>(m.size), m.path);
}

int createReport(const char* path) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0644);
}

// The user's own state folder, never a shared temporary one.
bool defaultFallbackFolder(char* out, size_t size) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state && *state == '/')
        std::snprintf(out, size, "%s/tarnwick", state);
    else if (home && *home == '/')
        std::snprintf(out, size, "%s/.local/state/tarnwick", home);
    else
        return false;
    return true;
}

void onFault(const platform::FaultInfo& fault) { CCrashReporter::Report(fault); }

// A full-screen picture would hide the box.
void leaveFullScreen() {
    IICF* registry = ekGetRegistry();
    IEngineObject* object = registry ? registry->GetObject("IVideo") : nullptr;
    if (IVideo* video = ekQuery<IVideo>(object, "IVideo", 1)) {
        if (!video->IsWindowed())
            video->SetWindowed(1);
        video->Release();
    }
    if (object)
        object->Release();
    platform::ShowSystemCursor(true);
}

}  // namespace

std::string CCrashReporter::ReportPathFor(const std::string& executable) {
    const size_t slash = executable.find_last_of('/');
    const size_t dot = executable.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return executable.substr(0, dot + 1) + "rpt";
    return executable + ".rpt";
}

void CCrashReporter::Install() {
    SetReportPath(ReportPathFor(platform::executablePath()).c_str());
    platform::installFaultHandler(onFault);
}

const char* CCrashReporter::GetReportPath() { return g_reportPath; }

void CCrashReporter::SetReportPath(const char* path) {
    std::snprintf(g_reportPath, sizeof g_reportPath, "%s", path ? path : "");
}

void CCrashReporter::SetFallbackFolder(const char* folder) {
    std::snprintf(g_fallbackFolder, sizeof g_fallbackFolder, "%s", folder ? folder : "");
}

void CCrashReporter::SetSectionMask(unsigned mask) { g_mask = mask; }

int CCrashReporter::Report(const platform::FaultInfo& fault) {
    // A fault while a report is written is left to the system.
    if (g_reporting.exchange(true))
        return 0;
    leaveFullScreen();
    char ask[2048];
    std::snprintf(ask, sizeof ask, kAskFormat, g_reportPath);
    if (platform::messageBox(kTitle, ask, platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return 0;

    int fd = createReport(g_reportPath);
    if (fd < 0) {
        char folder[260];
        const char* slash = std::strrchr(g_reportPath, '/');
        const char* name = slash ? slash + 1 : g_reportPath;
        if (g_fallbackFolder[0])
            std::snprintf(folder, sizeof folder, "%s", g_fallbackFolder);
        else if (!defaultFallbackFolder(folder, sizeof folder))
            folder[0] = 0;
        if (folder[0]) {
            mkdir(folder, 0700);
            char path[600];
            std::snprintf(path, sizeof path, "%s/%s", folder, name);
            fd = createReport(path);
        }
    }
    if (fd < 0) {
        platform::messageBox("error", "Create log file failed!", platform::MessageButtons::Ok);
        return 0;
    }
    WriteReport(fd, fault, g_mask);
    close(fd);
    return 1;
}

void CCrashReporter::WriteReport(int fd, const platform::FaultInfo& fault, unsigned mask) {
    line(fd, "//==========================Skarnel Exception Report File==========================");
    const time_t now = time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    line(fd, "Time: %04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
         t.tm_sec);
    if (mask & kSystemInfo)
        writeSystemInfo(fd);
    if (mask & kContext)
        writeContext(fd, fault, mask);
    if (mask & kCallStack)
        writeStack(fd, fault);
    if (mask & kModules) {
        line(fd, "Process Modules:");
        int target = fd;
        platform::forEachModule(writeModule, &target);
    }
}

const char* CCrashReporter::ExceptionName(int signal, int code, unsigned* exceptionCode) {
    struct Name {
        unsigned code;
        const char* name;
    };
    static const Name kAccess{0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"};
    static const Name kMisaligned{0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"};
    static const Name kInPage{0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"};
    static const Name kIllegal{0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"};
    static const Name kPrivileged{0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"};
    static const Name kIntDivide{0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"};
    static const Name kIntOverflow{0xC0000095u, "EXCEPTION_INT_OVERFLOW"};
    static const Name kFltDivide{0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"};
    static const Name kFltInexact{0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"};
    static const Name kFltInvalid{0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"};
    static const Name kFltOverflow{0xC0000091u, "EXCEPTION_FLT_OVERFLOW"};
    static const Name kFltUnderflow{0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"};
    static const Name kBounds{0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"};
    // abort() has no exception of its own; it ends the program as a fatal
    // application exit.
    static const Name kAbort{0x40000015u, "Aborted"};
    const Name* n = &kAccess;
    switch (signal) {
    case SIGSEGV: n = &kAccess; break;
    case SIGBUS: n = code == BUS_ADRALN ? &kMisaligned : &kInPage; break;
    case SIGILL: n = (code == ILL_PRVOPC || code == ILL_PRVREG) ? &kPrivileged : &kIllegal; break;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: n = &kIntDivide; break;
        case FPE_INTOVF: n = &kIntOverflow; break;
        case FPE_FLTDIV: n = &kFltDivide; break;
        case FPE_FLTRES: n = &kFltInexact; break;
        case FPE_FLTOVF: n = &kFltOverflow; break;
        case FPE_FLTUND: n = &kFltUnderflow; break;
        case FPE_FLTSUB: n = &kBounds; break;
        default: n = &kFltInvalid; break;
        }
        break;
    case SIGABRT: n = &kAbort; break;
    default: break;
    }
    if (exceptionCode)
        *exceptionCode = n->code;
    return n->name;
}
