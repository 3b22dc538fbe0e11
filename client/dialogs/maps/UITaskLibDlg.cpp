/*
 * Runs a task browser window: five tabs list tasks from the shared tables, and the panes beside
 * them describe the chosen one. A Fill method turns table entries into list rows or tree nodes and
 * may set m_nCurTaskId; ShowTask then reads that task and its phase 0 and writes names, map, text
 * and rewards. OnCtrlNotify drives this for tabs, lists, trees and buttons. Tables and task log
 * are reached through m_pTaskDlg, so SetTaskDlg must have been called before a tab is filled, or
 * nothing is listed. ShowTask also leaves m_PrizeTips behind, from which OnRewardMouse takes the
 * hover tooltips.
 */
#include "client/dialogs/maps/UITaskLibDlg.h"

#include <cstdio>
#include <cstring>

#include "base/ekReport.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/ItemTooltip.h"
#include "client/data/TaskLog.h"
#include "client/data/TaskTables.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/TaskRtfWnd.h"
#include "client/dialogs/maps/TaskTreeCtrl.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr const char* kFolder = "UIGame\\UITask\\";
// Indexed by the kTab enum and passed on beside the pages array in OnCreate, so enum, stems and
// pages must keep the same order.
constexpr const char* kTabStems[UITaskLibDlg::kTabCount] = {"当前", "剧情", "可接受", "区域", "特殊"};

std::string Path(const std::string& name) { return kFolder + name; }

// A file name is folder, stem and state suffix joined: stem 关闭 with 正常.mgff gives
// UIGame\UITask\关闭正常.mgff. The joined strings are temporaries that live until the inner SetImages
// call ends, so its pointers are valid only during that call. A null disabled suffix is handed on
// as a null fourth image.
void SetImages(wsButton* b, const std::string& stem, const char* normal, const char* hover, const char* down,
               const char* disabled) {
    b->SetImages(Path(stem + normal).c_str(), Path(stem + hover).c_str(), Path(stem + down).c_str(),
                 disabled ? Path(stem + disabled).c_str() : nullptr);
}

// The text is an argument of "%s" and not the format itself, because it can hold task and map
// names from the tables, where a percent sign would be read as a conversion.
void Log200(const char* text) { ekReport(200, "%s", text); }

}  // namespace

UITaskLibDlg::~UITaskLibDlg() {
    // The tips go before m_Layout is reset, as ShowTask laid them out with it.
    m_PrizeTips.clear();
    m_CurrentIds.clear();
    m_AcceptIds.clear();
    m_StoryIds.clear();
    m_Layout.Reset();
}

// Null while no task dialog is set or that dialog has no task log, so callers test the result
// before using it.
CIDParseTool* UITaskLibDlg::Tables() const {
    return m_pTaskDlg && m_pTaskDlg->Tasks() ? m_pTaskDlg->Tasks()->GetTables() : nullptr;
}

