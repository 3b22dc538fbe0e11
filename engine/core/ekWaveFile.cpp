/*
 * Reads or builds a RIFF WAVE header through one ekFile, whose current position is shared state
 * between the methods. A read Open checks the RIFF form, copies the format record and finds the
 * data chunk. A write Open lays down the chunks with sizes that are still provisional, and Close
 * works out the final ones from the file position. Chunk searches and size calculations start from
 * wherever the last call left the file, so the order of seeks, reads and writes matters.
 */
#include "engine/core/ekWaveFile.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "base/ekFile.h"
#include "base/ekLittleEndian.h"
#include "base/ekRiff.h"

namespace {

constexpr uint32_t kRiff = ekFourCC("RIFF");
constexpr uint32_t kWave = ekFourCC("WAVE");
constexpr uint32_t kFmt = ekFourCC("fmt ");
constexpr uint32_t kFact = ekFourCC("fact");
constexpr uint32_t kData = ekFourCC("data");
constexpr int kPcm = 1;
constexpr int kFmtFields = 16;  // the format record without its extra size

// Seek takes an int, so an offset above INT_MAX, such as 0x80000000, is refused here before the
// cast could turn it negative.
bool SeekTo(ekFile* file, uint64_t offset) {
    return offset <= static_cast<uint64_t>(INT_MAX) && file->Seek(static_cast<int>(offset), 0);
}

// RIFF pads chunk data to an even length without counting the pad: data at 20 with size 5 ends at
// 26. The sum is made in 64 bits because a size near 0xFFFFFFFF would wrap in 32.
uint64_t ChunkEnd(const ekRiffChunk& chunk) {
    return static_cast<uint64_t>(chunk.dataOffset) + chunk.size + (chunk.size & 1);
}

}  // namespace

// Close completes the sizes of a file still being written. It keeps the format record, which is
// therefore freed separately.
ekWaveFile::~ekWaveFile() {
    Close();
    FreeFormat();
}

int ekWaveFile::GetFormatSize() const {
    return m_pFormat ? static_cast<int>(sizeof(ekWaveFormat)) + m_pFormat->extraSize : 0;
}

void ekWaveFile::FreeFormat() {
    std::free(m_pFormat);
    m_pFormat = nullptr;
}

// Writes no chunk sizes; Close does that before it calls this.
void ekWaveFile::CloseFile() {
    delete m_pFile;
    m_pFile = nullptr;
}

bool ekWaveFile::ReadAt(uint64_t offset, void* buffer, int n) {
    return SeekTo(m_pFile, offset) && m_pFile->Read(buffer, n);
}

// The search starts at the current position, so callers must first stand on a chunk head. out is
// written only on a match.
bool ekWaveFile::FindChunk(uint32_t id, const ekRiffChunk& parent, ekRiffChunk* out) {
    // Chunk sizes come from the file: walk only within both the parent
    // and the bytes the file really has.
    uint64_t limit = static_cast<uint64_t>(parent.dataOffset) + parent.size;
    // A RIFF size larger than the file would otherwise lead the walk past its last byte.
    if (limit > m_nFileSize)
        limit = m_nFileSize;
    int tell = m_pFile->Tell();
    if (tell < 0)
        return false;
    return ekWalkRiffChunks(
        static_cast<uint64_t>(tell), limit, [this](uint64_t at, uint8_t* head) { return ReadAt(at, head, 8); },
        [&](const ekRiffChunkHead& chunk) {
            if (chunk.id != id)
                return false;
            *out = ekRiffChunk();
            out->id = chunk.id;
            out->size = chunk.size;
            out->dataOffset = static_cast<uint32_t>(chunk.body);
            return true;
        });
}

bool ekWaveFile::Ascend(const ekRiffChunk& chunk) { return SeekTo(m_pFile, ChunkEnd(chunk)); }

