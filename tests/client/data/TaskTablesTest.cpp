/*
 * Writes small CSV tables, runs one CIDParseTool loader on each and checks what the getters return
 * and what was logged. A loader reads the file as it is at the call, so each test writes first,
 * loads next and looks up last, all on the fixture's tool. Most rows start from a sample row with
 * a few columns changed, so that a test names just the values it is about. The cases centre on the
 * edges: repeated ids, gaps in numbering, overlong texts, numbers out of range and broken rows.
 * Some of these fail the load with 0, others are only logged or cut while it returns 1.
 */
#include <gtest/gtest.h>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using TaskTables = TableTest;

// Sets the id, the follow-up task (column 8) and the prize money (column 9).
Columns MainTask(int id, int followUp, int money = 100) {
    return Sample("MainTask.csv", {{0, std::to_string(id)}, {8, std::to_string(followUp)}, {9, std::to_string(money)}});
}

// Predecessors are not in the file; the loader derives them from the follow-up column of other
// rows. Task 1 names 2, so 2 gets predecessor 1, and a task nobody names keeps 0.
TEST_F(TaskTables, MainTasksLinkToTheirPredecessors) {
    WriteRows("MainTask.csv", {
        MainTask(1, 2),
        MainTask(2, -1, 1500000),
        MainTask(3, 9),
        MainTask(1, -1),
        Sample("MainTask.csv", {{0, "4"}, {3, std::string(40, 'n')}}),
    });
    ASSERT_EQ(1, tool.LoadStaticMainTaskTable());
    EXPECT_EQ(2, tool.GetMainTask(1)->followUp);  // the first row of an id stays
    EXPECT_EQ(1, tool.GetMainTask(2)->predecessor);
    EXPECT_EQ(0, tool.GetMainTask(1)->predecessor);
    // Follow-up 9 has no row. That is logged, but the load still succeeds.
    EXPECT_EQ(0, tool.GetMainTask(3)->predecessor);
    // Money above the limit is logged and kept as written, not lowered.
    EXPECT_EQ(1500000, tool.GetMainTask(2)->prizeMoney);
    EXPECT_TRUE(Logged("任务奖励金钱超过上限！任务ID：2，金钱数：1500000"));
    EXPECT_TRUE(Logged("Error: 任务3的后置任务9无效"));
    // Names are cut to 32 characters; the row had 40.
    EXPECT_EQ(std::string(32, 'n'), tool.GetMainTask(4)->name);
    // Five rows but four ids, as the second row for task 1 is ignored.
    EXPECT_EQ(4u, tool.GetMainTasks().size());
}

TEST_F(TaskTables, PhasesFillTheirIndex) {
    WriteRows("phasetask.csv", {
        Sample("phasetask.csv", {{0, "5"}, {1, "0"}, {2, "first"}}),
        Sample("phasetask.csv", {{0, "5"}, {1, "2"}, {2, "third"}, {8, "7"}}),
    });
    ASSERT_EQ(1, tool.LoadStaticPhaseTaskTable());
    ASSERT_NE(nullptr, tool.GetPhaseTask(5, 2));
    EXPECT_EQ("third", tool.GetPhaseTask(5, 2)->title);
    EXPECT_EQ(7, tool.GetPhaseTask(5, 2)->x);
    // Only phases 0 and 2 have rows. Phase 1 is filled with a default entry, so a non-null result
    // does not prove that a row existed; task id 0 tells the gap apart. Past the last phase, below
    // 0 or for an unknown task the result is null.
    const SPhaseTaskInfo* gap = tool.GetPhaseTask(5, 1);
    ASSERT_NE(nullptr, gap);
    EXPECT_EQ(0, gap->taskId);
    EXPECT_EQ("", gap->title);
    EXPECT_EQ(nullptr, tool.GetPhaseTask(5, 3));
    EXPECT_EQ(nullptr, tool.GetPhaseTask(5, -1));
    EXPECT_EQ(nullptr, tool.GetPhaseTask(6, 0));
}

