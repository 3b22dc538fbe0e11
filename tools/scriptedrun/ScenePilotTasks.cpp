// The scripted player's task dialog: the desktop's task icon (which asks
// for the task list), the second logged task chosen and shown, the
// library by "SwitchBtn" in the same place and back, then the task
// dropped with the confirmation's OK.
#include <string>

#include "client/data/TaskLog.h"
#include "client/dialogs/common/ScrollListBox.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/maps/UITaskLibDlg.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "tools/testserver/WorldScript.h"
#include "ui/controls/wsButton.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Counts calls of Tasks over all steps together, not per step, so a window that never appears ends
// the run instead of holding it for good.
constexpr int kTaskFrameBudget = 1500;
constexpr int kTaskSettleFrames = 20;

// The order of the tests matters: the manager is asked whether it knows the window before the
// window itself is asked for its visibility. A null window simply counts as not shown, which lets
// callers pass pointers unchecked.
bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Advances by at most one step per call. True means the task run still needs frames; false means
// it is over, has given up or lacks its windows. A step of -1 marks the end, so later calls return
// at the first test.
bool ScenePilot::Tasks(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    if (!ui || !ui->m_pTaskDlg || !ui->Desktop() || !ui->Desktop()->m_pWindow || m_nTaskStep < 0)
        return false;
    if (++m_nTaskFrames > kTaskFrameBudget) {
        // The current task and the selected row go into the message because step 2 can send the
        // run back to step 1, and these two tell which click did not take.
        Say("the task run stopped at step " + std::to_string(m_nTaskStep) + " (task " +
            std::to_string(ui->m_pTaskDlg->m_nCurTaskId) + ", row " +
            std::to_string(ui->m_pTaskDlg->m_pAllList ? ui->m_pTaskDlg->m_pAllList->GetCurSel() : -1) + ")");
        m_nTaskStep = -1;
        return false;
    }
    UITaskDlg* dlg = ui->m_pTaskDlg;
    UITaskLibDlg* library = dlg->Library();
    switch (m_nTaskStep) {
    case 0:
        if (CloseTalk())
            return true;
        Say("pressing the task icon");
        Click(ui->Desktop()->m_pWindow->GetControl(UIMapDesktop::kTaskId));
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 1;
        return true;
    case 1: {
        ScrollListBox* list = dlg->m_pAllList;
        // Two entries are needed because the click below goes to the second row.
        if (!Shown(m_pWindows, dlg) || !list || list->GetCount() < 2)
            return true;
        // Step 2 may lead back here, so the flag keeps the count from being reported twice.
        if (!m_bTasksListed)
            Say("the task dialog lists " + std::to_string(list->GetCount()) + " tasks");
        m_bTasksListed = true;
        const ekRect& r = list->m_tWndRect;
        // Aims at the middle of the second row: one full row height down, then half of another.
        // With rows 20 high that is 30 below the list's top, inside the row that spans 20 to 39.
        ClickAt(r.left + 30, r.top + list->GetItemHeight() + list->GetItemHeight() / 2);
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 2;
        return true;
    }
    case 2:
        // A task list that came again after the click fills the list anew:
        // the row is clicked again.
        if (dlg->m_nCurTaskId != int(testserver::kLoggedTasks[1])) {
            m_nTaskStep = 1;
            return true;
        }
        // The right task is chosen but its text has no rows yet: wait here without clicking again.
        if (!dlg->m_pTaskRtf || dlg->m_pTaskRtf->GetRowCount() == 0)
            return true;
        Say("task " + std::to_string(dlg->m_nCurTaskId) + " is shown");
        Dump(surface, "Tasks");
        Click(dlg->m_pSwitchBtn);
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 3;
        return true;
    case 3:
        // Both halves of the switch must be done, the library visible and the task dialog hidden,
        // before the two positions are compared.
        if (!library || !Shown(m_pWindows, library) || Shown(m_pWindows, dlg))
            return true;
        // The comparison is only reported; the run goes on whichever way it turns out.
        Say(library->m_tWndRect.left == dlg->m_tWndRect.left && library->m_tWndRect.top == dlg->m_tWndRect.top
                ? "the library shows in the same place"
                : "the library shows elsewhere");
        Dump(surface, "TaskLibrary");
        Click(library->m_pSwitchBtn);
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 4;
        return true;
    case 4:
        if (!Shown(m_pWindows, dlg))
            return true;
        Say("back in the task dialog; dropping the task");
        Click(dlg->m_pDropBtn);
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 5;
        return true;
    case 5: {
        wsDialogBase* box = dlg->ConfirmBox();
        if (!Shown(m_pWindows, box))
            return true;
        Say("confirming the drop");
        Click(dlg->m_ConfirmBox.m_pOk);
        m_nWait = kTaskSettleFrames;
        m_nTaskStep = 6;
        return true;
    }
    case 6:
        // The drop counts as finished when the confirmation has closed.
        if (Shown(m_pWindows, dlg->ConfirmBox()))
            return true;
        m_nTaskStep = -1;
        return false;
    default: return false;
    }
}
