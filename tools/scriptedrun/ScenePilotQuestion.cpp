// The scripted player's anti-bot question and settings: the third picture
// and Ok once the question shows (frame "Question"); the settings opened by
// the desktop's system button (frame "Settings"), then "leave the game",
// whose lock box (frame "QuitLock") asks the messenger server for the lock
// and shows its confirmation (frame "LockSuccess").
#include <string>

#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/mainscene/clMainGameRender.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/messenger/CMessengerSession.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The question and the settings count their frames apart, so a slow question takes nothing from
// the settings' budget.
constexpr int kQuestionFrameBudget = 900, kSettingsFrameBudget = 1200;
// The picture chosen, and the cells' pitch in the answer list.
constexpr int kChosenAnswer = 2, kAnswerPitch = 56, kAnswerSize = 40;
// Control ids: the first belongs to the desktop window, the second to the settings dialog.
constexpr int kSystemButton = 508, kLeaveGameId = 1113;

bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

// Answers the question one step per call, returning true while there is more to do or to wait for.
// Step 4 is the finished run and -1 the one given up; both make later calls return false at once.
bool ScenePilot::AnswerQuestion(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    UIQuestion* question = ui ? ui->m_pQuestion : nullptr;
    if (!question || m_nQuestionStep < 0 || m_nQuestionStep == 4)
        return false;
    if (++m_nQuestionFrames > kQuestionFrameBudget) {
        Say("the question stopped at step " + std::to_string(m_nQuestionStep));
        m_nQuestionStep = -1;
        return false;
    }
    switch (m_nQuestionStep) {
    case 0:
        // Being visible is not enough: the question must also be pending, or there would be
        // nothing to answer.
        if (!Shown(m_pWindows, question) || !question->IsPending())
            return true;
        Say("the question shows " + std::to_string(question->GetAnswerCount()) + " pictures");
        m_nQuestionStep = 1;
        m_nWait = kSettleFrames * 3;  // faded in
        return true;
    case 1: {
        Dump(surface, "Question");
        const ekRect& list = question->GetAnswers()->m_tWndRect;
        // Aims at the middle of the chosen cell: 2 * 56 + 20 is 132 pixels right of the list's
        // left edge, and 20 below its top.
        ClickAt(list.left + kChosenAnswer * kAnswerPitch + kAnswerSize / 2, list.top + kAnswerSize / 2);
        m_nQuestionStep = 2;
        return true;
    }
    case 2:
        // Ok is pressed only after the dialog itself reports the chosen picture, so no other
        // answer is sent.
        if (question->GetChosen() != kChosenAnswer)
            return true;
        Say("answering picture " + std::to_string(kChosenAnswer));
        Click(question->GetControl(UIQuestion::kOkId));
        m_nQuestionStep = 3;
        return true;
    case 3:
        // Both must have happened: the question no longer pending and its window gone.
        if (question->IsPending() || Shown(m_pWindows, question))
            return true;
        Say("the question was answered");
        m_nQuestionStep = 4;
        return false;
    default: return false;
    }
}

// Opens the settings and follows the way out of the game up to the lock's confirmation, one step
// per call. Step 8 is the finished run, -1 the one that ran out of frames.
bool ScenePilot::Settings(ekPixelBuffer* surface) {
    clMapUIMgr* ui = MapUI();
    UISystemSet* settings = ui ? ui->m_pSystemSet : nullptr;
    // Without the settings dialog the call ends before the frame count, so waiting for the map's
    // UI costs nothing.
    if (!settings || m_nSettingsStep < 0 || m_nSettingsStep == 8)
        return false;
    if (++m_nSettingsFrames > kSettingsFrameBudget) {
        Say("the settings stopped at step " + std::to_string(m_nSettingsStep));
        m_nSettingsStep = -1;
        return false;
    }
    switch (m_nSettingsStep) {
    case 0: {
        wsDialogBase* desktop = m_pWindows ? m_pWindows->FindWindow("MapDesktop") : nullptr;
        if (!desktop)
            return true;
        Say("pressing the system button");
        // The desktop is told of the button directly instead of by a mouse click, so nothing lying
        // over the button can catch it.
        desktop->Notify(0, kSystemButton, desktop->GetControl(kSystemButton));
        m_nSettingsStep = 1;
        return true;
    }
    case 1:
        if (!Shown(m_pWindows, settings))
            return true;
        Say("the settings show");
        m_nSettingsStep = 2;
        // The pause comes before step 2 writes the frame, so the dialog is not caught while it is
        // still appearing.
        m_nWait = kSettleFrames * 3;
        return true;
    case 2:
        // The lock goes through the messenger server: wait for it.
        if (!CMessengerSession::GetInstance()->IsConnected())
            return true;
        Dump(surface, "Settings");
        Say("leaving the game");
        Click(settings->GetControl(kLeaveGameId));
        m_nSettingsStep = 3;
        return true;
    case 3:
        // The lock box is opened by the click on leaving, so its visibility shows that the click
        // was taken.
        if (!Shown(m_pWindows, ui->m_pQuitLock))
            return true;
        Say("the lock box shows");
        m_nSettingsStep = 4;
        m_nWait = kSettleFrames * 3;
        return true;
    case 4:
        Dump(surface, "QuitLock");
        // The frame above is written first and so shows the box before the lock is ticked.
        Click(ui->m_pQuitLock->m_pHasLock);
        m_nSettingsStep = 5;
        return true;
    case 5:
        // Quitting waits until the box reports the tick; pressed earlier, it would go out without
        // the wish for a lock.
        if (!ui->m_pQuitLock->WantsLock())
            return true;
        Say("asking for the lock");
        Click(ui->m_pQuitLock->GetControl(UIQuitLock::kQuitId));
        m_nSettingsStep = 6;
        return true;
    case 6:
        // The confirmation window is the only sign of success looked for; if it stays away, the
        // budget ends the run at step 6.
        if (!Shown(m_pWindows, ui->m_pLockSuccess))
            return true;
        Say("the account is locked");
        m_nWait = kSettleFrames * 3;
        m_nSettingsStep = 7;
        return true;
    case 7:
        Dump(surface, "LockSuccess");
        m_nSettingsStep = 8;
        return false;
    default: return false;
    }
}
