/*
 * Catches fatal signals, passes the registers to the installed callback, and answers the questions
 * that callback asks while it writes a report. onSignal fills a FaultInfo; from it walkStack lists
 * frames, describeAddress names an address and forEachModule lists the loaded files. The last two
 * rebuild one static module table from /proc/self/maps on each call, then read ELF headers and
 * symbols straight from memory, checking ranges against that table first. installFaultHandler has
 * to run beforehand, since it stores the time offset and program path the others use.
 */
#include "platform/Crash.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cstring>
#include <ctime>

namespace platform {
namespace {

FaultHandler g_handler = nullptr;
// Set only around the callback in onSignal; the type lets a handler write it in one piece.
volatile sig_atomic_t g_inHandler = 0;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The alternate stack must outlive any fault, so it is never freed.
alignas(16) char g_altStack[256 * 1024];
long g_utcOffset = 0;  // seconds east of UTC when the handler was installed
// Target of /proc/self/exe, compared with module paths so that forEachModule can put the program
// first.
char g_programPath[260];

// Outside x86-64 the registers stay zero, and walkStack then has no frame to match and gives its
// one-frame fallback.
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
    // Three 16-bit selectors share this slot: cs at bit 0, gs at 16, fs at 32. The casts cut off
    // the rest; ss, ds and es stay zero.
    const uint64_t csgsfs = static_cast<uint64_t>(g[REG_CSGSFS]);
    f.cs = static_cast<uint16_t>(csgsfs);
    f.gs = static_cast<uint16_t>(csgsfs >> 16);
    f.fs = static_cast<uint16_t>(csgsfs >> 32);
#else
    (void)f;
    (void)uc;
#endif
}

// An si_code of 0 or less marks a signal sent by software, such as kill. No instruction would
// fault again after the return, so it has to be raised once more to end the process.
void onSignal(int sig, siginfo_t* info, void* context) {
    FaultInfo f{};
    f.signal = sig;
    f.code = info ? info->si_code : 0;
    f.address = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    f.context = context;
    if (context)
        fillRegisters(f, static_cast<const ucontext_t*>(context));
    g_inHandler = 1;
    if (g_handler)
        g_handler(f);
    g_inHandler = 0;
    // The disposition was reset on entry: a re-raised signal ends the
    // process once the handler returns; a hardware fault simply recurs.
    if (sig == SIGABRT || (info && info->si_code <= 0))
        raise(sig);
}

// Carries the walk from walkStack through each collectFrame call; started turns true at the
// faulting frame, and count never passes capacity.
struct WalkState {
    StackFrame* out;
    int capacity;
    int count;
    uintptr_t faultIp;
    bool started;
};

// Called by the unwinder once per frame, innermost first; _URC_NO_REASON asks for the next frame,
// another code ends the walk.
_Unwind_Reason_Code collectFrame(struct _Unwind_Context* ctx, void* arg) {
    auto* w = static_cast<WalkState*>(arg);
    int beforeInsn = 0;
    const uintptr_t ip = _Unwind_GetIPInfo(ctx, &beforeInsn);
    if (ip == 0)
        return _URC_END_OF_STACK;
    // Frames of the handler itself come first; the report starts at the
    // instruction that faulted.
    if (!w->started) {
        // The fault address or the one after it counts as a match. Frames skipped here use up none
        // of the capacity.
        if (ip != w->faultIp && ip != w->faultIp + 1)
            return _URC_NO_REASON;
        w->started = true;
    }
    if (w->count >= w->capacity)
        return _URC_END_OF_STACK;
    w->out[w->count++] = {ip, static_cast<uintptr_t>(_Unwind_GetCFA(ctx))};
    return _URC_NO_REASON;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t z, int* year, int* month, int* day) {
    // Moves day 0 to 0000-03-01, so that a leap day comes last in its year. 1970-01-01 (z = 0)
    // becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1, month 1, year
    // 1970.
    z += 719468;
    // 146097 days make 400 years. The negative branch rounds down: z = -1 gives era -1 and doe
    // 146096, keeping doe at 0 or above.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

// --- The module table, read from /proc/self/maps into fixed storage. ---

constexpr int kMaxModules = 256;
// Further mappings of a file are dropped; moduleAt and canRead then treat their addresses as
// unknown.
constexpr int kMaxMappings = 24;

// end is exclusive; offset is the position in the file that start shows.
struct Mapping {
    uintptr_t start, end, offset;
    bool readable;
};

// The mappings that share one file path, in the order the maps file lists them.
struct Module {
    char path[260];
    Mapping maps[kMaxMappings];
    int mapCount;
};

// Static because of its size: on a 64-bit build 256 entries of 1040 bytes take 266240 bytes, more
// than the 262144 of the alternate stack.
Module g_modules[kMaxModules];
int g_moduleCount = 0;
char g_chunk[4096];
char g_line[600];

// Reads lower-case digits and leaves p on the first other character: "7f00-" gives 0x7f00 with p
// at the dash. Without a digit it returns 0 and p stays put.
uintptr_t parseHex(const char*& p) {
    uintptr_t v = 0;
    for (;; ++p) {
        const char c = *p;
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return v;
        v = v * 16 + static_cast<uintptr_t>(d);
    }
}

// Leaves p at the start of the following field, or on the terminator.
void skipField(const char*& p) {
    while (*p == ' ')
        ++p;
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// One line: "start-end perms offset dev inode path".
void addMapping(const char* line) {
    // "00401000-00452000 r-xp 00001000 08:02 173 /bin/x" gives start 0x401000, end 0x452000,
    // offset 0x1000 and the path.
    const char* p = line;
    Mapping m{};
    m.start = parseHex(p);
    if (*p++ != '-')
        return;
    m.end = parseHex(p);
    if (*p++ != ' ')
        return;
    m.readable = *p == 'r';
    skipField(p);
    m.offset = parseHex(p);
    skipField(p);  // device
    skipField(p);  // inode
    if (*p != '/')
        return;  // anonymous memory, the stack, the vdso...
    Module* module = nullptr;
    // Searched from the newest entry, since the mappings of one file usually follow each other.
    for (int i = g_moduleCount - 1; i >= 0 && !module; --i)
        if (std::strcmp(g_modules[i].path, p) == 0)
            module = &g_modules[i];
    if (!module) {
        // A full table refuses new files but still takes mappings for those it holds.
        if (g_moduleCount == kMaxModules)
            return;
        module = &g_modules[g_moduleCount++];
        std::strncpy(module->path, p, sizeof module->path - 1);
        module->path[sizeof module->path - 1] = '\0';
        module->mapCount = 0;
    }
    if (module->mapCount < kMaxMappings)
        module->maps[module->mapCount++] = m;
}

// Starts from an empty table each time; if the maps file cannot be opened it stays empty and the
// queries find nothing.
void loadModules() {
    g_moduleCount = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    size_t length = 0;
    bool tooLong = false;
    for (;;) {
        // A line may run across two reads, so g_line and length carry over from chunk to chunk.
        const ssize_t n = read(fd, g_chunk, sizeof g_chunk);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = g_chunk[i];
            if (c == '\n') {
                g_line[length] = '\0';
                if (!tooLong)
                    addMapping(g_line);
                length = 0;
                tooLong = false;
            } else if (length + 1 < sizeof g_line) {
                g_line[length++] = c;
            } else {
                // An overlong line is dropped whole up to its newline, so a cut path never enters
                // the table.
                tooLong = true;
            }
        }
    }
    close(fd);
}

// True when [address, address + n) lies in one readable mapping of the
// module: nothing is read that could fault again.
bool canRead(const Module& m, uintptr_t address, size_t n) {
    for (int i = 0; i < m.mapCount; ++i) {
        const Mapping& s = m.maps[i];
        // Comparing n with the space left avoids the overflow that address + n could have. A range
        // that crosses into a neighbouring mapping is refused.
        if (s.readable && address >= s.start && address <= s.end && n <= s.end - address)
            return true;
    }
    return false;
}

// The module's ELF view in memory: its program headers and load bias.
struct Image {
    uintptr_t base;  // where file offset 0 is mapped
    uintptr_t bias;  // load address minus link address
    const ElfW(Phdr)* phdr;
    int phnum;
    uintptr_t low, high;  // link addresses spanned by the loadable segments
};

// Finds the ELF header through the readable mapping of file offset 0. False when there is none,
// the magic does not match, or no segment is loadable.
bool imageOf(const Module& m, Image* out) {
    uintptr_t base = 0;
    bool found = false;
    for (int i = 0; i < m.mapCount && !found; ++i)
        if (m.maps[i].offset == 0 && m.maps[i].readable) {
            base = m.maps[i].start;
            found = true;
        }
    if (!found || !canRead(m, base, sizeof(ElfW(Ehdr))))
        return false;
    const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(base);
    // The entry size must equal our Phdr, because the table is indexed as an array of it.
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_phentsize != sizeof(ElfW(Phdr)) ||
        !canRead(m, base + eh->e_phoff, size_t(eh->e_phnum) * sizeof(ElfW(Phdr))))
        return false;
    out->base = base;
    out->phdr = reinterpret_cast<const ElfW(Phdr)*>(base + eh->e_phoff);
    out->phnum = eh->e_phnum;
    out->low = UINTPTR_MAX;
    out->high = 0;
    uintptr_t firstOffsetZero = UINTPTR_MAX;
    for (int i = 0; i < out->phnum; ++i) {
        const ElfW(Phdr)& ph = out->phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        if (ph.p_vaddr < out->low)
            out->low = ph.p_vaddr;
        if (ph.p_vaddr + ph.p_memsz > out->high)
            out->high = ph.p_vaddr + ph.p_memsz;
        if (ph.p_offset == 0 && firstOffsetZero == UINTPTR_MAX)
            firstOffsetZero = ph.p_vaddr;
    }
    if (out->low == UINTPTR_MAX)
        return false;
    // A library linked at 0 and mapped at 0x7f0000000000 has that address as its bias; a program
    // linked and mapped at 0x400000 has bias 0.
    out->bias = base - (firstOffsetZero == UINTPTR_MAX ? out->low : firstOffsetZero);
    return true;
}

// Goes by mappings, so an address in a gap between two of them belongs to no module.
const Module* moduleAt(uintptr_t address) {
    for (int i = 0; i < g_moduleCount; ++i)
        for (int k = 0; k < g_modules[i].mapCount; ++k)
            if (address >= g_modules[i].maps[k].start && address < g_modules[i].maps[k].end)
                return &g_modules[i];
    return nullptr;
}

// The number of entries of the dynamic symbol table, from its hash table.
size_t symbolCount(const Module& m, uintptr_t hash, uintptr_t gnuHash) {
    // The classic hash table has one chain entry per symbol, so its second word is the count.
    if (hash && canRead(m, hash, 8))
        return reinterpret_cast<const uint32_t*>(hash)[1];  // nchain
    if (!gnuHash || !canRead(m, gnuHash, 16))
        return 0;
    const uint32_t* h = reinterpret_cast<const uint32_t*>(gnuHash);
    const uint32_t buckets = h[0], offset = h[1], bloomWords = h[2];
    const uintptr_t bucketsAt = gnuHash + 16 + uintptr_t(bloomWords) * sizeof(ElfW(Addr));
    if (!canRead(m, bucketsAt, size_t(buckets) * 4))
        return 0;
    const uint32_t* bucket = reinterpret_cast<const uint32_t*>(bucketsAt);
    // The GNU table stores no count. The highest bucket start leads to the last chain, whose final
    // word has its low bit set. With offset 5, highest start 9 and the bit first set in chain word
    // 5, the last symbol is 10 and the count 11.
    uint32_t last = 0;
    for (uint32_t b = 0; b < buckets; ++b)
        if (bucket[b] > last)
            last = bucket[b];
    // With no hashed symbols, only those below offset exist.
    if (last < offset)
        return offset;
    const uintptr_t chainAt = bucketsAt + uintptr_t(buckets) * 4;
    for (;; ++last) {
        const uintptr_t at = chainAt + uintptr_t(last - offset) * 4;
        // Leaving readable memory gives 0, and nearestSymbol then reports no symbol.
        if (!canRead(m, at, 4))
            return 0;
        if (*reinterpret_cast<const uint32_t*>(at) & 1)
            return size_t(last) + 1;
    }
}

// The exported symbol that holds address, as dladdr would find it, read
// from the module's own tables in memory.
void nearestSymbol(const Module& m, const Image& img, uintptr_t address, AddressInfo* out) {
    const ElfW(Phdr)* dynamic = nullptr;
    for (int i = 0; i < img.phnum; ++i)
        if (img.phdr[i].p_type == PT_DYNAMIC)
            dynamic = &img.phdr[i];
    if (!dynamic)
        return;
    // Values below bias + low are taken as link addresses: with bias 0x10000 and low 0, 0x3a8
    // becomes 0x103a8, while 0x103a8 stays.
    uintptr_t symtab = 0, strtab = 0, strsz = 0, hash = 0, gnuHash = 0;
    // The loader may or may not have relocated the entries in place.
    auto place = [&](uintptr_t v) { return v < img.bias + img.low ? v + img.bias : v; };
    // Each entry is checked before it is read, so a table without DT_NULL ends at its mapping.
    for (uintptr_t at = img.bias + dynamic->p_vaddr; canRead(m, at, sizeof(ElfW(Dyn))); at += sizeof(ElfW(Dyn))) {
        const auto* d = reinterpret_cast<const ElfW(Dyn)*>(at);
        if (d->d_tag == DT_NULL)
            break;
        switch (d->d_tag) {
        case DT_SYMTAB: symtab = place(d->d_un.d_ptr); break;
        case DT_STRTAB: strtab = place(d->d_un.d_ptr); break;
        case DT_STRSZ: strsz = d->d_un.d_val; break;
        case DT_HASH: hash = place(d->d_un.d_ptr); break;
        case DT_GNU_HASH: gnuHash = place(d->d_un.d_ptr); break;
        default: break;
        }
    }
    if (!symtab || !strtab || !strsz || !canRead(m, strtab, strsz))
        return;
    const size_t count = symbolCount(m, hash, gnuHash);
    if (!canRead(m, symtab, count * sizeof(ElfW(Sym))))
        return;
    const auto* syms = reinterpret_cast<const ElfW(Sym)*>(symtab);
    const ElfW(Sym)* best = nullptr;
    uintptr_t bestAt = 0;
    for (size_t i = 0; i < count; ++i) {
        const ElfW(Sym)& s = syms[i];
        const int type = ELF64_ST_TYPE(s.st_info);
        if (s.st_shndx == SHN_UNDEF || s.st_value == 0 || (type != STT_FUNC && type != STT_OBJECT) ||
            s.st_name >= strsz)
            continue;
        // Only a symbol that holds the address names it, as dladdr does.
        const uintptr_t at = img.bias + s.st_value;
        // A symbol at 0x1000 of size 0x40 holds 0x103f but not 0x1040; one without a size holds
        // its own address only.
        const bool holds = s.st_size ? address - at < s.st_size : address == at;
        // Among symbols that overlap, the highest start wins; of equal starts, the first stays.
        if (at <= address && holds && (!best || at > bestAt)) {
            best = &s;
            bestAt = at;
        }
    }
    if (!best)
        return;
    const char* name = reinterpret_cast<const char*>(strtab + best->st_name);
    size_t n = 0;
    // Stops at the buffer, the end of the string table or the terminator, whichever comes first.
    while (n + 1 < sizeof out->symbol && best->st_name + n < strsz && name[n]) {
        out->symbol[n] = name[n];
        ++n;
    }
    out->symbol[n] = '\0';
    out->displacement = address - bestAt;
}

}  // namespace

