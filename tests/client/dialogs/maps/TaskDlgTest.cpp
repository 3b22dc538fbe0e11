// The task log window over small task tables: rows, pages and trees, the
// text pane with its rewards and prize tooltips, the sub tasks, the
// instant tasks and their time, the requests, and how it and the library
// stand in for each other. Frames go through DumpFrame.
#include "tests/client/dialogs/maps/TaskDlgFixture.h"

namespace {

using namespace tasktest;

// Equal levels and a maximum of 0 both give one number, while 10 to 20 gives "(10-20)". Key 3 puts
// B first; A and C share key 5 and keep the order they were logged in.
TEST_F(TaskDlgTest, RowsShowTheLevelsAndFollowTheOrderKeyInEveryListAndTree) {
    const std::string longName(40, 'n');
    WriteRows("MainTask.csv", {MainTask(1, 10, 20, "A", 5, 1, 0), MainTask(2, 10, 10, "B", 3, 1, 0),
                               MainTask(3, 10, 0, "C", 5, 1, 0)});
    WriteRows("phasetask.csv", {Phase(1, "P1"), Phase(2, "P1"), Phase(3, "P1")});
    Make({1, 3, 2});
    const std::vector<std::string> want = {"B(10)", "A(10-20)", "C(10)"};
    Tab(UITaskDlg::kTabAll);
    EXPECT_EQ(want, Rows(dlg->m_pAllList));
    Tab(UITaskDlg::kTabStory);
    EXPECT_EQ(want, Rows(dlg->m_pStoryList));
    Tab(UITaskDlg::kTabRegion);
    EXPECT_EQ(std::vector<std::string>{"R1:B(10),A(10-20),C(10)"}, Tree(dlg->m_pRegionTree));
    Tab(UITaskDlg::kTabSpecial);
    EXPECT_EQ(std::vector<std::string>{"G0:B(10),A(10-20),C(10)"}, Tree(dlg->m_pSpecialTree));
    // A folder carries -1 where a task carries its id, which is how the two kinds of node are told
    // apart. B comes first by its order key, so the first child holds id 2.
    for (TreeNode* f = dlg->m_pSpecialTree->GetRoot()->firstChild; f; f = f->next) {
        EXPECT_EQ(0xFF12u, f->colour);
        EXPECT_EQ(-1, f->data);
        EXPECT_EQ(0, f->data2);
        EXPECT_EQ(0xFFFFu, f->firstChild->colour);
        EXPECT_EQ(2, f->firstChild->data) << "the task id";
        EXPECT_EQ(0, f->firstChild->data2) << "the group";
    }
    UITaskDlg::Show(dlg, 1);
    // The log window is the one on screen, so the library's OnShow is called by hand before its
    // lists are read.
    lib->OnShow(1);
    EXPECT_EQ(want, Rows(lib->m_pCurrentView));
    LibTab(UITaskLibDlg::kTabStory);
    EXPECT_EQ(want, Rows(lib->m_pStoryView));
    LibTab(UITaskLibDlg::kTabRegion);
    EXPECT_EQ(std::vector<std::string>{"R1:B(10),A(10-20),C(10)"}, Tree(lib->m_pLocalView));

    SMainTaskInfo named;
    // Fills all but the last byte, which stays as the terminator, to get the longest name the
    // field can hold.
    std::fill(std::begin(named.name), std::end(named.name) - 1, 'x');
    named.minLevel = 1000000000;
    named.maxLevel = 2000000000;
    EXPECT_EQ(std::string(32, 'x') + "(1000000000-2000000000)", TaskRowText(named));
    // The longest row is 32 characters of name and 23 of levels, "(1000000000-2000000000)", 55 in
    // all and far below the limit.
    EXPECT_LE(TaskRowText(named).size(), 511u);
}

TEST_F(TaskDlgTest, TheTreesKeepASecondValueAndAnEmptyRoot) {
    Make({});
    // The casts bring four trees from two windows to their common base, so that one loop can check
    // them.
    for (TaskTreeCtrl* tree : {static_cast<TaskTreeCtrl*>(dlg->m_pRegionTree),
                               static_cast<TaskTreeCtrl*>(dlg->m_pSpecialTree),
                               static_cast<TaskTreeCtrl*>(lib->m_pLocalView),
                               static_cast<TaskTreeCtrl*>(lib->m_pSpecialView)}) {
        EXPECT_EQ(-1, tree->GetRoot()->data);
        // The root has -1 in both values, unlike a special folder, whose second value is its
        // group.
        EXPECT_EQ(-1, tree->GetRoot()->data2);
        EXPECT_EQ(0xFFFFu, tree->GetRoot()->colour);
        EXPECT_NE(-1, tree->GetImage(0)) << "the closed folder";
        EXPECT_NE(-1, tree->GetImage(1)) << "the open folder";
        EXPECT_EQ(-1, tree->GetImage(2)) << "no page picture";
    }
    TaskTreeNodeDesc d;
    d.data = 7;
    d.data2 = 9;
    d.text = "t";
    TreeNode* node = TaskTreeNode::Create(dlg->m_pRegionTree->GetRoot(), d);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(7, node->data);
    EXPECT_EQ(9, node->data2);
    // A new node starts closed, so its children stay hidden until SetExpanded.
    EXPECT_EQ(0, node->expanded);
}

TEST_F(TaskDlgTest, ATaskRowShowsNoIconEvenWhenSelected) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "A", 1)});
    WriteRows("phasetask.csv", {Phase(1, "P1")});
    Make({1});
    UITaskDlg::Show(dlg, 1);
    Tab(UITaskDlg::kTabRegion);
    TreeNode* folder = dlg->m_pRegionTree->GetRoot()->firstChild;
    ASSERT_NE(nullptr, folder);
    const ekRect& r = dlg->m_pRegionTree->m_tWndRect;
    Render(300);
    Render();
    // The picture is 16 by 16 and sits at the left of the row, so 8 pixels in and down is its
    // middle.
    EXPECT_EQ(uitest::kRed, Pixel(r.left + 8, r.top + 8)) << "the closed folder";
    TaskTreeNode::SetExpanded(folder, 1);
    // The task is selected as well as visible, since selection is the state in which a tree might
    // swap in another picture.
    dlg->m_pRegionTree->SelectNode(folder->firstChild);
    Render();
    EXPECT_EQ(uitest::kGreen, Pixel(r.left + 8, r.top + 8)) << "the open folder";
    // The task is one indent to the right and one row below its folder; adding 8 again gives the
    // middle of where its picture would be.
    const int x = r.left + TreeCtrl::kIndent + 8, y = r.top + TreeCtrl::kRowHeight + 8;
    EXPECT_NE(uitest::kRed, Pixel(x, y));
    EXPECT_NE(uitest::kGreen, Pixel(x, y));
    DumpFrame();
}

