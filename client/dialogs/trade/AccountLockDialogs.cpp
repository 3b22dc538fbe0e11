/*
 * Builds two small account lock windows from control tables and makes Enter send the same
 * notification as the quit button. UIQuitLock holds the lock choice only in its check box, which
 * WantsLock reads on demand. Either OnCreate returns 0 as soon as its base or a control fails.
 */
#include "client/dialogs/trade/AccountLockDialogs.h"

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/core/wsInput.h"

int UIQuitLock::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The base gets the event first, so an Enter it handles never becomes a quit.
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != wsKeyDown(kScanEnter))
        return 0;
    Notify(1, kQuitId, m_pQuit);
    return 1;
}

int UIQuitLock::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UILockAccount\\bg.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsCheckBox>("HasLock", {158, 95, 81, 17}, -1, nullptr, 0, &m_pHasLock),
        ControlRowOf<wsButton>("btnQuit", {167, 115, 70, 33}, kQuitId, "UIGame\\UILockAccount\\Quit", 0, &m_pQuit),
    };
    // CreateStates runs only after BuildControls has succeeded, because the table is what fills in
    // m_pHasLock.
    if (!BuildControls(this, rows) || !m_pHasLock->CreateStates(2)) {
        ekReport(kLevelError, "UIQuitLock::OnCreate(): a control could not be made");
        return 0;
    }
    m_pHasLock->SetStateImages(0, "UIGame\\UILockAccount\\未选中.mgff", "UIGame\\UILockAccount\\未选中-高亮.mgff");
    m_pHasLock->SetStateImages(1, "UIGame\\UILockAccount\\选中.mgff", "UIGame\\UILockAccount\\选中-高亮.mgff");
    return 1;
}

// Answers false while there is no check box; state 1 is the one given the 选中 images.
bool UIQuitLock::WantsLock() const { return m_pHasLock && m_pHasLock->GetState() == 1; }

int UILockSuccess::OnCreate() {
    if (!wsDialogBase::OnCreate())
        return 0;
    SetBackImage("UIGame\\UILockAccount\\锁定确认bg.mgff");
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("ok", {167, 115, 70, 33}, kOkId, "UIGame\\UILockAccount\\确定", 0, &m_pOk),
    };
    if (!BuildControls(this, rows)) {
        ekReport(kLevelError, "UILockSuccess::OnCreate(): a button could not be made");
        return 0;
    }
    return 1;
}
