// Creating archives and adding entries to archives open for editing.
#include <zlib.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include "base/ekArchive.h"
#include "base/ekArchiveRecord.h"
#include "base/ekLock.h"
#include "base/ekMD5.h"
#include "base/ekMemFile.h"
#include "base/ekReport.h"
#include "platform/LastError.h"
#include "platform/TempFile.h"

namespace {

// Creates empty archives and appends entries to one open for editing. An archive is a header, a
// hash table and a file table with equal slot counts, then the entries' blocks. EditArchive must
// come first: it mounts the archive writable and moves the old name list to a scratch file. An
// added entry passes CheckWritable, WriteEntry appends its blocks at archiveEnd, and CommitEntry
// fills its slot and logs its name; WriteFileList stores the collected names as an entry of their
// own. UpdateArchiveFileSize brings the header and the file's length in line with archiveEnd after
// each change.
const uint32_t kErrorReadOnly = 6009;
// Offsets and sizes are stored as 32-bit fields, so an archive has to end within this range.
const uint64_t kMaxArchiveSize = 0xFFFFFFFFu;

// Writes in pieces of at most 4096 bytes; 10000 becomes 4096, 4096 and 1808. A count of 0 succeeds
// without writing.
bool WriteZeros(platform::File& file, uint64_t n) {
    static const uint8_t zeros[4096] = {};
    while (n) {
        size_t take = n < sizeof zeros ? size_t(n) : sizeof zeros;
        if (file.write(zeros, take) != int64_t(take))
            return false;
        n -= take;
    }
    return true;
}

// Header and zeroed tables at the file's position; the failure message or null.
const char* WriteEmptyArchive(platform::File& file, uint32_t slots, uint32_t flag) {
    ekArchiveHeader header;
    header.flag = flag;
    // Offsets count from the archive's own start, not the file's. With 1024 slots the hash table
    // is at 40, the file table at 16424, and the size is 65576. The 32-bit sums hold because both
    // callers check the total first.
    header.archiveSize = kArchiveHeaderSize + slots * (kArchiveHashEntrySize + kArchiveFileRecordSize);
    header.hashTableOffset = kArchiveHeaderSize;
    header.fileTableOffset = kArchiveHeaderSize + slots * kArchiveHashEntrySize;
    header.hashCount = slots;
    header.fileCount = slots;
    uint8_t raw[kArchiveHeaderSize];
    header.Write(raw);
    if (file.write(raw, sizeof raw) != int64_t(sizeof raw))
        return "ekArchive::CreateArchive(%s):file create failed!";
    // A zeroed slot has used 0, which marks it as free.
    if (!WriteZeros(file, uint64_t(slots) * kArchiveHashEntrySize))
        return "ekArchive::CreateArchive(%s):FillHashTable failed";
    if (!WriteZeros(file, uint64_t(slots) * kArchiveFileRecordSize))
        return "ekArchive::CreateArchive(%s):fillFileIndexTable failed";
    return nullptr;
}

// The last-write time of a disk file, or now when it cannot be read.
ekDateTime DiskTime(const platform::File& file) {
    platform::FileTimes times;
    if (!file.times(&times)) {
        times.lastWrite.seconds = int64_t(time(nullptr));
        times.lastWrite.nanoseconds = 0;
    }
    ekDateTime out = {};
    platform::toUniversalTime(times.lastWrite, &out);
    return out;
}

// ReadDisk and ReadMemory give WriteEntry one way to pull bytes from either source. WriteEntry
// takes a count other than the one it asked for, -1 included, as a failure.
int64_t ReadDisk(void* source, void* buffer, uint32_t n) {
    return static_cast<platform::File*>(source)->read(buffer, n);
}

int64_t ReadMemory(void* source, void* buffer, uint32_t n) {
    uint32_t count = 0;
    if (!static_cast<ekMemFile*>(source)->Read(buffer, n, &count))
        return -1;
    return count;
}

// The name as it goes into "(filelist)": leading separators dropped, case kept.
void ListName(const char* name, char out[kArchiveNameRecordSize]) {
    // Names are stored as fixed records of 260 bytes, so the space after a short name has to be
    // zero and not leftover stack bytes.
    memset(out, 0, kArchiveNameRecordSize);
    ekArchiveNormalizeName(name, out, false);
}

}  // namespace

