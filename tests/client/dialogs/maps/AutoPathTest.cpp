// The auto-path tables and the menu list one map shows: which rows load,
// how entries sort and group, and where a chosen entry walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/maps/AutoPathTables.h"
#include "client/dialogs/maps/MapWindows.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/mapdata/AutoPathWriter.h"

namespace {

using mapdata::AutoPathCategoryRow;
using mapdata::AutoPathRow;

// Fixture that writes both tables as files and loads them the way the menu needs them, so the
// tests cover the reading of the text as well as the resulting entries.
class AutoPathTest : public ::testing::Test {
protected:
    // The extra text goes after the generated rows unchanged, which lets a test add a row the
    // writer would not produce.
    void Write(const std::vector<AutoPathCategoryRow>& categories, const std::vector<AutoPathRow>& rows,
               const std::string& extra = "") {
        dir.write("Reslib/AutoPathCategory.csv", mapdata::BuildAutoPathCategories(categories));
        dir.write("Reslib/AutoPath.csv", mapdata::BuildAutoPathEntries(rows) + extra);
    }
    // The categories come first, because an entry names its category by text and gets its id from
    // the loaded list. The result is the number of entries kept.
    int Load() {
        tables.LoadCategories();
        return tables.LoadEntries();
    }
    ektest::TempDir dir{true};
    AutoPathTables tables;
};

// Builds a row with y 200 and a name made from the id. The listed column is passed as text, since
// its exact spelling decides whether the row is kept.
AutoPathRow Row(int id, const char* category, int map, int order, const char* listed = "1", int x = 100) {
    AutoPathRow r;
    r.npcId = id;
    r.name = "npc" + std::to_string(id);
    r.category = category;
    r.title = "title";
    r.mapId = map;
    r.order = order;
    r.listed = listed;
    r.x = x;
    r.y = 200;
    r.tip = "tip";
    return r;
}

TEST_F(AutoPathTest, ColumnEightExactlyZeroDropsARowAnyOtherTextKeepsIt) {
    // The comparison is on the text, not on a number: "00" and an empty field both stay, and only
    // row 10 with "0" is dropped.
    Write({{1, "Shop"}}, {Row(10, "Shop", 1, 1, "0"), Row(11, "Shop", 1, 2, "00"), Row(12, "Shop", 1, 3, "")});
    ASSERT_EQ(2, Load());
    EXPECT_EQ(11, tables.m_Entries[0].id);
    EXPECT_EQ(12, tables.m_Entries[1].id);
    const SAutoPathEntry& e = tables.m_Entries[0];
    EXPECT_EQ("npc11", e.name);
    EXPECT_EQ(1, e.categoryId);
    EXPECT_EQ("title", e.title);
    EXPECT_EQ(2, e.order);
    EXPECT_EQ(100, e.x);
    EXPECT_EQ(200, e.y);
    EXPECT_EQ("tip", e.tip);
}

TEST_F(AutoPathTest, AShortRowIsReportedAndSkippedAnUnknownCategoryIs99) {
    ektest::ReportCapture report;
    // The appended row has eleven fields, too few for an entry. It is left out and reported with
    // its first field, 77, while the row before it still loads.
    Write({{1, "Shop"}}, {Row(10, "Nowhere", 1, 1)}, "77,short,Shop,t,1,0,1,0,1,5,6\n");
    ASSERT_EQ(1, Load());
    EXPECT_TRUE(report.has("Read Reslib\\AutoPath.csv error,npcID:77"));
    EXPECT_EQ(99, tables.m_Entries[0].categoryId);
    // Category 99 has no row in the table, and its name is empty; this is why such a group has no
    // caption in the menu.
    EXPECT_EQ("", tables.GetCategoryName(99));
    EXPECT_EQ("Shop", tables.GetCategoryName(1));
}

TEST_F(AutoPathTest, MissingOrEmptyTablesLoadNothing) {
    ektest::ReportCapture report;
    EXPECT_EQ(0, tables.LoadCategories());
    EXPECT_TRUE(report.has("Load Reslib\\AutoPathCategory.csv Failed,Can't Load File"));
    // The entry itself is well formed, but with an empty category table the load still gives 0.
    Write({}, {Row(1, "Shop", 1, 1)});
    EXPECT_EQ(0, Load()) << "no categories";
    // The category file ends at its first row of another field count.
    dir.write("Reslib/AutoPathCategory.csv", "1,Shop\n2,Inn,extra\n3,Bank\n");
    // Reading stops at the Inn row with its three fields, so Bank is lost too, although its own
    // row has the right two fields.
    EXPECT_EQ(1, tables.LoadCategories());
}

TEST_F(AutoPathTest, TheMenuListGroupsByCategoryThenOrderTiesInFileOrder) {
    Write({{5, "Inn"}, {2, "Shop"}},
          {Row(1, "Inn", 1, 2), Row(2, "Shop", 1, 9), Row(3, "Inn", 1, 1), Row(4, "Shop", 2, 1),
           Row(5, "Inn", 1, 2), Row(6, "Shop", 1, 3)});
    ASSERT_EQ(6, Load());
    AutoPathMenu menu;
    menu.m_Tables = tables;
    menu.Rebuild(1);
    std::vector<int> ids, mains;
    for (const SAutoPathMenuEntry& e : menu.m_MenuList) {
        ids.push_back(e.entry.id);
        mains.push_back(e.mainItemId);
    }
    // Shop, category 2, comes before Inn, category 5, although the file lists Inn first. Within
    // Shop order 3 precedes 9, and within Inn order 1 precedes the tied rows 1 and 5.
    EXPECT_EQ((std::vector<int>{6, 2, 3, 1, 5}), ids);
    // The first entry of Shop carries 2 + 1 = 3 and that of Inn 5 + 1 = 6; a 0 marks an entry that
    // continues its group.
    EXPECT_EQ((std::vector<int>{3, 0, 6, 0, 0}), mains) << "main item id = category + 1 on the first entry";
}

// A walk target that can refuse. Each order is recorded, but a refused one changes neither the
// path's end nor hasPath, so the dialog can be tested against an old path or none.
class RecordingWalk : public IAreaMapWalk {
public:
    int MoveOwnPlayerTo(int x, int y) override {
        walks.push_back(std::to_string(x) + "," + std::to_string(y));
        if (!accept)
            return 0;
        endX = x;
        endY = y;
        hasPath = true;
        return 1;
    }
    int OwnPathEnd(int* x, int* y) override {
        if (!hasPath)
            return 0;
        *x = endX;
        *y = endY;
        return 1;
    }
    void MapSize(int* w, int* h) override { *w = 4000, *h = 2400; }
    std::vector<std::string> walks;
    bool accept = true, hasPath = false;
    int endX = 0, endY = 0;
};

TEST_F(AutoPathTest, AChosenEntryWalksOnlyWhenItsXIsAboveZero) {
    Write({{1, "Shop"}}, {Row(1, "Shop", 1, 1, "1", 300), Row(2, "Shop", 1, 2, "1", 0)});
    ASSERT_EQ(2, Load());
    AutoPathMenu menu;
    menu.m_Tables = tables;
    menu.Rebuild(1);
    AreaMapDlg area;
    RecordingWalk walk;
    area.m_pWalk = &walk;
    EXPECT_EQ(0, menu.ChooseEntry(2, &area));
    // An id that is not in the menu list gives 0, the same as an entry with x 0, and no walk is
    // ordered.
    EXPECT_EQ(0, menu.ChooseEntry(99, &area));
    EXPECT_TRUE(walk.walks.empty());
    EXPECT_EQ(1, menu.ChooseEntry(1, &area));
    EXPECT_EQ((std::vector<std::string>{"300,200"}), walk.walks);
    EXPECT_EQ(300, area.m_nTargetX);
}

TEST(AreaMapWalk, TheTargetIsWhereThePathEndsArrivingClearsItAndEnteringAgainResumes) {
    AreaMapDlg area;
    RecordingWalk walk;
    area.m_pWalk = &walk;
    area.SetMap(1, 0);
    // A 1000 x 800 image of a 4000 x 2400 map under a control at (32, 33).
    area.m_View.SetControl(32, 33, 621, 453);
    // The scales are map size over image size: 4000 / 1000 = 4 across and 2400 / 800 = 3 down.
    // They differ so that a mix-up of the axes would show.
    area.SetImageSize(1000, 800, 4000, 2400);
    area.OnRightClick(32 + 100, 33 + 50, 1);
    EXPECT_TRUE(walk.walks.empty()) << "not with Ctrl";
    // The click is 100 right of and 50 below the control's corner, so with no scroll it means 100
    // * 4 = 400 and 50 * 3 = 150.
    area.OnRightClick(32 + 100, 33 + 50, 0);
    EXPECT_EQ(400, area.m_nTargetX);
    EXPECT_EQ(150, area.m_nTargetY);
    // Left of the control x becomes 0. Far below the image y stops at pixel 799, and 799 * 3 =
    // 2397.
    area.OnRightClick(10, 33 + 2000, 0);
    EXPECT_EQ("0,2397", walk.walks.back()) << "clamped to the image's last pixel";
    // Sets the target back to (400, 150), which the arrival check below needs.
    area.OnRightClick(32 + 100, 33 + 50, 0);
    area.SetImageSize(0, 0, 4000, 2400);
    EXPECT_EQ(4.0f, area.m_fScaleX) << "a zero image size keeps the scales";
    area.SetPlayerPos(400, 150);
    EXPECT_EQ(-1, area.m_nTargetX) << "arrived";
    area.OnRightClick(32 + 100, 33 + 50, 0);
    // Moves the player away from the target, so it stays set and there is something to resume.
    area.SetPlayerPos(1000, 500);
    walk.walks.clear();

    // Null outputs are accepted. The call does more than answer: it orders the walk to the kept
    // target again, which is why the record was cleared before it.
    EXPECT_EQ(1, area.GetAutoPathTarget(nullptr, nullptr)) << "not there yet: walk on";
    EXPECT_EQ("400,150", walk.walks.back());
    // With this flag at 0 nothing is resumed, even though the target is still set.
    area.m_bResumePath = 0;
    EXPECT_EQ(0, area.GetAutoPathTarget(nullptr, nullptr));
    area.m_bResumePath = 1;

    area.SetPlayerPos(400, 150);
    EXPECT_EQ(0, area.GetAutoPathTarget(nullptr, nullptr)) << "arrived: nothing to resume";

    // A refused walk takes the target from whatever the path holds.
    walk.accept = false;
    // Both switches are off, so the order is refused and no earlier path can supply an end; the
    // target becomes -1 and not (50, 60).
    walk.hasPath = false;
    area.WalkTo(50, 60);
    EXPECT_EQ(-1, area.m_nTargetX);

    AreaMapDlg maze;
    maze.m_pWalk = &walk;
    maze.SetMap(7, 1);
    // The record already holds earlier orders, so the count is compared instead of testing for an
    // empty list.
    const size_t before = walk.walks.size();
    maze.OnRightClick(5, 5, 0);
    EXPECT_EQ(before, walk.walks.size()) << "a maze ignores right clicks";
    EXPECT_EQ(0, maze.SetMap(7, 1)) << "the same map";
}

}  // namespace
