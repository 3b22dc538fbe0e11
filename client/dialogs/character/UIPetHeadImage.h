// The fighting pet's head image "PlayerHeadDlg" beside the player's:
// portrait, HP and experience bars, loyalty tip; hidden without a fighting
// pet. The operations note their calls and succeed until the panel's own
// work comes.
#pragma once
#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CPlayerData;
class PetList;

class UIPetHeadImage : public wsDialogBase {
public:
    ~UIPetHeadImage() override;

    int OnCreate() override;
    int Create(PetList* pets);
    using wsDialogBase::Show;
    // Through the window manager; null dialog: nothing.
    static void Show(UIPetHeadImage* dialog, int show);
    static void Refresh(CPlayerData* player, UIPetHeadImage* dialog, PetList* pets);
    void ResetControls();

    DialogCalls m_Calls{"UIPetHeadImage"};
};