// The previous file and the chunk state are dropped before the mode is looked at, so a failed open
// reports a data size of 0.
int32_t ekWaveFile::Open(int mode, const char* fileName, const ekWaveFormat* format) {
    if (!fileName)
        return kWaveInvalidArg;
    CloseFile();
    m_nDataSize = 0;
    m_ckRiff = ekRiffChunk();
    m_ck = ekRiffChunk();
    if (mode == kWaveRead) {
        FreeFormat();
        // Disk only: the 3D sound object plays the file by name from disk,
        // so a wave served by an archive would probe well and never sound.
        // Program resources do not exist here: a name is a file or nothing.
        m_pFile = new (std::nothrow) ekFile;
        if (!m_pFile || !m_pFile->OpenReadOnDisk(fileName)) {
            CloseFile();
            return kWaveFail;
        }
        m_nMode = mode;
        // FindChunk clips its walk to this size, so it must be set before ParseRiff runs.
        m_nFileSize = static_cast<uint32_t>(m_pFile->GetSize());
        int32_t status = ParseRiff();
        if (status != kWaveOk) {
            CloseFile();
            return status;
        }
        status = Rewind();
        if (status == kWaveOk)
            m_nDataSize = m_ck.size;
        return status;
    }

    // Tested before the file is opened, so a missing format creates nothing. The format record of
    // an earlier read is not freed on this path, and may itself be passed as format.
    if (!format)
        return kWaveInvalidArg;
    m_pFile = new (std::nothrow) ekFile;
    if (!m_pFile || !m_pFile->Open(fileName, 2)) {
        CloseFile();
        return kWaveFail;
    }
    m_nMode = mode;
    m_nFileSize = 0;
    int32_t status = WriteHeader(format);
    if (status == kWaveOk)
        status = Rewind();
    if (status != kWaveOk)
        CloseFile();
    return status;
}

// Leaves m_pFormat either null or complete: the record is built in a local pointer and stored only
// once all its bytes are read.
int32_t ekWaveFile::ParseRiff() {
    FreeFormat();
    if (!m_pFile)
        return kWaveNotOpen;
    uint8_t header[12];
    if (!ReadAt(0, header, sizeof(header)) || ekGetLE32(header) != kRiff || ekGetLE32(header + 8) != kWave)
        return kWaveFail;
    m_ckRiff.id = kRiff;
    m_ckRiff.size = ekGetLE32(header + 4);
    m_ckRiff.formType = kWave;
    // The RIFF size counts from the form type at offset 8, so the end of the form is 8 plus that
    // size.
    m_ckRiff.dataOffset = 8;

    ekRiffChunk fmt;
    uint8_t fields[kFmtFields];
    if (!FindChunk(kFmt, m_ckRiff, &fmt) || fmt.size < kFmtFields || !ReadAt(fmt.dataOffset, fields, kFmtFields))
        return kWaveFail;
    uint16_t tag = ekGetLE16(fields);
    uint16_t extra = 0;
    // For PCM the extra size stays 0 even when the chunk is longer than 16 bytes. Otherwise the
    // two size bytes are read straight after the 16 fields, where ReadAt left the file.
    if (tag != kPcm) {
        // The extra size and its bytes must lie inside the chunk.
        uint8_t bytes[2];
        if (fmt.size < sizeof(ekWaveFormat) || !m_pFile->Read(bytes, 2))
            return kWaveFail;
        extra = ekGetLE16(bytes);
        // With a chunk of 40 bytes, 40 - 18 leaves room for at most 22 extra bytes.
        if (fmt.size - sizeof(ekWaveFormat) < extra)
            return kWaveFail;
    }
    auto* format = static_cast<ekWaveFormat*>(std::malloc(sizeof(ekWaveFormat) + extra));
    if (!format)
        return kWaveFail;
    format->formatTag = tag;
    format->channels = ekGetLE16(fields + 2);
    format->samplesPerSec = ekGetLE32(fields + 4);
    format->avgBytesPerSec = ekGetLE32(fields + 8);
    format->blockAlign = ekGetLE16(fields + 12);
    format->bitsPerSample = ekGetLE16(fields + 14);
    format->extraSize = extra;
    // The extra bytes follow their size field in the file, and go right behind the 18-byte struct
    // in the same allocation.
    if (extra && !m_pFile->Read(format + 1, extra)) {
        std::free(format);
        return kWaveFail;
    }
    m_pFormat = format;
    if (!Ascend(fmt)) {
        FreeFormat();
        return kWaveFail;
    }
    return kWaveOk;
}

// When reading, goes back to the first chunk after the form type, at 8 + 4 = 12, and searches for
// the data from there. In any other mode it starts a new data chunk at the current position.
int32_t ekWaveFile::Rewind() {
    if (!m_pFile)
        return kWaveNotOpen;
    if (m_nMode != kWaveRead)
        return CreateChunk(kData, 0, 0, &m_ck) ? kWaveOk : kWaveFail;
    if (!SeekTo(m_pFile, static_cast<uint64_t>(m_ckRiff.dataOffset) + 4) || !FindChunk(kData, m_ckRiff, &m_ck))
        return kWaveFail;
    return kWaveOk;
}

