/*
 * Mounts archives, keeps their tables in memory and turns entry names into read handles. A mount
 * checks the header, loads the hash and file tables through the shared work buffer into pool
 * memory, and indexes the used hash slots by name hash. An open asks the archives' indexes in
 * mount order and copies the file record's numbers into the entry, so later calls on the handle
 * need no second lookup. Closing everything finishes the archives mounted for editing, frees the
 * tables and raises the generation, which is how handles opened earlier lose their archive.
 */
#include "base/ekArchive.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "base/ekArchiveRecord.h"
#include "base/ekLock.h"
#include "base/ekReport.h"
#include "platform/LastError.h"

namespace {

// n bytes at offset through move(), seeking only when the file is not
// already there; after a failed seek or a short transfer the position is
// unknown.
template <class Move>
bool MoveAt(ekArchiveRecord& r, uint64_t offset, uint32_t n, Move move) {
    // filePos and offset both count from the archive's base, and only the seek adds it: with base
    // 1000, offset 40 seeks to 1040, and after 16 bytes filePos is 56.
    if (int64_t(offset) != r.filePos &&
        !r.file.seek64(int64_t(r.base) + int64_t(offset), platform::SeekOrigin::Begin)) {
        // -1 matches no real offset, so the next call has to seek.
        r.filePos = -1;
        return false;
    }
    // A transfer that stops early at the end of the file counts as a failure, so callers never
    // have to handle a partial one.
    if (move() != int64_t(n)) {
        r.filePos = -1;
        return false;
    }
    r.filePos = int64_t(offset + n);
    return true;
}

}  // namespace

bool ekArchiveRecord::ReadAt(uint64_t offset, void* buffer, uint32_t n) {
    return MoveAt(*this, offset, n, [&] { return file.read(buffer, n); });
}

bool ekArchiveRecord::WriteAt(uint64_t offset, const void* buffer, uint32_t n) {
    if (!MoveAt(*this, offset, n, [&] { return file.write(buffer, n); }))
        return false;
    // The end only grows here. With the end at 500, writing 100 bytes at 40 leaves it alone, while
    // writing them at 450 moves it to 550.
    if (offset + n > archiveEnd)
        archiveEnd = offset + n;
    return true;
}

// A hash slot holds the byte offset of its file record, not an index. Taking off the table's start
// and dividing by the record size gives the index; -1 means the offset lies before the table or
// past its last record.
int64_t ekArchiveRecord::RecordIndex(uint32_t slot) const {
    uint32_t at = hashTable[slot].recordOffset;
    if (at < fileTableOffset)
        return -1;
    uint64_t index = (uint64_t(at) - fileTableOffset) / kArchiveFileRecordSize;
    return index < fileCount ? int64_t(index) : -1;
}

// Only finds a slot and does not claim it: until the slot is marked used, a second call returns
// the same one. The smaller of the two counts is the bound, so the number is valid in both tables;
// with 8 hash slots and 5 file records, slots 5 to 7 are never given out.
uint32_t ekArchiveRecord::FirstFreeSlot() {
    // Slots are taken lowest first and freed only when the old file list is
    // dropped, so each search resumes where the last one stopped.
    uint32_t slots = hashCount < fileCount ? hashCount : fileCount;
    uint32_t slot = freeHint;
    while (slot < slots && hashTable[slot].used)
        ++slot;
    freeHint = slot;
    return slot < slots ? slot : ekArchiveNameIndex::kNone;
}

ekArchive::ekArchive() : m_work(new uint8_t[kArchiveBlockSize]) {
    m_pool.Create(ekVRamMem::kNoLimit);
    m_spare.reserve(kSpareEntries);
}

// CloseAll has to come first, because it still frees the tables into the pool.
ekArchive::~ekArchive() {
    CloseAll();
    m_pool.Destroy();
}

