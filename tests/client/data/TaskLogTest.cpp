// The task log (order, list and accept records, sub-task states, the story
// list), the instant tasks, and the task texts drawn with the colour
// patterns of "TaskDescPattle.csv".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/TaskLog.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;

// Only columns 0, 5 and 6 (id, order key, story flag) are set here; the rest of the row comes from
// the sample.
tablestest::Columns Task(int id, int orderKey, int story) {
    return tablestest::Sample("MainTask.csv", {{0, std::to_string(id)}, {5, std::to_string(orderKey)},
                                               {6, std::to_string(story)}});
}

// A task entry of the list record, or the body of the accept record:
// task, phase, then {number, state} per sub-task item.
void PutTask(Record& r, size_t at, uint32_t task, uint32_t phase, const std::vector<std::pair<int, int>>& items) {
    // The Resize makes the 12-byte header exist even with no items. Each item then takes four
    // bytes, with its number in byte 2 and its state in byte 3: item 1 of an entry at 4 starts at
    // 20, so its number is at 22 and its state at 23.
    r.U32(at, task).U32(at + 4, phase).U8(at + 8, uint32_t(items.size())).Resize(at + 12);
    for (size_t i = 0; i < items.size(); ++i)
        r.U8(at + 12 + 4 * i + 2, uint32_t(items[i].first)).U8(at + 12 + 4 * i + 3, uint32_t(items[i].second));
}

// Runs a TaskLog over five tasks whose order keys tie (1 and 2), are negative (4) or stand out of
// id order (3), so that sorting shows. Tasks 1 and 3 are story tasks. Tasks 1 and 5 have sub tasks
// in phase 0, task 3 only in phase 2, tasks 2 and 4 none.
class TaskLogTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        WriteRows("MainTask.csv", {Task(1, 5, 1), Task(2, 5, 0), Task(3, 3, 1), Task(4, -1, 0), Task(5, 7, 0)});
        WriteRows("SubTask.csv", {{"1", "0", "0", "a", "A"}, {"1", "0", "1", "b", "B"}, {"1", "0", "2", "c", "C"},
                                  {"3", "2", "0", "d", "D"}, {"5", "0", "0", "e", "E"}});
        // Load reads the files just written, so the rows must be on disk before it, and the log
        // gets its tables only once they are filled.
        Load();
        ASSERT_EQ(1, log.Init(&tables, &tooltip));
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const STaskLogEntry& e : log.m_Tasks) ids.push_back(e.m_nTaskId);
        return ids;
    }
    // The accept record is a bare task body at offset 0, without the count that puts the first
    // entry of a list record at offset 4.
    void Accept(uint32_t task, uint32_t phase, const std::vector<std::pair<int, int>>& items) {
        Record r(0);
        PutTask(r, 0, task, phase, items);
        log.OnTaskAccepted(r.data(), r.size());
    }
    // Start and done records share one layout, task at 0 and sub-task number at 4; only the
    // handler called differs.
    void SubTask(bool done, uint32_t task, int number) {
        Record r(8);
        r.U32(0, task).U8(4, uint32_t(number));
        done ? log.OnSubTaskDone(r.data(), r.size()) : log.OnSubTaskStarted(r.data(), r.size());
    }
    // {number, state} of each node of the task's phase-0 state.
    std::vector<std::pair<int, int>> Nodes(uint32_t task, uint32_t phase = 0) {
        // A missing state and a state without nodes both give an empty list, so tests that care
        // about the difference also check FindState.
        std::vector<std::pair<int, int>> nodes;
        if (STaskState* s = log.FindState(TaskLog::StateKey(task, phase)))
            for (const SSubTaskNode& n : s->m_Nodes) nodes.push_back({n.m_nNumber, n.m_btState});
        return nodes;
    }

    TaskLog log;
};