bool ekWaveFile::Write32(uint32_t value) {
    uint8_t b[4];
    ekPutLE32(b, value);
    return m_pFile->Write(b, 4);
}

// Writes the chunk head and leaves the file at the start of the data, or after the form type if
// there is one. dataOffset is 8 past the head in both cases, so a form type counts as data.
bool ekWaveFile::CreateChunk(uint32_t id, uint32_t size, uint32_t formType, ekRiffChunk* out) {
    int pos = m_pFile->Tell();
    if (pos < 0 || !Write32(id) || !Write32(size) || (formType && !Write32(formType)))
        return false;
    out->id = id;
    out->size = size;
    out->formType = formType;
    out->dataOffset = static_cast<uint32_t>(pos) + 8;
    return true;
}

// The size is the distance from the chunk's data to the current position, so the file must stand
// at the end of that data. A position before the data is refused, since the subtraction would
// wrap.
bool ekWaveFile::AscendWrite(ekRiffChunk& chunk) {
    int pos = m_pFile->Tell();
    if (pos < 0 || static_cast<uint32_t>(pos) < chunk.dataOffset)
        return false;
    uint32_t size = static_cast<uint32_t>(pos) - chunk.dataOffset;
    if ((size & 1) && !m_pFile->Write("", 1))
        return false;
    // The size field is the 4 bytes before the data. It is rewritten only if the size given at
    // creation was wrong; the pad byte is not counted.
    if (size != chunk.size) {
        chunk.size = size;
        if (!SeekTo(m_pFile, chunk.dataOffset - 4) || !Write32(size))
            return false;
    }
    return Ascend(chunk);
}

// Leaves the RIFF chunk open with size 0 for Close to fill in. The format and fact chunks are
// finished here, and Rewind adds the data chunk after them.
int32_t ekWaveFile::WriteHeader(const ekWaveFormat* format) {
    if (!m_pFile)
        return kWaveNotOpen;
    if (!format)
        return kWaveInvalidArg;
    const bool pcm = format->formatTag == kPcm;
    // PCM stores 16 bytes and drops the extra size field; other formats store 18 plus the extra
    // bytes.
    const uint32_t size = pcm ? kFmtFields : static_cast<uint32_t>(sizeof(ekWaveFormat)) + format->extraSize;
    uint8_t fields[sizeof(ekWaveFormat)];
    ekPutLE16(fields, format->formatTag);
    ekPutLE16(fields + 2, format->channels);
    ekPutLE32(fields + 4, format->samplesPerSec);
    ekPutLE32(fields + 8, format->avgBytesPerSec);
    ekPutLE16(fields + 12, format->blockAlign);
    ekPutLE16(fields + 14, format->bitsPerSample);
    ekPutLE16(fields + 16, format->extraSize);
    ekRiffChunk fmt, fact;
    bool ok = CreateChunk(kRiff, 0, kWave, &m_ckRiff) && CreateChunk(kFmt, size, 0, &fmt) &&
              m_pFile->Write(fields, pcm ? kFmtFields : static_cast<int>(sizeof(fields))) &&
              (pcm || !format->extraSize || m_pFile->Write(format + 1, format->extraSize)) && AscendWrite(fmt) &&
              CreateChunk(kFact, 4, 0, &fact) && Write32(0xFFFFFFFFu) && AscendWrite(fact);
    return ok ? kWaveOk : kWaveFail;
}

int32_t ekWaveFile::Close() {
    if (!m_pFile)
        return kWaveNotOpen;
    if (m_nMode == kWaveRead) {
        CloseFile();
        return kWaveOk;
    }
    // The inner chunk comes first, because the RIFF size needs the position after the data. With a
    // PCM header and no samples, data starts at 12 + 24 + 12 + 8 = 56, so the RIFF size becomes 56
    // - 8 = 48.
    bool ok = AscendWrite(m_ck) && AscendWrite(m_ckRiff);
    if (ok) {
        int end = m_pFile->Tell();
        // Open set this to 0 for writing, and with that limit the search for the fact chunk would
        // find nothing.
        m_nFileSize = end > 0 ? static_cast<uint32_t>(end) : 0;
        ekRiffChunk fact;
        // Offset 12 is the first chunk head. The write below relies on the search leaving the file
        // at the fact data, where it replaces the value from WriteHeader.
        if (SeekTo(m_pFile, 12) && FindChunk(kFact, m_ckRiff, &fact)) {
            ok = Write32(0) && Ascend(fact);
        }
    }
    m_pFile->Flush();
    CloseFile();
    return ok ? kWaveOk : kWaveFail;
}