ekArchiveRecord* ekArchive::FindArchive(const char* path) {
    for (auto& archive : m_archives)
        if (platform::equalsNoCase(archive->path, path))
            return archive.get();
    return nullptr;
}

int ekArchive::OpenArchive(const char* path, uint32_t base) {
    if (!path || !*path) {
        ekReport(kLevelWarning, "ekArchive::OpenArchive():Open null file!");
        return 0;
    }
    CriticalSectionLock guard(m_lock);
    // A path already mounted counts as success, whatever base it was mounted with, so each path
    // has one mount.
    if (FindArchive(path))
        return 1;
    return Mount(path, base, false, "OpenArchive");
}

namespace {

// Reads count fixed-size records at offset through the work buffer into
// raw memory, each made as it is read (one pass over a large table).
template <typename Record, uint32_t kSize>
bool ReadTable(ekArchiveRecord& archive, uint64_t offset, uint32_t count, Record* out, uint8_t* work) {
    // Only whole records go into a chunk, so none is split between two reads. If a block held 1000
    // bytes and a record took 48, a chunk would be 20 records, or 960 bytes.
    const uint32_t perChunk = kArchiveBlockSize / kSize;
    for (uint32_t done = 0; done < count;) {
        uint32_t n = count - done < perChunk ? count - done : perChunk;
        if (!archive.ReadAt(offset + uint64_t(done) * kSize, work, n * kSize))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            (new (&out[done + i]) Record)->Read(work + i * kSize);
        done += n;
    }
    return true;
}

// The sums are made in 64 bits because the counts come from the file: 0x10000000 entries of 16
// bytes would come to 0 in 32 bits and seem to fit. The last test adds both tables and the header
// together, since each table may fit alone while the two do not.
bool TablesFit(const ekArchiveHeader& h) {
    uint64_t size = h.archiveSize;
    return h.hashTableOffset >= kArchiveHeaderSize && h.fileTableOffset >= kArchiveHeaderSize &&
           uint64_t(h.hashTableOffset) + uint64_t(h.hashCount) * kArchiveHashEntrySize <= size &&
           uint64_t(h.fileTableOffset) + uint64_t(h.fileCount) * kArchiveFileRecordSize <= size &&
           kArchiveHeaderSize + uint64_t(h.hashCount) * kArchiveHashEntrySize +
                   uint64_t(h.fileCount) * kArchiveFileRecordSize <=
               size;
}

}  // namespace

