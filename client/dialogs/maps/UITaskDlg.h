// The task dialog "UITaskDlg2": the task tree on four tabs (all, story,
// region, special), the chosen task's text, its second page and the
// confirm box for dropping a task. The operations note their calls and
// succeed until the dialog's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class CKelGameClient;
class TaskLog;

class UITaskDlg : public wsDialogBase {
public:
    // The close-window key closes its confirm box and second page too.
    int CloseByKey() override;

    ~UITaskDlg() override;

    int Init(TaskLog* tasks, wsWndMgr* manager, IDlgListener* listener);
    // Gives the font back and destroys the second page.
    void Destroy();
    using wsDialogBase::Show;
    // The dialog, or its second page when that was the one open.
    static void Show(UITaskDlg* dialog, int show);
    // The dialog or its confirm box is visible.
    bool IsOpen();
    void ClearAll();
    void OnTaskListChanged();
    void RefreshAllTab();
    void RefreshCurrentTab(int taskId);
    void RefreshRegionTab();
    void RefreshSpecialTab();
    void RefreshStoryTab();
    void RefreshTaskList();
    void SendDropTask(int taskId);
    void ShowTask(int taskId);

    int32_t m_nSelectedTask = -1;
    int32_t m_nSelectedSub = -1;
    // 0 or 1 the dialog, 2 its second page.
    int32_t m_nPage = 0;
    wsDialogBase* m_pSecondPage = nullptr;  // once built
    wsTextLayout m_Layout;
    wsDialogRef m_ConfirmBox;
    DialogCalls m_Calls{"UITaskDlg"};
};
