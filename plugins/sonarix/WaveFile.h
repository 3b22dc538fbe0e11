// The reader of the WAVE files sound effects come in: the format record of
// the "fmt " chunk and the sample bytes of the "data" chunk. Every size the
// file states is checked against the file: the chunk walk stays inside
// both the RIFF chunk and the file, steps over the pad byte of an odd
// chunk, and a chunk that passes the end of the file ends the walk.
#pragma once
#include <cstdint>
#include <vector>

class ekFile;

struct WaveFormat {
    uint16_t formatTag = 0;  // 1 = PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

class WaveFile {
public:
    WaveFile() = default;
    ~WaveFile();

    // Reads the header of the file on disk (the name as given, no search
    // path): true when it has a format record.
    bool Open(const char* path);
    void Close();

    // Null until a successful Open.
    const WaveFormat* GetFormat() const { return m_bFormat ? &m_format : nullptr; }
    // A "data" chunk that lies wholly inside the file.
    bool HasData() const { return m_bData; }
    uint32_t GetDataSize() const { return m_bData ? m_nDataSize : 0; }
    // The whole "data" chunk; false without one or when the file fails.
    bool ReadData(std::vector<uint8_t>* out);

    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

private:
    bool ReadAt(uint64_t offset, void* buffer, uint32_t n);

    ekFile* m_pFile = nullptr;
    uint64_t m_nFileSize = 0;
    WaveFormat m_format;
    bool m_bFormat = false;
    bool m_bData = false;
    uint32_t m_nDataOffset = 0;
    uint32_t m_nDataSize = 0;
};

// A sound the mixer can play: mono PCM of 8 or 16 bits at 100 to 200000
// Hz, its samples widened to 16 bits. False for any other file.
bool LoadWaveSound(const char* path, std::vector<int16_t>* samples, int* rate);
