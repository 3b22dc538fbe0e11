#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/CPathFinder.h"
#include "client/world/GamePathFinder.h"

namespace {

// A block grid of 16 x 8 pixel cells drawn with '#' for blocked cells.
struct Grid {
    Grid(int columns, int rows) : cells(size_t(columns) * size_t(rows), 0), rows(size_t(rows)) {
        grid = {8, 16, columns, rows, columns, nullptr};
        for (int r = 0; r < rows; ++r) this->rows[size_t(r)] = &cells[size_t(r) * size_t(columns)];
        grid.rowTable = this->rows.data();
    }
    explicit Grid(const std::vector<std::string>& picture) : Grid(int(picture[0].size()), int(picture.size())) {
        for (size_t r = 0; r < picture.size(); ++r)
            for (size_t c = 0; c < picture[r].size(); ++c)
                if (picture[r][c] == '#') Block(int(c), int(r));
    }
    Grid(Grid&&) = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    void Block(int c, int r, uint8_t v = 0x80) { rows[size_t(r)][c] = v; }
    void BlockRect(int c0, int r0, int c1, int r1) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) Block(c, r);
    }

    std::vector<uint8_t> cells;
    std::vector<uint8_t*> rows;
    ekBarrierGrid grid;
};

int Cx(int c) { return c * 16 + 8; }
int Cy(int r) { return r * 8 + 4; }

struct Point {
    int x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// The waypoint is the centre of a cell next to (column, row).
bool NextTo(const Point& p, int column, int row) {
    const int dc = p.x / 16 - column, dr = p.y / 8 - row;
    return p.x % 16 == 8 && p.y % 8 == 4 && dc * dc + dr * dr == 1;
}

std::vector<Point> Waypoints(const tPathList& list) {
    std::vector<Point> out;
    for (const ekPointNode* n = list.first; n; n = n->next) out.push_back({n->x, n->y});
    EXPECT_EQ(out.size(), size_t(list.count));
    return out;
}

class CPathFinderTest : public ::testing::Test {
protected:
    // Searches from (fx, fy) to (tx, ty) on grid; the waypoints.
    std::vector<Point> Find(const Grid& g, int fx, int fy, int tx, int ty, int* result = nullptr) {
        EXPECT_EQ(1, finder.Init(&g.grid));
        pool.FreeList(list.first);
        list = tPathList();
        from = {fx, fy};
        const int r = finder.FindPath(&from.x, &from.y, tx, ty, &list);
        if (result) *result = r;
        return Waypoints(list);
    }

