/*
 * Prepares ahead of time everything a fatal-signal report needs, then writes it when a fault
 * arrives. Install and the setters fill file-level buffers; the installed handler passes the fault
 * to Report, which asks the user, opens the report path or the fallback path, and hands the
 * descriptor to WriteReport. The section writers there put out one Line after another through a
 * single shared buffer, so two Line objects must not be alive at once. The first Report sets the
 * reporting flag and nothing clears it, so a process gets one attempt.
 */
#include "engine/core/CCrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ekObjectImpl.h"
#include "include/IVideo.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/window/Window.h"

namespace {

constexpr const char* kAskFormat =
    "One unhandled exception deteched!\r\n\r\nApplication will exit now,\r\nand do u want A LOG FILE WILL BE "
    "SAVED that named as %s?\r\n";

// Everything the handler needs is made ready outside it; the handler only
// reads these, formats into fixed buffers and writes with write(2).
char g_reportPath[260];
char g_fallbackFolder[260];  // empty: the user's state folder
char g_fallbackDir[300];     // the folder in use, made at fault time
// Room for the longest pair: 299 characters of folder, a slash and 259 of name need 560 with the
// terminator.
char g_fallbackPath[600];    // the report's name inside it
// The default 0x5B is 0x01 + 0x02 + 0x08 + 0x10 + 0x40: system info, context, modules, fault
// address and call stack.
unsigned g_mask = CCrashReporter::kDefaultMask;
std::atomic<bool> g_reporting{false};
const std::string g_title = "Skarnel 1.0";
const std::string g_errorTitle = "error";
const std::string g_errorText = "Create log file failed!";
// Built by SetReportPath, because the question names the file; Report passes it on without
// formatting anything.
std::string g_ask;

// Facts whose queries need the heap, stdio or the password database.
struct Facts {
    char hardware[400];
    char features[40];
    char system[400];
    char user[160];
};
// These texts hold until gatherFacts runs, so a report written before Install still has complete
// lines.
Facts g_facts = {"CPU: Unknown \tSpeed: Unknown \tNumber Of Processors: 1 ", "", "Unknown", "User: Unknown"};

// One report line in a fixed 2048-byte buffer (longer text is cut),
// written with CR LF when it goes out of scope. Lines are written one at a
// time, so one buffer does.
char g_lineBuffer[2048];

class Line {
public:
    // Decimal, right-aligned in width, padded with "0" when zero is set.
    struct Number {
        Number(uint64_t v, int w = 0, bool z = false) : value(v), width(w), zero(z) {}
        uint64_t value;
        int width;
        bool zero;
    };
    // Upper-case hexadecimal, zero-padded to width.
    struct Hex {
        Hex(uint64_t v, int w) : value(v), width(w) {}
        uint64_t value;
        int width;
    };
    // A pointer as the C library prints one.
    struct Pointer {
        explicit Pointer(uintptr_t v) : value(v) {}
        uintptr_t value;
    };

    explicit Line(int fd) : m_fd(fd) {}
    // An unnamed Line(fd) is destroyed at the end of its statement, so each such statement sends
    // one finished line. If the writing stops halfway, the earlier lines are already in the file.
    ~Line() {
        platform::writeAll(m_fd, g_lineBuffer, m_n);
        platform::writeAll(m_fd, "\r\n", 2);
    }
    Line& operator<<(const char* s) {
        while (s && *s) Put(*s++);
        return *this;
    }
    Line& operator<<(const Number& n) { return Digits(n.value, 10, n.width, n.zero ? '0' : ' ', kUpper); }
    Line& operator<<(const Hex& h) { return Digits(h.value, 16, h.width, '0', kUpper); }
    // Zero gets no "0x" prefix. Other values print in lower case and unpadded, unlike Hex.
    Line& operator<<(const Pointer& p) {
        if (!p.value)
            return *this << "(nil)";
        *this << "0x";
        return Digits(p.value, 16, 0, '0', "0123456789abcdef");
    }

    // A copy would write the same text a second time from its own destructor.
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

private:
    static constexpr size_t kMax = sizeof g_lineBuffer - 1;
    static constexpr const char* kUpper = "0123456789ABCDEF";

