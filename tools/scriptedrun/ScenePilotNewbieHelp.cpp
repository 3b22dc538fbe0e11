// The scripted player's newbie help: the tip the server's flags bring,
// aimed at the little map, closed by a click on it; the help's button
// opens its first page, whose "Close" closes it; then the system
// settings' change of role, on whose way out the help's used ids go to
// the server.
#include <string>

#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/HelpTips.h"
#include "tools/scriptedrun/ScenePilot.h"
#include "ui/core/wsWndMgr.h"

namespace {

constexpr int kHelpFrameBudget = 900;
// The little map's tip, which the first flags bring.
constexpr int kLittleMapTip = 1;
// The system settings' change of role.
constexpr int kChangeRole = 1112;

bool Shown(wsWndMgr* windows, wsDialogBase* w) { return windows && w && windows->IsWindow(w) && w->IsVisible(); }

}  // namespace

bool ScenePilot::NewbieHelp(ekPixelBuffer* surface) {
    CUIGreenHand* help = CUIGreenHand::Instance();
    if (!help || !help->m_pTips || m_nHelpStep < 0)
        return false;
    if (++m_nHelpFrames > kHelpFrameBudget) {
        Say("the newbie help's run stopped at step " + std::to_string(m_nHelpStep));
        m_nHelpStep = -1;
        return false;
    }
    UITipHelp* tip = help->m_pTips->FindBubble(kLittleMapTip);
    switch (m_nHelpStep) {
    case 0:
        if (CloseTalk())
            return true;
        if (!tip || !Shown(m_pWindows, tip) || !tip->m_pPanel)
            return true;
        // The world's frame already shows the tip.
        Say("the tip points at the little map");
        Click(tip->m_pPanel);
        m_nWait = kSettleFrames;
        m_nHelpStep = 1;
        return true;
    case 1: {
        if (Shown(m_pWindows, tip))
            return true;
        Say("the tip is closed");
        wsDialogBase* notify = m_pWindows->FindWindow("HelpTip");
        if (!Shown(m_pWindows, notify))
            return true;
        Click(notify->GetControl(CUIGreenHand::kNotifyButtonId));
        m_nWait = kSettleFrames;
        m_nHelpStep = 2;
        return true;
    }
    case 2:
        if (!Shown(m_pWindows, help->m_pPageDlg))
            return true;
        Dump(surface, "NewbiePage");
        Say("the help shows its page");
        Click(help->m_pPageDlg->GetControl(CUIGreenHandDlg::kCloseId));
        m_nWait = kSettleFrames;
        m_nHelpStep = 3;
        return true;
    case 3: {
        if (Shown(m_pWindows, help->m_pPageDlg))
            return true;
        // The settings' own report: the system button does not open them yet.
        wsDialogBase* settings = m_pWindows->FindWindow("SystemSet");
        if (!settings)
            return true;
        // The help reports its ids before the connection closes.
        Say("changing the role");
        settings->Notify(1, kChangeRole, settings->GetControl(kChangeRole));
        m_nHelpStep = -1;
        return false;
    }
    default: return false;
    }
}
