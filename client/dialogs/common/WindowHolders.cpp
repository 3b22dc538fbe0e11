/*
 * Destroys held windows through their manager, after asking whether it still knows them, and shows
 * dialogs the same way.
 */
#include "client/dialogs/common/WindowHolders.h"

#include "client/dialogs/common/TeardownJournal.h"
#include "ui/core/wsWndMgr.h"

int DestroyHeldWindow(wsWndMgr* manager, wsDialogBase*& window) {
    wsDialogBase* held = window;
    // Nulled before the destroy, so code run by it finds no window here.
    window = nullptr;
    return held && manager && manager->IsWindow(held) ? manager->TDestroyWindow(held) : 0;
}

int ShowDialogWindow(wsDialogBase* dialog, int show) {
    return dialog && dialog->m_pManager ? dialog->m_pManager->ShowWindow(dialog, show) : 0;
}

wsDialogRef::~wsDialogRef() {
    Destroy();
    if (m_pStep)
        TeardownJournal::Journal(m_pStep);
}

void wsDialogRef::Destroy() { DestroyHeldWindow(m_pManager, m_pWindow); }
