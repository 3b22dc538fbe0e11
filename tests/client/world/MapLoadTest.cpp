/*
 * Builds map, tile and object files in a temporary folder and loads them, first by calling the
 * loader directly, then through its thread with a fake task manager. A holder owns the map, the
 * object slots and the draw list that a load fills; the scene copies from it, after which the
 * holder's objects are freed. In the threaded tests this becomes a cycle of request, posted event
 * carrying the holder, free, and next request. The captured log tells why a load was refused or
 * which objects were left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/data/CIDParseTool.h"
#include "client/world/clMapLoad.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tools/mapdata/BarrierWriter.h"
#include "tools/mapdata/MapWriter.h"
#include "tools/mapdata/TileWriter.h"
#include "tools/mgff/MgffWriter.h"
#include "tools/samplefolder/SampleMap.h"
#include "tools/tabledata/TableWriter.h"

namespace {

constexpr int kTile = 64;

std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string FileName(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// A tile-sized sprite of one colour.
ekSpritePtr Solid(uint16_t colour) {
    // The second argument is the row size in bytes, two for each 16-bit pixel. The buffer is freed
    // once the sprite is encoded, so the sprite must not depend on it.
    ekPixelBuffer* picture = ekCreatePixelBuffer(kTile, 2 * kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) picture->rows[y][x] = colour;
    ekSpritePtr sprite = ekEncodeSprite(picture, 0xF81F);
    ekFreePixelBuffer(&picture);
    return sprite;
}

// Draws the sprite on a surface of its own and reads one corner, which is enough for pieces of a
// single colour.
uint16_t ColourOf(const ekSprite* sprite) {
    ektest::Surface16 out(kTile, kTile);
    ekDrawSprite(0, 0, sprite, out.get(), 255);
    return out.at(0, 0);
}

// One frame standing on its anchor at the middle of its foot.
std::string ObjectImage(uint32_t depth) {
    ekSpritePtr sprite = mgff::PatternSprite(24, 32, 3);
    mgff::Frame frame;
    // The anchor is the point of the 24 x 32 sprite that lands on the object's position. An object
    // at (100, 120) therefore has its top left corner at (100 - 12, 120 - 30) = (88, 90). The
    // depth becomes the slot's z, and an object without depth goes to the static part of the draw
    // list.
    frame.anchorX = 12;
    frame.anchorY = 30;
    frame.depth = depth;
    frame.sprite = sprite.get();
    std::string bytes;
    EXPECT_TRUE(mgff::BuildMgff({frame, frame}, mgff::Options(), &bytes));
    return bytes;
}

// A client folder with the tile files (ground set 0 of 18 colours 0x1000 +
// i, carved set 0 of 32 pieces 0x2000 + i) and two object types.
class MapFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        mapdata::TileRecord ground, carved;
        for (int i = 0; i < 18; ++i) ground.frames.push_back(mapdata::TiledFrame(kTile, kTile, uint16_t(0x1000 + i)));
        for (int i = 0; i < 32; ++i) carved.frames.push_back(mapdata::CarvedFrame(Solid(uint16_t(0x2000 + i)).get()));
        dir.write("tile/tiled.tad", Str(mapdata::BuildTileFile(mapdata::kTiledTag, kTile, kTile, {ground})));
        dir.write("tile/carved.tad", Str(mapdata::BuildTileFile(mapdata::kCarvedTag, kTile, kTile, {carved})));
        // Object records name their type by its place in this list, 0 for house and 1 for tree.
        // The tree's folder is nested, so its pictures are looked for in Object/wood/tree.
        dir.write("Object/Object.ini", mapdata::BuildObjectIni({{"house", "house"}, {"tree", "wood\\tree"}}));
        dir.write("Object/house/h1.mgff", ObjectImage(10));
        dir.write("Object/wood/tree/t1.mgff", ObjectImage(0));
    }

    // 4 x 3 tiles: ground, no layer 1, carved layer 2 with one cell, a
    // house and a tree.
    static mapdata::MapFile Map() {
        mapdata::MapFile m;
        m.columns = 4;
        m.rows = 3;
        m.layerIds[0] = 0;
        m.layerIds[2] = 0;
        // Cells run row by row, so i = 5 is column 1, row 1 of the four columns. A carved cell
        // holds the group in its low byte and the piece in its high byte, here group 2 and piece
        // 14; 0xFFFF leaves the cell empty.
        for (int i = 0; i < 12; ++i) {
            m.cells[0].push_back(uint16_t(i));
            m.cells[2].push_back(i == 5 ? uint16_t(2 | 14 << 8) : 0xFFFF);
        }
        // The fields are flags, period, x, y, type, id and picture name. The two objects differ in
        // each of them, so a mixed-up field shows in the tests.
        m.objects.push_back({1, 150, 100, 120, 0, 7, "h1"});
        m.objects.push_back({0, 100, 40, 60, 1, 8, "t1"});
        return m;
    }
    void Write(int number, const std::vector<uint8_t>& bytes) {
        dir.write("map/" + FileName("map%05d.map", number), Str(bytes));
    }

    ektest::TempDir dir{true};
    ektest::ReportCapture log;
};

// The bytes with 32-bit words written from offset at.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const std::vector<uint32_t>& words) {
    // Each word goes in lowest byte first, and at moves on, so the words lie back to back. The
    // caller must leave 4 bytes in the vector for each word, as nothing here makes it longer.
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes[at++] = uint8_t(w >> (8 * i));
    return bytes;
}

class MapLoadTest : public MapFolderTest {
protected:
    void SetUp() override {
        MapFolderTest::SetUp();
        ASSERT_EQ(1, holder.GetObjects().Init(nullptr));
        ASSERT_EQ(1, holder.GetMap().Init());
    }
    // The request only points into the holder, so the holder must outlive the load. No tables are
    // set here, and the map number is then used as the file number.
    MapLoadRequest Request() {
        MapLoadRequest r;
        r.map = &holder.GetMap();
        r.objects = &holder.GetObjects();
        r.objectMgr = &holder.GetObjectMgr();
        return r;
    }
    int Load(const mapdata::MapFile& m, int number = 1) {
        Write(number, mapdata::BuildMapFile(m));
        return clMapLoad::LoadMap(Request(), number);
    }
    const ekTileImage& Tiles() { return holder.GetMap().GetTiles(); }

    clMapLoad holder;
};

TEST_F(MapLoadTest, ReadsLayersTilesAndObjects) {
    ASSERT_EQ(1, Load(Map()));
    clGameMap& map = holder.GetMap();
    EXPECT_EQ(1, map.GetMapId());
    EXPECT_EQ(4 * kTile, map.GetWidth());
    EXPECT_EQ(3 * kTile, map.GetHeight());
    EXPECT_EQ(4 * kTile, map.GetCamera().GetMapWidth());
    // Column 2 of row 1 is cell 1 * 4 + 2 = 6, and the ground cells hold their own index.
    EXPECT_EQ(6, Tiles().GetCell(0, 2, 1));
    EXPECT_EQ(11, Tiles().GetCell(0, 3, 2));
    // Layer 1 has no bytes in the file, so layer 2 reads the ones after
    // the ground.
    EXPECT_EQ(0xFFFF, Tiles().GetCell(1, 1, 1));
    EXPECT_EQ(2 | 14 << 8, Tiles().GetCell(2, 1, 1));
    EXPECT_EQ(0xFFFF, Tiles().GetCell(2, 0, 1));

    for (int entry = 0; entry < 18; ++entry) {
        ASSERT_NE(nullptr, Tiles().GetTiledImage(entry));
        EXPECT_EQ(0x1000 + entry, Tiles().GetTiledImage(entry)->rows[0][0]);
    }
    // Piece 14 of group g > 0 is entry g + 14 of the set; the other
    // pieces are group 0's.
    for (int group = 0; group < 18; ++group)
        for (int piece = 0; piece < 15; ++piece) {
            // Group 5 gives entry 5 + 14 = 19 for piece 14 but entry 3 for piece 3. The last group
            // reaches 17 + 14 = 31, the last of the 32 frames.
            const ekSprite* s = Tiles().GetCarvedImage(2, group, piece);
            ASSERT_NE(nullptr, s) << group << "," << piece;
            const int entry = piece == 14 && group > 0 ? group + 14 : piece;
            EXPECT_EQ(0x2000 + entry, ColourOf(s)) << group << "," << piece;
        }
    // Equal pointers show that the groups share the sprite instead of each holding a copy.
    EXPECT_EQ(Tiles().GetCarvedImage(2, 0, 3), Tiles().GetCarvedImage(2, 9, 3));
    EXPECT_EQ(nullptr, Tiles().GetCarvedImage(1, 0, 0));

    const std::vector<SGameObjectSlot>& slots = holder.GetObjects().GetSlots();
    ASSERT_EQ(2u, slots.size());
    EXPECT_EQ(7, slots[0].id);
    EXPECT_FLOAT_EQ(10, slots[0].z);
    EXPECT_STREQ("t1", slots[1].name);
    const ekObjectMgr& drawList = holder.GetObjectMgr();
    EXPECT_EQ(2, drawList.GetLiveCount());
    EXPECT_EQ(1, drawList.GetStaticCount());  // the tree has no depth
    EXPECT_EQ(1, drawList.GetDynamicCount());
    const ekObjectRecord* house = drawList.GetRecord(0);
    EXPECT_EQ(0, house->kind);
    EXPECT_EQ(150, house->period);
    EXPECT_EQ(1, house->flags);
    EXPECT_EQ(100, drawList.GetRecord(1)->period);
    EXPECT_EQ(0, drawList.GetRecord(1)->flags);
    EXPECT_EQ(&holder.GetObjects(), static_cast<clGameObject*>(house->set));
    // The count of loaded objects is reported when some were left out, and here both were placed.
    EXPECT_FALSE(log.has("loaded!"));
}

TEST_F(MapLoadTest, ObjectsFollowTheHeaderWithoutTiles) {
    // A map with tiles is loaded first, so that the second load has something to clear.
    ASSERT_EQ(1, Load(Map()));
    mapdata::MapFile m = Map();
    m.hasTiles = false;
    m.objects.resize(1);
    ASSERT_EQ(1, Load(m, 2));
    EXPECT_EQ(2, holder.GetMap().GetMapId());
    EXPECT_EQ(1u, holder.GetObjects().GetSlots().size());
    EXPECT_EQ(1, holder.GetObjectMgr().GetLiveCount());
    EXPECT_EQ(nullptr, Tiles().GetLayerGrid(0));  // the first map's tiles are gone
    // Without the object flag the records are not read.
    m.hasObjects = false;
    // The count still claims one object, which shows that the flag decides whether records are
    // read.
    m.objectCountField = 1;
    ASSERT_EQ(1, Load(m, 3));
    EXPECT_TRUE(holder.GetObjects().GetSlots().empty());
}

TEST_F(MapLoadTest, RefusedFilesFailWithTheirReason) {
    const std::vector<uint8_t> good = mapdata::BuildMapFile(Map());
    auto with = [](void (*change)(mapdata::MapFile&)) {
        mapdata::MapFile m = Map();
        change(m);
        return mapdata::BuildMapFile(m);
    };
    // The cuts follow the file's layout: a header of 72 bytes, a tile block of 48, then the ground
    // layer of 12 cells at 2 bytes each. The cut at 72 + 48 + 24 + 5 thus ends inside layer 2, the
    // next one stored.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    const std::string format = "clMapLoad::LoadMap(map\\map00001.map) failed: file format error";
    const std::string read = "clMapLoad::LoadMap(map\\map00001.map) failed: read file error!";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string text;
    } cases[] = {
        {"old version", with([](mapdata::MapFile& m) { m.version = 0x00010001; }), format},
        {"header size", with([](mapdata::MapFile& m) { m.headerSize = 76; }), format},
        {"magic", with([](mapdata::MapFile& m) { m.magic = "ZVMQ"; }), format},
        {"no columns", with([](mapdata::MapFile& m) { m.columns = 0; }), format},
        {"negative rows", with([](mapdata::MapFile& m) { m.rows = -3; }), format},
        {"short header", cut(71), read},
        {"short tile block", cut(72 + 47), read},
        {"short layer", cut(72 + 48 + 12 * 2 + 5), read},
        {"short objects", cut(good.size() - 1), read},
        {"layers past the end", Patched(good, 72 + 40, {0x7FFFFFFF, 0x7FFFFFFF}), read},
        {"objects past the end", with([](mapdata::MapFile& m) { m.objectCountField = 0xFFFFFFFF; }), read},
    };
    for (const auto& c : cases) {
        Write(1, c.bytes);
        // Cleared for each case, because most cases share their message with the one before and
        // would otherwise pass on its log line.
        log.clear();
        EXPECT_EQ(0, clMapLoad::LoadMap(Request(), 1)) << c.what;
        EXPECT_TRUE(log.has(c.text)) << c.what;
        // A refused file must leave no objects in the draw list, even where the layers before them
        // could be read.
        EXPECT_EQ(0, holder.GetObjectMgr().GetLiveCount()) << c.what;
    }
    log.clear();
    EXPECT_EQ(0, clMapLoad::LoadMap(Request(), 4));
    EXPECT_TRUE(log.has("clMapLoad::LoadMap(map\\map00004.map) failed: Can't open file"));
    // The map file is good again, so the missing carved tiles are the one reason left to fail.
    std::remove(dir.file("tile/carved.tad").c_str());
    Write(1, good);
    EXPECT_EQ(0, clMapLoad::LoadMap(Request(), 1));
    EXPECT_TRUE(log.has("clMapLoad::LoadMap(map\\map00001.map) failed: load tile image error!"));
}

// Small and large maps alike give every cell and object, and fail a
// file cut short.
TEST_F(MapLoadTest, SmallAndLargeFilesGiveTheSameCells) {
    for (const int columns : {4, 300}) {  // 2 layers of 300 x 120 cells: 144,000 bytes
        mapdata::MapFile m = Map();
        m.columns = columns;
        m.rows = 120;
        m.cells[0].clear();
        m.cells[2].clear();
        for (int i = 0; i < columns * m.rows; ++i) {
            // The low byte steps by 7 modulo 18 and the high byte counts modulo 5, so neighbouring
            // cells differ and a read shifted by one cell is noticed. Cell 4 holds 28 % 18 = 10
            // with 4 above it, 0x040A.
            m.cells[0].push_back(uint16_t(i * 7 % 18 | (i % 5) << 8));
            // One cell in 11 is filled: cell 11 holds group 11 and piece 14, 0x0E0B.
            m.cells[2].push_back(i % 11 ? uint16_t(0xFFFF) : uint16_t(i % 18 | 14 << 8));
        }
        ASSERT_EQ(1, Load(m)) << columns;
        for (int i = 0; i < columns * m.rows; ++i) {
            ASSERT_EQ(m.cells[0][size_t(i)], Tiles().GetCell(0, i % columns, i / columns)) << columns << ": " << i;
            ASSERT_EQ(m.cells[2][size_t(i)], Tiles().GetCell(2, i % columns, i / columns)) << columns << ": " << i;
        }
        // The objects come after the layers, so a correct second name also shows that the layers
        // were read to exactly their end.
        ASSERT_EQ(2u, holder.GetObjects().GetSlots().size()) << columns;
        EXPECT_STREQ("t1", holder.GetObjects().GetSlots()[1].name) << columns;
        EXPECT_EQ(2, holder.GetObjectMgr().GetLiveCount()) << columns;

        std::vector<uint8_t> cut = mapdata::BuildMapFile(m);
        // The lost byte belongs to the last object's name, so the layers are complete and the load
        // fails only at the objects.
        cut.pop_back();
        Write(1, cut);
        log.clear();
        EXPECT_EQ(0, clMapLoad::LoadMap(Request(), 1)) << columns;
        EXPECT_TRUE(log.has("clMapLoad::LoadMap(map\\map00001.map) failed: read file error!")) << columns;
    }
}

TEST_F(MapLoadTest, ObjectsThatCannotBePlacedAreLeftOut) {
    mapdata::MapFile m = Map();
    m.objects.push_back({0, 100, 1, 1, 0, 9, "nothere"});
    m.objects.push_back({0, 100, 1, 1, 2, 10, "h1"});  // beyond the two types
    m.objects.push_back({0, 100, 1, 1, -1, 11, "h1"});
    m.objects.push_back({0, 100, 1, 1, 0, 12, "name"});
    std::vector<uint8_t> bytes = mapdata::BuildMapFile(m);
    // The last name fills its 48 bytes without an end.
    std::fill(bytes.end() - 48, bytes.end(), uint8_t('x'));
    Write(1, bytes);
    dir.write("Object/house/" + std::string(47, 'x') + ".mgff", ObjectImage(4));
    ASSERT_EQ(1, clMapLoad::LoadMap(Request(), 1));
    // Of six records the house, the tree and id 12 are placed; one has no picture file and two
    // have a type outside 0 and 1.
    EXPECT_TRUE(log.has("clMapLoad::LoadMap(map\\map00001.map): Total 6 object(s),3 loaded!"));
    EXPECT_TRUE(log.has("clGameObject::AddGameObject(type = 0,id = 9,name = nothere) failed! "));
    EXPECT_EQ(3, holder.GetObjectMgr().GetLiveCount());
    // The slot of the missing image is taken by the next object placed.
    const std::vector<SGameObjectSlot>& slots = holder.GetObjects().GetSlots();
    ASSERT_EQ(3u, slots.size());
    EXPECT_EQ(12, slots[2].id);
    EXPECT_EQ(std::string(35, 'x'), slots[2].name);
}

TEST_F(MapLoadTest, EachLoadStartsWithoutTheObjectsOfTheLastOne) {
    ASSERT_EQ(1, Load(Map()));
    // The scene never freed the hand-over (its bar file was missing, say).
    ASSERT_EQ(1, Load(Map(), 2));
    EXPECT_EQ(2u, holder.GetObjects().GetSlots().size());
    EXPECT_EQ(2, holder.GetObjectMgr().GetLiveCount());
    // Three bytes do not even fill the header, yet the objects of the load before must be gone as
    // well.
    Write(3, {1, 2, 3});
    EXPECT_EQ(0, clMapLoad::LoadMap(Request(), 3));
    EXPECT_EQ(0, holder.GetObjectMgr().GetLiveCount());

    // The free request empties the objects and keeps the map.
    ASSERT_EQ(1, Load(Map()));
    // Only the objects and their draw records go; the map id and the tiles must still answer
    // afterwards.
    holder.FreeObjects();
    EXPECT_TRUE(holder.GetObjects().GetSlots().empty());
    EXPECT_EQ(0, holder.GetObjectMgr().GetLiveCount());
    EXPECT_EQ(10, holder.GetObjectMgr().GetCapacity());
    EXPECT_EQ(1, holder.GetMap().GetMapId());
    EXPECT_EQ(6, Tiles().GetCell(0, 2, 1));
}

// Objects of one picture share it within a load; the next load reads the
// file again, as it stands then.
TEST_F(MapLoadTest, EachLoadReadsTheObjectPicturesAsTheyStandThen) {
    mapdata::MapFile m = Map();
    m.objects.push_back({0, 100, 300, 40, 0, 9, "h1"});
    ASSERT_EQ(1, Load(m));
    const std::vector<SGameObjectSlot>& slots = holder.GetObjects().GetSlots();
    ASSERT_EQ(3u, slots.size());
    EXPECT_EQ(slots[0].image, slots[2].image);
    // Three objects use two pictures, h1 and t1.
    EXPECT_EQ(2, holder.GetObjects().GetImages().GetUsedCount());
    EXPECT_FLOAT_EQ(10, slots[2].z);

    dir.write("Object/house/h1.mgff", ObjectImage(20));
    ASSERT_EQ(1, Load(m));
    // The slots are the holder's own vector, seen through the reference taken before the second
    // load, so they now show the new objects.
    ASSERT_EQ(3u, slots.size());
    EXPECT_FLOAT_EQ(20, slots[0].z);
    EXPECT_FLOAT_EQ(20, slots[2].z);
    EXPECT_EQ(2, holder.GetObjects().GetImages().GetUsedCount());
    holder.FreeObjects();
    EXPECT_EQ(0, holder.GetObjects().GetImages().GetUsedCount());
}

TEST_F(MapLoadTest, FileNumberAndColoursComeFromTheTables) {
    // Map 7 is read from file 3. No file 7 is written, so the load can only succeed through this
    // row, while the map still keeps 7 as its id.
    ASSERT_TRUE(tabledata::WriteTable(dir.path(), "ResLib\\mapindextable.csv", tabledata::Row({"7", "3"}, tabledata::FindFile("ResLib\\mapindextable.csv")->style)));
    ASSERT_TRUE(tabledata::WriteTable(dir.path(), "ResLib\\maphls.csv",
                                      tabledata::Row({"7", "120", "0", "0", "60", "0", "0"},
                                                     tabledata::FindFile("ResLib\\maphls.csv")->style)));
    CIDParseTool tables;
    ASSERT_EQ(1, tables.LoadStaticMapIndexTable());
    ASSERT_EQ(1, tables.LoadStaticMapHls());
    Write(3, mapdata::BuildMapFile(Map()));
    Write(9, mapdata::BuildMapFile(Map()));
    MapLoadRequest request = Request();
    request.tables = &tables;
    ASSERT_EQ(1, clMapLoad::LoadMap(request, 7));
    EXPECT_EQ(7, holder.GetMap().GetMapId());
    // The first colour record turns the tiles, the second is the objects'.
    EXPECT_NE(0x1000, Tiles().GetTiledImage(0)->rows[0][0]);
    const ekMGFFHandle* image = holder.GetObjects().GetImages().GetHandleRecord(holder.GetObjects().GetSlots()[0].image);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(60, image->key.hue);
    // An id without an index row is its own file number.
    ASSERT_EQ(1, clMapLoad::LoadMap(request, 9));
    // Map 9 has no colour row either, so its tiles keep the colour they were written with.
    EXPECT_EQ(0x1000, Tiles().GetTiledImage(0)->rows[0][0]);
    EXPECT_EQ(0, clMapLoad::LoadMap(request, 3 + 100));
    EXPECT_TRUE(log.has("map\\map00103.map) failed: Can't open file"));
}

TEST_F(MapLoadTest, SceneCopyHasItsOwnTilesAndObjects) {
    ASSERT_EQ(1, Load(Map()));
    clGameMap scene;
    ASSERT_EQ(1, scene.Init());
    // The scene gets its own id, camera settings and barrier grid before the copy, to tell what
    // the assignment keeps from what it replaces. The grid of 16 x 24 cells of 16 x 8 pixels
    // covers 256 x 192, the size of the map.
    scene.SetMapId(5);
    scene.GetCamera().SetSpeedRange(160, 160);
    scene.GetCamera().SetView(0, 0, 800, 600);
    scene.SetCameraPosition(30, 40);
    dir.write("map/grid.bar", Str(mapdata::BuildBarrierFile({{mapdata::MakeBarrierBlock(16, 24)}})));
    ASSERT_EQ(1, scene.GetBar().LoadBarFile("map\\grid.bar"));

    // The assignment brings the tiles and the map size. The scene keeps its id, its grid, its view
    // size and its speed range, but its camera position goes back to 0 and its region to -1.
    scene = holder.GetMap();
    EXPECT_EQ(5, scene.GetMapId());
    EXPECT_TRUE(scene.GetBar().HasGrid());
    EXPECT_FALSE(holder.GetMap().GetBar().HasGrid());
    EXPECT_EQ(4 * kTile, scene.GetWidth());
    EXPECT_EQ(4 * kTile, scene.GetCamera().GetMapWidth());
    EXPECT_EQ(0.0f, scene.GetCamera().GetX());
    EXPECT_EQ(800, scene.GetCamera().GetViewWidth());
    EXPECT_EQ(160.0f, scene.GetCamera().GetMaxSpeed());
    EXPECT_EQ(-1, scene.GetCamera().GetRegionId());
    // Another address means another copy of the pixels, which is what lets the loader clear its
    // tiles further down.
    EXPECT_NE(holder.GetMap().GetTiles().GetTiledImage(3), scene.GetTiles().GetTiledImage(3));
    EXPECT_GT(scene.GetTiles().GetPool()->GetUsedSize(), 0u);
    EXPECT_EQ(uint32_t(clGameMap::kMapPoolBytes), scene.GetTiles().GetPool()->GetLimit());

    ekObjectMgr sceneDrawList;
    clGameObject sceneObjects;
    ASSERT_EQ(1, clMapLoad::CopyObjectsToScene(&sceneDrawList, &holder.GetObjects(), &holder.GetObjectMgr(), &sceneObjects));
    // The loader lets go of its copy; the scene's stays whole.
    holder.FreeObjects();
    holder.GetMap().GetTiles().Clear();
    EXPECT_EQ(0x1003, scene.GetTiles().GetTiledImage(3)->rows[kTile - 1][kTile - 1]);
    EXPECT_EQ(6, scene.GetTiles().GetCell(0, 2, 1));
    EXPECT_EQ(2 | 14 << 8, scene.GetTiles().GetCell(2, 1, 1));
    EXPECT_EQ(0x2000 + 16, ColourOf(scene.GetTiles().GetCarvedImage(2, 2, 14)));

    EXPECT_EQ(2, sceneDrawList.GetLiveCount());
    // The copied records must point to the scene's objects. Left on the holder's set they would
    // lose their objects with FreeObjects.
    for (int r = 0; r < 2; ++r) EXPECT_EQ(&sceneObjects, static_cast<clGameObject*>(sceneDrawList.GetRecord(r)->set));
    EXPECT_EQ(2u, sceneObjects.GetSlots().size());
    EXPECT_EQ(2u, sceneObjects.GetTypes().size());
    // The house stands with its foot anchor (12, 30) on (100, 120): its
    // 24 x 32 sprite's middle is at (100, 106), shown 20 pixels left with
    // the camera at 20; the tree's at (40, 46).
    ektest::Surface16 frame(300, 300);
    sceneDrawList.Update(0);
    // Both calls are needed to see both objects: the tree has no depth and is drawn with the
    // static layer, the house by Draw.
    sceneDrawList.DrawStaticLayer(20, 0, frame.get());
    sceneDrawList.Draw(20, 0, frame.get());
    EXPECT_NE(0, frame.at(80, 106));
    EXPECT_NE(0, frame.at(20, 46));
    EXPECT_EQ(0, frame.at(100, 106));
    // The house covers rows 90 to 121, so y = 105 hits it and y = 130 lies below it. Slot 5 does
    // not exist and answers 0.
    EXPECT_EQ(1, sceneObjects.HitTest(0, 100, 105));
    EXPECT_EQ(0, sceneObjects.HitTest(0, 100, 130));
    EXPECT_EQ(0, sceneObjects.HitTest(5, 100, 105));
}

TEST_F(MapLoadTest, SampleMapLoadsWithItsGrids) {
    for (const ekArchiveItem& item : samplefolder::MapFiles()) {
        std::string name = item.name;
        // The sample items are named with backslashes, while the temporary folder is written with
        // forward slashes.
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write(name, item.bytes);
    }
    ASSERT_EQ(1, holder.GetObjects().Init(nullptr));
    ASSERT_EQ(1, clMapLoad::LoadMap(Request(), samplefolder::kSampleMapId));
    EXPECT_EQ(40 * kTile, holder.GetMap().GetWidth());
    EXPECT_EQ(int(samplefolder::SampleMapFile().objects.size()), holder.GetObjectMgr().GetLiveCount());
    EXPECT_FALSE(log.has("failed"));
    clMapBar& bar = holder.GetMap().GetBar();
    ASSERT_EQ(1, bar.LoadBarFile("map\\map00001.bar"));
    ASSERT_EQ(1, bar.MergeBarFile("map\\pkarea00001.bar"));
    EXPECT_NE(0, bar.IsPkArea(40, 40));
    EXPECT_EQ(0, bar.IsPkArea(1000, 1000));
    EXPECT_NE(0, bar.IsBlocked(0, 500));
    // Through the one gap of the wall.
    tPathList path;
    ASSERT_EQ(1, bar.FindPathSmoothed(&path, 400, 300, 2000, 1500));
    bool gap = false;
    int last = 0;
    for (const ekPointNode* n = path.first; n; n = n->next) {
        // A waypoint counts as the gap when it is in the wall's column or the one right after it,
        // since smoothing may drop points in between.
        gap |= n->x / 16 == samplefolder::kSampleWallColumn + 1 || n->x / 16 == samplefolder::kSampleWallColumn;
        last = n->x;
    }
    EXPECT_TRUE(gap);
    EXPECT_EQ(2000, last);
    bar.FreePathNodes(&path);
}

// The thread against a task manager that keeps what is posted.
class MapLoaderTest : public MapFolderTest {
protected:
    // Runs even when an assertion ended the test early, so the thread has stopped before the task
    // manager and the folder it uses are destroyed.
    void TearDown() override { context.Stop(); }
    clMapLoad* Holder(const ekEvent& e) { return reinterpret_cast<clMapLoad*>(e.param); }

    shelltest::FakeTaskMgr tasks;
    MapLoaderContext context;
    // A made-up address that the tests only compare with the posted event's target; nothing may be
    // called through it.
    IEventHandle* const target = reinterpret_cast<IEventHandle*>(uintptr_t(0x1234));
};

TEST_F(MapLoaderTest, LoadsHandOverAndServeTheNextRequestAfterTheFree) {
    Write(1, mapdata::BuildMapFile(Map()));
    mapdata::MapFile second = Map();
    // One object instead of two, so the second map can be told from the first in the reused
    // holder.
    second.objects.resize(1);
    Write(2, mapdata::BuildMapFile(second));
    ASSERT_EQ(1, context.Start(&tasks, target, nullptr));
    // A second start is refused while the thread runs.
    EXPECT_EQ(0, context.Start(&tasks, target, nullptr));
    context.RequestLoad(1);
    std::vector<ekEvent> posted = tasks.logic.WaitForPosts(1, 5000);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(8u, posted[0].eventClass);
    EXPECT_EQ(150u, posted[0].code);
    EXPECT_EQ(target, posted[0].target);
    clMapLoad* holder = Holder(posted[0]);
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(1, holder->GetMap().GetMapId());
    EXPECT_EQ(2, holder->GetObjectMgr().GetLiveCount());

    // A request during the hand-over waits for the free event.
    context.RequestLoad(2);
    // Waits 300 ms for a second event that must not come. The holder still belongs to the
    // receiver, and loading now would change the map under it.
    EXPECT_EQ(1u, tasks.logic.WaitForPosts(2, 300).size());
    EXPECT_EQ(1, holder->GetMap().GetMapId());
    EXPECT_EQ(2u, holder->GetObjects().GetSlots().size());
    context.FreeHolder();
    posted = tasks.logic.WaitForPosts(2, 5000);
    ASSERT_EQ(2u, posted.size());
    EXPECT_EQ(150u, posted[1].code);
    // The same holder is handed over again, so a pointer kept from the first event shows the
    // second map once the free has been given.
    EXPECT_EQ(holder, Holder(posted[1]));
    EXPECT_EQ(2, holder->GetMap().GetMapId());
    EXPECT_EQ(1, holder->GetObjectMgr().GetLiveCount());
    EXPECT_EQ(1, context.Stop());
    EXPECT_FALSE(context.thread.running());
}

TEST_F(MapLoaderTest, FailedLoadPostsOnceAndEndsTheThread) {
    ASSERT_EQ(1, context.Start(&tasks, target, nullptr));
    // No map file was written, so opening it fails. The failure event carries no holder, and there
    // is nothing to free.
    context.RequestLoad(6);
    std::vector<ekEvent> posted = tasks.logic.WaitForPosts(1, 5000);
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(151u, posted[0].code);
    EXPECT_EQ(0, posted[0].param);
    EXPECT_TRUE(context.thread.wait(5000));
    EXPECT_TRUE(log.has("clMapLoad::LoadMap ID(6) failed!"));
    // The thread has ended by itself, so a further request gets no answer, not even a second
    // failure.
    context.RequestLoad(6);
    EXPECT_EQ(1u, tasks.logic.WaitForPosts(2, 100).size());
    EXPECT_EQ(1, tasks.logic.refs);  // every reference taken to post was given back
}

TEST_F(MapLoaderTest, StopEndsAnIdleOrHandedOverThread) {
    ASSERT_EQ(1, context.Start(&tasks, target, nullptr));
    EXPECT_EQ(1, context.Stop(5000));
    EXPECT_TRUE(tasks.logic.WaitForPosts(1, 0).empty());
    // Started again: the stop of a thread that holds a hand-over.
    Write(1, mapdata::BuildMapFile(Map()));
    ASSERT_EQ(1, context.Start(&tasks, target, nullptr));
    context.RequestLoad(1);
    ASSERT_EQ(1u, tasks.logic.WaitForPosts(1, 5000).size());
    // The stop must not wait for a free that never comes, and it posts no event of its own.
    EXPECT_EQ(1, context.Stop(5000));
    EXPECT_EQ(1u, tasks.logic.WaitForPosts(2, 0).size());
}

}  // namespace
