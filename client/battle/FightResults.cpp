/*
 * Keeps the latest battle result in one buffer and later turns it into changes of the player's
 * data and, for most exits, a step back to the map. OnPacket and StoreWatchRefused both end in
 * Store, which raises the received flag and starts the wait again. The caller is expected to run
 * Advance each frame and to call Apply when it answers 1; Apply lowers the flag first and then
 * works from the stored copy. Which offsets hold the exit byte and which exits lead back depend on
 * the kind, so ExitByte and ShouldReturn have to agree with the kinds Store is given.
 */
#include "client/battle/FightResults.h"

#include <algorithm>
#include <cstring>

#include "base/ekReport.h"
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/RelationData.h"
#include "client/shell/core/SceneEvents.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekScreenFx.h"

namespace {

// The u32 id and u16 value of relation entry i; false when it lies
// outside the record.
bool ReadRelation(const unsigned char* record, size_t length, size_t first, size_t i, uint32_t* id,
                  uint16_t* value) {
    PacketReader r(record, length);
    // An entry takes up 8 bytes, but only the first 6 are read. With first = 144, entry 2 starts
    // at 160.
    return r.Seek(first + FightResults::kRelationBytes * i) && r.U32(id) && r.U16(value);
}

template <class List>
void AddPoints(List& list, uint32_t id, uint16_t value) {
    // Only the first entry with this id gets the points; an id that is not in the list changes
    // nothing.
    for (RelationEntry& e : list)
        if (uint32_t(e.m_nId) == id) {
            e.m_nPoints += value;
            return;
        }
}

// Item and pet entries have the same size and lie before the relation entries: 2 items and 1 pet
// give 108 + 12 * 3 = 144. The two count bytes are read without a length, so a caller must first
// know that the record reaches past them; both callers do so by testing the later offsets 102 or
// 103.
size_t RelationStart(const unsigned char* record) {
    return FightResults::kOffEntries +
           size_t(FightResults::kEntryBytes) * (size_t(record[FightResults::kOffItemCount]) +
                                                record[FightResults::kOffPetCount]);
}

}  // namespace

void FightResults::Bind(CGameDataSet* data, CKelGameClient* client, IFightResultScene* scene) {
    m_pData = data;
    m_pClient = client;
    m_pScene = scene;
}

int FightResults::OnPacket(uint16_t type, const unsigned char* record, size_t length) {
    if (!record)
        length = 0;
    switch (type) {
    case PacketType::KELGP_G_TYPE_BATTLERESULTA: Store(kKindFull, record, length); break;
    case PacketType::KELGP_G_TYPE_BATTLERESULTB: Store(kKindShortB, record, length); break;
    case PacketType::KELGP_G_TYPE_BATTLERESULTC: Store(kKindShortC, record, length); break;
    case PacketType::KELGP_G_TYPE_BATTLERESULTD: Store(kKindShortD, record, length); break;
    case PacketType::KELGP_G_TYPE_BATTLERESULTPK: {
        PacketReader r(record, length);
        uint8_t kind = 0;
        // A record too short for byte 74 becomes kind 9: Apply then changes no player data, and
        // ExitByte gives -1, so no map step is posted.
        if (!r.Seek(74) || !r.U8(&kind)) {
            ekReport(50, "0x472D: record of %d bytes, no result kind", int(length));
            kind = kKindNoChange;
        }
        Store(kind, record, length);
        break;
    }
    default: return 0;
    }
    // Teacher and student points are added on arrival, the buddies' points only in Apply. The
    // stored copy is used, so the length is already cut to the buffer's size.
    if (type == PacketType::KELGP_G_TYPE_BATTLERESULTA)
        AddRelationValues(m_Record.data(), m_nLength);
    return 1;
}

void FightResults::StoreWatchRefused() { Store(kKindWatchRefused, nullptr, 0); }

void FightResults::Store(int kind, const unsigned char* record, size_t length) {
    m_bReceived = 1;
    m_nWait = 0;
    m_nKind = kind;
    // Only what the record holds; the rest reads as zero.
    m_nLength = std::min<size_t>(record ? length : 0, kRecordBytes);
    // ExitByte reads fixed offsets without looking at the length, so bytes of an earlier record
    // must not remain. A kind-2 record of 40 bytes gives exit byte 0, which ShouldReturn counts as
    // a way back to the map.
    std::fill(m_Record.begin(), m_Record.end(), 0);
    if (m_nLength)
        std::memcpy(m_Record.data(), record, m_nLength);
    if (m_pScene)
        m_pScene->ResetTargetSelection();
}

void FightResults::AddRelationValues(const unsigned char* record, size_t length) {
    RelationData* relations = m_pData ? m_pData->GetRelations() : nullptr;
    if (!relations || length <= kOffRelationC || record[kOffRelationC] == 0)
        return;
    const size_t first = RelationStart(record);
    const size_t count = record[kOffRelationC];
    uint32_t id = 0;
    uint16_t value = 0;
    // A student has one teacher, so only entry 0 is read and its id is not compared.
    if (relations->m_nRole == RelationData::kStudent) {
        if (ReadRelation(record, length, first, 0, &id, &value))
            relations->m_Teacher.m_nPoints += value;
    } else if (relations->m_nRole == RelationData::kTeacher) {
        // A count larger than the record can hold ends the loop at the first entry that lies
        // outside.
        for (size_t i = 0; i < count && ReadRelation(record, length, first, i, &id, &value); ++i)
            AddPoints(relations->m_Students, id, value);
    }
    if (m_pScene)
        m_pScene->RefreshRelationList();
}