// Returns 0 when the base class or BuildControls fails. After that the member pointers and the
// local scroll bars are used without null tests, so a control needs its row in the table before
// code further down may touch it.
int UITaskLibDlg::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UITask\\资料库bg.mgff");
    SetCaption(2, 4, 490, 27, 0);
    m_Layout.InitDefaults();
    wsScrollBar *currentBar = nullptr, *storyBar = nullptr, *acceptBar = nullptr, *localBar = nullptr,
                *specialBar = nullptr, *descBar = nullptr, *rewardBar = nullptr;
    // The five views share one rectangle and their bars another, so they lie on top of each other
    // and the tabs decide which pair is seen. The last field of a row is the address of the
    // pointer that receives the control. An id of -1 marks controls for which OnCtrlNotify has no
    // case.
    const ControlRow rows[] = {
        ControlRowOf<wsTabCtrl>("Tab", {25, 37, 315, 28}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<ScrollListBox>("CurrentView", {31, 71, 203, 318}, kCurrentListId, nullptr, 0, &m_pCurrentView),
        ControlRowOf<wsScrollBar>("CurrentViewScrallbar", {241, 71, 15, 318}, -1, nullptr, 0, &currentBar),
        ControlRowOf<ScrollListBox>("StoryView", {31, 71, 203, 318}, kStoryListId, nullptr, 0, &m_pStoryView),
        ControlRowOf<wsScrollBar>("StoryViewScrallbar", {241, 71, 15, 318}, -1, nullptr, 0, &storyBar),
        ControlRowOf<ScrollListBox>("CanAcceptView", {31, 71, 203, 318}, kAcceptListId, nullptr, 0, &m_pAcceptView),
        ControlRowOf<wsScrollBar>("CanAcceptViewScrallbar", {241, 71, 15, 318}, -1, nullptr, 0, &acceptBar),
        ControlRowOf<RegionTaskTreeCtrl>("LocalView", {31, 71, 203, 318}, kRegionTreeId, nullptr, 0, &m_pLocalView),
        ControlRowOf<wsScrollBar>("LocalViewScrallbar", {241, 71, 15, 318}, -1, nullptr, 0, &localBar),
        ControlRowOf<SpecialTaskTreeCtrl>("SpecialView", {31, 71, 203, 318}, kSpecialTreeId, nullptr, 0,
                                          &m_pSpecialView),
        ControlRowOf<wsScrollBar>("SpecialViewScrallbar", {241, 71, 15, 318}, -1, nullptr, 0, &specialBar),
        ControlRowOf<wsChatOutput>("PrevTaskName", {338, 72, 125, 12}, -1, nullptr, 0, &m_pPrevName),
        ControlRowOf<wsChatOutput>("NextTaskName", {338, 92, 125, 12}, -1, nullptr, 0, &m_pNextName),
        ControlRowOf<wsButton>("PrevButton", {495, 69, 36, 17}, kPrevId, nullptr, 0, &m_pPrevBtn),
        ControlRowOf<wsButton>("NextButton", {495, 89, 36, 17}, kNextId, nullptr, 0, &m_pNextBtn),
        ControlRowOf<wsChatOutput>("LuncherName", {338, 118, 169, 12}, -1, nullptr, 0, &m_pLuncherName),
        ControlRowOf<wsChatOutput>("LuncherMap", {338, 138, 240, 12}, -1, nullptr, 0, &m_pLuncherMap),
        ControlRowOf<wsChatOutput>("TaskDescript", {275, 162, 239, 110}, -1, nullptr, 0, &m_pDescription),
        ControlRowOf<wsScrollBar>("TaskDescriptScrallbar", {527, 161, 15, 113}, -1, nullptr, 0, &descBar),
        ControlRowOf<CRixRtfCtrlWnd>("TaskReward", {275, 292, 239, 96}, kRewardId, nullptr, 0, &m_pReward),
        ControlRowOf<wsScrollBar>("TaskRewardScrallbar", {527, 289, 15, 99}, -1, nullptr, 0, &rewardBar),
        ControlRowOf<wsButton>("CloseButton", {527, 10, 19, 19}, kCloseId, nullptr, 0, &m_pCloseBtn),
        ControlRowOf<wsButton>("SwitchBtn", {450, 39, 88, 18}, kSwitchId, nullptr, 0, &m_pSwitchBtn),
    };
    if (!BuildControls(this, rows))
        return 0;
    for (TaskTreeCtrl* tree : {static_cast<TaskTreeCtrl*>(m_pLocalView), static_cast<TaskTreeCtrl*>(m_pSpecialView)})
        TaskTreeCtrl::SetFolderImages(tree, "UIGame\\UITask\\树(open).mgff", "UIGame\\UITask\\树(close).mgff", nullptr);
    for (ScrollListBox* list : {m_pCurrentView, m_pStoryView, m_pAcceptView}) {
        list->SetItemHeight(17);
        list->SetSelectImage("UIGame\\UITask\\mask.mgff");
        list->m_wSelectColor = 0xFFFF;
    }
    SetImages(m_pPrevBtn, "查看", "(normal).mgff", "(pass).mgff", "(down).mgff", "(distable).mgff");
    SetImages(m_pNextBtn, "查看", "(normal).mgff", "(pass).mgff", "(down).mgff", "(distable).mgff");
    SetImages(m_pCloseBtn, "关闭", "正常.mgff", "经过.mgff", "点击.mgff", nullptr);
    SetImages(m_pSwitchBtn, "任务列表", "normal.mgff", "pass.mgff", "down.mgff", nullptr);
    m_pSwitchBtn->SetPressOffset(0);
    // The reward pane scrolls through an adapter, bound to the pane before the bar gets it as
    // target. It is a member and not a local because the bar is handed its address.
    m_RewardScroll.Bind(m_pReward);
    currentBar->SetTarget(m_pCurrentView);
    storyBar->SetTarget(m_pStoryView);
    acceptBar->SetTarget(m_pAcceptView);
    localBar->SetTarget(m_pLocalView->VerticalTarget());
    specialBar->SetTarget(m_pSpecialView->VerticalTarget());
    descBar->SetTarget(m_pDescription);
    rewardBar->SetTarget(&m_RewardScroll);

    // Row i is the view and scroll bar of tab i, in the order of the kTab enum.
    const wsControl* const pages[kTabCount][2] = {
        {m_pCurrentView, currentBar}, {m_pStoryView, storyBar},     {m_pAcceptView, acceptBar},
        {m_pLocalView, localBar},     {m_pSpecialView, specialBar},
    };
    SetUpTaskTabs(m_pTab, kTabStems, pages, kTabCount);
    m_pTab->SelectTab(kTabCurrent);
    return 1;
}

