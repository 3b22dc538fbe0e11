// The login dialog ("LoginDlg"): the server's name, the account and
// password fields, Ok, cancel, the soft keyboard's button and the check box
// that keeps the account. It holds the account block of the log-in; the
// login scene listens to its controls.
#pragma once
#include "client/login/LoginAccountBlock.h"
#include "ui/core/wsDialogBase.h"

class wsButton;
class wsCheckBox;
class wsEdit;
class wsEffectLabel;
class wsMultiEdit;

class LoginDlg : public wsDialogBase {
public:
    enum { kAccountId = 640, kPasswordId = 641, kOkId = 642, kCancelId = 643, kKeyboardId = 644, kSaveId = 649 };
    enum { kWidth = 285, kHeight = 172, kMaxText = 16 };

    LoginDlg();
    ~LoginDlg() override;

    int OnCreate() override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnCtrlNotify(int code, int ctrlId, wsControl* ctrl) override;
    // It draws as every dialog does.
    void AddPictureKey(ekPictureKey& key) override;

    // "saveaccount", "account" and "area" of [LOGIN] into the block and the
    // fields.
    void LoadSettings();
    // Before every log-in: the fields into the block, the [LOGIN] settings
    // written and saved, the messenger told the account.
    void CommitLogin();
    // The server's name, right-aligned in its label.
    void SetServerName(const char* name);
    // Zeroes the password in the field and in the block.
    void ForgetPassword();

    LoginAccountBlock& Block() { return m_Block; }

    wsEffectLabel* m_pServerName = nullptr;
    wsMultiEdit* m_pAccount = nullptr;
    wsEdit* m_pPassword = nullptr;
    wsButton* m_pOk = nullptr;
    wsButton* m_pCancel = nullptr;
    wsButton* m_pKeyboard = nullptr;
    wsCheckBox* m_pSave = nullptr;

private:
    LoginAccountBlock m_Block;
};
