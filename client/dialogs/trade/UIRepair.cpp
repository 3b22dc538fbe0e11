#include "client/dialogs/trade/UIRepair.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"

UIRepair::UIRepair() = default;

UIRepair::~UIRepair() { Release(); }

int UIRepair::Init(CPlayerBag*, CKelGameClient* client) {
    m_Calls.Note("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

void UIRepair::Release() {
    m_Calls.Note("Release");
    m_Client.reset();
}

void UIRepair::OnItemRemoved(int slot) { m_Calls.Note("OnItemRemoved", {slot}); }

void UIRepair::OnRepairResult(const uint8_t*, size_t length) {
    m_Calls.Note("OnRepairResult", {static_cast<long long>(length)});
}

void UIRepair::RefreshSelectedItem() { m_Calls.Note("RefreshSelectedItem"); }

void UIRepair::ShowSpecialRepair() {
    m_Calls.Note("ShowSpecialRepair");
    m_bSpecial = 1;
    ShowDialogWindow(this, 1);
}
