/*
 * Receives the control events of the manager's dialogs and sends each to the first branch that
 * matches its dialog. Commands that may start or end a pick run between PickToContext and
 * PickFromContext, which copy the pick state into the shared context and bring a changed mode
 * back. After the branch, the team and map controllers hear the event too unless the branch has
 * returned. The account-lock boxes form a second path: a lock request waits for
 * OnLockAccountResult, and confirming then leaves the world for the login screen.
 */
#include "client/mainscene/ui/clMapUIMgr.h"

#include <algorithm>
#include <iterator>

#include "base/ekRegistry.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPlayerDescry.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/trade/AccountLockDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/OwnPlayerLook.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/text/GameString.h"
#include "client/shell/text/GameStringSlots.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

// The control events of the dialogs that report to the manager, and the
// commands they start.

namespace {

// The game-step event that goes back to the login screen.
constexpr uint32_t kStepEventClass = 5, kStepEventCode = 1;
// Passed as the argument of the step event, beside its class and code.
constexpr intptr_t kStepLogin = 1;
// The controls of the account-lock boxes.
constexpr int kQuitLockQuit = 256, kLockSuccessOk = 259;

}  // namespace

// Serves both boxes. Quitting with the lock wanted only sends the request and returns; quitting
// without it, or confirming the success box, goes on to leave the world.
void clMapUIMgr::OnQuitLockCommand(wsDialogBase* dialog, int ctrlId) {
    if (dialog == m_pQuitLock && ctrlId == kQuitLockQuit && m_pQuitLock->WantsLock()) {
        // The box stays until the messenger server answers.
        if (IQQSystem* messenger = GetMessengerInterface())
            messenger->RequestAccountLock();
        return;
    }
    // The valid control depends on the box: 256 counts only from the quit box and 259 only from
    // the success box. A 259 sent by the quit box therefore returns here.
    if (dialog == m_pQuitLock ? ctrlId != kQuitLockQuit : ctrlId != kLockSuccessOk)
        return;
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m_pQuitLock), static_cast<wsDialogBase*>(m_pLockSuccess)})
        if (w && m_pWndMgr->IsWindow(w))
            m_pWndMgr->ShowWindow(w, 0);
    // The world is left as "leave the game" leaves it without the box: the
    // newbie help's report goes out before the connection closes.
    if (m_pHost)
        m_pHost->LeaveWorld(false);
    // The change to the login screen is posted as an event.
    PostSceneEvent(m_TaskMgr.get(), kStepEventClass, kStepEventCode, kStepLogin);
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->Logout();
    CloseStall();
}

// Zero means failure, and the quit box is then left open. Any other result closes it and shows the
// success box, whose OK button carries on the leaving.
void OnLockAccountResult(int result, clMapUIMgr* ui) {
    if (!ui || !ui->m_pWndMgr)
        return;
    if (result == 0) {
        // Not locked: the player may try again or clear the box.
        wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_LOCK_ACCOUNT_FALIED"), 5000, 0);
        return;
    }
    if (ui->m_pQuitLock && ui->m_pWndMgr->IsWindow(ui->m_pQuitLock))
        ui->m_pWndMgr->ShowWindow(ui->m_pQuitLock, 0);
    if (ui->m_pLockSuccess && ui->m_pWndMgr->IsWindow(ui->m_pLockSuccess)) {
        // The listener is set before the box is shown, so that its OK reaches OnDlgCommand and
        // from there OnQuitLockCommand.
        ui->m_pLockSuccess->m_pListener = ui;
        ui->m_pWndMgr->ShowWindow(ui->m_pLockSuccess, 1);
    }
}

int clMapUIMgr::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    OnControlEvent(dialog, code, ctrlId, ctrl);
    return 0;
}

