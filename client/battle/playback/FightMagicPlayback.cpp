// Magic, item and skill playback: the cast, flight and hit effects of a
// magic project, the effect pass that moves free-standing effects from
// stage to stage, and the routines of codes 0, 1, 3 and 4.
#include <cmath>

#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightActionCode.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/data/CIDParseTool.h"
#include "client/world/GameMagic.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/map/ekObjectMgr.h"

namespace {

// An action's value packs the id in the high 16 bits and the level in the low 16: 327683 is 5 *
// 65536 + 3, so id 5 at level 3. The unsigned cast keeps a negative value from giving a negative
// id.
int PackedId(int32_t value) { return int(uint32_t(value) >> 16); }
int PackedLevel(int32_t value) { return int(uint32_t(value) & 0xFFFF); }

// The owner words of an instance: target, owner, fixed.
void Own(ekMagicObj* m, int target, int owner, int fixed) {
    m->ownerValue1 = target;
    m->ownerValue2 = owner;
    m->ownerFlag = fixed;
}
// Tells whether UpdateEffects may carry the effect through stages 0 and 1. One with a fixed word
// of 0 and a target or owner is passed over there and waits for its fighter's next phase.
bool StandsAlone(const ekMagicObj* m) {
    return m->ownerFlag != 0 || (m->ownerValue1 == -1 && m->ownerValue2 == -1);
}
// The track number is also stored as the state, which UpdateEffects reads back as the stage: 0
// cast, 1 flight, 2 hit.
void PlayTrack(ekMagicObj* m, int track) {
    m->Play(track, ekMagicObj::kPlayTrack, 0);
    m->SetState(track);
}

}  // namespace

// Returns null when there is no source, the project is negative or loading fails. Until AddEffect
// takes the instance, the caller owns it and must delete it on an early exit. Owners from 0 to
// kSideSize - 1 get variant 1; passing -1 skips that.
ekMagicObj* FightPlayback::NewEffect(int project, int mirrorOwner) {
    ekMagicSource* source = m_Src.magic ? m_Src.magic->GetMagicSource() : nullptr;
    if (!source || project < 0)
        return nullptr;
    ekMagicObj* m = new ekMagicObj();
    if (!m->Initialize(project, source)) {
        delete m;
        return nullptr;
    }
    if (mirrorOwner >= 0 && mirrorOwner < kSideSize)
        m->SelectVariant(1);
    return m;
}

// Takes over the instance in either case: when no slot is free it is deleted here, so after a
// negative result the caller must not touch the pointer.
int FightPlayback::AddEffect(ekMagicObj* instance, int project) {
    const int slot = m_Src.magic ? m_Src.magic->AddEffect(nullptr, project < 0 ? 0 : project, instance) : -1;
    if (slot < 0)
        delete instance;
    return slot;
}

void FightPlayback::RemoveMagicIndex(int pos) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    if (s->m_nMagicIndex >= 0 && m_Src.magic)
        m_Src.magic->RemoveAt(s->m_nMagicIndex);
    // Forgetting the index matters as much as removing the effect, since a stale one could later
    // point at another effect in the same slot.
    s->m_nMagicIndex = -1;
}

int FightPlayback::PlayEffectAt(int project, float x, float y) {
    ekMagicObj* m = NewEffect(project, -1);
    if (!m)
        return -1;
    // With no target but the fixed word set, UpdateEffects runs this effect through its three
    // stages by time alone.
    Own(m, -1, -1, 1);
    m->SetPosition(x, y);
    m->SetTarget(x, y);
    PlayTrack(m, 0);
    return AddEffect(m, project);
}

// Starts the next stage as a new instance at the old one's place. It reads the old instance and
// does not remove it, so callers call RemoveAt afterwards, not before. With keepTarget the new
// stage can still hit its fighter; without it the effect ends on its own.
int FightPlayback::StartSuccessor(const ekMagicObj& old, int track, bool keepTarget) {
    ekMagicObj* m = new ekMagicObj();
    m->SetVariant(old.GetVariant());
    if (!m->Initialize(old.GetMagicId(), m_Src.magic->GetMagicSource())) {
        ekReport(1, "初始化%d魔法出错", old.GetMagicId());
        delete m;
        return -1;
    }
    Own(m, keepTarget ? old.ownerValue1 : -1, old.ownerValue2, 1);
    m->SetPosition(old.GetX(), old.GetY());
    m->SetTarget(old.GetTargetX(), old.GetTargetY());
    m->SetSpeed(0);
    PlayTrack(m, track);
    return AddEffect(m, old.GetMagicId());
}

