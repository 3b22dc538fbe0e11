// What the server says about single fighters between the rounds' actions:
// the own map position, charging and chanting begun or ended, attribute
// changes (which may make a fighter fall).
#include <algorithm>
#include <cstdio>

#include "base/ekReport.h"
#include "client/battle/clGameFightRender.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/data/CIDParseTool.h"
#include "client/dialogs/character/PlayerHpBar.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/net/PacketReader.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"

namespace {

constexpr int kMaxPoints = 5;
constexpr int kSoundTableIds = 2000;
constexpr size_t kChangeBytes = 12, kChangesOffset = 12;

// Attribute kinds that change HP.
bool IsHpGain(int key) { return key == 60001 || key == 60003 || (key >= 18801 && key <= 18900); }
bool IsHpLoss(int key) { return key == 60002 || key == 60004; }
enum : int { kHpSet = 60021, kHpZero = 60353 };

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
        ekReport(kLevelError, "clGameFightRender::NetEventOwnMapPosition(): short record (%d bytes)", int(length));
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

// The HP kinds only; the rest belong to the round's attribute results.
void clGameFightRender::ApplyAttribute(int key, int value, int, int pos, FighterSlot* slot) {
    if (!slot)
        return;
    int hp = slot->m_nHp;
    if ((IsHpGain(key) || IsHpLoss(key)) && value < 0)
        return;
    if (IsHpGain(key))
        hp += value;
    else if (IsHpLoss(key))
        hp -= value;
    else if (key == kHpSet)
        hp = value;
    else if (key == kHpZero)
        hp = 0;
    else
        return;
    if (hp > slot->m_nMaxHp)
        hp = slot->m_nMaxHp;
    slot->m_nHp = hp < 0 ? 0 : hp;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos))
        bar->m_nHp = slot->m_nHp;
}

void clGameFightRender::PlayDeathSound(const FighterSlot& slot) {
    if (!m_p3DAudio || !m_World.tables)
        return;
    const char* path = nullptr;
    if (slot.m_nKind == FighterSlot::kKindNpc || slot.m_nKind == FighterSlot::kKindPet) {
        if (slot.m_nId >= 0 && slot.m_nId < kSoundTableIds)
            path = m_World.tables->GetMonsterSound(3, int(slot.m_nId));
    } else {
        path = m_World.tables->GetPlayerDefaultSound(3, slot.m_nModel == 0 ? 0 : 1);
    }
    if (path && *path)
        m_p3DAudio->PlaySound(path, 0);
}

void clGameFightRender::FighterFalls(int pos, FighterSlot* slot) {
    PlayDeathSound(*slot);
    slot->m_bDown = 1;
    TargetMarker::NextAlive();
    m_Selection.UpdatePickCursor();
    m_pFightUI->RefreshEffectLists();
    for (int32_t& counter : slot->m_nAttributeCounters) counter = 0;
    m_Slots.ClearMask(pos);
    m_Slots.ClearAttributePoints(pos);
    slot->m_btAction = FighterSlot::kNoAction;
    slot->m_btState = FighterSlot::kIdle;
    ShowFighterDown(&m_Slots, &m_Objects, pos);
    slot->m_nPointCounter = 0;
    if (PlayerHpBar* bar = m_Slots.GetHpBar(pos)) {
        std::snprintf(bar->m_szText, sizeof bar->m_szText, "%s", "0");
        bar->m_nValue = 0;
    }
    m_pFightUI->SetEffectStateB(pos, 0);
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
    FighterSlot* slot = NoticeSlot(raw, kHandler, &pos);
    if (!slot)
        return;
    const bool own = m_pGameRes && slot->m_nId == m_pGameRes->GetOwnPlayerId();
    // The count stops where the record ends; a record ending in the spare
    // bytes before the changes holds none.
    in.Seek(std::min(length, kChangesOffset));
    const size_t fit = FittingCount(in, count, kChangeBytes, "changes", kHandler);
    for (size_t i = 0; i < fit; ++i) {
        uint32_t key = 0, extra = 0;
        int32_t value = 0;
        in.U32(&key);
        in.I32(&value);
        in.U32(&extra);
        if (value >= 0) {
            ApplyAttribute(int(key), value, int(extra), pos, slot);
            if (own)
                m_pFightUI->ApplyOwnStatus(int(key), value, int(extra));
        } else if (!slot->m_bDown) {
            if (own)
                m_pFightUI->ApplyOwnStatus(int(key), value, int(extra));
            ApplyAttribute(int(key), value, int(extra), pos, slot);
        }
    }
    if (slot->m_nHp <= 0 && slot->m_bDown != 1)
        FighterFalls(pos, slot);
    if (pos == OwnPetFightPos)
        m_pFightUI->ApplyPetAttributes(pos);
}
