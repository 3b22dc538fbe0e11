#include "client/dialogs/maps/CUIGreenHand.h"

#include "client/data/GreenHandHelp.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"

CUIGreenHand::CUIGreenHand() = default;

CUIGreenHand::~CUIGreenHand() { Release(); }

int CUIGreenHand::Init(wsWndMgr* manager, GreenHandHelp* help, CKelGameClient* client) {
    m_Calls.StandIn("Init");
    m_pManager = manager;
    m_pHelp = help;
    m_Client = ekRef<CKelGameClient>::Share(client);
    return BuildDlg();
}

int CUIGreenHand::BuildDlg() {
    m_Calls.StandIn("BuildDlg");
    return 1;
}

void CUIGreenHand::Release() {
    m_Calls.StandIn("Release");
    m_Client.reset();
}

void CUIGreenHand::LoadShownTips(const uint8_t*, size_t length) {
    m_Calls.StandIn("LoadShownTips", {static_cast<long long>(length)});
}

void CUIGreenHand::OnCommand(wsDialogBase*, int code, int ctrlId) { m_Calls.StandIn("OnCommand", {code, ctrlId}); }
void CUIGreenHand::OnChatEvent() { m_Calls.StandIn("OnChatEvent"); }

void CUIGreenHand::OnFightEvent(int kind) { m_Calls.StandIn("OnFightEvent", {kind}); }
void CUIGreenHand::OnGameEvent(int kind) { m_Calls.StandIn("OnGameEvent", {kind}); }

int CUIGreenHand::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.StandIn("OnPacket", {type});
    return type == PacketType::KELGP_G_TYPE_HELPFLAGS ? 1 : 0;
}

void CUIGreenHand::SendShownTips() { m_Calls.StandIn("SendShownTips"); }
void CUIGreenHand::UpdatePageButtons() { m_Calls.StandIn("UpdatePageButtons"); }

void CUIGreenHand::ShowTip(int tip) { m_Calls.StandIn("ShowTip", {tip}); }
void CUIGreenHand::SetTipTarget(int tip, wsDialogBase* target) { m_Calls.StandIn("SetTipTarget", {tip, target ? 1 : 0}); }
void CUIGreenHand::CloseTip(int tip) { m_Calls.StandIn("CloseTip", {tip}); }

void CUIGreenHand::EnterBattle(wsDialogBase* desktop) {
    if (m_bBattleHelp) {
        CloseTip(-1);
        return;
    }
    for (int tip : {kBattleTipCommands, kBattleTipTargets}) {
        ShowTip(tip);
        SetTipTarget(tip, desktop);
    }
    m_bBattleHelp = 1;
    if (m_pHelp && m_pHelp->GetEntryCount() > kBattlePage)
        m_pHelp->QueueTip(kBattlePage);
    UpdatePageButtons();
}

namespace {
CUIGreenHand* g_pGreenHand = nullptr;
}

CUIGreenHand* CUIGreenHand::Instance() { return g_pGreenHand; }
void CUIGreenHand::OnMapButton(int helpId) { m_Calls.StandIn("OnMapButton", {helpId}); }
