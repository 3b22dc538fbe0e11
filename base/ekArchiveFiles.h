// What the file object needs of the archive manager: entries opened by
// name, read, sought and closed by handle. The archive manager implements
// it; start-up installs it once the archives are mounted.
#pragma once
#include <cstdint>

class IArchiveFiles {
public:
    virtual ~IArchiveFiles() = default;
    // Null when no mounted archive holds the name.
    virtual void* OpenFile(const char* name) = 0;
    // OpenFile for a caller that has hashed the name already: hash1 and
    // hash2 are ekArchiveHashNames of ekArchiveNormalizeName(name), which
    // the manager need not work out again.
    virtual void* OpenFileHashed(const char* name, uint32_t /*hash1*/, uint32_t /*hash2*/) { return OpenFile(name); }
    virtual void CloseFile(void* handle) = 0;
    virtual uint32_t GetFileSize(void* handle) = 0;
    // Reads up to *count bytes; *count becomes the number read. 0 on failure.
    virtual int ReadFile(uint32_t* count, void* handle, void* buffer) = 0;
    virtual int SeekFile(void* handle, int32_t offset, int origin) = 0;
    virtual uint32_t TellFile(void* handle) = 0;
};

// The archive manager ekFile searches (null until archives are mounted).
void ekSetArchiveManager(IArchiveFiles* manager);
IArchiveFiles* ekGetArchiveManager();
