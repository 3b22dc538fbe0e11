// The task library over small task tables: its first fill, the tasks at
// the player's level, predecessor and successor with their buttons, the
// region page's table faults, and its rewards.
#include "tests/client/dialogs/maps/TaskDlgFixture.h"

namespace {

using namespace tasktest;

// The tests write small CSV tables, let Make build the dialogs over them, and then compare the
// library's lists, buttons and task ids with what the tables imply. Control enters through
// ShowWindow, LibTab, ShowTask or a notification passed to OnCtrlNotify, and the outcome is read
// from the fields of lib and from the report. Tables are written before Make, whose argument gives
// the tasks already in the log. Each step builds on the tab, the current task and the log left by
// the step before it.
class TaskLibDlgTest : public TaskDlgTest {};

TEST_F(TaskLibDlgTest, TheLibraryFillsItsFirstTabOnceAndListsTasksAtThePlayersLevel) {
    // The rows differ in what should keep them out of a list: task 1 will be in the log, task 2
    // has the levels 12 and 0 and is shown as a single 12, task 3 spans 10 to 20, and task 4 is
    // unlisted.
    WriteRows("MainTask.csv", {MainTask(1, 12, 12, "Log", 1), MainTask(2, 12, 0, "Twelve", 2, 1),
                               MainTask(3, 10, 20, "Span", 3, 1), MainTask(4, 12, 12, "Unlisted", 4, 1, -1, -1, 0,
                                                                           0, 0, 0, 0)});
    WriteRows("phasetask.csv", {Phase(1, "P1"), Phase(2, "P1"), Phase(3, "P1"), Phase(4, "P1")});
    Make({1});
    mgr().ShowWindow(lib, 1);
    EXPECT_EQ(1, lib->IsFilled());
    EXPECT_EQ(std::vector<std::string>{"Log(12)"}, Rows(lib->m_pCurrentView));
    EXPECT_EQ(0, lib->m_pStoryView->GetCount()) << "only tab 0 is filled";
    EXPECT_EQ(1, lib->m_nCurTaskId);
    EXPECT_EQ("Desc1", lib->m_pDescription->GetText()) << "its first task is shown";
    // The log changes while the library is already filled, so a second row after the next show
    // would reveal an unwanted refill.
    log.AddTask(2);
    mgr().ShowWindow(lib, 0);
    mgr().ShowWindow(lib, 1);
    EXPECT_EQ(std::vector<std::string>{"Log(12)"}, Rows(lib->m_pCurrentView)) << "not filled again";
    // ClearAll makes the next show fill the tab again, and that fill finds tasks 1 and 2 in the
    // log.
    dlg->ClearAll();
    mgr().ShowWindow(lib, 0);
    mgr().ShowWindow(lib, 1);
    EXPECT_EQ((std::vector<std::string>{"Log(12)", "Twelve(12)"}), Rows(lib->m_pCurrentView));
    // Task 2 has to leave the log first, because logged tasks do not count as acceptable.
    log.RemoveTask(2);
    LibTab(UITaskLibDlg::kTabAcceptable);
    EXPECT_EQ(std::vector<std::string>{"Twelve(12)"}, Rows(lib->m_pAcceptView))
        << "logged, 10 to 20 and unlisted ones are not";
    EXPECT_EQ(2, lib->m_nCurTaskId);
    LibTab(UITaskLibDlg::kTabStory);
    EXPECT_EQ((std::vector<std::string>{"Twelve(12)", "Span(10-20)"}), Rows(lib->m_pStoryView));
}

TEST_F(TaskLibDlgTest, TheLibraryLinksPredecessorAndSuccessor) {
    // The last argument is the successor. Row 1's 2 is the sole tie between the first two tasks,
    // so the predecessor of task 2 is found by way of row 1.
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "First", 1, 0, -1, 2), MainTask(2, 1, 1, "Second", 2, 0, -1, 0),
                               MainTask(3, 1, 1, "Broken", 3, 0, -1, 99), MainTask(4, 1, 1, "Lost", 4, 0, -1, -1)});
    WriteRows("phasetask.csv", {Phase(1, "P1"), Phase(2, "P2"), Phase(3, "P1"), Phase(4, "Nowhere")});
    Make({});
    report().clear();
    lib->ShowTask(1);
    EXPECT_TRUE(lib->m_pNextBtn->m_bEnabled);
    EXPECT_FALSE(lib->m_pPrevBtn->m_bEnabled);
    EXPECT_EQ(2, lib->m_nNextTaskId);
    EXPECT_EQ("Npc1", lib->m_pLuncherName->GetText());
    EXPECT_EQ("P1(11,12)", lib->m_pLuncherMap->GetText());
    EXPECT_EQ("Second", lib->m_pNextName->GetText());
    lib->ShowTask(2);
    EXPECT_FALSE(lib->m_pNextBtn->m_bEnabled) << "successor 0";
    EXPECT_TRUE(lib->m_pPrevBtn->m_bEnabled);
    EXPECT_EQ(1, lib->m_nPrevTaskId);
    lib->ShowTask(3);
    EXPECT_FALSE(lib->m_pNextBtn->m_bEnabled);
    EXPECT_TRUE(report().has("3任务的后继任务99无效")) << ::testing::PrintToString(report().lines());

    // Tab 3: "PrevButton" opens the predecessor's folder and selects it.
    mgr().ShowWindow(lib, 1);
    // Emptied again so that the count below covers just the fill of the region tab.
    report().clear();
    LibTab(UITaskLibDlg::kTabRegion);
    // Tasks 1 and 3 share map P1 and so folder R1. The map of task 4 has no region, which leaves
    // the task out of the tree.
    EXPECT_EQ((std::vector<std::string>{"R1:First(1),Broken(1)", "R2:Second(1)"}), Tree(lib->m_pLocalView));
    const std::vector<std::string> lines = report().lines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.find("无效的任务4发起人地图[Nowhere],返回区域为-1") != std::string::npos;
              })) << "once per fill" << ::testing::PrintToString(lines);
    EXPECT_EQ(1, lib->m_nCurTaskId) << "the table's lowest id";
    lib->ShowTask(2);
    lib->OnCtrlNotify(1, UITaskLibDlg::kPrevId, lib->m_pPrevBtn);
    TreeNode* selected = lib->m_pLocalView->GetSelectedNode();
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(1, selected->data);
    EXPECT_EQ(1, selected->parent->expanded);
    EXPECT_EQ(1, lib->m_nCurTaskId) << "set by the tree's report";
    // A predecessor in no folder: tab 0 becomes current.
    lib->m_pLocalView->DeleteAll();
    // The last click made task 1 current, so task 2 is shown again to give the button its
    // predecessor.
    lib->ShowTask(2);
    lib->OnCtrlNotify(1, UITaskLibDlg::kPrevId, lib->m_pPrevBtn);
    EXPECT_EQ(UITaskLibDlg::kTabCurrent, lib->m_pTab->GetCurSel());
}

TEST_F(TaskLibDlgTest, ShowingALibraryTaskLeavesTheDialogsSubTaskColours) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "A", 1, 0, -1, -1, 1500000, 0, 0, 0)});
    WriteRows("phasetask.csv", {Phase(1, "P1")});
    WriteRows("PrizeItems.csv", {{"99", "1001", "1", "0"}});
    Make({1});
    // A copy, not a reference: Patterns is static, and a reference could follow the very change
    // this test looks for.
    const std::vector<STaskDescPattern> before = CRixRtfCtrlWnd::Patterns();
    ASSERT_FALSE(before.empty());
    lib->ShowTask(1);
    EXPECT_EQ((std::vector<std::string>{"{FFFF}STR_MONEY{F800} x1000000++"}), Lines(lib->m_pReward))
        << "no heading line";
    ASSERT_EQ(before.size(), CRixRtfCtrlWnd::Patterns().size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].colour, CRixRtfCtrlWnd::Patterns()[i].colour);
}

}  // namespace
