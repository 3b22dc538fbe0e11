/*
 * Builds the two icon buttons and the settings window behind one of them, plus the single button
 * of the start-up bar. Build(), a notice from the system button and OpenSystemSet() all get the
 * settings through SystemSet(), which returns the kept window or makes a new one. Reset() and the
 * destructor both end in DestroySystemSet(). The window manager must be set first, since without
 * it SystemSet() gives null and Build() fails.
 */
#include "client/battle/ui/UIQQSys.h"

#include <string>

#include "base/ekReport.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/mainscene/ui/DialogTable.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "ui/controls/wsButton.h"

namespace {

const char kQQFolder[] = "UIGame\\UIFightSysQQ\\";

// A button with one picture at rest (enabled or not) and one under the
// mouse (hovered or pressed); the one made already when there is one.
wsButton* IconButton(wsDialogBase* window, wsButton* made, const char* name, int y, int id, const char* stem) {
    if (made)
        return made;
    wsButton* b = window->TCreateControl<wsButton>(name, 0, y, 31, 33, id);
    if (!b)
        return nullptr;
    const std::string normal = std::string(kQQFolder) + stem + "(normal).mgff";
    const std::string pass = std::string(kQQFolder) + stem + "(pass).mgff";
    b->SetImages(normal.c_str(), pass.c_str(), pass.c_str(), normal.c_str());
    return b;
}

}  // namespace

UIQQSys::~UIQQSys() { DestroySystemSet(); }

// The manager is asked first because the window may already be gone, and ResetFields() on a stale
// pointer would touch freed memory. The member is cleared before the window is destroyed, so
// nothing can reach the settings through it meanwhile.
void UIQQSys::DestroySystemSet() {
    if (!m_pSystemSet)
        return;
    if (m_pManager && m_pManager->IsWindow(m_pSystemSet))
        m_pSystemSet->ResetFields();
    wsDialogBase* w = m_pSystemSet;
    m_pSystemSet = nullptr;
    DestroyHeldWindow(m_pManager, w);
}

UISystemSet* UIQQSys::SystemSet() {
    if (!m_pManager)
        return nullptr;
    // A window the manager no longer knows is forgotten here, so the code below makes a fresh one
    // instead of returning a dead pointer.
    if (m_pSystemSet && !m_pManager->IsWindow(m_pSystemSet))
        m_pSystemSet = nullptr;
    if (m_pSystemSet)
        return m_pSystemSet;
    const WindowRow row{"System", Centre(), Centre(), 322, 211, 0, 0, kSystemSetBackground, {45, 8, 252, 22}};
    const ekRect& desk = m_pManager->GetDesktopRect();
    UISystemSet* made = MakeWindow<UISystemSet>(m_pManager, row, desk.right - desk.left, desk.bottom - desk.top);
    if (!made)
        return nullptr;
    // The listener is copied once, at creation; changing this window's listener later does not
    // change that of settings already made.
    made->m_pListener = m_pListener;
    // Stored before Init() so that DestroySystemSet() can find and remove the window when Init()
    // fails.
    m_pSystemSet = made;
    if (!made->Init()) {
        DestroySystemSet();
        return nullptr;
    }
    for (int id : {int(kSettingsGuideId), int(kSettingsRestartId)})
        if (wsControl* c = made->GetControl(id))
            c->Enable(0);
    return made;
}

int UIQQSys::Build() {
    if (!SystemSet()) {
        ekReport(100, "UIQQSys::Build: no settings window");
        return 0;
    }
    m_pSystemButton = IconButton(this, m_pSystemButton, "System", 0, kSystemId, "战斗系统icon");
    m_pQQButton = IconButton(this, m_pQQButton, "QQ", 38, kQQId, "战斗好友icon");
    // When one button fails, the other and the settings stay, and a repeated Build() makes only
    // what is still missing.
    if (!m_pSystemButton || !m_pQQButton) {
        ekReport(100, "UIQQSys::Build: a button could not be made");
        return 0;
    }
    return 1;
}

// The button controls are not destroyed here; only the pointers are dropped, so the next Build()
// creates both again.
void UIQQSys::Reset() {
    m_pSystemButton = nullptr;
    m_pQQButton = nullptr;
    DestroySystemSet();
}

void UIQQSys::OnCtrlNotify(int, int ctrlId, wsControl*) {
    if (ctrlId != kSystemId)
        return;
    UISystemSet* settings = SystemSet();
    if (!settings)
        return;
    UISystemSet::Show(settings, settings->IsVisible() ? 0 : 1);
    settings->LockResolutionOptions();
}

UISystemSet* UIQQSys::OpenSystemSet() {
    UISystemSet* settings = SystemSet();
    if (settings)
        ShowDialogWindow(settings, 1);
    return settings;
}

int UIFightDesktopStartUp::Build() {
    if (m_pOpen)
        return 1;
    wsButton* open = TCreateControl<wsButton>("Open", 0, 0, 28, 25, kOpenId);
    if (!open) {
        ekReport(100, "UIFightDesktopStartUp::Build: no open button");
        return 0;
    }
    SetStemImages(open, "UIGame\\UIFightDesktop\\快捷栏-最大化", "distable");
    open->SetTipText(GAME_TEXT("STR_MAX"));
    m_pOpen = open;
    return 1;
}
