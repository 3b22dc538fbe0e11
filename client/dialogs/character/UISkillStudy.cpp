#include "client/dialogs/character/UISkillStudy.h"

#include "client/dialogs/common/WindowHolders.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketTypes.h"

UISkillStudy::~UISkillStudy() { FreeSkillList(); }

int UISkillStudy::Create() {
    m_Calls.StandIn("Create");
    return 1;
}

void UISkillStudy::FreeSkillList() { m_Calls.StandIn("FreeSkillList"); }

void UISkillStudy::Hide() {
    m_Calls.StandIn("Hide");
    m_nSelected = -1;
    ShowDialogWindow(this, 0);
}

void UISkillStudy::OnLearnResult(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnLearnResult", {static_cast<long long>(length)});
}

void UISkillStudy::Refresh(const uint8_t*, size_t length) {
    m_Calls.StandIn("Refresh", {static_cast<long long>(length)});
    ShowDialogWindow(this, 1);
}

int UISkillStudy::CloseByKey() {
    if (m_pClient) {
        // The request carries nothing the server reads.
        unsigned char record[4] = {};
        m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_STUDYCLOSE, sizeof record);
    }
    Hide();
    return 1;
}
