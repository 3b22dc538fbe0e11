/*
 * Turns the scene's dialog requests into calls on the UI manager's dialogs, looking each one up
 * through the manager at every call. Talk windows are chosen by a mode number, which one helper
 * maps to a dialog for the visibility query while hiding has its own case for each mode. Opening a
 * talk only prepares the NPC's id and name; no window is shown by it. Player ids arrive as 64 bits
 * and are narrowed or split to suit the dialog that receives them.
 */
#include "client/mainscene/ui/MapSceneDialogs.h"

#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/CUIPropertyDlg.h"
#include "client/dialogs/character/UIShortcutBar.h"
#include "client/dialogs/character/UISkillStudy.h"
#include "client/dialogs/maps/MapWindows.h"
#include "client/dialogs/maps/UIMapPopMenu.h"
#include "client/dialogs/social/CUIFamily.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/world/GamePlayer.h"
#include "client/data/CPlayerData.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/world/CursorPickState.h"
#include "ui/core/wsWndMgr.h"

namespace {

// The modes of the dialogs whose range the talk state watches.
enum TalkMode { kShop = 0, kSell = 1, kBank = 2, kTrade = 4, kSkillStudy = 5 };

bool Shown(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && w->IsVisible(); }
// This is not the opposite of Shown: a dialog that is missing or not registered is neither shown
// nor hidden. OpenNpcTalk depends on that difference.
bool Hidden(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && !w->IsVisible(); }

// The modes are not consecutive, as 3 is left out. An unknown mode gives null, which
// IsTalkDialogShown then reports as not shown.
wsDialogBase* TalkDialog(clMapUIMgr& m, int mode) {
    switch (mode) {
    case kShop: return m.m_pNPCTrade;
    case kSell: return m.m_pNPCTradeSale;
    case kBank: return m.m_pBank;
    case kTrade: return m.m_pTradeDlg;
    case kSkillStudy: return m.m_pStudyDlg;
    default: return nullptr;
    }
}

}  // namespace

int MapSceneDialogs::IsTalkDialogShown(int mode) {
    return Shown(m_pManager->m_pWndMgr, TalkDialog(*m_pManager, mode)) ? 1 : 0;
}

void MapSceneDialogs::HideTalkDialog(int mode) {
    clMapUIMgr& m = *m_pManager;
    wsWndMgr* windows = m.m_pWndMgr;
    switch (mode) {
    case kShop:
        if (Shown(windows, m.m_pNPCTrade))
            windows->ShowWindow(m.m_pNPCTrade, 0);
        // The quantity box is a window of its own, so hiding the shop does not cover it. It is
        // tested separately and closes even when the shop was already hidden.
        if (m.m_pNPCTrade && Shown(windows, m.m_pNPCTrade->m_QuantityBox.m_pWindow))
            windows->ShowWindow(m.m_pNPCTrade->m_QuantityBox.m_pWindow, 0);
        break;
    case kSell: UINPCTradeSale::Show(m.m_pNPCTradeSale, 0); break;
    case kBank: UIBank::Show(m.m_pBank, 0); break;
    case kTrade: UITrade::Show(m.m_pTradeDlg, 0); break;
    case kSkillStudy:
        if (m.m_pStudyDlg)
            m.m_pStudyDlg->Hide();
        break;
    default: break;
    }
}

int MapSceneDialogs::OpenNpcTalk(uint32_t npcId, const char* shownName) {
    clMapUIMgr& m = *m_pManager;
    // One registered and hidden window is enough to go on. With the shop open and the sale page
    // hidden the talk proceeds; with both open, or neither made, the answer is 0 and no id or name
    // changes.
    if (!Hidden(m.m_pWndMgr, m.m_pNPCTrade) && !Hidden(m.m_pWndMgr, m.m_pNPCTradeSale))
        return 0;
    // Both windows get the NPC's id, since either of them may be the one that opens next.
    if (m.m_pNPCTrade)
        m.m_pNPCTrade->m_nNpcId = int32_t(npcId);
    if (m.m_pNPCTradeSale)
        m.m_pNPCTradeSale->m_nNpcId = int32_t(npcId);
    if (m.NpcDialog())
        m.NpcDialog()->SetNpcName(shownName);
    return 1;
}

void MapSceneDialogs::SetTitleList(const std::vector<std::string>& titles) {
    if (m_pManager->m_pPropertyDlg)
        m_pManager->m_pPropertyDlg->SetTitleList(titles);
}

void MapSceneDialogs::RefreshTitle() {
    if (m_pManager->m_pPropertyDlg)
        m_pManager->m_pPropertyDlg->RefreshTitle();
}

