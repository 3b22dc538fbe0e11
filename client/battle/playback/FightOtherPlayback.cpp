// Summons, the defend pose, escapes and pet changes.
#include <cstdint>
#include <cstring>

#include "base/ekDBCS.h"
#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/data/CIDParseTool.h"
#include "client/shell/text/GameString.h"
#include "client/world/GameMagic.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/map/ekObjectMgr.h"
#include "ui/text/wsTextCodes.h"

namespace {

// p below 5: p + 5; 15-19: p - 5; else -1.
int Partner(int pos) {
    // The two places of a pair lie five apart: 2 gives 7 and 17 gives 12. Places 5 to 14 give -1,
    // which the callers that delete a partner test for first.
    if (pos >= 0 && pos < 5)
        return pos + 5;
    if (pos >= 15 && pos < 20)
        return pos - 5;
    return -1;
}

// size must be at least 1. With the 17-byte buffers used here the limit is 16, so the terminator
// lands at out[16] at the latest.
void CopyName(char* out, size_t size, const char* name) {
    // At most 16 bytes, never half a double-byte character.
    const size_t n = ekDBCSFit(name, SIZE_MAX, size - 1 < 16 ? size - 1 : 16);
    std::memcpy(out, name, n);
    out[n] = '\0';
}

}  // namespace

void FightPlayback::SetNameColourByLevel(int pos, int level) {
    const int own = m_Src.scene ? m_Src.scene->GetOwnLevel() : 0;
    // Both levels are cut to 16 bits before the subtraction, but the difference keeps its sign:
    // level 10 against an own level of 30 gives -20. Without a scene the own level counts as 0.
    const uint16_t colour = LevelDifferenceColour(int(uint16_t(level)) - int(uint16_t(own)));
    if (FighterSlot* s = Slot(pos))
        s->m_nNameColor = colour;
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos))
        bar->m_nNameColor = colour;
}

// Replaces whatever stands at each summoned place with a new NPC, then lays the values of the
// record over it. Entries whose place has no slot, or whose creation fails, are skipped and the
// rest still appear.
void FightPlayback::StartSummon(int pos) {
    FightAction* a = Head(pos);
    if (a->phase != FightAction::kExecute)
        return;
    const int summoner = int(Slot(pos)->m_nId & 0xFFFF);
    // A copy, because a points into the queue of pos while the loop below deletes and creates
    // fighters.
    const std::vector<FightSummon> summons = a->summons;
    for (const FightSummon& e : summons) {
        const int at = e.position;
        FighterSlot* s = Slot(at);
        if (!s)
            continue;
        if (s->m_nDrawEntry >= 0)
            DeleteFighter(at);
        if (!m_Src.creation)
            continue;
        const int type = int(e.npcType & 0xFFFF);
        const int unit = type < 2000 && m_Src.scene ? m_Src.scene->GetUnitType(type) : -1;
        // Looked up by the summoner's id, not the summoned NPC's. It is null when the summoner is
        // not in the NPC table; the new fighter is then created under the unknown name and the bar
        // block below is left out.
        const SNpcInfo* own = m_Src.tables ? m_Src.tables->GetNpcInfo(summoner) : nullptr;
        const char* unknown = GAME_TEXT("STR_UNKONW_NPC");
        const int kind = FighterSlot::kKindNpc;
        if (!m_Src.creation->InitNpc(at, int(e.npcType), 0, unit, kind, own ? own->name.c_str() : unknown))
            continue;
        if (own) {
            SetNameColourByLevel(at, TargetListLevel(at));
            PlayerHpBar* bar = m_Src.slots->GetHpBar(at);
            const SNpcInfo* info = m_Src.tables->GetNpcInfo(int(e.npcType));
            if (bar && info) {
                char name[17];
                CopyName(name, sizeof name, info->name.c_str());
                bar->SetName(name);
                // A flag other than 0 or 1 leaves the sign as it was after creation.
                if (info->flag == 0)
                    bar->m_bCatchSign = 1;
                else if (info->flag == 1)
                    bar->m_bCatchSign = 0;
            } else if (bar) {
                bar->SetName(unknown);
                bar->m_bCatchSign = 0;
            }
        }
        // Attribute points that were waiting for this fighter can be applied now that it exists;
        // the list is emptied so that they count once.
        s = Slot(at);
        for (const FighterAttributePoint& p : s->m_PendingPoints)
            ApplyAttribute(int(p.key), int(p.value), int(p.extra), at);
        s->m_PendingPoints.clear();
        s->m_bDown = 0;
        s->m_nItems[4] = -1;
        // Written after the pending points, so the record's hp and maximum stand whatever those
        // points did to the two fields.
        s->m_nHp = e.hp;
        s->m_nMaxHp = e.maxHp;
    }
}

