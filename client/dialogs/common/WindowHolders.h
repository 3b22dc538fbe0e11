// The records through which a dialog or controller keeps a sub-window it
// made (a money or quantity box, a confirm box): the window manager and the
// window, and some state of the owner. The window belongs to the manager;
// the record destroys it through the manager when released or destroyed,
// and only while the manager still knows it.
#pragma once
#include <cstdint>

// The modal quantity and money box record.
#include "client/dialogs/common/UISysModalQuantity.h"

class wsDialogBase;
class wsWndMgr;

// Destroys window through manager when both exist and the manager knows
// the window; the pointer is null afterwards. 1 when a window went.
int DestroyHeldWindow(wsWndMgr* manager, wsDialogBase*& window);

// Shows or hides a dialog through its window manager (the manager brings
// it to the front and hands activation on); nothing without either. The
// result of the manager, else 0.
int ShowDialogWindow(wsDialogBase* dialog, int show);

// One sub-window and nothing else.
struct wsDialogRef {
    explicit wsDialogRef(const char* step = nullptr) : m_pStep(step) {}
    ~wsDialogRef();
    wsDialogRef(const wsDialogRef&) = delete;
    wsDialogRef& operator=(const wsDialogRef&) = delete;

    void Destroy();

    wsWndMgr* m_pManager = nullptr;
    wsDialogBase* m_pWindow = nullptr;
    const char* m_pStep;  // names the record in the teardown journal
};