// The log is empty, so each tree gets one folder made by hand. The window and the id together have
// to name the tree, because all four send the same code.
TEST_F(TaskDlgTest, EveryTreeReportsItsSelectionWithItsOwnId) {
    Make({});
    manager.reports.clear();
    struct Case {
        TaskTreeCtrl* tree;
        wsDialogBase* window;
        int id;
    } cases[] = {{dlg->m_pRegionTree, dlg, 752}, {dlg->m_pSpecialTree, dlg, 753},
                 {lib->m_pLocalView, lib, 654}, {lib->m_pSpecialView, lib, 655}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TaskTreeNodeDesc d;
        d.text = "f";
        TreeNode* folder = TaskTreeNode::Create(c.tree->GetRoot(), d);
        // Cleared once more after the folder is made, so that the count below covers the two
        // selections and nothing else.
        manager.reports.clear();
        c.tree->SelectNode(folder);
        // Clearing the selection has to report too, because the window empties its panes on that
        // report.
        c.tree->SelectNode(nullptr);
        ASSERT_EQ(2u, manager.reports.size()) << "also when cleared";
        for (const Manager::Report& r : manager.reports) {
            EXPECT_EQ(c.window, r.dialog);
            EXPECT_EQ(3, r.code);
            EXPECT_EQ(c.id, r.id);
        }
    }
}

