#include "client/dialogs/character/UIEndurance.h"

#include "client/dialogs/common/WindowHolders.h"

UIEndurance::~UIEndurance() { ResetControls(); }

int UIEndurance::BuildIcons(CPlayerEquip*) {
    m_Calls.StandIn("BuildIcons");
    return 1;
}

void UIEndurance::Refresh() { m_Calls.StandIn("Refresh"); }

void UIEndurance::ResetControls() {
    m_Calls.StandIn("ResetControls");
    for (wsButton*& icon : m_pIcons)
        icon = nullptr;
}

int UIItemCoolDown::Create() {
    m_Calls.StandIn("Create");
    return 1;
}

void UIItemCoolDown::UpdateTip() { m_Calls.StandIn("UpdateTip"); }

void UIItemCoolDown::Show(UIItemCoolDown* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}