    void Put(char c) {
        // Characters past the limit are dropped and m_n stops at 2047, so the destructor's write
        // stays inside the buffer. The length is in m_n; no terminator is stored.
        if (m_n < kMax)
            g_lineBuffer[m_n++] = c;
    }
    // Digits come out lowest first, so they are collected and then put in reverse. Number(7, 2,
    // true) collects "7", pads with one "0" and prints "07". A value longer than width is printed
    // in full.
    Line& Digits(uint64_t v, unsigned base, int width, char pad, const char* set) {
        // Enough for the largest 64-bit value: 20 decimal digits or 16 hexadecimal ones.
        char digits[24];
        int n = 0;
        // The test comes last so that zero still yields one digit.
        do {
            digits[n++] = set[v % base];
            v /= base;
        } while (v);
        for (int i = n; i < width; ++i) Put(pad);
        while (n) Put(digits[--n]);
        return *this;
    }
    int m_fd;
    size_t m_n = 0;
};

// A failed name, speed, system or user query puts "Unknown" in its own place, so the other facts
// still reach the report.
void gatherFacts() {
    Facts& f = g_facts;
    char cpu[128], cpuText[160], speedText[40];
    int mhz = 0;
    if (platform::processorName(cpu, sizeof cpu))
        std::snprintf(cpuText, sizeof cpuText, "CPU: %s ", cpu);
    else
        std::snprintf(cpuText, sizeof cpuText, "CPU: Unknown ");
    if (platform::processorMHz(&mhz))
        std::snprintf(speedText, sizeof speedText, "Speed: %dMHz ", mhz);
    else
        std::snprintf(speedText, sizeof speedText, "Speed: Unknown ");
    std::snprintf(f.hardware, sizeof f.hardware, "%s\t%s\tNumber Of Processors: %lu ", cpuText, speedText,
                  static_cast<unsigned long>(platform::processorCount()));
    const uint32_t features = platform::processorFeatures();
    // Each set bit adds its name with a leading space: bits 25 and 26 alone give " SSE SSE2", and
    // none of the four gives an empty string.
    std::snprintf(f.features, sizeof f.features, "%s%s%s%s", (features >> 15) & 1 ? " CMOV" : "",
                  (features >> 23) & 1 ? " MMX" : "", (features >> 25) & 1 ? " SSE" : "",
                  (features >> 26) & 1 ? " SSE2" : "");
    if (!platform::systemDescription(f.system, sizeof f.system))
        std::snprintf(f.system, sizeof f.system, "Unknown");
    char user[128];
    if (platform::userName(user, sizeof user))
        std::snprintf(f.user, sizeof f.user, "User: %s", user);
    else
        std::snprintf(f.user, sizeof f.user, "User: Unknown");
}

// Where the report goes when the program folder cannot take it: the user's
// own state folder, never a shared temporary one.
void updateFallback() {
    // The environment is read here so that the handler need not do it. SetFallbackFolder's folder
    // wins, then XDG_STATE_HOME, then HOME; the two variables count only when they hold absolute
    // paths. With none of them both buffers end up empty, which tells Report that there is no
    // second place to try.
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (g_fallbackFolder[0])
        std::snprintf(g_fallbackDir, sizeof g_fallbackDir, "%s", g_fallbackFolder);
    else if (state && *state == '/')
        std::snprintf(g_fallbackDir, sizeof g_fallbackDir, "%s/tarnwick", state);
    else if (home && *home == '/')
        std::snprintf(g_fallbackDir, sizeof g_fallbackDir, "%s/.local/state/tarnwick", home);
    else
        g_fallbackDir[0] = '\0';
    // Only the name after the last slash is carried over: with HOME=/home/user deciding,
    // /opt/game/run.rpt becomes /home/user/.local/state/tarnwick/run.rpt.
    const char* slash = std::strrchr(g_reportPath, '/');
    const char* name = slash ? slash + 1 : g_reportPath;
    if (g_fallbackDir[0] && *name)
        std::snprintf(g_fallbackPath, sizeof g_fallbackPath, "%s/%s", g_fallbackDir, name);
    else
        g_fallbackPath[0] = '\0';
}

void writeSystemInfo(int fd) {
    Line(fd) << "Version:" << "Can't Get!";
    Line(fd) << "Hardware Info:";
    Line(fd) << g_facts.hardware;
    Line(fd) << "CPU Features:" << g_facts.features;
    // Zeroed first because the call's result is not checked: a field it leaves alone prints as 0.
    // The divisions below round down to whole MiB.
    platform::MemoryStatus mem{};
    platform::memoryStatus(&mem);
    const uint64_t mib = 1024 * 1024;
    Line(fd) << "Memory Used " << Line::Number(mem.loadPercent) << "%, Total Physical Memory "
             << Line::Number(mem.totalPhysical / mib) << "MB, Physical Memory Available "
             << Line::Number(mem.availablePhysical / mib) << "MB, \t\tTotal Virtual Memory "
             << Line::Number(mem.totalVirtual / mib) << "MB, Available Virtual Memory "
             << Line::Number(mem.availableVirtual / mib) << "MB";
    // The frame buffer is always RGB565.
    Line(fd) << "VGA format(R G B):16(565)";
    Line(fd) << "System Info:";
    Line(fd) << g_facts.system;
    // Game text is GBK throughout: double-byte handling is always on.
    Line(fd) << "DBCS Enabled!";
    Line(fd) << "DIRECTX VERSION: Unknown";
    Line(fd) << g_facts.user;
    Line(fd) << "LanguageID:0x00000804 ,Code Page:936";
}

// Without a register context the section ends after the error line, so the exception code and
// fault address are left out too. The fault address needs both kContext and kFaultAddress, since
// the second bit is tested only in here.
void writeContext(int fd, const platform::FaultInfo& f, unsigned mask) {
    Line(fd) << "Execute Context:";
    if (!f.context) {
        Line(fd) << "Error when writing exec context!";
        return;
    }
    Line(fd) << "\r\nRegisters:\r\n";
    {
        // All six rows share this one Line. The inner block ends its life, and so sends its text,
        // before the next Line starts at the front of the same buffer.
        Line regs(fd);
        const struct {
            const char* name;
            uintptr_t value;
        } rows[] = {{"RAX:", f.ax}, {"RBX:", f.bx}, {"RCX:", f.cx}, {"RDX:", f.dx}, {"RSI:", f.si}, {"RDI:", f.di}};
        for (const auto& r : rows) regs << r.name << Line::Hex(r.value, 16) << "\r\n";
    }
    Line(fd) << "CS:RIP:" << Line::Hex(f.cs, 4) << ":" << Line::Hex(f.ip, 16);
    Line(fd) << "SS:RSP:" << Line::Hex(f.ss, 4) << ":" << Line::Hex(f.sp, 16) << "  RBP:" << Line::Hex(f.bp, 16);
    Line(fd) << "DS:" << Line::Hex(f.ds, 4) << "  ES:" << Line::Hex(f.es, 4) << "  FS:" << Line::Hex(f.fs, 4)
             << "  GS:" << Line::Hex(f.gs, 4);
    // Cut to 32 bits so that the value fits the eight digits.
    Line(fd) << "Flags:" << Line::Hex(uint32_t(f.flags), 8);
    unsigned code = 0;
    const char* name = CCrashReporter::ExceptionName(f.signal, f.code, &code);
    Line(fd) << "Exception code: " << Line::Hex(code, 8) << " " << name;
    if (mask & CCrashReporter::kFaultAddress) {
        // Static, so the structure takes no room on the stack the handler runs on.
        static platform::AddressInfo where;
        if (platform::describeAddress(f.ip, &where))
            Line(fd) << "Fault address:  " << Line::Hex(f.ip, 16) << " " << Line::Hex(unsigned(where.segment), 2)
                     << ":" << Line::Hex(where.segmentOffset, 16) << " " << where.module;
        else
            Line(fd) << "Can't get ExceptionAddress info!";
    }
}

void writeStack(int fd, const platform::FaultInfo& f) {
    Line(fd) << "Stack Calls:";
    Line(fd) << "\r\nCall stack:\r\n";
    Line(fd) << "Address           Frame             Function            SourceFile";
    static platform::StackFrame frames[64];
    static platform::AddressInfo where;
    const int n = platform::walkStack(f, frames, 64);
    // A zero instruction pointer ends the list early, even when walkStack counted more frames.
    for (int i = 0; i < n && frames[i].ip != 0; ++i) {
        platform::describeAddress(frames[i].ip, &where);
        Line line(fd);
        line << Line::Hex(frames[i].ip, 16) << "  " << Line::Hex(frames[i].frame, 16) << "  ";
        // A named symbol prints as name+offset, where width 0 means no padding: a displacement of
        // 0x1A gives "+1A". Without a name, segment and offset locate the address instead.
        if (where.symbol[0])
            line << where.symbol << "+" << Line::Hex(where.displacement, 0) << "\t" << where.module;
        else
            line << Line::Hex(unsigned(where.segment), 4) << ":" << Line::Hex(where.segmentOffset, 16) << " "
                 << where.module;
    }
}

void writeModule(const platform::ModuleInfo& m, void* user) {
    // user points to the int that WriteReport keeps alive for the whole walk.
    const int fd = *static_cast<int*>(user);
    // Loaded modules have no usage count here: each is mapped once.
    Line line(fd);
    line << "\t" << Line::Number(1, 5) << "  " << Line::Pointer(m.loadAddress);
    // A module at its preferred base gets blanks in place of the bracketed address. A moved one
    // shows the preferred base, and a preferred base of 0 shows as "((nil))".
    if (m.preferredBase == m.loadAddress)
        line << "            ";  // " %*s   " with width 8 and no text
    else
        line << "(" << Line::Pointer(m.preferredBase) << ")  ";
    line << Line::Number(m.size, 8) << "  " << m.path;
}

int createReport(const char* path) {
    // O_SYNC makes each line reach the disk before the next is written, so a report cut short
    // keeps what it had. O_TRUNC replaces an earlier report of the same name.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0644);
}

void onFault(const platform::FaultInfo& fault) { CCrashReporter::Report(fault); }

// A full-screen picture would hide the box.
void leaveFullScreen() {
    // The published object and the interface queried from it each hold a reference, hence the two
    // separate Release calls.
    IEngineObject* object = ekGetPublished<IEngineObject>("IVideo");
    if (IVideo* video = ekQuery<IVideo>(object, "IVideo", 1)) {
        if (!video->IsWindowed())
            video->SetWindowed(1);
        video->Release();
    }
    if (object)
        object->Release();
    // Outside the checks, so the cursor is asked for even when no video is published.
    platform::ShowSystemCursor(true);
}

}  // namespace

