// The on-disk records of the "EKAC" resource archive, read and written
// field by field in little-endian order, and the name hashing both the
// reader and the writer use.
#pragma once
#include <cstddef>
#include <cstdint>
#include "base/ekFile.h"
#include "base/ekLittleEndian.h"

enum : uint32_t {
    kArchiveHeaderSize = 40,
    kArchiveVersion = 0x00010000,
    kArchiveHashEntrySize = 16,
    kArchiveFileRecordSize = 48,
    kArchiveBlockHeaderSize = 16,
    kArchiveBlockSize = 65536,
    kArchiveNameRecordSize = 260,  // one name of "(filelist)"
    kArchiveMaxName = 259,
    kArchiveBlockCompressed = 1,   // block flag bit 0: zlib data
};

extern const char kArchiveMagic[4];     // "EKAC"
extern const char kArchiveFileList[];   // "(filelist)"

struct ekArchiveHeader {
    uint32_t headerSize = kArchiveHeaderSize;
    char magic[4] = {'E', 'K', 'A', 'C'};
    uint32_t version = kArchiveVersion;
    uint32_t flag = 0;
    uint32_t archiveSize = 0;
    uint32_t hashTableOffset = 0;
    uint32_t fileTableOffset = 0;
    uint32_t hashCount = 0;
    uint32_t fileCount = 0;
    uint32_t reserved = 0;

    void Read(const uint8_t in[kArchiveHeaderSize]);
    void Write(uint8_t out[kArchiveHeaderSize]) const;
    bool HasMagic() const;
};

struct ekArchiveHashEntry {
    uint32_t hash1 = 0;
    uint32_t hash2 = 0;
    uint32_t used = 0;
    uint32_t recordOffset = 0;

    void Read(const uint8_t in[kArchiveHashEntrySize]);
    void Write(uint8_t out[kArchiveHashEntrySize]) const;
};

struct ekArchiveFileRecord {
    uint32_t used = 0;
    uint32_t size = 0;
    uint32_t blockCount = 0;
    uint32_t firstBlock = 0;
    uint8_t md5[16] = {};
    ekDateTime time = {};

    void Read(const uint8_t in[kArchiveFileRecordSize]);
    void Write(uint8_t out[kArchiveFileRecordSize]) const;
};

struct ekArchiveBlockHeader {
    uint32_t flags = 0;
    uint32_t rawSize = 0;
    uint32_t storedSize = 0;
    uint32_t next = 0;

    void Read(const uint8_t in[kArchiveBlockHeaderSize]);
    void Write(uint8_t out[kArchiveBlockHeaderSize]) const;
};

// The 5 x 256 string-hash table, built once.
const uint32_t* ekArchiveCryptTable();
// Hash of type 1 or 2 of an already normalised name.
uint32_t ekArchiveHashName(const char* name, int type);
// Both hashes in one pass over the name.
void ekArchiveHashNames(const char* name, uint32_t* hash1, uint32_t* hash2);
// Copies name to out (kArchiveMaxName + 1 bytes) without its leading ".",
// "/" and "\" characters, cut to kArchiveMaxName bytes; with upperCase the
// letters a..z become A..Z. False when the name holds "*" or "?" (such a
// name is never found) or is null.
bool ekArchiveNormalizeName(const char* name, char* out, bool upperCase = true);
// The hashes of ekArchiveNormalizeName(name) without making the copy: every
// open of an entry by name asks. False, with no hashes, where it is false.
bool ekArchiveHashLookupName(const char* name, uint32_t* hash1, uint32_t* hash2);

// Blocks an entry of size bytes is cut into.
inline uint32_t ekArchiveBlockCount(uint32_t size) {
    return uint32_t((uint64_t(size) + kArchiveBlockSize - 1) / kArchiveBlockSize);
}