// Fills the window on the first show, or on the first one after ClearFilled. Later shows return
// early and keep the tab, the selection and the task as they were left.
void UITaskLibDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (!shown || m_bFilled)
        return;
    m_bFilled = 1;
    if (m_pTab)
        m_pTab->SelectTab(kTabCurrent);
    // Called directly, so the list and m_nCurTaskId are set whether or not SelectTab leads to a
    // notification. If the log yields no task, the id is -1 and ShowTask is skipped.
    FillCurrentTab();
    if (m_nCurTaskId != -1)
        ShowTask(m_nCurTaskId);
}

void UITaskLibDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kTabId:
        // Only a nonzero code refills the chosen tab. The refill comes before ShowTask because it
        // can change m_nCurTaskId, and the panes must describe the new choice.
        if (code != 0 && m_pTab) {
            switch (m_pTab->GetCurSel()) {
            case kTabCurrent: FillCurrentTab(); break;
            case kTabStory: FillStoryTab(); break;
            case kTabAcceptable: FillAcceptableTab(); break;
            case kTabRegion: FillRegionTab(); break;
            case kTabSpecial: FillSpecialTab(); break;
            default: break;
            }
        }
        ShowTask(m_nCurTaskId);
        break;
    case kRegionTreeId: OnTreeSelect(m_pLocalView); break;
    case kSpecialTreeId: OnTreeSelect(m_pSpecialView); break;
    case kCurrentListId: OnListSelect(m_pCurrentView, m_CurrentIds); break;
    case kStoryListId: OnListSelect(m_pStoryView, m_StoryIds); break;
    case kAcceptListId: OnListSelect(m_pAcceptView, m_AcceptIds); break;
    case kPrevId:
    case kNextId: {
        // The two ids are set by ShowTask for the task on display; -1 means there is no such
        // neighbour and the click does nothing.
        const int id = ctrlId == kPrevId ? m_nPrevTaskId : m_nNextTaskId;
        if (id != -1) {
            SelectTaskInTab(id);
            // Runs after the selection has moved, so the panes end on this id even when no tab
            // holds a row for it.
            ShowTask(id);
        }
        break;
    }
    case kRewardId: OnRewardMouse(code); break;
    case kCloseId: ShowDialogWindow(this, 0); break;
    case kSwitchId:
        ShowDialogWindow(this, 0);
        // The task dialog takes over this window's current position and size, so the swap stays in
        // place even if the library was moved. Without a task dialog or a manager the library just
        // closes.
        if (m_pTaskDlg && m_pManager) {
            const ekRect& r = m_tWndRect;
            m_pManager->MoveWindow(m_pTaskDlg, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
            ShowDialogWindow(m_pTaskDlg, 1);
            m_pTaskDlg->m_nPage = 1;
        }
        break;
    default: break;
    }
}

// Folder nodes carry -1 as data, so clicking one keeps the task that is already on display.
void UITaskLibDlg::OnTreeSelect(TaskTreeCtrl* tree) {
    const TreeNode* node = tree ? tree->GetSelectedNode() : nullptr;
    if (!node || node->data == -1)
        return;
    m_nCurTaskId = node->data;
    ShowTask(m_nCurTaskId);
}

