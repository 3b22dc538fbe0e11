// The small dialogs in which the player types a number or a protection
// password on a numeric keypad whose keys are shuffled each time the dialog
// shows, so that the digits are not typed where a watcher expects them:
//   - "del" (UIDeleteRoleProtectDlg): the password before a protected role
//     is deleted; reports 1448 (confirm) or 1449 (cancel) to its owner,
//     which reads the edit during the report;
//   - "bv" (UIProtectPasswordDlg): the protection password the server asks
//     for; sends type 108 with it, or with the cancel action;
//   - "in" (UINumberInputDlg): a number the server asks for, digits shown
//     and the keypad not shuffled; sends type 81 with it, or with 0.
// Every way out of a shown dialog (confirm, close, Esc, hidden from
// outside) ends in exactly one OnConfirm or one OnCancel. A typed password
// is wiped from the edit once it has been used.
#pragma once
#include <cstdint>

#include "client/dialogs/common/NumericSoftKeyboard.h"
#include "ui/core/wsDialogBase.h"

class CKelGameClient;
class CursorPickState;
class ekCursor;
class wsButton;
class wsEdit;

class UIProtectDlg : public wsDialogBase {
public:
    enum { kEditId = 1471, kCloseId = 1472, kOwnerConfirmId = 1448, kOwnerCancelId = 1449 };

    ~UIProtectDlg() override;

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // The "bv" layout.
    int OnCreate() override;
    void OnShow(int shown) override;
    virtual void OnConfirm() = 0;
    virtual void OnCancel() = 0;

    // Keeps a reference on the client (null: nothing is ever sent) and the
    // owner that receives the role dialog's reports.
    void SetClient(CKelGameClient* client, IDlgListener* owner);
    // What the server dialogs reset when they show: the cursor's shape and
    // drag image and what the mouse holds.
    void SetCursor(ekCursor* cursor, CursorPickState* pick);
    void Confirm();
    void Close();

    wsEdit* m_pEdit = nullptr;
    wsButton* m_pClose = nullptr;
    NumericSoftKeyboard m_Keypad;
    int m_bOpen = 0;
    IDlgListener* m_pOwner = nullptr;
    CKelGameClient* m_pClient = nullptr;
    // How many digits the keypad may type.
    int m_nMaxDigits = 17;

protected:
    struct Layout {
        int closeX, closeY;
        const char* editName;
        int editX, editY, editW, editH;
        int maxLength;
        int textX, textY;
        int password;
        const char* background;
        const char* failure;
    };
    int Build(const Layout& layout);
    void ResetCursor();
    // Sends the record and wipes it (it was scrambled in place anyway).
    void Send(uint16_t type, unsigned char* record, int length);
    // The open dialog is left by one of its own ways: flag off, hidden.
    void Leave();
    // Empties the edit after use; a password is wiped first.
    void ForgetText();

    ekCursor* m_pCursor = nullptr;
    CursorPickState* m_pPick = nullptr;
};

class UIDeleteRoleProtectDlg : public UIProtectDlg {
public:
    int OnCreate() override;
    void OnConfirm() override;
    void OnCancel() override;
};

class UIProtectPasswordDlg : public UIProtectDlg {
public:
    enum { kRecordLength = 22, kPasswordField = 17 };

    int OnCreate() override;
    void OnShow(int shown) override;
    void OnConfirm() override;
    void OnCancel() override;

private:
    void SendAction(uint8_t action, const char* password);
};

class UINumberInputDlg : public UIProtectDlg {
public:
    enum { kRecordLength = 8 };

    int OnCreate() override;
    void OnShow(int shown) override;
    void OnConfirm() override;
    void OnCancel() override;

    // The number as it goes out: a decimal 64-bit reading of the text, a
    // negative one as its low 32 bits, one above 4294967295 as 0.
    static uint32_t NumberOf(const char* text);

private:
    void SendNumber(uint32_t number);
};
