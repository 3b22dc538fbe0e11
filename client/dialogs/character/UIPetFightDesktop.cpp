#include "client/dialogs/character/UIPetFightDesktop.h"

#include "client/dialogs/character/UIPetBaseProperty.h"
#include "ui/core/wsWndMgr.h"

UIPetFightDesktop::~UIPetFightDesktop() { Destroy(); }

int UIPetFightDesktop::Create() {
    m_Calls.StandIn("Create");
    for (wsDialogRef& sub : m_SubDialogs)
        sub.m_pManager = m_pManager;
    return 1;
}

void UIPetFightDesktop::Destroy() {
    m_Calls.StandIn("Destroy");
    for (UIPetBaseProperty*& details : m_pDetails) {
        wsDialogBase* w = details;
        details = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
    for (wsDialogRef& sub : m_SubDialogs)
        sub.Destroy();
}

void UIPetFightDesktop::RefreshSkillSlots() { m_Calls.StandIn("RefreshSkillSlots"); }

UIPetBaseProperty* UIPetFightDesktop::OpenPetDetails(int row) {
    m_Calls.StandIn("OpenPetDetails", {row});
    if (row < 0 || row >= kRows || !m_pManager)
        return nullptr;
    UIPetBaseProperty*& details = m_pDetails[row];
    if (details && !m_pManager->IsWindow(details))
        details = nullptr;
    if (!details)
        details = CreatePetDetailWindow(m_pManager, row);
    ShowDialogWindow(details, 1);
    return details;
}

int UIPetFightDesktop::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}
