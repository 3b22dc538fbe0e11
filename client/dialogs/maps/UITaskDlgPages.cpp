// The task dialog's pages: the lists and trees of the logged tasks.
#include <algorithm>
#include <cstdio>

#include "client/data/CIDParseTool.h"
#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/TaskLog.h"
#include "client/data/TaskTables.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/maps/TaskTreeCtrl.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/maps/UITaskLibDlg.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsTabCtrl.h"

// Fills the dialog's lists and trees from the task log and passes the chosen task on to the panes.
// Logged ids are looked up in the game tables, rows and nodes are made from the records found, and
// a selection leads back to a task id for ShowTaskDetail and RefreshSubTaskFromGTask. OnTabChanged
// and OnTasksChanged choose the refresh by the open tab. Refreshes empty their control before
// filling it, so they can be repeated. The instant tab works from its own task list instead of the
// log.
std::string TaskRowText(const SMainTaskInfo& task) {
    char text[512];
    // A task "Hunt" with levels 5 and 10 gives "Hunt(5-10)"; with 5 and 5, or 5 and 0, it gives
    // "Hunt(5)".
    if (task.minLevel < task.maxLevel)
        std::snprintf(text, sizeof text, "%s(%d-%d)", task.name, task.minLevel, task.maxLevel);
    else
        std::snprintf(text, sizeof text, "%s(%d)", task.name, task.minLevel);
    return text;
}

void SortTasksByOrder(std::vector<const SMainTaskInfo*>* tasks) {
    // Keys are compared as unsigned, so a negative key goes last: -1 counts as 4294967295.
    std::stable_sort(tasks->begin(), tasks->end(),
                     [](const SMainTaskInfo* a, const SMainTaskInfo* b) { return uint32_t(a->orderKey) < uint32_t(b->orderKey); });
}

namespace {

// Null when there is no log, no tables, a negative id or no record, so callers need just one test.
const SMainTaskInfo* MainTaskOf(TaskLog* log, int id) {
    CIDParseTool* tables = log ? log->GetTables() : nullptr;
    return tables && id >= 0 ? tables->GetMainTask(id) : nullptr;
}

// The main tasks of the logged ids, in log order.
std::vector<const SMainTaskInfo*> LoggedTasks(TaskLog* log) {
    // Ids without a record are left out, so callers may dereference the pointers without a test.
    std::vector<const SMainTaskInfo*> tasks;
    for (int i = 0; i < int(log->m_Tasks.size()); ++i)
        if (const SMainTaskInfo* t = MainTaskOf(log, log->GetTaskIdAt(i)))
            tasks.push_back(t);
    return tasks;
}

}  // namespace

void UITaskDlg::ClearPanes() {
    if (m_pTaskRtf)
        m_pTaskRtf->DeleteAllRows();
    if (m_pSubTask)
        m_pSubTask->DeleteAllRows();
}

// Leaves the controls empty and the first row current; controls that were not made are passed
// over, so it can run on a partly built dialog.
void UITaskDlg::ClearAll() {
    if (m_pAllList)
        m_pAllList->ResetContent();
    if (m_pStoryList)
        m_pStoryList->ResetContent();
    ClearPanes();
    if (m_pRegionTree)
        m_pRegionTree->DeleteAll();
    if (m_pSpecialTree)
        m_pSpecialTree->DeleteAll();
    m_nCurRow = 0;
    if (UITaskLibDlg* library = Library())
        library->ClearFilled();
    if (m_pTab)
        m_pTab->SelectTab(kTabAll);
}

// The instant tab falls to the default and does nothing here, since its rows do not come from the
// log; OnTasksChanged handles that tab itself.
void UITaskDlg::OnTaskListChanged() {
    switch (CurrentTab()) {
    case kTabAll: RefreshAllTab(); break;
    case kTabStory: RefreshStoryTab(); break;
    case kTabRegion: RefreshRegionTab(); break;
    case kTabSpecial: RefreshSpecialTab(); break;
    default: break;
    }
}

void UITaskDlg::RefreshCurrentTab(int index) {
    if (index < 0)
        return;
    // The index serves just as a sign that a task was removed. The panes are emptied first because
    // they may show that task, and a refresh that finds nothing to show does not empty them
    // itself.
    ClearPanes();
    OnTaskListChanged();
}

