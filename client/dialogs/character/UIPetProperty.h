// The pet property dialog "PlayerPet": the three carried pets, their
// skills and the rename, study, replace, release and take-out boxes; each
// pet row opens its detail window, made the first time. The operations
// note their calls and succeed until the dialog's own work comes.
#pragma once
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "client/dialogs/common/WindowHolders.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class PetList;
class SceneDialogs;
class UIPetBaseProperty;

class UIPetProperty : public wsDialogBase, public IDlgListener {
public:
    enum { kRows = 3 };

    ~UIPetProperty() override;

    int Create(PetList* pets, CKelGameClient* client);
    // Destroys the detail windows and the boxes.
    void Destroy();
    using wsDialogBase::Show;
    static void Show(UIPetProperty* dialog, int show);
    void CloseConfirmBoxes();
    // Shows the detail window of row 0..2, making it when the row has none;
    // the window, or null.
    UIPetBaseProperty* OpenPetDetails(int row);
    void RefreshSkillSlots();
    void UpdateFightPetMark();
    void UpdateShownPetMark();
    void OnReleaseConfirm(int code, int ctrlId);
    void OnRenameCommand(int code, int ctrlId);
    void OnReplaceConfirm(int code, int ctrlId);
    void OnStudyConfirm(int code, int ctrlId);

    int OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) override;

    SceneDialogs* m_pOwner = nullptr;  // the UI manager, set by the creator
    int32_t m_nSelected = -1;
    wsDialogBase* m_pPetRows[kRows] = {};
    UIPetBaseProperty* m_pDetails[kRows] = {};
    wsDialogRef m_RenameBox;
    wsDialogRef m_StudyBox;
    wsDialogRef m_ReplaceBox;
    wsDialogRef m_ReleaseBox;
    wsDialogRef m_TakeOutBox;
    DialogCalls m_Calls{"UIPetProperty"};
};
