// The pop-up menu of a player on the map (a record of the UI manager): its
// window, once built, and the id of the player it was opened on. Until the
// menu's own work comes its operations note their calls and succeed.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"

class IDlgListener;
class wsDialogBase;
class wsWndMgr;

class UIMapPopMenu {
public:
    UIMapPopMenu() = default;
    ~UIMapPopMenu() { Destroy(); }
    UIMapPopMenu(const UIMapPopMenu&) = delete;
    UIMapPopMenu& operator=(const UIMapPopMenu&) = delete;

    int Create(wsWndMgr* manager, IDlgListener* listener);
    void Destroy();
    // Resets the menu, moves it to the point and brings it to the top.
    void ShowAt(int x, int y, uint64_t playerId);
    int IsShown() const;
    // The point (screen) lies on the menu's window.
    int Contains(int x, int y) const;
    void Hide();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    uint64_t m_nPlayerId = 0;
    DialogCalls m_Calls{"UIMapPopMenu"};
};
