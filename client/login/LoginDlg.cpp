/*
 * Runs the log-in form and keeps its data in one account block. OnCreate builds the controls and
 * then loads the saved settings into them; CommitLogin gathers the typed text into the block,
 * stores the settings and passes the account to the messenger. The password stays in the block in
 * clear after that, until ForgetPassword or the destructor wipes it.
 */
#include "client/login/LoginDlg.h"

#include <cstring>
#include <string>

#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "base/ekWipe.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/login/SecretText.h"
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

// An empty reference means there is no configuration; both callers test for it and then skip the
// stored settings.
ekRef<ISysConfig> QueryConfig() { return ekRef<ISysConfig>(ekGetPublished<ISysConfig>("ISysConfig")); }

}  // namespace

LoginDlg::LoginDlg() { std::memset(&m_Block, 0, sizeof m_Block); }

LoginDlg::~LoginDlg() { ekWipeMemory(&m_Block, sizeof m_Block); }

void LoginDlg::AddPictureKey(ekPictureKey& key) {
    // When KeyedAs does not accept this object, the key is marked unknown and no dialog state is
    // added to it.
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddDialogKey(key);
}

int LoginDlg::OnCreate() {
    wsDialogBase::OnCreate();
    m_nAnchor = 15;
    // Without a manager a desktop of 800 by 600 is assumed.
    const ekRect& desktop = m_pManager ? m_pManager->GetDesktopRect() : ekRect{0, 0, 800, 600};
    const int w = desktop.right - desktop.left;
    // Up to 800 wide the server's name keeps to the screen's top right.
    const LayoutRect server = w <= 800 ? LayoutRect{w - m_tWndRect.left - 300, 30 - m_tWndRect.top, 300, 17}
                                       : LayoutRect{344, -289, 300, 17};
    const ControlRow rows[] = {
        ControlRowOf("ServerName", server, -1, nullptr, kLayoutAnchorRight, &m_pServerName),
        ControlRowOf("Account", {80, 32, 130, 21}, kAccountId, nullptr, 0, &m_pAccount),
        ControlRowOf("Password", {80, 71, 130, 21}, kPasswordId, nullptr, 0, &m_pPassword),
        ControlRowOf("Ok", {24, 120, 70, 33}, kOkId, "UIGame\\UILogin\\登入按钮-确定", 0, &m_pOk),
        ControlRowOf("cancel", {200, 120, 70, 33}, kCancelId, "UIGame\\UILogin\\登入按钮-退出", 0, &m_pCancel),
        ControlRowOf("SKB", {212, 68, 59, 33}, kKeyboardId, "UIGame\\UISoftKeyboard\\软键盘按钮", 0, &m_pKeyboard),
        ControlRowOf("Save", {214, 27, 26, 28}, kSaveId, nullptr, 0, &m_pSave),
    };
    // A failed build does not return at once: each control is tested before it is set up, and the
    // result is checked after that.
    const bool complete = BuildControls(this, rows);
    if (m_pServerName) {
        m_pServerName->m_nTextSize = 20;
        m_pServerName->SetTextColor(0xFF12);
        m_pServerName->SetName("");
    }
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
    if (m_pSave) {
        m_pSave->CreateStates(2);
        const char* off = "UIGame\\UIUpdataCheck\\checkbox-未选中-登入.mgff";
        const char* on = "UIGame\\UILogin\\帐号保存(钩).mgff";
        m_pSave->SetStateImages(0, off, off);
        m_pSave->SetStateImages(1, on, on);
    }
    if (!complete)
        return 0;
    // This has to follow the set-up above: it writes into the account field and picks one of the
    // two check box states created there.
    LoadSettings();
    SetNoTabCycle(0);
    SetBackImage("UIGame\\UILogin\\登入框(bg).mgff");
    return 1;
}

void LoginDlg::LoadSettings() {
    const ekRef<ISysConfig> config = QueryConfig();
    if (!config)
        return;
    // Any stored value other than 0 becomes 1, which matters because CommitLogin compares the flag
    // with exactly 1. Without a stored value the 0 from the constructor stays.
    if (const void* save = config->GetValue(kLogin, "saveaccount", kConfigInt))
        m_Block.saveAccount = *static_cast<const int*>(save) != 0;
    char account[129] = {};
    config->GetString(kLogin, "account", account, sizeof account);
    if (m_pAccount) {
        m_pAccount->Clear();
        m_pAccount->AppendString(account);
    }
    config->GetString(kLogin, "area", m_Block.area, sizeof m_Block.area);
    if (m_pSave)
        m_pSave->SetState(m_Block.saveAccount ? 1 : 0);
}

void LoginDlg::CommitLogin() {
    m_Block.loginMode = 0;
    // SetBlockText cuts the account to 128 bytes and leaves it empty when the control is missing.
    SetBlockText(m_Block.account, m_pAccount ? m_pAccount->GetText() : nullptr);
    CopyEditText(m_pPassword, m_Block.password, sizeof m_Block.password);
    if (const ekRef<ISysConfig> config = QueryConfig()) {
        const int save = int(m_Block.saveAccount), mode = int(m_Block.loginMode);
        config->SetValue(kLogin, "saveaccount", &save, kConfigInt);
        config->SetValue(kLogin, "loginmode", &mode, kConfigInt);
        // The account is stored only when saving is chosen; otherwise a blank overwrites the one
        // stored earlier. The password is not written to the configuration.
        config->SetString(kLogin, "account", save == 1 && m_Block.account[0] ? m_Block.account : " ");
        config->SetString(kLogin, "area", mode == 1 && m_Block.area[0] ? m_Block.area : " ");
        config->Save();
    }
    // The messenger gets the log-in even when there is no configuration to save to.
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetLoginInfo(m_Block.account, m_Block.password, int(m_Block.loginMode));
}

void LoginDlg::SetServerName(const char* name) {
    if (!m_pServerName)
        return;
    m_pServerName->SetName(name ? name : "");
    const int bytes = name ? int(std::strlen(name)) : 0;
    // Aligns the name to the right by counting each byte as half the text size of 20: a name of 12
    // bytes takes 120, so a label 300 wide gives an offset of 180.
    m_pServerName->SetTextOffset(0, m_pServerName->Width() - bytes * 20 / 2);
}

void LoginDlg::ForgetPassword() {
    // The password exists twice, in the edit control and in the block, and both copies must go.
    // The account and the save choice stay.
    WipeEditText(m_pPassword);
    WipeBlockPassword(m_Block);
}

int LoginDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Each key event refreshes the tip, so it follows Caps Lock while the player types; the first
    // such event also replaces the tip set in OnCreate. The event still goes on to the base class.
    if (wsIsKeyEvent(code) && m_pPassword)
        m_pPassword->SetTipText(wsIsCapsLockOn() ? GAME_TEXT("STR_CAPS_TIP") : GAME_TEXT("STR_LOGIN_PASSWD_ERR_TIP"));
    return wsDialogBase::OnEvent(code, data, modifiers);
}

void LoginDlg::OnCtrlNotify(int, int ctrlId, wsControl*) {
    // Only the block changes here; the choice reaches the configuration with the next CommitLogin.
    if (ctrlId == kSaveId && m_pSave)
        m_Block.saveAccount = m_pSave->GetState() == 1;
}
