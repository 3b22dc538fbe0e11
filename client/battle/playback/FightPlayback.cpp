/*
 * Advances a battle round frame by frame and supplies the movement, drawing and bar helpers that
 * the action routines share. Start has the decoder put a record onto the fighters' queues;
 * PlayActions then walks the positions, starts a head action once it is due, updates it until its
 * routine returns non-zero, and removes it. Routines reach their action through Head and change
 * fighters through the slot table, keeping the drawn object in step. Bind has to come first, as
 * Start does nothing without a decoder that has slots and a scene. The clock moves on after the
 * walk, so all positions see the same time within a frame.
 */
#include "client/battle/playback/FightPlayback.h"

#include <cmath>
#include <cstdio>

#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightActionCode.h"
#include "client/world/GameAfloat.h"
#include "client/world/GameMagic.h"
#include "engine/map/ekObjectMgr.h"

FightPlayback::FightPlayback() {
    // Neither array has an initialiser in the class, and 0 would be a usable index, so -1 is
    // filled in here.
    for (int32_t& h : m_nHost) h = -1;
    for (int32_t& p : m_nCurrentProject) p = -1;
}

FightPlayback::~FightPlayback() = default;

void FightPlayback::Bind(const FightPlaybackSources& sources, const FightActionSources& decoding) {
    m_Src = sources;
    FightActionSources d = decoding;
    // Slots and tables left out of decoding are taken from the playback's own sources. The scene
    // is not, so the caller has to supply it there.
    if (!d.slots)
        d.slots = sources.slots;
    if (!d.tables)
        d.tables = sources.tables;
    m_Decoder.Bind(d);
}

void FightPlayback::Start(const unsigned char* record, size_t size) {
    if (m_Decoder.GetSources().slots && m_Decoder.GetSources().scene)
        m_Decoder.NetEventBeginAction(record, size);
}

void FightPlayback::Update(uint32_t delta) {
    // Effects age before the action pass, so one that an action creates in this frame does not get
    // this frame's delta here.
    if (GameMagic* magic = m_Src.magic)
        for (int k = 0; k < magic->GetSlotCount(); ++k)
            if (ekMagicObj* m = magic->GetEffect(k))
                m->AddElapsed(delta);
    PlayActions(delta);
    UpdateEffects(delta);
    FadeDeadFighters(delta);
}

bool FightPlayback::IsIdle() const {
    // Without slots there is nothing to play, so this counts as idle whatever the effects do.
    if (!m_Src.slots)
        return true;
    for (int pos = 0; pos < kFightPositionCount; ++pos)
        if (!m_Src.slots->GetSlot(pos)->m_Actions.empty())
            return false;
    return !m_Src.magic || m_Src.magic->GetLiveCount() == 0;
}

FighterSlot* FightPlayback::Slot(int pos) const { return m_Src.slots ? m_Src.slots->GetSlot(pos) : nullptr; }

// Null for a missing slot or an empty queue. The routines use the result untested, which holds
// because StartAction and UpdateAction are called with a non-empty queue. The pointer dies when
// the head is popped.
FightAction* FightPlayback::Head(int pos) const {
    FighterSlot* s = Slot(pos);
    return s && !s->m_Actions.empty() ? &s->m_Actions.front() : nullptr;
}

// ---------------------------------------------------------------- driver