// Rows and ids run in parallel: with ids {12, 40, 7}, row 2 shows task 7. No selection, or a row
// beyond the ids, changes nothing.
void UITaskLibDlg::OnListSelect(ScrollListBox* list, const std::vector<int32_t>& ids) {
    const int row = list ? list->GetCurSel() : -1;
    if (ids.empty() || row < 0 || size_t(row) >= ids.size())
        return;
    m_nCurTaskId = ids[size_t(row)];
    ShowTask(m_nCurTaskId);
}

// Takes the tasks by value, so sorting leaves the caller's vector as it was. Row and id are added
// in the same pass, which keeps row n and ids[n] the same task; OnListSelect and SelectInList rely
// on that. Row 0 is selected, and the callers take front() as the current task to match it.
void UITaskLibDlg::FillList(ScrollListBox* list, std::vector<int32_t>* ids, std::vector<const SMainTaskInfo*> tasks) {
    SortTasksByOrder(&tasks);
    list->ResetContent();
    ids->clear();
    for (const SMainTaskInfo* t : tasks) {
        list->InsertItem(TaskRowText(*t).c_str(), 200);
        ids->push_back(t->id);
    }
    list->SetCurSel(0);
}

void UITaskLibDlg::FillCurrentTab() {
    CIDParseTool* tables = Tables();
    TaskLog* log = m_pTaskDlg ? m_pTaskDlg->Tasks() : nullptr;
    if (!tables || !log || !m_pCurrentView)
        return;
    std::vector<const SMainTaskInfo*> tasks;
    for (int i = 0; i < int(log->m_Tasks.size()); ++i) {
        const int id = log->GetTaskIdAt(i);
        // Empty log places, marked by -1, and logged ids that the tables don't know are left out,
        // so the list can be shorter than the log.
        if (const SMainTaskInfo* t = id != -1 ? tables->GetMainTask(id) : nullptr)
            tasks.push_back(t);
    }
    FillList(m_pCurrentView, &m_CurrentIds, tasks);
    // An empty log resets the current task to -1, which blanks the panes in ShowTask. The other
    // Fill methods keep the earlier task when they find none.
    m_nCurTaskId = m_CurrentIds.empty() ? -1 : m_CurrentIds.front();
}

void UITaskLibDlg::FillStoryTab() {
    CIDParseTool* tables = Tables();
    if (!tables || !m_pStoryView)
        return;
    std::vector<const SMainTaskInfo*> tasks;
    // Both storyFlag and value4 must be nonzero. The stored pointers refer to entries inside the
    // table's own container and are used only during this call.
    for (const auto& entry : tables->GetMainTasks())
        if (entry.second.storyFlag != 0 && entry.second.value4 != 0)
            tasks.push_back(&entry.second);
    FillList(m_pStoryView, &m_StoryIds, tasks);
    if (!m_StoryIds.empty())
        m_nCurTaskId = m_StoryIds.front();
}

void UITaskLibDlg::FillAcceptableTab() {
    CIDParseTool* tables = Tables();
    TaskLog* log = m_pTaskDlg ? m_pTaskDlg->Tasks() : nullptr;
    const CPlayerData* player = m_pTaskDlg ? m_pTaskDlg->Player() : nullptr;
    if (!tables || !log || !m_pAcceptView)
        return;
    // Without player data the level counts as 0, so only tasks with a minLevel of 0 can match.
    const int level = player ? int(player->m_Info.m_wLevel) : 0;
    std::vector<const SMainTaskInfo*> tasks;
    for (const auto& entry : tables->GetMainTasks()) {
        const SMainTaskInfo& t = entry.second;
        // The level must match exactly: at level 30 a task with minLevel 30 is listed, one with 29
        // is not. Tasks already in the log are left out, which is why this tab needs the log as
        // well as the tables.
        if (t.value4 != 0 && t.minLevel == level && !log->FindTask(t.id))
            tasks.push_back(&t);
    }
    FillList(m_pAcceptView, &m_AcceptIds, tasks);
    if (!m_AcceptIds.empty())
        m_nCurTaskId = m_AcceptIds.front();
}