TEST_F(TaskDlgTest, AnEmptyFolderRemovedWhileHoveredLeavesNoPointer) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "A", 1)});
    WriteRows("phasetask.csv", {Phase(1, "P1")});
    Make({1});
    UITaskDlg::Show(dlg, 1);
    Tab(UITaskDlg::kTabRegion);
    // Every region's folder is made, then the empty ones removed: the
    // hovered and the selected one among them.
    TaskTreeCtrl* tree = dlg->m_pRegionTree;
    // Replaces the filled tree with one childless folder, which is the kind RemoveEmptyFolders
    // takes away.
    tree->DeleteAll();
    TaskTreeNodeDesc d;
    d.text = "empty";
    TreeNode* empty = TaskTreeNode::Create(tree->GetRoot(), d);
    // The node needs its place on screen before the mouse can find it.
    tree->Layout();
    Move(tree->m_tWndRect.left + 30, tree->m_tWndRect.top + 8);
    ASSERT_EQ(empty, tree->GetHoveredNode());
    // The same node is now both hovered and selected, so its removal has to reset both pointers.
    tree->SelectNode(empty);
    tree->RemoveEmptyFolders();
    EXPECT_EQ(nullptr, tree->GetRoot()->firstChild);
    EXPECT_EQ(nullptr, tree->GetHoveredNode());
    EXPECT_EQ(nullptr, tree->GetSelectedNode());
    // Drawing once more would touch the deleted node if the tree still held it.
    Render();
}

// The two pages leave out different tasks. B has no phase and C an unknown place, so the region
// page drops both. C has group 1 and stays on the special page, where B's group 5 and D's group -1
// match no folder.
TEST_F(TaskDlgTest, PagesLeaveOutTasksWithoutAPhaseOrARegionAndGroupsPastTheFolders) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "A", 1, 0, 0), MainTask(2, 1, 1, "B", 2, 0, 5),
                               MainTask(3, 1, 1, "C", 3, 0, 1), MainTask(4, 1, 1, "D", 4)});
    WriteRows("phasetask.csv", {Phase(1, "P2"), Phase(3, "Nowhere"), Phase(4, "P0")});
    Make({1, 2, 3, 4});
    Tab(UITaskDlg::kTabRegion);
    EXPECT_EQ((std::vector<std::string>{"R0:D(1)", "R2:A(1)"}), Tree(dlg->m_pRegionTree))
        << "2 has no phase 0, 3 no region; R1 got nothing";
    Tab(UITaskDlg::kTabSpecial);
    EXPECT_EQ((std::vector<std::string>{"G0:A(1)", "G1:C(1)"}), Tree(dlg->m_pSpecialTree)) << "group 5 has no folder";

    // A folder chosen keeps the text shown; a task node shows its own.
    TreeNode* folder = dlg->m_pSpecialTree->GetRoot()->firstChild;
    dlg->m_pSpecialTree->SelectNode(folder->firstChild);
    EXPECT_EQ(1, dlg->m_nCurTaskId);
    // Taken while task A is shown, to prove below that choosing its folder changes nothing.
    const std::vector<std::string> shown = Lines(dlg->m_pTaskRtf);
    ASSERT_FALSE(shown.empty());
    // A folder has no task id of its own, so the pane and the current task stay as they were.
    dlg->m_pSpecialTree->SelectNode(folder);
    EXPECT_EQ(shown, Lines(dlg->m_pTaskRtf));
    EXPECT_EQ(1, dlg->m_nCurTaskId);
    dlg->m_pSpecialTree->SelectNode(nullptr);
    EXPECT_TRUE(Lines(dlg->m_pTaskRtf).empty()) << "no selection clears the panes";
}