// The archive joins m_archives only as the last step, so a failed mount leaves the list as it was.
// The tables are pool memory, so each failure after their allocation has to free them explicitly.
int ekArchive::Mount(const char* path, uint32_t base, bool forEdit, const char* method) {
    std::unique_ptr<ekArchiveRecord> archive(new ekArchiveRecord);
    platform::Access access = forEdit ? platform::Access::ReadWrite : platform::Access::Read;
    if (!archive->file.open(path, access, platform::Share::Read, platform::Disposition::OpenExisting)) {
        ekReport(kLevelError, "ekArchive::%s(%s):Open file failed!", method, path);
        return 0;
    }
    archive->base = base;
    // ReadAt skips its own seek when filePos already equals the offset, so the file must really
    // stand at base before the header is read.
    if (!archive->file.seek64(base, platform::SeekOrigin::Begin))
        return 0;
    int64_t fileSize = archive->file.size64();
    ekArchiveHeader header;
    bool accepted = false;
    if (fileSize >= 0 && (base == 0 || uint64_t(fileSize) >= uint64_t(base) + 4)) {
        // An archive inside another file is followed by a 4-byte trailer that its header does not
        // count: base 1000 in a file of 5004 bytes expects an archive size of 4000. The test above
        // keeps this subtraction from going below zero.
        uint64_t expected = base == 0 ? uint64_t(fileSize) : uint64_t(fileSize) - base - 4;
        uint8_t raw[kArchiveHeaderSize];
        if (archive->ReadAt(0, raw, kArchiveHeaderSize)) {
            header.Read(raw);
            // An archive just made inside another file has no trailer until
            // its first edit is closed.
            bool sizeOk = header.archiveSize == expected ||
                          (forEdit && base != 0 && header.archiveSize == uint64_t(fileSize) - base);
            accepted = header.headerSize == kArchiveHeaderSize && header.version == kArchiveVersion &&
                       header.HasMagic() && sizeOk && TablesFit(header);
        }
        // With no archive at the start, the last four bytes of the file may say where one begins:
        // a file of 5004 bytes ending in the number 1000 is tried again at base 1000. The retry
        // has a base other than 0 and so cannot come here again, which limits the recursion to one
        // step.
        if (!accepted && base == 0 && fileSize >= 4) {
            uint8_t trailer[4];
            if (archive->ReadAt(uint64_t(fileSize) - 4, trailer, 4)) {
                uint32_t at = ekGetLE32(trailer);
                if (at != 0 && at < expected) {
                    // Released before the retry, because an edit mount holds the file for writing
                    // and shares it for reading only, which would get in the way of a second open
                    // for writing.
                    archive.reset();
                    return Mount(path, at, forEdit, method);
                }
            }
        }
    }
    if (!accepted) {
        ekReport(kLevelError, "ekArchive::%s(%s):Invalid file version or bad format!", method, path);
        return 0;
    }

    archive->reserved = header.reserved;
    archive->hashTableOffset = header.hashTableOffset;
    archive->fileTableOffset = header.fileTableOffset;
    archive->hashCount = header.hashCount;
    archive->fileCount = header.fileCount;
    archive->flag = header.flag;
    // New blocks are appended from here, so the end starts at the header's size, which leaves out
    // any trailer.
    archive->archiveEnd = header.archiveSize;
    // Either side of a mount words a failed allocation its own way.
    const auto outOfMemory = [&] {
        ekReport(kLevelError, forEdit ? "ekArchive::OpenArchive(%s):AllocM failed!" : "ekArchive::OpenArchive(%s):AllocM failt!",
                 path);
        return 0;
    };
    // Both tables fit the archive, so their byte sizes fit 32 bits.
    void* hashes = m_pool.AllocRaw(header.hashCount * uint32_t(sizeof(ekArchiveHashEntry)));
    void* records = m_pool.AllocRaw(header.fileCount * uint32_t(sizeof(ekArchiveFileRecord)));
    if (!hashes || !records) {
        m_pool.FreeM(hashes);
        m_pool.FreeM(records);
        return outOfMemory();
    }
    // From here on FreeTables can release both tables, and the failure paths below use it.
    archive->hashTable = static_cast<ekArchiveHashEntry*>(hashes);
    archive->fileTable = static_cast<ekArchiveFileRecord*>(records);
    if (!ReadTable<ekArchiveHashEntry, kArchiveHashEntrySize>(*archive, header.hashTableOffset, header.hashCount,
                                                              archive->hashTable, m_work.get()) ||
        !ReadTable<ekArchiveFileRecord, kArchiveFileRecordSize>(*archive, header.fileTableOffset, header.fileCount,
                                                                archive->fileTable, m_work.get())) {
        FreeTables(*archive);
        ekReport(kLevelError, "ekArchive::%s(%s):Invalid file version or bad format!", method, path);
        return 0;
    }
    std::vector<ekArchiveNameIndex::Pair> pairs;
    bool indexed;
    // An exception leaving this function would strand both tables in the pool, so running out of
    // memory becomes an ordinary failure.
    try {
        pairs.reserve(header.hashCount);
        for (uint32_t i = 0; i < header.hashCount; ++i) {
            const ekArchiveHashEntry& e = archive->hashTable[i];
            // Unused slots stay out of the index. The slot number i goes in with the hashes, and a
            // lookup gets it back to pass to RecordIndex.
            if (e.used)
                pairs.push_back({e.hash1, e.hash2, i});
        }
        indexed = archive->names.InsertAll(pairs);  // the first of a pair wins
    } catch (const std::bad_alloc&) {
        indexed = false;
    }
    if (!indexed) {
        FreeTables(*archive);
        return outOfMemory();
    }
    snprintf(archive->path, sizeof archive->path, "%s", path);
    archive->readOnly = forEdit ? 0 : 1;
    // Entries keep their archive's position in 16 bits, so the last usable position is 0xFFFF. A
    // list of 0xFFFF archives still takes one more; a list of 0x10000 does not.
    if (m_archives.size() > 0xFFFF) {
        FreeTables(*archive);
        return 0;
    }
    m_archives.push_back(std::move(archive));
    return 1;
}

