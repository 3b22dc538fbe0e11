// The game's one framed tip ("FTip"): the item, skill and pet tooltips
// write their formatted text into it. Made once at start-up as a tip
// window; the instance is reachable while it exists.
#pragma once
#include "ui/dialogs/wsFrameDialog.h"

class CFormatTipDlg final : public wsFrameDialog {
public:
    CFormatTipDlg();
    ~CFormatTipDlg() override;

    // The live instance, or null.
    static CFormatTipDlg* GetInstance() { return s_pInstance; }

private:
    static CFormatTipDlg* s_pInstance;
};
