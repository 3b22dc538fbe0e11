// The map scene's function bar (a record of the UI manager): the bar
// window "MapDesktop" at the bottom right, following that corner, whose
// clicks go to the UI manager. The bar is made and placed for the screen
// width here; its icons come with the bar's own work, and until then the
// other operations note their calls.
#pragma once
#include "client/dialogs/common/DialogCalls.h"

class IDlgListener;
class wsDialogBase;
class wsWndMgr;

class UIMapDesktop {
public:
    enum { kListId = 500, kTaskId = 503 };

    UIMapDesktop() = default;
    ~UIMapDesktop() { Destroy(); }
    UIMapDesktop(const UIMapDesktop&) = delete;
    UIMapDesktop& operator=(const UIMapDesktop&) = delete;

    // Makes the bar, hidden, with the listener, and lays it out; 0 (the
    // window destroyed and both slots cleared) when it cannot be made.
    int Create(wsWndMgr* manager, int width, int height, IDlgListener* listener);
    void Destroy();
    // Narrower than 800: (width - 367, height - 28) to the corner with the
    // small background, else (width - 384, height - 30) with the big one.
    void Layout(int width, int height);
    // Selects a row of the bar's list control; nothing when the list is
    // missing or holds no such row (an empty list included).
    void SelectListRow(int row);
    void SetPropertyAlert(int flag);
    void SetTeamAlert(int flag);

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    wsDialogBase* m_pSecond = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    DialogCalls m_Calls{"UIMapDesktop"};
};