TEST_F(TaskLogTest, EntriesStayInOrderKeyOrder) {
    EXPECT_EQ(0, log.AddTask(1));
    EXPECT_EQ(1, log.AddTask(2));
    EXPECT_EQ(-1, log.AddTask(2));
    EXPECT_EQ(-1, log.AddTask(9));  // not in the table
    // The result is not the position: task 3 has the smallest key and goes to the front, yet 2
    // comes back, the number of entries held before the add. A duplicate or unknown id gives -1.
    EXPECT_EQ(2, log.AddTask(3));
    EXPECT_EQ(3, log.AddTask(4));  // key -1 counts as the largest
    EXPECT_EQ(4, log.AddTask(5));
    // The keys in this order are 3, 5, 5, 7 and -1. Tasks 1 and 2 tie on 5 and keep the order in
    // which they were added.
    EXPECT_EQ((std::vector<int>{3, 1, 2, 5, 4}), Ids());
    EXPECT_EQ(-1, log.GetTaskIdAt(5));
    EXPECT_EQ(-1, log.GetTaskIdAt(-1));
    EXPECT_EQ(3, log.GetTaskIdAt(0));
    EXPECT_EQ(2, log.RemoveTask(2));
    EXPECT_EQ(-1, log.RemoveTask(2));
    EXPECT_EQ(nullptr, log.FindTask(2));

    // The log is now 3, 1, 5, 4, and the story list takes from it the tasks with the story flag,
    // in log order.
    EXPECT_EQ(1, log.RebuildOrderedList());
    EXPECT_EQ((std::vector<int32_t>{3, 1}), log.m_StoryList);
    STaskLogEntry unknown;
    unknown.m_nTaskId = 77;
    // Inserted directly because AddTask refuses an id that is not in the table. Index 2 lies
    // behind both story tasks, so the list still reads 3, 1 although the rebuild returns 0.
    log.m_Tasks.insert(log.m_Tasks.begin() + 2, unknown);
    EXPECT_EQ(0, log.RebuildOrderedList());
    EXPECT_EQ((std::vector<int32_t>{3, 1}), log.m_StoryList);
}

TEST_F(TaskLogTest, TaskListReplacesTheLog) {
    // Task 5 and the instant task below are there to be dropped: a list record with entries
    // replaces both logs.
    log.AddTask(5);
    Record instant(12);
    instant.U16(0, 1).U32(4, 8);
    log.m_InstantTasks.LoadFromPacket(instant.data(), instant.size());
    ASSERT_EQ(1u, log.m_InstantTasks.Tasks().size());

    Record r(4);
    size_t at = 4;
    // Packs the entries without gaps by moving the offset on by 12 plus 4 per item: the first one,
    // with three items, fills 4 to 27 and the next starts at 28.
    auto entry = [&](uint32_t task, uint32_t phase, const std::vector<std::pair<int, int>>& items) {
        PutTask(r, at, task, phase, items);
        at += 12 + 4 * items.size();
    };
    entry(1, 0, {{7, 2}, {8, 1}, {9, 1}});  // item i names sub task i of the phase
    entry(2, 0, {{1, 1}});                  // task 2 has no sub tasks: added without a state
    entry(0, 0, {});
    entry(99, 0, {{1, 1}});
    entry(1, 0, {});  // already taken
    entry(3, 2, {});
    // The count is the number of entry calls above, including those for tasks 0, 99 and the
    // repeated 1, which the log reads but does not add.
    r.U8(0, 6);
    log.LoadFromPacket(r.data(), r.size());
    EXPECT_EQ((std::vector<int>{3, 1, 2}), Ids());
    EXPECT_TRUE(log.m_InstantTasks.Tasks().empty());
    // The second entry for task 1 had no items; the nodes of the first one survive it.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{7, 2}, {8, 1}, {9, 1}}), Nodes(1));
    EXPECT_EQ(3, log.FindState(TaskLog::StateKey(1, 0))->m_btNodeCount);
    EXPECT_EQ(nullptr, log.FindState(TaskLog::StateKey(2, 0)));
    // Task 3 has a sub task in phase 2, but its entry listed no items, and a list entry without
    // items makes no state. An accept record without items does make one, as the next test shows.
    EXPECT_EQ(nullptr, log.FindState(TaskLog::StateKey(3, 2)));

    Record none(4);  // a count of 0 changes nothing
    log.LoadFromPacket(none.data(), none.size());
    EXPECT_EQ(3u, log.m_Tasks.size());
    // The last entry is the bare 12-byte header of task 3. With 11 bytes left it is not read, so 3
    // is missing from the new log while 1 and 2 are taken.
    r.Resize(r.size() - 1);  // cut in the last entry: those before it stay
    log.LoadFromPacket(r.data(), r.size());
    EXPECT_EQ((std::vector<int>{1, 2}), Ids());
}

