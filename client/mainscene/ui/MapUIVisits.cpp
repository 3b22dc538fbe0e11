// The map UI manager's visits: leaving the map for a battle (what was
// open is remembered and everything hidden), and entering it again (the
// bars, the views refreshed, what was remembered shown again).
#include "client/mainscene/ui/clMapUIMgr.h"

#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/PlayerTeamDlg.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "ui/core/wsWndMgr.h"

// Runs only while the desktop window is up. HideForLeave hides that window, so a second Leave
// before the next Enter returns at once and cannot overwrite the remembered states with hidden
// ones. All states are read from the live windows, so they have to be recorded before HideForLeave
// is called.
void clMapUIMgr::Leave() {
    if (!m_pDesktop || !IsWindowShown(m_pWndMgr, m_pDesktop->m_pWindow))
        return;
    auto state = [](bool shown) { return shown ? kRememberShown : kRememberHidden; };
    for (const DialogRow& row : SceneDialogRows(kMapScene)) {
        if (!(row.roles & kDialogRemembered))
            continue;
        bool shown = IsWindowShown(m_pWndMgr, row.Window(*this));
        // The task dialog has two windows but one row. With only the second page open, the row's
        // own window reads as hidden, so shown is corrected to true and m_nTaskPage becomes 2,
        // which makes RestoreDialog open the second page instead. Pages 0 and 1 both bring back
        // the row's window.
        if (row.id == DialogId::TaskDlg) {
            const bool second = m_pTaskDlg && IsWindowShown(m_pWndMgr, m_pTaskDlg->m_pSecondPage);
            shown = shown || second;
            m_nTaskPage = second ? 2 : (m_pTaskDlg ? (m_pTaskDlg->m_nPage == 1 ? 1 : 0) : 0);
        }
        m_nRememberDialog[size_t(row.id)] = state(shown);
    }
    // The area map counts here too: with only the area map open the state is still shown, and
    // ApplyRemembered then brings up the little map and its strip, not the area map.
    m_nRemember[kRememberLittleMap] =
        state(m_pLittleMapMgr && (IsWindowShown(m_pWndMgr, m_pLittleMapMgr->m_pLittleMap) ||
                                  IsWindowShown(m_pWndMgr, m_pLittleMapMgr->m_pAreaMap)));
    m_nRemember[kRememberTeam] = state(m_pTeam && IsWindowShown(m_pWndMgr, m_pTeam->m_pTeamDlg));
    m_nRemember[kRememberRequestTrade] = state(m_pRequestTrade && IsWindowShown(m_pWndMgr, m_pRequestTrade->m_pWindow));
    // Marked whatever was open, so that ApplyRemembered refreshes the bag views once more after
    // the dialogs are back.
    m_nRemember[kRememberBagRefresh] = kRememberShown;
    m_nRemember[kRememberTeamSubWindow] = state(m_pTeam && IsWindowShown(m_pWndMgr, m_pTeam->m_InviteBox.m_pBox));
    HideForLeave();
}

void clMapUIMgr::HideForLeave() {
    if (m_pEquipDlg)
        m_pEquipDlg->CloseItemMenus();
    // Has to come before the hiding below, since it notes which dialogs are visible now; Enter
    // hands them back through RestoreVisibleDialogs.
    if (m_pBattleField)
        m_pBattleField->RememberVisibleDialogs();
    // The sub-windows that were open are closed with their sound.
    if (m_pTeam && IsWindowShown(m_pWndMgr, m_pTeam->m_InviteBox.m_pBox)) {
        m_pWndMgr->ShowWindow(m_pTeam->m_InviteBox.m_pBox, 0);
        PlaySound(kSubWindowClosed);
    }
    if (m_pTeam && IsWindowShown(m_pWndMgr, m_pTeam->m_pTeamDlg))
        m_pWndMgr->ShowWindow(m_pTeam->m_pTeamDlg, 0);
    if (m_pLittleMapMgr)
        m_pLittleMapMgr->HideAll();
    if (m_pFamily)
        m_pFamily->ShowDialogs(0);
    if (m_pStall)
        m_pStall->CloseAll();
    if (m_pRequestTrade && IsWindowShown(m_pWndMgr, m_pRequestTrade->m_pWindow))
        m_pWndMgr->ShowWindow(m_pRequestTrade->m_pWindow, 0);
    if (m_pDesktop && IsWindowShown(m_pWndMgr, m_pDesktop->m_pWindow))
        m_pWndMgr->ShowWindow(m_pDesktop->m_pWindow, 0);
    ShowMapBars(0);
    HideEverything();
}