void MapSceneDialogs::AddNpcMarker(int kind, uint32_t npcId, const char* name, int x, int y) {
    // The map takes the name first, then the id and the kind, unlike the order in which they
    // arrive here.
    if (m_pManager->LittleMaps())
        m_pManager->LittleMaps()->AddNpcMarker(name, npcId, kind, x, y);
}

void MapSceneDialogs::MoveNpcMarker(uint32_t npcId, int x, int y) {
    if (m_pManager->LittleMaps())
        m_pManager->LittleMaps()->MoveMarker(npcId, x, y);
}

void MapSceneDialogs::RemoveNpcMarker(uint32_t npcId) {
    if (m_pManager->LittleMaps())
        m_pManager->LittleMaps()->RemoveMarker(npcId);
}

void MapSceneDialogs::BindTeamLeaderPath() {
    if (m_pManager->LittleMaps() && m_pManager->LittleMaps()->m_pAreaMap)
        m_pManager->LittleMaps()->m_pAreaMap->BindTeamLeaderPath();
}

void MapSceneDialogs::RefreshPetViews() { m_pManager->RefreshPetViews(); }

void MapSceneDialogs::RefreshSkillStudy(const unsigned char* record, size_t length) {
    if (m_pManager->m_pStudyDlg)
        m_pManager->m_pStudyDlg->Refresh(record, length);
}

void MapSceneDialogs::SetEquipModelView(int view) {
    if (m_pManager->m_pEquipDlg)
        m_pManager->m_pEquipDlg->SetModelView(view);
}

int MapSceneDialogs::IsPopMenuShown() { return m_pManager->PopMenu() ? m_pManager->PopMenu()->IsShown() : 0; }

int MapSceneDialogs::PopMenuContains(int x, int y) {
    return m_pManager->PopMenu() ? m_pManager->PopMenu()->Contains(x, y) : 0;
}

void MapSceneDialogs::HidePopMenu() { UIMapPopMenu::ShowAt(m_pManager->PopMenu(), 0); }

void MapSceneDialogs::ShowPopMenu(int x, int y, uint64_t playerId) {
    MapPopMenuHolder* menu = m_pManager->PopMenu();
    if (!menu || !menu->m_pWindow)
        return;
    // The menu is placed and given its target before it is shown. Showing it first would let it
    // appear at the old place with the previous player as target, and its commands act on the
    // stored target.
    menu->m_pWindow->PopupAt(x, y);
    UIMapPopMenu::SetTarget(menu, int64_t(playerId));
    UIMapPopMenu::ShowAt(menu, 1);
}

void MapSceneDialogs::DiscardHeldItem() {
    // The slot comes from the pick's source; without a pick state -1 is passed in its place.
    if (m_pManager->m_pEquipDlg)
        m_pManager->m_pEquipDlg->DiscardItem(m_pManager->Pick() ? m_pManager->Pick()->m_Source.value : -1);
}

void MapSceneDialogs::ClearShortcutSlot(int slot) {
    if (m_pManager->m_pShortcutBar)
        m_pManager->m_pShortcutBar->ClearSlot(slot);
}

// The request carries the sender's own level, profession and name; the name passed in is not used.
// Without own player data the level and profession are 0 and the name is null.
void MapSceneDialogs::SendTeamRequest(uint64_t playerId, const char*) {
    CUITeam* team = m_pManager->Team();
    const CPlayerData* own = m_pManager->Player();
    if (!team)
        return;
    const GamePlayer* players = m_pManager->ScenePlayers();
    // The own name is looked up by id in the scene's player set, so it needs both the player data
    // and that set.
    const char* ownName = own && players ? players->FindName(own->m_Info.m_nId) : nullptr;
    team->SendTeamRequest(uint32_t(playerId), own ? own->m_Info.m_wLevel : 0, own ? own->m_Info.m_btProfession : 0,
                          ownName);
}

void MapSceneDialogs::InviteToFamily(uint64_t playerId) {
    // The id is split into its low and high halves. For 0x0000000200000005 the low half is 5 and
    // the high half is 2.
    if (m_pManager->Family())
        m_pManager->Family()->InviteToFamily(uint32_t(playerId), uint32_t(playerId >> 32));
}

// The friend is added through the messenger interface, not a dialog of the manager; without that
// interface the call does nothing.
void MapSceneDialogs::AddMessengerFriend(const char* name) {
    if (IQQSystem* messenger = GetMessengerInterface())
        messenger->AddFriend(name);
}

void MapSceneDialogs::RequestTrade(uint64_t playerId) {
    // Only the low 32 bits of the id are passed on, as in QueryStall.
    if (m_pManager->m_pTradeDlg)
        m_pManager->m_pTradeDlg->RequestTrade(uint32_t(playerId));
}

void MapSceneDialogs::QueryStall(uint64_t playerId) {
    if (m_pManager->Stall())
        m_pManager->Stall()->QueryStall(uint32_t(playerId));
}
