/*
 * Sets up a small dialog with a background and two buttons, whose ids its listener gets as
 * commands.
 */
#include "client/shell/role/UILockAccountTip.h"

#include "base/ekReport.h"
#include "client/shell/core/SceneCommon.h"
#include "ui/controls/wsButton.h"

int UILockAccountTip::OnCreate() {
    wsDialogBase::OnCreate();
    SetBackImage("UIGame\\UILockAccount\\锁定提示bg.mgff");
    wsButton* unlock = TCreateControl<wsButton>("unlock", 67, 115, 70, 33, kUnlockId);
    wsButton* exit = TCreateControl<wsButton>("exit", 260, 115, 70, 33, kExitId);
    // Creation fails unless both buttons exist, since the images below are set on each.
    if (!unlock || !exit) {
        ekReport(kLevelError, "UILockAccountTip::OnCreate(): a button could not be made");
        return 0;
    }
    SetStemImages(unlock, "UIGame\\UILockAccount\\解锁", nullptr);
    SetStemImages(exit, "UIGame\\UILockAccount\\Quit", nullptr);
    return 1;
}