// A dot counts only after the last slash: "/opt/game.bin" gives "/opt/game.rpt", while
// "/opt/v1.2/game" gives "/opt/v1.2/game.rpt" and keeps its folder name whole.
std::string CCrashReporter::ReportPathFor(const std::string& executable) {
    const size_t slash = executable.find_last_of('/');
    const size_t dot = executable.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return executable.substr(0, dot + 1) + "rpt";
    return executable + ".rpt";
}

// The handler goes in last, because from then on a fault may read the facts, the paths and the
// question at once.
void CCrashReporter::Install() {
    gatherFacts();
    SetReportPath(ReportPathFor(platform::executablePath()).c_str());
    platform::installFaultHandler(onFault);
}

const char* CCrashReporter::GetReportPath() { return g_reportPath; }

void CCrashReporter::SetReportPath(const char* path) {
    // Null becomes an empty path, and a longer one is cut to 259 characters. The question and the
    // fallback path both contain the file name, so they are rebuilt with it.
    std::snprintf(g_reportPath, sizeof g_reportPath, "%s", path ? path : "");
    char ask[2048];
    std::snprintf(ask, sizeof ask, kAskFormat, g_reportPath);
    g_ask = ask;
    updateFallback();
}

void CCrashReporter::SetFallbackFolder(const char* folder) {
    // Null or an empty string goes back to the folder taken from the environment.
    std::snprintf(g_fallbackFolder, sizeof g_fallbackFolder, "%s", folder ? folder : "");
    updateFallback();
}