// A reward of zero gets no line, and with no reward at all the heading goes too. Money above
// 1000000 is cut to that figure, marked "++" and turned red: 1500000 reads " x1000000++", while
// exactly 1000000 reads as a plain amount. A negative potential is not zero, so it is listed.
TEST_F(TaskDlgTest, TheTextPaneNamesTheReporterThePlaceAndTheRewards) {
    struct Case {
        const char* name;
        int money, exp, potential, kind;
        std::vector<std::string> rewards;
    } cases[] = {
        {"money over the cap", 1500000, 0, 0, 0, {"{FFB2}STR_REWARD", "{FFFF}STR_MONEY{F800} x1000000++"}},
        {"money at the cap", 1000000, 0, 0, 0, {"{FFB2}STR_REWARD", "{FFFF}STR_MONEY{FFE0} x1000000"}},
        {"experience", 0, 30, 0, 0, {"{FFB2}STR_REWARD", "{FFFF}STR_EXP{FFE0} x30"}},
        {"a negative potential", 0, 0, -5, 0, {"{FFB2}STR_REWARD", "{FFFF}STR_SP{FFE0} x-5"}},
        {"nothing", 0, 0, 0, 0, {}},
    };
    std::vector<Columns> rows;
    std::vector<Columns> phases;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(MainTask(i + 1, 1, 1, "T", i, 0, -1, -1, cases[i].money, cases[i].exp, cases[i].potential,
                                cases[i].kind));
        phases.push_back(Phase(i + 1, "P1", "Rep", 7, 8));
    }
    WriteRows("MainTask.csv", rows);
    WriteRows("phasetask.csv", phases);
    // The row belongs to 99, which is none of the five tasks, so no item lines mix with the
    // rewards under test.
    WriteRows("PrizeItems.csv", {{"99", "1001", "1", "0"}});
    Make({1, 2, 3, 4, 5});
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        dlg->ShowTaskDetail(i + 1);
        // These four lines are the same for each case but for the number in the description; the
        // rewards follow them.
        std::vector<std::string> want = {"{FFB2}STR_REP_MAN{FC7F}Rep",
                                         "{FFB2}STR_ADDR{061F}Town{FFFF}({FFE0}7,8{FFFF})", "{FFB2}STR_DESC",
                                         "{FFFF}Desc" + std::to_string(i + 1)};
        want.insert(want.end(), cases[i].rewards.begin(), cases[i].rewards.end());
        EXPECT_EQ(want, Lines(dlg->m_pTaskRtf));
    }
    // Nothing is logged under 42, yet the current id moves to it, so m_nCurTaskId alone does not
    // prove that a log entry exists.
    dlg->ShowTaskDetail(42);
    EXPECT_EQ(42, dlg->m_nCurTaskId) << "set also for a task not logged";
}

// Kind 257 lets the player choose and 258 gives everything, and each has its own heading. With one
// item there is nothing to choose, so task 1 gets the plain reward heading in spite of its kind.
TEST_F(TaskDlgTest, PrizesLieTwoToALineWithOneTipRecordEach) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "One", 1, 0, -1, -1, 0, 0, 0, 257),
                               MainTask(2, 1, 1, "All", 2, 0, -1, -1, 0, 0, 0, 258),
                               MainTask(3, 1, 1, "Three", 3, 0, -1, -1, 0, 0, 0, 257)});
    WriteRows("phasetask.csv", {Phase(1, "P1"), Phase(2, "P1"), Phase(3, "P1")});
    WriteRows("ItemLib.csv", {tooltiptest::ItemRow(1001, 257, "Sword", {{14, "sword"}})});
    WriteRows("PrizeItems.csv", {{"1", "1001", "1", "0"}, {"2", "1001", "2", "0"}, {"3", "1001", "1", "0"},
                                 {"3", "1001", "2", "0"}, {"3", "1001", "3", "0"}});
    WriteRows("PrizeItemProp.csv", {{"1", "1001", "1", "10", "0", "0", "0", "0", "0"},
                                    {"2", "1001", "1", "10", "0", "0", "0", "0", "0"},
                                    {"3", "1001", "1", "10", "0", "0", "0", "0", "0"}});
    Make({1, 2, 3});
    // Returns the last n lines, or all of them when there are fewer, so that a short pane fails
    // the comparison instead of reading before its start.
    auto tail = [&](size_t n) {
        const std::vector<std::string> lines = Lines(dlg->m_pTaskRtf);
        return std::vector<std::string>(lines.end() - long(std::min(n, lines.size())), lines.end());
    };
    dlg->ShowTaskDetail(1);
    EXPECT_EQ((std::vector<std::string>{"{FFB2}STR_REWARD", "[0]{FFE0} x 1       "}), tail(2))
        << "one prize to choose has no choice line";
    dlg->ShowTaskDetail(2);
    EXPECT_EQ((std::vector<std::string>{"{FFB2}STR_CAN_GET_ITEM", "[0]{FFE0} x 2       "}), tail(2));
    // Showing the task again must rebuild its tip records, not add to them; otherwise there would
    // be six.
    for (int twice = 0; twice < 2; ++twice) dlg->ShowTaskDetail(3);
    // Three prizes take two lines, two on the first and one on the second. The trailing blanks are
    // part of the text and count in the comparison.
    EXPECT_EQ((std::vector<std::string>{"{FFB2}STR_SEL_LIST_ITEM", "[0]{FFE0} x 1       [1]{FFE0} x 2       ",
                                        "[2]{FFE0} x 3       "}),
              tail(3));
    const STaskLogEntry* entry = log.FindTask(3);
    ASSERT_EQ(3u, entry->m_PrizeTips.size()) << "showing it twice keeps one record per item";
    for (int k = 0; k < 3; ++k) {
        // The number in an image cell is the index of its tip record, so [1] on the pane leads to
        // m_PrizeTips[1].
        EXPECT_EQ(k, entry->m_PrizeTips[size_t(k)].m_nIndex);
        EXPECT_EQ(1001, entry->m_PrizeTips[size_t(k)].m_nItemId);
        EXPECT_FALSE(entry->m_PrizeTips[size_t(k)].m_Items.empty());
    }

    // The tip of the cell under the mouse, 10 pixels past the cursor.
    UITaskDlg::Show(dlg, 1);
    Render(300);
    Render();
    const ekRect& pane = dlg->m_pTaskRtf->m_tWndRect;
    int cellX = -1, cellY = -1;
    // Scans the pane pixel by pixel for the first point over image 1. The break leaves the inner
    // loop, and the test on cellX then ends the outer one. Picking the second image proves that
    // the index is read and not taken as 0.
    for (int y = pane.top; y < pane.bottom && cellX < 0; ++y)
        for (int x = pane.left; x < pane.right; ++x)
            if (SRtfCellData* cell = dlg->m_pTaskRtf->FindCellAt(x, y)) {
                int32_t k = -1;
                std::memcpy(&k, cell->bytes.get(), 4);
                if (k == 1) {
                    cellX = x;
                    cellY = y;
                    break;
                }
            }
    ASSERT_GE(cellX, 0);
    // The cursor has to be in place first, because the notification itself carries no position.
    Move(cellX, cellY);
    dlg->OnCtrlNotify(wsRtfWnd::kNotifyMove, UITaskDlg::kTextId, dlg->m_pTaskRtf);
    EXPECT_TRUE(desc->IsVisible());
    EXPECT_EQ(cellX + 10, desc->m_tWndRect.left);
    EXPECT_EQ(cellY + 10, desc->m_tWndRect.top);
    dlg->OnCtrlNotify(wsRtfWnd::kNotifyLeave, UITaskDlg::kTextId, dlg->m_pTaskRtf);
    EXPECT_FALSE(desc->IsVisible());
}

