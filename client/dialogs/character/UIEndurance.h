// The durability warning icons "PlayerHeadDlg" under the head image (one
// per equipment slot, damaged or broken), and the item cool-down icon
// "cooldown" of the fight. The operations note their calls and succeed
// until their own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CPlayerEquip;
class wsButton;

class UIEndurance : public wsDialogBase {
public:
    enum { kSlots = 10 };

    ~UIEndurance() override;

    int BuildIcons(CPlayerEquip* equipment);
    void Refresh();
    void ResetControls();

    wsButton* m_pIcons[kSlots] = {};
    DialogCalls m_Calls{"UIEndurance"};
};

class UIItemCoolDown : public wsDialogBase {
public:
    enum : uint32_t { kCoolDownMs = 30000 };

    int Create();
    void UpdateTip();
    using wsDialogBase::Show;
    static void Show(UIItemCoolDown* dialog, int show);

    uint32_t m_nStartTicks[2] = {};
    DialogCalls m_Calls{"UIItemCoolDown"};
};
