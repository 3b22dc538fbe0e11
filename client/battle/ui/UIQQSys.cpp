#include "client/battle/ui/UIQQSys.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/mainscene/ui/DialogTable.h"

UIQQSys::~UIQQSys() {
    if (!m_pSystemSet)
        return;
    if (m_pManager && m_pManager->IsWindow(m_pSystemSet))
        m_pSystemSet->ResetFields();
    wsDialogBase* w = m_pSystemSet;
    m_pSystemSet = nullptr;
    DestroyHeldWindow(m_pManager, w);
}

void UIQQSys::OnCtrlNotify(int code, int ctrlId, wsControl*) { m_Calls.Note("OnCtrlNotify", {code, ctrlId}); }

UISystemSet* UIQQSys::OpenSystemSet() {
    m_Calls.Note("OpenSystemSet");
    if (!m_pManager)
        return nullptr;
    if (m_pSystemSet && !m_pManager->IsWindow(m_pSystemSet))
        m_pSystemSet = nullptr;
    if (!m_pSystemSet) {
        const WindowRow row{"System", Centre(), Centre(), 322, 211, 0, 0, kSystemSetBackground, {45, 8, 252, 22}};
        const ekRect& desk = m_pManager->GetDesktopRect();
        m_pSystemSet = MakeWindow<UISystemSet>(m_pManager, row, desk.right - desk.left, desk.bottom - desk.top);
    }
    ShowDialogWindow(m_pSystemSet, 1);
    return m_pSystemSet;
}
