#include "tools/samplefolder/SampleMap.h"

#include <cstdio>

#include "tools/mapdata/TileWriter.h"
#include "tools/mgff/MgffWriter.h"

namespace samplefolder {

namespace {

constexpr int kTile = 64;
const char* const kTypes[2][2] = {{"house", "house"}, {"tree", "wood\\tree"}};

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Eighteen shades of grass.
std::vector<uint8_t> TiledFile() {
    mapdata::TileRecord grass;
    for (int i = 0; i < 18; ++i) grass.frames.push_back(mapdata::TiledFrame(kTile, kTile, uint16_t(0x2300 + 0x0020 * (i % 9) + (i / 9))));
    return mapdata::BuildTileFile(mapdata::kTiledTag, kTile, kTile, {grass});
}

// Group 0's fifteen pieces, then piece 14 of groups 1..17.
std::vector<uint8_t> CarvedFile() {
    mapdata::TileRecord stones;
    for (int i = 0; i < 32; ++i) {
        ekSpritePtr sprite = mgff::PatternSprite(kTile, kTile, i);
        stones.frames.push_back(mapdata::CarvedFrame(sprite.get()));
    }
    return mapdata::BuildTileFile(mapdata::kCarvedTag, kTile, kTile, {stones});
}

// One frame whose anchor is the middle of its foot; depth puts it among
// the actors (0 would lay it flat in the static layer).
std::string ObjectImage(int width, int height, int seed, uint32_t depth) {
    ekSpritePtr sprite = mgff::PatternSprite(width, height, seed);
    mgff::Frame frame;
    frame.anchorX = width / 2;
    frame.anchorY = height - 4;
    frame.depth = depth;
    frame.sprite = sprite.get();
    std::string bytes;
    return mgff::BuildMgff({frame}, mgff::Options(), &bytes) ? bytes : std::string();
}

}  // namespace

mapdata::MapFile SampleMapFile() {
    mapdata::MapFile map;
    map.columns = kSampleMapColumns;
    map.rows = kSampleMapRows;
    map.layerIds[0] = 0;
    map.layerIds[1] = 0;
    const size_t cells = size_t(kSampleMapColumns) * kSampleMapRows;
    map.cells[0].resize(cells);
    map.cells[1].assign(cells, 0xFFFF);
    for (int r = 0; r < kSampleMapRows; ++r)
        for (int c = 0; c < kSampleMapColumns; ++c) {
            const size_t at = size_t(r) * kSampleMapColumns + size_t(c);
            map.cells[0][at] = uint16_t((c * 7 + r * 3) % 18);
            // A path of stones across the middle: group in the low byte,
            // piece in the high byte.
            if (r == kSampleMapRows / 2 || c == kSampleMapColumns / 4)
                map.cells[1][at] = uint16_t(((c + r) % 18) | ((c % 15) << 8));
        }
    for (int i = 0; i < 12; ++i) {
        mapdata::MapObject o;
        o.type = i % 2;
        o.id = 100 + i;
        o.x = 200 + (i % 4) * 560;
        o.y = 260 + (i / 4) * 600;
        o.name = (o.type ? "tree" : "house") + std::to_string(1 + i % 3);
        o.period = o.type ? 150 : 100;
        o.flags = o.type ? 1 : 0;
        map.objects.push_back(o);
    }
    return map;
}

mapdata::BarrierBlock SampleBarGrid() {
    mapdata::BarrierBlock grid = mapdata::MakeBarrierBlock(kSampleBarColumns, kSampleBarRows, 16, 8);
    mapdata::MarkRing(&grid, 0, 0, kSampleBarColumns - 1, kSampleBarRows - 1, 0x80);
    mapdata::MarkRect(&grid, kSampleWallColumn, 0, kSampleWallColumn, kSampleBarRows - 1, 0x80);
    mapdata::MarkRect(&grid, kSampleWallColumn, kSampleWallGapRow, kSampleWallColumn, kSampleWallGapRow, 0);
    return grid;
}

mapdata::BarrierBlock SamplePkGrid() {
    mapdata::BarrierBlock grid = mapdata::MakeBarrierBlock(kSampleBarColumns, kSampleBarRows, 16, 8);
    mapdata::MarkRect(&grid, 1, 1, kSamplePkColumns, kSamplePkRows, 0x80);
    return grid;
}

std::vector<ekArchiveItem> MapFiles() {
    std::vector<ekArchiveItem> items;
    auto add = [&](const std::string& name, std::string bytes) { items.push_back({name, std::move(bytes), {}}); };
    add("tile\\tiled.tad", Bytes(TiledFile()));
    add("tile\\carved.tad", Bytes(CarvedFile()));
    add("Object\\Object.ini", mapdata::BuildObjectIni({{kTypes[0][0], kTypes[0][1]}, {kTypes[1][0], kTypes[1][1]}}));
    for (int i = 1; i <= 3; ++i) {
        add(std::string("Object\\") + kTypes[0][1] + "\\house" + std::to_string(i) + ".mgff",
            ObjectImage(96, 80, i, 20));
        add(std::string("Object\\") + kTypes[1][1] + "\\tree" + std::to_string(i) + ".mgff",
            ObjectImage(48, 72, 10 + i, 12));
    }
    char name[64];
    std::snprintf(name, sizeof name, "map\\map%05d.map", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildMapFile(SampleMapFile())));
    std::snprintf(name, sizeof name, "map\\map%05d.bar", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildBarrierFile({{SampleBarGrid()}})));
    std::snprintf(name, sizeof name, "map\\pkarea%05d.bar", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildBarrierFile({{SamplePkGrid()}})));
    return items;
}

}  // namespace samplefolder
