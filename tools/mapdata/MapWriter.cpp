/*
 * Builds map files and the object type table in memory, and generates block grids by rule.
 * BuildMapFile appends header, tiles and objects in file order, with the flags word telling which
 * sections follow. GenerateGrid starts from an empty BarrierBlock and draws on it with MarkRect
 * and MarkRing, the later steps overwriting the earlier ones; the same plan gives the same grid.
 */
#include "tools/mapdata/MapWriter.h"

#include <cstdio>

namespace mapdata {
namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutZeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }
}  // namespace

std::vector<uint8_t> BuildMapFile(const MapFile& map) {
    std::vector<uint8_t> out;
    PutU32(out, map.headerSize);
    // Exactly four bytes go out, a shorter magic padded with 0 and a longer one cut, so the fields
    // after it keep their places.
    for (size_t i = 0; i < 4; ++i) out.push_back(i < map.magic.size() ? uint8_t(map.magic[i]) : 0);
    PutU32(out, map.version);
    PutU32(out, (map.hasTiles ? 1u : 0u) | (map.hasObjects ? 4u : 0u));
    PutZeros(out, 44);
    PutU32(out, map.objectCountField >= 0 ? uint32_t(map.objectCountField) : uint32_t(map.objects.size()));
    PutZeros(out, 8);
    if (map.hasTiles) {
        for (int32_t id : map.layerIds) PutU32(out, uint32_t(id));
        PutU32(out, uint32_t(map.columns));
        PutU32(out, uint32_t(map.rows));
        const size_t cells = size_t(map.columns > 0 ? map.columns : 0) * size_t(map.rows > 0 ? map.rows : 0);
        for (int layer = 0; layer < 10; ++layer) {
            // A skipped layer leaves no gap: the next written layer's cells follow directly, and
            // the ids above tell which layers are there.
            if (map.layerIds[layer] < 0) continue;
            for (size_t i = 0; i < cells; ++i) {
                const uint16_t v = i < map.cells[layer].size() ? map.cells[layer][i] : 0xFFFF;
                out.push_back(uint8_t(v));
                out.push_back(uint8_t(v >> 8));
            }
        }
    }
    if (map.hasObjects) {
        for (const MapObject& o : map.objects) {
            PutU32(out, o.flags);
            PutU32(out, o.period);
            PutU32(out, uint32_t(o.x));
            PutU32(out, uint32_t(o.y));
            PutU32(out, 0);
            PutU32(out, uint32_t(o.type));
            PutU32(out, uint32_t(o.id));
            // Zeroed first, so the bytes after a short name are 0 in the file; snprintf keeps the
            // last byte as terminator. Seven words and these 48 bytes make 76.
            char name[48] = {};
            std::snprintf(name, sizeof name, "%s", o.name.c_str());
            out.insert(out.end(), name, name + sizeof name);
        }
    }
    return out;
}

bool WriteMapFile(const std::string& path, const MapFile& map) { return WriteBytes(path, BuildMapFile(map)); }

std::string BuildObjectIni(const std::vector<std::pair<std::string, std::string>>& types) {
    std::string text;
    char section[32];
    for (size_t i = 0; i < types.size(); ++i) {
        // "%.2d" pads to at least two digits: row 7 is [type07], row 100 is [type100].
        std::snprintf(section, sizeof section, "[type%.2d]\r\n", int(i));
        text += section;
        text += "Name = " + types[i].first + "\r\nPath = " + types[i].second + "\r\n";
    }
    return text;
}

// Both corners are included, so c0 = c1 marks a single column. Starts below 0 are raised to 0 and
// ends stop at the block's edge; reversed corners mark nothing.
void MarkRect(BarrierBlock* block, int c0, int r0, int c1, int r1, uint8_t value) {
    const int32_t pitch = block->pitch ? block->pitch : block->columns;
    for (int r = r0 < 0 ? 0 : r0; r <= r1 && r < block->rows; ++r)
        for (int c = c0 < 0 ? 0 : c0; c <= c1 && c < block->columns; ++c) {
            const size_t at = size_t(r) * size_t(pitch) + size_t(c);
            // Guards blocks whose cells vector is shorter than rows x pitch.
            if (at < block->cells.size()) block->cells[at] = value;
        }
}

// Each side is clipped by itself, so a side wholly outside the block is not drawn along its edge.
// Corners are set twice to the same value.
void MarkRing(BarrierBlock* block, int c0, int r0, int c1, int r1, uint8_t value) {
    MarkRect(block, c0, r0, c1, r0, value);
    MarkRect(block, c0, r1, c1, r1, value);
    MarkRect(block, c0, r0, c0, r1, value);
    MarkRect(block, c1, r0, c1, r1, value);
}

BarrierBlock GenerateGrid(const GridPlan& plan) {
    BarrierBlock block = MakeBarrierBlock(plan.columns, plan.rows, plan.cellWidth, plan.cellHeight);
    if (plan.columns <= 0 || plan.rows <= 0) return block;
    // Xorshift stays at 0 forever once it is 0, so a zero seed is replaced by 1.
    uint32_t x = plan.seed ? plan.seed : 1;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    if (plan.scatter > 0) {
        // Scales the share to the generator's range: 0.5 gives 2147483647, which about half of the
        // draws fall below.
        const uint32_t threshold = uint32_t(plan.scatter * 4294967295.0);
        for (uint8_t& cell : block.cells)
            if (next() < threshold) cell = 0x80;
    }
    if (plan.wallEvery > 0) {
        int wall = 0;
        // The last column is left out, as the border belongs there: 20 columns with wallEvery 5
        // get walls at 5, 10 and 15.
        for (int c = plan.wallEvery; c < plan.columns - 1; c += plan.wallEvery, ++wall) {
            MarkRect(&block, c, 0, c, plan.rows - 1, 0x80);
            // With three rows or more the gap lies in 1 to rows - 2, clear of the border rows. For
            // 10 rows and seed 1, wall 0 has its gap at row 2 and wall 1 at row 3.
            const int gap = 1 + int((uint32_t(wall) * 2654435761u + plan.seed) % uint32_t(plan.rows > 2 ? plan.rows - 2 : 1));
            MarkRect(&block, c, gap, c, gap, 0);
        }
    }
    // Drawn last, so the border is closed even where a gap or an unblocked cell lay.
    if (plan.border) MarkRing(&block, 0, 0, plan.columns - 1, plan.rows - 1, 0x80);
    return block;
}

}  // namespace mapdata
