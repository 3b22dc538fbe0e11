#include "client/dialogs/character/UIPetHeadImage.h"

#include "client/dialogs/common/WindowHolders.h"

UIPetHeadImage::~UIPetHeadImage() { ResetControls(); }

int UIPetHeadImage::OnCreate() { return wsDialogBase::OnCreate(); }

int UIPetHeadImage::Create(PetList*) {
    m_Calls.StandIn("Create");
    return 1;
}

void UIPetHeadImage::Show(UIPetHeadImage* dialog, int show) {
    if (!dialog)
        return;
    dialog->m_Calls.StandIn("Show", {show});
    ShowDialogWindow(dialog, show);
}

void UIPetHeadImage::Refresh(CPlayerData*, UIPetHeadImage* dialog, PetList*) {
    if (dialog)
        dialog->m_Calls.StandIn("Refresh");
}

void UIPetHeadImage::ResetControls() { m_Calls.StandIn("ResetControls"); }