void FightPlayback::PlayActions(uint32_t delta) {
    // The clock still runs without fighters, but the idle time does not.
    if (!m_Src.slots) {
        m_nClock += delta;
        return;
    }
    // Any non-empty queue sets this back to 0. It is checked before popping, so the frame that
    // removes the last action still reports 0.
    m_nRoundFinished[0] = 1;
    bool allDone = true;
    for (int pos = 0; pos < kFightPositionCount; ++pos) {
        FighterSlot* s = Slot(pos);
        // Cleared every frame and set again in the chanting branch, so the bit cannot outlast that
        // state.
        m_Src.slots->ClearMaskBit(kChantBit, pos);
        if (!s->m_Actions.empty())
            m_nRoundFinished[0] = 0;
        // Taken once, so an action started below gets its first update in the next frame. Code 255
        // leaves the queue alone.
        const uint8_t code = s->m_btAction;
        bool barChanged = false;
        int32_t bar = 0;
        if (code == FighterSlot::kIdle) {
            StartNextAction(pos, m_nClock);
        } else if (code == 255) {
        } else if (code == kFightStand) {
            if (!s->m_Actions.empty()) {
                SetRestPose(pos);
                SetAnimation(pos, kObjAnimLoop);
                s->m_Actions.pop_front();
                StartNextAction(pos, m_nClock);
            }
        } else if (code == FighterSlot::kCumulating) {
            SetRestPose(pos);
            // Counts up from the moment the state began: begun at 5000, the bar stands at 3000
            // when the fight clock reads 8000.
            bar = int32_t(m_Src.scene ? m_Src.scene->GetFightClock() : 0) - s->m_nStateTime;
            barChanged = true;
            StartNextAction(pos, m_nClock);
        } else if (code == FighterSlot::kIntonating) {
            m_Src.slots->SetMaskBit(kChantBit, pos);
            // Set only on a change, so the wind-up is not started afresh each frame.
            if (m_Src.slots->GetActorAction(pos) != kWindUpAction) {
                m_Src.slots->ChangeActorAction(pos, kWindUpAction);
                DefaultFrames(pos);
            }
            // Counts down to the end of the chant: begun at 5000 with a total of 4000, the bar
            // stands at 3000 when the fight clock reads 6000.
            bar = s->m_nStateTime + s->m_nStateTotal - int32_t(m_Src.scene ? m_Src.scene->GetFightClock() : 0);
            barChanged = true;
            StartNextAction(pos, m_nClock);
        } else if (!s->m_Actions.empty()) {
            if (FightActionCompletesAtOnce(s->m_Actions.front())) {
                // Nothing could ever end it: it must not hold the queue.
                s->m_Actions.pop_front();
                StartNextAction(pos, m_nClock);
            } else if (UpdateAction(pos, code, delta)) {
                // Tested again because the routine may have emptied the queue, as UpdateEscape can
                // delete this very fighter.
                if (!s->m_Actions.empty())
                    s->m_Actions.pop_front();
                StartNextAction(pos, m_nClock);
            } else {
                // Only an action still running blocks the idle time; a head waiting for its start
                // does not.
                allDone = false;
            }
        }
        if (barChanged)
            SetBar(pos, bar);
    }
    m_nClock += delta;
    if (allDone)
        m_nIdleTime += delta;
}

// Brings the head of the queue into play if it is due, and otherwise leaves the fighter in its
// lasting state. PlayActions calls it after each pop and again each frame while the fighter is
// idle, charging or chanting.
void FightPlayback::StartNextAction(int pos, uint32_t now) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    // The fallback for an empty queue: m_btAction returns to m_btState.
    s->m_btAction = s->m_btState;
    if (s->m_Actions.empty())
        return;
    const FightAction& head = s->m_Actions.front();
    s->m_btAction = uint8_t(head.code);
    s->m_btPlayback = uint8_t(head.phase);
    // Not due yet: with start 1200 and now 1000 the fighter goes back to its state, from which a
    // later frame tries again.
    if (uint32_t(head.start) > now) {
        s->m_btAction = s->m_btState;
        return;
    }
    // Never 0. An end of 1500 at 1200 leaves 300 ms; an action whose end has passed gets 1 ms,
    // which makes a run very fast instead of dividing by zero.
    const uint32_t remaining = uint32_t(head.end) > now ? uint32_t(head.end) - now : 1;
    const uint8_t code = uint8_t(head.code);
    // These actions use up the charged bar; a plain attack leaves it as it is.
    if (code <= kFightSummon && code != kFightAttack)
        SetBar(pos, 0);
    else if (code == kFightEscape)
        SetBar(pos, 0);
    StartAction(pos, code, remaining);
}

// Keep the cases in step with UpdateAction: a code missing there is reported done at its first
// update and popped, even if it was started here.
void FightPlayback::StartAction(int pos, uint8_t code, uint32_t remaining) {
    switch (code) {
    case kFightUseItem:
    case kFightUseItem2: StartItem(pos, remaining); break;
    case kFightAttack: StartAttack(pos, remaining); break;
    case kFightMagic: StartMagic(pos); break;
    case kFightSkill: StartSkill(pos, remaining); break;
    case kFightSummon: StartSummon(pos); break;
    case kFightDefend: StartDefend(pos); break;
    case kFightEscape: StartEscape(pos); break;
    case kFightChangePet: StartPetChange(pos, remaining); break;
    case kFightPassive: StartPassive(pos, remaining); break;
    default: break;
    }
}

