// The two-button role dialogs: deleting a role ("Dr"), restoring one
// ("Rr") and giving one a new name ("Crn"). Each reports its confirm
// button as 1446 and its cancel button as 1447 to the listener; Esc
// cancels, and Enter confirms or cancels by the button that has the focus.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsMultiEdit;

class RoleConfirmDlg : public wsDialogBase {
public:
    enum { kConfirmId = 1446, kCancelId = 1447 };

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    wsButton* m_pConfirm = nullptr;
    wsButton* m_pCancel = nullptr;

protected:
    void Report(int id);
};

class UIDeleteRoleDlg : public RoleConfirmDlg {
public:
    int OnCreate() override;
    // The cancel button takes the focus.
    void OnShow(int shown) override;

protected:
    // The background and the delete dialog's two buttons.
    int BuildConfirmation(const char* background, const char* failure);
};

// Built and focused as the delete dialog, with a background of its own.
class UIRestoreRoleDlg : public UIDeleteRoleDlg {
public:
    int OnCreate() override;
};

class UIChangeRoleNameDlg : public RoleConfirmDlg {
public:
    enum { kNameId = 10 };

    int OnCreate() override;
    void OnShow(int shown) override;

    // The new name's checks of the create dialog, with their notices; 1
    // when it may be used.
    int ValidateName();
    // 1 when the name passed and the dialog was hidden.
    int Confirm();

    wsMultiEdit* m_pName = nullptr;
};