int ekArchive::CreateArchive(const char* path, uint32_t slots, uint32_t flag) {
    if (!path || !*path) {
        ekReport(kLevelWarning, "ekArchive::CreateArchive():Can't create null file!");
        return 0;
    }
    // Computed in 64 bits, as the product can pass 32. The limit works out at 67108863 slots.
    if (kArchiveHeaderSize + uint64_t(slots) * (kArchiveHashEntrySize + kArchiveFileRecordSize) > kMaxArchiveSize) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    platform::File file;
    if (!file.open(path, platform::Access::ReadWrite, platform::Share::None, platform::Disposition::CreateAlways)) {
        ekReport(kLevelError, "ekArchive::CreateArchive(%s):create file failed!", path);
        return 0;
    }
    const char* failure = WriteEmptyArchive(file, slots, flag);
    if (!failure)
        return 1;
    // The failure text is itself a format string whose %s takes the path.
    ekReport(kLevelError, failure, path);
    // The file is closed before it is removed, because it was opened with no sharing. CreateAlways
    // has already emptied any earlier file of this name.
    file.close();
    platform::removeFile(path);
    return 0;
}

// Places the archive at base inside a file that must already exist. A failure leaves that file in
// place, since it also holds data that is not the archive's.
int ekArchive::CreateArchiveInFile(const char* path, uint32_t base, uint32_t slots, uint32_t flag) {
    if (!path || !*path) {
        ekReport(kLevelWarning, "ekArchive::CreateArchiveInFile():Can't create null file!");
        return 0;
    }
    // The extra 4 bytes keep room for the trailer with the base offset, which
    // UpdateArchiveFileSize writes on a later change.
    if (uint64_t(base) + kArchiveHeaderSize + uint64_t(slots) * (kArchiveHashEntrySize + kArchiveFileRecordSize) +
            4 > kMaxArchiveSize) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    platform::File file;
    if (!file.open(path, platform::Access::ReadWrite, platform::Share::None, platform::Disposition::OpenExisting)) {
        ekReport(kLevelError, "ekArchive::CreateArchiveInFile(%s):must have a file!", path);
        return 0;
    }
    if (!file.seek64(base, platform::SeekOrigin::Begin))
        return 0;
    const char* failure = WriteEmptyArchive(file, slots, flag);
    if (!failure)
        return 1;
    ekReport(kLevelError, failure, path);
    return 0;
}

