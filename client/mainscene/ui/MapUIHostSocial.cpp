// The map UI host's views and commands of the duel dialogs, the relations
// panel and the letter: the handlers keep the rows and texts in the
// models and the context, the dialogs take them from there.
#include <algorithm>
#include <cstring>

#include "client/data/CGameDataSet.h"
#include "client/dialogs/social/DuelDialogs.h"
#include "client/dialogs/social/RelationDialogs.h"
#include "client/dialogs/social/UIBoard.h"
#include "client/dialogs/social/StatePicture.h"
#include "client/mainscene/ui/MapUIHost.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "ui/core/wsWndMgr.h"

namespace {

// Pushes stored duel, relation and letter state into the dialogs. RefreshSocial redraws, shows or
// hides a dialog for a view, with arg as a small extra such as the show flag, while SocialCommand
// opens or toggles a panel. Both return true for a case they know even when its dialog or the
// models are missing, and false for the others. Windows are switched through one helper, which
// does nothing without a manager or for a dialog the manager doesn't know as a window.
void ShowWindowOf(wsWndMgr* manager, wsDialogBase* w, int show) {
    if (manager && w && manager->IsWindow(w))
        manager->ShowWindow(w, show);
}

// The arrangement's rows into the dialog's places: the own side first.
void FillDuel(UIPlayerPK& dialog, const DuelData& duel) {
    // Only places that have a row are written below, so the reset has to come first or a shorter
    // list would leave players of the earlier duel standing.
    dialog.Reset();
    // Any own side but B counts as A. With the own side on B, place 0 takes GetRows(1) and place 1
    // takes GetRows(0), and counts of 3 for A and 2 for B are passed on as (2, 3).
    const bool ownOnA = duel.GetOwnSide() != DuelData::kSideB;
    for (int place = 0; place < UIPlayerPK::kSides; ++place) {
        const std::vector<SDuelRow>& rows = duel.GetRows(ownOnA ? place : 1 - place);
        for (size_t i = 0; i < rows.size() && i < size_t(UIPlayerPK::kPlaces); ++i) {
            SDuelSlot& slot = dialog.m_Slots[place][i];
            slot.m_nLevel = rows[i].level;
            slot.m_nPlayerId = int32_t(rows[i].id);
            slot.m_nProfession = rows[i].profession;
            // The copy is bounded by the smaller of the two arrays and the last byte is forced to
            // zero, so a name that fills the slot loses its final byte.
            std::memcpy(slot.m_szName, rows[i].name, std::min(sizeof slot.m_szName, sizeof rows[i].name));
            slot.m_szName[sizeof slot.m_szName - 1] = '\0';
        }
    }
    const int countA = duel.GetCountA(), countB = duel.GetCountB();
    dialog.SetParticipants(ownOnA ? countA : countB, ownOnA ? countB : countA);
    dialog.SetSideAValue(0);
    dialog.SetSideBValue(0);
}

// A side's stake set (confirmed) or withdrawn.
void ShowStake(UIPlayerPK& dialog, const DuelData& duel, int serverSide, bool confirmed) {
    // The dialog's first side is the own one.
    const int side = duel.GetOwnSide() == DuelData::kSideB ? 3 - serverSide : serverSide;
    // The sides count from 1 here, unlike the places in FillDuel: 3 - serverSide turns 1 into 2
    // and 2 into 1. A withdrawn stake shows as 0.
    const int value = confirmed ? duel.GetStake() : 0;
    StatePicture* confirm = side == DuelData::kSideA ? dialog.m_pOwnConfirm : dialog.m_pOtherConfirm;
    if (side == DuelData::kSideA)
        dialog.SetSideAValue(value);
    else
        dialog.SetSideBValue(value);
    if (confirm)
        confirm->SetState(confirmed ? 1 : 0);
    const bool both = dialog.m_pOwnConfirm && dialog.m_pOtherConfirm && dialog.m_pOwnConfirm->GetState() == 1 &&
                      dialog.m_pOtherConfirm->GetState() == 1;
    if (dialog.m_pAgree)
        dialog.m_pAgree->SetState(both ? 1 : 0);
    // A withdrawal by either side also takes back the agree check; a confirmation leaves it as it
    // is.
    if (!confirmed && dialog.m_pAgreeCheck)
        dialog.m_pAgreeCheck->SetState(0);
}

}  // namespace

bool MapUIHost::RefreshSocial(MapView view, int arg) {
    clMapUIMgr& m = *m_pManager;
    switch (view) {
    case MapView::kDuelRequest:
        if (m.m_pReceivePK && m.m_pData) {
            const DuelData& duel = m.m_pData->m_Duel;
            m.m_pReceivePK->SetChallenger(duel.GetChallengerId(), duel.GetChallenger().c_str(), arg);
            ShowWindowOf(m.m_pWndMgr, m.m_pReceivePK, 1);
        }
        return true;
    case MapView::kDuelDialog:
        if (m.m_pPlayerPK && m.m_pData) {
            if (arg)
                FillDuel(*m.m_pPlayerPK, m.m_pData->m_Duel);
            else
                m.m_pPlayerPK->Reset();
            ShowWindowOf(m.m_pWndMgr, m.m_pPlayerPK, arg ? 1 : 0);
        }
        return true;
    case MapView::kDuelStake:
        // arg packs two values, the side above the low byte and the confirmation in bit 0: 0x201
        // is side 2 confirmed, 0x200 the same side withdrawn.
        if (m.m_pPlayerPK && m.m_pData)
            ShowStake(*m.m_pPlayerPK, m.m_pData->m_Duel, arg >> 8, (arg & 1) != 0);
        return true;
    case MapView::kLetter:
        if (m.m_pLetter) {
            const std::string& text = m.m_Ctx.letterText;
            m.m_pLetter->SetContent(text.data(), text.size());
            ShowWindowOf(m.m_pWndMgr, m.m_pLetter, arg);
        }
        return true;
    case MapView::kDuelReady:
        if (m.m_pPlayerPK && m.m_pData)
            m.m_pPlayerPK->SetParticipantReady(m.m_pData->m_Duel.GetReadyPlayer(), arg);
        return true;
    case MapView::kRelationList:
        if (m.m_pRelation)
            m.m_pRelation->RefreshList();
        return true;
    default: return false;
    }
}

bool MapUIHost::SocialCommand(MapCommand command, int arg) {
    clMapUIMgr& m = *m_pManager;
    switch (command) {
    case MapCommand::kShowDuelRequest:
        if (m.m_pRequestPK) {
            const uint32_t target = uint32_t(arg);
            const std::string name = NameOf(target);
            m.m_pRequestPK->SetTarget(target, name.c_str());
            ShowWindowOf(m.m_pWndMgr, m.m_pRequestPK, 1);
        }
        return true;
    case MapCommand::kToggleRelation:
        if (UIRelation* panel = m.m_pRelation) {
            const int show = panel->IsVisible() ? 0 : 1;
            // The rows are renewed only on the way to being shown, before the window appears.
            if (show)
                panel->RefreshList();
            ShowWindowOf(m.m_pWndMgr, panel, show);
        }
        return true;
    default: return false;
    }
}
