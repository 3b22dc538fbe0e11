#include "client/dialogs/social/CUIFamily.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"

CUIFamily::CUIFamily() = default;

CUIFamily::~CUIFamily() { Release(); }

int CUIFamily::Init(wsWndMgr* manager, FamilyMemberList* members, CKelGameClient* client) {
    m_Calls.StandIn("Init");
    m_pManager = manager;
    m_pMembers = members;
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

void CUIFamily::Release() {
    m_Calls.StandIn("Release");
    DestroyHeldWindow(m_pManager, m_pMainWnd);
    m_Client.reset();
}

void CUIFamily::InviteToFamily(uint32_t playerId) { m_Calls.StandIn("InviteToFamily", {playerId}); }

int CUIFamily::OnPacket(uint16_t type, const uint8_t*, size_t) {
    m_Calls.StandIn("OnPacket", {type});
    return 0;
}

void CUIFamily::Reset() {
    m_Calls.StandIn("Reset");
    m_nSelected = -1;
    ShowDialogWindow(m_pMainWnd, 0);
}

void CUIFamily::ShowDialogs(int show) { m_Calls.StandIn("ShowDialogs", {show}); }
void CUIFamily::ToggleMain() { m_Calls.StandIn("ToggleMain"); }
