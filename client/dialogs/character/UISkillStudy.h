// The skill study "StudyDlg": the skills an NPC teaches, opened by the
// teach list (0x40CA). The operations note their calls and succeed until
// the dialog's own work comes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "client/dialogs/common/DialogCalls.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;

class UISkillStudy : public wsDialogBase {
public:

    ~UISkillStudy() override;

    int Create();
    void FreeSkillList();
    // Hides the dialog and clears the selection.
    void Hide();
    void OnLearnResult(const uint8_t* record, size_t length);
    // Takes the teach list and shows the dialog.
    void Refresh(const uint8_t* record, size_t length);
    // The close-window key tells the server and hides the dialog.
    int CloseByKey() override;

    int32_t m_nSelected = -1;
    // Where the close request goes; none: it is only hidden.
    CKelGameClient* m_pClient = nullptr;
    DialogCalls m_Calls{"UISkillStudy"};
};