// Builds the tree in two passes: a folder for each region, then the sorted tasks beneath them. The
// region is found from the place name in the task's phase 0, and a task that can't be placed is
// logged and gets no node.
void UITaskLibDlg::FillRegionTab() {
    CIDParseTool* tables = Tables();
    if (!tables || !m_pLocalView)
        return;
    m_pLocalView->DeleteAll();
    std::vector<TreeNode*> folders;
    for (int p = 0; p < tables->GetRegionCount(); ++p) {
        const SRegionIndexEntry* region = tables->GetRegion(p);
        // A missing region still gets a folder, with an empty name, so that position p in folders
        // stays equal to region index p. If it were skipped, later tasks would land in the wrong
        // folder.
        folders.push_back(TaskTreeNode::Create(m_pLocalView->GetRoot(), UITaskDlg::kFolderColour,
                                               region ? region->name : std::string(), -1, p));
    }
    int first = -1;
    std::vector<const SMainTaskInfo*> tasks;
    for (const auto& entry : tables->GetMainTasks()) {
        const SMainTaskInfo& t = entry.second;
        if (t.id < 0)
            continue;
        if (first == -1)
            first = t.id;
        if (t.value4 != 0)
            tasks.push_back(&t);
    }
    SortTasksByOrder(&tasks);
    char text[128];
    for (const SMainTaskInfo* t : tasks) {
        // Phase 0 holds the starting place; without it there is no region to look up.
        const SPhaseTaskInfo* phase = tables->GetPhaseTask(t->id, 0);
        if (!phase) {
            std::snprintf(text, sizeof text, "无效的任务%d 阶段0不存在[%s]", t->id, t->name);
            Log200(text);
            continue;
        }
        const int r = tables->GetRegionIndex(phase->place.c_str());
        // Reported apart from the next case: here the place name maps to no region, there it maps
        // to an index that has no folder.
        if (r == -1) {
            std::snprintf(text, sizeof text, "无效的任务%d发起人地图[%s],返回区域为-1", t->id, phase->place.c_str());
            Log200(text);
        } else if (r < 0 || size_t(r) >= folders.size() || !folders[size_t(r)]) {
            std::snprintf(text, sizeof text, "无效的任务%d发起人地图[%s],返回区域不存在", t->id, phase->place.c_str());
            Log200(text);
        } else {
            TaskTreeNode::Create(folders[size_t(r)], 0xFFFF, TaskRowText(*t), t->id, r);
        }
    }
    // Must follow the insertion of tasks, since until then all folders are empty. The folder
    // pointers are not used after this call.
    m_pLocalView->RemoveEmptyFolders();
    if (first != -1)
        m_nCurTaskId = first;
}

// Works like FillRegionTab, but the folder comes straight from the task's specialCategory, so
// neither a phase nor a place name is needed.
void UITaskLibDlg::FillSpecialTab() {
    CIDParseTool* tables = Tables();
    if (!tables || !m_pSpecialView)
        return;
    m_pSpecialView->DeleteAll();
    std::vector<TreeNode*> folders;
    for (int p = 0; p < tables->GetSpecTaskCount(); ++p) {
        const SSpecTaskIndexEntry* group = tables->GetSpecTask(p);
        // A missing group gets a nameless folder, so that positions in folders don't shift.
        folders.push_back(TaskTreeNode::Create(m_pSpecialView->GetRoot(), UITaskDlg::kFolderColour,
                                               group ? group->name : std::string(), -1, group ? group->index : p));
    }
    std::vector<const SMainTaskInfo*> tasks;
    for (const auto& entry : tables->GetMainTasks()) {
        const SMainTaskInfo& t = entry.second;
        // specialCategory is used as a position in folders. With three groups, 0 to 2 are
        // accepted, while 3 or a negative value drops the task without a log line. This test is
        // what makes the unchecked indexing below valid.
        if (t.id >= 0 && t.value4 != 0 && t.specialCategory != -1 && t.specialCategory >= 0 &&
            size_t(t.specialCategory) < folders.size())
            tasks.push_back(&t);
    }
    SortTasksByOrder(&tasks);
    for (const SMainTaskInfo* t : tasks)
        if (TreeNode* folder = folders[size_t(t->specialCategory)])
            TaskTreeNode::Create(folder, 0xFFFF, TaskRowText(*t), t->id, t->specialCategory);
    m_pSpecialView->RemoveEmptyFolders();
    // The first task in sorted order becomes current; with none, the earlier choice stays.
    if (!tasks.empty())
        m_nCurTaskId = tasks.front()->id;
}

