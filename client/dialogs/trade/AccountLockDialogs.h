// The account lock on leaving: "QuitLock" (the "HasLock" check box that
// asks for the lock, and "btnQuit") and "LockSuccess" (the lock confirmed,
// "ok"). Both only report their controls; their listener, the map UI
// manager, decides.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsCheckBox;

class UIQuitLock : public wsDialogBase {
public:
    enum { kQuitId = 256 };
    enum { kWidth = 400, kHeight = 163 };

    // Enter reports a click of "btnQuit".
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The check box (two states, clear at first) and the button.
    int OnCreate() override;

    // Set: the lock is asked for when leaving.
    bool WantsLock() const;

    wsCheckBox* m_pHasLock = nullptr;
    wsButton* m_pQuit = nullptr;
};

class UILockSuccess : public wsDialogBase {
public:
    enum { kOkId = 259 };
    enum { kWidth = 400, kHeight = 163 };

    int OnCreate() override;

    wsButton* m_pOk = nullptr;
};