void CCrashReporter::SetSectionMask(unsigned mask) { g_mask = mask; }

// Because the flag stays set, a later call returns 0 even when the user declined the first report.
int CCrashReporter::Report(const platform::FaultInfo& fault) {
    // A fault while a report is written is left to the system.
    if (g_reporting.exchange(true))
        return 0;
    leaveFullScreen();
    // Any answer but Yes ends here, before a file is created or truncated.
    if (platform::messageBox(g_title, g_ask, platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return 0;

    int fd = createReport(g_reportPath);
    if (fd < 0 && g_fallbackPath[0]) {
        // The result is ignored: mkdir also fails when the folder already exists, and the open
        // that follows decides.
        mkdir(g_fallbackDir, 0700);
        fd = createReport(g_fallbackPath);
    }
    if (fd < 0) {
        platform::messageBox(g_errorTitle, g_errorText, platform::MessageButtons::Ok);
        return 0;
    }
    WriteReport(fd, fault, g_mask);
    close(fd);
    return 1;
}

// The descriptor stays the caller's: it is neither opened nor closed here. The heading and the
// time are written whatever the mask; the sections follow in a fixed order.
void CCrashReporter::WriteReport(int fd, const platform::FaultInfo& fault, unsigned mask) {
    Line(fd) << "//==========================Skarnel Exception Report File==========================";
    platform::CalendarTime t{};
    platform::faultLocalTime(&t);
    Line(fd) << "Time: " << Line::Number(t.year, 4, true) << "-" << Line::Number(t.month, 2, true) << "-"
             << Line::Number(t.day, 2, true) << " " << Line::Number(t.hour, 2, true) << ":"
             << Line::Number(t.minute, 2, true) << ":" << Line::Number(t.second, 2, true);
    if (mask & kSystemInfo)
        writeSystemInfo(fd);
    if (mask & kContext)
        writeContext(fd, fault, mask);
    if (mask & kCallStack)
        writeStack(fd, fault);
    if (mask & kModules) {
        Line(fd) << "Process Modules:";
        int target = fd;
        platform::forEachModule(writeModule, &target);
    }
}

// Maps a signal and its code to an exception number and name: SIGFPE with FPE_INTDIV gives
// 0xC0000094 and "EXCEPTION_INT_DIVIDE_BY_ZERO". The name is a string literal, so the pointer
// stays valid; exceptionCode may be null.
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
    // A signal without a case of its own keeps this entry and is reported as an access violation.
    const Name* n = &kAccess;
    switch (signal) {
    case SIGSEGV: n = &kAccess; break;
    // Only a misaligned access has its own entry; the other bus errors count as paging errors.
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
        // Takes FPE_FLTINV and any code not listed above.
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
