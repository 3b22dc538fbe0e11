/*
 * Runs the task window: five tabs of lists and trees, a text pane, a sub-task pane and a drop
 * button, plus a second window that serves as the library page. Init stores the caller's objects,
 * creates the confirmation box and calls Build; any failure ends in Destroy, so the dialog is
 * either complete or emptied. Selections reach the panes through OnCtrlNotify, and m_nCurTaskId is
 * the task that a drop applies to. m_nPage remembers which of the two pages Show opens, and hiding
 * takes both down.
 */
#include "client/dialogs/maps/UITaskDlg.h"

#include "base/ekClock.h"
#include "base/ekRegistry.h"
#include "client/data/CRixRtfCtrlWnd.h"
#include "client/data/TaskLog.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/maps/TaskTreeCtrl.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UITaskLibDlg.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

constexpr const char* kFolder = "UIGame\\UITask\\";
// The order must match the pages table in Build, because SetUpTaskTabs uses one index for both.
constexpr const char* kTabStems[UITaskDlg::kTabCount] = {"全部", "剧情", "区域", "特殊", "即时"};
constexpr const char* kOpenFolderImage = "UIGame\\UITask\\树(open).mgff";
constexpr const char* kFolderImage = "UIGame\\UITask\\树(close).mgff";
constexpr const char* kSelectImage = "UIGame\\UITask\\mask.mgff";

std::string Path(const char* name) { return std::string(kFolder) + name; }

void SetImages(wsButton* b, const char* normal, const char* hover, const char* down, const char* disabled) {
    // The strings from Path are temporaries that last until this call ends, so the pointers must
    // not be kept in variables beforehand.
    b->SetImages(Path(normal).c_str(), Path(hover).c_str(), Path(down).c_str(),
                 disabled ? Path(disabled).c_str() : nullptr);
    b->SetPressOffset(0);
}

void SetUpList(ScrollListBox* list) {
    list->SetItemHeight(17);
    list->SetSelectImage(kSelectImage);
    list->m_wSelectColor = 0xFFFF;
}

}  // namespace

// Each row of pages holds a tab's list or tree and its scroll bar, and both stems and pages need
// count rows. The stem 全部 gives the files 全部(back), 全部(front) and 全部(down) in the task folder.
void SetUpTaskTabs(wsTabCtrl* tab, const char* const stems[], const wsControl* const pages[][2], int count) {
    tab->CreateTabs(count);
    tab->SetLayout(wsTabCtrl::kLayoutRow, 0);
    tab->LayoutTabs(0, 0, 63, 28);
    for (int t = 0; t < count; ++t) {
        const std::string s = Path(stems[t]);
        tab->SetTabImages(t, (s + "(back).mgff").c_str(), (s + "(front).mgff").c_str(), (s + "(down).mgff").c_str(),
                          nullptr);
    }
    // AddPageControl ties the control to its tab. The cast is needed because the table holds const
    // pointers.
    for (int t = 0; t < count; ++t)
        for (const wsControl* c : pages[t])
            tab->AddPageControl(t, const_cast<wsControl*>(c));
}

UITaskDlg::~UITaskDlg() { Destroy(); }

// A null player is accepted, while any other null argument makes Init fail.
int UITaskDlg::Init(TaskLog* tasks, CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener,
                    ItemDescDlg* itemDesc, const CPlayerData* player) {
    if (!tasks || !client || !manager || !listener || !itemDesc) {
        Destroy();
        return 0;
    }
    // These objects stay the caller's: Destroy clears the pointers without deleting anything, so
    // they must live as long as the dialog uses them.
    m_pTasks = tasks;
    m_pClient = client;
    m_pItemDesc = itemDesc;
    m_pPlayer = player;
    m_Layout.InitDefaults();
    m_pSound.reset(ekGetPublished<I3DAudio>("I3DAudio"));
    if (!m_ConfirmBox.Create(manager, listener, this)) {
        Destroy();
        return 0;
    }
    // The box is created now but stays hidden until OnDrop asks for it.
    ShowDialogWindow(m_ConfirmBox.m_pDialog, 0);
    if (!Build()) {
        Destroy();
        return 0;
    }
    return 1;
}

// Copes with a half-finished Init, because the control pointers are simply set to null. With
// m_pClient gone, Send drops whatever is still asked of it.
void UITaskDlg::Destroy() {
    m_pTasks = nullptr;
    m_pItemDesc = nullptr;
    m_pClient = nullptr;
    m_Layout.Reset();
    m_pSound.reset();
    m_pTab = nullptr;
    m_pDropBtn = m_pCloseBtn = m_pSwitchBtn = nullptr;
    m_pAllList = m_pStoryList = m_pInstantList = nullptr;
    m_pRegionTree = nullptr;
    m_pSpecialTree = nullptr;
    m_pTaskRtf = nullptr;
    m_pSubTask = nullptr;
    // The scroll adapter is a member and outlives the pane, so it has to let go of it here.
    m_SubTaskScroll.Bind(nullptr);
    // The confirmation box and the library page are windows of their own, not controls of this
    // dialog, and need destroying separately.
    m_ConfirmBox.Destroy();
    DestroyHeldWindow(m_pManager, m_pSecondPage);
}

