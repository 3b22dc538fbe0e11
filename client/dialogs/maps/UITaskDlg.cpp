#include "client/dialogs/maps/UITaskDlg.h"

#include "ui/core/wsWndMgr.h"

UITaskDlg::~UITaskDlg() { Destroy(); }

int UITaskDlg::Init(TaskLog*, wsWndMgr* manager, IDlgListener*) {
    m_Calls.StandIn("Init");
    m_ConfirmBox.m_pManager = manager;
    return 1;
}

void UITaskDlg::Destroy() {
    m_Calls.StandIn("Destroy");
    DestroyHeldWindow(m_pManager, m_pSecondPage);
}

void UITaskDlg::Show(UITaskDlg* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(show && dialog->m_nPage == 2 && dialog->m_pSecondPage ? dialog->m_pSecondPage : dialog, show);
    if (!show)
        ShowDialogWindow(dialog->m_ConfirmBox.m_pWindow, 0);
}

bool UITaskDlg::IsOpen() { return wsIsWindowVisible(this) || wsIsWindowVisible(m_ConfirmBox.m_pWindow); }

void UITaskDlg::ClearAll() { m_Calls.StandIn("ClearAll"); }
void UITaskDlg::OnTaskListChanged() { m_Calls.StandIn("OnTaskListChanged"); }
void UITaskDlg::RefreshAllTab() { m_Calls.StandIn("RefreshAllTab"); }
void UITaskDlg::RefreshCurrentTab(int taskId) { m_Calls.StandIn("RefreshCurrentTab", {taskId}); }
void UITaskDlg::RefreshRegionTab() { m_Calls.StandIn("RefreshRegionTab"); }
void UITaskDlg::RefreshSpecialTab() { m_Calls.StandIn("RefreshSpecialTab"); }
void UITaskDlg::RefreshStoryTab() { m_Calls.StandIn("RefreshStoryTab"); }
void UITaskDlg::RefreshTaskList() { m_Calls.StandIn("RefreshTaskList"); }
void UITaskDlg::SendDropTask(int taskId) { m_Calls.StandIn("SendDropTask", {taskId}); }
void UITaskDlg::ShowTask(int taskId) { m_Calls.StandIn("ShowTask", {taskId}); }

int UITaskDlg::CloseByKey() {
    for (wsDialogBase* w : {m_ConfirmBox.m_pWindow, static_cast<wsDialogBase*>(this), m_pSecondPage})
        if (w && m_pManager && m_pManager->IsWindow(w))
            m_pManager->ShowWindow(w, 0);
    return 1;
}
