#include "base/ekFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/ekArchiveFiles.h"
#include "base/ekArchiveFormat.h"
#include "base/ekReport.h"
#include "platform/File.h"
#include "platform/FolderIndex.h"
#include "platform/LastError.h"

namespace {

using Guard = std::lock_guard<platform::Lock>;

bool isSeparator(char c) { return platform::isPathSeparator(c); }

bool isAbsolute(const char* path) { return isSeparator(path[0]) || (path[0] && path[1] == ':'); }

// length: from's, or at least kMaxPath - 1 (the copy is cut there).
void copyPath(char* to, const char* from, size_t length) {
    const size_t n = std::min(length, size_t(kMaxPath - 1));
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void copyPath(char* to, const char* from) { copyPath(to, from, strnlen(from, kMaxPath - 1)); }

// Whether a relative name collapses to something below its folder: no
// ".." climbs past the start, and a component is left. The same answer as
// collapsing it, without building the parts: every open asks.
bool staysBelowCounted(const char* name) {
    int depth = 0;
    for (const char* p = name; *p;) {
        while (isSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        const size_t n = size_t(p - start);
        if (n == 0 || (n == 1 && start[0] == '.'))
            continue;
        if (n == 2 && start[0] == '.' && start[1] == '.') {
            if (--depth < 0)
                return false;
            continue;
        }
        ++depth;
    }
    return depth > 0;
}

// What the containment scan makes of a byte (the separators are
// isSeparator's).
enum : uint8_t { kByteEnd, kByteNamed, kByteDot, kByteSeparator };
constexpr std::array<uint8_t, 256> byteKinds() {
    std::array<uint8_t, 256> kinds{};
    for (int b = 1; b < 256; ++b)
        kinds[size_t(b)] = b == '.' ? kByteDot : b == '/' || b == '\\' ? kByteSeparator : kByteNamed;
    return kinds;
}
constexpr std::array<uint8_t, 256> kByteKinds = byteKinds();

// Most names hold no "..": then no component climbs, and one is left
// unless the name is only dots and separators ("." or ".\"). The scan
// runs through the names' letters a run at a time, and gives the open the
// name's length (at most kMaxPath) on the way.
[[gnu::always_inline]] inline bool staysBelow(const char* name, size_t* length) {
    bool named = false, climbs = false;
    size_t n = 0;
    for (;;) {
        const size_t run = n;
        while (kByteKinds[uint8_t(name[n])] == kByteNamed)
            ++n;
        named |= n != run;
        const uint8_t kind = kByteKinds[uint8_t(name[n])];
        if (kind == kByteEnd)
            break;
        climbs |= kind == kByteDot && name[n + 1] == '.';
        ++n;
    }
    *length = std::min(n, size_t(kMaxPath));
    return climbs ? staysBelowCounted(name) : named;
}

// The relative path with "." and ".." collapsed and "\" between the
// components. Names reaching this step may come from data files, so an
// absolute name or one whose ".." climbs above the folder is refused.
bool canonicalRelative(const char* path, std::string* out) {
    if (isAbsolute(path))
        return false;
    std::vector<std::string> parts;
    if (!platform::collapsePath(path, &parts, false))
        return false;
    std::string canonical;
    for (const std::string& part : parts) {
        if (!canonical.empty())
            canonical += '\\';
        canonical += part;
    }
    if (canonical.empty())
        return false;
    *out = canonical;
    return true;
}

// True when the collapsed name lies strictly inside folder, an absolute
// path in either separator style.
bool inside(const std::vector<std::string>& name, const std::string& folder) {
    std::vector<std::string> root;
    if (folder.empty() || !isSeparator(folder[0]) || !platform::collapsePath(folder.c_str(), &root, false))
        return false;
    return root.size() < name.size() && std::equal(root.begin(), root.end(), name.begin());
}

}  // namespace

bool ekIsContainedName(const char* name) {
    if (!name || !*name)
        return false;
    if (!isSeparator(name[0])) {
        // A drive names some other place; a relative name stays below
        // wherever it is looked for.
        size_t length;
        return !isAbsolute(name) && staysBelow(name, &length);
    }
    std::vector<std::string> parts;
    if (!platform::collapsePath(name, &parts, false))
        return false;
    const std::string current = platform::currentDirectory();
    if (inside(parts, current))
        return true;
    char module[kMaxPath];
    ekGetModuleFolder(module);
    if (inside(parts, module))
        return true;
    const char* search = ekGetSearchPath();
    return *search && inside(parts, isSeparator(search[0]) ? std::string(search) : current + "/" + search);
}

namespace {

// A refused name is logged once, here, out of the admitted opens' way.
[[gnu::cold, gnu::noinline]] void refuse(const char* path) {
    ekReport(kLevelError, "ekFile::Open(%s): the name leaves the client folder, refused!", path);
    platform::SetLastError(platform::kErrorInvalidName);
}

// The one gate every open passes: no name opens nothing. *length: the
// admitted name's, at most kMaxPath (a relative name's comes with the
// check).
[[gnu::always_inline]] inline bool admitted(const char* path, size_t* length) {
    if (!path || !*path)
        return false;
    if (isAbsolute(path) ? ekIsContainedName(path) && (*length = strnlen(path, kMaxPath), true)
                         : staysBelow(path, length))
        return true;
    refuse(path);
    return false;
}

// A read open tries the name on disk before the archives, where most
// names are, and the disk's answer costs more than the archive's lookup.
// So each thread keeps the last names it found missing on disk, and each
// answer holds as long as the folder indexes' would: until a folder or the
// current directory changes through the platform layer, and at most the
// indexes' trust time. Only "not found" is kept; any other failure is
// asked again. Plain data, so it is there until the thread's last open.
class NotOnDisk {
public:
    // Whether name (n bytes, hashed by the archives' hashes) is known to be
    // missing; *error is the failure the disk gave.
    bool Has(const char* name, size_t n, uint32_t h1, uint32_t h2, uint32_t* error) const {
        const Slot& s = m_slots[SlotOf(h1, h2)];
        if (s.length != n || s.hash1 != h1 || s.hash2 != h2 || std::memcmp(s.name, name, n) != 0 ||
            !platform::isFolderViewCurrent(s.view))
            return false;
        *error = s.error;
        return true;
    }
    // view: taken before the disk was asked, so that a change made while
    // it answered drops the answer.
    void Add(const char* name, size_t n, uint32_t h1, uint32_t h2, uint32_t error, const platform::FolderView& view) {
        Slot& s = m_slots[SlotOf(h1, h2)];
        s.hash1 = h1;
        s.hash2 = h2;
        s.error = error;
        s.view = view;
        s.length = uint16_t(n);
        std::memcpy(s.name, name, n);
    }

private:
    enum : uint32_t { kSlots = 32 };
    static uint32_t SlotOf(uint32_t h1, uint32_t h2) { return (h1 ^ (h2 >> 7)) & (kSlots - 1); }
    struct Slot {
        uint32_t hash1 = 0, hash2 = 0, error = 0;
        uint16_t length = 0xFFFF;  // never a name's
        platform::FolderView view;
        char name[kMaxPath];
    };
    Slot m_slots[kSlots];
};
thread_local NotOnDisk t_notOnDisk;

}  // namespace

// Files are opened by the thousand: only the path's end is set.
ekFile::ekFile() { m_szPath[0] = '\0'; }

ekFile::ekFile(const char* path, int mode) : ekFile() { Open(path, mode); }

// No other thread may use the object while it is destroyed, so a closed
// one is left without taking its lock.
ekFile::~ekFile() {
    if (IsOpen() || m_szPath[0])
        Close();
}

int ekFile::OpenDisk(const char* path, int mode) {
    using platform::Access;
    using platform::Disposition;
    using platform::Share;
    bool ok;
    if (mode < 2)
        ok = m_file.open(path, Access::Read, Share::ReadWrite, Disposition::OpenExisting);
    else if (mode < 4)
        ok = m_file.open(path, Access::ReadWrite, Share::Read, Disposition::CreateAlways);
    else if (mode < 8)
        ok = m_file.open(path, Access::ReadWrite, Share::Read, Disposition::OpenAlways);
    else
        ok = m_file.open(path, Access::ReadWrite, Share::ReadWrite, Disposition::OpenExisting);
    m_bWritable = ok && mode >= 2;
    return ok ? 1 : 0;
}

int ekFile::Open(const char* path, int mode) {
    // One lock for the whole open, the close of what was open included.
    Guard guard(m_lock);
    if (IsOpen() || m_szPath[0])
        CloseHeld();
    size_t length;
    if (!admitted(path, &length))
        return 0;

    // A read open hashes the name once, for the names missing on disk and
    // for the archives. A name with wildcards is in no archive.
    const bool read = mode < 2;
    uint32_t h1 = 0, h2 = 0;
    const bool hashed = read && ekArchiveHashLookupName(path, &h1, &h2);
    const bool remembered = hashed && length < kMaxPath;
    uint32_t missing = 0;
    if (remembered && t_notOnDisk.Has(path, length, h1, h2, &missing)) {
        platform::SetLastError(missing);
    } else {
        const platform::FolderView view = platform::folderView();
        if (OpenDisk(path, mode)) {
            copyPath(m_szPath, path, length);
            return TakeDiskSize();
        }
        missing = platform::GetLastError();
        if (remembered && (missing == platform::kErrorFileNotFound || missing == platform::kErrorPathNotFound))
            t_notOnDisk.Add(path, length, h1, h2, missing, view);
    }

    if (IArchiveFiles* archives = ekGetArchiveManager()) {
        void* entry = hashed ? archives->OpenFileHashed(path, h1, h2) : archives->OpenFile(path);
        if (entry) {
            copyPath(m_szPath, path, length);
            m_bInArchive = 1;
            m_hArchive = entry;
            m_nSize = archives->GetFileSize(entry);
            return 1;
        }
    }
    return OpenInSearchPath(path, mode);
}

int ekFile::OpenInSearchPath(const char* path, int mode) {
    std::string canonical;
    std::string combined = ekGetSearchPath();
    bool named = canonicalRelative(path, &canonical);
    combined += canonical;
    // A cut name would open some other file.
    if (!named || combined.size() > kMaxPath - 1 || !OpenDisk(combined.c_str(), mode)) {
        if (!named)
            platform::SetLastError(platform::kErrorInvalidName);
        m_bInArchive = 0;
        m_szPath[0] = '\0';
        CloseHeld();
        return 0;
    }
    copyPath(m_szPath, combined.c_str());
    return TakeDiskSize();
}

int ekFile::TakeDiskSize() {
    const int64_t size = m_file.size64();
    if (size < 0 || size > 0xFFFFFFFFll) {
        CloseHeld();
        platform::SetLastError(platform::kErrorFileInvalid);
        return 0;
    }
    m_nSize = static_cast<uint32_t>(size);
    return 1;
}

int ekFile::OpenRead(const char* path) { return Open(path, 1); }

bool ekFileExists(const char* path) {
    if (!path || !*path)
        return false;
    ekFile file;
    return file.OpenRead(path) != 0;
}

int ekFile::OpenReadOnDisk(const char* path) {
    Guard guard(m_lock);
    if (IsOpen() || m_szPath[0])
        CloseHeld();
    size_t length;
    if (!admitted(path, &length))
        return 0;
    if (!OpenDisk(path, 1))
        return 0;
    copyPath(m_szPath, path, length);
    return TakeDiskSize();
}
int ekFile::OpenReadWrite(const char* path) { return Open(path, 7); }
int ekFile::OpenReadA(const char* path) { return OpenRead(path); }
int ekFile::OpenReadWriteA(const char* path) { return OpenReadWrite(path); }

void ekFile::Close() {
    Guard guard(m_lock);
    CloseHeld();
}

void ekFile::CloseHeld() {
    if (!IsOpen() && !m_szPath[0])
        return;  // nothing to undo (every open starts here)
    if (IsOpen()) {
        if (!m_bInArchive && m_file.isOpen() && m_bWritable)
            m_file.flush();
        if (m_hArchive) {
            if (IArchiveFiles* archives = ekGetArchiveManager())
                archives->CloseFile(m_hArchive);
        } else {
            m_file.close();
        }
    }
    m_hArchive = nullptr;
    m_bInArchive = 0;
    m_bWritable = false;
    m_nSize = 0;
    m_szPath[0] = '\0';
    m_time = ekDateTime{};
}

int ekFile::Read(void* buffer, int n) {
    Guard guard(m_lock);
    if (!buffer || !IsOpen() || n < 0)
        return 0;
    if (m_bInArchive) {
        IArchiveFiles* archives = ekGetArchiveManager();
        uint32_t count = static_cast<uint32_t>(n);
        if (!archives || !archives->ReadFile(&count, m_hArchive, buffer))
            return 0;
        return count == static_cast<uint32_t>(n) ? 1 : 0;
    }
    return m_file.read(buffer, static_cast<size_t>(n)) == n ? 1 : 0;
}

int ekFile::Write(const void* buffer, int n) {
    Guard guard(m_lock);
    if (!buffer || m_bInArchive || !m_file.isOpen() || n < 0)
        return 0;
    return m_file.write(buffer, static_cast<size_t>(n)) == n ? 1 : 0;
}

void ekFile::Flush() {
    Guard guard(m_lock);
    // Reading leaves nothing to flush; syncing then would only cost time.
    if (!m_bInArchive && m_file.isOpen() && m_bWritable)
        m_file.flush();
}

int ekFile::Tell() {
    Guard guard(m_lock);
    return TellHeld();
}

int ekFile::TellHeld() {
    if (!IsOpen())
        return 0;
    if (m_bInArchive) {
        IArchiveFiles* archives = ekGetArchiveManager();
        return archives ? static_cast<int>(archives->TellFile(m_hArchive)) : 0;
    }
    int64_t pos = m_file.tell64();
    if (pos < 0 || pos > 0xFFFFFFFFll)
        return -1;
    return static_cast<int>(static_cast<uint32_t>(pos));
}

int ekFile::Seek(int offset, int origin) {
    Guard guard(m_lock);
    if (origin < 0 || origin > 2 || !IsOpen())
        return 0;
    if (m_bInArchive) {
        IArchiveFiles* archives = ekGetArchiveManager();
        return archives ? archives->SeekFile(m_hArchive, offset, origin) : 0;
    }
    return m_file.seek64(static_cast<int64_t>(offset), static_cast<platform::SeekOrigin>(origin))
               ? 1
               : 0;
}

int ekFile::SeekToBegin() { return Seek(0, 0); }
int ekFile::SeekToEnd() { return Seek(0, 2); }

int ekFile::GetFileName(char* buffer, int size) {
    Guard guard(m_lock);
    if (!buffer || size <= 0)
        return 0;
    std::strncpy(buffer, m_szPath, static_cast<size_t>(size - 1));
    buffer[size - 1] = '\0';
    return 1;
}

int ekFile::IsEOF() {
    Guard guard(m_lock);
    if (!IsOpen())
        return 1;
    const int pos = TellHeld();
    if (pos == -1)
        return 1;
    return static_cast<uint32_t>(pos) >= m_nSize ? 1 : 0;
}

int ekFile::GetSize() {
    Guard guard(m_lock);
    return IsOpen() ? static_cast<int>(m_nSize) : 0;
}

int ekFile::SetEnd(int offset) {
    Guard guard(m_lock);
    if (m_bInArchive || !m_file.isOpen())
        return 0;
    if (!m_file.seek64(static_cast<int64_t>(offset), platform::SeekOrigin::Begin))
        return 0;
    return m_file.truncate() ? 1 : 0;
}

void ekFile::GetTime(ekDateTime* out) {
    Guard guard(m_lock);
    if (out)
        *out = m_time;
}
