/*
 * Builds a start page whose layout and background follow the desktop's width, and sends the same
 * notification for Enter and a left press as for its button. Without a window manager creation
 * fails, since the desktop's size comes from there.
 */
#include "client/login/UILogoDlg.h"

#include "client/dialogs/common/DialogLayout.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsPicture.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {
constexpr const char* kFolder = "UIGame\\UILogin\\Logoscreen\\";
std::string Image(const char* name) { return std::string(kFolder) + name + ".mgff"; }
}  // namespace

int UILogoDlg::OnCreate() {
    if (!m_pManager)
        return 0;
    wsDialogBase::OnCreate();
    const ekRect& desktop = m_pManager->GetDesktopRect();
    const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
    m_nAnchor = 15;
    wsPicture* back = nullptr;
    wsPicture* bulletin = nullptr;
    // The button is centred, and moved down by 20 on desktops narrower than 800: at 640 by 480 it
    // sits at x = (640 - 148) / 2 = 246 and y = 222 + 20 = 242.
    const ControlRow rows[] = {
        ControlRowOf("logobg", {0, 0, 0, 0}, kBackgroundId, nullptr, 0, &back),
        ControlRowOf("LogoGoOn", {(w - 148) / 2, (h - 36) / 2 + (w < 800 ? 20 : 0), 148, 36}, kGoOnId, nullptr, 0,
                     &m_pGoOn),
        ControlRowOf("bulletin", {w < 800 ? 0 : 55, h - 140, 295, 135}, -1, nullptr, 0, &bulletin),
    };
    BuildControls(this, rows);
    if (back)
        back->SetImage(Image(w > 800 ? "背景1024" : w == 800 ? "背景800" : "背景640").c_str());
    // Its pictures are named "(nor)", not "(normal)".
    if (m_pGoOn)
        m_pGoOn->SetImages(Image("开始按钮(nor)").c_str(), Image("开始按钮(pass)").c_str(),
                           Image("开始按钮(down)").c_str(), nullptr);
    if (bulletin)
        bulletin->SetImage(Image("bulletin").c_str());
    return 1;
}

int UILogoDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // The base dialog goes first, and an event it handled ends here, so that one press is not
    // acted on twice.
    if (wsDialogBase::OnEvent(code, data, modifiers))
        return 1;
    if (code != kLButtonDown && code != wsKeyDown(kScanEnter))
        return 0;
    Notify(1, kGoOnId, m_pGoOn);
    return 1;
}
