// The system settings "SystemSet" (and the fight messenger's "System"):
// personal switches (PK, family, title, team invitations, trade), screen
// size and volumes. The operations note their calls and succeed until the
// dialog's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class wsCheckBox;
class wsControl;

class UISystemSet : public wsDialogBase {
public:
    enum { kControls = 20 };

    ~UISystemSet() override;

    int Init();
    using wsDialogBase::Show;
    static void Show(UISystemSet* dialog, int show);
    // The state of the "Team" check box (accept team invitations); -1
    // without the dialog. Until the check box is built the switch stands
    // at m_nTeamSwitch.
    static int GetTeamSwitch(UISystemSet* dialog);
    void GetVolumes(int* music, int* effects);
    void LockResolutionOptions();
    void UnlockResolutionOptions();
    // Zeroes the control pointers (the controls go with the window).
    void ResetFields();

    wsControl* m_pControls[kControls] = {};
    wsCheckBox* m_pTeamCheck = nullptr;
    int32_t m_nTeamSwitch = 1;
    DialogCalls m_Calls{"UISystemSet"};
};
