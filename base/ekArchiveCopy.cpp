// Entries copied between archives as stored, and digest checks.
#include <cstring>
#include "base/ekArchive.h"
#include "base/ekArchiveRecord.h"
#include "base/ekLock.h"
#include "base/ekMD5.h"
#include "platform/LastError.h"

// Copies the blocks without unpacking them: each is read into this manager's work buffer and
// appended to the target archive with a new link. The record is handed to CommitEntry only after
// the last block is written.
int ekArchive::CopyEntry(ekArchive* target, const char* archivePath, const char* name) {
    char key[kArchiveMaxName + 1];
    if (!target || !archivePath || !ekArchiveNormalizeName(name, key) || !*key) {
        platform::SetLastError(platform::kErrorInvalidParameter);
        return 0;
    }
    // The source manager's lock, then the target's.
    CriticalSectionLock guard(m_lock);
    CriticalSectionLock targetGuard(target->m_lock);
    ekArchiveRecord* source = nullptr;
    ekArchiveRecord* holder = nullptr;
    uint32_t index = 0, unused = 0;
    // This searches each archive mounted in the target, not just the one at archivePath, so the
    // name must be new to them all.
    if (target->FindRecord(key, &holder, &unused)) {
        platform::SetLastError(platform::kErrorFileExists);
        return 0;
    }
    if (!FindRecord(key, &source, &index)) {
        platform::SetLastError(platform::kErrorFileNotFound);
        return 0;
    }
    ekArchiveRecord* archive = target->FindArchive(archivePath);
    if (!archive || archive->readOnly) {
        platform::SetLastError(archive ? uint32_t(6009) : uint32_t(platform::kErrorFileNotFound));
        return 0;
    }
    uint32_t slot = archive->FirstFreeSlot();
    if (slot == ekArchiveNameIndex::kNone)
        return 0;

    const ekArchiveFileRecord& from = source->fileTable[index];
    ekArchiveFileRecord record;
    record.used = 1;
    record.size = from.size;
    record.blockCount = from.size ? from.blockCount : 0;
    record.time = from.time;
    record.firstBlock = record.blockCount ? uint32_t(archive->archiveEnd) : 0;
    // Kept so that a failed copy can put the end of the archive back.
    const uint64_t start = archive->archiveEnd;
    ekMD5 md5;
    uint32_t block = from.firstBlock;
    bool ok = !record.blockCount || record.blockCount == ekArchiveBlockCount(record.size);
    for (uint32_t i = 0; i < record.blockCount && ok; ++i) {
        ekArchiveBlockHeader header;
        // Offsets count from the archive's start, where no block can lie this low. The link 0 of a
        // last block fails here too, so a chain shorter than its count ends the copy.
        ok = block >= kArchiveBlockHeaderSize && ReadBlockHeader(*source, block, &header) &&
             source->ReadAt(uint64_t(block) + kArchiveBlockHeaderSize, m_work.get(), header.storedSize);
        if (!ok)
            break;
        uint64_t at = archive->archiveEnd;
        uint64_t after = at + kArchiveBlockHeaderSize + header.storedSize;
        // Offsets are stored in 32 bits, so the archive must end below 4 GB, with 4 more bytes
        // kept for the trailer when it lies inside another file.
        if (after + (archive->base ? 4 : 0) > 0xFFFFFFFFu) {
            ok = false;
            break;
        }
        // The source's link is saved before the field is reused for the target's. Blocks lie back
        // to back there: one at 5000 with a 16-byte header and 300 stored bytes links to 5316, and
        // the last links to 0.
        block = header.next;
        header.next = i + 1 < record.blockCount ? uint32_t(after) : 0;
        uint8_t raw[kArchiveBlockHeaderSize];
        header.Write(raw);
        md5.Update(m_work.get(), header.storedSize);
        // WriteAt moves archiveEnd forward, which gives the next round its offset.
        ok = archive->WriteAt(at, raw, sizeof raw) &&
             archive->WriteAt(at + sizeof raw, m_work.get(), header.storedSize);
    }
    if (!ok) {
        // With the end back at the start of the copy, the next entry written overwrites the
        // partial blocks.
        archive->archiveEnd = start;
        target->UpdateArchiveFileSize(*archive);
        platform::SetLastError(platform::kErrorDiskFull);
        return 0;
    }
    md5.Final(record.md5);
    return target->CommitEntry(*archive, slot, name, record, true);
}

// The digest covers the stored bytes of the blocks in chain order, without their headers, just as
// CopyEntry computes it. An empty entry is compared with the digest of no bytes. 0 means a missing
// entry or a failed read as well as a mismatch.
int ekArchive::VerifyFile(const char* archivePath, const char* name) {
    char key[kArchiveMaxName + 1];
    if (!archivePath || !ekArchiveNormalizeName(name, key))
        return 0;
    CriticalSectionLock guard(m_lock);
    ekArchiveRecord* archive = FindArchive(archivePath);
    if (!archive)
        return 0;
    // Looks in this archive alone, so an entry of the same name in one mounted earlier does not
    // hide it.
    uint32_t at = archive->FindSlot(key);
    if (at == ekArchiveNameIndex::kNone)
        return 0;
    int64_t index = archive->RecordIndex(at);
    if (index < 0)
        return 0;
    const ekArchiveFileRecord& record = archive->fileTable[index];
    ekMD5 md5;
    uint32_t block = record.firstBlock;
    for (uint32_t i = 0; i < record.blockCount; ++i) {
        ekArchiveBlockHeader header;
        if (block < kArchiveBlockHeaderSize || !ReadBlockHeader(*archive, block, &header) ||
            !archive->ReadAt(uint64_t(block) + kArchiveBlockHeaderSize, m_work.get(), header.storedSize))
            return 0;
        md5.Update(m_work.get(), header.storedSize);
        block = header.next;
    }
    uint8_t digest[16];
    md5.Final(digest);
    return memcmp(digest, record.md5, sizeof digest) == 0;
}