int ekArchive::EditArchive(const char* path, uint32_t base) {
    if (!path || !*path) {
        ekReport(kLevelWarning, "ekArchive::OpenArchive():Open null file!");
        return 0;
    }
    // ReadFile, called below, takes m_lock again, so the lock must allow the same thread to enter
    // twice.
    CriticalSectionLock guard(m_lock);
    // Other archives are closed first: the file list is then looked up by name alone, and the
    // index found is used on this archive's table without a look at holder.
    CloseAll();
    if (!Mount(path, base, true, "EditArchive"))
        return 0;
    ekArchiveRecord& archive = *m_archives.back();
    archive.listPath = platform::createTempFile(platform::tempFolder(), "NEW");
    if (archive.listPath.empty() ||
        !archive.listFile.open(archive.listPath.c_str(), platform::Access::ReadWrite, platform::Share::Read,
                               platform::Disposition::OpenExisting)) {
        ekReport(kLevelError, "ekArchive::EditArchive(%s):Open file failed!", path);
        if (!archive.listPath.empty())
            platform::removeFile(archive.listPath.c_str());
        archive.file.close();
        // The tables come from the pool, so they are given back before pop_back ends the record
        // that points at them.
        FreeTables(archive);
        m_archives.pop_back();
        return 0;
    }

    char key[kArchiveMaxName + 1];
    ekArchiveNormalizeName(kArchiveFileList, key);
    ekArchiveRecord* holder = nullptr;
    uint32_t index = 0;
    // An archive without a list has no names to carry over, and the scratch file starts empty.
    if (!FindRecord(key, &holder, &index))
        return 1;

    // Carry the old names over into the scratch file.
    bool copied = true;
    if (void* entry = OpenFile(kArchiveFileList)) {
        uint8_t piece[kArchiveNameRecordSize];
        for (;;) {
            // ReadFile overwrites count with what it delivered, so it is set again for each pass.
            uint32_t count = sizeof piece;
            if (!ReadFile(&count, entry, piece) ||
                (count && archive.listFile.write(piece, count) != int64_t(count))) {
                copied = false;
                break;
            }
            if (!count)
                break;
        }
        CloseFile(entry);
    }
    // Nothing in the archive has been changed yet, so undoing the mount is enough.
    if (!copied) {
        archive.file.close();
        archive.listFile.close();
        platform::removeFile(archive.listPath.c_str());
        FreeTables(archive);
        m_archives.pop_back();
        ekReport(kLevelError, "ekArchive::EditArchive(%s):Write filelist File failed", path);
        return 0;
    }

    // Drop the old list; it is rewritten at close. Its blocks are cut off
    // only when they are the last thing in the file.
    ekArchiveFileRecord& record = archive.fileTable[index];
    // The list counts as last when no other used record starts at or after it. With the list at
    // 9000, an entry at 9500 keeps its blocks in place.
    bool last = record.firstBlock != 0;
    for (uint32_t i = 0; i < archive.fileCount && last; ++i)
        if (i != index && archive.fileTable[i].used && archive.fileTable[i].firstBlock >= record.firstBlock)
            last = false;
    // Saved now, because the record is blanked before the cut is made.
    uint32_t cut = record.firstBlock;
    uint32_t h1, h2;
    ekArchiveHashNames(key, &h1, &h2);
    // The slot has to be looked up before Erase drops the pair that leads to it.
    uint32_t hashSlot = archive.names.Find(h1, h2);
    archive.names.Erase(h1, h2);
    // Keeps the rule that no slot below freeHint is free; otherwise FirstFreeSlot could pass over
    // this one.
    if (hashSlot < archive.freeHint)
        archive.freeHint = hashSlot;
    record = ekArchiveFileRecord();
    archive.hashTable[hashSlot].used = 0;
    archive.hashTable[hashSlot].recordOffset = 0;
    // On disk at once, so an edit that never closes leaves a readable archive.
    uint8_t rawHash[kArchiveHashEntrySize], rawRecord[kArchiveFileRecordSize];
    archive.hashTable[hashSlot].Write(rawHash);
    record.Write(rawRecord);
    if (!archive.WriteAt(archive.hashTableOffset + uint64_t(hashSlot) * kArchiveHashEntrySize, rawHash,
                         sizeof rawHash) ||
        !archive.WriteAt(archive.fileTableOffset + uint64_t(index) * kArchiveFileRecordSize, rawRecord,
                         sizeof rawRecord))
        ekReport(kLevelError, "ekArchive::EditArchive(%s):Write filelist File failed", path);
    // The next entry is then written over the old list's blocks. This follows the table writes, so
    // the record is cleared before its blocks are cut off.
    if (last)
        archive.archiveEnd = cut;
    UpdateArchiveFileSize(archive);
    return 1;
}

// Rewrites the size in the header, adds the trailer when base is nonzero and cuts the file right
// after it. With base 1000 and archiveEnd 5000 the header says 5000, the trailer lies at 6000 and
// the file ends at 6004.
int ekArchive::UpdateArchiveFileSize(ekArchiveRecord& archive) {
    uint8_t raw[kArchiveHeaderSize];
    if (!archive.ReadAt(0, raw, sizeof raw)) {
        ekReport(kLevelError, "ekArchive::UpdateArchiveFileSize:MoveArchiveDataPointer failed");
        return 0;
    }
    ekArchiveHeader header;
    header.Read(raw);
    header.archiveSize = uint32_t(archive.archiveEnd);
    header.Write(raw);
    // Kept because WriteAt moves archiveEnd when it writes past it, as the trailer does.
    uint64_t end = archive.archiveEnd;
    if (!archive.WriteAt(0, raw, sizeof raw)) {
        ekReport(kLevelError, "ekArchive::UpdateArchiveFileSize:WriteFile failed");
        return 0;
    }
    if (archive.base) {
        uint8_t trailer[4];
        ekPutLE32(trailer, archive.base);
        bool ok = archive.WriteAt(end, trailer, sizeof trailer);
        archive.archiveEnd = end;  // the trailer is not part of the archive
        if (!ok) {
            ekReport(kLevelError, "ekArchive::UpdateArchiveFileSize:WriteFile(write filehead offset) failed");
            return 0;
        }
    }
    // Cut what failed adds or a dropped file list left behind.
    uint64_t fileEnd = uint64_t(archive.base) + end + (archive.base ? 4 : 0);
    // The seek and cut below go straight to the file, so the position remembered for ReadAt and
    // WriteAt no longer holds.
    archive.filePos = -1;
    if (!archive.file.seek64(int64_t(fileEnd), platform::SeekOrigin::Begin) || !archive.file.truncate())
        return 0;
    return 1;
}

