#include "platform/Crash.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

FaultHandler g_handler = nullptr;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The alternate stack must outlive any fault, so it is never freed.
alignas(16) char g_altStack[256 * 1024];

void fillRegisters(FaultInfo& f, const ucontext_t* uc) {
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    f.ip = static_cast<uintptr_t>(g[REG_RIP]);
    f.sp = static_cast<uintptr_t>(g[REG_RSP]);
    f.bp = static_cast<uintptr_t>(g[REG_RBP]);
    f.flags = static_cast<uintptr_t>(g[REG_EFL]);
    f.ax = static_cast<uintptr_t>(g[REG_RAX]);
    f.bx = static_cast<uintptr_t>(g[REG_RBX]);
    f.cx = static_cast<uintptr_t>(g[REG_RCX]);
    f.dx = static_cast<uintptr_t>(g[REG_RDX]);
    f.si = static_cast<uintptr_t>(g[REG_RSI]);
    f.di = static_cast<uintptr_t>(g[REG_RDI]);
    const uint64_t csgsfs = static_cast<uint64_t>(g[REG_CSGSFS]);
    f.cs = static_cast<uint16_t>(csgsfs);
    f.gs = static_cast<uint16_t>(csgsfs >> 16);
    f.fs = static_cast<uint16_t>(csgsfs >> 32);
#else
    (void)f;
    (void)uc;
#endif
}

void onSignal(int sig, siginfo_t* info, void* context) {
    FaultInfo f{};
    f.signal = sig;
    f.code = info ? info->si_code : 0;
    f.address = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    f.context = context;
    if (context)
        fillRegisters(f, static_cast<const ucontext_t*>(context));
    if (g_handler)
        g_handler(f);
    // The disposition was reset on entry: a re-raised signal ends the
    // process once the handler returns; a hardware fault simply recurs.
    if (sig == SIGABRT || (info && info->si_code <= 0))
        raise(sig);
}

struct WalkState {
    StackFrame* out;
    int capacity;
    int count;
    uintptr_t faultIp;
    bool started;
};

_Unwind_Reason_Code collectFrame(struct _Unwind_Context* ctx, void* arg) {
    auto* w = static_cast<WalkState*>(arg);
    int beforeInsn = 0;
    const uintptr_t ip = _Unwind_GetIPInfo(ctx, &beforeInsn);
    if (ip == 0)
        return _URC_END_OF_STACK;
    // Frames of the handler itself come first; the report starts at the
    // instruction that faulted.
    if (!w->started) {
        if (ip != w->faultIp && ip != w->faultIp + 1)
            return _URC_NO_REASON;
        w->started = true;
    }
    if (w->count >= w->capacity)
        return _URC_END_OF_STACK;
    w->out[w->count++] = {ip, static_cast<uintptr_t>(_Unwind_GetCFA(ctx))};
    return _URC_NO_REASON;
}

struct SegmentQuery {
    uintptr_t address;
    AddressInfo* out;
    bool found;
};

int findSegment(struct dl_phdr_info* info, size_t, void* arg) {
    auto* q = static_cast<SegmentQuery*>(arg);
    int loadIndex = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        ++loadIndex;
        const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        if (q->address >= start && q->address < start + ph.p_memsz) {
            q->out->segment = loadIndex;
            q->out->segmentOffset = q->address - start;
            const char* name = info->dlpi_name;
            if (name && *name)
                std::strncpy(q->out->module, name, sizeof q->out->module - 1);
            q->found = true;
            return 1;
        }
    }
    return 0;
}

struct ModuleVisit {
    void (*visit)(const ModuleInfo&, void*);
    void* user;
    char programPath[260];
};

int visitModule(struct dl_phdr_info* info, size_t, void* arg) {
    auto* v = static_cast<ModuleVisit*>(arg);
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        if (ph.p_vaddr < low)
            low = ph.p_vaddr;
        if (ph.p_vaddr + ph.p_memsz > high)
            high = ph.p_vaddr + ph.p_memsz;
    }
    if (low == UINTPTR_MAX)
        return 0;
    ModuleInfo m{};
    m.loadAddress = info->dlpi_addr + low;
    m.preferredBase = low;
    m.size = high - low;
    m.path = (info->dlpi_name && *info->dlpi_name) ? info->dlpi_name : v->programPath;
    v->visit(m, v->user);
    return 0;
}

}  // namespace

bool installFaultHandler(FaultHandler handler) {
    g_handler = handler;
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    if (sigaltstack(&ss, nullptr) != 0)
        return false;
    struct sigaction sa {};
    sa.sa_sigaction = onSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    for (int sig : kSignals)
        ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

int walkStack(const FaultInfo& fault, StackFrame* out, int capacity) {
    WalkState w{out, capacity, 0, fault.ip, false};
    _Unwind_Backtrace(collectFrame, &w);
    if (!w.started && capacity > 0) {
        // The unwinder could not see through the signal frame: the fault
        // address alone is still worth reporting.
        out[0] = {fault.ip, fault.sp};
        return 1;
    }
    return w.count;
}

bool describeAddress(uintptr_t address, AddressInfo* out) {
    std::memset(out, 0, sizeof *out);
    SegmentQuery q{address, out, false};
    dl_iterate_phdr(findSegment, &q);
    Dl_info di{};
    if (dladdr(reinterpret_cast<void*>(address), &di) != 0) {
        if (!out->module[0] && di.dli_fname)
            std::strncpy(out->module, di.dli_fname, sizeof out->module - 1);
        if (di.dli_sname) {
            int status = -1;
            char* plain = abi::__cxa_demangle(di.dli_sname, nullptr, nullptr, &status);
            std::strncpy(out->symbol, status == 0 && plain ? plain : di.dli_sname, sizeof out->symbol - 1);
            std::free(plain);
            out->displacement = address - reinterpret_cast<uintptr_t>(di.dli_saddr);
        }
    }
    return q.found;
}

void forEachModule(void (*visit)(const ModuleInfo& module, void* user), void* user) {
    ModuleVisit v{visit, user, {}};
    const ssize_t n = readlink("/proc/self/exe", v.programPath, sizeof v.programPath - 1);
    if (n > 0)
        v.programPath[n] = 0;
    dl_iterate_phdr(visitModule, &v);
}

}  // namespace platform
