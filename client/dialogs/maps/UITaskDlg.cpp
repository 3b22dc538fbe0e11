#include "client/dialogs/maps/UITaskDlg.h"

#include "ui/core/wsWndMgr.h"

UITaskDlg::~UITaskDlg() { Destroy(); }

int UITaskDlg::Init(TaskLog*, wsWndMgr* manager, IDlgListener*) {
    m_Calls.Note("Init");
    m_ConfirmBox.m_pManager = manager;
    return 1;
}

void UITaskDlg::Destroy() {
    m_Calls.Note("Destroy");
    DestroyHeldWindow(m_pManager, m_pSecondPage);
}

void UITaskDlg::Show(UITaskDlg* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(show && dialog->m_nPage == 2 && dialog->m_pSecondPage ? dialog->m_pSecondPage : dialog, show);
    if (!show)
        ShowDialogWindow(dialog->m_ConfirmBox.m_pWindow, 0);
}

bool UITaskDlg::IsOpen() { return wsIsWindowVisible(this) || wsIsWindowVisible(m_ConfirmBox.m_pWindow); }

void UITaskDlg::ClearAll() { m_Calls.Note("ClearAll"); }
void UITaskDlg::OnTaskListChanged() { m_Calls.Note("OnTaskListChanged"); }
void UITaskDlg::RefreshAllTab() { m_Calls.Note("RefreshAllTab"); }
void UITaskDlg::RefreshCurrentTab(int taskId) { m_Calls.Note("RefreshCurrentTab", {taskId}); }
void UITaskDlg::RefreshRegionTab() { m_Calls.Note("RefreshRegionTab"); }
void UITaskDlg::RefreshSpecialTab() { m_Calls.Note("RefreshSpecialTab"); }
void UITaskDlg::RefreshStoryTab() { m_Calls.Note("RefreshStoryTab"); }
void UITaskDlg::RefreshTaskList() { m_Calls.Note("RefreshTaskList"); }
void UITaskDlg::SendDropTask(int taskId) { m_Calls.Note("SendDropTask", {taskId}); }
void UITaskDlg::ShowTask(int taskId) { m_Calls.Note("ShowTask", {taskId}); }

int UITaskDlg::CloseByKey() {
    for (wsDialogBase* w : {m_ConfirmBox.m_pWindow, static_cast<wsDialogBase*>(this), m_pSecondPage})
        if (w && m_pManager && m_pManager->IsWindow(w))
            m_pManager->ShowWindow(w, 0);
    return 1;
}