// The list is touched only on a match, so a null list is harmless as long as its ids are empty.
// Returns false without changing the selection when the id is absent.
bool UITaskLibDlg::SelectInList(ScrollListBox* list, const std::vector<int32_t>& ids, int id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            list->SetCurSel(int(i));
            return true;
        }
    return false;
}

// Searches exactly two levels, folders and the tasks under them. Only the second level is
// compared, so a folder's own data can't match. The tree must not be null.
bool UITaskLibDlg::SelectInTree(TaskTreeCtrl* tree, int id) {
    for (TreeNode* folder = tree->GetRoot()->firstChild; folder; folder = folder->next)
        for (TreeNode* node = folder->firstChild; node; node = node->next)
            if (node->data == id) {
                // The folder is opened so that the selected node isn't hidden inside a closed one.
                TaskTreeNode::SetExpanded(folder, 1);
                tree->SelectNode(node);
                tree->MarkDirty();
                return true;
            }
    return false;
}

// Looks in the open tab first, so that stepping to a neighbour keeps the user there when the task
// is listed. Otherwise it switches to the first tab and tries that list. A miss there is ignored,
// since the caller shows the task anyway.
void UITaskLibDlg::SelectTaskInTab(int id) {
    if (!m_pTab)
        return;
    bool found = false;
    switch (m_pTab->GetCurSel()) {
    case kTabCurrent: found = SelectInList(m_pCurrentView, m_CurrentIds, id); break;
    case kTabStory: found = SelectInList(m_pStoryView, m_StoryIds, id); break;
    case kTabAcceptable: found = SelectInList(m_pAcceptView, m_AcceptIds, id); break;
    case kTabRegion: found = SelectInTree(m_pLocalView, id); break;
    case kTabSpecial: found = SelectInTree(m_pSpecialView, id); break;
    default: break;
    }
    if (found)
        return;
    m_pTab->SelectTab(kTabCurrent);
    SelectInList(m_pCurrentView, m_CurrentIds, id);
}