// A started sub task shows its running text and a finished one its done text, so node 0 gives
// "run0" and node 1 gives "done1".
TEST_F(TaskDlgTest, SubTasksAreDrawnByStateAndAShortListIsLogged) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 1, "A", 1)});
    WriteRows("phasetask.csv", {Phase(1, "P1")});
    WriteRows("SubTask.csv", {{"1", "0", "0", "run0", "done0"}, {"1", "0", "1", "run1", "done1"}});
    Make({1});
    STaskState state;
    state.m_nTaskId = 1;
    // The count says three, while two nodes are held and SubTask.csv has two rows. This mismatch
    // leads to the report checked at the end.
    state.m_btNodeCount = 3;
    state.m_Nodes = {SSubTaskNode{SSubTaskNode::kStarted, 0, 0}, SSubTaskNode{SSubTaskNode::kDone, 1, 0}};
    // Put straight into the log, where the window looks the state up by task id and 0; no packet
    // is needed.
    log.m_States[TaskLog::StateKey(1, 0)] = state;
    // Drops what loading and making the windows reported, leaving the messages of the refresh.
    report().clear();
    dlg->RefreshSubTaskFromGTask(1);
    const std::vector<std::string> lines = Lines(dlg->m_pSubTask);
    ASSERT_FALSE(lines.empty());
    std::string all;
    // Joined into one string, so a text is found whatever line it is on and whatever colour code
    // precedes it.
    for (const std::string& l : lines) all += l + "|";
    EXPECT_NE(std::string::npos, all.find("run0"));
    EXPECT_NE(std::string::npos, all.find("done1"));
    // One row for each node held, not for the count of three.
    EXPECT_EQ(2, dlg->m_pSubTask->GetRowCount());
    EXPECT_TRUE(report().has("RefreshSubTaskFromGTask():Subtask not found in client:TaskID = 1,"
                             "Subtask Id(potential) = 1"))
        << ::testing::PrintToString(report().lines());
}

