// What the stall asks of the map scene: the players on the map, the
// dialogs that stand in a stall's way and the messenger's status.
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/SceneUIHelpers.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/world/GamePlayer.h"
#include "ui/core/wsWndMgr.h"

// Answers questions about the map scene and changes it on the stall's behalf, through pointers
// held by the UI manager. A missing player table, dialog or messenger is passed over, and the own
// id is then 0. Changes to a player on the map first turn the id into an index in the player
// table.
uint32_t MapUIHost::OwnId() {
    return m_pManager->m_pScenePlayers ? m_pManager->m_pScenePlayers->GetOwnPlayerId() : 0;
}

int MapUIHost::IsTradeShown() { return IsWindowShown(m_pManager->m_pWndMgr, m_pManager->m_pTradeDlg) ? 1 : 0; }

int MapUIHost::IsRepairShown() { return IsWindowShown(m_pManager->m_pWndMgr, m_pManager->m_pRepair) ? 1 : 0; }

void MapUIHost::SetPlayerStall(uint32_t playerId, int action, int stalling, const char* name) {
    GamePlayer* players = m_pManager->m_pScenePlayers;
    if (!players)
        return;
    // A negative index means the player isn't on the map, and the action, flag and name are then
    // left alone.
    const int index = players->FindIndex(playerId);
    if (index < 0)
        return;
    players->ChangeAction(index, action);
    players->SetStateFlag(index, kStateStall, stalling);
    players->SetStallName(index, name);
}

void MapUIHost::SetStallName(uint32_t playerId, const char* name) {
    if (GamePlayer* players = m_pManager->m_pScenePlayers)
        players->SetStallName(players->FindIndex(playerId), name);
}

void MapUIHost::OnOwnStallBegun() {
    clMapUIMgr& m = *m_pManager;
    // The bag and recipe windows are hidden and the team closes its dialogs before the companion
    // is removed. Both windows are optional, so each is tested by itself.
    for (wsDialogBase* w : std::initializer_list<wsDialogBase*>{m.m_pEquipDlg, m.m_pRecipeDlg})
        if (w && m.m_pWndMgr)
            m.m_pWndMgr->ShowWindow(w, 0);
    if (m.m_pTeam)
        m.m_pTeam->CloseDialogs();
    RemoveCompanion(-1);
}

void MapUIHost::RefreshBagViews() {
    if (m_pManager->m_pEquipDlg)
        m_pManager->m_pEquipDlg->RefreshView(CUIEquipDlg::kBagView);
}

void MapUIHost::SetMessengerStatus(int status) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->SetStatus(status);
}
