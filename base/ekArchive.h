// The archive manager: mounts "EKAC" resource archives and opens, reads and
// seeks their entries for the file object; also builds and edits archives.
// Every operation takes the manager's lock (then the pool's).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "base/ekArchiveFiles.h"
#include "base/ekFile.h"
#include "base/ekVRamMem.h"
#include "platform/Lock.h"

struct ekArchiveRecord;
struct ekArchiveEntry;
struct ekArchiveBlockHeader;
struct ekArchiveFileRecord;
struct libdeflate_decompressor;
class ekMemFile;

class ekArchive : public IArchiveFiles {
public:
    ekArchive();
    ~ekArchive() override;

    // Reading. Archives mounted first are searched first.
    int OpenArchive(const char* path, uint32_t base = 0);
    void* OpenFile(const char* name) override;
    void* OpenFileHashed(const char* name, uint32_t hash1, uint32_t hash2) override;
    void CloseFile(void* handle) override;
    uint32_t GetFileSize(void* handle) override;
    int ReadFile(uint32_t* count, void* handle, void* buffer) override;
    // Origin 1 from the position, 2 from the end, any other from the start.
    int SeekFile(void* handle, int32_t offset, int origin) override;
    uint32_t TellFile(void* handle) override;
    // Unmounts everything; archives open for editing get their file list
    // and header written first.
    void CloseAll();
    int GetArchiveCount();
    int GetEntryTime(void* handle, ekDateTime* out);
    // A copy of data in the manager's pool (FreeM it there); null for n < 0.
    void* CopyToPool(const void* data, int n);

    // Writing. A new archive has a fixed number of slots and is created
    // closed; EditArchive (which unmounts all first) makes it writable.
    int CreateArchive(const char* path, uint32_t slots, uint32_t flag);
    int CreateArchiveInFile(const char* path, uint32_t base, uint32_t slots, uint32_t flag);
    int EditArchive(const char* path, uint32_t base = 0);
    // folder and entryName may be null: the name is then folder + "\" +
    // the source's file name.
    int AddFile(const char* archivePath, const char* sourcePath, const char* folder, const char* entryName);
    int AddMemFile(ekMemFile* file, const char* archivePath);
    // Copies an entry of this manager's archives, as stored, into the
    // archive of archivePath open for editing in target.
    int CopyEntry(ekArchive* target, const char* archivePath, const char* name);
    // 1 when the entry's stored bytes match its digest.
    int VerifyFile(const char* archivePath, const char* name);

    // Header fields read straight from the file (no mount); 0 on failure.
    uint32_t GetArchiveFlag(const char* path, uint32_t base = 0);
    uint32_t GetArchiveHashTableSize(const char* path, uint32_t base = 0);
    uint32_t GetArchiveVersion(const char* path, uint32_t base = 0);

    ekArchive(const ekArchive&) = delete;
    ekArchive& operator=(const ekArchive&) = delete;

private:
    int Mount(const char* path, uint32_t base, bool forEdit, const char* method);
    ekArchiveRecord* FindArchive(const char* path);
    ekArchiveEntry* Entry(void* handle, ekArchiveRecord** archive);
    int FindRecord(const char* normalisedName, ekArchiveRecord** archive, uint32_t* slot);
    int FindRecord(uint32_t hash1, uint32_t hash2, ekArchiveRecord** archive, uint32_t* slot);
    bool LoadBlock(ekArchiveRecord& archive, ekArchiveEntry& entry, uint8_t* dest, uint32_t* next);
    uint8_t* BlockBuffer(ekArchiveEntry& entry);  // null when out of memory
    bool ReadBlockHeader(ekArchiveRecord& archive, uint32_t offset, ekArchiveBlockHeader* header);
    void FreeTables(ekArchiveRecord& archive);
    libdeflate_decompressor* Inflater();  // made on first use; null when out of memory

    // Writer internals.
    typedef int64_t (*SourceRead)(void* source, void* buffer, uint32_t n);
    int WriteEntry(ekArchiveRecord& archive, const char* name, uint32_t size, const ekDateTime& time,
                   SourceRead read, void* source, bool listName);
    int CommitEntry(ekArchiveRecord& archive, uint32_t slot, const char* name, const ekArchiveFileRecord& record,
                    bool listName);
    int UpdateArchiveFileSize(ekArchiveRecord& archive);
    int WriteFileList(ekArchiveRecord& archive);
    int CheckWritable(const char* archivePath, const char* name, ekArchiveRecord** archive);
    uint32_t QueryHeader(const char* path, uint32_t base, const char* method, int field);

    platform::RecursiveLock m_lock;
    ekVRamMem m_pool;
    std::vector<std::unique_ptr<ekArchiveRecord>> m_archives;
    std::unique_ptr<uint8_t[]> m_work;  // one block's stored bytes
    struct FreeInflater {
        void operator()(libdeflate_decompressor* d) const;
    };
    std::unique_ptr<libdeflate_decompressor, FreeInflater> m_inflater;
    uint32_t m_generation = 1;          // bumped by CloseAll; stale handles fail
    // Closed entries in the pool, reused by the next opens (room reserved,
    // so neither an open nor a close allocates).
    enum : size_t { kSpareEntries = 16 };
    std::vector<ekArchiveEntry*> m_spare;
};
