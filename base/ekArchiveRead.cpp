// Reading and seeking archive entries block by block.
#include <libdeflate.h>
#include <cstring>
#include "base/ekArchive.h"
#include "base/ekArchiveRecord.h"
#include "base/ekLock.h"
#include "base/ekReport.h"
#include "platform/LastError.h"

// Serves reads and seeks on an open entry by following its chain of blocks, each with a header
// that gives the offset of the next. The entry carries the cursor: position, curBlock and
// blockIndex move together, and curBlock 0 means the end. LoadBlock checks and expands one block,
// either into the caller's memory or into the entry's buffer, and loadedBlock tells which block
// that buffer holds. ReadFile and SeekFile hold m_lock throughout, since they share the m_work
// scratch memory and the one decompressor.
bool ekArchive::ReadBlockHeader(ekArchiveRecord& archive, uint32_t offset, ekArchiveBlockHeader* header) {
    uint8_t raw[kArchiveBlockHeaderSize];
    if (uint64_t(offset) + kArchiveBlockHeaderSize > archive.archiveEnd ||
        !archive.ReadAt(offset, raw, kArchiveBlockHeaderSize)) {
        ekReport(kLevelError, "ekArchive::ReadFile():Block header at %u cannot be read!", offset);
        return false;
    }
    header->Read(raw);
    if (header->rawSize == 0 || header->rawSize > kArchiveBlockSize || header->storedSize > kArchiveBlockSize ||
        uint64_t(offset) + kArchiveBlockHeaderSize + header->storedSize > archive.archiveEnd) {
        ekReport(kLevelError, "ekArchive::ReadFile():Bad block header at %u!", offset);
        return false;
    }
    return true;
}

// Made on the first compressed block and reused after that. It may return null, which LoadBlock
// reports as a block that does not expand.
libdeflate_decompressor* ekArchive::Inflater() {
    if (!m_inflater)
        m_inflater.reset(libdeflate_alloc_decompressor());
    return m_inflater.get();
}

// The decompressor comes from libdeflate's own allocator, so it has to go back through libdeflate
// and not through delete.
void ekArchive::FreeInflater::operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }

// Expands the entry's current block into dest (room for its raw size).
bool ekArchive::LoadBlock(ekArchiveRecord& archive, ekArchiveEntry& entry, uint8_t* dest, uint32_t* next) {
    ekArchiveBlockHeader header;
    uint32_t offset = entry.curBlock;
    if (!ReadBlockHeader(archive, offset, &header))
        return false;
    // Positions are computed as blockIndex * 65536, so each block but the last must be full. An
    // entry of 150000 bytes has blocks of 65536, 65536 and 18928.
    if (header.rawSize != entry.ExpectedRaw(entry.blockIndex)) {
        ekReport(kLevelError, "ekArchive::ReadFile():Block at %u holds %u bytes, not %u!", offset, header.rawSize,
                 entry.ExpectedRaw(entry.blockIndex));
        return false;
    }
    uint8_t* work = m_work.get();
    if (!archive.ReadAt(uint64_t(offset) + kArchiveBlockHeaderSize, work, header.storedSize)) {
        ekReport(kLevelError, "ekArchive::ReadFile():Block at %u cannot be read!", offset);
        return false;
    }
    if (header.flags & kArchiveBlockCompressed) {
        // The raw size is known, so the stream must fill dest exactly.
        libdeflate_decompressor* inflater = Inflater();
        libdeflate_result rc = inflater ? libdeflate_zlib_decompress(inflater, work, header.storedSize, dest,
                                                                     header.rawSize, nullptr)
                                        : LIBDEFLATE_BAD_DATA;
        if (rc != LIBDEFLATE_SUCCESS) {
            ekReport(kLevelError, "ekArchive::ReadFile():Block at %u does not expand (inflate %d)!", offset, int(rc));
            return false;
        }
    } else {
        // Only storedSize bytes of work were filled, while the copy below takes rawSize, so the
        // two must agree.
        if (header.storedSize != header.rawSize) {
            ekReport(kLevelError, "ekArchive::ReadFile():Raw block at %u holds %u of %u bytes!", offset,
                     header.storedSize, header.rawSize);
            return false;
        }
        memcpy(dest, work, header.rawSize);
    }
    *next = header.next;
    return true;
}

namespace {

// Moves to the block after the current one; a short chain or the
// record's block count ends the entry.
void Advance(ekArchiveEntry& entry, uint32_t next) {
    // The buffered block has been used up; a later seek back into it expands it again.
    entry.loadedBlock = 0;
    // The writer ends a chain with next 0. The block count also stops a chain that links back on
    // itself.
    if (next < kArchiveBlockHeaderSize || entry.blockIndex + 1 >= entry.blockCount) {
        entry.curBlock = 0;
        return;
    }
    entry.curBlock = next;
    ++entry.blockIndex;
}

// The expanded block stays usable only when the seek lands in it again.
void Keep(ekArchiveEntry& entry, uint32_t block, uint32_t index) {
    // Compares with the old blockIndex, so SeekFile calls this before it moves the cursor.
    if (entry.loadedBlock != block || entry.blockIndex != index)
        entry.loadedBlock = 0;
}

}  // namespace

// Whole blocks expand straight into the caller's memory; only a read that
// starts or ends inside a block needs the entry's own buffer, made here on
// first use and never zeroed (a block is expanded into it before any read).
uint8_t* ekArchive::BlockBuffer(ekArchiveEntry& entry) {
    if (!entry.buffer) {
        entry.buffer = static_cast<uint8_t*>(m_pool.AllocRaw(kArchiveBlockSize));
        if (!entry.buffer)
            platform::SetLastError(platform::kErrorNotEnoughMemory);
    }
    return entry.buffer;
}

