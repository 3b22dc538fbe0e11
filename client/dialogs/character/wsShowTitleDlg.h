// The drop-down of the character's titles under the property dialog's
// title line. The property dialog fills it, places it and listens for the
// title the player clicks (code 1 from the list).
#pragma once
#include "ui/core/wsDialogBase.h"

class wsScrollBar;
class wsTitleList;

class wsShowTitleDlg : public wsDialogBase {
public:
    // The window's list and its scroll bar.
    int Init();
    // Escape hides it once the dialog base has had the key.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // Losing the activation while shown hides it.
    void OnActivate(int active) override;

    wsTitleList* m_pList = nullptr;
    wsScrollBar* m_pScroll = nullptr;
};