TEST_F(TaskLogTest, SubTasksStartAndFinishInPhaseZero) {
    Accept(5, 0, {});
    ASSERT_NE(nullptr, log.FindState(TaskLog::StateKey(5, 0)));
    EXPECT_TRUE(Nodes(5).empty());
    // Starting a sub task that the table knows adds its node with state 1; finishing it sets that
    // node to 2.
    SubTask(false, 5, 0);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), Nodes(5));
    SubTask(true, 5, 0);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}}), Nodes(5));
    SubTask(false, 5, 0);  // started again: only its state
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), Nodes(5));
    EXPECT_EQ(1, log.FindState(TaskLog::StateKey(5, 0))->m_btNodeCount);
    SubTask(false, 5, 1);  // no such sub task in the table
    SubTask(true, 5, 3);   // no node: nothing
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), Nodes(5));

    Accept(3, 2, {});  // phase 2: the sub-task records look at phase 0
    ASSERT_NE(nullptr, log.FindState(TaskLog::StateKey(3, 2)));
    // The handler looks for the state of task 3 in phase 0. There is none, and it neither creates
    // one nor touches phase 2.
    SubTask(false, 3, 0);
    EXPECT_TRUE(Nodes(3, 2).empty());
    EXPECT_EQ(nullptr, log.FindState(TaskLog::StateKey(3, 0)));

    // Capturing has to begin before the call. Task 1 is in the table but was never added to this
    // log, which is what triggers the message.
    testing::internal::CaptureStderr();
    SubTask(false, 1, 0);  // not in the log: said to the debugger only
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("无效的主任务ID"));
    EXPECT_FALSE(report().has("无效的主任务ID"));
}

TEST_F(TaskLogTest, AStateCountingMoreItemsThanNodesIsWalkedSafely) {
    // Three items, of which only the first two name sub tasks of the table:
    // the state counts 3 and holds 2 nodes.
    WriteRows("SubTask.csv",
              {{"1", "0", "0", "a", "A"}, {"1", "0", "1", "b", "B"}, {"1", "0", "5", "f", "F"}, {"5", "0", "0", "e", "E"}});
    // The log keeps the tables' address from Init, so reloading them is enough for it to see the
    // new rows.
    Load();
    // Items are matched by position, not by their number: item 2 asks for sub task 2 of the phase,
    // which has no row, so it gets no node even though its number 5 does have one.
    Accept(1, 0, {{0, 1}, {1, 1}, {5, 1}});
    EXPECT_EQ(3, log.FindState(TaskLog::StateKey(1, 0))->m_btNodeCount);
    EXPECT_EQ(2u, Nodes(1).size());
    // A start record is looked up by number. Row 1,0,5 exists, so the third node is added now.
    SubTask(false, 1, 5);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {5, 1}}), Nodes(1));
    SubTask(true, 1, 1);
    EXPECT_EQ(2, Nodes(1)[1].second);
    Accept(5, 0, {{0, 1}, {1, 1}});  // item 1 is missing: a state with one node
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), Nodes(5));
}