// The index is cleared with the tables, since its slot numbers mean nothing without them.
void ekArchive::FreeTables(ekArchiveRecord& archive) {
    m_pool.FreeM(archive.hashTable);
    m_pool.FreeM(archive.fileTable);
    archive.hashTable = nullptr;
    archive.fileTable = nullptr;
    archive.names.Clear();
}

// Open handles are not freed here. Their owners must still call CloseFile, which works without the
// archive.
void ekArchive::CloseAll() {
    CriticalSectionLock guard(m_lock);
    for (auto& archive : m_archives) {
        if (!archive->readOnly) {
            // The file list is an entry of the archive itself, so it is written before the
            // archive's size is settled.
            WriteFileList(*archive);
            UpdateArchiveFileSize(*archive);
            // The list file is closed before it is removed, as an open file may refuse deletion.
            archive->listFile.close();
            if (!archive->listPath.empty())
                platform::removeFile(archive->listPath.c_str());
        }
        archive->file.close();
        FreeTables(*archive);
    }
    m_archives.clear();
    // Without this, an old handle would match whichever archive is mounted next at the same
    // position.
    ++m_generation;
}

int ekArchive::GetArchiveCount() {
    CriticalSectionLock guard(m_lock);
    return int(m_archives.size());
}

// The name must be normalised already: hashing folds the case but does not strip leading dots or
// slashes.
int ekArchive::FindRecord(const char* name, ekArchiveRecord** found, uint32_t* slot) {
    uint32_t h1, h2;
    ekArchiveHashNames(name, &h1, &h2);
    return FindRecord(h1, h2, found, slot);
}

// The first archive in mount order with a usable record wins; a slot whose offset leads to no
// record lets the search go on. Only the two hashes are compared, never a name. The slot handed
// back is an index into the file table, not a hash slot, and both outputs stay untouched when the
// result is 0.
int ekArchive::FindRecord(uint32_t h1, uint32_t h2, ekArchiveRecord** found, uint32_t* slot) {
    for (auto& archive : m_archives) {
        uint32_t at = archive->names.Find(h1, h2);
        if (at == ekArchiveNameIndex::kNone)
            continue;
        int64_t index = archive->RecordIndex(at);
        if (index < 0)
            continue;
        *found = archive.get();
        *slot = uint32_t(index);
        return 1;
    }
    return 0;
}

void* ekArchive::OpenFile(const char* name) {
    uint32_t h1, h2;
    // Hashing uses no state of the manager, so it is done before the lock is taken. A null name or
    // one with a wildcard ends here.
    if (!ekArchiveHashLookupName(name, &h1, &h2))
        return nullptr;
    return OpenFileHashed(name, h1, h2);
}

