#include "client/mainscene/ui/MapUIHost.h"

#include <string>

#include "base/ekClock.h"
#include "base/ekFormat.h"
#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/UIHeadImage.h"
#include "client/dialogs/maps/UIMapDesktop.h"
#include "client/dialogs/social/CUITeam.h"
#include "client/dialogs/social/UIBattleField.h"
#include "client/world/CursorPickState.h"
#include "client/world/GamePlayer.h"
#include "engine/image/ekCursor.h"
#include "client/dialogs/character/UIPetProperty.h"
#include "client/dialogs/maps/UITaskDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/trade/PlayerTrade.h"
#include "client/dialogs/trade/UIBank.h"
#include "client/dialogs/trade/UIRepair.h"
#include "include/I3DAudio.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/shell/core/IQQSystem.h"
#include "client/shell/core/MessengerAccess.h"
#include "client/shell/core/SceneCommon.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/text/GameString.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace {

bool Shown(wsWndMgr* manager, wsDialogBase* w) { return manager && w && manager->IsWindow(w) && w->IsVisible(); }

}  // namespace

int MapUIHost::Send(uint16_t type, const void* record, int length) {
    if (!m_pManager->m_pClient || length < 0)
        return 0;
    // The client scrambles what it is given.
    std::string copy(static_cast<const char*>(record), size_t(length));
    return m_pManager->m_pClient->SendPacket(length ? &copy[0] : nullptr, type, length) > 0 ? 1 : 0;
}

void MapUIHost::PostChat(int channel, const char* text) {
    if (m_pManager->m_pChat)
        m_pManager->m_pChat->AddChannelMessage(text, channel);
}

void MapUIHost::ShowNotice(const char* text, int ms) { wsMessageBoxDlg::ShowNotice(text, ms, 0); }

void MapUIHost::SystemNotice(const char* text) { CUIChat::ShowSystemNotice(text); }

void MapUIHost::PlaySound(const char* file) {
    if (m_pManager->m_3DAudio)
        m_pManager->m_3DAudio->PlaySound(file, 0);
}

void MapUIHost::PlayMagic(uint32_t playerId, int effect) {
    // Nothing for a player who is not in the scene.
    GamePlayer* players = m_pManager->m_pScenePlayers;
    const int index = players ? players->FindIndex(playerId) : -1;
    if (index >= 0)
        players->PlayEffectOn(index, effect);
}

void MapUIHost::EnterEscapeState(int flag, uint32_t durationMs) {
    if (m_pManager->m_pBattleField)
        m_pManager->m_pBattleField->EnterEscapeState(flag, durationMs);
}

void MapUIHost::Log(int level, const std::string& text) { ekReport(level, "%s", text.c_str()); }

const char* MapUIHost::Text(const char* key) { return GetGameLineText(key); }

void MapUIHost::Refresh(MapView view, int arg) {
    switch (view) {
    case MapView::kPetViews: m_pManager->RefreshPetViews(); break;
    case MapView::kAppearance: m_pManager->EquipmentToAppearance(); break;
    case MapView::kVehicleList:
        if (m_pManager->m_pEquipDlg)
            m_pManager->m_pEquipDlg->RefreshVehicleList();
        break;
    case MapView::kEquipModel:
        if (m_pManager->m_pEquipDlg)
            m_pManager->m_pEquipDlg->SyncModelAppearance(arg);
        break;
    case MapView::kBagTooltips:
    case MapView::kSlotViews:
    case MapView::kEquipGrid:
        if (CUIEquipDlg* equip = m_pManager->m_pEquipDlg)
            equip->RefreshView(view == MapView::kEquipGrid ? CUIEquipDlg::kEquipView
                               : view == MapView::kSlotViews ? CUIEquipDlg::kBagView
                                                             : CUIEquipDlg::kTipsView);
        m_pManager->m_Calls.Note("Refresh", {int(view), arg});
        break;
    case MapView::kPortraitTip:
        if (m_pManager->m_pHeadImage) {
            // The table's text is a format of the data: the checked one.
            char tip[260];
            ekFormatTo(tip, sizeof tip, Text("STR_OPEN_PROP"), arg);
            m_pManager->m_pHeadImage->SetPortraitTip(tip);
        }
        break;
    case MapView::kPropertyAlert:
        if (m_pManager->m_pDesktop)
            m_pManager->m_pDesktop->SetPropertyAlert(arg);
        break;
    case MapView::kOwnTeamRow:
        if (m_pManager->m_pTeam)
            m_pManager->m_pTeam->RefreshOwnLevel(arg);
        break;
    case MapView::kNpcDialog: m_pManager->OpenNpcPage(); break;
    case MapView::kNpcShop: m_pManager->OpenNpcShop(arg); break;
    case MapView::kNpcSell:
        // 1 the server opened the sale page; 0 the bag came again.
        if (arg)
            m_pManager->OpenNpcSell();
        else if (m_pManager->m_pNPCTradeSale)
            m_pManager->m_pNPCTradeSale->RefreshFromBag();
        break;
    default: m_pManager->m_Calls.Note("Refresh", {int(view), arg}); break;
    }
}