// Region, special-task and phase numbers index vectors: numbers outside
// 0..65535 are refused rather than grown to.
TEST_F(TaskTables, IndexNumbersOutOfRangeFail) {
    using Loader = int (CIDParseTool::*)();
    // Pairs each file with the column holding its index number and with its loader as a member
    // pointer, so one loop covers all three.
    struct Case {
        const char* file;
        int column;
        Loader load;
    } cases[] = {
        {"RegionIndex.csv", 0, &CIDParseTool::LoadStaticRegionIndex},
        {"SpecTaskIndex.csv", 0, &CIDParseTool::LoadStaticSpecTaskIndex},
        {"phasetask.csv", 1, &CIDParseTool::LoadStaticPhaseTaskTable},
    };
    for (const Case& c : cases) {
        WriteRows(c.file, {Sample(c.file, {{c.column, "65535"}})});
        EXPECT_EQ(1, (tool.*c.load)()) << c.file;
        // Both sides of the range and the largest int; 65536 is the first number refused above the
        // limit.
        for (const char* n : {"-1", "65536", "2147483647"}) {
            WriteRows(c.file, {Sample(c.file, {{c.column, n}})});
            EXPECT_EQ(0, (tool.*c.load)()) << c.file << " " << n;
        }
    }
}

TEST_F(TaskTables, RegionsCollectTheirPlaces) {
    // Two rows for region 1 give one entry with both places, named by the first row, so "B" is
    // dropped. Number 2 has no row and becomes an empty entry.
    WriteRows("RegionIndex.csv", {{"1", "A", "P"}, {"1", "B", "Q"}, {"3", "C", "P"}});
    ASSERT_EQ(1, tool.LoadStaticRegionIndex());
    // The count is the highest number plus one: 3 + 1, with region 0 included.
    ASSERT_EQ(4, tool.GetRegionCount());
    const SRegionIndexEntry* one = tool.GetRegion(1);
    EXPECT_EQ("A", one->name);
    EXPECT_EQ((std::vector<std::string>{"P", "Q"}), one->places);
    EXPECT_EQ("", tool.GetRegion(2)->name);
    EXPECT_TRUE(tool.GetRegion(2)->places.empty());
    EXPECT_EQ("C", tool.GetRegion(3)->name);
    // Both 1 and 3 list place P; the later region wins.
    EXPECT_EQ(3, tool.GetRegionIndex("P"));
    EXPECT_EQ(1, tool.GetRegionIndex("Q"));
    EXPECT_EQ(-1, tool.GetRegionIndex("R"));
    EXPECT_EQ(nullptr, tool.GetRegion(4));
}

TEST_F(TaskTables, EmptyIndexesFail) {
    Write("SpecTaskIndex.csv", "");
    EXPECT_EQ(0, tool.LoadStaticSpecTaskIndex());
    EXPECT_TRUE(Logged("Load Special Task Table Failed,Is Empty!"));
    // A file holding just a line feed counts as empty too.
    Write("RegionIndex.csv", "\n");
    EXPECT_EQ(0, tool.LoadStaticRegionIndex());
    EXPECT_TRUE(Logged("Load RegionIndex.csv Failed,Table Is empty"));
    Write("phasetask.csv", "");
    EXPECT_EQ(0, tool.LoadStaticPhaseTaskTable());
    EXPECT_TRUE(Logged("Load phase Task Table Failed,Is Empty!"));

    WriteRows("SpecTaskIndex.csv", {{"2", "two"}});
    ASSERT_EQ(1, tool.LoadStaticSpecTaskIndex());
    // One row numbered 2 makes three slots, 0 and 1 being fillers.
    EXPECT_EQ(3, tool.GetSpecTaskCount());
    EXPECT_EQ("two", tool.GetSpecTask(2)->name);
}

