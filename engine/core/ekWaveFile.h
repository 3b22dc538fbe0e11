// The header of a RIFF WAVE file: its format record and the size of its
// sample data. Also writes the header of a new file.
#pragma once
#include <cstdint>

class ekFile;

// Status codes of ekWaveFile.
enum : int32_t {
    kWaveOk = 0,
    kWaveInvalidArg = static_cast<int32_t>(0x80070057u),
    kWaveFail = static_cast<int32_t>(0x80004005u),
    kWaveNotOpen = static_cast<int32_t>(0x800401F0u),
};

// The format record as stored in a "fmt " chunk; extraSize bytes follow it.
#pragma pack(push, 2)
struct ekWaveFormat {
    uint16_t formatTag;  // 1 = PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(ekWaveFormat) == 18, "format record is 18 bytes");

enum { kWaveRead = 1, kWaveWrite = 2 };

// A RIFF chunk as the reader walks it; dataOffset is the file offset of the
// chunk's data (for "RIFF", of its form type).
struct ekRiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    uint32_t dataOffset = 0;
    uint32_t flags = 0;
};

class ekWaveFile {
public:
    ekWaveFile() = default;
    ~ekWaveFile();

    // Mode 1 reads (format ignored); any other mode creates the file and
    // writes a header for format.
    int32_t Open(int mode, const char* fileName, const ekWaveFormat* format);
    int32_t Close();
    int32_t ParseRiff();
    int32_t Rewind();
    int32_t WriteHeader(const ekWaveFormat* format);

    // Valid after a read Open; the format stays after Close.
    const ekWaveFormat* GetFormat() const { return m_pFormat; }
    int GetFormatSize() const;
    uint32_t GetDataSize() const { return m_nDataSize; }

    ekWaveFile(const ekWaveFile&) = delete;
    ekWaveFile& operator=(const ekWaveFile&) = delete;

private:
    void FreeFormat();
    void CloseFile();
    // Finds the chunk id from the current position up to the end of parent.
    bool FindChunk(uint32_t id, const ekRiffChunk& parent, ekRiffChunk* out);
    // Seeks past a chunk's data and its pad byte.
    bool Ascend(const ekRiffChunk& chunk);
    bool ReadAt(uint64_t offset, void* buffer, int n);
    bool Write32(uint32_t value);
    bool CreateChunk(uint32_t id, uint32_t size, uint32_t formType, ekRiffChunk* out);
    // Writes the chunk's final size (and its pad byte) and moves past it.
    bool AscendWrite(ekRiffChunk& chunk);

    ekWaveFormat* m_pFormat = nullptr;  // 18 + extraSize bytes
    ekFile* m_pFile = nullptr;
    ekRiffChunk m_ckRiff;
    ekRiffChunk m_ck;  // "data"
    uint32_t m_nDataSize = 0;
    int m_nMode = 0;
    uint64_t m_nFileSize = 0;
};