    ekNodePool pool{100};
    CPathFinder finder{&pool};
    tPathList list;
    Point from = {0, 0};
};

TEST_F(CPathFinderTest, NeedsAGrid) {
    EXPECT_EQ(0, finder.Init(nullptr));
    int x = 20, y = 20;
    EXPECT_EQ(0, finder.FindPath(&x, &y, 40, 20, &list));
    EXPECT_EQ(0, finder.LineOfSight(0, 0, 10, 10));
}

TEST_F(CPathFinderTest, SameCellGivesTheDestinationOrNothing) {
    Grid g(10, 10);
    EXPECT_EQ((std::vector<Point>{{Cx(4) + 3, Cy(4) - 2}}), Find(g, Cx(4), Cy(4), Cx(4) + 3, Cy(4) - 2));
    int result = -1;
    EXPECT_TRUE(Find(g, Cx(4), Cy(4), Cx(4), Cy(4), &result).empty());
    EXPECT_EQ(0, result);
    // The border cells are out of range for either end.
    EXPECT_TRUE(Find(g, Cx(0), Cy(4), Cx(5), Cy(4)).empty());
    EXPECT_TRUE(Find(g, Cx(4), Cy(4), Cx(9), Cy(4)).empty());
    EXPECT_TRUE(Find(g, Cx(4), Cy(4), -30, Cy(4)).empty());
}

TEST_F(CPathFinderTest, StraightWalkGivesCellCentresInSight) {
    Grid g({"##########",
            "#........#",
            "#........#",
            "#..#.....#",
            "#........#",
            "##########"});
    // In sight of the start: one waypoint, the goal cell's centre.
    EXPECT_EQ((std::vector<Point>{{Cx(8), Cy(1)}}), Find(g, Cx(1), Cy(1), Cx(8) + 5, Cy(1) + 3));
    // Past the pillar: the walk goes right, down, then right; the first
    // waypoint is the farthest cell of it the start sees.
    const std::vector<Point> bent = Find(g, Cx(1), Cy(3), Cx(8), Cy(4));
    EXPECT_EQ((std::vector<Point>{{Cx(5), Cy(4)}, {Cx(8), Cy(4)}}), bent);
    for (const Point& p : bent) {
        EXPECT_EQ(8, p.x % 16);
        EXPECT_EQ(4, p.y % 8);
    }
}

TEST_F(CPathFinderTest, BlockedStartMovesToTheFirstFreeNeighbour) {
    // Neighbours in the order they are tried, as (column, row) offsets.
    const int order[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int free = 0; free < 8; ++free) {
        Grid g(12, 12);
        g.Block(5, 5);
        for (int i = 0; i < free; ++i) g.Block(5 + order[i][0], 5 + order[i][1]);
        Find(g, Cx(5) + 3, Cy(5) + 1, Cx(9), Cy(9));
        EXPECT_EQ((Point{Cx(5 + order[free][0]), Cy(5 + order[free][1])}), from) << free;
        EXPECT_EQ(from.x, list.x);
        EXPECT_EQ(from.y, list.y);
        EXPECT_GT(list.count, 0) << free;
    }
    // Walled in on all sides: the start stays, and nothing is found.
    Grid g(12, 12);
    g.BlockRect(4, 4, 6, 6);
    int result = -1;
    EXPECT_TRUE(Find(g, Cx(5) + 3, Cy(5) + 1, Cx(9), Cy(9), &result).empty());
    EXPECT_EQ(0, result);
    EXPECT_EQ((Point{Cx(5) + 3, Cy(5) + 1}), from);
}

TEST_F(CPathFinderTest, WindowSearchOnlyWithinItsReach) {
    // A wall at column 50 with its gap near the top; the walk along row 20
    // stops in front of it. Up to 99 columns away the window search goes
    // through the gap (the goal at the window's far edge included); from
    // 100 on only the partial walk is left: one waypoint, the last cell of
    // the walk in sight.
    Grid g(160, 40);
    g.BlockRect(50, 0, 50, 39);
    g.rows[2][50] = 0;
    const struct {
        int goal;
        bool searched;
    } cases[] = {{60, true}, {101, true}, {102, false}, {103, false}};
    for (const auto& c : cases) {
        const std::vector<Point> path = Find(g, Cx(2), Cy(20), Cx(c.goal), Cy(20));
        if (!c.searched) {
            EXPECT_EQ((std::vector<Point>{{Cx(49), Cy(20)}}), path) << c.goal;
            continue;
        }
        ASSERT_GE(path.size(), 2u) << c.goal;
        // The list ends with a cell next to the goal.
        EXPECT_TRUE(NextTo(path.back(), c.goal, 20)) << c.goal;
        bool throughGap = false;
        for (const Point& p : path) throughGap |= p.y <= Cy(3);
        EXPECT_TRUE(throughGap) << c.goal;
    }
    // The same reach down: 149 rows, one more row than the window's middle.
    Grid tall(40, 200);
    tall.BlockRect(0, 60, 39, 60);
    tall.rows[60][30] = 0;
    const std::vector<Point> down = Find(tall, Cx(20), Cy(1), Cx(20), Cy(150));
    ASSERT_GE(down.size(), 2u);
    EXPECT_TRUE(NextTo(down.back(), 20, 150));
}

TEST_F(CPathFinderTest, LineOfSightAndWalkToward) {
    Grid g({"##########",
            "#........#",
            "#...#....#",
            "#........#",
            "##########"});
    EXPECT_EQ(1, finder.Init(&g.grid));
    EXPECT_EQ(1, finder.LineOfSight(Cx(1), Cy(1), Cx(8), Cy(1)));
    EXPECT_EQ(0, finder.LineOfSight(Cx(1), Cy(2), Cx(8), Cy(2)));
    EXPECT_EQ(1, finder.LineOfSight(Cx(1), Cy(1), Cx(3), Cy(3)));  // beside the pillar
    EXPECT_EQ(0, finder.LineOfSight(Cx(1), Cy(3), Cx(7), Cy(1)));
    EXPECT_EQ(0, finder.LineOfSight(-5, Cy(1), Cx(3), Cy(1)));
    EXPECT_EQ(0, finder.LineOfSight(Cx(3), Cy(1), Cx(30), Cy(1)));  // leaves the grid

    // The walk stops in front of the pillar, at the limit, or at the target.
    const struct {
        int toColumn, toRow, limit, result, column, row;
    } walks[] = {{8, 2, 1000, 0, 3, 2}, {8, 1, 48, 1, 4, 1}, {6, 1, 1000, 1, 6, 1}, {1, 1, 1000, 1, 1, 1}};
    for (const auto& w : walks) {
        int x = Cx(w.toColumn), y = Cy(w.toRow);
        EXPECT_EQ(w.result, finder.WalkToward(Cx(1) - 8, Cy(w.toRow) - 4, &x, &y, w.limit)) << w.toColumn;
        EXPECT_EQ(w.column * 16, x) << w.toColumn;
        EXPECT_EQ(w.row * 8, y) << w.toColumn;
    }
    int x = Cx(5), y = Cy(1);
    EXPECT_EQ(0, finder.WalkToward(Cx(0), Cy(0), &x, &y, 1000));  // from a blocked cell
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

TEST_F(CPathFinderTest, WindowSearchStaysOnSmallMaps) {
    // 30 x 12 cells: the window reaches past the grid, whose edge is a wall.
    Grid g({"##############################",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............#...............#",
            "#............................#",
            "#............#...............#",
            "##############################"});
    const std::vector<Point> path = Find(g, Cx(3), Cy(2), Cx(25), Cy(2));
    ASSERT_FALSE(path.empty());
    for (const Point& p : path) {
        EXPECT_LT(p.x, 30 * 16);
        EXPECT_LT(p.y, 12 * 8);
    }
    EXPECT_TRUE(NextTo(path.back(), 25, 2));
    // A wall across a map without a border: the search does not go round
    // its end below the map.
    Grid open(30, 12);
    open.BlockRect(27, 0, 27, 11);
    EXPECT_TRUE(Find(open, Cx(26), Cy(5), Cx(28), Cy(5)).empty());
    // With the gap closed only the partial walk is left.
    g.Block(13, 9);
    EXPECT_EQ((std::vector<Point>{{Cx(12), Cy(2)}}), Find(g, Cx(3), Cy(2), Cx(25), Cy(2)));
}

// Two-row corridors whose teeth make the way weave every two columns,
// joined end to end (at column 97 or 1): hundreds of turns.
Grid Winding(int columns, int corridors) {
    Grid g(columns, 3 * corridors + 1);
    g.BlockRect(0, 0, columns - 1, 3 * corridors);
    for (int k = 0; k < corridors; ++k) {
        const int r0 = 1 + 3 * k, r1 = r0 + 1;
        for (int c = 1; c <= columns - 2; ++c) {
            g.rows[size_t(r0)][c] = (c % 4 == 2) ? 0x80 : 0;
            g.rows[size_t(r1)][c] = (c % 4 == 0) ? 0x80 : 0;
        }
        if (k + 1 < corridors) g.rows[size_t(r1 + 1)][k % 2 ? 1 : columns - 3] = 0;
    }
    return g;
}

TEST_F(CPathFinderTest, LongWindingPathIsCutAt254Waypoints) {
    Grid g = Winding(100, 13);
    const std::vector<Point> path = Find(g, Cx(1), Cy(1), Cx(97), Cy(38));
    ASSERT_EQ(size_t(kMaxPathWaypoints), path.size());
    for (const Point& p : path) EXPECT_FALSE(g.rows[size_t(p.y / 8)][p.x / 16] & 0x80);
}

class GamePathFinderTest : public ::testing::Test {
protected:
    std::vector<Point> Find(const Grid& g, int fx, int fy, int tx, int ty, bool* found = nullptr) {
        finder.Init(&g.grid);
        pool.FreeList(list.first);
        list = tPathList();
        const bool ok = finder.FindPath(fx, fy, tx, ty, &list);
        if (found) *found = ok;
        return Waypoints(list);
    }

    ekNodePool pool{100};
    GamePathFinder finder{&pool};
    tPathList list;
};

TEST_F(GamePathFinderTest, CornersAndTheExactDestination) {
    Grid g({"..........",
            "..........",
            "....#.....",
            "....#.....",
            "....#.....",
            ".........."});
    const std::vector<Point> path = Find(g, Cx(1), Cy(3), 8 * 16 + 5, 3 * 8 + 7);
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ((Point{16, 24}), path.front());  // the start cell's corner
    EXPECT_EQ((Point{8 * 16 + 5, 3 * 8 + 7}), path.back());
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        EXPECT_EQ(0, path[i].x % 16);
        EXPECT_EQ(0, path[i].y % 8);
    }
    EXPECT_EQ(Cx(1), list.x);
    EXPECT_EQ(Cy(3), list.y);
    // In the open the thinning leaves the start and the destination.
    EXPECT_EQ((std::vector<Point>{{96, 0}, {9 * 16 + 1, 5 * 8 + 2}}), Find(g, Cx(6), Cy(0), 9 * 16 + 1, 5 * 8 + 2));
}

TEST_F(GamePathFinderTest, UnreachableGoalEndsNearestToIt) {
    // The goal at (8, 1) is walled in; (6, 1) is the reachable cell with
    // the smallest straight-line distance to it.
    Grid g({".......###",
            ".......#.#",
            ".......###"});
    bool found = false;
    const std::vector<Point> path = Find(g, Cx(0), Cy(1), Cx(8), Cy(1), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ((std::vector<Point>{{0, 8}, {6 * 16, 8}}), path);
}

TEST_F(GamePathFinderTest, RefusesPointsOutsideTheMap) {
    Grid g(10, 10);
    const struct {
        int fx, fy, tx, ty;
    } cases[] = {{20, 20, 160, 20}, {20, 20, 20, 80}, {20, 20, -1, 20}, {-1, 20, 40, 20}, {20, 80, 40, 20}};
    for (const auto& c : cases) {
        bool found = true;
        EXPECT_TRUE(Find(g, c.fx, c.fy, c.tx, c.ty, &found).empty());
        EXPECT_FALSE(found);
    }
    GamePathFinder none(&pool);
    tPathList empty;
    EXPECT_FALSE(none.FindPath(20, 20, 40, 20, &empty));
}

TEST_F(GamePathFinderTest, LongWindingPathKeeps254Waypoints) {
    Grid g = Winding(200, 30);
    bool found = false;
    const std::vector<Point> path = Find(g, Cx(1), Cy(1), Cx(197), Cy(3 * 29 + 2), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(size_t(kMaxPathWaypoints), path.size());
    // Searches reuse the table: the same search gives the same path.
    EXPECT_EQ(path, Find(g, Cx(1), Cy(1), Cx(197), Cy(3 * 29 + 2)));
}

}  // namespace
