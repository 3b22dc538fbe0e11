/*
 * Builds the login box and carries the user's entries from its controls to the settings store and
 * the messenger. OnCreate makes the controls and then calls LoadSettings, which fills m_Block and
 * the controls from the stored section. OnCtrlNotify keeps the save flag in m_Block current, and
 * CommitLogin gathers the account and password into the same block, stores the settings without
 * the password and hands the login to the messenger. Between those steps m_Block is the shared
 * state.
 */
#include "client/shell/login/LoginDlg.h"

#include <cstring>
#include <string>

#include "base/ekRegistry.h"
#include "base/ekWipe.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/login/SecretText.h"
#include "client/shell/text/GameString.h"
#include "include/ISysConfig.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsEffectLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsKeyState.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr const char* kLogin = "LOGIN";

// Both callers check the result for null and call Release on it when they are done.
ISysConfig* QueryConfig() { return ekGetPublished<ISysConfig>("ISysConfig"); }

wsButton* MakeButton(wsDialogBase* dlg, const char* name, int x, int y, int w, int h, int id, const char* stem) {
    wsButton* b = dlg->TCreateControl<wsButton>(name, x, y, w, h, id);
    if (b)
        SetStemImages(b, stem, nullptr);
    return b;
}

}  // namespace

// The zeroed block means empty texts and a cleared save flag until LoadSettings runs.
LoginDlg::LoginDlg() { std::memset(&m_Block, 0, sizeof m_Block); }

// CommitLogin leaves the password in the block, so the block is wiped with the dialog even if
// ForgetPassword was not called.
LoginDlg::~LoginDlg() { ekWipeMemory(&m_Block, sizeof m_Block); }

int LoginDlg::OnCreate() {
    wsDialogBase::OnCreate();
    m_nAnchor = 15;
    // The conditional yields a temporary rectangle, and binding it to a const reference keeps it
    // alive to the end of the method. Without a manager the layout assumes 800 x 600.
    const ekRect& desktop = m_pManager ? m_pManager->GetDesktopRect() : ekRect{0, 0, 800, 600};
    const int w = desktop.right - desktop.left;
    // On a narrow desktop the label ends at the right screen edge: subtracting the dialog's own
    // corner turns desktop positions into dialog ones. With w = 800 and the dialog at left 250, x
    // is 250, so the label spans 500 to 800. Wider desktops use a fixed place relative to the
    // dialog, above its top edge.
    if (w <= 800)
        m_pServerName = TCreateControl<wsEffectLabel>("ServerName", w - m_tWndRect.left - 300, 30 - m_tWndRect.top,
                                                      300, 17);
    else
        m_pServerName = TCreateControl<wsEffectLabel>("ServerName", 344, -289, 300, 17);
    if (m_pServerName) {
        m_pServerName->m_nTextSize = 20;
        m_pServerName->SetTextColor(0xFF12);
        m_pServerName->m_nAnchor = kAnchorRight;
        m_pServerName->SetName("");
    }

    m_pAccount = TCreateControl<wsMultiEdit>("Account", 80, 32, 130, 21, kAccountId);
    if (m_pAccount) {
        m_pAccount->SetFontSize(16);
        m_pAccount->SetTextColor(0xFFFF);
        m_pAccount->SetCaretColor(0xFFFF);
        m_pAccount->SetMultiLine(0);
        m_pAccount->SetLineHeight(12);
        m_pAccount->EnableIme(1);
        m_pAccount->SetMaxLength(kMaxText);
        m_pAccount->SetTipText(GAME_TEXT("STR_LOGIN_TIP"));
    }
    m_pPassword = TCreateControl<wsEdit>("Password", 80, 71, 130, 21, kPasswordId);
    if (m_pPassword) {
        m_pPassword->m_nTextSize = 14;
        m_pPassword->SetTextColor(0xFFFF);
        m_pPassword->SetCaretColor(0xFFFF);
        m_pPassword->SetAllowDbcs(0);
        m_pPassword->SetMaxLength(kMaxText);
        m_pPassword->SetTextRect(0, 4, 0, 0);
        m_pPassword->SetPassword(1);
        m_pPassword->SetTipText(GAME_TEXT("STR_LOGIN_PASSWD_TIP"));
    }
    m_pOk = MakeButton(this, "Ok", 24, 120, 70, 33, kOkId, "UIGame\\UILogin\\登入按钮-确定");
    m_pCancel = MakeButton(this, "cancel", 200, 120, 70, 33, kCancelId, "UIGame\\UILogin\\登入按钮-退出");
    m_pKeyboard = MakeButton(this, "SKB", 212, 68, 59, 33, kKeyboardId, "UIGame\\UISoftKeyboard\\软键盘按钮");
    m_pSave = TCreateControl<wsCheckBox>("Save", 214, 27, 26, 28, kSaveId);
    if (m_pSave) {
        // State 0 is unticked and state 1 ticked; LoadSettings and OnCtrlNotify depend on this
        // numbering.
        m_pSave->CreateStates(2);
        const char* off = "UIGame\\UIUpdataCheck\\checkbox-未选中-登入.mgff";
        const char* on = "UIGame\\UILogin\\帐号保存(钩).mgff";
        m_pSave->SetStateImages(0, off, off);
        m_pSave->SetStateImages(1, on, on);
    }
    // One missing control fails the whole creation, before any setting is read.
    if (!m_pServerName || !m_pAccount || !m_pPassword || !m_pOk || !m_pCancel || !m_pKeyboard || !m_pSave)
        return 0;
    LoadSettings();
    SetNoTabCycle(0);
    SetBackImage("UIGame\\UILogin\\登入框(bg).mgff");
    return 1;
}