TEST_F(TaskDlgTest, RequestsCarryTheLeadAreaAndTheIds) {
    WriteRows("MainTask.csv", {MainTask(5, 1, 1, "A", 1)});
    WriteRows("phasetask.csv", {Phase(5, "P1")});
    Make({5});
    // No task is current yet, so the drop button must not open the confirm box.
    dlg->OnCtrlNotify(1, UITaskDlg::kDropId, dlg->m_pDropBtn);
    EXPECT_FALSE(dlg->ConfirmBox()->IsVisible()) << "nothing is shown yet";
    // Opening the page selects its first task, which makes 5 the current one without a click.
    Tab(UITaskDlg::kTabAll);
    ASSERT_EQ(5, dlg->m_nCurTaskId);
    dlg->OnCtrlNotify(1, UITaskDlg::kDropId, dlg->m_pDropBtn);
    ASSERT_TRUE(dlg->ConfirmBox()->IsVisible());
    // The box's answer is given to the manager directly. Cancel hides the box and sends nothing,
    // which the count of records below confirms.
    manager.OnDlgCommand(dlg->ConfirmBox(), 1, UIThrowAwayItem::kCancelId, nullptr);
    EXPECT_FALSE(dlg->ConfirmBox()->IsVisible());
    dlg->OnCtrlNotify(1, UITaskDlg::kDropId, dlg->m_pDropBtn);
    // OK goes through SendDropTask, which sends the request and empties the pane.
    manager.OnDlgCommand(dlg->ConfirmBox(), 1, UIThrowAwayItem::kOkId, nullptr);
    EXPECT_TRUE(Lines(dlg->m_pTaskRtf).empty());

    // Tab 4 twice asks for the instant list once per log load; a task's
    // details once.
    Tab(UITaskDlg::kTabInstant);
    EXPECT_FALSE(dlg->m_pDropBtn->m_bEnabled) << "no dropping on tab 4";
    Tab(UITaskDlg::kTabAll);
    EXPECT_TRUE(dlg->m_pDropBtn->m_bEnabled);
    Tab(UITaskDlg::kTabInstant);
    // A name and a description are enough for the list. The first refresh asks for the details of
    // 77 and the second must not ask again.
    log.m_InstantTasks.Tasks().emplace_back(77, "Quick", "Go");
    dlg->RefreshTaskList();
    dlg->RefreshTaskList();
    const std::vector<testserver::Record> sent = Requests();
    // The whole traffic of the test in order. Each body starts with the four-byte lead area, here
    // 0, and the id follows where there is one.
    const std::vector<testserver::Record> want = {
        {PacketType::KELGP_C_TYPE_DROPTASK, U32(0) + U32(5)},
        {PacketType::KELGP_C_TYPE_QUERYINSTANTTASKLIST, U32(0)},
        {PacketType::KELGP_C_TYPE_QUERYINSTANTTASK, U32(0) + U32(77)},
    };
    ASSERT_EQ(want.size(), sent.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].type, sent[i].type) << i;
        EXPECT_EQ(want[i].bytes, sent[i].bytes) << i;
    }
    // The log keeps this flag, so leaving and reopening the tab does not reset it; clearing it is
    // what allows a second query.
    log.SetInstantListRequested(false);  // as a task list record does
    Tab(UITaskDlg::kTabInstant);
    // The earlier records were already taken by Requests(), so one means one new query.
    EXPECT_EQ(1u, Sent(PacketType::KELGP_C_TYPE_QUERYINSTANTTASKLIST).size());
}