// Null is turned away first, so a comparison with a dialog member that is still null can never
// match. The order of the branches matters because only the first match runs.
void clMapUIMgr::OnControlEvent(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (!dialog || !m_pWndMgr)
        return;
    if (m_pDesktop && dialog == m_pDesktop->m_pWindow) {
        // The newbie help hears every command, whatever the pick mode.
        if (m_pGreenHand)
            m_pGreenHand->OnCommand(code, ctrlId);
        // The command works on the context's copy of the pick, so the copy is made just before it
        // and brought back just after. Leaving out the second step would lose a pick that the
        // command started or ended.
        PickToContext();
        OnDesktopCommand(m_Ctx, ctrlId, code);
        PickFromContext();
    } else if (dialog == m_pSystemSet) {
        m_pSystemSet->OnCtrlNotify(code, ctrlId, ctrl);
        // The volumes are read only for controls 1102 and 1103; for other controls both stay 0.
        // The command then gets the music volume for 1102 and the effects volume otherwise, so
        // 1103 passes effects.
        int music = 0, effects = 0;
        if (ctrlId == 1102 || ctrlId == 1103)
            m_pSystemSet->GetVolumes(&music, &effects);
        // The configuration is fetched only for controls 1109 and 1110; for the others the command
        // receives null.
        ekRef<ISysConfig> config;
        if (ctrlId == 1109 || ctrlId == 1110)
            config.reset(ekGetPublished<ISysConfig>("ISysConfig"));
        OnSystemSetCommand(m_Ctx, ctrlId, ctrlId == 1102 ? music : effects, config.get(),
                           &platform::systemLauncher());
    } else if (dialog == m_pHeadImage) {
        PickToContext();
        OnHeadImageCommand(m_Ctx, code, ctrlId, m_pHeadImage->PKState());
        PickFromContext();
    } else if (dialog == m_pPetHeadImage) {
        PickToContext();
        OnPetHeadCommand(m_Ctx, ctrlId);
        PickFromContext();
    } else if (dialog == m_pBank) {
        m_pBank->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (dialog == m_pPlayerPK) {
        m_pPlayerPK->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (dialog == m_pPetBaseProperty || dialog == m_pReceivePK || dialog == m_pRequestPK ||
               dialog == m_pDescryDlg || dialog == m_pTaskDlg) {
        dialog->OnCtrlNotify(code, ctrlId, ctrl);
    } else if (dialog == m_pPropertyDlg) {
        // Its pages handle themselves.
    } else if (m_pNpcDialog && dialog == m_pNpcDialog->m_pWindow) {
        m_pNpcDialog->OnCommand(code, ctrlId);
    } else if (m_pPopMenu && dialog == m_pPopMenu->m_pWindow) {
        // The newbie help is told before the command runs, and the target is read from the menu,
        // where ShowPopMenu stored it. It is narrowed to 32 bits.
        if (m_pGreenHand)
            m_pGreenHand->OnGameEvent(ctrlId);
        OnPopMenuCommand(m_Ctx, ctrlId, uint32_t(m_pPopMenu->m_nTarget));
    } else if (IsChatWindow(dialog) || dialog == CUIChat::s_pSysInfo) {
        if (m_pChat)
            m_pChat->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (m_pRequestTrade && dialog == m_pRequestTrade->m_pWindow) {
        // While the player's own stall is open the trade request is not acted on. The return also
        // keeps this event from the team and map controllers below.
        if (IsStallOpen())
            return;
        OnTradeRequestCommand(m_Ctx, ctrlId);
    } else if (m_pEquipDlg && std::find(std::begin(m_pEquipDlg->m_pFlyWindows), std::end(m_pEquipDlg->m_pFlyWindows),
                                        dialog) != std::end(m_pEquipDlg->m_pFlyWindows)) {
        m_pEquipDlg->UseFlyItem(dialog, code, ctrlId);
    } else if (dialog == m_pPetDlg) {
        // Maps control ids to pet rows 0 to 2. If kPetRowFirst were 100 and kPetRowStep 10, ids
        // 100, 110 and 120 would give rows 0, 1 and 2, while 121 would be outside the range.
        if (ctrlId >= kPetRowFirst && ctrlId <= kPetRowFirst + 2 * kPetRowStep) {
            PickToContext();
            OnPetRowCommand(m_Ctx, (ctrlId - kPetRowFirst) / kPetRowStep, ctrlId);
            PickFromContext();
        }
        // The pet dialog hears every one of its events, including those already handled as a row
        // command.
        m_pPetDlg->OnDlgCommand(dialog, code, ctrlId, ctrl);
    } else if (m_pPetDlg && std::find(std::begin(m_pPetDlg->m_pPetRows), std::end(m_pPetDlg->m_pPetRows), dialog) !=
                                std::end(m_pPetDlg->m_pPetRows)) {
        PickToContext();
        // The row number is the window's place in m_pPetRows, so the third row window gives 2. The
        // branch condition has already found it there, so the result is a valid index.
        OnPetRowCommand(m_Ctx, int(std::find(std::begin(m_pPetDlg->m_pPetRows), std::end(m_pPetDlg->m_pPetRows), dialog) -
                                   std::begin(m_pPetDlg->m_pPetRows)),
                        ctrlId);
        PickFromContext();
    } else if (m_pTaskDlg && dialog == m_pTaskDlg->ConfirmBox()) {
        // The drop confirmation: Cancel (1) hides it, OK (2) drops the task.
        OnTaskPageCommand(m_Ctx, ctrlId);
    } else if (m_pTaskDlg && dialog == m_pTaskDlg->m_pSecondPage) {
        dialog->OnCtrlNotify(code, ctrlId, ctrl);
    } else if (dialog == m_pQuitLock || dialog == m_pLockSuccess) {
        OnQuitLockCommand(dialog, ctrlId);
    }
    // Both controllers receive events from any dialog and must sort out their own. This comes
    // after the branches, so they see the state that a command has left behind.
    if (m_pTeam)
        m_pTeam->OnDlgCommand(dialog, code, ctrlId, ctrl);
    if (m_pLittleMapMgr)
        m_pLittleMapMgr->OnDlgCommand(dialog, code, ctrlId, ctrl);
}

// Without a pick state the context is set to no mode and zeros, so a command does not read values
// left from an earlier event.
void clMapUIMgr::PickToContext() {
    m_Ctx.pickMode = m_pPick ? m_pPick->m_nMode : int(CursorPickState::kModeNone);
    m_Ctx.pickKind = m_pPick ? m_pPick->m_nKind : 0;
    m_Ctx.pickSlot = m_pPick ? m_pPick->m_Source.value : 0;
}

// Only a changed mode is carried back. If a command leaves the mode as it was, the pick and the
// cursor stay untouched, even when it altered the context's kind or slot.
void clMapUIMgr::PickFromContext() {
    if (!m_pPick || m_Ctx.pickMode == m_pPick->m_nMode)
        return;
    // A pick the command ended lets go of what it held.
    if (m_Ctx.pickMode == CursorPickState::kModeNone)
        m_pPick->Reset();
    else
        m_pPick->m_nMode = m_Ctx.pickMode;
    // The shape is read from the context, so a command that changes the mode must also have set
    // cursorShape.
    if (m_pCursor)
        m_pCursor->Select(m_Ctx.cursorShape);
}

// The head image needs the game data because it is given the pets stored there. The pet dialog is
// refreshed independently, so it is updated even without that data.
void clMapUIMgr::RefreshPetViews() {
    if (m_pPetHeadImage && m_pData)
        UIPetHeadImage::Refresh(m_pPlayer, m_pPetHeadImage, &m_pData->m_Pets);
    if (m_pPetDlg)
        m_pPetDlg->Refresh();
}

void clMapUIMgr::EquipmentToAppearance() {
    // The look wraps the scene's player set and the own player for this one call. The leading
    // colons in the next statement are needed: without them the name would find this method
    // instead of the free function. Without game data, null is passed for the equipment.
    OwnPlayerLook look(m_pScenePlayers, m_pPlayer);
    ::EquipmentToAppearance(*this, m_pData ? &m_pData->m_Equip : nullptr, &look);
}