void UITaskDlg::OnTasksChanged() {
    if (CurrentTab() == kTabInstant) {
        RefreshTaskList();
        return;
    }
    OnTaskListChanged();
}

void UITaskDlg::FillAllList() {
    if (!m_pAllList || !m_pTasks)
        return;
    m_pAllList->ResetContent();
    for (const SMainTaskInfo* t : LoggedTasks(m_pTasks))
        m_pAllList->InsertItem(TaskRowText(*t).c_str(), 200);
    // The current row goes back to 0 along with the scroll position, because RefreshAllTab reads
    // m_nCurRow next to pick the task to show.
    m_nCurRow = 0;
    m_pAllList->SetScrollPos(0);
}

void UITaskDlg::RefreshAllTab() {
    FillAllList();
    if (!m_pTasks)
        return;
    const int id = m_pTasks->GetTaskIdAt(m_nCurRow);
    // An id of -1 means the log has no task at this row; the panes then keep what they had.
    if (id != -1) {
        ShowTaskDetail(id);
        RefreshSubTaskFromGTask(id);
    }
}

void UITaskDlg::OnTaskListSelect() {
    if (!m_pAllList || !m_pTasks)
        return;
    if (m_pAllList->GetCount() == 0) {
        ClearPanes();
        return;
    }
    const int row = m_pAllList->GetCurSel();
    // Choosing the shown row again changes nothing, so the text keeps its scroll position.
    if (row == m_nCurRow)
        return;
    m_nCurRow = row;
    const int id = m_pTasks->GetTaskIdAt(row);
    if (id == -1)
        return;
    ShowTaskDetail(id);
    RefreshSubTaskFromGTask(id);
    // The new task's text starts at its top instead of where the last one was scrolled to.
    m_pTaskRtf->SetTopLine(0);
    m_pSubTask->SetTopLine(0);
}

void UITaskDlg::RefreshStoryTab() {
    if (!m_pStoryList || !m_pTasks)
        return;
    // Must come before m_StoryList is read, as the rows below are taken from it.
    m_pTasks->RebuildOrderedList();
    m_pStoryList->ResetContent();
    std::vector<const SMainTaskInfo*> tasks;
    for (int32_t id : m_pTasks->m_StoryList)
        if (const SMainTaskInfo* t = MainTaskOf(m_pTasks, id))
            tasks.push_back(t);
    SortTasksByOrder(&tasks);
    for (const SMainTaskInfo* t : tasks)
        m_pStoryList->InsertItem(TaskRowText(*t).c_str(), 200);
    if (m_pStoryList->GetCount() > 0)
        ShowStorySelection();
}

void UITaskDlg::ShowStorySelection() {
    if (!m_pStoryList || !m_pTasks)
        return;
    if (m_pStoryList->GetCount() == 0) {
        ClearPanes();
        return;
    }
    // The row is a place in the story list.
    const int row = m_pStoryList->GetCurSel();
    const int id = row >= 0 && size_t(row) < m_pTasks->m_StoryList.size() ? m_pTasks->m_StoryList[size_t(row)] : -1;
    if (id != -1) {
        ShowTaskDetail(id);
        RefreshSubTaskFromGTask(id);
    }
}

