/*
 * Builds the role dialogs' buttons from layout rows and turns keys into the same listener commands
 * for each of them. Escape reports cancel at once, while Enter is offered to the base dialog first
 * and then follows the focus, so the control focused in OnShow decides what a bare Enter does. The
 * rename dialog adds a name field, whose text is checked before the dialog hides itself.
 */
#include "client/role/RoleConfirmDlgs.h"

#include <string>

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "client/role/RoleNameRules.h"
#include "client/role/UICreateRoleDlg.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWinMessage.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

// Does nothing without a listener. An id other than kConfirmId is passed along with the cancel
// button as its control.
void RoleConfirmDlg::Report(int id) {
    if (m_pListener)
        m_pListener->OnDlgCommand(this, 1, id, id == kConfirmId ? m_pConfirm : m_pCancel);
}

int RoleConfirmDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == wsKeyDown(kScanEscape)) {
        Report(kCancelId);
        return 1;
    }
    return wsDialogBase::OnEvent(code, data, modifiers);
}

int RoleConfirmDlg::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (int handled = wsDialogBase::OnWinMessage(hwnd, message, wParam, lParam))
        return handled;
    if (message != kWsMsgChar || wParam != kWsCharEnter || !m_bVisible || !m_pListener)
        return 0;
    // The null tests matter because, with no control focused, a button that was never built would
    // otherwise equal the null focus pointer.
    if (m_pConfirm && g_pFocusCtrl == m_pConfirm)
        Report(kConfirmId);
    else if (m_pCancel && g_pFocusCtrl == m_pCancel)
        Report(kCancelId);
    else
        return 0;
    return 1;
}

// Shared by the delete and restore dialogs, which differ only in background and failure text: the
// button images come from the delete dialog's folder for both. The rows store the created buttons
// in m_pConfirm and m_pCancel, which OnShow and OnWinMessage rely on later.
int UIDeleteRoleDlg::BuildConfirmation(const char* background, const char* failure) {
    wsDialogBase::OnCreate();
    SetBackImage(background);
    const ControlRow rows[] = {
        ControlRowOf("Ok", {23, 92, 55, 27}, kConfirmId, "按钮-删除角色确定", kLayoutDisabledImage, &m_pConfirm),
        ControlRowOf("cancel", {144, 92, 55, 27}, kCancelId, "按钮-删除角色取消", kLayoutDisabledImage, &m_pCancel),
    };
    if (!BuildControls(this, rows, "UIGame\\UIDeleteRole\\")) {
        ekReport(kLevelError, "%s", failure);
        return 0;
    }
    return 1;
}

int UIDeleteRoleDlg::OnCreate() { return BuildConfirmation("UIGame\\UIDeleteRole\\删除角色.mgff", "删除角色对话框创建失败"); }

void UIDeleteRoleDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    // A key pressed by mistake must not delete.
    if (shown)
        SetFocusCtrl(m_pCancel);
}

int UIRestoreRoleDlg::OnCreate() {
    return BuildConfirmation("UIGame\\UIRestoreRole\\恢复角色.mgff", "恢复角色对话框创建失败");
}

int UIChangeRoleNameDlg::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UIChangeRoleName\\修改名字(bg).mgff");
    const ControlRow rows[] = {
        ControlRowOf("ChangeOk", {26, 94, 70, 33}, kConfirmId, "登入按钮-确定", kLayoutDisabledImage, &m_pConfirm),
        ControlRowOf("Changecancel", {124, 94, 70, 33}, kCancelId, "登入按钮-取消", kLayoutDisabledImage, &m_pCancel),
        ControlRowOf("UserName", {32, 48, 156, 29}, kNameId, nullptr, 0, &m_pName),
    };
    if (!BuildControls(this, rows, "UIGame\\UIChangeRoleName\\")) {
        ekReport(kLevelError, "改名角色对话框创建失败");
        return 0;
    }
    UICreateRoleDlg::SetUpNameEdit(m_pName);
    m_pName->Show(1);
    return 1;
}

void UIChangeRoleNameDlg::OnShow(int shown) {
    wsDialogBase::OnShow(shown);
    if (shown)
        SetFocusCtrl(m_pName);
}

int UIChangeRoleNameDlg::ValidateName() {
    // The leading :: is needed because this method hides the free function of the same name. A
    // missing edit control counts as an empty name and is refused with a notice.
    return ::ValidateName(m_pName ? m_pName->GetText() : "", NameDialog::ChangeName,
                          [](const char* text, int lifetimeMs, int userValue) {
                              wsMessageBoxDlg::ShowNotice(text, lifetimeMs, userValue);
                          });
}

// Only checks and hides; it sends nothing to the listener itself. The name is checked first, so a
// bad one shows its notice even without a listener, and the dialog then stays open for another
// try.
int UIChangeRoleNameDlg::Confirm() {
    if (!ValidateName() || !m_pListener)
        return 0;
    if (m_pManager)
        m_pManager->ShowWindow(this, 0);
    else
        Show(0);
    return 1;
}