uint32_t MapUIHost::Now() { return ekGetTime(); }

void MapUIHost::PostEvent(int kind, int a, int b) {
    PostSceneEvent(m_pManager->m_TaskMgr.get(), uint32_t(kind), uint32_t(a), intptr_t(b));
}

void MapUIHost::Command(MapCommand command, int arg) {
    if (command == MapCommand::kLeaveWorld) {
        // The scene's reset for leaving the world; the connection closes
        // before the step changes.
        m_pManager->ResetAll();
        m_pManager->Leave();
        m_pManager->m_bPlayerInit = 0;
        if (m_pManager->m_pClient)
            m_pManager->m_pClient->Close();
    }
    clMapUIMgr& m = *m_pManager;
    switch (command) {
    case MapCommand::kResetTargetViews: m.ResetTargetViews(); break;
    case MapCommand::kOpenPetDetails:
        if (m.m_pPetDlg)
            m.m_pPetDlg->OpenPetDetails(arg);
        break;
    case MapCommand::kHideTaskPage:
        if (m.m_pTaskDlg && Shown(m.m_pWndMgr, m.m_pTaskDlg->m_pSecondPage))
            m.m_pWndMgr->ShowWindow(m.m_pTaskDlg->m_pSecondPage, 0);
        break;
    case MapCommand::kCloseNpcDialog: m.CloseNpcDialog(); break;
    case MapCommand::kToggleEquipment:
        if (m.m_pEquipDlg)
            m.m_pEquipDlg->Toggle();
        break;
    case MapCommand::kDropTask:
        if (m.m_pTaskDlg)
            m.m_pTaskDlg->SendDropTask(m.m_pTaskDlg->m_nSelectedTask);
        break;
    case MapCommand::kToggleFriendList:
    case MapCommand::kShowMessengerChat:
    case MapCommand::kToggleMessengerPanel:
    case MapCommand::kOpenChat:
    case MapCommand::kAddFriend: MessengerCommand(command, arg); break;
    default: break;
    }
    m.m_Calls.Note("Command", {int(command), arg});
}

void MapUIHost::MessengerCommand(MapCommand command, int arg) {
    IQQSystem* messenger = GetMessengerInterface();
    if (!messenger)
        return;
    switch (command) {
    case MapCommand::kToggleFriendList: messenger->ToggleFriendList(); break;
    case MapCommand::kShowMessengerChat: messenger->ShowCurrentChat(); break;
    case MapCommand::kToggleMessengerPanel: messenger->ToggleMessengerPanel(); break;
    case MapCommand::kOpenChat:
    case MapCommand::kAddFriend: {
        // The menu names the player by id; one who left the scene has no name.
        const std::string name = NameOf(uint32_t(arg));
        if (name.empty())
            break;
        if (command == MapCommand::kOpenChat)
            messenger->OpenChatWith(name.c_str());
        else
            messenger->AddFriend(name.c_str());
        break;
    }
    default: break;
    }
}

void MapUIHost::SetVolume(int music, int volume) { m_pManager->m_Calls.Note("SetVolume", {music, volume}); }

int MapUIHost::InStall() { return m_pManager->IsStallOpen(); }

int MapUIHost::BusyDialogOpen() {
    clMapUIMgr& m = *m_pManager;
    for (wsDialogBase* w : {static_cast<wsDialogBase*>(m.m_pTradeDlg), static_cast<wsDialogBase*>(m.m_pNPCTradeSale),
                            static_cast<wsDialogBase*>(m.m_pNPCTrade), static_cast<wsDialogBase*>(m.m_pBank),
                            static_cast<wsDialogBase*>(m.m_pMarket), static_cast<wsDialogBase*>(m.m_pRepair)})
        if (Shown(m.m_pWndMgr, w))
            return 1;
    return 0;
}

int MapUIHost::HasTeam() { return m_pManager->m_pData && !m_pManager->m_pData->m_Team.IsEmpty(); }

void MapUIHost::RemoveCompanion(int petIndex) {
    if (m_pWorld)
        m_pWorld->RemoveCompanion(petIndex);
}

void MapUIHost::SetMapPointer(int pickMode, int cursorShape) {
    if (pickMode && m_pManager->m_pPick)
        m_pManager->m_pPick->m_nMode = pickMode;
    if (m_pManager->m_pCursor)
        m_pManager->m_pCursor->Select(cursorShape);
}
