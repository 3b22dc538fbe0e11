/*
 * Hides or destroys the listed windows through each entry's own manager, which is first asked
 * whether it still knows the window.
 */
#include "client/dialogs/character/UIPlayerHp.h"

#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

void UIPlayerHp::HideAll() {
    for (PlayerHpEntry& e : m_Entries)
        if (e.id != -1 && e.window && e.manager && e.manager->IsWindow(e.window))
            e.manager->ShowWindow(e.window, 0);
}

// Unlike hiding, this ignores the id, so a window in an entry with id -1 is destroyed too.
void UIPlayerHp::DestroyAll() {
    for (PlayerHpEntry& e : m_Entries) {
        // A window its manager no longer knows was destroyed elsewhere.
        if (e.window && e.manager && e.manager->IsWindow(e.window))
            e.manager->TDestroyWindow(e.window);
        e = PlayerHpEntry();
    }
    m_Entries.clear();
    m_Entries.shrink_to_fit();
    m_nCount = 0;
}