int FightPlayback::UpdateAction(int pos, uint8_t code, uint32_t delta) {
    switch (code) {
    case kFightUseItem:
    case kFightUseItem2: return UpdateItem(pos);
    case kFightAttack: return UpdateAttack(pos, delta);
    case kFightMagic: return UpdateMagic(pos);
    case kFightSkill: return UpdateSkill(pos, delta);
    case kFightSummon: return UpdateSummon(pos, delta);
    case kFightDefend: return UpdateDefend(pos);
    case kFightEscape: return UpdateEscape(pos, delta);
    case kFightChangePet: return UpdatePetChange(pos, delta);
    case kFightPassive: return UpdatePassive(pos);
    default: return 1;
    }
}

void FightPlayback::FadeDeadFighters(uint32_t delta) {
    if (!m_Src.slots)
        return;
    // The share of the 255 alpha levels that fade in this frame: 100 ms of the 2000 give 12. The
    // product is taken in 64 bits so that a long delta cannot overflow it.
    const uint32_t step = uint32_t(uint64_t(delta) * 255 / kFadeMs);
    for (int pos = 0; pos < kFightPositionCount; ++pos) {
        FighterSlot* s = Slot(pos);
        // Only fallen NPCs that are still drawn fade; other kinds of fighter stay lying.
        if (s->m_nDrawEntry < 0 || s->m_bDown != 1 || s->m_nKind != FighterSlot::kKindNpc)
            continue;
        // Compared before subtracting, so the alpha never drops below 0: with 10 left and a step
        // of 12 the fighter is deleted.
        if (uint32_t(s->m_nFadeAlpha) < step) {
            ShowHpBar(pos, false);
            s->m_nFadeAlpha = 0;
            DeleteFighter(pos);
        } else {
            s->m_nFadeAlpha -= int32_t(step);
            if (m_Src.objects)
                m_Src.objects->SetDrawParams(s->m_nDrawEntry, 1, s->m_nFadeAlpha);
        }
    }
}

// Works out a small swing from the step counter and a toggle that picks the falling or the
// returning half. From a fresh start the first eight calls give 3, 0, -3, 0, 3, 0, -3, 0.
bool FightPlayback::ShakeStep(int* offset) {
    const int r = m_nShakeStep % 4;
    const int e = 4 - r;
    int d;
    if (m_nShakeToggle == 0) {
        d = 3 * e - 9;
        if (e == 3)
            m_nShakeToggle = 1;
    } else {
        d = 3 - 3 * e;
        if (e == 1)
            m_nShakeToggle = 0;
    }
    if (offset)
        *offset = d;
    // After kShakeSteps calls the counter rewinds, so the next shake can begin at step 0.
    if (m_nShakeStep >= kShakeSteps) {
        m_nShakeStep = 0;
        return false;
    }
    ++m_nShakeStep;
    return true;
}

// ---------------------------------------------------------------- helpers

void FightPlayback::ScreenPoint(int pos, float* x, float* y) const {
    // Slot coordinates belong to the scene, so its offset is added. A missing slot yields the bare
    // offset.
    const FighterSlot* s = Slot(pos);
    *x = float(s ? s->m_nScreenX : 0) + (m_Src.scene ? m_Src.scene->GetSceneOffsetX() : 0.0f);
    *y = float(s ? s->m_nScreenY : 0) + (m_Src.scene ? m_Src.scene->GetSceneOffsetY() : 0.0f);
}

void FightPlayback::FrontPoint(int pos, float* x, float* y) const {
    // Same rule as ScreenPoint, but for the place in front of the fighter.
    const FighterSlot* s = Slot(pos);
    *x = float(s ? s->m_nFrontX : 0) + (m_Src.scene ? m_Src.scene->GetSceneOffsetX() : 0.0f);
    *y = float(s ? s->m_nFrontY : 0) + (m_Src.scene ? m_Src.scene->GetSceneOffsetY() : 0.0f);
}

int FightPlayback::ScreenClass() const {
    const int w = m_Src.scene ? m_Src.scene->GetScreenWidth() : 800;
    const int h = m_Src.scene ? m_Src.scene->GetScreenHeight() : 600;
    // One dimension over the limit is enough: 1024x600 is large, 800x600 medium, 640x480 small.
    // Without a scene 800x600 is assumed.
    if (h > 600 || w > 800)
        return 2;
    if (h > 480 || w > 640)
        return 1;
    return 0;
}

