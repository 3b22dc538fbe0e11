/*
 * Passes right-button presses and releases to wsButton as left-button ones, and marks the picture
 * key unknown when KeyedAs refuses the object.
 */
#include "client/battle/ui/FightCmdButton.h"

#include "ui/core/wsInput.h"

int FightCmdButton::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kRButtonDown)
        code = kLButtonDown;
    else if (code == kRButtonUp)
        code = kLButtonUp;
    return wsButton::OnEvent(code, data, modifiers);
}

void FightCmdButton::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddButtonKey(key);
}