void UITaskDlg::RefreshRegionTab() {
    if (!m_pRegionTree || !m_pTasks)
        return;
    // The tree is emptied before the early return, so an empty log leaves an empty tree.
    m_pRegionTree->DeleteAll();
    CIDParseTool* tables = m_pTasks->GetTables();
    if (m_pTasks->m_Tasks.empty() || !tables)
        return;
    std::vector<TreeNode*> folders;
    for (int p = 0; p < tables->GetRegionCount(); ++p) {
        const SRegionIndexEntry* region = tables->GetRegion(p);
        // A folder is made even for a region without a record, with an empty name, so that a
        // folder's place in the vector stays equal to its region index.
        folders.push_back(TaskTreeNode::Create(m_pRegionTree->GetRoot(), kFolderColour,
                                               region ? region->name : std::string(), -1, p));
    }
    std::vector<const SMainTaskInfo*> tasks = LoggedTasks(m_pTasks);
    // Sorting before the nodes are made gives the tasks within a folder their order, as nodes are
    // created in this sequence.
    SortTasksByOrder(&tasks);
    for (const SMainTaskInfo* t : tasks) {
        const SPhaseTaskInfo* phase = tables->GetPhaseTask(t->id, 0);
        if (!phase)
            continue;
        // The task's region is the place named in its phase 0. A place that matches no region
        // gives -1 and the task gets no node.
        const int r = tables->GetRegionIndex(phase->place.c_str());
        if (r != -1 && r >= 0 && size_t(r) < folders.size() && folders[size_t(r)])
            TaskTreeNode::Create(folders[size_t(r)], 0xFFFF, TaskRowText(*t), t->id, r);
    }
    // Folders are made before it is known which ones receive tasks, so the unused ones go at the
    // end.
    m_pRegionTree->RemoveEmptyFolders();
}

void UITaskDlg::RefreshSpecialTab() {
    if (!m_pSpecialTree || !m_pTasks)
        return;
    m_pSpecialTree->DeleteAll();
    CIDParseTool* tables = m_pTasks->GetTables();
    if (m_pTasks->m_Tasks.empty() || !tables)
        return;
    // Folders by group index; indexes no group names stay empty.
    std::vector<TreeNode*> folders;
    for (int p = 0; p < tables->GetSpecTaskCount(); ++p) {
        const SSpecTaskIndexEntry* group = tables->GetSpecTask(p);
        if (!group || group->index < 0)
            continue;
        // Group indexes may have gaps and come in any order. With two slots and a group of index 4
        // the vector grows to five, and slots 2 and 3 stay null until a group claims them; the
        // null test below relies on this.
        if (folders.size() < size_t(group->index) + 1)
            folders.resize(size_t(group->index) + 1, nullptr);
        folders[size_t(group->index)] =
            TaskTreeNode::Create(m_pSpecialTree->GetRoot(), kFolderColour, group->name, -1, group->index);
    }
    std::vector<const SMainTaskInfo*> tasks;
    for (const SMainTaskInfo* t : LoggedTasks(m_pTasks))
        if (t->specialCategory != -1)
            tasks.push_back(t);
    SortTasksByOrder(&tasks);
    for (const SMainTaskInfo* t : tasks) {
        const int g = t->specialCategory;
        if (g >= 0 && size_t(g) < folders.size() && folders[size_t(g)])
            TaskTreeNode::Create(folders[size_t(g)], 0xFFFF, TaskRowText(*t), t->id, g);
    }
    m_pSpecialTree->RemoveEmptyFolders();
}

void UITaskDlg::ShowTreeSelection(TaskTreeCtrl* tree) {
    if (!tree)
        return;
    const TreeNode* node = tree->GetSelectedNode();
    if (!node) {
        ClearPanes();
        return;
    }
    // Folders are created with -1 in place of a task id. Selecting one leaves the panes on the
    // last shown task.
    if (node->data == -1)
        return;
    ShowTaskDetail(node->data);
    RefreshSubTaskFromGTask(node->data);
}

void UITaskDlg::OnTabChanged() {
    // Dropping is allowed again on each tab change, and the instant case below takes it back.
    if (m_pDropBtn)
        m_pDropBtn->Enable(1);
    ClearPanes();
    switch (CurrentTab()) {
    case kTabAll: RefreshAllTab(); break;
    case kTabStory: RefreshStoryTab(); break;
    case kTabRegion: RefreshRegionTab(); break;
    case kTabSpecial: RefreshSpecialTab(); break;
    case kTabInstant:
        if (m_pDropBtn)
            m_pDropBtn->Enable(0);
        // The flag is kept in the log, so coming back to this tab does not ask again while it is
        // set. The list is drawn from what is already held, and a later change redraws it through
        // OnTasksChanged.
        if (m_pTasks && !m_pTasks->InstantListRequested()) {
            RequestInstantTaskList();
            m_pTasks->SetInstantListRequested(true);
        }
        RefreshTaskList();
        break;
    default: break;
    }
}