TEST_F(TaskTables, SubTasks) {
    WriteRows("SubTask.csv", {{"7", "1", "2", "go #ff0000# now", "done"}, {"7", "1", "3", "#65535", "x"}});
    ASSERT_EQ(1, tool.LoadStaticSubTaskTable());
    const SSubTaskInfo* s = tool.GetSubTask(7, 1, 2);
    ASSERT_NE(nullptr, s);
    // The key packs the sub task from bit 32, the task from bit 16 and the phase at the bottom:
    // 8589934592 + 458752 + 1 = 8590393345 for 7,1,2. Swapping task and phase gives another key,
    // hence the null below.
    EXPECT_EQ(2ull * (1ull << 32) + 7ull * (1ull << 16) + 1, s->key);
    EXPECT_STREQ("done", s->finished);
    EXPECT_EQ(nullptr, tool.GetSubTask(1, 7, 2));
    // An unclosed colour code is reported; the text loads as written.
    EXPECT_STREQ("#65535", tool.GetSubTask(7, 1, 3)->running);
    EXPECT_TRUE(Logged("Error: SubTask.csv Error 7,1,3 \n"));
    EXPECT_FALSE(Logged("SubTask.csv Error 7,1,2"));

    // The comma in the number column spoils the second row. The log then names the last row that
    // was read well, 7,1,2, to show where to look.
    WriteRows("SubTask.csv", {{"7", "1", "2", "a", "b"}, {"8", "0", ",", "a", "b"}});
    EXPECT_EQ(0, tool.LoadStaticSubTaskTable());
    EXPECT_TRUE(Logged("Error: CIDParseTool::LoadStaticEquipLib(): Load ResLib\\TaskLib\\SubTask.csv failed!"));
    EXPECT_TRUE(Logged("Error: Near Task 7, Phase 1, SubTask 2"));
}

TEST_F(TaskTables, Prizes) {
    // The rows of task 1 are split by one of task 2; they are still gathered in file order, 10
    // then 12.
    WriteRows("PrizeItems.csv", {{"1", "10", "2", "0"}, {"2", "11", "1", "0"}, {"1", "12", "3", "0"}});
    // task, item, id, value, second, group, fourth, fifth, (unused)
    WriteRows("PrizeItemProp.csv", {{"1", "10", "1", "2", "3", "4", "5", "6", "0"}, {"1", "20", "9", "0", "0", "0", "0", "0", "0"}});
    ASSERT_EQ(1, tool.LoadStaticPrizeItemTable());
    ASSERT_EQ(1, tool.LoadStaticPrizeItemPropTable());

    const std::vector<SPrizeItem>* prizes = tool.GetPrizeItems(1);
    ASSERT_NE(nullptr, prizes);
    // Item 12 is therefore at index 1.
    ASSERT_EQ(2u, prizes->size());
    EXPECT_EQ(12, (*prizes)[1].itemId);
    EXPECT_EQ(nullptr, tool.GetPrizeItems(3));

    const std::vector<SPrizeItemProp>* props = tool.GetPrizeItemProps(1, 10);
    ASSERT_NE(nullptr, props);
    ASSERT_EQ(1u, props->size());
    const SItemProp& p = props->front().prop;
    EXPECT_EQ(1, p.id);
    EXPECT_EQ(2, p.value);
    EXPECT_EQ(3, p.second);
    EXPECT_EQ(4, p.group);
    EXPECT_EQ(5, p.fourth);
    EXPECT_EQ(6, p.fifth);
    // Between two keys: an empty list; above every key: none.
    ASSERT_NE(nullptr, tool.GetPrizeItemProps(1, 15));
    // The lookup acts like a search for the first key not below the one asked: 1,15 lands on 1,20,
    // does not match and gives an empty list, while 1,21 lands on nothing and gives null. Callers
    // have to handle both.
    EXPECT_TRUE(tool.GetPrizeItemProps(1, 15)->empty());
    EXPECT_EQ(nullptr, tool.GetPrizeItemProps(1, 21));
}

TEST_F(TaskTables, SpecialItemsAndEvents) {
    Write("SpecialItemLib.csv", "5,\n6,7\n");
    EXPECT_EQ(0, tool.LoadStaticSpecialItemLib());
    EXPECT_TRUE(Logged("CIDParseTool::LoadStaticPrizeItemPropTable(): Load ResLib\\SpecialItemLib.csv failed! line = 1"));

    WriteRows("EventDescription.csv", {{"3", std::string(300, 'e')}, {"3", "later"}});
    ASSERT_EQ(1, tool.LoadEventTaskSpringTable());
    // Descriptions are cut to 255 characters, and the first row of an id stays.
    EXPECT_EQ(std::string(255, 'e'), tool.GetEventDescription(3));
    EXPECT_EQ(nullptr, tool.GetEventDescription(4));
}

}  // namespace
}  // namespace tablestest
