// What the server says about single fighters between the rounds' actions:
// the own map position, charging and chanting begun or ended, attribute
// changes (which may make a fighter fall).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/ekReport.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CIDParseTool.h"
#include "client/dialogs/character/PlayerHpBar.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"

namespace {

constexpr int kMaxPoints = 5;
constexpr size_t kChangeBytes = 12, kChangesOffset = 12;

}  // namespace

FighterSlot* clGameFightRender::NoticeSlot(int rawPos, const char* handler, int* pos) {
    if (rawPos == kNoFightPos) {
        ekReport(kLevelError, "%s(): Error Fight Pos Detected! Pos = %d", handler, rawPos);
        *pos = -1;
        return nullptr;
    }
    *pos = EntryPosition(rawPos, handler);
    return *pos >= 0 ? m_Slots.GetSlot(*pos) : nullptr;
}

void clGameFightRender::NetEventOwnMapPosition(const unsigned char* record, size_t length) {
    PacketReader in(record, length);
    uint32_t x = 0, y = 0;
    in.Skip(8);
    in.U32(&x);
    in.U32(&y);
    if (!in.Ok()) {
        PacketReader::ReportShort("clGameFightRender::NetEventOwnMapPosition", PacketType::KELGP_G_TYPE_OWNMAPPOSITION,
                                  length);
        return;
    }
    if (m_World.players && m_pGameRes)
        if (ekPlayerObj* own = m_World.players->FindActorById(uint64_t(m_pGameRes->GetOwnPlayerId())))
            own->SetPosition(float(x), float(y));
    TargetMarker::Clear();
}

void clGameFightRender::NetEventBeginCumulate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventBeginCumulate";
    PacketReader in(record, length);
    uint32_t a = 0, b = 0;
    uint8_t raw = 0;
    in.Skip(4);
    in.U32(&a);
    in.U32(&b);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    FighterSlot* slot = NoticeSlot(raw, kHandler, &pos);
    if (!slot)
        return;
    slot->m_nStateTime = int32_t(m_nFightClock - b);
    slot->m_btState = FighterSlot::kCumulating;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos)) {
        bar->m_nMaxValue = int32_t(a);
        bar->m_nValue = int32_t(b);
    }
    m_pFightUI->SetEffectState(pos, int(a), int(b));
}

void clGameFightRender::NetEventFinishCumulate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventFinishCumulate";
    PacketReader in(record, length);
    uint8_t raw = 0;
    in.Skip(4);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    FighterSlot* slot = NoticeSlot(raw, kHandler, &pos);
    if (!slot)
        return;
    slot->m_btState = FighterSlot::kIdle;
    if (slot->m_nPointCounter < kMaxPoints)
        ++slot->m_nPointCounter;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos))
        std::snprintf(bar->m_szText, 2, "%d", slot->m_nPointCounter);
    if (pos == OwnFightPos && m_pFightUI->IsAutoFight() && slot->m_nPointCounter > 0)
        m_pFightUI->AutoFightStep(0);
    else if (pos == OwnPetFightPos)
        m_pFightUI->OnFighterReady(1, slot->m_nPointCounter);
}

void clGameFightRender::NetEventBeginIntonate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventBeginIntonate";
    PacketReader in(record, length);
    uint32_t total = 0;
    uint8_t raw = 0;
    in.Skip(4);
    in.U32(&total);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    FighterSlot* slot = NoticeSlot(raw, kHandler, &pos);
    if (!slot || total == 0)
        return;
    slot->m_btState = FighterSlot::kIntonating;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos)) {
        bar->m_nMaxValue = int32_t(total);
        bar->m_nValue = int32_t(total);
    }
    m_pFightUI->SetEffectState(pos, int(total), int(total));
    slot->m_nStateTime = int32_t(m_nFightClock);
    slot->m_nStateTotal = int32_t(total);
}

void clGameFightRender::NetEventStopIntonate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventStopIntonate";
    PacketReader in(record, length);
    uint8_t raw = 0;
    in.Skip(4);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    if (FighterSlot* slot = NoticeSlot(raw, kHandler, &pos))
        slot->m_btState = FighterSlot::kIdle;
}

void clGameFightRender::NetEventChangeState(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventChangeState";
    PacketReader in(record, length);
    uint8_t raw = 0, count = 0;
    in.Skip(8);
    in.U8(&raw);
    in.U8(&count);
    if (!in.Ok())
        return;
    int pos = -1;
    if (!NoticeSlot(raw, kHandler, &pos))
        return;
    // The count stops where the record ends; a record ending in the spare
    // bytes before the changes holds none.
    in.Seek(std::min(length, kChangesOffset));
    const size_t fit = FittingCount(in, count, kChangeBytes, "changes", kHandler);
    std::vector<FightAttribute> changes(fit);
    for (FightAttribute& change : changes) {
        in.I32(&change.kind);
        in.I32(&change.value);
        in.I32(&change.extra);
    }
    // The rule of the round's attribute results, the fall included.
    m_Playback.ApplyAttributeList(pos, changes);
    if (pos == OwnPetFightPos)
        m_pFightUI->ApplyPetAttributes(pos);
}