// Moves effects on by stage and sets m_nRoundFinished[1] to whether the slots were empty during
// this pass. An effect that ends now still leaves the flag at 0; the next pass can raise it.
void FightPlayback::UpdateEffects(uint32_t delta) {
    m_nRoundFinished[1] = 1;
    GameMagic* magic = m_Src.magic;
    if (!magic)
        return;
    const int slots = magic->GetSlotCount();
    for (int k = 0; k < slots; ++k) {
        ekMagicObj* m = magic->GetEffect(k);
        if (!m)
            continue;
        m_nRoundFinished[1] = 0;
        if (m->GetProjectIndex() < 0)
            continue;
        const int stage = m->GetState();
        const bool alone = StandsAlone(m);
        if (stage == 0 && alone) {
            if (m->GetElapsed() > m->GetEndTime()) {
                StartSuccessor(*m, 1, true);
                magic->RemoveAt(k);
            }
        } else if (stage == 1 && alone) {
            // With a target the flight ends on arrival, within 1 unit on both axes, whatever its
            // track length. Without one it ends when its track has run out.
            if (m->ownerValue1 >= 0) {
                if (std::abs(m->GetX() - m->GetTargetX()) <= 1.0f && std::abs(m->GetY() - m->GetTargetY()) <= 1.0f)
                    HitTarget(m, k);
                else
                    magic->SetEffectParam(k, int(delta));
            } else if (m->GetElapsed() <= m->GetEndTime()) {
                magic->SetEffectParam(k, int(delta));
            } else {
                StartSuccessor(*m, 2, false);
                magic->RemoveAt(k);
            }
        } else if (stage == 2) {
            if (m->GetElapsed() > m->GetEndTime()) {
                // The target is read before RemoveAt, because the instance is not to be used after
                // that.
                const int target = m->ownerValue1;
                magic->RemoveAt(k);
                if (FighterSlot* s = Slot(target))
                    if (s->m_nMagicIndex == k)
                        s->m_nMagicIndex = -1;
            }
        }
    }
}

// Replaces a flight by the hit effect on its target. The flight's slot is removed here, so callers
// must not use the instance afterwards. The project is the owner's current one, which is why the
// owner is range-checked before it indexes m_nCurrentProject.
void FightPlayback::HitTarget(ekMagicObj* flight, int slot) {
    const int owner = flight->ownerValue2;
    const int target = flight->ownerValue1;
    m_Src.magic->RemoveAt(slot);
    if (!IsFightPosition(owner) || !IsFightPosition(target))
        return;  // nobody to hit: the flight just ends
    RemoveMagicIndex(target);
    const int project = m_nCurrentProject[owner];
    ekMagicObj* m = NewEffect(project, owner);
    if (!m)
        return;
    // The fixed word is 0 and the target's m_nMagicIndex holds the slot; UpdateEffects ends stage
    // 2 without asking StandsAlone, so the hit still finishes by time.
    Own(m, target, owner, 0);
    float x, y;
    ScreenPoint(target, &x, &y);
    m->SetPosition(x, y);
    m->SetTarget(x, y);
    PlayTrack(m, 2);
    const int hit = AddEffect(m, project);
    if (hit >= 0)
        Slot(target)->m_nMagicIndex = hit;
}

// A flight of the current project from the fighter's front to the target
// (or the screen centre); hits at once when its track is empty.
static float Distance(float ax, float ay, float bx, float by) {
    // Coordinates are cut to whole units before subtracting: from (0.9, 0) to (3.2, 4.7) gives 3
    // and 4, so a distance of 5.
    const float dx = float(int64_t(bx) - int64_t(ax)), dy = float(int64_t(by) - int64_t(ay));
    return std::sqrt(dx * dx + dy * dy);
}

