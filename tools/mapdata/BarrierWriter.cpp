/*
 * Builds barrier files as byte vectors and writes byte vectors to disk. BuildBarrierFile appends
 * header, groups and blocks in one pass and fills in each group's byte length once its blocks are
 * out. WriteBytes is shared with the map and tile writers.
 */
#include "tools/mapdata/BarrierWriter.h"

#include <cstdio>

namespace mapdata {
namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Overwrites four bytes that must already be in the vector; it does not grow it.
void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(v >> (8 * i));
}
}  // namespace

BarrierBlock MakeBarrierBlock(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight) {
    BarrierBlock b;
    b.cellHeight = cellHeight;
    b.cellWidth = cellWidth;
    b.columns = columns;
    b.rows = rows;
    b.pitch = columns;
    // Negative sizes count as 0 cells here, while the fields above keep the values given.
    b.cells.assign(size_t(columns > 0 ? columns : 0) * size_t(rows > 0 ? rows : 0), 0);
    return b;
}

std::vector<uint8_t> BuildBarrierFile(const std::vector<BarrierGroup>& groups) {
    std::vector<uint8_t> out;
    PutU32(out, 0x42415200);
    PutU32(out, 1);
    PutU32(out, uint32_t(groups.size()));
    for (const BarrierGroup& group : groups) {
        PutU32(out, uint32_t(group.size()));
        // Kept as an offset, not a pointer, because later appends may reallocate the vector.
        size_t lengthAt = out.size();
        PutU32(out, 0);
        size_t bodyStart = out.size();
        for (const BarrierBlock& b : group) {
            int32_t pitch = b.pitch ? b.pitch : b.columns;
            PutU32(out, uint32_t(b.cellHeight));
            PutU32(out, uint32_t(b.cellWidth));
            PutU32(out, uint32_t(b.columns));
            PutU32(out, uint32_t(b.rows));
            PutU32(out, uint32_t(pitch));
            PutU32(out, 0);  // the row table's place in memory
            size_t bytes = size_t(b.rows > 0 ? b.rows : 0) * size_t(pitch > 0 ? pitch : 0);
            // Writes exactly rows x pitch bytes whatever cells holds, so the body agrees with the
            // header just written.
            for (size_t i = 0; i < bytes; ++i)
                out.push_back(i < b.cells.size() ? b.cells[i] : 0);
        }
        // The length covers block headers and cells but not the group's own two words: one block
        // of 4 x 3 cells gives 24 + 12 = 36.
        PatchU32(out, lengthAt, uint32_t(out.size() - bodyStart));
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector skips fwrite and makes an empty file, which counts as success.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool WriteBarrierFile(const std::string& path, const std::vector<BarrierGroup>& groups) {
    return WriteBytes(path, BuildBarrierFile(groups));
}

}  // namespace mapdata