// Finds or opens the archive and refuses a name that is already there or an archive not open for
// editing. *out is set only on success.
int ekArchive::CheckWritable(const char* archivePath, const char* name, ekArchiveRecord** out) {
    if (!FindArchive(archivePath) && !OpenArchive(archivePath, 0))
        return 0;
    char key[kArchiveMaxName + 1];
    ekArchiveNormalizeName(name, key);
    ekArchiveRecord* holder = nullptr;
    uint32_t index = 0;
    if (FindRecord(key, &holder, &index)) {
        platform::SetLastError(platform::kErrorFileExists);
        return 0;
    }
    // Looked up again because the archive may have been opened only a moment ago, in the first
    // test.
    ekArchiveRecord* archive = FindArchive(archivePath);
    if (!archive) {
        platform::SetLastError(platform::kErrorFileNotFound);
        return 0;
    }
    if (archive->readOnly) {
        platform::SetLastError(kErrorReadOnly);
        return 0;
    }
    *out = archive;
    return 1;
}

int ekArchive::AddFile(const char* archivePath, const char* sourcePath, const char* folder, const char* entryName) {
    if (!archivePath || !*archivePath || !sourcePath || !*sourcePath) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    CriticalSectionLock guard(m_lock);
    std::string name;
    // An explicit entry name wins. Otherwise the name is the folder plus the last part of the
    // source path: "a/b/c.txt" with folder "./data/" becomes "data\c.txt".
    if (entryName && *entryName) {
        name = entryName;
    } else {
        const char* file = sourcePath;
        for (const char* p = sourcePath; *p; ++p)
            if (*p == '/' || *p == '\\')
                file = p + 1;
        std::string dir = folder ? folder : "";
        size_t start = dir.find_first_not_of("./\\");
        // A folder made only of dots and separators, such as "./", counts as none.
        dir = start == std::string::npos ? "" : dir.substr(start);
        while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/'))
            dir.pop_back();
        name = dir.empty() ? std::string(file) : dir + "\\" + file;
    }
    // The name is cut to its 259 bytes after its leading "." and
    // separators go, as the lookup cuts it; cutting first would store a
    // long name under a key the lookup never forms.
    char key[kArchiveMaxName + 1];
    // Refuses names with "*" or "?", and names with nothing left once the leading characters are
    // gone.
    if (!ekArchiveNormalizeName(name.c_str(), key) || !*key) {
        platform::SetLastError(platform::kErrorInvalidName);
        return 0;
    }
    ekArchiveRecord* archive = nullptr;
    if (!CheckWritable(archivePath, name.c_str(), &archive))
        return 0;
    platform::File source;
    if (!source.open(sourcePath, platform::Access::Read, platform::Share::Read, platform::Disposition::OpenExisting)) {
        // Fetched at once, before the reporting calls can change it.
        uint32_t err = platform::GetLastError();
        if (err == platform::kErrorSharingViolation)
            ekReport(kLevelError, "ekArchive::AddFile(%s) failed:Source file opened by other one!", sourcePath);
        else
            ekReport(kLevelError, "ekArchive::AddFile(%s):Open source file failed!(err:%d)", sourcePath, int(err));
        return 0;
    }
    int64_t size = source.size64();
    if (size < 0)
        size = 0;
    // Checked before the size is cut to 32 bits for WriteEntry.
    if (uint64_t(size) > kMaxArchiveSize) {
        platform::SetLastError(platform::kErrorDiskFull);
        return 0;
    }
    return WriteEntry(*archive, name.c_str(), uint32_t(size), DiskTime(source), ReadDisk, &source, true);
}

