// A stream over a disk file. Open's mode, bits 0-1: 0 read; 1 write only,
// positioned at the end with size 0; 2 read, seekable; 3 read and write,
// seekable, cuttable. Bits 2-3: 0 open an existing file; 4 create it when
// missing; 8 create or truncate; 12 create, failing when it exists. Files
// are created with owner read and write permission; the size is the
// file's length. Names pass the file layer's containment check and are
// found on disk whatever their case, as every name of the system.
#pragma once
#include "plugins/cinevox/MediaStream.h"

enum {
    kFileRead = 0,
    kFileWrite = 1,
    kFileReadSeek = 2,
    kFileReadWrite = 3,
    kFileCreate = 4,
    kFileTruncate = 8,
    kFileCreateNew = 12,
};

class FileStream final : public MediaStream {
public:
    FileStream() = default;
    ~FileStream() override;

    // 0 or -1; an open stream is closed first.
    int Open(const char* path, int mode);
    // Flushes, cuts the file at the position when asked (kCtlSetCut), and
    // closes the file.
    int Close() override;

protected:
    int64_t RawRead(void* buffer, int64_t n) override;
    int64_t RawPeek(void* buffer, int64_t n) override;
    int64_t RawWrite(const void* data, int64_t n) override;
    int64_t RawSeek(int64_t position) override;
    int64_t DoControl(int code, void* pointer, int64_t value) override;

private:
    int m_fd = -1;
    bool m_bCut = false;
};
