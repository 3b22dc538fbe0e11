#include "client/dialogs/maps/UISystemSet.h"

#include "client/dialogs/common/WindowHolders.h"
#include "ui/controls/wsCheckBox.h"

UISystemSet::~UISystemSet() { ResetFields(); }

int UISystemSet::Init() {
    m_Calls.StandIn("Init");
    return 1;
}

void UISystemSet::Show(UISystemSet* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

int UISystemSet::GetTeamSwitch(UISystemSet* dialog) {
    if (!dialog)
        return -1;
    return dialog->m_pTeamCheck ? dialog->m_pTeamCheck->GetState() : dialog->m_nTeamSwitch;
}

void UISystemSet::GetVolumes(int* music, int* effects) {
    m_Calls.StandIn("GetVolumes");
    if (music)
        *music = 0;
    if (effects)
        *effects = 0;
}

void UISystemSet::LockResolutionOptions() { m_Calls.StandIn("LockResolutionOptions"); }
void UISystemSet::UnlockResolutionOptions() { m_Calls.StandIn("UnlockResolutionOptions"); }

void UISystemSet::ResetFields() {
    m_Calls.StandIn("ResetFields");
    for (wsControl*& c : m_pControls)
        c = nullptr;
    m_pTeamCheck = nullptr;
}
