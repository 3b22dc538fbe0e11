// Changes of a fighter while a round plays: the rest pose, a pet taking
// its master's look and giving it back, a fighter made anew, a spot
// effect, and the point counter notice.
#include <cstdio>
#include <cstring>

#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/shell/net/PacketReader.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/map/ekObjectMgr.h"

// Gives -1 for a position out of range and for a fighter in its own look; otherwise the kind it
// had before ChangeToHost.
int FightPlayback::GetHostValue(int pos) const { return IsFightPosition(pos) ? m_nHost[pos] : -1; }

namespace {

// What a fighter keeps across a change of its look.
struct Kept {
    // Restore does not write kind, id and name back; the callers use them when they create the new
    // fighter.
    int32_t hp, maxHp, down, point, kind;
    int64_t id;
    char name[FighterSlot::kNameBytes];
    uint16_t colour;
    std::deque<FightAction> actions;
    uint8_t action, state, playback;

    // Moves the action queue out of the slot, so this runs before DeleteFighter, and Restore can
    // give the queue back only once.
    explicit Kept(FighterSlot& s)
        : hp(s.m_nHp), maxHp(s.m_nMaxHp), down(s.m_bDown), point(s.m_nPointCounter), kind(s.m_nKind), id(s.m_nId),
          colour(s.m_nNameColor), actions(std::move(s.m_Actions)), action(s.m_btAction), state(s.m_btState),
          playback(s.m_btPlayback) {
        std::memcpy(name, s.m_szName, sizeof name);
    }
    void Restore(FighterSlot& s) {
        s.m_nHp = hp;
        s.m_nMaxHp = maxHp;
        s.m_bDown = down;
        s.m_nPointCounter = point;
        s.m_nNameColor = colour;
        s.m_Actions = std::move(actions);
        s.m_btAction = action;
        s.m_btState = state;
        s.m_btPlayback = playback;
    }
};

}  // namespace

void FightPlayback::ChangeToHost(int pos) {
    // Only positions 5 to 14 can change; one already changed is refused, which keeps the kind
    // stored in m_nHost from being overwritten.
    if (!IsFightPosition(pos) || m_nHost[pos] != -1 || pos < 5 || pos > 14 || !m_Src.creation)
        return;
    // The master stands five places off: with ten places a side, 7 has its master at 2 and 12 at
    // 17.
    const int master = pos < kSideSize ? pos - 5 : pos + 5;
    FighterSlot* m = Slot(master);
    FighterSlot* s = Slot(pos);
    if (!m->HasActor() || !s->HasActor())
        return;
    uint16_t items[FighterSlot::kItemWords];
    int32_t words[FighterSlot::kItemWords];
    // The creation call takes 16-bit items with kNoItem for -1; the full words are kept aside and
    // written into the slot once the fighter is made.
    for (int i = 0; i < FighterSlot::kItemWords; ++i) {
        words[i] = m->m_nItems[i];
        items[i] = m->m_nItems[i] == -1 ? uint16_t(FighterCreation::kNoItem) : uint16_t(m->m_nItems[i]);
    }
    const int model = m->m_nModel < 0 ? 0 : m->m_nModel;
    Kept kept(*s);
    DeleteFighter(pos);
    // The 64-bit id goes over as low and high halves: 0x100000002 becomes 2 and 1.
    const int made = m_Src.creation->InitCostar(pos, int(uint32_t(kept.id)), int(uint32_t(uint64_t(kept.id) >> 32)),
                                                kept.name, items, model);
    if (!made) {
        ekReport(100, "clGameFightRender::ChangeToHost():Create Costar failed!");
        return;
    }
    // Set only after the creation worked, so a failed one leaves -1 and ChangeBackToSelf then does
    // nothing.
    m_nHost[pos] = kept.kind;
    kept.Restore(*s);
    for (int i = 0; i < FighterSlot::kItemWords; ++i) s->m_nItems[i] = words[i];
    if (m_Src.objects && s->m_nDrawEntry >= 0)
        m_Src.objects->SetFramePeriod(s->m_nDrawEntry, kObjDefaultPeriod);
}

void FightPlayback::ChangeBackToSelf(int pos) {
    if (!IsFightPosition(pos) || m_nHost[pos] == -1)
        return;
    FighterSlot* s = Slot(pos);
    // Any stored kind but NPC comes back as a pet.
    const int kind = m_nHost[pos] == FighterSlot::kKindNpc ? FighterSlot::kKindNpc : FighterSlot::kKindPet;
    m_nHost[pos] = -1;
    Kept kept(*s);
    DeleteFighter(pos);
    // The low 16 bits of the id pick the NPC type: 0x30007 gives 7. From 2000 on no unit is looked
    // up and -1 is passed.
    const int npc = int(kept.id & 0xFFFF);
    const int unit = npc < 2000 && m_Src.scene ? m_Src.scene->GetUnitType(npc) : -1;
    if (!m_Src.creation || !m_Src.creation->InitNpc(pos, int(uint32_t(kept.id)),
                                                    int(uint32_t(uint64_t(kept.id) >> 32)), unit, kind, kept.name)) {
        ekReport(100, "clGameFightRender::ChangeBackToSelf():Create NPC failed!");
        return;
    }
    kept.Restore(*s);
    // Runs after Restore, which brings back m_bDown; the new actor has to be laid down again, its
    // animation stopping at the end.
    if (s->m_bDown == 1) {
        m_Src.slots->ChangeActorAction(pos, kDownAction);
        SetAnimation(pos, kObjAnimStopAtEnd);
    }
}

void FightPlayback::RecreateNpcFighter(int pos, int npcId, int level, const char* name) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    if (s->m_nDrawEntry >= 0)
        DeleteFighter(pos);
    const int unit = npcId >= 0 && npcId < 2000 && m_Src.scene ? m_Src.scene->GetUnitType(npcId) : -1;
    if (m_Src.creation)
        m_Src.creation->InitNpc(pos, npcId, 0, unit, FighterSlot::kKindPet, name);
    // Unlike the two changes of look above, nothing is carried over: queue, action and fallen
    // state start afresh.
    s->m_Actions.clear();
    s->m_btAction = FighterSlot::kIdle;
    s->m_btPlayback = 0;
    SetNameColourByLevel(pos, level);
    if (name && name[0])
        if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos)) {
            char shown[17];
            // Cuts the name to 16 bytes and a terminator.
            std::snprintf(shown, sizeof shown, "%s", name);
            bar->SetName(shown);
        }
    s->m_bDown = 0;
    s->m_nItems[4] = -1;
}

void FightPlayback::NetEventPointCounter(const unsigned char* record, size_t size, bool mirrored) {
    PacketReader r(record, size);
    uint8_t raw = 0, value = 0;
    // The position is byte 4 and the value byte 5, so a record below six bytes is reported and
    // changes nothing.
    if (!r.Skip(4) || !r.U8(&raw) || !r.U8(&value)) {
        PacketReader::ReportShort("FightPlayback::NetEventPointCounter", PacketType::KELGP_G_TYPE_POINTCOUNTER, size);
        return;
    }
    const int pos = raw == kNoFightPos ? kNoFightPos : MirrorFightPosition(raw, mirrored);
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    s->m_nPointCounter = value;
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos)) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", int(value));
        bar->m_szText[0] = text[0];
        bar->m_szText[1] = '\0';
    }
    if (m_Src.scene)
        m_Src.scene->OnPointCounter(pos, value);
}
