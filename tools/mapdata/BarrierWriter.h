// Writes barrier files: a 12-byte header {tag 0x42415200, version 1, group
// count}, groups of {block count, byte length of the blocks} and blocks of
// a 24-byte header {cell height, cell width, columns, rows, pitch, 0}
// followed by rows x pitch cells. Little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mapdata {

struct BarrierBlock {
    int32_t cellHeight = 8;
    int32_t cellWidth = 16;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t pitch = 0;           // 0 = columns
    std::vector<uint8_t> cells;  // rows x pitch bytes; padded with 0 or cut
};

using BarrierGroup = std::vector<BarrierBlock>;

// A grid of columns x rows cells, all 0.
BarrierBlock MakeBarrierBlock(int32_t columns, int32_t rows, int32_t cellWidth = 16,
                              int32_t cellHeight = 8);

std::vector<uint8_t> BuildBarrierFile(const std::vector<BarrierGroup>& groups);
bool WriteBarrierFile(const std::string& path, const std::vector<BarrierGroup>& groups);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mapdata
