/*
 * Keeps a topmost window with a single name label, which Create builds and Destroy hands back to
 * the window manager.
 */
#include "client/battle/UIPlayerName.h"

#include "ui/controls/wsNameTag.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsWndMgr.h"

int UIPlayerName::Create(wsWndMgr* windows) {
    Destroy();
    if (!windows)
        return 0;
    m_pWindows = windows;
    m_pWindow = windows->TCreateWindow<wsDialogBase>("fightplayername", kWndTopMost, 0, 0, kWidth, kHeight);
    if (!m_pWindow)
        return 0;
    m_pTag = m_pWindow->TCreateControl<wsNameTag>("name", 0, 0, kWidth, kHeight);
    // Destroy takes down the window already made, so a failed call leaves both pointers null.
    if (!m_pTag) {
        Destroy();
        return 0;
    }
    m_pTag->AttachFont();
    return 1;
}

void UIPlayerName::Destroy() {
    if (m_pWindows && m_pWindow)
        m_pWindows->TDestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_pTag = nullptr;
    m_bShown = 0;
}

void UIPlayerName::SetLook(const char* left, const char* middle, const char* right, int textX, int textY) {
    if (!m_pTag)
        return;
    m_pTag->SetImages(left, middle, right);
    m_pTag->SetTextOffset(textX, textY);
}

// The flag is kept even without a window, so IsShown reports the last request until Destroy clears
// it.
void UIPlayerName::Show(int show) {
    m_bShown = show ? 1 : 0;
    if (m_pWindows && m_pWindow)
        m_pWindows->ShowWindow(m_pWindow, m_bShown);
}