int ekArchive::ReadFile(uint32_t* count, void* handle, void* buffer) {
    CriticalSectionLock guard(m_lock);
    ekArchiveRecord* archive = nullptr;
    ekArchiveEntry* entry = Entry(handle, &archive);
    if (!entry)
        return 0;
    if (!count)
        return 1;
    // Reading at the end succeeds with a count of 0. This comes before the mount check, so a
    // finished entry still answers after its archive is gone.
    if (entry->curBlock < kArchiveFileRecordSize || entry->position >= entry->size) {
        *count = 0;
        return 1;
    }
    if (!archive) {
        ekReport(kLevelError, "ekArchive::ReadFile():The entry's archive is no longer mounted!");
        return 0;
    }
    // Without a buffer the call moves nothing and reports how many bytes are left in the current
    // block. At position 70000 of 150000, block 1 starts at 65536, so the answer is 65536 - 4464 =
    // 61072.
    if (!buffer) {
        if (entry->loadedBlock != entry->curBlock) {
            if (!BlockBuffer(*entry) || !LoadBlock(*archive, *entry, entry->buffer, &entry->loadedNext))
                return 0;
            entry->loadedBlock = entry->curBlock;
            entry->valid = entry->ExpectedRaw(entry->blockIndex);
        }
        *count = entry->valid - (entry->position - entry->BlockStart());
        return 1;
    }

    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t left = entry->size - entry->position;
    uint32_t wanted = *count < left ? *count : left;
    uint32_t copied = 0;
    // Reading 100000 bytes from the start of a 150000-byte entry expands block 0 in place, then
    // loads block 1 into the buffer and copies 34464 bytes of it. If a block fails, 0 is returned
    // and *count stays as the caller set it.
    while (copied < wanted && entry->curBlock >= kArchiveFileRecordSize) {
        uint32_t raw = entry->ExpectedRaw(entry->blockIndex);
        uint32_t off = entry->position - entry->BlockStart();
        uint32_t next = 0;
        uint32_t n;
        if (entry->loadedBlock == entry->curBlock) {
            n = raw - off < wanted - copied ? raw - off : wanted - copied;
            memcpy(out + copied, entry->buffer + off, n);
            next = entry->loadedNext;
        } else if (off == 0 && raw <= wanted - copied) {
            // A whole block the caller wants: expand it in place.
            if (!LoadBlock(*archive, *entry, out + copied, &next))
                return 0;
            n = raw;
        } else {
            if (!BlockBuffer(*entry) || !LoadBlock(*archive, *entry, entry->buffer, &entry->loadedNext))
                return 0;
            entry->loadedBlock = entry->curBlock;
            entry->valid = raw;
            // Nothing is copied yet; the next pass finds the block loaded and takes the first
            // branch.
            continue;
        }
        copied += n;
        entry->position += n;
        // The cursor moves on only when the block is used up, so a partly read block stays loaded
        // for the next call.
        if (off + n == raw)
            Advance(*entry, next);
    }
    *count = copied;
    return 1;
}

// Origin 1 counts from the current position, 2 from the end, and other values from the start.
// Targets outside the entry are clamped to its start or end and still succeed.
int ekArchive::SeekFile(void* handle, int32_t offset, int origin) {
    CriticalSectionLock guard(m_lock);
    ekArchiveRecord* archive = nullptr;
    ekArchiveEntry* entry = Entry(handle, &archive);
    if (!entry)
        return 0;
    if (entry->size == 0 || entry->firstBlock == 0) {
        entry->position = 0;
        entry->curBlock = 0;
        return 1;
    }
    // 64 bits hold a negative target as well as one past the 32-bit range, so both reach the
    // clamps below.
    int64_t target = offset;
    if (origin == 1)
        target += entry->position;
    else if (origin == 2)
        target += entry->size;
    if (target < 0) {
        Keep(*entry, entry->firstBlock, 0);
        entry->position = 0;
        entry->curBlock = entry->firstBlock;
        entry->blockIndex = 0;
        return 1;
    }
    if (target >= int64_t(entry->size)) {
        entry->position = entry->size;
        // blockIndex and loadedBlock stay as they are, so a seek back into the buffered block can
        // still use it.
        entry->curBlock = 0;
        return 1;
    }
    uint32_t index = uint32_t(target / kArchiveBlockSize);
    // Walk on from the current block when the target lies at or after it.
    uint32_t block = entry->firstBlock;
    uint32_t at = 0;
    // Links lead forward only, so an earlier target, or a cursor at the end, starts again from the
    // first block.
    if (entry->curBlock >= kArchiveFileRecordSize && entry->blockIndex <= index) {
        block = entry->curBlock;
        at = entry->blockIndex;
    }
    if (!archive) {
        ekReport(kLevelError, "ekArchive::SeekFile():The entry's archive is no longer mounted!");
        return 0;
    }
    // Only the headers are read on the way. The cursor is set after the loop, so a broken chain
    // leaves the entry where it was.
    while (at < index) {
        ekArchiveBlockHeader header;
        if (!ReadBlockHeader(*archive, block, &header))
            return 0;
        if (header.next < kArchiveBlockHeaderSize) {
            ekReport(kLevelError, "ekArchive::SeekFile():The block chain ends early!");
            return 0;
        }
        block = header.next;
        ++at;
    }
    Keep(*entry, block, index);
    entry->curBlock = block;
    entry->blockIndex = index;
    entry->position = uint32_t(target);
    return 1;
}