int ekArchive::AddMemFile(ekMemFile* file, const char* archivePath) {
    if (!file || !archivePath || !*archivePath) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    CriticalSectionLock guard(m_lock);
    char key[kArchiveMaxName + 1];
    if (!ekArchiveNormalizeName(file->GetName(), key) || !*key) {
        platform::SetLastError(platform::kErrorInvalidName);
        return 0;
    }
    ekArchiveRecord* archive = nullptr;
    if (!CheckWritable(archivePath, file->GetName(), &archive))
        return 0;
    // An empty memory file is refused, while AddFile stores an empty disk file as an entry without
    // blocks.
    if (file->GetSize() == 0)
        return 0;
    // Only the bytes from the current read position to the end are stored, since ReadMemory goes
    // on from there.
    return WriteEntry(*archive, file->GetName(), file->GetSize() - file->GetPosition(), file->GetTime(), ReadMemory,
                      file, true);
}

// Appends the blocks first and leaves the tables to CommitEntry, so a failure on the way leaves no
// slot pointing at unfinished data.
int ekArchive::WriteEntry(ekArchiveRecord& archive, const char* name, uint32_t size, const ekDateTime& time,
                          SourceRead read, void* source, bool listName) {
    if (archive.readOnly) {
        platform::SetLastError(kErrorReadOnly);
        return 0;
    }
    char key[kArchiveMaxName + 1];
    ekArchiveNormalizeName(name, key);
    // WriteFileList comes here without CheckWritable, so the name is tested here as well.
    if (archive.FindSlot(key) != ekArchiveNameIndex::kNone) {
        platform::SetLastError(platform::kErrorFileExists);
        return 0;
    }
    uint32_t slot = archive.FirstFreeSlot();
    if (slot == ekArchiveNameIndex::kNone) {
        ekReport(kLevelError, "ekArchive::WriteFileEntry(%s):The hash table is full!", name);
        return 0;
    }

    ekArchiveFileRecord record;
    record.used = 1;
    record.size = size;
    record.blockCount = ekArchiveBlockCount(size);
    // An empty entry gets first block 0, which SeekFile takes as a sign that there is nothing to
    // walk.
    record.firstBlock = record.blockCount ? uint32_t(archive.archiveEnd) : 0;
    record.time = time;
    // The point to fall back to, as each block written moves archiveEnd on.
    const uint64_t start = archive.archiveEnd;
    std::unique_ptr<uint8_t[]> raw(new uint8_t[kArchiveBlockSize]);
    uint8_t* stored = m_work.get();
    ekMD5 md5;
    bool ok = true;
    for (uint32_t i = 0; i < record.blockCount && ok; ++i) {
        uint32_t want = i + 1 < record.blockCount ? uint32_t(kArchiveBlockSize) : size - i * kArchiveBlockSize;
        if (read(source, raw.get(), want) != int64_t(want)) {
            ok = false;
            break;
        }
        ekArchiveBlockHeader header;
        header.rawSize = want;
        // On input this is the room in stored. Data that does not fit in 65536 bytes gives
        // Z_BUF_ERROR and is kept raw; a short block that grows but still fits stays compressed.
        uLongf packed = kArchiveBlockSize;
        int rc = compress2(stored, &packed, raw.get(), want, 6);
        if (rc == Z_OK) {
            header.flags = kArchiveBlockCompressed;
            header.storedSize = uint32_t(packed);
        } else if (rc == Z_BUF_ERROR) {
            header.storedSize = want;
            memcpy(stored, raw.get(), want);
        } else {
            ok = false;
            break;
        }
        uint64_t at = archive.archiveEnd;
        // A block at 1000 with 500 stored bytes ends at 1000 + 16 + 500 = 1516, which becomes its
        // next when more blocks follow.
        uint64_t after = at + kArchiveBlockHeaderSize + header.storedSize;
        if (after + (archive.base ? 4 : 0) > kMaxArchiveSize) {
            ok = false;
            break;
        }
        // Blocks go one after another, so the next one starts right here.
        header.next = i + 1 < record.blockCount ? uint32_t(after) : 0;
        uint8_t rawHeader[kArchiveBlockHeaderSize];
        header.Write(rawHeader);
        // The digest covers the bytes as stored, without block headers, so checking it does not
        // need the blocks expanded.
        md5.Update(stored, header.storedSize);
        ok = archive.WriteAt(at, rawHeader, sizeof rawHeader) && archive.WriteAt(at + sizeof rawHeader, stored,
                                                                                  header.storedSize);
    }
    if (!ok) {
        // Orphan blocks lie past the last entry; the next add overwrites them.
        archive.archiveEnd = start;
        UpdateArchiveFileSize(archive);
        // Set after the size update, whose own file calls could replace it. Short source reads and
        // compression errors end with this code too.
        platform::SetLastError(platform::kErrorDiskFull);
        return 0;
    }
    md5.Final(record.md5);
    return CommitEntry(archive, slot, name, record, listName);
}