// Preparing picks the project and shows the cast; executing applies the attributes and launches
// the flight. The position must have an action at its head.
void FightPlayback::StartMagic(int pos) {
    FightAction* a = Head(pos);
    const CIDParseTool* tables = m_Src.tables;
    if (a->phase == FightAction::kPrepare) {
        const SMagicInfo* info = tables ? tables->GetMagicInfo(PackedId(a->value), PackedLevel(a->value)) : nullptr;
        const int cls = ScreenClass();
        // The project depends on the screen class. With no magic info it is -1, which NewEffect
        // refuses, so HoldEffect logs it and the fighter holds no effect.
        m_nCurrentProject[pos] = !info ? -1 : cls == 2 ? info->effect[1] : cls == 1 ? info->effect[0] : info->effect[2];
        m_Src.slots->ChangeActorAction(pos, kCastAction);
        HoldEffect(pos, a->target, kMagicCast);
        return;
    }
    if (a->phase != FightAction::kExecute)
        return;
    // The list is copied and the head fetched again, so neither the loop nor the code below relies
    // on the action staying put while attributes are applied.
    const std::vector<FightAttribute> list = a->attributes;
    ApplyAttributeList(pos, list);
    a = Head(pos);
    if (!a || a->value == -1)
        return;
    const SMagicInfo* info = tables ? tables->GetMagicInfo(PackedId(a->value), PackedLevel(a->value)) : nullptr;
    if (!info)
        return;
    const bool area = info->value18 == 1;
    const int project = m_nCurrentProject[pos];
    ekMagicObj* m = NewEffect(project, pos);
    if (!m) {
        ekReport(1, "初始化%d魔法出错", project);
        RemoveMagicIndex(pos);
        return;
    }
    float fx, fy, tx, ty, ax, ay;
    FrontPoint(pos, &fx, &fy);
    // An area magic has no single target; -1 makes its flight end by track time instead of on
    // arrival.
    const int target = area || !IsFightPosition(a->target) ? -1 : a->target;
    if (!area && target < 0) {
        delete m;  // no fighter to fly to
        return;
    }
    if (area) {
        ScreenCentre(true, &tx, &ty);
        ScreenCentre(false, &ax, &ay);
    } else {
        ScreenPoint(a->target, &tx, &ty);
        ax = tx, ay = ty;
    }
    Own(m, target, pos, 1);
    m->SetPosition(fx, fy);
    m->SetTarget(tx, ty);
    // Speed in units per second that covers the distance in kFlightMs: were that 500, a distance
    // of 200 would give 400.
    m->SetSpeed(Distance(fx, fy, ax, ay) * 1000.0f / float(kFlightMs));
    PlayTrack(m, 1);
    RemoveMagicIndex(pos);
    const int slot = AddEffect(m, project);
    if (slot < 0)
        return;
    if (m->GetEndTime() > 0)
        return;  // the effect pass flies it
    // An empty flight track ends at once. The position moves to the target first because
    // StartSuccessor copies it for the hit.
    m->SetPosition(tx, ty);
    if (target >= 0) {
        HitTarget(m, slot);
        return;
    }
    StartSuccessor(*m, 2, false);
    m_Src.magic->RemoveAt(slot);
}

// Returns 1 when the phase is over and 0 while it runs. Preparing waits for the held effect's
// track and ends at once if there is none. Executing does not wait, since UpdateEffects carries
// the flight on by itself.
int FightPlayback::UpdateMagic(int pos) {
    FightAction* a = Head(pos);
    FighterSlot* s = Slot(pos);
    if (a->phase == FightAction::kPrepare) {
        ekMagicObj* m = m_Src.magic ? m_Src.magic->GetEffect(s->m_nMagicIndex) : nullptr;
        if (m && m->GetElapsed() <= m->GetEndTime())
            return 0;
        SetRestPose(pos);
        RemoveMagicIndex(pos);
        return 1;
    }
    if (a->phase == FightAction::kWaver)
        return Waver(pos);
    return 1;
}

// The effects a fighter keeps as his magic until his next phase: the
// wind-ups of a magic, an item and a skill, and the effect a skill carries
// on the run to its target.
struct FightPlayback::HeldEffect {
    // Nonzero lets UpdateEffects advance the effect. With 0, kSkillRun at track 1 is not mistaken
    // for a flight that has to hit its target.
    int fixed;         // the owner's fixed word
    int track;
    bool atFront;      // placed at the caster's front point
    const char* what;  // named in the line logged when it cannot be made
    const char* full;  // named when no slot is free; null: nothing logged
};

const FightPlayback::HeldEffect FightPlayback::kMagicCast = {1, 0, true, "魔法", "魔法"};
const FightPlayback::HeldEffect FightPlayback::kItemCast = {0, 0, true, "法术效果", "法术效果"};
const FightPlayback::HeldEffect FightPlayback::kSkillCast = {0, 0, false, "技能", "魔法"};
const FightPlayback::HeldEffect FightPlayback::kSkillRun = {0, 1, false, "技能", nullptr};

// Shows an effect of the fighter's current project and makes it his held one. The previous effect
// is removed first, even when the new one cannot be made, so nothing is left without an index.
void FightPlayback::HoldEffect(int pos, int target, const HeldEffect& kind) {
    const int project = m_nCurrentProject[pos];
    ekMagicObj* m = NewEffect(project, pos);
    if (!m) {
        ekReport(1, "初始化%d%s出错", project, kind.what);
        RemoveMagicIndex(pos);
        return;
    }
    Own(m, target, pos, kind.fixed);
    if (kind.atFront) {
        float x, y;
        FrontPoint(pos, &x, &y);
        m->SetPosition(x, y);
        m->SetTarget(x, y);
    }
    PlayTrack(m, kind.track);
    RemoveMagicIndex(pos);
    const int slot = AddEffect(m, project);
    if (slot < 0 && kind.full)
        ekReport(1, "初始化%d%s出错", project, kind.full);
    // A failed AddEffect gives a negative slot, which RemoveMagicIndex and the update methods take
    // as no effect.
    Slot(pos)->m_nMagicIndex = slot;
}

