/*
 * Crashes child processes on purpose and checks the report that CCrashReporter leaves behind.
 * crashWith installs a message box with a fixed answer, sets up the reporter and raises a fault;
 * the death test expects the child to die of the matching signal, and the parent then reads the
 * report from the temporary folder both share. Without the address or thread sanitizer the
 * allocator is replaced as well, so that using the heap after the box has answered ends the child
 * with an exit code instead of the signal. Two tests check the naming functions without a crash.
 */
#include "engine/core/CCrashReporter.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/MessageBox.h"
#include "tests/support/TempDir.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Every allocation of the test program passes here, so a test can close
// the heap: a crash may come while the allocator's lock is held, and the
// report must still be written.
extern "C" void* __libc_malloc(size_t);
// These are glibc's own entry points. The replacements below forward to them, since calling malloc
// or free by name from there would recurse.
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);
namespace {
// Constant-initialized, so allocations made before main already read false. It is set inside a
// forked child, and the parent's heap stays open.
std::atomic<bool> g_heapClosed{false};
// Does not return; the pointer type only lets it stand in the conditional expressions below. Exit
// code 97 is not a death by signal, so the EXPECT_EXIT around it fails.
void* heapUsed() {
    static const char message[] = "the heap was used while the report was written\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    // Unlike exit, _exit runs no exit handlers and flushes no streams, either of which could come
    // back to the heap.
    _exit(97);
}
}  // namespace
extern "C" void* malloc(size_t n) { return g_heapClosed ? heapUsed() : __libc_malloc(n); }
extern "C" void* calloc(size_t n, size_t size) { return g_heapClosed ? heapUsed() : __libc_calloc(n, size); }
extern "C" void* realloc(void* p, size_t n) { return g_heapClosed ? heapUsed() : __libc_realloc(p, n); }
extern "C" void free(void* p) {
    // Freeing a null pointer touches no heap, so it is allowed even while the heap is closed.
    if (g_heapClosed && p)
        heapUsed();
    __libc_free(p);
}
// In sanitizer builds this stays undefined, and #if then reads it as 0.
#define EK_HEAP_GUARD 1
#endif

namespace {

// Answers the question; once it has, the heap is closed.
class ScriptedBox : public platform::MessageBoxBackend {
public:
    explicit ScriptedBox(platform::MessageAnswer answer) : m_answer(answer) {}
    platform::MessageAnswer show(const std::string&, const std::string&, platform::MessageButtons) override {
#if EK_HEAP_GUARD
        // What the reporter does before the question may still allocate. From here on, even
        // freeing a block obtained earlier ends the child.
        g_heapClosed = true;
#endif
        return m_answer;
    }

private:
    platform::MessageAnswer m_answer;
};

// Faults raised the way the processor raises them, so the sanitizers'
// own checks do not get there first.
[[gnu::noinline]] void accessViolation() {
    // The volatile address keeps the compiler from seeing a constant bad pointer and dropping or
    // changing the store. Address 16 lies in the first page, which is normally not mapped.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}
[[gnu::noinline]] void divideByZero() {
#if defined(__x86_64__)
    // A division by zero in C++ is undefined and could be optimized away, so the instruction is
    // written out. cltd extends eax into edx, which makes the dividend 1, and idivl by the zero in
    // ecx traps.
    int zero = 0, result;
    asm volatile("cltd; idivl %2" : "=a"(result) : "a"(1), "c"(zero) : "edx");
    (void)result;
#else
    // Integer division does not trap on every processor, so elsewhere the signal is raised
    // directly.
    raise(SIGFPE);
#endif
}
[[gnu::noinline]] void illegalInstruction() { __builtin_trap(); }
// A page of an empty file mapped past its end: touching it is a bus error.
[[gnu::noinline]] void busError() {
    char name[] = "/tmp/ekcrash-XXXXXX";
    const int fd = mkstemp(name);
    // The name can go at once because the descriptor keeps the file alive, and nothing is left
    // behind after the crash.
    unlink(name);
    auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    (void)page[0];
}
[[gnu::noinline]] void abortProgram() { std::abort(); }

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

// "Time: YYYY-MM-DD HH:MM" of now plus seconds, in local time.
std::string LocalMinute(int seconds) {
    // The callers try 0 and -60, since the minute may turn between the child's writing and the
    // parent's check.
    const time_t t = time(nullptr) + seconds;
    struct tm local {};
    localtime_r(&t, &local);
    char text[40];
    strftime(text, sizeof text, "Time: %Y-%m-%d %H:%M", &local);
    return text;
}

std::string UserName() {
    const passwd* pw = getpwuid(getuid());
    // A user id without a password entry is expected to appear as "Unknown" in the report.
    return pw ? pw->pw_name : "Unknown";
}

// The paths live outside the fixture because crashWith is a free function. The parent sets them
// before the fork and the child inherits them.
std::string& ReportPath() {
    static std::string path;
    return path;
}
std::string& StateFolder() {
    static std::string path;
    return path;
}

class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fast style forks without starting the program again, so the child keeps the paths
        // and the temporary folder of this very test. The threadsafe style would run the test anew
        // in the child and make another folder.
        GTEST_FLAG_SET(death_test_style, "fast");
        if (sanitized())
            GTEST_SKIP() << "the sanitizers own the fatal signals";
        ReportPath() = dir.file("Tarnwick.rpt");
        StateFolder() = dir.file("state");
    }