// Makes a finished entry visible: first in the name index, then on disk, then in the tables in
// memory, with the header last.
int ekArchive::CommitEntry(ekArchiveRecord& archive, uint32_t slot, const char* name,
                           const ekArchiveFileRecord& record, bool listName) {
    char key[kArchiveMaxName + 1];
    ekArchiveNormalizeName(name, key);
    ekArchiveHashEntry entry;
    ekArchiveHashNames(key, &entry.hash1, &entry.hash2);
    entry.used = 1;
    // Hash slot n goes with file record n. With the file table at 16424, slot 3 points at 16424 +
    // 3 * 48 = 16568.
    entry.recordOffset = archive.fileTableOffset + slot * kArchiveFileRecordSize;
    uint8_t rawHash[kArchiveHashEntrySize], rawRecord[kArchiveFileRecordSize];
    entry.Write(rawHash);
    record.Write(rawRecord);
    // Room in the index first: once the slot is on disk it must be found.
    if (!archive.names.Insert(entry.hash1, entry.hash2, slot)) {
        platform::SetLastError(platform::kErrorNotEnoughMemory);
        return 0;
    }
    uint64_t end = archive.archiveEnd;
    if (!archive.WriteAt(archive.hashTableOffset + uint64_t(slot) * kArchiveHashEntrySize, rawHash, sizeof rawHash) ||
        !archive.WriteAt(entry.recordOffset, rawRecord, sizeof rawRecord)) {
        // Takes the pair out again, so the name can be added later and no lookup leads to a slot
        // that was not filled.
        archive.names.Erase(entry.hash1, entry.hash2);
        archive.archiveEnd = end;
        platform::SetLastError(platform::kErrorDiskFull);
        return 0;
    }
    // The tables in memory change only after both disk writes have succeeded, so until then the
    // slot still counts as free.
    archive.hashTable[slot] = entry;
    archive.fileTable[slot] = record;
    if (listName) {
        char listed[kArchiveNameRecordSize];
        ListName(name, listed);
        // Names are added at the end, after those EditArchive carried over. A failure here is only
        // reported, and the entry itself stays.
        if (!archive.listFile.seek64(0, platform::SeekOrigin::End) ||
            archive.listFile.write(listed, sizeof listed) != int64_t(sizeof listed))
            ekReport(kLevelError, "ekArchive::WriteFileEntry(%s):Write filelist File failed", name);
    }
    return UpdateArchiveFileSize(archive);
}

// Stores the scratch file as the "(filelist)" entry. It goes in with listName false, so the list
// does not name itself or grow while it is being read. It needs a free hash slot like other
// entries.
int ekArchive::WriteFileList(ekArchiveRecord& archive) {
    int64_t size = archive.listFile.size64();
    // Appending left the position at the end, and ReadDisk reads from wherever the file stands.
    if (size < 0 || !archive.listFile.seek64(0, platform::SeekOrigin::Begin))
        return 0;
    return WriteEntry(archive, kArchiveFileList, uint32_t(size), DiskTime(archive.listFile), ReadDisk,
                      &archive.listFile, false);
}
