/*
 * Reads RIFF WAVE files by walking their chunks and turns mono PCM into 16-bit samples. Open keeps
 * the format fields but only the place of the sample bytes, so the file stays open until ReadData
 * has fetched them and Close or the destructor ends it. LoadWaveSound runs that whole path and
 * adds the limits on format and rate, which Open does not check.
 */
#include "plugins/sonarix/WaveFile.h"

#include <climits>
#include <new>

#include "base/ekFile.h"
#include "base/ekLittleEndian.h"
#include "base/ekRiff.h"

namespace {

// The fields read below take 2+2+4+4+2+2 bytes; anything further in the chunk is ignored.
constexpr uint32_t kFormatFields = 16;

}  // namespace

WaveFile::~WaveFile() { Close(); }

void WaveFile::Close() {
    delete m_pFile;
    m_pFile = nullptr;
}

// Refuses offsets and counts above INT_MAX before they are cast to int. The file must be open.
bool WaveFile::ReadAt(uint64_t offset, void* buffer, uint32_t n) {
    return offset <= static_cast<uint64_t>(INT_MAX) && n <= static_cast<uint32_t>(INT_MAX) &&
           m_pFile->Seek(static_cast<int>(offset), 0) && m_pFile->Read(buffer, static_cast<int>(n));
}

bool WaveFile::Open(const char* path) {
    Close();
    m_bFormat = m_bData = false;
    m_nDataOffset = m_nDataSize = 0;
    m_pFile = new (std::nothrow) ekFile;
    if (!m_pFile || !path || !m_pFile->OpenReadOnDisk(path)) {
        Close();
        return false;
    }
    m_nFileSize = static_cast<uint32_t>(m_pFile->GetSize());
    uint8_t header[12];
    if (!ReadAt(0, header, sizeof header) || !ekIsRiffForm(header, "WAVE")) {
        Close();
        return false;
    }
    // The RIFF size is the file's word: walk no further than the file.
    uint64_t end = 8 + static_cast<uint64_t>(ekGetLE32(header + 4));
    // The sum is 64 bits wide, so a size field of 0xFFFFFFFF cannot wrap around.
    if (end > m_nFileSize)
        end = m_nFileSize;
    // The second callback answers true to end the walk.
    ekWalkRiffChunks(
        12, end, [this](uint64_t at, uint8_t* head) { return ReadAt(at, head, 8); },
        [this](const ekRiffChunkHead& chunk) {
            if (chunk.body + chunk.size > m_nFileSize)
                return true;
            // The first chunk of each kind counts and later ones are passed over. The two may come
            // in either order.
            if (chunk.id == ekFourCC("fmt ") && !m_bFormat) {
                uint8_t fields[kFormatFields];
                if (chunk.size < kFormatFields || !ReadAt(chunk.body, fields, kFormatFields))
                    return true;
                m_format.formatTag = ekGetLE16(fields);
                m_format.channels = ekGetLE16(fields + 2);
                m_format.samplesPerSec = ekGetLE32(fields + 4);
                m_format.avgBytesPerSec = ekGetLE32(fields + 8);
                m_format.blockAlign = ekGetLE16(fields + 12);
                m_format.bitsPerSample = ekGetLE16(fields + 14);
                m_bFormat = true;
            } else if (chunk.id == ekFourCC("data") && !m_bData) {
                m_bData = true;
                m_nDataOffset = static_cast<uint32_t>(chunk.body);
                m_nDataSize = chunk.size;
            }
            return m_bFormat && m_bData;
        });
    // A missing format fails the file; missing data does not, and shows through HasData.
    if (!m_bFormat) {
        m_bData = false;
        Close();
        return false;
    }
    return true;
}

bool WaveFile::ReadData(std::vector<uint8_t>* out) {
    if (!m_pFile || !m_bData || !out)
        return false;
    try {
        out->resize(m_nDataSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // An empty chunk succeeds without a read.
    return m_nDataSize == 0 || ReadAt(m_nDataOffset, out->data(), m_nDataSize);
}

bool LoadWaveSound(const char* path, std::vector<int16_t>* samples, int* rate) {
    WaveFile wave;
    if (!wave.Open(path))
        return false;
    const WaveFormat& f = *wave.GetFormat();
    const int bytes = f.bitsPerSample / 8;
    // Past this check bytes is 1 or 2, so the division below cannot be by zero.
    if (f.formatTag != 1 || f.channels != 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
        f.blockAlign != bytes || f.samplesPerSec < 100 || f.samplesPerSec > 200000)
        return false;
    std::vector<uint8_t> data;
    if (!wave.ReadData(&data))
        return false;
    // An odd last byte is dropped: 5 bytes of 16-bit data make 2 samples.
    const size_t count = data.size() / size_t(bytes);
    if (count == 0)
        return false;
    try {
        samples->resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (bytes == 1)
        for (size_t i = 0; i < count; ++i)
            (*samples)[i] = static_cast<int16_t>((int(data[i]) - 128) * 256);
    else
        for (size_t i = 0; i < count; ++i)
            (*samples)[i] = static_cast<int16_t>(ekGetLE16(&data[2 * i]));
    *rate = static_cast<int>(f.samplesPerSec);
    return true;
}
