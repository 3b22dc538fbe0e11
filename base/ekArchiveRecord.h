// What the archive manager keeps of each mounted archive and each open
// entry. Internal to the manager's sources.
#pragma once
#include <cstdint>
#include <string>
#include "base/ekArchiveFormat.h"
#include "base/ekArchiveNameIndex.h"
#include "base/ekFile.h"
#include "platform/File.h"

struct ekArchiveRecord {
    platform::File file;
    platform::File listFile;  // names added while editing
    std::string listPath;
    uint32_t reserved = 0;
    uint32_t hashTableOffset = 0;
    uint32_t fileTableOffset = 0;
    uint32_t hashCount = 0;
    uint32_t fileCount = 0;
    int32_t readOnly = 1;
    uint32_t flag = 0;
    uint64_t archiveEnd = 0;  // from the base
    int64_t filePos = -1;     // from the base; -1 unknown
    uint32_t base = 0;
    char path[kMaxPath] = {};
    ekArchiveNameIndex names;  // hash pair -> hash slot
    ekArchiveHashEntry* hashTable = nullptr;  // from the pool
    ekArchiveFileRecord* fileTable = nullptr;
    uint32_t freeHint = 0;  // no hash slot below it is free

    bool ReadAt(uint64_t offset, void* buffer, uint32_t n);
    bool WriteAt(uint64_t offset, const void* buffer, uint32_t n);
    // Index of the file record a hash slot points at, or -1.
    int64_t RecordIndex(uint32_t slot) const;
    // The lowest free slot that has a file record, or ekArchiveNameIndex::kNone.
    uint32_t FirstFreeSlot();
    // Hash slot of a normalised name, or ekArchiveNameIndex::kNone.
    uint32_t FindSlot(const char* key) const {
        uint32_t h1, h2;
        ekArchiveHashNames(key, &h1, &h2);
        return names.Find(h1, h2);
    }
};

struct ekArchiveEntry {
    uint16_t archive = 0;  // index in the mount list
    uint8_t open = 1;
    uint32_t generation = 0;
    uint32_t size = 0;
    ekDateTime time = {};
    uint32_t blockCount = 0;
    uint32_t curBlock = 0;  // 0 = at the end
    uint32_t firstBlock = 0;
    uint32_t position = 0;
    uint8_t* buffer = nullptr;  // the loaded block expanded
    uint32_t valid = 0;
    uint32_t blockIndex = 0;   // of curBlock in the chain
    uint32_t loadedBlock = 0;  // block whose bytes are in buffer; 0 none
    uint32_t loadedNext = 0;   // that block's next offset

    uint32_t BlockStart() const { return blockIndex * kArchiveBlockSize; }
    // The raw size every block of the chain must have.
    uint32_t ExpectedRaw(uint32_t index) const {
        return index + 1 < blockCount ? uint32_t(kArchiveBlockSize) : size - index * kArchiveBlockSize;
    }
};
