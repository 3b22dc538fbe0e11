#include "client/dialogs/maps/CUIGreenHand.h"

#include "client/data/GreenHandHelp.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"

CUIGreenHand::CUIGreenHand() = default;

CUIGreenHand::~CUIGreenHand() { Release(); }

int CUIGreenHand::Init(wsWndMgr* manager, GreenHandHelp* help, CKelGameClient* client) {
    m_Calls.Note("Init");
    m_pManager = manager;
    m_pHelp = help;
    m_Client = ekRef<CKelGameClient>::Share(client);
    return BuildDlg();
}

int CUIGreenHand::BuildDlg() {
    m_Calls.Note("BuildDlg");
    return 1;
}

void CUIGreenHand::Release() {
    m_Calls.Note("Release");
    m_Client.reset();
}

void CUIGreenHand::LoadShownTips(const uint8_t*, size_t length) {
    m_Calls.Note("LoadShownTips", {static_cast<long long>(length)});
}

void CUIGreenHand::OnCommand(wsDialogBase*, int code, int ctrlId) { m_Calls.Note("OnCommand", {code, ctrlId}); }
void CUIGreenHand::OnChatEvent() { m_Calls.Note("OnChatEvent"); }

void CUIGreenHand::OnFightEvent(int kind) { m_Calls.Note("OnFightEvent", {kind}); }
void CUIGreenHand::OnGameEvent(int kind) { m_Calls.Note("OnGameEvent", {kind}); }

int CUIGreenHand::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.Note("OnPacket", {type});
    return type == PacketType::KELGP_G_TYPE_HELPFLAGS ? 1 : 0;
}

void CUIGreenHand::SendShownTips() { m_Calls.Note("SendShownTips"); }
void CUIGreenHand::UpdatePageButtons() { m_Calls.Note("UpdatePageButtons"); }

void CUIGreenHand::ShowTip(int tip) { m_Calls.Note("ShowTip", {tip}); }
void CUIGreenHand::SetTipTarget(int tip, wsDialogBase* target) { m_Calls.Note("SetTipTarget", {tip, target ? 1 : 0}); }
void CUIGreenHand::CloseTip(int tip) { m_Calls.Note("CloseTip", {tip}); }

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