    ektest::TempDir dir;
};

// Runs in the child and is not expected to return. The box and both paths have to be in place
// before the fault, as the handler uses them while the process is dying.
void crashWith(platform::MessageAnswer answer, void (*fault)()) {
    static ScriptedBox* box = nullptr;
    // Never deleted: it has to outlive this function's work, because it is called from within the
    // fault.
    box = new ScriptedBox(answer);
    platform::setMessageBoxBackend(box);
    CCrashReporter::Install();
    CCrashReporter::SetReportPath(ReportPath().c_str());
    CCrashReporter::SetFallbackFolder(StateFolder().c_str());
    fault();
}

}  // namespace

TEST(CrashReporterNames, ReportPathReplacesTheExtensionOfTheFileName) {
    // Only a dot after the last slash starts an extension: the one in game.v2 is left alone and
    // .rpt is appended, while client.bin becomes client.rpt.
    struct Case {
        const char* exe;
        const char* report;
    } cases[] = {
        {"/opt/game/Tarnwick", "/opt/game/Tarnwick.rpt"},
        {"/opt/game.v2/Tarnwick", "/opt/game.v2/Tarnwick.rpt"},
        {"/opt/game/client.bin", "/opt/game/client.rpt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.report, CCrashReporter::ReportPathFor(c.exe));
}

TEST(CrashReporterNames, SignalsAreNamedAsTheExceptionsTheyStandFor) {
    // The signal alone does not decide the name: SIGBUS is a misalignment with BUS_ADRALN and an
    // in-page error with BUS_ADRERR.
    struct Case {
        int signal, code;
        unsigned exceptionCode;
        const char* name;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGBUS, BUS_ADRALN, 0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, 0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
        {SIGFPE, FPE_INTDIV, 0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTOVF, 0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
        {SIGILL, ILL_ILLOPN, 0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, 0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGABRT, 0, 0x40000015u, "Aborted"},
    };
    for (const auto& c : cases) {
        // Reset for each row, so a code left over from the row before cannot pass.
        unsigned code = 0;
        EXPECT_STREQ(c.name, CCrashReporter::ExceptionName(c.signal, c.code, &code));
        EXPECT_EQ(c.exceptionCode, code) << c.name;
    }
}

TEST_F(CrashReporterTest, YesWritesTheReportSectionsInOrder) {
    struct Case {
        void (*fault)();
        int signal;
        const char* exception;
    } cases[] = {
        {accessViolation, SIGSEGV, "Exception code: C0000005 EXCEPTION_ACCESS_VIOLATION"},
        {divideByZero, SIGFPE, "Exception code: C0000094 EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {illegalInstruction, SIGILL, "Exception code: C000001D EXCEPTION_ILLEGAL_INSTRUCTION"},
        {busError, SIGBUS, "Exception code: C0000006 EXCEPTION_IN_PAGE_ERROR"},
        {abortProgram, SIGABRT, "Exception code: 40000015 Aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exception);
        // All faults write to the same path; without this, an old report could hide that the
        // current child wrote none.
        unlink(dir.file("Tarnwick.rpt").c_str());
        // After the report the signal must still take its normal effect, so the process ends as it
        // would have without a reporter.
        EXPECT_EXIT(crashWith(platform::MessageAnswer::Yes, c.fault), ::testing::KilledBySignal(c.signal), "");
        const std::string report = dir.read("Tarnwick.rpt");
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(0u, report.find("//==========================Skarnel Exception Report File==========================\r\n"
                                  "Time: "));
        // Mask 0x5B: system facts, context with the fault address, stack,
        // modules; never the PE header.
        size_t at = 0;
        for (const char* section : {"Version:", "Hardware Info:", "CPU Features:", "System Info:", "Execute Context:",
                                    c.exception, "Fault address:", "Stack Calls:", "Process Modules:"}) {
            // Each search starts where the section before was found, so a section that comes too
            // early is not found and the order is checked too.
            const size_t found = report.find(section, at);
            ASSERT_NE(std::string::npos, found) << section;
            at = found;
        }
        EXPECT_EQ(std::string::npos, report.find("PE Head:"));
        EXPECT_NE(std::string::npos, report.find(ektest::programFolder()));  // the program's module line
        // Written with the heap closed, yet the time is local and the
        // user and the library symbols are named.
        EXPECT_TRUE(report.find(LocalMinute(0)) != std::string::npos ||
                    report.find(LocalMinute(-60)) != std::string::npos);
        EXPECT_NE(std::string::npos, report.find("\r\nUser: " + UserName() + "\r\n"));
        // Of the five faults only this one is raised inside a C library function, so its stack
        // must show that function's name.
        if (c.signal == SIGABRT) {
            EXPECT_NE(std::string::npos, report.find("abort+"));
        }
    }
}

TEST_F(CrashReporterTest, NoWritesNothing) {
    // The answer decides only about the file; the child still dies of the original signal.
    EXPECT_EXIT(crashWith(platform::MessageAnswer::No, accessViolation), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(dir.read("Tarnwick.rpt").empty());
}

TEST_F(CrashReporterTest, UnwritableProgramFolderFallsBackToTheStateFolder) {
    // Replaces the path from SetUp before the fork. Its folder does not exist, so the report must
    // turn up under the same file name in the state folder.
    ReportPath() = dir.file("missing/Tarnwick.rpt");
    EXPECT_EXIT(crashWith(platform::MessageAnswer::Yes, accessViolation), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(std::string::npos, dir.read("state/Tarnwick.rpt").find("Skarnel Exception Report File"));
}

TEST_F(CrashReporterTest, AFaultWhileReportingIsLeftToTheSystem) {
    // The box itself faults again: the nested report must step aside.
    class NestedBox : public platform::MessageBoxBackend {
    public:
        platform::MessageAnswer show(const std::string&, const std::string&, platform::MessageButtons) override {
            platform::FaultInfo again{};
            // Called while the outer Report is still waiting for this box. A return of 0 means the
            // inner call declined, and it becomes exit code 7; leaving from here means the outer
            // report is never finished.
            _exit(CCrashReporter::Report(again) == 0 ? 7 : 8);
        }
    };
    EXPECT_EXIT(
        {
            static NestedBox box;
            platform::setMessageBoxBackend(&box);
            platform::installFaultHandler([](const platform::FaultInfo& f) { CCrashReporter::Report(f); });
            accessViolation();
        },
        ::testing::ExitedWithCode(7), "");
}
