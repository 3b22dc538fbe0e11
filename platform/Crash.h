// Fatal signals and what a crash report needs to know about the process:
// the faulting context, a stack walk from it, symbols and loaded modules.
//
// Everything but installFaultHandler may run inside the handler: it uses
// only async-signal-safe calls (open, read, write, clock_gettime) and
// fixed buffers of its own, never the heap, stdio, the loader's locks or
// the time-zone database. Call the queries from one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/File.h"

namespace platform {

struct FaultInfo {
    int signal;
    int code;             // si_code
    uintptr_t address;    // the faulting data address, when the signal has one
    uintptr_t ip, sp, bp, flags;
    uintptr_t ax, bx, cx, dx, si, di;
    uint16_t cs, ss, ds, es, fs, gs;
    const void* context;  // the signal's ucontext
};

// Called on an alternate stack for SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGABRT. When it returns, the signal takes its default action and the
// process ends. Installing also readies what the handler cannot get
// safely later: the unwinder's first-use set-up and the local time zone.
using FaultHandler = void (*)(const FaultInfo& fault);
bool installFaultHandler(FaultHandler handler);
// True while the fault handler runs: code it reaches must stay async-signal-safe.
bool inFaultHandler();

// The local time now, by the time zone's offset as it was when the handler
// was installed (the zone database cannot be read in a handler).
bool faultLocalTime(CalendarTime* out);

struct StackFrame {
    uintptr_t ip;
    uintptr_t frame;  // canonical frame address
};
// Frames from the faulting instruction outwards; returns the count.
int walkStack(const FaultInfo& fault, StackFrame* out, int capacity);

// Where an address lies: module file, 1-based loadable segment and the
// offset in it; the exported symbol that holds it, when there is one (as the
// linker wrote it, not demangled).
struct AddressInfo {
    char module[260];
    int segment;
    uintptr_t segmentOffset;
    char symbol[256];
    uintptr_t displacement;
};
bool describeAddress(uintptr_t address, AddressInfo* out);

struct ModuleInfo {
    uintptr_t loadAddress;
    uintptr_t preferredBase;  // the first segment's link address
    size_t size;
    const char* path;
};
// Calls visit for each loaded module, the program first. The path lives
// until the next call of a query here.
void forEachModule(void (*visit)(const ModuleInfo& module, void* user), void* user);

}  // namespace platform
