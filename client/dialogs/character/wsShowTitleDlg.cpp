/*
 * Builds a drop-down from a title list and a scroll bar, and hides the window, without destroying
 * it, on Escape or when it loses the activation.
 */
#include "client/dialogs/character/wsShowTitleDlg.h"

#include "base/ekReport.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsTitleList.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {
const char kBarImage[] = "UIGame\\UIProperty-new\\选择条.mgff";
}

int wsShowTitleDlg::Init() {
    SetBackImage("UIGame\\UIProperty-new\\称谓显示下拉菜单bg.mgff");
    m_pList = TCreateControl<wsTitleList>("ShowTitleDlg", 7, 5, 174, 119);
    if (!m_pList) {
        ekReport(50, "Create wsShowTitleDlg Failed!");
        return 0;
    }
    if (!m_pList->LoadFont()) {
        ekReport(100, "wsShowTitleDlg Load Font Res Failed!");
        ekReport(50, "init wsShowTitleDlg Failed!");
        return 0;
    }
    // A missing bar picture is reported but does not fail Init, unlike a missing font or control.
    if (m_pList->LoadSelectionBar(kBarImage) == -1)
        ekReport(50, "wsShowTitleDlg Load Res Failed:%s", kBarImage);
    m_pScroll = TCreateControl<wsScrollBar>("ShowTitleListScroll", 155, 4, 15, 111);
    if (!m_pScroll) {
        ekReport(50, "init ShowTitleListScroll Failed!");
        return 0;
    }
    // The bar is tied to the list last, as both controls must exist by then.
    m_pScroll->SetTarget(m_pList);
    return 1;
}

int wsShowTitleDlg::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int used = wsDialogBase::OnEvent(code, data, modifiers);
    // Escape counts as used here whatever the base returned; without a manager the base's result
    // stands.
    if (code == wsKeyDown(kScanEscape) && m_pManager) {
        m_pManager->ShowWindow(this, 0);
        return 1;
    }
    return used;
}

void wsShowTitleDlg::OnActivate(int active) {
    wsDialogBase::OnActivate(active);
    // The visibility test leaves a window that is already hidden alone.
    if (!active && IsVisible() && m_pManager)
        m_pManager->ShowWindow(this, 0);
}
