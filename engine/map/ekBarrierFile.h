// Reader of barrier files ("map\map%05d.bar", "map\pkarea%05d.bar"):
// a 12-byte header {tag 'BAR\0', version 1, group count}, then groups of
// {block count, byte length of the blocks} followed by blocks of a 24-byte
// header {cell height, cell width, columns, rows, pitch, reserved} and
// rows x pitch cells. Little-endian.
#pragma once
#include <cstdint>
#include "base/ekFile.h"
#include "engine/map/ekBarrierGrid.h"

enum : uint32_t {
    kBarrierTag = 0x42415200,
    kBarrierVersion = 1,
    kBarrierHeaderSize = 12,
    kBarrierGroupHeaderSize = 8,
    kBarrierBlockHeaderSize = 24,
};

class ekBarrierFile {
public:
    ekBarrierFile() = default;
    ~ekBarrierFile();
    ekBarrierFile(const ekBarrierFile&) = delete;
    ekBarrierFile& operator=(const ekBarrierFile&) = delete;

    // 1 when the file carries the tag, version 1 and at least one group.
    int Open(const char* path);
    int Close();
    // Finds a block by walking the group and block headers; a repeated
    // selection of the same block (other than 0, 0) costs nothing.
    int SelectBlock(int group, int block);
    // Reads the selected block's header into grid, keeping grid's row table.
    int ReadBlockHeader(ekBarrierGrid* grid);
    // Reads the selected block's cells into grid's storage; 0 unless its
    // columns, rows and pitch equal the block's.
    int ReadBlock(ekBarrierGrid* grid);

    int IsOpen() const { return m_bOpen; }
    int GetGroupCount() const { return static_cast<int>(m_nGroupCount); }

private:
    struct BlockHeader {
        int32_t cellHeight, cellWidth, columns, rows, pitch;
    };

    int ReadU32(uint32_t* out);
    int ReadBlockHeaderAt(int64_t pos, BlockHeader* out);
    void Reset();

    ekFile m_file;
    int m_bOpen = 0;
    uint32_t m_header[3] = {};      // tag, version, group count as read
    uint32_t m_nGroupCount = 0;
    uint32_t m_nBlockCount = 0;     // of the selected group
    uint32_t m_nGroupLength = 0;    // body bytes of the selected group
    int64_t m_nGroupEnd = 0;        // file offset just past the selected group
    int m_nGroup = -1;
    int m_nBlock = -1;
    int64_t m_nBlockPos = 0;        // file offset of the selected block's header
    int64_t m_nFileSize = 0;
};
