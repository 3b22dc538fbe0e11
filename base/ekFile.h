// The file object over disk, the mounted archives and the search path;
// the directory enumerator; the program's folder.
#pragma once
#include <cstdint>
#include "platform/File.h"
#include "platform/Lock.h"

enum { kMaxPath = 260 };

// 16-byte date-time record (year, month, day of week, day, hour, minute,
// second, milliseconds): the platform's calendar time.
using ekDateTime = platform::CalendarTime;
static_assert(sizeof(ekDateTime) == 16, "date-time record is 16 bytes");

// Paths inside the system separate components with "\"; the file layer
// also accepts "/" and finds each component on disk whatever its case.

void ekSetSearchPath(const char* path);
const char* ekGetSearchPath();

// Whether the file layer opens a name at all. Names may come from data
// files or the network, so none may reach outside the client folder or the
// search folder: a relative name must not climb above the folder it is
// found in ("..\..\etc\hostname"), and an absolute name must lie inside
// the current folder (start-up makes it the client folder), the program's
// folder or the search folder ("\etc\hostname" does not). ekFile::Open
// refuses any other name with a log line.
bool ekIsContainedName(const char* name);

// Fills buffer (kMaxPath bytes) with the program's folder ending in "\":
// the POSIX folder followed by one "\", e.g. "/opt/tarnwick/bin\", so
// that folder + "screenix.so" works with every call of the file layer.
// Hand such a path to anything outside it (dlopen, exec) through
// platform::resolvePath or platform::nativePath. Empty when the program's
// path cannot be read or does not fit.
void ekGetModuleFolder(char* buffer);

// Whether the path opens for reading anywhere the file layer looks (disk,
// archives, search path): asked before loading an optional file.
bool ekFileExists(const char* path);

class ekFile {
public:
    ekFile();
    ekFile(const char* path, int mode);
    virtual ~ekFile();

    // Modes: 0/1 read existing; 2/3 create always; 4..7 open always;
    // above 7 read-write existing.
    virtual int Open(const char* path, int mode);
    virtual int OpenRead(const char* path);
    virtual int OpenReadWrite(const char* path);
    virtual int OpenReadA(const char* path);
    virtual int OpenReadWriteA(const char* path);
    // Reads the name itself on disk, never an archive entry or the search
    // path: for files a plug-in will open on disk afterwards (the sounds
    // the 3D sound object plays). The same containment rule applies.
    int OpenReadOnDisk(const char* path);
    virtual void Close();
    virtual int Read(void* buffer, int n);
    virtual int Write(const void* buffer, int n);
    virtual void Flush();
    virtual int Tell();
    virtual int Seek(int offset, int origin);
    virtual int SeekToBegin();
    virtual int SeekToEnd();
    virtual int GetFileName(char* buffer, int size);
    virtual int IsEOF();
    virtual int GetSize();
    virtual int SetEnd(int offset);
    virtual void GetTime(ekDateTime* out);

    ekFile(const ekFile&) = delete;
    ekFile& operator=(const ekFile&) = delete;

private:
    // Every public operation takes m_lock once; these run with it held.
    int OpenDisk(const char* path, int mode);
    // The name under the search folder, once disk and archives lack it.
    int OpenInSearchPath(const char* path, int mode);
    void CloseHeld();
    int TellHeld();
    // Keeps an open disk file's size; a file of 4 GiB or more is closed.
    int TakeDiskSize();
    bool IsOpen() const { return m_hArchive || m_file.isOpen(); }

    char m_szPath[kMaxPath];  // "" while closed; only the bytes up to the end are set
    platform::Lock m_lock;
    int32_t m_bInArchive = 0;
    void* m_hArchive = nullptr;  // archive entry handle
    platform::File m_file;       // disk file
    bool m_bWritable = false;    // disk file opened for writing
    ekDateTime m_time = {};
    uint32_t m_nSize = 0;
};
