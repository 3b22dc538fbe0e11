// The fight's messenger button window "QQSys"; its settings button opens
// the system settings "System", made the first time and destroyed with the
// window. Its other work comes with the fight desktop.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class UISystemSet;

class UIQQSys : public wsDialogBase {
public:
    ~UIQQSys() override;

    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // Shows the settings, made centred the first time; null when they
    // cannot be made.
    UISystemSet* OpenSystemSet();

    void* m_pPointers[2] = {};
    UISystemSet* m_pSystemSet = nullptr;
    DialogCalls m_Calls{"UIQQSys"};
};

// The fight's small button that opens the fight desktop again.
class UIFightDesktopStartUp : public wsDialogBase {
public:
    ~UIFightDesktopStartUp() override { m_pPointer = nullptr; }

    void* m_pPointer = nullptr;
};