// Empties the panes first, so an id of -1, an unknown id or a task without phase 0 leaves them
// blank. It does not change m_nCurTaskId; callers that want the choice remembered set it
// themselves.
void UITaskLibDlg::ShowTask(int id) {
    for (wsChatOutput* field : {m_pPrevName, m_pNextName, m_pLuncherName, m_pLuncherMap, m_pDescription})
        if (field)
            field->Clear();
    if (m_pReward)
        m_pReward->DeleteAllRows();
    CIDParseTool* tables = Tables();
    const SMainTaskInfo* task = tables && id != -1 ? tables->GetMainTask(id) : nullptr;
    if (!task)
        return;
    const SPhaseTaskInfo* phase = tables->GetPhaseTask(id, 0);
    if (!phase) {
        char text[64];
        std::snprintf(text, sizeof text, "无效的任务%d,阶段0不存在", id);
        Log200(text);
        return;
    }
    char text[128];
    m_nNextTaskId = -1;
    // Both -1 and 0 mean no follow-up. An id missing from the tables is logged and stays -1, so
    // the button can't lead to a task that doesn't exist. The predecessor is handled the same way.
    if (task->followUp != -1 && task->followUp != 0) {
        if (tables->GetMainTask(task->followUp)) {
            m_nNextTaskId = task->followUp;
        } else {
            std::snprintf(text, sizeof text, "%d任务的后继任务%d无效", id, task->followUp);
            Log200(text);
        }
    }
    m_nPrevTaskId = -1;
    if (task->predecessor != -1 && task->predecessor != 0) {
        if (tables->GetMainTask(task->predecessor)) {
            m_nPrevTaskId = task->predecessor;
        } else {
            std::snprintf(text, sizeof text, "%d任务的前置任务%d无效", id, task->predecessor);
            Log200(text);
        }
    }
    const struct {
        int32_t id;
        wsChatOutput* name;
        wsButton* button;
    } links[] = {{m_nPrevTaskId, m_pPrevName, m_pPrevBtn}, {m_nNextTaskId, m_pNextName, m_pNextBtn}};
    for (const auto& link : links) {
        // GetMainTask needs no null test here, because an id other than -1 was looked up
        // successfully above. With predecessor 12 known and followUp 0, the first name is written
        // and its button enabled, while the other button is disabled.
        if (link.id != -1 && link.name)
            link.name->AppendText(tables->GetMainTask(link.id)->name);
        if (link.button)
            link.button->Enable(link.id != -1);
    }
    if (m_pLuncherName)
        m_pLuncherName->AppendText(phase->title.c_str());
    if (m_pLuncherMap) {
        // Holds kMapText characters and the terminator; snprintf cuts off longer text. A place X
        // at 120, 85 reads X(120,85).
        char map[kMapText + 1];
        std::snprintf(map, sizeof map, "%s(%d,%d)", phase->place.c_str(), int(phase->placeX), int(phase->placeY));
        m_pLuncherMap->AppendText(map);
    }
    if (m_pDescription)
        m_pDescription->AppendText(phase->description.c_str());

    // Prize items are reached only if the task also has money, experience, potential or a
    // prizeMode; otherwise the pane stays empty.
    if (!m_pReward || !(task->prizeMoney > 0 || task->prizeExperience > 0 || task->prizePotential != 0 ||
                        task->prizeMode != 0))
        return;
    TaskRewardLines(m_pReward, *task);
    const std::vector<SPrizeItem>* found = tables->GetPrizeItems(id);
    if (!found || found->empty())
        return;
    const std::vector<SPrizeItem> prizes = *found;
    TaskPrizeHeading(m_pReward, *task, prizes.size());
    m_PrizeTips.clear();
    ItemTooltip* tooltip = m_pTaskDlg && m_pTaskDlg->Tasks() ? m_pTaskDlg->Tasks()->GetTooltip() : nullptr;
    // k grows only when a tip is stored, so k - 1 is the tip's position in m_PrizeTips even when
    // items are skipped. If the second of three prizes has no item data, the third gets k = 2 and
    // index 1.
    int k = 1;
    for (const SPrizeItem& prize : prizes) {
        const SItemInfo* item = tables->GetItemInfo(prize.itemId);
        const std::vector<SPrizeItemProp>* props = tables->GetPrizeItemProps(id, prize.itemId);
        if (!item || !props)
            continue;
        LibPrizeTip tip;
        tip.m_nIndex = k - 1;
        tip.m_nItemId = prize.itemId;
        // A failed layout ends the list here; the tips and cells added before it remain.
        if (!LayOutPrizeTip(&tip, tooltip, &m_Layout, *item, *props, std::string::npos))
            return;
        m_PrizeTips.push_back(std::move(tip));
        TaskPrizeCell(m_pReward, item->icon.c_str(), k, prize.count);
        ++k;
    }
}

// Shows the tooltip for the prize cell under the cursor. Leaving the pane, or moving to a spot
// without a cell, hides it; other codes are ignored.
void UITaskLibDlg::OnRewardMouse(int code) {
    ItemDescDlg* desc = m_pTaskDlg ? m_pTaskDlg->ItemDesc() : nullptr;
    if (!m_pTaskDlg || !desc)
        return;
    if (code == wsRtfWnd::kNotifyLeave) {
        m_pTaskDlg->HideItemTip();
        return;
    }
    if (code != wsRtfWnd::kNotifyMove || !m_pManager || !m_pReward)
        return;
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    SRtfCellData* cell = m_pReward->FindCellAt(x, y);
    if (!cell) {
        m_pTaskDlg->HideItemTip();
        return;
    }
    int32_t index = -1;
    // The cell's bytes are copied out with memcpy, so their alignment doesn't matter. A cell
    // shorter than four bytes leaves index at -1, which the range test below turns away.
    if (cell->length >= 4)
        std::memcpy(&index, cell->bytes.get(), sizeof index);
    if (index < 0 || size_t(index) >= m_PrizeTips.size())
        return;
    const LibPrizeTip& tip = m_PrizeTips[size_t(index)];
    m_pTaskDlg->ShowItemTip(tip.m_Items, tip.m_Extent, tip.m_Metrics, tip.m_Wrap);
}
