#include "client/dialogs/character/UIStatusDlg.h"

#include "client/shell/net/CKelGameClient.h"

UIStatusDlg::UIStatusDlg() = default;

UIStatusDlg::~UIStatusDlg() { Destroy(); }

int UIStatusDlg::Init(CKelGameClient* client, StatusEffectList*, int32_t value) {
    m_Calls.StandIn("Init", {value});
    m_Client = ekRef<CKelGameClient>::Share(client);
    m_nValue = value;
    m_ListWindow.m_pManager = m_pManager;
    return 1;
}

void UIStatusDlg::ClearList() { m_Calls.StandIn("ClearList"); }

void UIStatusDlg::Destroy() {
    m_Calls.StandIn("Destroy");
    m_ListWindow.Destroy();
    m_Client.reset();
}

void UIStatusDlg::ApplyPendingChanges() { m_Calls.StandIn("ApplyPendingChanges"); }
