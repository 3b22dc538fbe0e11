#include "plugins/sonarix/WaveFile.h"

#include <climits>
#include <new>

#include "base/ekFile.h"

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
bool IsId(const uint8_t* p, const char* id) { return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3]; }

constexpr uint32_t kFormatFields = 16;

}  // namespace

WaveFile::~WaveFile() { Close(); }

void WaveFile::Close() {
    delete m_pFile;
    m_pFile = nullptr;
}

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
    if (!ReadAt(0, header, sizeof header) || !IsId(header, "RIFF") || !IsId(header + 8, "WAVE")) {
        Close();
        return false;
    }
    // The RIFF size is the file's word: walk no further than the file.
    uint64_t end = 8 + static_cast<uint64_t>(Le32(header + 4));
    if (end > m_nFileSize)
        end = m_nFileSize;
    uint64_t pos = 12;
    while (pos + 8 <= end && !(m_bFormat && m_bData)) {
        uint8_t chunk[8];
        if (!ReadAt(pos, chunk, sizeof chunk))
            break;
        const uint32_t size = Le32(chunk + 4);
        const uint64_t body = pos + 8;
        if (body + size > m_nFileSize)
            break;
        if (IsId(chunk, "fmt ") && !m_bFormat) {
            uint8_t fields[kFormatFields];
            if (size < kFormatFields || !ReadAt(body, fields, kFormatFields))
                break;
            m_format.formatTag = Le16(fields);
            m_format.channels = Le16(fields + 2);
            m_format.samplesPerSec = Le32(fields + 4);
            m_format.avgBytesPerSec = Le32(fields + 8);
            m_format.blockAlign = Le16(fields + 12);
            m_format.bitsPerSample = Le16(fields + 14);
            m_bFormat = true;
        } else if (IsId(chunk, "data") && !m_bData) {
            m_bData = true;
            m_nDataOffset = static_cast<uint32_t>(body);
            m_nDataSize = size;
        }
        pos = body + size + (size & 1);
    }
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
    return m_nDataSize == 0 || ReadAt(m_nDataOffset, out->data(), m_nDataSize);
}

bool LoadWaveSound(const char* path, std::vector<int16_t>* samples, int* rate) {
    WaveFile wave;
    if (!wave.Open(path))
        return false;
    const WaveFormat& f = *wave.GetFormat();
    const int bytes = f.bitsPerSample / 8;
    if (f.formatTag != 1 || f.channels != 1 || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
        f.blockAlign != bytes || f.samplesPerSec < 100 || f.samplesPerSec > 200000)
        return false;
    std::vector<uint8_t> data;
    if (!wave.ReadData(&data))
        return false;
    const size_t count = data.size() / size_t(bytes);
    if (count == 0)
        return false;
    try {
        samples->resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (bytes == 1)
        for (size_t i = 0; i < count; ++i)
            (*samples)[i] = static_cast<int16_t>((int(data[i]) - 128) * 256);
    else
        for (size_t i = 0; i < count; ++i)
            (*samples)[i] = static_cast<int16_t>(Le16(&data[2 * i]));
    *rate = static_cast<int>(f.samplesPerSec);
    return true;
}