int UITaskDlg::Build() {
    // The scroll bars are needed only for the wiring below, so they stay local and get no members.
    wsScrollBar *allBar = nullptr, *textBar = nullptr, *subBar = nullptr, *storyBar = nullptr, *regionBar = nullptr,
                *specialBar = nullptr, *instantBar = nullptr;
    // The five lists and trees share one rectangle, and so do their scroll bars; the tab pages
    // keep them from covering each other. "InterruptBtn" names both the drop and the close button,
    // so the ids tell them apart.
    const ControlRow rows[] = {
        ControlRowOf<wsTabCtrl>("Tab", {25, 37, 315, 28}, kTabId, nullptr, 0, &m_pTab),
        ControlRowOf<wsButton>("InterruptBtn", {96, 368, 101, 18}, kDropId, nullptr, 0, &m_pDropBtn),
        ControlRowOf<wsButton>("InterruptBtn", {527, 10, 19, 19}, kCloseId, nullptr, 0, &m_pCloseBtn),
        ControlRowOf<wsButton>("SwitchBtn", {450, 39, 88, 18}, kSwitchId, nullptr, 0, &m_pSwitchBtn),
        ControlRowOf<ScrollListBox>("GTaskList", {31, 71, 203, 286}, kAllListId, nullptr, 0, &m_pAllList),
        ControlRowOf<wsScrollBar>("GTaskListScralBar", {240, 68, 15, 292}, -1, nullptr, 0, &allBar),
        ControlRowOf<TaskRtfWnd>("GTaskRtf", {275, 72, 239, 179}, kTextId, nullptr, 0, &m_pTaskRtf),
        ControlRowOf<wsScrollBar>("GTaskRtfSBar", {526, 68, 15, 185}, -1, nullptr, 0, &textBar),
        ControlRowOf<CRixRtfCtrlWnd>("GSubTask", {275, 274, 242, 109}, kSubTaskId, nullptr, 0, &m_pSubTask),
        ControlRowOf<wsScrollBar>("SubTaskSBar", {526, 267, 15, 122}, -1, nullptr, 0, &subBar),
        ControlRowOf<ScrollListBox>("StoryView", {31, 71, 203, 286}, kStoryListId, nullptr, 0, &m_pStoryList),
        ControlRowOf<wsScrollBar>("StoryViewScrallbar", {240, 68, 15, 292}, -1, nullptr, 0, &storyBar),
        ControlRowOf<RegionTaskTreeCtrl>("RegionTaskList", {31, 71, 203, 286}, kRegionTreeId, nullptr, 0,
                                         &m_pRegionTree),
        ControlRowOf<wsScrollBar>("RegionTaskListScrollBar", {240, 68, 15, 292}, -1, nullptr, 0, &regionBar),
        ControlRowOf<SpecialTaskTreeCtrl>("SpecialTaskList", {31, 71, 203, 286}, kSpecialTreeId, nullptr, 0,
                                          &m_pSpecialTree),
        ControlRowOf<wsScrollBar>("SpecialTaskListScrollBar", {240, 68, 15, 292}, -1, nullptr, 0, &specialBar),
        ControlRowOf<ScrollListBox>("instantView", {31, 71, 203, 286}, kInstantListId, nullptr, 0, &m_pInstantList),
        ControlRowOf<wsScrollBar>("instantViewScrallbar", {240, 68, 15, 292}, -1, nullptr, 0, &instantBar),
    };
    // The order of the test matters: m_pSubTask is set only once BuildControls has succeeded.
    if (!BuildControls(this, rows) || !m_pSubTask->InitTaskDescPatterns())
        return 0;
    SetImages(m_pDropBtn, "InterruptNormal.mgff", "InterruptActive.mgff", "InterruptPressed.mgff",
              "InterruptDisabled.mgff");
    SetImages(m_pCloseBtn, "cancel-normal.mgff", "cancel-over.mgff", "cancel-down.mgff", nullptr);
    SetImages(m_pSwitchBtn, "资料库normal.mgff", "资料库pass.mgff", "资料库down.mgff", nullptr);
    for (ScrollListBox* list : {m_pAllList, m_pStoryList, m_pInstantList})
        SetUpList(list);
    for (TaskTreeCtrl* tree : {static_cast<TaskTreeCtrl*>(m_pRegionTree), static_cast<TaskTreeCtrl*>(m_pSpecialTree)})
        TaskTreeCtrl::SetFolderImages(tree, kOpenFolderImage, kFolderImage, nullptr);
    // The sub-task pane scrolls through this adapter, which is bound to the pane before subBar
    // gets it as its target.
    m_SubTaskScroll.Bind(m_pSubTask);
    allBar->SetTarget(m_pAllList);
    textBar->SetTarget(m_pTaskRtf->ScrollTarget());
    subBar->SetTarget(&m_SubTaskScroll);
    storyBar->SetTarget(m_pStoryList);
    regionBar->SetTarget(m_pRegionTree->VerticalTarget());
    specialBar->SetTarget(m_pSpecialTree->VerticalTarget());
    instantBar->SetTarget(m_pInstantList);

    const wsControl* const pages[kTabCount][2] = {
        {m_pAllList, allBar},       {m_pStoryList, storyBar},     {m_pRegionTree, regionBar},
        {m_pSpecialTree, specialBar}, {m_pInstantList, instantBar},
    };
    SetUpTaskTabs(m_pTab, kTabStems, pages, kTabCount);
    // Selected after the pages are registered, so that the tab control already knows which
    // controls belong to it.
    m_pTab->SelectTab(kTabAll);

    UITaskLibDlg* library =
        m_pManager->TCreateWindow<UITaskLibDlg>(UITaskLibDlg::kName, 0, UITaskLibDlg::kX, UITaskLibDlg::kY,
                                                UITaskLibDlg::kWidth, UITaskLibDlg::kHeight);
    if (!library)
        return 0;
    // Stored at once, so that Destroy can take the library down with this dialog. The library gets
    // the same listener and a pointer back to this dialog, and starts hidden.
    m_pSecondPage = library;
    library->m_pListener = m_pListener;
    library->SetTaskDlg(this);
    m_pManager->ShowWindow(library, 0);
    return 1;
}