void FightResults::AddAppliedRelationValues() {
    RelationData* relations = m_pData ? m_pData->GetRelations() : nullptr;
    const unsigned char* record = m_Record.data();
    if (!relations || m_nLength <= kOffRelationD)
        return;
    // With C = 2 and D = 1 the D entry has index 2, 16 bytes after the first entry. Both groups
    // add to the same buddy list.
    const size_t c = record[kOffRelationC], d = record[kOffRelationD];
    if (!c && !d)
        return;
    const size_t first = RelationStart(record);
    uint32_t id = 0;
    uint16_t value = 0;
    // The D entries follow the C entries; they are taken first.
    for (size_t i = 0; i < d && ReadRelation(record, m_nLength, first, c + i, &id, &value); ++i)
        AddPoints(relations->m_Buddies, id, value);
    for (size_t i = 0; i < c && ReadRelation(record, m_nLength, first, i, &id, &value); ++i)
        AddPoints(relations->m_Buddies, id, value);
    if (m_pScene)
        m_pScene->RefreshRelationList();
}

int FightResults::Advance(unsigned deltaMs, int roundsFinished) {
    if (!m_bReceived)
        return 0;
    // The sum is made in 64 bits, so a huge delta cannot overflow before the cap: 1900 + 500 is
    // stored as 2000.
    m_nWait = int32_t(std::min<int64_t>(int64_t(m_nWait) + deltaMs, kApplyAfterMs));
    return roundsFinished || m_nWait >= kApplyAfterMs ? 1 : 0;
}

void FightResults::RequestEquipmentDetails(bool dropLoaded) {
    if (m_pScene)
        m_pScene->RefreshEquipmentDialog();
    if (!m_pData)
        return;
    CPlayerEquip& equip = m_pData->m_Equip;
    for (int slot = 0; slot < CPlayerEquip::kSlotCount; ++slot) {
        SBagSlot* s = equip.GetSlotRecord(slot);
        if (!s || !s->IsUsed())
            continue;
        // Dropping applies to each used slot, whether its detail is cached or not; without it,
        // only slots lacking a cached detail ask for one.
        if (dropLoaded)
            equip.DropSlotDetail(slot);
        else if (!s->m_bDetailCached)
            equip.RequestSlotDetail(slot);
    }
}

int FightResults::ExitByte() const {
    switch (m_nKind) {
    case kKindFull: return m_Record[kOffOutcome];
    case kKindShortB:
    case kKindShortC: return m_Record[66];
    case kKindShortD: return m_Record[70];
    case 5: case 6: case 7: case 8: case 11: return m_Record[73];
    default: return -1;
    }
}

// clearTeam is -1 to leave the team alone, otherwise the argument for ClearTeam. Exit 3 leads back
// for kinds 2, 4 and the losing ends, but not for kinds 1 and 3; an exit of -1 passes none of the
// ranges.
bool FightResults::ShouldReturn(int exit, int* clearTeam) const {
    *clearTeam = -1;
    switch (m_nKind) {
    case kKindWatchRefused: return true;
    case kKindFull:
        if (exit == 1)
            *clearTeam = 1;
        return exit >= 0 && exit <= 2;
    case kKindShortC:
        if (exit == 2)
            *clearTeam = 0;
        return exit >= 0 && exit <= 2;
    case kKindShortB: case kKindShortD: case 5: case 6: case 7: case 8: case 11:
        if (exit == 2)
            *clearTeam = 0;
        return exit >= 0 && exit <= 3;
    default: return false;
    }
}

void FightResults::Apply() {
    if (!m_bReceived)
        return;
    // Lowered before any work, so a second call does nothing until another result is stored.
    m_bReceived = 0;
    m_nWait = 0;
    if (m_pScene)
        m_pScene->FinishAllFighters();
    CPlayerData* player = m_pData ? m_pData->GetPlayer() : nullptr;
    const unsigned char* record = m_Record.data();
    switch (m_nKind) {
    case kKindFull:
        CPlayerData::ApplyFightResult(player, m_pData, record, m_nLength);
        RequestEquipmentDetails(false);
        if (m_pScene)
            m_pScene->ShowFightResultView(record, m_nLength);
        AddAppliedRelationValues();
        break;
    case kKindShortB:
    case kKindShortC:
        CPlayerData::ApplyFightResult3(player, record, m_nLength, m_pData);
        RequestEquipmentDetails(false);
        break;
    case kKindShortD:
        CPlayerData::ApplyFightResult2(player, record, m_nLength, m_pData);
        RequestEquipmentDetails(false);
        break;
    case 5: case 6: case 7: case 8: case 11:
        CPlayerData::ApplyFightResult4(player, m_pData, record, m_nLength);
        RequestEquipmentDetails(true);
        break;
    default: break;
    }

    int clearTeam = -1;
    if (ShouldReturn(ExitByte(), &clearTeam)) {
        // The queue is held for the map only once the map step is on its
        // way: a result that stays in the battle keeps the packets coming.
        const int posted = m_pScene ? m_pScene->PostGameStep(kStepMain) : 0;
        if (posted && m_pClient)
            m_pClient->m_bHoldPackets = 1;
        // The value 1 comes only from a full result with exit 1, and it clears the team only if
        // the record's first u32 is the own player's id. The value 0 needs no such match.
        if (clearTeam == 1) {
            uint32_t id = 0;
            PacketReader r(record, m_nLength);
            if (r.U32(&id) && player && id == player->m_Info.m_nId && m_pScene)
                m_pScene->ClearTeam(1);
        } else if (clearTeam == 0 && m_pScene) {
            m_pScene->ClearTeam(0);
        }
    }

    // Reached by each kind, also when the game does not go back to the map.
    ekScreenFx::State().fadeType = kFadeIn;
    if (m_pScene)
        m_pScene->FinishOnMap();
}