int FightPlayback::UpdateSummon(int pos, uint32_t delta) {
    FightAction* a = Head(pos);
    if (a->phase != FightAction::kExecute)
        return 1;
    // The action's own start serves as its timer. With start 1000, end 1050 and 20 ms a frame it
    // reads 1020, 1040, 1060, and the third call reports done. Taking the signed difference of
    // unsigned values keeps the test right when the 32-bit time wraps.
    a->start = int32_t(uint32_t(a->start) + delta);
    return int32_t(uint32_t(a->start) - uint32_t(a->end)) < 0 ? 0 : 1;
}

void FightPlayback::StartDefend(int pos) {
    if (Head(pos)->phase != FightAction::kExecute)
        return;
    Slot(pos)->m_bDefending = 1;
    m_Src.slots->ChangeActorAction(pos, kBlockAction);
}

int FightPlayback::UpdateDefend(int pos) {
    FightAction* a = Head(pos);
    if (a->phase != FightAction::kExecute)
        return 1;  // the advance and the return have nothing to show
    // Measured against the playback clock, unlike the summon, so start stays untouched.
    if (int32_t(m_nClock - uint32_t(a->end)) < 0)
        return 0;
    SetRestPose(pos);
    SetAnimation(pos, kObjAnimLoop);
    DefaultFrames(pos);
    return 1;
}

void FightPlayback::StartEscape(int pos) {
    FightAction* a = Head(pos);
    if (a->phase != FightAction::kExecute)
        return;
    ShowHpBar(pos, false);
    float x, y;
    ScreenPoint(pos, &x, &y);
    // The first side runs towards smaller x and y, the other towards larger ones: from (600, 400)
    // the first side aims at (100, -100).
    const float d = pos < kSideSize ? -float(kEscapeDistance) : float(kEscapeDistance);
    m_Src.slots->ChangeActorAction(pos, kRunAction);
    m_Src.slots->SetActorTarget(pos, x + d, y + d);
    // Value 8 is the escape that succeeds: the fighter really moves, and UpdateEscape deletes it
    // when the time is up.
    if (a->value == 8) {
        m_Src.slots->SetActorSpeed(pos, float(kEscapeSpeed));
        if (IsOwnPlayer(pos) && m_Src.scene)
            m_Src.scene->OnOwnEscape();
    } else {
        m_Src.slots->SetActorSpeed(pos, 0.0f);  // runs on the spot
    }
}

// Time, not arrival, ends the escape: the actor moves until start reaches end, and the value then
// decides whether the fighter goes or returns to its place.
int FightPlayback::UpdateEscape(int pos, uint32_t delta) {
    FightAction* a = Head(pos);
    if (a->phase == FightAction::kWaver)
        return Waver(pos);
    if (a->phase != FightAction::kExecute)
        return 1;
    FighterSlot* s = Slot(pos);
    if (s->HasActor()) {
        m_Src.slots->MoveActorStep(pos, int(delta));
        if (a->value != 8 && m_Src.slots->GetActorAction(pos) != kRunAction)
            m_Src.slots->ChangeActorAction(pos, kRunAction);  // still running, on the spot
        // The drawn object keeps its own position, so it has to follow the actor after each step.
        float x = 0, y = 0;
        m_Src.slots->GetActorPosition(pos, &x, &y);
        if (m_Src.objects && s->m_nDrawEntry >= 0)
            m_Src.objects->SetPosition(s->m_nDrawEntry, int(x), int(y), 1);
    }
    a->start = int32_t(uint32_t(a->start) + delta);
    if (int32_t(uint32_t(a->start) - uint32_t(a->end)) < 0)
        return 0;
    if (a->value == 8) {
        // Read before DeleteFighter clears the slot, since it is needed again afterwards.
        const int kind = s->m_nKind;
        if (m_Src.scene) {
            m_Src.scene->OnFighterGone(pos);
            const int own = m_Src.scene->GetOwnFightPosition();
            // The pet belongs to the own player if it stands five places away in either direction,
            // such as own 2 and pet 7, or own 17 and pet 12.
            if (kind == FighterSlot::kKindPet && IsFightPosition(own) && (pos - own == 5 || own - pos == 5))
                m_Src.scene->DisableOwnPet();
        }
        DeleteFighter(pos);
        // The own player takes the partner along: leaving from place 2 also removes the fighter at
        // 7.
        if (kind == FighterSlot::kKindOwnPlayer) {
            const int partner = Partner(pos);
            if (partner >= 0)
                DeleteFighter(partner);
        }
        return 1;
    }
    // Value 9 undoes what StartEscape changed: the bar comes back and the actor stands at its
    // place again, facing as usual.
    if (a->value == 9) {
        ShowHpBar(pos, true);
        float x, y;
        ScreenPoint(pos, &x, &y);
        m_Src.slots->SetActorPosition(pos, x, y);
        SetRestPose(pos);
        FaceNormally(pos);
        DefaultFrames(pos);
    }
    return 1;
}