void FightPlayback::ScreenCentre(bool medium, float* x, float* y) const {
    const int w = m_Src.scene ? m_Src.scene->GetScreenWidth() : 800;
    const int h = m_Src.scene ? m_Src.scene->GetScreenHeight() : 600;
    *x = float(w / 2) + (m_Src.scene ? m_Src.scene->GetSceneOffsetX() : 0.0f);
    *y = float(h / 2) + (m_Src.scene ? m_Src.scene->GetSceneOffsetY() : 0.0f);
    // At 800x600 the centre (400, 300) becomes (320, 240), the middle of a 640x480 area at the top
    // left.
    if (medium && ScreenClass() == 1) {
        *x -= 80;
        *y -= 60;
    }
}

// Pixels a second that cover the distance in the time; whole pixel
// differences as the positions are drawn.
static float RunSpeed(float fromX, float fromY, float toX, float toY, uint32_t ms) {
    if (ms == 0)
        return float(FightPlayback::kRunFloor);
    // From (100, 100) to (400, 500) is 500 pixels; in 500 ms that needs a speed of 1000.
    const double dx = double(int64_t(toX) - int64_t(fromX)), dy = double(int64_t(toY) - int64_t(fromY));
    return float(std::sqrt(dx * dx + dy * dy) * 1000.0 / double(ms));
}

// Only sets the run up; RunStep has to be called each frame to move the actor. The speed comes
// from where the actor stands now, so put it at its starting point first.
void FightPlayback::RunTo(int pos, float x, float y, uint32_t remaining) {
    float fx = 0, fy = 0;
    m_Src.slots->GetActorPosition(pos, &fx, &fy);
    m_Src.slots->ChangeActorAction(pos, kRunAction);
    m_Src.slots->SetActorTarget(pos, x, y);
    m_Src.slots->SetActorSpeed(pos, RunSpeed(fx, fy, x, y, remaining));
    FastFrames(pos);
}

int FightPlayback::RunStep(int pos, uint32_t delta) {
    FighterSlot* s = Slot(pos);
    if (!s->HasActor())
        return 1;
    // The end of the run is read from the action before moving, so the frame that takes the last
    // step still returns 0.
    if (m_Src.slots->GetActorAction(pos) == kRestAction)
        return 1;
    m_Src.slots->MoveActorStep(pos, int(delta));
    float x = 0, y = 0;
    m_Src.slots->GetActorPosition(pos, &x, &y);
    if (m_Src.objects && s->m_nDrawEntry >= 0)
        m_Src.objects->SetPosition(s->m_nDrawEntry, int(x), int(y), 1);
    return 0;
}

void FightPlayback::Face(int pos, int direction) {
    if (ekPlayerObj* p = m_Src.slots->GetPlayerActor(pos)) {
        // Player models differ in their number of directions, so the side is translated by
        // FighterFacing, with 10 standing for the second side and 0 for the first. The count is
        // kept at 1 or more.
        const int count = p->GetDirCount() > 0 ? p->GetDirCount() : 1;
        m_Src.slots->SetActorDirection(pos, FighterFacing(direction ? 10 : 0, count));
    } else {
        m_Src.slots->SetActorDirection(pos, direction);
    }
}

void FightPlayback::FaceNormally(int pos) { Face(pos, pos >= kSideSize ? 1 : 0); }

void FightPlayback::SetAnimation(int pos, int mode) {
    const FighterSlot* s = Slot(pos);
    if (m_Src.objects && s && s->m_nDrawEntry >= 0)
        m_Src.objects->SetAnimation(s->m_nDrawEntry, mode, 0);
}

void FightPlayback::SetFramePeriod(int pos, int ms) {
    const FighterSlot* s = Slot(pos);
    if (m_Src.objects && s && s->m_nDrawEntry >= 0)
        m_Src.objects->SetFramePeriod(s->m_nDrawEntry, ms);
}

void FightPlayback::FastFrames(int pos) {
    const FighterSlot* s = Slot(pos);
    if (m_Src.objects && s && s->m_nDrawEntry >= 0) {
        m_Src.objects->SetFramePeriod(s->m_nDrawEntry, 20);
        const ekObjectRecord* r = m_Src.objects->GetRecord(s->m_nDrawEntry);
        // The present flags are read first and one is added, so the others survive.
        m_Src.objects->SetFlags(s->m_nDrawEntry, r->flags | kObjFlagOwnPeriod);
    }
}

