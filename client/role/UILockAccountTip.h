// The account-lock tip ("locktip"): shown when the server refuses a log-in
// because the account is locked; its "unlock" and "exit" buttons report to
// the listener (the role selection, which goes back to the login).
#pragma once
#include "ui/core/wsDialogBase.h"

class UILockAccountTip : public wsDialogBase {
public:
    enum { kUnlockId = 257, kExitId = 258 };
    enum { kWidth = 400, kHeight = 163 };

    int OnCreate() override;
};