bool inFaultHandler() { return g_inHandler != 0; }

// The callback is stored before the signals are hooked, so onSignal finds it set. False may still
// leave some signals hooked, when only part of the sigaction calls failed.
bool installFaultHandler(FaultHandler handler) {
    g_handler = handler;
    // Local time needs the zone database, which a handler cannot read.
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local))
        g_utcOffset = local.tm_gmtoff;
    const ssize_t n = readlink("/proc/self/exe", g_programPath, sizeof g_programPath - 1);
    // readlink writes no terminator; on failure the path becomes empty.
    g_programPath[n > 0 ? n : 0] = '\0';
    // The unwinder sets itself up on first use (it may allocate then).
    StackFrame warm[1];
    // An ip of 0 matches no frame, so this walk passes over the whole stack.
    walkStack(FaultInfo{}, warm, 1);

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    if (sigaltstack(&ss, nullptr) != 0)
        return false;
    struct sigaction sa {};
    sa.sa_sigaction = onSignal;
    // SA_ONSTACK lets a stack overflow be handled; SA_RESETHAND makes a second fault of the same
    // kind, inside the handler, end the process.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    // The call stands before "&& ok" so that one failure does not skip the remaining signals.
    for (int sig : kSignals)
        ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

bool faultLocalTime(CalendarTime* out) {
    struct timespec ts {};
    if (!out || clock_gettime(CLOCK_REALTIME, &ts) != 0)
        return false;
    const int64_t seconds = int64_t(ts.tv_sec) + g_utcOffset;
    int64_t days = seconds / 86400, rest = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need a step back: second -1 becomes day
    // -1, rest 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int year, month, day;
    civilFromDays(days, &year, &month, &day);
    out->year = uint16_t(year);
    out->month = uint16_t(month);
    out->day = uint16_t(day);
    // Sunday is 0: day 0 gives 11 % 7 = 4, and day -1 gives 10 % 7 = 3. Adding 11 keeps the sum
    // positive for negative days.
    out->dayOfWeek = uint16_t((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    out->hour = uint16_t(rest / 3600);
    out->minute = uint16_t(rest / 60 % 60);
    out->second = uint16_t(rest % 60);
    out->milliseconds = uint16_t(ts.tv_nsec / 1000000);
    return true;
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

// False can still leave partial answers: the module path alone when its image cannot be read, or
// path and perhaps symbol when no segment holds the address.
bool describeAddress(uintptr_t address, AddressInfo* out) {
    std::memset(out, 0, sizeof *out);
    loadModules();
    const Module* m = moduleAt(address);
    if (!m)
        return false;
    // Both arrays are 260 bytes and the path is terminated, so it is copied whole.
    std::memcpy(out->module, m->path, sizeof out->module);
    Image img;
    if (!imageOf(*m, &img))
        return false;
    int loadIndex = 0;
    bool found = false;
    for (int i = 0; i < img.phnum && !found; ++i) {
        const ElfW(Phdr)& ph = img.phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        // Counts loadable segments only, so the number differs from the program header index.
        ++loadIndex;
        const uintptr_t start = img.bias + ph.p_vaddr;
        if (address >= start && address < start + ph.p_memsz) {
            out->segment = loadIndex;
            out->segmentOffset = address - start;
            found = true;
        }
    }
    nearestSymbol(*m, img, address, out);
    return found;
}

void forEachModule(void (*visit)(const ModuleInfo& module, void* user), void* user) {
    loadModules();
    int first = 0;
    for (int i = 0; i < g_moduleCount; ++i)
        if (std::strcmp(g_modules[i].path, g_programPath) == 0)
            first = i;
    for (int k = 0; k < g_moduleCount; ++k) {
        // Moves the program to the front and keeps the rest in order: with first = 2 of four
        // modules the visits go 2, 0, 1, 3.
        const int i = k == 0 ? first : (k <= first ? k - 1 : k);
        const Module& m = g_modules[i];
        Image img;
        if (!imageOf(m, &img))
            continue;  // a mapped data file, not a module
        // Lives for one visit only, so a visitor must copy what it keeps.
        ModuleInfo info{};
        info.loadAddress = img.bias + img.low;
        info.preferredBase = img.low;
        info.size = img.high - img.low;
        info.path = m.path;
        visit(info, user);
    }
}

}  // namespace platform