TEST_F(TaskLogTest, InstantTasks) {
    InstantTaskList& list = log.m_InstantTasks;
    Record r(4);
    // Each entry is id, title length, description length, then both texts run together without
    // padding. The first has 8 + 2 + 3 = 13 bytes from offset 4, so the second starts at 17.
    r.U16(0, 2);
    r.U32(4, 5).U16(8, 2).U16(10, 3).Text(12, "t1d11");
    r.U32(17, 6).U16(21, 0).U16(23, 1).Text(25, "x");
    list.LoadFromPacket(r.data(), r.size());
    ASSERT_EQ(2u, list.Tasks().size());
    EXPECT_EQ("t1", list.Tasks()[0].m_strTitle);
    EXPECT_EQ("d11", list.Tasks()[0].m_strDescription);
    // Until a details record arrives the time is -1.
    EXPECT_EQ(-1, list.Tasks()[0].m_nTime);
    EXPECT_EQ(1, list.Tasks()[0].m_bChanged);
    EXPECT_EQ("", list.Tasks()[1].m_strTitle);

    Record added(8);
    // A single add has no count in front, so the id is at 0. Id 5 is already listed: the add is
    // reported and refused, while the same bytes with id 7 are accepted.
    added.U32(0, 5).U16(4, 1).U16(6, 1).Text(8, "tn");
    list.Add(added.data(), added.size());
    EXPECT_TRUE(report().has("Add Instant Task Error,![5] TITLE:t DESC:[n]"));
    EXPECT_EQ(2u, list.Tasks().size());
    added.U32(0, 7);
    list.Add(added.data(), added.size());
    EXPECT_EQ(3u, list.Tasks().size());

    Advance(1234);
    // Cleared so that the 1 expected below can only come from SetDetails.
    list.Tasks()[0].m_bChanged = 0;
    Record details(12);
    details.U32(0, 5).U32(4, 60000).U16(8, 2).U8(10, 3).Text(12, "ok");
    list.SetDetails(details.data(), details.size());
    const SInstantTask* task = list.Find(5);
    EXPECT_EQ(60000, task->m_nTime);
    EXPECT_EQ("ok", task->m_strResult);
    EXPECT_EQ(3, task->m_nFlag);
    EXPECT_EQ(1, task->m_bChanged);
    EXPECT_EQ(int32_t(Now()), task->m_nStartTick);
    // The text length still says 2 but only one byte is left. The whole record is dropped, so the
    // new time 1 does not replace 60000.
    details.Resize(13);  // the text runs past the record: dropped
    details.U32(4, 1);
    list.SetDetails(details.data(), details.size());
    EXPECT_EQ(60000, list.Find(5)->m_nTime);

    Record timer(8);
    timer.U32(0, 5).U32(4, 0);
    // Starting the timer also resets the flag, which the details had set to 3.
    list.StartTimer(timer.data(), timer.size());
    EXPECT_EQ(0, list.Find(5)->m_nTime);
    EXPECT_EQ(0, list.Find(5)->m_nFlag);
}

// A task window on a dialog, and its cells as runs of one colour.
class TaskTextTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        dlg = OpenDialog(0, 0, 400, 300);
        ASSERT_NE(nullptr, dlg);
        wnd = dlg->TCreateControl<CRixRtfCtrlWnd>("task", 10, 10, 380, 280);
        ASSERT_NE(nullptr, wnd);
    }
    void TearDown() override {
        // The patterns are static and shared by all windows; left in place they would carry over
        // into the next test.
        CRixRtfCtrlWnd::Patterns().clear();
        ModelFixture::TearDown();
    }
    void WritePatterns(const std::string& text) { dir().write("ResLib/TaskLib/TaskDescPattle.csv", text); }
    // Each line of the row as its runs: {colour, text}.
    std::vector<std::vector<std::pair<int, std::string>>> Runs(int row) const {
        std::vector<std::vector<std::pair<int, std::string>>> lines;
        for (const SRtfLine& line : wnd->GetRow(row)->lines) {
            lines.emplace_back();
            for (const SRtfCell& cell : line.cells) {
                // A cell holds one character of one or two bytes; a zero second byte marks the
                // short form.
                const std::string text(cell.text, cell.text[1] ? 2 : 1);
                // Neighbouring cells of one colour are merged, so the expected runs show colour
                // changes and not cell borders. The empty check must come first, since a new line
                // has no last run to look at.
                if (lines.back().empty() || lines.back().back().first != cell.colour)
                    lines.back().push_back({cell.colour, text});
                else
                    lines.back().back().second += text;
            }
        }
        return lines;
    }

    wsDialogBase* dlg = nullptr;
    CRixRtfCtrlWnd* wnd = nullptr;
};

