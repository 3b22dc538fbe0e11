/*
 * Builds in memory the files of one sample map and returns them as archive items, each a name and
 * its bytes. MapFiles drives the rest: the tile helpers make the frames, SampleMapFile fills two
 * cell layers and the object list, and the two grid functions mark blocked and PK cells. The
 * mapdata builders then turn each structure into file bytes. The parts must agree by number: cell
 * values pick tile frames, and a type's place in kTypes links the map's objects to their entry in
 * Object.ini and to their image paths.
 */
#include "tools/samplefolder/SampleMap.h"

#include <cstdio>

#include "tools/mapdata/TileWriter.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/samplefolder/SampleScenery.h"

namespace samplefolder {

namespace {

constexpr int kTile = 64;
// The object types: name and folder below "Object\".
enum { kHouse, kTree, kRock, kFence, kTypeCount };
// Rows must follow the enum's order, because the table is indexed by it and Object.ini lists the
// types in the same order. The first word starts an object's name, the second is its folder.
const char* const kTypes[kTypeCount][2] = {{"house", "house"}, {"tree", "wood\\tree"}, {"rock", "rock"}, {"fence", "fence"}};

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Eighteen tiles of grass, one green with its blades placed anew on each.
std::vector<uint8_t> TiledFile() {
    mapdata::TileRecord grass;
    // The count of 18 matches the "% 18" that SampleMapFile uses for its grass cells; fewer frames
    // here would leave cells pointing past the end.
    for (int i = 0; i < 18; ++i) grass.frames.push_back(mapdata::TiledFrame(kTile, kTile, GrassTile(i, kTile)));
    return mapdata::BuildTileFile(mapdata::kTiledTag, kTile, kTile, {grass});
}

// Group 0's fifteen pieces, then piece 14 of groups 1..17: the earth of
// the path.
std::vector<uint8_t> CarvedFile() {
    mapdata::TileRecord earth;
    // 32 frames are the 15 pieces of group 0 plus one piece for each of the 17 further groups.
    for (int i = 0; i < 32; ++i) {
        ekSpritePtr sprite = PathPiece(i, kTile);
        earth.frames.push_back(mapdata::CarvedFrame(sprite.get()));
    }
    return mapdata::BuildTileFile(mapdata::kCarvedTag, kTile, kTile, {earth});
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
    // 0xFFFF stays in the cells the path does not touch. A path value can't collide with it, as
    // the largest group is 17 and the largest piece 14, at most 0x0E11.
    map.cells[1].assign(cells, 0xFFFF);
    // The path is row 15 and column 10. Where they cross, the group is (10 + 15) % 18 = 7 and the
    // piece 10, which gives 0x0A07.
    for (int r = 0; r < kSampleMapRows; ++r)
        for (int c = 0; c < kSampleMapColumns; ++c) {
            const size_t at = size_t(r) * kSampleMapColumns + size_t(c);
            // One column on moves 7 frames, and 7 shares no factor with 18, so a row shows all 18
            // frames before it repeats. Column 5 of row 2 gets (35 + 6) % 18 = 5.
            map.cells[0][at] = uint16_t((c * 7 + r * 3) % 18);
            // A path of stones across the middle: group in the low byte,
            // piece in the high byte.
            if (r == kSampleMapRows / 2 || c == kSampleMapColumns / 4)
                map.cells[1][at] = uint16_t(((c + r) % 18) | ((c % 15) << 8));
        }
    // A village by the start (the role stands at 408, 404): houses along
    // the path, trees round them, rocks by the way; the wall of the block
    // grid is a fence with its gap where the path crosses it.
    struct Placed {
        // Positions are in map pixels, within 2560 x 1920. The variant must be 1 to 3, the images
        // MapFiles makes for these types.
        int type, variant, x, y;
    };
    const Placed placed[] = {
        {kHouse, 1, 250, 330}, {kHouse, 2, 560, 300}, {kHouse, 3, 300, 880}, {kHouse, 1, 900, 860},
        {kHouse, 2, 1700, 860}, {kTree, 1, 120, 520}, {kTree, 2, 700, 560}, {kTree, 3, 820, 250},
        {kTree, 1, 1000, 420}, {kTree, 2, 160, 1200}, {kTree, 3, 560, 1300}, {kTree, 1, 1100, 1500},
        {kTree, 2, 1500, 400}, {kTree, 3, 1900, 1300}, {kTree, 1, 2200, 600}, {kTree, 2, 2300, 1600},
        {kRock, 1, 480, 1100}, {kRock, 2, 780, 1060}, {kRock, 3, 1180, 700}, {kRock, 1, 1600, 1200},
        {kRock, 2, 2050, 900},
    };
    // Ids run on in the order of adding: the 21 placed objects take 100 to 120 and the fence
    // pieces follow from 121.
    int id = 100;
    auto add = [&](int type, const std::string& name, int x, int y) {
        mapdata::MapObject o;
        o.type = type;
        o.id = id++;
        o.x = x;
        o.y = y;
        o.name = name;
        o.period = type == kTree ? 150 : 100;
        o.flags = type == kTree ? 1 : 0;
        map.objects.push_back(o);
    };
    for (const Placed& p : placed) add(p.type, std::string(kTypes[p.type][0]) + std::to_string(p.variant), p.x, p.y);
    // The wall stands at x = 80 * 16 + 8 = 1288, the middle of its 16 pixel column. The gap is at
    // y = 120 * 8 = 960, where path row 15 begins. Fence pieces from y 920 to 1000 + kFenceStep
    // are left out.
    const int wallX = kSampleWallColumn * 16 + 8, gapY = kSampleWallGapRow * 8;
    for (int y = kFenceStep; y < kSampleBarRows * 8; y += kFenceStep)
        if (y < gapY - 40 || y > gapY + kFenceStep + 40)
            add(kFence, "fence1", wallX, y);
    return map;
}

// The order matters: the wall column is blocked over its full height first, then the gap cell is
// set back to 0. The other way round the wall would close the gap again. 160 x 240 cells of 16 x 8
// pixels cover the same area as 40 x 30 tiles of 64.
mapdata::BarrierBlock SampleBarGrid() {
    mapdata::BarrierBlock grid = mapdata::MakeBarrierBlock(kSampleBarColumns, kSampleBarRows, 16, 8);
    mapdata::MarkRing(&grid, 0, 0, kSampleBarColumns - 1, kSampleBarRows - 1, 0x80);
    mapdata::MarkRect(&grid, kSampleWallColumn, 0, kSampleWallColumn, kSampleBarRows - 1, 0x80);
    mapdata::MarkRect(&grid, kSampleWallColumn, kSampleWallGapRow, kSampleWallColumn, kSampleWallGapRow, 0);
    return grid;
}

// Starts at cell 1 because row 0 and column 0 belong to the blocked border of SampleBarGrid. The
// corner spans x 16 to 335 and y 8 to 247, so the role's start at (408, 404) lies outside it.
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
    std::vector<std::pair<std::string, std::string>> types;
    for (const auto& type : kTypes) types.push_back({type[0], type[1]});
    add("Object\\Object.ini", mapdata::BuildObjectIni(types));
    // Type kTree with variant 2 gives "Object\wood\tree\tree2.mgff"; the map's object carries just
    // "tree2".
    auto object = [&](int type, int variant, std::string bytes) {
        add(std::string("Object\\") + kTypes[type][1] + "\\" + kTypes[type][0] + std::to_string(variant) + ".mgff",
            std::move(bytes));
    };
    for (int i = 1; i <= 3; ++i) {
        object(kHouse, i, HouseImage(i, 20));
        object(kTree, i, TreeImage(i, 12));
        object(kRock, i, RockImage(i, 8));
    }
    object(kFence, 1, FenceImage(10));
    char name[64];
    // The id is padded to five digits, so map 1 becomes "map\map00001.map". The three files of the
    // map differ only in prefix and ending.
    std::snprintf(name, sizeof name, "map\\map%05d.map", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildMapFile(SampleMapFile())));
    std::snprintf(name, sizeof name, "map\\map%05d.bar", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildBarrierFile({{SampleBarGrid()}})));
    std::snprintf(name, sizeof name, "map\\pkarea%05d.bar", int(kSampleMapId));
    add(name, Bytes(mapdata::BuildBarrierFile({{SamplePkGrid()}})));
    return items;
}

}  // namespace samplefolder
