/*
 * Turns the server's notices about single fighters into changes of their slots, bars and the fight
 * UI. Apart from the own map position, each handler reads its fields, drops a short record, and
 * lets SlotOf turn the position byte into a display position and slot before it changes anything.
 * The slot's state and start time carry a charge or chant from its begin notice to its end notice.
 * Attribute changes are passed to the playback instead.
 */
#include "client/battle/FighterNotices.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/battle/FightParts.h"
#include "client/battle/fighters/FightAction.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/fighters/TargetMarker.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/dialogs/character/PlayerHpBar.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"

namespace {

// Caps the counter, which also keeps it to the single digit that the bar's text has room for.
constexpr int kMaxPoints = 5;
constexpr size_t kChangeBytes = 12, kChangesOffset = 12;

}  // namespace

// Callers get the display position through pos even when the result is null; a bad position byte
// leaves it negative and no slot is looked up.
FighterSlot* FighterNotices::SlotOf(int rawPos, const char* handler, int* pos) {
    *pos = m_pScene->NoticePosition(rawPos, handler);
    return *pos >= 0 ? m_pSlots->GetSlot(*pos) : nullptr;
}

void FighterNotices::OwnMapPosition(const unsigned char* record, size_t length) {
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
    // The marker below is cleared even when the own player has no figure on the map.
    if (ekPlayerObj* own = m_pScene->FindOwnMapPlayer())
        own->SetPosition(float(x), float(y));
    TargetMarker::Clear();
}

void FighterNotices::BeginCumulate(const unsigned char* record, size_t length) {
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
    FighterSlot* slot = SlotOf(raw, kHandler, &pos);
    if (!slot)
        return;
    // The start is set back by the progress already made, so that clock minus start gives b at
    // once: at clock 10000 with b 3000 it becomes 7000. The bar likewise starts at b out of a.
    slot->m_nStateTime = int32_t(m_pScene->GetFightClock() - b);
    slot->m_btState = FighterSlot::kCumulating;
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos)) {
        bar->m_nMaxValue = int32_t(a);
        bar->m_nValue = int32_t(b);
    }
    m_pScene->GetNoticeUI().SetEffectState(pos, int(a), int(b));
}

void FighterNotices::FinishCumulate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventFinishCumulate";
    PacketReader in(record, length);
    uint8_t raw = 0;
    in.Skip(4);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    FighterSlot* slot = SlotOf(raw, kHandler, &pos);
    if (!slot)
        return;
    slot->m_btState = FighterSlot::kIdle;
    if (slot->m_nPointCounter < kMaxPoints)
        ++slot->m_nPointCounter;
    // A size of 2 holds one digit and the closing zero.
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos))
        std::snprintf(bar->m_szText, 2, "%d", slot->m_nPointCounter);
    IFightUI& ui = m_pScene->GetNoticeUI();
    // The own fighter's gained point starts an automatic step only under auto fight, while the own
    // pet's is reported to the UI each time. Other fighters get only the slot and bar changes.
    if (pos == OwnFightPos && ui.IsAutoFight() && slot->m_nPointCounter > 0)
        ui.AutoFightStep(0);
    else if (pos == OwnPetFightPos)
        ui.OnFighterReady(1, slot->m_nPointCounter);
}

void FighterNotices::BeginIntonate(const unsigned char* record, size_t length) {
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
    FighterSlot* slot = SlotOf(raw, kHandler, &pos);
    // A chant of no length is ignored, so the slot keeps its state.
    if (!slot || total == 0)
        return;
    slot->m_btState = FighterSlot::kIntonating;
    if (PlayerHpBar* bar = m_pSlots->GetHpBar(pos)) {
        bar->m_nMaxValue = int32_t(total);
        // The chant bar starts full, where the charge bar starts at the progress made.
        bar->m_nValue = int32_t(total);
    }
    m_pScene->GetNoticeUI().SetEffectState(pos, int(total), int(total));
    slot->m_nStateTime = int32_t(m_pScene->GetFightClock());
    slot->m_nStateTotal = int32_t(total);
}

void FighterNotices::StopIntonate(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventStopIntonate";
    PacketReader in(record, length);
    uint8_t raw = 0;
    in.Skip(4);
    in.U8(&raw);
    if (!in.Ok())
        return;
    int pos = -1;
    // Only the state goes back to idle; the bar and the slot's times keep their values here.
    if (FighterSlot* slot = SlotOf(raw, kHandler, &pos))
        slot->m_btState = FighterSlot::kIdle;
}

void FighterNotices::ChangeState(const unsigned char* record, size_t length) {
    static const char kHandler[] = "clGameFightRender::NetEventChangeState";
    PacketReader in(record, length);
    uint8_t raw = 0, count = 0;
    in.Skip(8);
    in.U8(&raw);
    in.U8(&count);
    if (!in.Ok())
        return;
    int pos = -1;
    // The slot itself is not used: the call checks the position and fills in pos.
    if (!SlotOf(raw, kHandler, &pos))
        return;
    // The count stops where the record ends; a record ending in the spare
    // bytes before the changes holds none.
    in.Seek(std::min(length, kChangesOffset));
    // Each change is three 32-bit values. A 30-byte record leaves 18 bytes after offset 12, so
    // even a count of 4 gives one change.
    const size_t fit = FittingCount(in, count, kChangeBytes, "changes", kHandler);
    std::vector<FightAttribute> changes(fit);
    for (FightAttribute& change : changes) {
        in.I32(&change.kind);
        in.I32(&change.value);
        in.I32(&change.extra);
    }
    // The rule of the round's attribute results, the fall included.
    m_pPlayback->ApplyAttributeList(pos, changes);
    // The pet's display is refreshed after the changes are applied, so that it can show the new
    // values.
    if (pos == OwnPetFightPos)
        m_pScene->GetNoticeUI().ApplyPetAttributes(pos);
}