// Works in two phases. The prepare phase plays the recall effect over the old pet, which
// UpdatePetChange deletes when the time is up; the execute phase creates the new pets and lets
// them run in.
void FightPlayback::StartPetChange(int pos, uint32_t remaining) {
    FightAction* a = Head(pos);
    if (a->phase == FightAction::kPrepare) {
        const int partner = Partner(pos);
        const FighterSlot* p = Slot(partner);
        // An id of -1 marks an empty slot, so there is no effect when no pet is out.
        if (p && p->m_nId != -1) {
            float x, y;
            ScreenPoint(partner, &x, &y);
            ekMagicObj* m = NewEffect(kRecallEffect, pos);
            if (!m) {
                ekReport(1, "初始化%d魔法出错", int(kRecallEffect));
                return;
            }
            m->ownerValue1 = -1;
            m->ownerValue2 = -1;
            m->ownerFlag = 1;
            m->SetPosition(x, y);
            m->SetTarget(x, y);
            m->Play(0, ekMagicObj::kPlayTrack, 0);
            m->SetState(0);
            AddEffect(m, kRecallEffect);
        }
        return;
    }
    if (a->phase != FightAction::kExecute)
        return;
    // The list and the value are copied before fighters are recreated, so the loop does not depend
    // on the action in the queue.
    const std::vector<FightNewPet> pets = a->newPets;
    const int32_t value = a->value;
    for (const FightNewPet& e : pets) {
        const int at = e.position;
        if (!IsFightPosition(at))
            continue;
        char name[17];
        CopyName(name, sizeof name, e.name);
        RecreateNpcFighter(at, int(e.objectId), e.level, name);
        FighterSlot* s = Slot(at);
        s->m_nHp = e.hp;
        s->m_nMaxHp = e.maxHp;
        if (PlayerHpBar* bar = m_Src.slots->GetHpBar(at)) {
            bar->m_nMaxHp = e.maxHp;
            bar->m_nHp = e.hp;
            std::strcpy(bar->m_szText, "0");
            // Hidden during the run; UpdatePetChange shows the bar of the action's target on
            // arrival.
            bar->m_bShown = 0;
        }
        if (m_Src.scene) {
            m_Src.scene->SetFighterStat(at, 0, e.maxHp);
            m_Src.scene->SetFighterStat(at, 1, e.hp);
            m_Src.scene->SetEffectListEntry(at, name, e.level);
        }
        if (s->HasActor()) {
            float x, y;
            ScreenPoint(at, &x, &y);
            // The pet starts at the offset an escaping fighter runs towards and covers it in the
            // time left: about 707 pixels, so 1000 ms gives some 707 pixels a second.
            const float d = at < kSideSize ? -float(kEscapeDistance) : float(kEscapeDistance);
            m_Src.slots->SetActorPosition(at, x + d, y + d);
            RunTo(at, x, y, remaining);
        }
        if (m_Src.scene && IsOwnPlayer(pos) && value >= 0 && value < 3)
            m_Src.scene->SetOwnPet(at, value);
    }
}

int FightPlayback::UpdatePetChange(int pos, uint32_t delta) {
    FightAction* a = Head(pos);
    if (a->phase == FightAction::kPrepare) {
        a->start = int32_t(uint32_t(a->start) + delta);
        if (int32_t(uint32_t(a->start) - uint32_t(a->end)) < 0)
            return 0;
        const int partner = Partner(pos);
        if (partner >= 0) {
            // A value outside the own pet list means that no pet follows, so the scene's own pet
            // is cleared before the old one disappears.
            if (IsOwnPlayer(pos) && m_Src.scene && (a->value < 0 || a->value >= m_Src.scene->GetOwnPetCount()))
                m_Src.scene->SetOwnPet(-1, -1);
            FighterSlot* p = Slot(partner);
            if (p->m_nId != -1)
                DeleteFighter(partner);
        }
        return 1;
    }
    if (a->phase != FightAction::kExecute)
        return 1;
    const int pet = a->target;
    FighterSlot* s = Slot(pet);
    // Without an actor there is no run to wait for; reporting done keeps the queue moving.
    if (!s || !s->HasActor())
        return 1;
    if (!RunStep(pet, delta))
        return 0;
    FaceNormally(pet);
    DefaultFrames(pet);
    SetBar(pet, 0);
    // StartNextAction copies this state into m_btAction, from where PlayActions counts the pet's
    // bar up.
    s->m_btState = FighterSlot::kCumulating;
    ShowHpBar(pet, true);
    return 1;
}
