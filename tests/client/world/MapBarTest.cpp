/*
 * Checks the barrier grid of a map: pixel queries, merging a PK file into it, and the path finders
 * that take their waypoints from its node pool. Each test writes the barrier files it needs into a
 * temporary folder and loads them through clMapBar. A grid must be loaded first, since merging,
 * path finding and copying waypoints answer 0 without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/world/clMapBar.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mapdata/BarrierWriter.h"

namespace {

std::string Bar(const mapdata::BarrierBlock& block) {
    const std::vector<uint8_t> bytes = mapdata::BuildBarrierFile({{block}});
    return std::string(bytes.begin(), bytes.end());
}

void Set(mapdata::BarrierBlock* b, int c, int r, uint8_t v) {
    // Cells lie row by row. A pitch of 0 means the rows are not padded, so the column count is the
    // step from one row to the next.
    b->cells[size_t(r) * size_t(b->pitch ? b->pitch : b->columns) + size_t(c)] = v;
}

class MapBarTest : public ::testing::Test {
protected:
    // 10 x 6 cells of 16 x 8 pixels.
    mapdata::BarrierBlock Grid() { return mapdata::MakeBarrierBlock(10, 6); }

    ektest::TempDir dir{true};
    ektest::ReportCapture log;
    clMapBar bar;
};

TEST_F(MapBarTest, QueriesWithoutAGridAnswerNothing) {
    EXPECT_FALSE(bar.HasGrid());
    EXPECT_EQ(0, bar.IsBlocked(-5, 3));
    EXPECT_EQ(0, bar.IsPkArea(3, 3));
    EXPECT_EQ(0, bar.MergeBarFile("map\\pk.bar"));
    EXPECT_EQ(0, bar.LoadBarFile("map\\none.bar"));
    tPathList path;
    EXPECT_EQ(0, bar.FindPath(&path, 20, 12, 100, 12));
    EXPECT_EQ(0, bar.FindPathSmoothed(&path, 20, 12, 100, 12));
    ekPointNode head = {0, 0, nullptr};
    const tWaypoint points[] = {{1, 2}};
    EXPECT_EQ(0, bar.CopyWaypoints(&head, points, 1));
}

TEST_F(MapBarTest, EdgesAndNegativeCoordinatesAreBlockedButNeverPk) {
    mapdata::BarrierBlock grid = Grid();
    Set(&grid, 2, 1, 0x80);
    Set(&grid, 9, 5, 0x40 | 0x05);
    dir.write("map/map00001.bar", Bar(grid));
    ASSERT_EQ(1, bar.LoadBarFile("map\\map00001.bar"));
    // Pixel (159, 47) falls in cell (9, 5), as 159 / 16 = 9 and 47 / 8 = 5, while x = 160 is
    // already column 10 and outside. The negative rows matter because plain integer division turns
    // -1 / 16 into 0, which would read the open cell (0, 0) instead of answering blocked.
    const struct {
        int x, y, blocked, pk;
    } cases[] = {
        {0, 0, 0, 0},        {2 * 16, 8, 0x80, 0}, {2 * 16 + 15, 15, 0x80, 0}, {3 * 16, 8, 0, 0},
        {159, 47, 0, 0x40},  {160, 47, 1, 0},      {159, 48, 1, 0},            {-1, 0, 1, 0},
        {0, -8, 1, 0},       {-160, -48, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.blocked, bar.IsBlocked(c.x, c.y)) << c.x << "," << c.y;
        EXPECT_EQ(c.pk, bar.IsPkArea(c.x, c.y)) << c.x << "," << c.y;
    }
    EXPECT_EQ(0x45, bar.GetCell(9, 5));  // other bits kept as read
}

TEST_F(MapBarTest, PkFileAddsItsHighBitShiftedAndNeverClears) {
    mapdata::BarrierBlock grid = Grid();
    Set(&grid, 1, 1, 0x80);
    Set(&grid, 2, 1, 0x40);
    mapdata::BarrierBlock pk = Grid();
    Set(&pk, 0, 0, 0x81);  // >> 1 = 0x40
    Set(&pk, 1, 0, 0x01);  // >> 1 = 0
    Set(&pk, 1, 1, 0x80);
    Set(&pk, 3, 3, 0x02);  // >> 1 = 0x01, kept as a bit of its own
    dir.write("map/a.bar", Bar(grid));
    dir.write("map/pk.bar", Bar(pk));
    ASSERT_EQ(1, bar.LoadBarFile("map\\a.bar"));
    ASSERT_EQ(1, bar.MergeBarFile("map\\pk.bar"));
    EXPECT_EQ(0x40, bar.GetCell(0, 0));
    EXPECT_EQ(0x00, bar.GetCell(1, 0));
    // The cell was 0x80 and gains 0x80 >> 1 = 0x40, so it is both blocked and PK. Cell (2, 1)
    // below keeps its own 0x40 although the PK file has 0 there.
    EXPECT_EQ(0xC0, bar.GetCell(1, 1));
    EXPECT_EQ(0x40, bar.GetCell(2, 1));
    EXPECT_EQ(0x01, bar.GetCell(3, 3));
    EXPECT_EQ(0x40, bar.IsPkArea(5, 5));
    EXPECT_EQ(0, bar.IsBlocked(5, 5));

    // A second bar file replaces the grid whole.
    dir.write("map/b.bar", Bar(mapdata::MakeBarrierBlock(4, 4, 32, 32)));
    ASSERT_EQ(1, bar.LoadBarFile("map\\b.bar"));
    EXPECT_EQ(4, bar.GetGrid().columns);
    EXPECT_EQ(0, bar.IsPkArea(5, 5));
    // Four cells of 32 pixels reach to 128, so (100, 100) is inside the new grid; the old one
    // ended at y = 48.
    EXPECT_EQ(0, bar.IsBlocked(100, 100));
}

TEST_F(MapBarTest, PkFileOfAnotherShapeIsRefusedWithItsName) {
    mapdata::BarrierBlock padded = Grid();
    padded.pitch = 12;  // rows padded to 12 bytes: read as the file lays them out
    padded.cells.assign(12 * 6, 0);
    // Row 2, column 9 is byte 12 * 2 + 9 = 33. Reading with a step of 10 would find it in row 3,
    // column 3.
    padded.cells[12 * 2 + 9] = 0x80;
    dir.write("map/a.bar", Bar(padded));
    ASSERT_EQ(1, bar.LoadBarFile("map\\a.bar"));
    EXPECT_EQ(0x80, bar.IsBlocked(9 * 16, 2 * 8));

    // The first shape differs from the loaded grid only in its row pitch, the second in its rows,
    // the third in its cell height. Each is filled with 0x80 so that a wrongly merged cell would
    // show up as PK.
    mapdata::BarrierBlock shapes[] = {Grid(), mapdata::MakeBarrierBlock(10, 7), mapdata::MakeBarrierBlock(10, 6, 16, 16)};
    for (mapdata::BarrierBlock& other : shapes) {
        other.cells.assign(other.cells.size(), 0x80);
        dir.write("map/pk.bar", Bar(other));
        log.clear();
        EXPECT_EQ(0, bar.MergeBarFile("map\\pk.bar"));
        EXPECT_TRUE(log.has("The Bar File map\\pk.bar is not for this map!!!"));
    }
    EXPECT_EQ(0, bar.IsPkArea(0, 0));
    log.clear();
    EXPECT_EQ(0, bar.MergeBarFile("map\\missing.bar"));
    EXPECT_FALSE(log.has("is not for this map"));
}

TEST_F(MapBarTest, BothFindersFillListsFromTheOnePool) {
    mapdata::BarrierBlock grid = mapdata::MakeBarrierBlock(20, 20);
    dir.write("map/a.bar", Bar(grid));
    ASSERT_EQ(1, bar.LoadBarFile("map\\a.bar"));
    tPathList path;
    // Both ends are cell centres, (3, 3) and (12, 3), with open cells between them, so one
    // waypoint at the destination is enough.
    ASSERT_EQ(1, bar.FindPath(&path, 3 * 16 + 8, 3 * 8 + 4, 12 * 16 + 8, 3 * 8 + 4));
    EXPECT_EQ(1, path.count);
    ASSERT_NE(nullptr, path.first);
    EXPECT_EQ(12 * 16 + 8, path.first->x);
    const int free = bar.GetNodePool().GetFreeCount();
    // A new search gives the old waypoints back first.
    ASSERT_EQ(1, bar.FindPathSmoothed(&path, 3 * 16 + 8, 3 * 8 + 4, 12 * 16 + 5, 3 * 8 + 1));
    // The free count was taken with one waypoint in use. The search returns that one and takes
    // path.count new ones, hence free - count + 1.
    EXPECT_EQ(free - path.count + 1, bar.GetNodePool().GetFreeCount());
    bar.FreePathNodes(&path);
    EXPECT_EQ(nullptr, path.first);
    EXPECT_EQ(free + 1, bar.GetNodePool().GetFreeCount());

    ekPointNode* head = bar.GetNodePool().Alloc();
    ekPointNode* tail = bar.GetNodePool().Alloc();
    head->next = tail;
    const tWaypoint points[] = {{1, 2}, {3, 4}};
    // The copies are linked in between head and the node that followed it, so tail must still end
    // the list.
    EXPECT_EQ(2, bar.CopyWaypoints(head, points, 2));
    ASSERT_NE(nullptr, head->next);
    EXPECT_EQ(1, head->next->x);
    EXPECT_EQ(4, head->next->next->y);
    EXPECT_EQ(tail, head->next->next->next);
}

}  // namespace