// The views are refreshed first, then the bars and the desktop are shown, and the remembered
// dialogs follow last. Showing the desktop window again is also what lets the next Leave do its
// work.
void clMapUIMgr::Enter() {
    if (!m_pWndMgr)
        return;
    if (m_pDesktop)
        m_pDesktop->SetTaskAlert(0);
    RefreshBagViews();
    // The head image and the property dialog are refreshed only once m_bPlayerInit is set; Release
    // clears it, so a newly initialised manager skips them until then.
    if (m_bPlayerInit) {
        if (m_pHeadImage)
            m_pHeadImage->Refresh();
        if (m_pPropertyDlg)
            m_pPropertyDlg->RefreshAll();
    }
    if (m_pShortcutBar)
        m_pShortcutBar->RefreshSlots();
    ShowMapBars(1);
    if (m_pDesktop && m_pDesktop->m_pWindow && m_pWndMgr->IsWindow(m_pDesktop->m_pWindow))
        m_pWndMgr->ShowWindow(m_pDesktop->m_pWindow, 1);
    if (m_pGreenHand)
        m_pGreenHand->UpdatePageButtons();
    if (m_pPetHeadImage)
        UIPetHeadImage::Refresh(m_pPlayer, m_pPetHeadImage, m_pData ? &m_pData->m_Pets : nullptr);
    ApplyRemembered();
    if (m_pBattleField)
        m_pBattleField->RestoreVisibleDialogs();
    if (m_pChat)
        m_pChat->SetVisible(1);
    // An unanswered question comes back at a new place.
    UIQuestion::Show(m_pQuestion, 1);
}

// Passes show on unchanged, 1 to show and 0 to hide. A row without the bar role, without a window
// or with one the manager no longer knows is passed over, so this works on a partly built set of
// dialogs.
void clMapUIMgr::ShowMapBars(int show) {
    for (const DialogRow& row : SceneDialogRows(kMapScene)) {
        wsDialogBase* w = row.roles & kDialogMapBar ? row.Window(*this) : nullptr;
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, show);
    }
}

void clMapUIMgr::ApplyRemembered() {
    auto shown = [this](int row) { return m_nRemember[row] == kRememberShown; };
    auto show = [this](wsDialogBase* w) {
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 1);
    };
    for (const DialogRow& row : SceneDialogRows(kMapScene))
        if (row.roles & kDialogRemembered)
            if (wsDialogBase* w = row.Window(*this))
                RestoreDialog(row, w);
    // Three cases: shown brings up the little map and its strip, hidden takes both down, and any
    // other value, such as the 0 left by Release, leaves them as they are.
    if (m_pLittleMapMgr) {
        if (shown(kRememberLittleMap)) {
            show(m_pLittleMapMgr->m_pLittleMap);
            show(m_pLittleMapMgr->m_Strip.m_pWindow);
        } else if (m_nRemember[kRememberLittleMap] == kRememberHidden) {
            for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pLittleMapMgr->m_pLittleMap),
                                    m_pLittleMapMgr->m_Strip.m_pWindow})
                if (w && m_pWndMgr->IsWindow(w))
                    m_pWndMgr->ShowWindow(w, 0);
        }
    }
    if (shown(kRememberTeam) && m_pTeam)
        show(m_pTeam->m_pTeamDlg);
    if (shown(kRememberRequestTrade) && m_pRequestTrade)
        show(m_pRequestTrade->m_pWindow);
    if (shown(kRememberBagRefresh))
        RefreshBagViews();
    // Visibility is tested before the window is shown, so the opening sound plays only when the
    // box really changes from hidden to visible.
    if (shown(kRememberTeamSubWindow) && m_pTeam && m_pTeam->m_InviteBox.m_pBox) {
        if (!m_pTeam->m_InviteBox.m_pBox->IsVisible())
            PlaySound(kSubWindowOpened);
        show(m_pTeam->m_InviteBox.m_pBox);
    }
}

// Expects a non-null window from a row that is remembered. The shortcut bar is the special case:
// its state says folded or expanded, not hidden or shown, and 0 means nothing was recorded. For
// the other rows anything but kRememberShown leaves the window alone.
void clMapUIMgr::RestoreDialog(const DialogRow& row, wsDialogBase* window) {
    const int remembered = m_nRememberDialog[size_t(row.id)];
    if (row.id == DialogId::ShortcutBar) {
        // The bar comes back either way, folded as it was left.
        if (!remembered)
            return;
        if (m_pWndMgr->IsWindow(window))
            m_pWndMgr->ShowWindow(window, 1);
        m_pShortcutBar->SetExpanded(remembered == kRememberShown ? 1 : 0);
        return;
    }
    if (remembered != kRememberShown)
        return;
    // Swaps in the second page that Leave recorded as page 2; it may be null, hence the second
    // null test below.
    if (row.id == DialogId::TaskDlg && m_nTaskPage == 2)
        window = m_pTaskDlg->m_pSecondPage;
    if (window && m_pWndMgr->IsWindow(window))
        m_pWndMgr->ShowWindow(window, 1);
    if (row.id == DialogId::PropertyDlg)
        m_pPropertyDlg->RefreshAll();
    else if (row.id == DialogId::PetDlg)
        RefreshPetViews();
}