TEST_F(TaskDlgTest, InstantTasksShowTheirLimitAndCountDownOncePerSecond) {
    Make({});
    // A reference to the log's own list, so changes made here are what the window reads.
    std::vector<SInstantTask>& tasks = log.m_InstantTasks.Tasks();
    tasks.emplace_back(1, "Known", "D1");
    tasks.emplace_back(2, "Free", "D2");
    // One hour, two minutes and five seconds in milliseconds, 3725000. Three different figures
    // show up any mix-up of the fields.
    tasks[0].m_nTime = (3600 + 2 * 60 + 5) * 1000;
    tasks[0].m_nFlag = 1;
    tasks[0].m_nStartTick = int32_t(ekGetTime());
    // -1 means no time limit, and gives the text without a countdown.
    tasks[1].m_nTime = -1;
    tasks[1].m_nStartTick = int32_t(ekGetTime());
    Tab(UITaskDlg::kTabInstant);
    // The task's text is the first paragraph and its time the second, so the time is the last line
    // once there are two rows. Any other count gives an empty string and fails the comparison.
    auto second = [&] {
        const std::vector<std::string> lines = Lines(dlg->m_pSubTask);
        return dlg->m_pSubTask->GetRowCount() == 2 && !lines.empty() ? lines.back() : std::string();
    };
    dlg->m_pInstantList->SetCurSel(1);
    dlg->OnCtrlNotify(1, UITaskDlg::kInstantListId, dlg->m_pInstantList);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_1", second());
    dlg->m_pInstantList->SetCurSel(0);
    dlg->OnCtrlNotify(1, UITaskDlg::kInstantListId, dlg->m_pInstantList);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_3 1 2 5", second()) << "the countdown follows the limit";
    // Showing the limit uses up the change mark, so later refreshes show the countdown alone.
    EXPECT_EQ(0, tasks[0].m_bChanged);

    // The limit's own text shows while the change is fresh.
    tasks[0].m_bChanged = 1;
    // A limit of 0 counts as run out, not as unlimited.
    tasks[0].m_nTime = 0;
    dlg->ShowInstantTaskState(tasks[0]);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_4", second());
    tasks[0].m_nTime = (3600 + 2 * 60 + 5) * 1000;
    tasks[0].m_bChanged = 1;
    tasks[0].m_nStartTick = int32_t(ekGetTime());
    dlg->m_pSubTask->DeleteAllRows();
    // Stands in for the task's text, so that the time again becomes the second row.
    dlg->m_pSubTask->AppendTaskText("x", 0);
    // Only the time's paragraph follows: check the text of the limit by
    // leaving the countdown nothing to add.
    const int32_t limit = tasks[0].m_nTime;
    // Moves the start back by the whole limit: the time gone equals 3725000 and nothing is left.
    tasks[0].m_nStartTick -= limit;  // already run out
    dlg->ShowInstantTaskState(tasks[0]);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_4", second());
    EXPECT_EQ(0, tasks[0].m_nTime) << "it stays at 0";

    // The refresh runs at most once a second, on tab 4 with a selection.
    tasks[0].m_nTime = 10000;
    tasks[0].m_nStartTick = int32_t(ekGetTime());
    // The pause between refreshes is counted from here, so the steps below do not depend on when
    // the window last refreshed.
    dlg->m_dwLastInstantRefresh = ekGetTime();
    // After 500 ms the second is not over, and the old text must stay.
    Advance(500);
    dlg->Update(16);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_4", second()) << "not yet";
    // 1100 ms have now passed, so the refresh runs. Of the 10000 ms, 8900 are left and shown as 9,
    // as the part of a second is not taken off.
    Advance(600);
    dlg->Update(16);
    EXPECT_EQ("{FFFF}STR_INSTANT_LEFTTIME_3 0 0 9", second());
    Tab(UITaskDlg::kTabAll);
    // Emptied first, so that a refresh on the wrong tab would show as a new row.
    dlg->m_pSubTask->DeleteAllRows();
    Advance(2000);
    dlg->Update(16);
    EXPECT_EQ(0, dlg->m_pSubTask->GetRowCount()) << "other tabs leave it alone";
}

