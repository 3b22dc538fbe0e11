// The task log window "UITaskDlg2": the logged tasks on five tabs (all,
// story, by region, by special group, instant), the chosen task's text
// with its rewards and item tooltips, its sub tasks, dropping a task after
// a confirmation, and the task library that takes the same place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ekRef.h"
#include "client/dialogs/common/UISysModalQuantity.h"
#include "client/dialogs/maps/TaskRtfWnd.h"
#include "client/dialogs/maps/UITaskLibDlg.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class CKelGameClient;
class CPlayerData;
class CRixRtfCtrlWnd;
class I3DAudio;
class ItemDescDlg;
class ItemTooltip;
class RegionTaskTreeCtrl;
class ScrollListBox;
class SpecialTaskTreeCtrl;
class TaskLog;
class TaskTreeCtrl;
class UIMapDesktop;
class wsButton;
class wsControl;
class wsListBox;
class wsTabCtrl;
struct SInstantTask;
struct SItemInfo;
struct SMainTaskInfo;
struct SPrizeItemProp;

// "%s(%d-%d)" when the minimum level is below the maximum, else "%s(%d)";
// at most 511 bytes.
std::string TaskRowText(const SMainTaskInfo& task);
// By order key, ties kept in the order given.
void SortTasksByOrder(std::vector<const SMainTaskInfo*>* tasks);
// Money, experience and potential of a task's rewards on new lines of
// paragraph 0: " x<value>" in yellow, above 1000000 " x1000000++" in red.
void TaskRewardLines(wsRtfWnd* pane, const SMainTaskInfo& task);
// The heading of a prize list: choose one of several, or get them all.
void TaskPrizeHeading(wsRtfWnd* pane, const SMainTaskInfo& task, size_t items);
// The icon of the k-th shown prize (k from 1, two to a line) with the cell
// index k - 1, then its count.
void TaskPrizeCell(wsRtfWnd* pane, const char* icon, int k, int count);
// A prize item's tooltip (none without a builder), cut to maxText bytes
// and laid out into the tip. False when the layout has no font to measure
// with: the prize list ends there.
bool LayOutPrizeTip(TaskPrizeTip* tip, ItemTooltip* tooltip, wsTextLayout* layout, const SItemInfo& item,
                    const std::vector<SPrizeItemProp>& props, size_t maxText);
// The tabs in a row, each with its pictures from the task folder by stem
// ("(back)", "(front)", "(down)") and the two controls of its page.
void SetUpTaskTabs(wsTabCtrl* tab, const char* const stems[], const wsControl* const pages[][2], int count);

class UITaskDlg : public wsDialogBase {
public:
    enum {
        kTabId = 750,
        kAllListId = 751,
        kRegionTreeId = 752,
        kSpecialTreeId = 753,
        kStoryListId = 755,
        kTextId = 757,
        kSubTaskId = 758,
        kCloseId = 759,
        kDropId = 760,
        kSwitchId = 761,
        kInstantListId = 762,
    };
    enum { kTabAll, kTabStory, kTabRegion, kTabSpecial, kTabInstant, kTabCount };
    enum : uint16_t { kFolderColour = 0xFF12, kHeadColour = 0xFFB2 };
    enum : uint32_t { kInstantRefreshMs = 1000 };
    static constexpr const char* kCloseSound = "sound\\8050101.wav";

    ~UITaskDlg() override;

    // All arguments but the player are required; 0 (and nothing held) when
    // one is missing or a control cannot be made.
    int Init(TaskLog* tasks, CKelGameClient* client, wsWndMgr* manager, IDlgListener* listener, ItemDescDlg* itemDesc,
             const CPlayerData* player = nullptr);
    void Destroy();
    using wsDialogBase::Show;
    // Showing clears the task alert and brings back the window of m_nPage;
    // hiding hides both windows and the item description.
    static void Show(UITaskDlg* dialog, int show);
    bool IsOpen();
    void ClearAll();
    void OnTaskListChanged();
    // index: the removed task's former place in the log, -1 none.
    void RefreshCurrentTab(int index);
    // What a change of the log or the instant tasks asks of the open tab.
    void OnTasksChanged();
    void RefreshAllTab();
    void RefreshStoryTab();
    void RefreshRegionTab();
    void RefreshSpecialTab();
    void RefreshSubTaskFromGTask(int taskId);
    void ShowTaskDetail(int taskId);
    // The box's OK: the shown task dropped.
    void SendDropTask();
    void RefreshTaskList();
    void ShowTask(int instantId);
    void ShowInstantTaskState(SInstantTask& task);
    void RequestInstantTaskList();

    void Update(unsigned deltaMs) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The close-window key closes its confirm box and the library too.
    int CloseByKey() override;

    int CurrentTab() const;
    TaskLog* Tasks() const { return m_pTasks; }
    const CPlayerData* Player() const { return m_pPlayer; }
    ItemDescDlg* ItemDesc() const { return m_pItemDesc; }
    wsDialogBase* ConfirmBox() const { return m_ConfirmBox.m_pDialog; }
    UITaskLibDlg* Library() const { return dynamic_cast<UITaskLibDlg*>(m_pSecondPage); }
    // Fills the window's item description with a tip at the cursor + 10.
    void ShowItemTip(const std::vector<wsTextLayoutItem>& items, const wsTextExtent& extent,
                     const wsTextMetrics& metrics, const wsTextWrap& wrap);
    void HideItemTip();

    ekRef<I3DAudio> m_pSound;
    wsTabCtrl* m_pTab = nullptr;
    wsButton* m_pDropBtn = nullptr;
    wsButton* m_pCloseBtn = nullptr;
    wsButton* m_pSwitchBtn = nullptr;
    ScrollListBox* m_pAllList = nullptr;
    ScrollListBox* m_pStoryList = nullptr;
    RegionTaskTreeCtrl* m_pRegionTree = nullptr;
    SpecialTaskTreeCtrl* m_pSpecialTree = nullptr;
    ScrollListBox* m_pInstantList = nullptr;
    TaskRtfWnd* m_pTaskRtf = nullptr;
    CRixRtfCtrlWnd* m_pSubTask = nullptr;
    TaskRtfScroll m_SubTaskScroll;
    uint32_t m_dwLastInstantRefresh = 0;
    TaskLog* m_pTasks = nullptr;
    CKelGameClient* m_pClient = nullptr;
    const CPlayerData* m_pPlayer = nullptr;
    wsTextLayout m_Layout;
    int32_t m_nCurRow = 0;
    int32_t m_nCurTaskId = -1;
    UIThrowAwayItem m_ConfirmBox;
    // 0 or 1 this window, 2 the library.
    int32_t m_nPage = 0;
    ItemDescDlg* m_pItemDesc = nullptr;
    wsDialogBase* m_pSecondPage = nullptr;  // the library, a UITaskLibDlg
    UIMapDesktop* m_pDesktop = nullptr;  // its task icon's alert

private:
    int Build();
    void ClearPanes();
    void FillAllList();
    // The task of the tree's selected node, when it is a task's.
    void ShowTreeSelection(TaskTreeCtrl* tree);
    void ShowStorySelection();
    void OnTabChanged();
    void OnTaskListSelect();
    void OnDrop();
    void OnSwitch();
    void OnCloseButton();
    void OnRewardMouse(int code);
    void Send(uint16_t type, const void* record, int length);
};
