// The fight's pet window "PetFightDesktop": the pet's skill cells and its
// three sub-dialogs; each pet row opens its detail window, made the first
// time. The operations note their calls and succeed until the window's own
// work comes.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class UIPetBaseProperty;

class UIPetFightDesktop : public wsDialogBase, public IDlgListener {
public:
    enum { kRows = 3 };

    ~UIPetFightDesktop() override;

    int Create();
    // Destroys the three sub-dialogs and the detail windows.
    void Destroy();
    void RefreshSkillSlots();
    UIPetBaseProperty* OpenPetDetails(int row);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    UIPetBaseProperty* m_pDetails[kRows] = {};
    wsDialogRef m_SubDialogs[3];
    DialogCalls m_Calls{"UIPetFightDesktop"};
};
