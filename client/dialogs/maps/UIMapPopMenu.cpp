#include "client/dialogs/maps/UIMapPopMenu.h"

#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

int UIMapPopMenu::Create(wsWndMgr* manager, IDlgListener*) {
    m_Calls.Note("Create");
    m_pManager = manager;
    return 1;
}

void UIMapPopMenu::Destroy() { DestroyHeldWindow(m_pManager, m_pWindow); }

int UIMapPopMenu::IsShown() const { return m_pWindow && m_pWindow->IsVisible() ? 1 : 0; }

int UIMapPopMenu::Contains(int x, int y) const {
    return m_pWindow && wsRect::Contains(x, y, &m_pWindow->m_tWndRect) ? 1 : 0;
}

void UIMapPopMenu::Hide() {
    m_Calls.Note("Hide");
    ShowDialogWindow(m_pWindow, 0);
}

void UIMapPopMenu::ShowAt(int x, int y, uint64_t playerId) {
    m_Calls.Note("ShowAt", {x, y});
    m_nPlayerId = playerId;
}
