/*
 * Makes a hidden window with one name plate in it and switches its visibility. Create must succeed
 * before SetLook or Show affects a window, and calling it again first destroys the previous one.
 */
#include "client/dialogs/common/UIPlayerName.h"

#include "ui/controls/wsNameTag.h"
#include "ui/core/wsWndMgr.h"

int UIPlayerName::Create(wsWndMgr* windows, const char* name, int width, int height) {
    Destroy();
    if (!windows)
        return 0;
    // No parent: a window on the desktop is modal and would take every
    // event while the tag follows the mouse.
    m_pWindow = windows->TCreateWindow<wsDialogBase>(name, kWndTopMost, 0, 0, width, height);
    if (!m_pWindow)
        return 0;
    // Stored before the tag is made, because Destroy on the failure path below needs the manager
    // to remove the window.
    m_pWindows = windows;
    m_pTag = m_pWindow->TCreateControl<wsNameTag>("playername", 0, 0, width, height);
    if (!m_pTag) {
        Destroy();
        return 0;
    }
    m_pTag->SetImages(kLeftImage, kMiddleImage, kRightImage);
    m_pTag->SetTextOffset(kTextX, kTextY);
    m_pTag->AttachFont();
    windows->ShowWindow(m_pWindow, 0);
    return 1;
}

void UIPlayerName::Destroy() {
    // The manager is asked whether it still knows the window, so one already gone is not destroyed
    // twice. Clearing the pointers afterwards makes repeated calls harmless.
    if (m_pWindows && m_pWindow && m_pWindows->IsWindow(m_pWindow))
        m_pWindows->TDestroyWindow(m_pWindow);
    m_pWindow = nullptr;
    m_pTag = nullptr;
    m_pWindows = nullptr;
    m_bShown = 0;
    m_nShownId = -1;
}

void UIPlayerName::Show(int show) {
    m_bShown = show ? 1 : 0;
    if (m_pWindows && m_pWindow && m_pWindows->IsWindow(m_pWindow))
        m_pWindows->ShowWindow(m_pWindow, m_bShown);
}

void UIPlayerName::SetLook(const char* left, const char* middle, const char* right, int textX, int textY) {
    if (!m_pTag)
        return;
    m_pTag->SetImages(left, middle, right);
    m_pTag->SetTextOffset(textX, textY);
}

int UIPlayerName::CreateMapTag(wsWndMgr* windows, const char* name) {
    if (!Create(windows, name, kWidth, kHeight))
        return 0;
    // Replaces the default plates and text offset that Create has just set.
    SetLook("UIGame\\UIPlayerName\\cell01.mgff", "UIGame\\UIPlayerName\\cell02.mgff",
            "UIGame\\UIPlayerName\\cell03.mgff", 3, -1);
    return 1;
}