// Showing clears the desktop's task alert and reopens the page last used: the library if m_nPage
// is 2, otherwise this window.
void UITaskDlg::Show(UITaskDlg* dialog, int show) {
    if (!dialog)
        return;
    if (show) {
        if (dialog->m_pDesktop)
            dialog->m_pDesktop->SetTaskAlert(0);
        ShowDialogWindow(dialog->m_nPage == 2 && dialog->m_pSecondPage ? dialog->m_pSecondPage : dialog, 1);
        return;
    }
    // Hiding does not ask which page is up. It takes down the item tip, both pages and the
    // confirmation box, and leaves m_nPage as it is for the next showing.
    ShowDialogWindow(dialog->m_pItemDesc, 0);
    ShowDialogWindow(dialog, 0);
    ShowDialogWindow(dialog->m_pSecondPage, 0);
    ShowDialogWindow(dialog->m_ConfirmBox.m_pDialog, 0);
}

// The library counts as open too, since OnSwitch hides this window while the library stands in for
// it.
bool UITaskDlg::IsOpen() {
    return wsIsWindowVisible(this) || wsIsWindowVisible(m_pSecondPage);
}

// The IsWindow test skips any window the manager does not know. The result is 1 even when nothing
// was hidden.
int UITaskDlg::CloseByKey() {
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_ConfirmBox.m_pDialog), static_cast<wsDialogBase*>(this),
                            m_pSecondPage})
        if (w && m_pManager && m_pManager->IsWindow(w))
            m_pManager->ShowWindow(w, 0);
    return 1;
}

// Gives -1 before the build and after Destroy, so Update then matches no tab.
int UITaskDlg::CurrentTab() const { return m_pTab ? m_pTab->GetCurSel() : -1; }

void UITaskDlg::Send(uint16_t type, const void* record, int length) {
    if (m_pClient)
        m_pClient->SendPacket(const_cast<void*>(record), type, length);
}

// The id is read here, not in OnDrop, so the task current at this moment is the one sent. The
// record is eight bytes: a zero and the id, four bytes each. There is no test for -1, which OnDrop
// has already ruled out. The panes are cleared without waiting for the server.
void UITaskDlg::SendDropTask() {
    ShowDialogWindow(m_ConfirmBox.m_pDialog, 0);
    unsigned char record[8];
    PacketWriter w(record, sizeof record);
    w.U32(0);
    w.I32(m_nCurTaskId);
    Send(PacketType::KELGP_C_TYPE_DROPTASK, record, int(sizeof record));
    ClearPanes();
}

void UITaskDlg::RequestInstantTaskList() {
    unsigned char record[4] = {0, 0, 0, 0};
    Send(PacketType::KELGP_C_TYPE_QUERYINSTANTTASKLIST, record, int(sizeof record));
}

