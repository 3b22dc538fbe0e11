/*
 * Builds a label and two buttons and passes the buttons' notices on to the listener. The two ids
 * live in the box as well as in the buttons, so they may be set before or after creation: OnCreate
 * uses the stored ids, and SetIds also rewrites buttons that exist.
 */
#include "client/battle/ui/FightConfirmBox.h"

#include "client/dialogs/common/WindowHolders.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsLabel.h"

int FightConfirmBox::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    m_pText = TCreateControl<wsLabel>("Text", 16, 20, kWidth - 32, 40);
    m_pOk = TCreateControl<wsButton>("OK", 40, 80, 60, 22, m_nOkId);
    m_pCancel = TCreateControl<wsButton>("Cancel", 142, 80, 60, 22, m_nCancelId);
    if (!m_pText || !m_pOk || !m_pCancel)
        return 0;
    return 1;
}

void FightConfirmBox::OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) {
    // Notices with another id are dropped, and with no listener the buttons do nothing.
    if (m_pListener && (ctrlId == m_nOkId || ctrlId == m_nCancelId))
        m_pListener->OnDlgCommand(this, code, ctrlId, ctrl);
}

void FightConfirmBox::SetIds(int ok, int cancel) {
    m_nOkId = ok;
    m_nCancelId = cancel;
    if (m_pOk)
        m_pOk->m_nCtrlId = ok;
    if (m_pCancel)
        m_pCancel->m_nCtrlId = cancel;
}

void FightConfirmBox::SetText(const char* text) {
    if (m_pText)
        m_pText->SetName(text ? text : "");
}

void FightConfirmBox::ShowWithFocus() {
    ShowDialogWindow(this, 1);
    if (m_pOk)
        SetFocusCtrl(m_pOk);
}
