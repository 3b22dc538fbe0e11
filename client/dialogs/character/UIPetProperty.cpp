#include "client/dialogs/character/UIPetProperty.h"

#include "client/dialogs/character/UIPetBaseProperty.h"
#include "ui/core/wsWndMgr.h"

UIPetProperty::~UIPetProperty() { Destroy(); }

int UIPetProperty::Create(PetList*, CKelGameClient*) {
    m_Calls.StandIn("Create");
    for (wsDialogRef* box : {&m_RenameBox, &m_StudyBox, &m_ReplaceBox, &m_ReleaseBox, &m_TakeOutBox})
        box->m_pManager = m_pManager;
    return 1;
}

void UIPetProperty::Destroy() {
    m_Calls.StandIn("Destroy");
    for (UIPetBaseProperty*& details : m_pDetails) {
        wsDialogBase* w = details;
        details = nullptr;
        DestroyHeldWindow(m_pManager, w);
    }
    for (wsDialogRef* box : {&m_RenameBox, &m_StudyBox, &m_ReplaceBox, &m_ReleaseBox, &m_TakeOutBox})
        box->Destroy();
}

void UIPetProperty::Show(UIPetProperty* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    if (show)
        dialog->RefreshSkillSlots();
    ShowDialogWindow(dialog, show);
}

void UIPetProperty::CloseConfirmBoxes() { m_Calls.StandIn("CloseConfirmBoxes"); }

UIPetBaseProperty* UIPetProperty::OpenPetDetails(int row) {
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

void UIPetProperty::RefreshSkillSlots() { m_Calls.StandIn("RefreshSkillSlots"); }
void UIPetProperty::UpdateFightPetMark() { m_Calls.StandIn("UpdateFightPetMark"); }
void UIPetProperty::UpdateShownPetMark() { m_Calls.StandIn("UpdateShownPetMark"); }
void UIPetProperty::OnReleaseConfirm(int code, int ctrlId) { m_Calls.StandIn("OnReleaseConfirm", {code, ctrlId}); }
void UIPetProperty::OnRenameCommand(int code, int ctrlId) { m_Calls.StandIn("OnRenameCommand", {code, ctrlId}); }
void UIPetProperty::OnReplaceConfirm(int code, int ctrlId) { m_Calls.StandIn("OnReplaceConfirm", {code, ctrlId}); }
void UIPetProperty::OnStudyConfirm(int code, int ctrlId) { m_Calls.StandIn("OnStudyConfirm", {code, ctrlId}); }

int UIPetProperty::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}