TEST_F(TaskTextTest, PatternFileLoadsOnlyWithoutAFinalLineFeed) {
    WritePatterns("R,63488\r\nG,2016");
    ASSERT_EQ(1, wnd->InitTaskDescPatterns());
    EXPECT_EQ(63488, CRixRtfCtrlWnd::LookupPatternColour('R'));
    EXPECT_EQ(2016, CRixRtfCtrlWnd::LookupPatternColour('G'));
    // A letter without a pattern gets white, 0xFFFF.
    EXPECT_EQ(0xFFFF, CRixRtfCtrlWnd::LookupPatternColour('Q'));

    const char* const bad[] = {"R,63488\r\nG,2016\n", "R;63488", "R,,", ",1"};
    for (const char* text : bad) {
        // The row is added so that the count of 0 below proves that a failed load clears the
        // window as well as the patterns.
        wnd->AppendTaskText("x", 0);
        WritePatterns(text);
        report().clear();
        EXPECT_EQ(0, wnd->InitTaskDescPatterns()) << text;
        EXPECT_TRUE(report().has("CRixRtfCtrlWnd::LoadStaticTaskDescPattle: Load ResLib\\TaskLib\\TaskDescPattle.csv "
                                 "failed!"))
            << text;
        EXPECT_EQ(0, wnd->GetRowCount()) << text;
        EXPECT_TRUE(CRixRtfCtrlWnd::Patterns().empty()) << text;
    }
}

TEST_F(TaskTextTest, ColourCodesColourTheirRuns) {
    WritePatterns("R,63488\r\nG,2016");
    ASSERT_EQ(1, wnd->InitTaskDescPatterns());
    // #R colours up to the next #. #X has no pattern, so its code vanishes and its text stays
    // white, joining "cd", "q" and "e" into one run. #G is never closed and colours to the end.
    wnd->AppendTaskText("ab#R红色#cd#Xq#e#Gopen end", 0);
    using Line = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ((std::vector<Line>{{{0xFFFF, "ab"}, {63488, "红色"}, {0xFFFF, "cdqe"}, {2016, "open end"}}}), Runs(0));

    // The limit counts bytes of the source text, colour codes included: 2 for the first character,
    // 2 for #R and 2 for the next make 6, so the rest is cut.
    wnd->AppendUnfinishedText(1, "找#R村长#去", 6);
    EXPECT_EQ((std::vector<Line>{{{0xFFE0, "!"}, {0xFFFF, "找"}, {63488, "村"}}, {{0xFFFF, "STR_UNFINAL"}}}), Runs(1));
    // Finished text is not parsed: the codes show as written, all in one colour.
    wnd->AppendFinishedText(2, "#R村长#");
    EXPECT_EQ((std::vector<Line>{{{0xFFE0, "?"}, {0x8401, "#R村长#"}}, {{0x8401, "STR_FINAL"}}}), Runs(2));
    // The row is rebuilt in place, switching from the unfinished to the finished look without
    // changing the row count.
    wnd->RebuildRowFinished(1, "ok");
    ASSERT_EQ(3, wnd->GetRowCount());
    EXPECT_EQ((std::vector<Line>{{{0xFFE0, "?"}, {0x8401, "ok"}}, {{0x8401, "STR_FINAL"}}}), Runs(1));
    // Empty text adds no row in either form.
    wnd->AppendTaskText("", 0);
    wnd->AppendUnfinishedText(3, "", 0);
    EXPECT_EQ(3, wnd->GetRowCount());
}

}  // namespace