// Works like StartMagic, but the project comes from the item table, there is no area case, and the
// flight lasts for the time left instead of kFlightMs.
void FightPlayback::StartItem(int pos, uint32_t remaining) {
    FightAction* a = Head(pos);
    if (a->phase == FightAction::kPrepare) {
        m_nCurrentProject[pos] = m_Src.tables ? m_Src.tables->GetItemField9(a->value) : 0;
        m_Src.slots->ChangeActorAction(pos, kCastAction);
        HoldEffect(pos, a->target, kItemCast);
        return;
    }
    if (a->phase != FightAction::kExecute)
        return;
    const std::vector<FightAttribute> list = a->attributes;
    ApplyAttributeList(pos, list);
    a = Head(pos);
    const int project = m_nCurrentProject[pos];
    ekMagicObj* m = NewEffect(project, pos);
    if (!m) {
        ekReport(1, "初始化%d魔法出错", project);
        RemoveMagicIndex(pos);
        return;
    }
    const int target = IsFightPosition(a->target) ? a->target : -1;
    float fx, fy, tx, ty;
    FrontPoint(pos, &fx, &fy);
    if (target >= 0)
        ScreenPoint(target, &tx, &ty);
    else
        tx = fx, ty = fy;
    Own(m, target, pos, 1);
    m->SetPosition(fx, fy);
    m->SetTarget(tx, ty);
    // 250 units with 500 ms left give 500 units per second. With no time left, kRunFloor is used,
    // which avoids dividing by zero.
    m->SetSpeed(remaining ? Distance(fx, fy, tx, ty) * 1000.0f / float(remaining) : float(kRunFloor));
    PlayTrack(m, 1);
    RemoveMagicIndex(pos);
    const int slot = AddEffect(m, project);
    if (slot < 0)
        return;
    if (target < 0) {
        // No fighter to hit (an item on nobody): the flight ends here.
        m_Src.magic->RemoveAt(slot);
        return;
    }
    if (m->GetEndTime() == 0)
        HitTarget(m, slot);
}

int FightPlayback::UpdateItem(int pos) {
    if (Head(pos)->phase == FightAction::kPrepare)
        return UpdateMagic(pos);
    return 1;
}

// ---------------------------------------------------------------- skills

void FightPlayback::StartSkill(int pos, uint32_t remaining) {
    FightAction* a = Head(pos);
    const SSkillInfo* info =
        m_Src.tables ? m_Src.tables->GetSkillInfo(PackedId(a->value), PackedLevel(a->value)) : nullptr;
    switch (a->phase) {
    case FightAction::kPrepare: {
        // A ranged skill winds up at its strike's pace; the cast action
        // replaces the strike itself just below.
        if (info && info->category == 2)
            Strike(pos, remaining, true);
        const int cls = ScreenClass();
        m_nCurrentProject[pos] = !info ? -1 : cls == 2 ? info->value13 : cls == 1 ? info->value12 : info->value14;
        m_Src.slots->ChangeActorAction(pos, kCastAction);
        HoldEffect(pos, a->target, kSkillCast);
        break;
    }
    case FightAction::kAdvance: {
        ShowHpBar(pos, false);
        float x, y;
        FrontPoint(a->target, &x, &y);
        RunTo(pos, x, y, remaining);
        // The run effect takes the place of the wind-up; UpdateSkill removes it on arrival.
        HoldEffect(pos, a->target, kSkillRun);
        break;
    }
    case FightAction::kExecute: {
        if (a->value == -1 || !info)
            return;
        if (info->category == 1)
            Strike(pos, remaining, true);
        // Both fighters' effects go first, because the target's index may be overwritten below and
        // the old effect would then have no holder.
        RemoveMagicIndex(pos);
        if (IsFightPosition(a->target))
            RemoveMagicIndex(a->target);
        const int project = m_nCurrentProject[pos];
        ekMagicObj* m = NewEffect(project, pos);
        if (!m)
            return;
        const bool area = info->value19 == 1;
        const int target = area || !IsFightPosition(a->target) ? -1 : a->target;
        float tx, ty, ax, ay;
        if (area) {
            ScreenCentre(true, &tx, &ty);
            ScreenCentre(false, &ax, &ay);
        } else {
            ScreenPoint(a->target, &tx, &ty);
            ax = tx, ay = ty;
        }
        if (info->category != 2) {
            // An area hit belongs to no fighter, so it is fixed; a single hit is held by its
            // target through m_nMagicIndex.
            Own(m, target, pos, area ? 1 : 0);
            m->SetPosition(tx, ty);
            m->SetTarget(ax, ay);
            PlayTrack(m, 2);
            const int slot = AddEffect(m, project);
            if (slot >= 0 && target >= 0)
                Slot(target)->m_nMagicIndex = slot;
            return;
        }
        if (!area && target < 0) {
            delete m;  // no fighter to fly to
            return;
        }
        float fx, fy;
        FrontPoint(pos, &fx, &fy);
        Own(m, target, pos, 1);
        m->SetPosition(fx, fy);
        m->SetTarget(tx, ty);
        m->SetSpeed(Distance(fx, fy, ax, ay) * 1000.0f / float(kFlightMs));
        PlayTrack(m, 1);
        const int slot = AddEffect(m, project);
        // The slot is tested first because a failed AddEffect has already deleted the instance.
        if (slot < 0 || m->GetEndTime() > 0)
            return;
        m->SetPosition(tx, ty);
        if (target >= 0) {
            HitTarget(m, slot);
        } else {
            StartSuccessor(*m, 2, false);
            m_Src.magic->RemoveAt(slot);
        }
        break;
    }
    case FightAction::kReturn: {
        float x, y;
        ScreenPoint(pos, &x, &y);
        RunTo(pos, x, y, remaining);
        break;
    }
    default: break;
    }
}

