// The fight UI manager: the dialogs' reports and what they start.
#include "client/battle/ui/clFightUIMgr.h"

#include "base/ekFormat.h"
#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/ui/FightCommands.h"
#include "client/battle/ui/FightConfirmBox.h"
#include "client/battle/ui/FightDialogCreators.h"
#include "client/battle/ui/FightPick.h"
#include "client/battle/ui/FightVictoryView.h"
#include "client/battle/ui/UIFightDesktop.h"
#include "client/battle/ui/UIQQSys.h"
#include "client/battle/ui/WatcherLists.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/data/PlayerBuffs.h"
#include "client/data/RequestBuilders.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/character/UIMagicSkill.h"
#include "client/data/SceneHooks.h"
#include "client/dialogs/character/UIPetBaseProperty.h"
#include "client/dialogs/character/UIPetFightDesktop.h"
#include "client/dialogs/character/UIPetHeadImage.h"
#include "client/dialogs/character/UIStatusDlg.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/dialogs/common/WindowTable.h"
#include "client/dialogs/common/WebPage.h"
#include "client/dialogs/maps/CUIGreenHand.h"
#include "client/dialogs/maps/UIHelpDlg.h"
#include "client/dialogs/maps/UIQuestion.h"
#include "client/dialogs/maps/UISystemSet.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/mainscene/ui/DialogFactory.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/mainscene/ui/handlers/DesktopCommands.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/GameString.h"
#include "client/world/CursorPickState.h"
#include "engine/core/ITaskMgr.h"
#include "include/I3DAudio.h"
#include "include/IAudio.h"
#include "include/ISysConfig.h"
#include "platform/Launcher.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

// A window that was never made counts as hidden.
bool Shown(wsDialogBase* w) { return w && w->IsVisible(); }

}  // namespace

// The manager's own position wins when it is valid; otherwise the global one is returned without a
// check, so a caller may still get an invalid position.
int clFightUIMgr::OwnFightPosition() const { return IsFightPosition(m_nOwnPos) ? m_nOwnPos : OwnFightPos; }

// Quitting is posted as a system event, so the dialog command that asked for it does not tear the
// scene down itself.
void clFightUIMgr::PostQuit() {
    if (m_pTaskMgr)
        PostSceneEvent(m_pTaskMgr.get(), kEventSystem, kSystemQuit, 0);
}

// The timed tip appears even when the confirm box does not exist; in that case no question follows
// it.
void clFightUIMgr::ShowQuitConfirm() {
    wsMessageBoxDlg::ShowNotice(GAME_TEXT("STR_FOCUS_QUIT_TIP"), kQuitTipMs, 0);
    if (!m_pConfirm)
        return;
    m_pConfirm->SetText(GAME_TEXT("STR_FOCUS_QUIT_TITLE"));
    m_pConfirm->ShowWithFocus();
}

// The key selects the configured page, with the two stored addresses handed along. Only a refused
// address is logged; other results pass without a line.
void clFightUIMgr::OpenWebPage(const char* key) {
    ekRef<ISysConfig> config(ekGetPublished<ISysConfig>("ISysConfig"));
    if (OpenConfiguredPage(config.get(), m_pLauncher, key, m_strHomePage, m_strHelpPage) == WebPageResult::kRefused)
        ekReport(100, "web page \"%s\" is no http:// or https:// address; not opened", key);
}

void clFightUIMgr::OnSettingsCommand(int ctrlId) {
    UISystemSet* settings = m_pQQSys ? m_pQQSys->m_pSystemSet : nullptr;
    switch (ctrlId) {
    case kMusicVolumeId:
    case kEffectVolumeId: {
        int music = 0, effects = 0;
        if (settings)
            settings->GetVolumes(&music, &effects);
        // Both sliders are read together, but only the one that moved is applied: music through
        // the published audio interface, effects through the 3D audio the manager holds. Each
        // output may be missing and is then skipped.
        if (ctrlId == kMusicVolumeId) {
            ekRef<IAudio> audio(ekGetPublished<IAudio>("IAudio"));
            if (audio)
                audio->SetMasterVolume(SliderVolume(music));
        } else if (m_p3DAudio) {
            m_p3DAudio->SetMasterVolume(SliderVolume(effects));
        }
        break;
    }
    case kHomePageId: OpenWebPage("main"); break;
    case kHelpPageId: OpenWebPage("onlinehelp"); break;
    case kSettingsCloseId: Show(settings, 0); break;
    case kQuitId:
        // The settings are hidden before the confirm box opens and takes the focus.
        Show(settings, 0);
        ShowQuitConfirm();
        break;
    default: break;
    }
}

// OK sends the pet's command to the remembered position if that is valid. OK and Cancel both close
// the window, so OK with an invalid position closes it without sending.
void clFightUIMgr::OnPetForPlayer(int ctrlId) {
    if (ctrlId == kPetForPlayerOkId && IsFightPosition(m_nPetForPlayerPos))
        SendFightAttackCommand(kCmdActorPet, m_nPetForPlayerPos, kPetForPlayerKind, 0);
    if (ctrlId != kPetForPlayerOkId && ctrlId != kPetForPlayerCancelId)
        return;
    // The sound belongs to a real closing, so a window that is already hidden makes none.
    if (Shown(m_pPetForPlayer)) {
        Show(m_pPetForPlayer, 0);
        PlaySound(kWindowCloseSound);
    }
}

