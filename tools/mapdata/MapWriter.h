// Writes map files "map\map%05d.map": a 72-byte header {72, "ZVMP",
// version, section flags (bit 0 tiles, bit 2 objects), 44 bytes 0, object
// count, 8 bytes 0}, the tile block {ten layer ids, columns, rows} and the
// cells of each layer whose id is not negative, then 76-byte object
// records {draw flags, frame period, x, y, 0, type, id, name[48]}.
// Little-endian. Also the "Object.ini" table of object types, and a
// generator of block grids for maps large and small.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/mapdata/BarrierWriter.h"

namespace mapdata {

struct MapObject {
    uint32_t flags = 0;
    uint32_t period = 100;
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
    int32_t id = 0;
    std::string name;  // cut to 47 bytes
};

struct MapFile {
    uint32_t headerSize = 72;
    std::string magic = "ZVMP";
    uint32_t version = 0x00010002;
    bool hasTiles = true;
    bool hasObjects = true;
    int32_t layerIds[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t columns = 0;
    int32_t rows = 0;
    // Per layer rows x columns cells, row by row; padded with 0xFFFF or
    // cut. Only layers with an id that is not negative are written.
    std::vector<uint16_t> cells[10];
    std::vector<MapObject> objects;
    int64_t objectCountField = -1;  // written in place of the count when not -1
};

std::vector<uint8_t> BuildMapFile(const MapFile& map);
bool WriteMapFile(const std::string& path, const MapFile& map);

// "[typeNN]" sections with "Name" and "Path", rows from 00.
std::string BuildObjectIni(const std::vector<std::pair<std::string, std::string>>& types);

// A block grid: a blocked border, vertical walls every wallEvery columns
// each with one gap (at a row that moves from wall to wall), and a share
// of other cells blocked at random.
struct GridPlan {
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 16;
    int32_t cellHeight = 8;
    bool border = true;
    int32_t wallEvery = 0;  // 0: no walls
    double scatter = 0.0;   // 0..1
    uint32_t seed = 1;
};
BarrierBlock GenerateGrid(const GridPlan& plan);
// Sets value in every cell of the rectangle's outline (ring) or of the
// whole rectangle, clipped to the block.
void MarkRing(BarrierBlock* block, int c0, int r0, int c1, int r1, uint8_t value);
void MarkRect(BarrierBlock* block, int c0, int r0, int c1, int r1, uint8_t value);

}  // namespace mapdata