void FightPlayback::DefaultFrames(int pos) { SetFramePeriod(pos, kObjDefaultPeriod); }

int FightPlayback::FrameCount(int pos) const { return m_Src.slots->GetFrameCount(pos); }

bool FightPlayback::LastFrameShown(int pos) const {
    const FighterSlot* s = Slot(pos);
    if (!m_Src.objects || !s || s->m_nDrawEntry < 0 || !s->HasActor())
        return true;  // nothing to watch: a one-shot play is over at once
    const ekObjectRecord* r = m_Src.objects->GetRecord(s->m_nDrawEntry);
    // Frames count from 0, so an animation of 8 frames is over at frame 7. A missing record also
    // counts as over, so that no action waits for it forever.
    return !r || r->index < 0 || r->frame >= FrameCount(pos) - 1;
}

void FightPlayback::ShowHpBar(int pos, bool shown) {
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos))
        bar->m_bShown = shown ? 1 : 0;
}

void FightPlayback::SetBar(int pos, int32_t value) {
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos))
        bar->m_nValue = value;
    // The scene keeps its own copy as stat 3, so bar changes should go through here.
    if (m_Src.scene)
        m_Src.scene->SetFighterStat(pos, 3, value);
}

void FightPlayback::Float(int pos, const char* text, int colour) {
    if (!m_Src.afloat)
        return;
    float x = 0, y = 0;
    // Text rises from where the actor is now, which may be away from its place during a run;
    // without an actor position the place itself is used.
    if (!m_Src.slots->GetActorPosition(pos, &x, &y))
        ScreenPoint(pos, &x, &y);
    const float up = pos == 0 || pos == 1 ? 50.0f : 130.0f;
    m_Src.afloat->Add(pos, text, x, y - up, 1000.0f, colour);
}

void FightPlayback::FloatNumber(int pos, char sign, int32_t value, int colour) {
    char text[16];
    // The sign is given by the caller, so the value's own is dropped: '+' with -25 prints +25.
    // Widening first matters for -2147483648, whose positive value does not fit in 32 bits.
    const int64_t v = value < 0 ? -int64_t(value) : int64_t(value);
    std::snprintf(text, sizeof text, "%c%lld", sign, static_cast<long long>(v));
    Float(pos, text, colour);
}

void FightPlayback::DeleteFighter(int pos) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    // The drawn object goes first, while the slot still knows its entry; ClearSlot comes last.
    // Callers must read what they need from the slot beforehand.
    if (m_Src.objects && s->m_nDrawEntry >= 0)
        m_Src.objects->DelObject(s->m_nDrawEntry);
    m_Src.slots->SetDrawEntry(pos, -1);
    RemoveMagicIndex(pos);
    m_Src.slots->ClearSlot(pos);
}

bool FightPlayback::IsOwnPlayer(int pos) const {
    const FighterSlot* s = Slot(pos);
    // The -1 test keeps an empty slot from matching an own id that is itself -1.
    return s && m_Src.scene && s->m_nId != -1 && s->m_nId == m_Src.scene->GetOwnId();
}

bool FightPlayback::IsOwnPet(int pos) const {
    return m_Src.scene && IsFightPosition(pos) && m_Src.scene->GetOwnPetPosition() == pos;
}

bool FightPlayback::OwnVitals(bool pet, FightVitals* v) const {
    // True only if the scene fills v and none of the four members is null or zero; after false, v
    // should not be used.
    return m_Src.scene && m_Src.scene->GetOwnVitals(pet, v) && v->hp && v->maxHp && v->mana && v->maxMana;
}

void FightPlayback::SetRestPose(int pos) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    const bool down = s->m_bDown == 1;
    if (!s->HasActor())
        return;
    const int action = down ? int(kDownAction) : int(kRestAction);
    // PlayActions calls this every frame while the bar charges, so a pose already taken is left
    // alone and its animation runs on.
    if (m_Src.slots->GetActorAction(pos) == action)
        return;
    m_Src.slots->ChangeActorAction(pos, action);
    // The fall plays once and holds its last frame, while the standing pose loops.
    SetAnimation(pos, down ? kObjAnimStopAtEnd : kObjAnimLoop);
    DefaultFrames(pos);
}