// Finds the reporting window by comparing pointers and returns 0 on every path. As dialog is not
// null past the first test, a window that does not exist can match no branch.
int clFightUIMgr::OnDlgCommand(wsDialogBase* dialog, int code, int ctrlId, wsControl* ctrl) {
    if (!dialog || !m_bReady)
        return 0;
    CPlayerDataState* state = m_Services.state;
    CursorPickState* pick = m_Services.pick;
    // Without a pick state the click is treated as made while nothing is being picked, with sub
    // mode 0.
    const int mode = pick ? pick->m_nMode : kPickNothing;
    const int sub = pick ? FightPickSubMode(*pick) : 0;
    if (dialog == m_pDesktop) {
        switch (ctrlId) {
        case kSkillBookId:
            // The desktop reports 0 when a command opens a window and 1 when it clears a magic or
            // item request. Code 1 therefore drops the selections and leaves the window as it is.
            if (code == 1) {
                m_pMagicSkill->ClearSelections();
                return 0;
            }
            // The queries go out as long as the loaded flags are 0, so a second click before the
            // answer sends them again. The window is toggled at once and does not wait.
            if (!state->m_bFlags[CPlayerDataState::kSkillLevelsLoaded])
                Send(PacketType::KELGP_C_TYPE_QUERYSKILLLEVELS);
            if (!state->m_bFlags[CPlayerDataState::kMagicLevelsLoaded])
                Send(PacketType::KELGP_C_TYPE_QUERYMAGICLEVELS);
            Toggle(m_pMagicSkill);
            return 0;
        case kEquipmentId:
            if (code == 1) {
                m_pEquipDlg->ClearHoverIfSlot(-1);
                return 0;
            }
            // ApplyFightBagList and ApplyFightEquipList set these two flags, after which the
            // window opens without asking the server.
            if (!state->m_bFlags[CPlayerDataState::kBagLoaded]) {
                Send(PacketType::KELGP_C_TYPE_QUERYBAG);
                ekReport(1, "正在查询道具栏信息....");
            }
            if (!state->m_bFlags[CPlayerDataState::kEquipLoaded]) {
                Send(PacketType::KELGP_C_TYPE_QUERYEQUIPMENT);
                ekReport(1, "正在查询装备栏信息....");
            }
            Toggle(m_pEquipDlg);
            return 0;
        case kMinimiseId:
            // The desktop and the start-up window take turns: one is shown as the other is hidden,
            // and s_bMinimised is changed along with them.
            Show(m_pStartUp, 1);
            Show(m_pDesktop, 0);
            s_bMinimised = 1;
            return 0;
        case kPetDesktopId: Toggle(m_pPetFightDesktop); return 0;
        default: return 0;
        }
    }
    if (dialog == m_pStartUp) {
        if (ctrlId == kStartUpOpenId) {
            Show(m_pDesktop, 1);
            Show(m_pStartUp, 0);
            s_bMinimised = 0;
        }
        return 0;
    }
    if (dialog == m_pHeadImage) {
        if (ctrlId == kHeadClickId) {
            // During a fight pick in sub modes 2 to 4 a click on the own head chooses oneself as
            // target. The property window opens only while nothing is picked; other modes do
            // neither.
            if (mode == kPickFight && sub >= 2 && sub <= 4) {
                m_Commands.OnTargetChosen(OwnFightPosition());
            } else if (mode == kPickNothing) {
                SendPropertyListsOnce();
                Toggle(m_pPropertyDlg);
            }
            // This runs after any head click, whatever the pick mode was.
            IQQSystem* messenger = GetMessengerInterface();
            if (messenger && messenger->GetUnreadCount() > 0)
                m_pHeadImage->SetMessageAlert(1);
        }
        m_pHeadImage->OnCtrlNotify(code, ctrlId, ctrl);
        return 0;
    }
    if (dialog == m_pPetHeadImage) {
        if (ctrlId != kPetHeadClickId)
            return 0;
        if (mode == kPickNothing) {
            // The state is read before Toggle changes it, so the sound is played on opening and
            // not on closing.
            const bool opening = !Shown(m_pPetBaseProperty);
            Toggle(m_pPetBaseProperty);
            if (opening)
                PlaySound(kWindowOpenSound);
        } else if (mode == kPickFight && ((sub >= 2 && sub <= 4) || sub == 12)) {
            // The pet's head also serves as a target in sub mode 12, which the player's head does
            // not accept. An invalid pet position is passed on as kNoFightPos.
            m_Commands.OnTargetChosen(IsFightPosition(OwnPetFightPos) ? int(OwnPetFightPos) : int(kNoFightPos));
        }
        return 0;
    }
    if (dialog == m_pQQSys) {
        // The messenger is looked up only for its own button; the window's own handler runs for
        // each control.
        IQQSystem* messenger = ctrlId == kMessengerId ? GetMessengerInterface() : nullptr;
        if (messenger)
            messenger->ToggleMessengerPanel();
        m_pQQSys->OnCtrlNotify(code, ctrlId, ctrl);
        return 0;
    }
    if (dialog == SystemSet()) {
        OnSettingsCommand(ctrlId);
        dialog->OnCtrlNotify(code, ctrlId, ctrl);
        return 0;
    }
    if (dialog == m_pConfirm) {
        // Either button closes the box, and the quit event is posted after it has been hidden.
        // Other controls do nothing.
        if (ctrlId == kConfirmCancelId || ctrlId == kConfirmOkId)
            Show(m_pConfirm, 0);
        if (ctrlId == kConfirmOkId)
            PostQuit();
        return 0;
    }
    if (dialog == m_pPetForPlayer) {
        OnPetForPlayer(ctrlId);
        return 0;
    }
    // The manager listens to these only so that their reports pass here;
    // their work is their own.
    if (dialog == static_cast<wsDialogBase*>(m_pPropertyDlg) ||
        dialog == static_cast<wsDialogBase*>(m_pPetBaseProperty) ||
        dialog == static_cast<wsDialogBase*>(m_pPetFightDesktop)) {
        dialog->OnCtrlNotify(code, ctrlId, ctrl);
        return 0;
    }
    return 0;
}