TEST_F(TaskDlgTest, TheTwoWindowsStandInForEachOther) {
    Make({});
    sound.Publish();
    // Made again with the sound there.
    dlg->Destroy();
    // Destroy and Init make the child windows anew, so the library has to be asked for again; the
    // old pointer must not be used.
    ASSERT_EQ(1, dlg->Init(&log, &client, &mgr(), &manager, desc, &player));
    lib = dlg->Library();
    UIMapDesktop desktop;
    ASSERT_EQ(1, desktop.Create(&mgr(), 800, 600, &manager));
    dlg->m_pDesktop = &desktop;
    // Raised first, so that showing the window has something to clear.
    desktop.SetTaskAlert(1);
    UITaskDlg::Show(dlg, 1);
    EXPECT_EQ(0, desktop.m_pTask->m_bAlert) << "showing clears the task alert";
    EXPECT_TRUE(dlg->IsOpen());

    // "SwitchBtn": the library in this window's place, and back.
    mgr().MoveWindow(dlg, 40, 30, 533, 400, 0);
    dlg->OnCtrlNotify(1, UITaskDlg::kSwitchId, dlg->m_pSwitchBtn);
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_TRUE(lib->IsVisible());
    // The page says which window is in use: 1 for the log, 2 for the library. It outlasts closing,
    // and this is how Show finds the right one again.
    EXPECT_EQ(2, dlg->m_nPage);
    EXPECT_EQ(40, lib->m_tWndRect.left);
    EXPECT_EQ(30, lib->m_tWndRect.top);
    // Open means that either window is on screen, so it holds although this one is hidden.
    EXPECT_TRUE(dlg->IsOpen());
    UITaskDlg::Show(dlg, 0);
    EXPECT_FALSE(dlg->IsOpen());
    UITaskDlg::Show(dlg, 1);
    EXPECT_TRUE(lib->IsVisible()) << "the library was the one open";
    // A new place again, to see the position carried in the other direction too.
    mgr().MoveWindow(lib, 60, 50, 533, 400, 0);
    lib->OnCtrlNotify(1, UITaskLibDlg::kSwitchId, lib->m_pSwitchBtn);
    EXPECT_TRUE(dlg->IsVisible());
    EXPECT_FALSE(lib->IsVisible());
    EXPECT_EQ(1, dlg->m_nPage);
    EXPECT_EQ(60, dlg->m_tWndRect.left);
    EXPECT_EQ(50, dlg->m_tWndRect.top);

    // The close request acts as the close button: its sound, this window
    // hidden, the library left alone.
    mgr().ShowWindow(lib, 1);
    // Takes out the sounds of the steps so far, leaving the list empty for the close sound.
    sound.Take();
    EXPECT_EQ(1, dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_EQ(std::vector<std::string>{"sound\\8050101.wav"}, sound.Take());
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_TRUE(lib->IsVisible());
    lib->OnCtrlNotify(1, UITaskLibDlg::kCloseId, lib->m_pCloseBtn);
    EXPECT_FALSE(lib->IsVisible());
    // The desktop is a local of this test while the window lives until TearDown, so the window has
    // to let go of it before it is destroyed.
    dlg->m_pDesktop = nullptr;
    desktop.Destroy();
}

// The highest position is one less than the number of rows, held at 0 from below. No rows would
// otherwise give -1, and the two rows added here give 1.
TEST_F(TaskDlgTest, AnEmptyPaneGivesItsScrollBarNoNegativeRange) {
    Make({});
    TaskRtfScroll scroll(dlg->m_pTaskRtf);
    EXPECT_EQ(0, scroll.GetMaxScrollPos());
    dlg->m_pTaskRtf->InsertText(0, "a", 1, 0, 0xFFFF, -1);
    dlg->m_pTaskRtf->InsertText(0, "b", 1, 0, 0xFFFF, -1);
    EXPECT_EQ(1, scroll.GetMaxScrollPos());
}

TEST_F(TaskDlgTest, TheWindowsAreDrawn) {
    WriteRows("MainTask.csv", {MainTask(1, 1, 10, "A", 1, 0, -1, -1, 100, 10, 0, 0), MainTask(2, 1, 1, "B", 2)});
    WriteRows("phasetask.csv", {Phase(1, "P1"), Phase(2, "P1")});
    // Logged in reverse, so the order key has to put task 1 in the first row for the clicks below
    // to match.
    Make({2, 1});
    UITaskDlg::Show(dlg, 1);
    Tab(UITaskDlg::kTabAll);
    Render(300);
    Render();
    // A click on the second row shows its task.
    const ekRect& rows = dlg->m_pAllList->m_tWndRect;
    // Rows are 17 pixels high, and 8 more reaches the middle of one: 25 down is the second row,
    // index 1, which holds task 2.
    Click(rows.left + 30, rows.top + 17 + 8);
    EXPECT_EQ(2, dlg->m_nCurTaskId);
    EXPECT_EQ(1, dlg->m_pAllList->GetCurSel());
    // Back to the first row, so that the pixel checked next lies on the selected row.
    Click(rows.left + 30, rows.top + 8);
    EXPECT_EQ(1, dlg->m_nCurTaskId);
    Render();
    // Five pixels in and down is inside the first row, where the mask is drawn; black would mean
    // that nothing was painted there.
    EXPECT_NE(uitest::kBlack, Pixel(dlg->m_pAllList->m_tWndRect.left + 5, dlg->m_pAllList->m_tWndRect.top + 5))
        << "the selected row's mask";
    DumpFrame();
    // The library takes over the window's place, and the same point of its current list must be
    // painted too.
    dlg->OnCtrlNotify(1, UITaskDlg::kSwitchId, dlg->m_pSwitchBtn);
    Render(300);
    Render();
    EXPECT_NE(uitest::kBlack,
              Pixel(lib->m_pCurrentView->m_tWndRect.left + 5, lib->m_pCurrentView->m_tWndRect.top + 5));
    DumpFrame();
}

}  // namespace