// Escape takes the close button's path by reporting code 1 from kCloseId, so the close sound plays
// as well.
int UITaskDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int handled = wsDialogBase::OnEvent(code, data, modifiers);
    if (code == wsKeyDown(kScanEscape)) {
        Notify(1, kCloseId, m_pCloseBtn);
        return 1;
    }
    return handled;
}

// The tab, the full list, the text pane and the close button filter by code; the other cases act
// on any notification.
void UITaskDlg::OnCtrlNotify(int code, int ctrlId, wsControl*) {
    switch (ctrlId) {
    case kTabId:
        if (code == wsTabCtrl::kNotifySelect)
            OnTabChanged();
        break;
    case kAllListId:
        if (code == 1)
            OnTaskListSelect();
        break;
    case kStoryListId: ShowStorySelection(); break;
    case kRegionTreeId: ShowTreeSelection(m_pRegionTree); break;
    case kSpecialTreeId: ShowTreeSelection(m_pSpecialTree); break;
    case kTextId:
        if (code == wsRtfWnd::kNotifyMove || code == wsRtfWnd::kNotifyLeave)
            OnRewardMouse(code);
        break;
    case kCloseId:
        if (code == 1)
            OnCloseButton();
        break;
    case kDropId: OnDrop(); break;
    case kSwitchId: OnSwitch(); break;
    case kInstantListId: {
        // The row is used as an index into the instant tasks, so the list must be filled in their
        // order. The size test covers a row that the task data no longer has.
        const int row = m_pInstantList ? m_pInstantList->GetCurSel() : -1;
        if (m_pTasks && row >= 0 && size_t(row) < m_pTasks->m_InstantTasks.Tasks().size())
            ShowTask(m_pTasks->m_InstantTasks.Tasks()[size_t(row)].m_nId);
        break;
    }
    default: break;
    }
}

void UITaskDlg::OnCloseButton() {
    if (m_pSound)
        m_pSound->PlaySound(kCloseSound, 0);
    ShowDialogWindow(this, 0);
}

// A current task id of -1 means there is nothing to drop. This only opens the question;
// SendDropTask does the dropping.
void UITaskDlg::OnDrop() {
    if (m_nCurTaskId == -1 || !m_ConfirmBox.m_pDialog)
        return;
    ShowDialogWindow(m_ConfirmBox.m_pDialog, 1);
    if (m_ConfirmBox.m_pOk)
        m_ConfirmBox.m_pDialog->SetFocusCtrl(m_ConfirmBox.m_pOk);
    if (m_ConfirmBox.m_pCueInfo) {
        // Cleared first, because AppendText would otherwise add the question again at each click.
        m_ConfirmBox.m_pCueInfo->Clear();
        m_ConfirmBox.m_pCueInfo->AppendText(GAME_TEXT("STR_DROP_TASK"));
    }
}

// The library takes over this window's place and size, so the change looks like turning a page.
// m_nPage = 2 makes the next Show open the library.
void UITaskDlg::OnSwitch() {
    if (!m_pSecondPage)
        return;
    ShowDialogWindow(this, 0);
    const ekRect& r = m_tWndRect;
    m_pManager->MoveWindow(m_pSecondPage, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    ShowDialogWindow(m_pSecondPage, 1);
    m_nPage = 2;
}

// Redraws the state of the selected instant task once more than kInstantRefreshMs has passed. The
// early returns leave the time stamp alone, so coming back to the tab after a longer absence
// refreshes on the next call.
void UITaskDlg::Update(unsigned deltaMs) {
    wsDialogBase::Update(deltaMs);
    if (CurrentTab() != kTabInstant || !m_pInstantList || !m_pTasks)
        return;
    const int row = m_pInstantList->GetCurSel();
    if (row < 0)
        return;
    const uint32_t now = ekGetTime();
    if (now - m_dwLastInstantRefresh <= kInstantRefreshMs)
        return;
    std::vector<SInstantTask>& tasks = m_pTasks->m_InstantTasks.Tasks();
    if (size_t(row) < tasks.size())
        ShowInstantTaskState(tasks[size_t(row)]);
    // Stamped even when the row had no task, so the next attempt also waits the full interval.
    m_dwLastInstantRefresh = now;
}

void UITaskDlg::HideItemTip() { ShowDialogWindow(m_pItemDesc, 0); }

// The tip is placed 10 pixels right of and below the cursor: a cursor at (200, 150) puts it at
// (210, 160). Its content is set before it is raised, so it does not appear with the previous
// item's text.
void UITaskDlg::ShowItemTip(const std::vector<wsTextLayoutItem>& items, const wsTextExtent& extent,
                            const wsTextMetrics& metrics, const wsTextWrap& wrap) {
    if (!m_pItemDesc || !m_pManager)
        return;
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    m_pItemDesc->SetContent(&items, &extent, &metrics, &wrap, x + 10, y + 10);
    m_pItemDesc->RaiseAndShow(1);
}