int FightPlayback::UpdateSkill(int pos, uint32_t delta) {
    FightAction* a = Head(pos);
    FighterSlot* s = Slot(pos);
    // The signed difference stays right when the clock wraps: an end of 0xFFFFFFF0 and a clock of
    // 0x10 differ by 32, so the phase has ended, where a plain comparison would say it had not.
    // The two must lie less than 2^31 apart.
    const bool ended = int32_t(m_nClock - uint32_t(a->end)) >= 0;
    switch (a->phase) {
    case FightAction::kPrepare: {
        ekMagicObj* m = m_Src.magic ? m_Src.magic->GetEffect(s->m_nMagicIndex) : nullptr;
        if (m) {
            // Waits for both the effect's track and the phase's end time, whichever comes later.
            if (m->GetElapsed() <= m->GetEndTime() || !ended)
                return 0;
            SetRestPose(pos);
            RemoveMagicIndex(pos);
            return 1;
        }
        return ended ? 1 : 0;
    }
    case FightAction::kAdvance:
        if (!RunStep(pos, delta))
            return 0;
        // The run may have turned the fighter and changed his frames, so both are set again before
        // the strike.
        Face(pos, a->target < kSideSize ? 1 : 0);
        DefaultFrames(pos);
        RemoveMagicIndex(pos);
        return 1;
    case FightAction::kExecute: {
        const SSkillInfo* info =
            m_Src.tables ? m_Src.tables->GetSkillInfo(PackedId(a->value), PackedLevel(a->value)) : nullptr;
        if (info && info->category == 1 && a->value != -1) {
            // Once the strike's last frame is shown the fighter rests until the phase ends.
            // m_bStrikeDone keeps this from being repeated on later updates and is cleared at the
            // end for the next strike.
            if (!m_bStrikeDone && LastFrameShown(pos)) {
                SetRestPose(pos);
                m_bStrikeDone = 1;
                SetAnimation(pos, kObjAnimLoop);
                DefaultFrames(pos);
            }
            if (!ended)
                return 0;
            m_bStrikeDone = 0;
            // Already at rest, so the pose is left alone. If the phase ended before the last
            // frame, the code below sets the pose instead.
            if (m_Src.slots->GetActorAction(pos) == kRestAction) {
                const std::vector<FightAttribute> list = a->attributes;
                ApplyAttributeList(pos, list);
                return 1;
            }
        }
        SetRestPose(pos);
        SetAnimation(pos, kObjAnimLoop);
        DefaultFrames(pos);
        // Applied after the rest pose, not before: the list can lead to Die, whose down action and
        // stopped animation the pose would otherwise overwrite.
        const std::vector<FightAttribute> list = a->attributes;
        ApplyAttributeList(pos, list);
        return 1;
    }
    case FightAction::kReturn: return ReturnHome(pos, delta);
    case FightAction::kWaver: return Waver(pos);
    default: return 1;
    }
}