// The hashes alone decide which entry is opened; the name serves only the error report.
void* ekArchive::OpenFileHashed(const char* name, uint32_t h1, uint32_t h2) {
    CriticalSectionLock guard(m_lock);
    ekArchiveRecord* archive = nullptr;
    uint32_t index = 0;
    if (!FindRecord(h1, h2, &archive, &index))
        return nullptr;
    const ekArchiveFileRecord& record = archive->fileTable[index];
    // Reads walk the chain by the record's counts, so they must agree.
    if (record.size && (record.firstBlock == 0 || record.blockCount != ekArchiveBlockCount(record.size))) {
        ekReport(kLevelError, "ekArchive::OpenFile(%s):Bad file record!", name);
        return nullptr;
    }
    // The block buffer comes with the first read that needs it. Files are
    // opened by the thousand, so closed entries are kept for the next.
    void* memory;
    if (!m_spare.empty()) {
        memory = m_spare.back();
        m_spare.pop_back();
    } else if (!(memory = m_pool.AllocM(sizeof(ekArchiveEntry)))) {
        return nullptr;
    }
    // Constructing the entry again also resets one taken from the spares, whose open flag
    // CloseFile cleared.
    ekArchiveEntry* entry = new (memory) ekArchiveEntry;
    // The handle stores a position and a generation instead of a pointer, so Entry can tell that
    // the archive has gone without touching it.
    for (size_t i = 0; i < m_archives.size(); ++i)
        if (m_archives[i].get() == archive)
            entry->archive = uint16_t(i);
    entry->generation = m_generation;
    entry->size = record.size;
    entry->time = record.time;
    entry->blockCount = record.blockCount;
    entry->firstBlock = record.size ? record.firstBlock : 0;
    entry->curBlock = entry->firstBlock;
    return entry;
}

// Callers that need only the entry's own fields pass null for archive. For a handle older than the
// last CloseAll the entry is still returned but *archive is null, so callers that go to the file
// must test both.
ekArchiveEntry* ekArchive::Entry(void* handle, ekArchiveRecord** archive) {
    ekArchiveEntry* entry = static_cast<ekArchiveEntry*>(handle);
    // A closed handle kept for reuse answers nothing.
    if (!entry || !entry->open)
        return nullptr;
    if (archive) {
        *archive = nullptr;
        if (entry->generation == m_generation && entry->archive < m_archives.size())
            *archive = m_archives[entry->archive].get();
    }
    return entry;
}

void ekArchive::CloseFile(void* handle) {
    CriticalSectionLock guard(m_lock);
    ekArchiveEntry* entry = Entry(handle, nullptr);
    // A handle closed twice must not be handed out twice.
    if (!entry)
        return;
    entry->open = 0;
    // The block buffer is given back even when the entry is kept, so a spare costs no more than
    // the entry itself.
    if (entry->buffer)
        m_pool.FreeM(entry->buffer);
    entry->buffer = nullptr;
    if (m_spare.size() < kSpareEntries) {
        m_spare.push_back(entry);
        return;
    }
    entry->~ekArchiveEntry();
    m_pool.FreeM(entry);
}

// An entry's size never changes while it is open, and only its owner holds
// the handle: no lock.
uint32_t ekArchive::GetFileSize(void* handle) {
    ekArchiveEntry* entry = Entry(handle, nullptr);
    // 0 stands for an empty entry as well as for a null or closed handle.
    return entry ? entry->size : 0;
}

uint32_t ekArchive::TellFile(void* handle) {
    CriticalSectionLock guard(m_lock);
    ekArchiveEntry* entry = Entry(handle, nullptr);
    // 0 is also a valid position, so the last error is what marks a bad handle. It is not cleared
    // on success.
    if (!entry) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    return entry->position;
}

int ekArchive::GetEntryTime(void* handle, ekDateTime* out) {
    CriticalSectionLock guard(m_lock);
    // The time was copied when the entry was opened, so it can be had even after its archive is
    // unmounted.
    ekArchiveEntry* entry = Entry(handle, nullptr);
    if (!entry || !out) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    *out = entry->time;
    return 1;
}

void* ekArchive::CopyToPool(const void* data, int n) {
    if (n < 0)
        return nullptr;
    CriticalSectionLock guard(m_lock);
    void* copy = m_pool.AllocM(uint32_t(n));
    // With n 0 the data is not touched and may be null.
    if (copy && n)
        memcpy(copy, data, size_t(n));
    return copy;
}
