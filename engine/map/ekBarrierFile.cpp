#include "engine/map/ekBarrierFile.h"

#include <cstring>

#include "base/ekLittleEndian.h"

namespace {

const int64_t kMaxFileSize = 0x7FFFFFFF;  // every offset must fit Seek's int
}

ekBarrierFile::~ekBarrierFile() {
    Close();
}

void ekBarrierFile::Reset() {
    std::memset(m_header, 0, sizeof m_header);
    m_nGroupCount = 0;
    m_nBlockCount = 0;
    m_nGroupLength = 0;
    m_nGroupEnd = 0;
    m_nGroup = -1;
    m_nBlock = -1;
    m_nBlockPos = 0;
    m_nFileSize = 0;
}

int ekBarrierFile::Open(const char* path) {
    Close();
    if (!path || !m_file.OpenRead(path))
        return 0;
    m_bOpen = 1;
    uint8_t raw[kBarrierHeaderSize];
    int64_t size = static_cast<uint32_t>(m_file.GetSize());
    if (size < kBarrierHeaderSize || size > kMaxFileSize || !m_file.SeekToBegin() ||
        !m_file.Read(raw, sizeof raw)) {
        Close();
        return 0;
    }
    for (int i = 0; i < 3; ++i)
        m_header[i] = ekGetLE32(raw + 4 * i);
    if (m_header[0] != kBarrierTag || m_header[1] != kBarrierVersion || m_header[2] == 0) {
        Close();
        return 0;
    }
    m_nFileSize = size;
    m_nGroupCount = m_header[2];
    m_nGroup = 0;
    m_nBlock = -1;  // nothing can be read before a block is selected
    return 1;
}

int ekBarrierFile::Close() {
    if (!m_bOpen)
        return 0;
    m_file.Close();
    m_bOpen = 0;
    Reset();
    return 1;
}

int ekBarrierFile::ReadU32(uint32_t* out) {
    uint8_t raw[4];
    if (!m_file.Read(raw, sizeof raw))
        return 0;
    *out = ekGetLE32(raw);
    return 1;
}

// Reads a block header and checks that the block is well formed and that
// its cells lie inside the selected group's body.
int ekBarrierFile::ReadBlockHeaderAt(int64_t pos, BlockHeader* out) {
    if (pos + kBarrierBlockHeaderSize > m_nGroupEnd || !m_file.Seek(static_cast<int>(pos), 0))
        return 0;
    uint32_t v[6];
    for (uint32_t& word : v) {
        if (!ReadU32(&word))
            return 0;
    }
    BlockHeader h = {int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3]), int32_t(v[4])};
    // Cell sizes are divisors and the pitch must hold a row.
    if (h.cellHeight <= 0 || h.cellWidth <= 0 || h.columns <= 0 || h.rows <= 0 ||
        h.pitch < h.columns)
        return 0;
    int64_t cells = int64_t(h.rows) * h.pitch;
    if (pos + kBarrierBlockHeaderSize + cells > m_nGroupEnd)
        return 0;
    *out = h;
    return 1;
}

int ekBarrierFile::SelectBlock(int group, int block) {
    if (!m_bOpen || group < 0 || block < 0 || uint32_t(group) >= m_nGroupCount)
        return 0;
    if (group == m_nGroup && block == m_nBlock && (group != 0 || block != 0))
        return 1;

    // Every step moves at least one header forward and stays inside the
    // file, so a lying count cannot make the walk run away.
    int64_t pos = kBarrierHeaderSize;
    uint32_t blockCount = 0, length = 0;
    for (int g = 0;; ++g) {
        if (pos + kBarrierGroupHeaderSize > m_nFileSize || !m_file.Seek(static_cast<int>(pos), 0) ||
            !ReadU32(&blockCount) || !ReadU32(&length))
            return 0;
        pos += kBarrierGroupHeaderSize;
        if (pos + length > m_nFileSize)
            return 0;
        if (g == group)
            break;
        pos += length;
    }
    if (uint32_t(block) >= blockCount)
        return 0;

    // Walk on a trial group end; the selection is only replaced on success.
    int64_t savedEnd = m_nGroupEnd;
    m_nGroupEnd = pos + length;
    BlockHeader h;
    int64_t blockPos = pos;
    for (int b = 0;; ++b) {
        if (!ReadBlockHeaderAt(blockPos, &h)) {
            m_nGroupEnd = savedEnd;
            return 0;
        }
        if (b == block)
            break;
        blockPos += kBarrierBlockHeaderSize + int64_t(h.rows) * h.pitch;
    }
    m_nBlockCount = blockCount;
    m_nGroupLength = length;
    m_nGroup = group;
    m_nBlock = block;
    m_nBlockPos = blockPos;
    return 1;
}

int ekBarrierFile::ReadBlockHeader(ekBarrierGrid* grid) {
    if (!grid || !m_bOpen || m_nGroup < 0 || uint32_t(m_nGroup) >= m_nGroupCount || m_nBlock < 0)
        return 0;
    BlockHeader h;
    if (!ReadBlockHeaderAt(m_nBlockPos, &h))
        return 0;
    grid->cellHeight = h.cellHeight;
    grid->cellWidth = h.cellWidth;
    grid->columns = h.columns;
    grid->rows = h.rows;
    grid->pitch = h.pitch;
    return 1;
}

int ekBarrierFile::ReadBlock(ekBarrierGrid* grid) {
    if (!grid || !grid->rowTable || !m_bOpen || m_nGroup < 0 || m_nBlock < 0)
        return 0;
    BlockHeader h;
    if (!ReadBlockHeaderAt(m_nBlockPos, &h))
        return 0;
    if (h.columns != grid->columns || h.rows != grid->rows || h.pitch != grid->pitch)
        return 0;
    // The cells are read in one piece, so the rows must be one block.
    uint8_t* first = grid->rowTable[0];
    if (!first)
        return 0;
    for (int32_t i = 1; i < h.rows; ++i) {
        if (grid->rowTable[i] != first + int64_t(i) * h.pitch)
            return 0;
    }
    return m_file.Read(first, h.rows * h.pitch) ? 1 : 0;
}