void LoginDlg::LoadSettings() {
    ISysConfig* config = QueryConfig();
    if (!config)
        return;
    // A null result means there is no stored value, and the flag keeps what it had.
    if (const void* save = config->GetValue(kLogin, "saveaccount", kConfigInt))
        m_Block.saveAccount = *static_cast<const int*>(save) != 0;
    // Zero-filled, so the edit gets an empty text if GetString writes nothing.
    char account[129] = {};
    config->GetString(kLogin, "account", account, sizeof account);
    if (m_pAccount) {
        m_pAccount->Clear();
        m_pAccount->AppendString(account);
    }
    config->GetString(kLogin, "area", m_Block.area, sizeof m_Block.area);
    if (m_pSave)
        m_pSave->SetState(m_Block.saveAccount ? 1 : 0);
    config->Release();
}

// Works without a config: the settings are then not stored, but the messenger still gets the
// login.
void LoginDlg::CommitLogin() {
    m_Block.loginMode = 0;
    SetBlockText(m_Block.account, m_pAccount ? m_pAccount->GetText() : nullptr);
    CopyEditText(m_pPassword, m_Block.password, sizeof m_Block.password);
    if (ISysConfig* config = QueryConfig()) {
        const int save = int(m_Block.saveAccount), mode = int(m_Block.loginMode);
        config->SetValue(kLogin, "saveaccount", &save, kConfigInt);
        config->SetValue(kLogin, "loginmode", &mode, kConfigInt);
        // Unless saving is on and an account was typed, a single space replaces the stored
        // account, so a name saved earlier does not survive the user clearing the box.
        config->SetString(kLogin, "account", save == 1 && m_Block.account[0] ? m_Block.account : " ");
        config->SetString(kLogin, "area", mode == 1 && m_Block.area[0] ? m_Block.area : " ");
        config->Save();
        config->Release();
    }
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetLoginInfo(m_Block.account, m_Block.password, int(m_Block.loginMode));
}

void LoginDlg::SetServerName(const char* name) {
    if (!m_pServerName)
        return;
    m_pServerName->SetName(name ? name : "");
    const int bytes = name ? int(std::strlen(name)) : 0;
    // Right-aligns the name by estimating its width as half the text size of 20 per byte. A
    // 12-byte name counts as 120 pixels, so in a 300-pixel label it starts at 180. The 20 must
    // match m_nTextSize in OnCreate.
    m_pServerName->SetTextOffset(0, m_pServerName->Width() - bytes * 20 / 2);
}

// The dialog has the password in two places, the edit and the block, and both have to be cleared.
void LoginDlg::ForgetPassword() {
    WipeEditText(m_pPassword);
    WipeBlockPassword(m_Block);
}

int LoginDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Checked on each key event, so the tip follows Caps Lock as it is switched; the event still
    // goes on to the base class.
    if (wsIsKeyEvent(code) && m_pPassword)
        m_pPassword->SetTipText(wsIsCapsLockOn() ? GAME_TEXT("STR_CAPS_TIP") : GAME_TEXT("STR_LOGIN_PASSWD_ERR_TIP"));
    return wsDialogBase::OnEvent(code, data, modifiers);
}

// Only m_Block changes here; the choice reaches the config when CommitLogin runs.
void LoginDlg::OnCtrlNotify(int, int ctrlId, wsControl*) {
    if (ctrlId == kSaveId && m_pSave)
        m_Block.saveAccount = m_pSave->GetState() == 1;
}
