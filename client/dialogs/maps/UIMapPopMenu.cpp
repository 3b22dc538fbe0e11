#include "client/dialogs/maps/UIMapPopMenu.h"

#include "client/dialogs/common/WindowHolders.h"

int UIMapPopMenu::Create(wsWndMgr* manager, IDlgListener*) {
    m_Calls.Note("Create");
    m_pManager = manager;
    return 1;
}

void UIMapPopMenu::Destroy() { DestroyHeldWindow(m_pManager, m_pWindow); }

void UIMapPopMenu::ShowAt(int x, int y, uint64_t playerId) {
    m_Calls.Note("ShowAt", {x, y});
    m_nPlayerId = playerId;
}
