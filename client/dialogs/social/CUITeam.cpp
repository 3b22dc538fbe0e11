#include "client/dialogs/social/CUITeam.h"

#include "client/data/CTeamMemberList.h"
#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"

CUITeam::CUITeam() = default;

void TeamKickOutRecord::Release() {
    if (m_pWindow) {
        DestroyHeldWindow(m_pManager, m_pWindow);
        m_nWords[0] = m_nWords[1] = 0;
        m_nLastWord = 0;
        m_nIds[0] = m_nIds[1] = -1;
    }
    m_Interface.reset();
}

void TeamLeaveRecord::Release() {
    if (m_pWindow) {
        DestroyHeldWindow(m_pManager, m_pWindow);
        m_bFlag = 0;
    }
    m_Interface.reset();
    m_nWord = 0;
    m_nIds[0] = m_nIds[1] = -1;
}

void TeamLeaderRecord::Release() {
    if (m_pWindow) {
        DestroyHeldWindow(m_pManager, m_pWindow);
        m_nWords[0] = m_nWords[1] = m_nWords[2] = 0;
        m_pManager = nullptr;
    }
    m_Interface.reset();
}

CUITeam::~CUITeam() {
    Destroy();
    m_KickOutBox.Release();
    m_LeaveBox.Release();
    UIStatistics::Destroy(m_InviteBox);
    m_LeaderBox.Release();
}

int CUITeam::Create(wsWndMgr* manager, CKelGameClient* client, CTeamMemberList* team) {
    m_Calls.Note("Create");
    m_pManager = manager;
    m_pTeam = team;
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_KickOutBox.m_pManager = m_LeaveBox.m_pManager = m_InviteBox.m_pManager = m_LeaderBox.m_pManager = manager;
    return 1;
}

void CUITeam::Destroy() {
    m_Calls.Note("Destroy");
    DestroyHeldWindow(m_pManager, m_pTeamDlg);
    m_Client.reset();
}

void CUITeam::ClearTeam(int dropMark) { m_Calls.Note("ClearTeam", {dropMark}); }

void CUITeam::CloseDialogs() {
    m_Calls.Note("CloseDialogs");
    ShowDialogWindow(m_pTeamDlg, 0);
}

uint32_t CUITeam::GetMemberIdBySlot(int position) const {
    static const int rows[] = {3, 1, 0, 2, 4};
    if (!m_pTeam || position < 15 || position > 19)
        return 0;
    const size_t row = size_t(rows[position - 15]);
    return row < m_pTeam->m_Members.size() ? m_pTeam->m_Members[row].m_nPlayerId : 0;
}

int CUITeam::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.Note("OnPacket", {type});
    return 0;
}

void CUITeam::SendTeamRequest(int kind, uint32_t targetId, const char*) {
    m_Calls.Note("SendTeamRequest", {kind, targetId});
}

void CUITeam::RefreshOwnLevel(int level) { m_Calls.Note("RefreshOwnLevel", {level}); }

int CUITeam::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.Note("OnDlgCommand", {code, ctrlId});
    return 0;
}
