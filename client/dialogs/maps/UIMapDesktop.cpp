#include "client/dialogs/maps/UIMapDesktop.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "ui/controls/wsListBox.h"
#include "ui/core/wsWndMgr.h"

namespace {
const char* const kSmallBar = "UIGame\\UIMapDesktop\\mapDesktop.mgff";
const char* const kBigBar = "UIGame\\UIMapDesktop\\mapDesktopBig.mgff";
}  // namespace

int UIMapDesktop::Create(wsWndMgr* manager, int width, int height, IDlgListener* listener) {
    m_Calls.Note("Create", {width, height});
    m_pManager = manager;
    m_nWidth = width;
    m_nHeight = height;
    const WindowRow bar{"MapDesktop", FromEnd(-350), FromEnd(-28), 350, 28, kRowListener,
                        kAnchorRight | kAnchorBottom, kSmallBar, {}};
    m_pWindow = MakeWindow<wsDialogBase>(manager, bar, width, height, listener);
    if (!m_pWindow) {
        m_pSecond = nullptr;
        return 0;
    }
    Layout(width, height);
    return 1;
}

void UIMapDesktop::Destroy() {
    DestroyHeldWindow(m_pManager, m_pWindow);
    m_pSecond = nullptr;
}

void UIMapDesktop::Layout(int width, int height) {
    m_Calls.Note("Layout", {width, height});
    if (!m_pManager || !m_pManager->IsWindow(m_pWindow))
        return;
    const bool narrow = width < 800;
    const int w = narrow ? 367 : 384, h = narrow ? 28 : 30;
    m_pManager->MoveWindow(m_pWindow, width - w, height - h, w, h, -1);
    m_pWindow->SetBackImage(narrow ? kSmallBar : kBigBar);
}

void UIMapDesktop::SelectListRow(int row) {
    m_Calls.Note("SelectListRow", {row});
    if (!m_pWindow)
        return;
    auto* list = dynamic_cast<wsListBox*>(m_pWindow->GetControl(kListId));
    if (list && row >= 0 && row < list->GetCount())
        list->m_nSelection = row;
}

void UIMapDesktop::SetPropertyAlert(int flag) { m_Calls.Note("SetPropertyAlert", {flag}); }
void UIMapDesktop::SetTeamAlert(int flag) { m_Calls.Note("SetTeamAlert", {flag}); }
