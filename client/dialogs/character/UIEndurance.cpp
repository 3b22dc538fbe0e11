#include "client/dialogs/character/UIEndurance.h"

#include "client/dialogs/common/WindowHolders.h"

UIEndurance::~UIEndurance() { ResetControls(); }

int UIEndurance::BuildIcons(CPlayerEquip*) {
    m_Calls.Note("BuildIcons");
    return 1;
}

void UIEndurance::Refresh() { m_Calls.Note("Refresh"); }

void UIEndurance::ResetControls() {
    m_Calls.Note("ResetControls");
    for (wsButton*& icon : m_pIcons)
        icon = nullptr;
}

int UIItemCoolDown::Create() {
    m_Calls.Note("Create");
    return 1;
}

void UIItemCoolDown::UpdateTip() { m_Calls.Note("UpdateTip"); }

void UIItemCoolDown::Show(UIItemCoolDown* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.Note("Show", {show});
    ShowDialogWindow(dialog, show);
}
