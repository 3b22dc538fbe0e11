// The task library "TaskLibary": every task of the tables on five tabs
// (the logged ones, story tasks, tasks that start at the player's level,
// by region and by special group), with the chosen task's predecessor and
// successor, its initiator, description and rewards. It is the task
// dialog's second window and takes the same place on the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/TaskPrizeTip.h"
#include "client/dialogs/maps/TaskRtfWnd.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class CIDParseTool;
class CRixRtfCtrlWnd;
class RegionTaskTreeCtrl;
class ScrollListBox;
class SpecialTaskTreeCtrl;
class TaskTreeCtrl;
class UITaskDlg;
class wsButton;
class wsChatOutput;
class wsTabCtrl;
struct SMainTaskInfo;

// The tooltip of a prize item the library shows.
struct LibPrizeTip : TaskPrizeTip {};

class UITaskLibDlg : public wsDialogBase {
public:
    static constexpr const char* kName = "TaskLibary";
    enum { kX = 123, kY = 100, kWidth = 533, kHeight = 400 };
    enum {
        kTabId = 650,
        kRegionTreeId = 654,
        kSpecialTreeId = 655,
        kCurrentListId = 656,
        kStoryListId = 657,
        kAcceptListId = 658,
        kPrevId = 659,
        kNextId = 660,
        kRewardId = 661,
        kCloseId = 662,
        kSwitchId = 663,
    };
    enum { kTabCurrent, kTabStory, kTabAcceptable, kTabRegion, kTabSpecial, kTabCount };
    enum { kMapText = 62 };

    ~UITaskLibDlg() override;

    int OnCreate() override;
    void OnShow(int shown) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;

    void SetTaskDlg(UITaskDlg* dialog) { m_pTaskDlg = dialog; }
    void ClearFilled() { m_bFilled = 0; }
    int IsFilled() const { return m_bFilled; }

    void FillCurrentTab();
    void FillStoryTab();
    void FillAcceptableTab();
    void FillRegionTab();
    void FillSpecialTab();
    void SelectTaskInTab(int id);
    void ShowTask(int id);

    UITaskDlg* m_pTaskDlg = nullptr;
    wsTabCtrl* m_pTab = nullptr;
    RegionTaskTreeCtrl* m_pLocalView = nullptr;
    SpecialTaskTreeCtrl* m_pSpecialView = nullptr;
    ScrollListBox* m_pCurrentView = nullptr;
    ScrollListBox* m_pStoryView = nullptr;
    ScrollListBox* m_pAcceptView = nullptr;
    wsChatOutput* m_pPrevName = nullptr;
    wsChatOutput* m_pNextName = nullptr;
    wsChatOutput* m_pLuncherName = nullptr;
    wsChatOutput* m_pLuncherMap = nullptr;
    wsChatOutput* m_pDescription = nullptr;
    CRixRtfCtrlWnd* m_pReward = nullptr;
    wsButton* m_pPrevBtn = nullptr;
    wsButton* m_pNextBtn = nullptr;
    wsButton* m_pCloseBtn = nullptr;
    wsButton* m_pSwitchBtn = nullptr;
    wsTextLayout m_Layout;
    int32_t m_nCurTaskId = -1;
    int32_t m_nPrevTaskId = -1;
    int32_t m_nNextTaskId = -1;
    std::vector<int32_t> m_CurrentIds;
    std::vector<int32_t> m_AcceptIds;
    std::vector<int32_t> m_StoryIds;
    std::vector<LibPrizeTip> m_PrizeTips;
    TaskRtfScroll m_RewardScroll;
    int m_bFilled = 0;

private:
    CIDParseTool* Tables() const;
    // The list emptied and filled with the tasks sorted; row 0 selected.
    void FillList(ScrollListBox* list, std::vector<int32_t>* ids, std::vector<const SMainTaskInfo*> tasks);
    void OnTreeSelect(TaskTreeCtrl* tree);
    void OnListSelect(ScrollListBox* list, const std::vector<int32_t>& ids);
    void OnRewardMouse(int code);
    bool SelectInList(ScrollListBox* list, const std::vector<int32_t>& ids, int id);
    bool SelectInTree(TaskTreeCtrl* tree, int id);
};
