/*
 * Builds the tip's background and two buttons; if a button cannot be made, OnCreate reports it and
 * returns 0.
 */
#include "client/role/UILockAccountTip.h"

#include "base/ekReport.h"
#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"

int UILockAccountTip::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UILockAccount\\锁定提示bg.mgff");
    // These image names carry their full path, so BuildControls gets no folder.
    const ControlRow rows[] = {
        ControlRowOf<wsButton>("unlock", {67, 115, 70, 33}, kUnlockId, "UIGame\\UILockAccount\\解锁"),
        ControlRowOf<wsButton>("exit", {260, 115, 70, 33}, kExitId, "UIGame\\UILockAccount\\Quit"),
    };
    if (!BuildControls(this, rows)) {
        ekReport(kLevelError, "UILockAccountTip::OnCreate(): a button could not be made");
        return 0;
    }
    return 1;
}
