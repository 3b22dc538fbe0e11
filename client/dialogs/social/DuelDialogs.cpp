#include "client/dialogs/social/DuelDialogs.h"

#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketWriter.h"
#include "client/shell/net/PacketTypes.h"

UIRequestPK::~UIRequestPK() { Restart(); }

int UIRequestPK::Init(IDlgListener* owner) {
    m_Calls.StandIn("Init");
    m_pOwner = owner;
    return 1;
}

void UIRequestPK::SetTarget(uint32_t targetId, const char*) {
    m_Calls.StandIn("SetTarget", {targetId});
    m_nTargetId = int32_t(targetId);
}

void UIRequestPK::Restart() {
    m_pOwner = nullptr;
    m_nTargetId = -1;
    m_nIds[0] = m_nIds[1] = -1;
}

UIReceivePK::~UIReceivePK() { Restart(); }

int UIReceivePK::Init(IDlgListener* owner) {
    m_Calls.StandIn("Init");
    m_pOwner = owner;
    return 1;
}

void UIReceivePK::SetChallenger(uint32_t challengerId, const char*) {
    m_Calls.StandIn("SetChallenger", {challengerId});
    m_nChallengerId = int32_t(challengerId);
}

void UIReceivePK::Restart() {
    m_pOwner = nullptr;
    m_nChallengerId = -1;
    m_nIds[0] = m_nIds[1] = -1;
}

UIPlayerPK::~UIPlayerPK() { Destroy(); }

int UIPlayerPK::Init(CKelGameClient*) {
    m_Calls.StandIn("Init");
    m_StakeBox.m_pManager = m_pManager;
    return 1;
}

void UIPlayerPK::Destroy() {
    m_Calls.StandIn("Destroy");
    m_StakeBox.Destroy();
    for (auto& side : m_Slots)
        for (SDuelSlot& slot : side)
            slot = SDuelSlot();
    for (int32_t& id : m_nSlotIds)
        id = -1;
}

int UIPlayerPK::FindSide(uint32_t playerId) const {
    for (int side = 0; side < kSides; ++side)
        for (const SDuelSlot& slot : m_Slots[side])
            if (slot.m_nPlayerId != -1 && uint32_t(slot.m_nPlayerId) == playerId)
                return side + 1;
    return 0;
}

void UIPlayerPK::Reset() { m_Calls.StandIn("Reset"); }

void UIPlayerPK::SetParticipantReady(uint32_t playerId, int count) {
    m_Calls.StandIn("SetParticipantReady", {playerId, count});
}

void UIPlayerPK::SetParticipants(const uint8_t*, int length) { m_Calls.StandIn("SetParticipants", {length}); }
void UIPlayerPK::SetSideAValue(int value) { m_Calls.StandIn("SetSideAValue", {value}); }
void UIPlayerPK::SetSideBValue(int value) { m_Calls.StandIn("SetSideBValue", {value}); }

int UIPlayerPK::OnDlgCommand(wsDialogBase*, int code, int ctrlId, wsControl*) {
    m_Calls.StandIn("OnDlgCommand", {code, ctrlId});
    return 0;
}

int UIReceivePK::CloseByKey() {
    if (m_pClient) {
        unsigned char record[8];
        PacketWriter w(record, sizeof record);
        w.U32(uint32_t(m_nChallengerId));
        w.U32(0);
        m_pClient->SendPacket(record, PacketType::KELGP_C_TYPE_DUELREFUSE, w.Finish());
    }
    return wsDialogBase::CloseByKey();
}

int UIPlayerPK::CloseByKey() {
    OnDlgCommand(this, 1, kCloseId, nullptr);
    return wsDialogBase::CloseByKey();
}
