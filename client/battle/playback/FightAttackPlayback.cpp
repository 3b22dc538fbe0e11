// Physical attacks (wind-up, run, strike, run back, waver) and the hits a
// fighter receives, with the knock-back and the sounds they play.
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/data/CIDParseTool.h"
#include "client/shell/text/GameString.h"
#include "engine/actors/ekCharPartDB.h"
#include "engine/map/ekObjectMgr.h"

// Ids outside 0 to 1999 are silent. Category 1 is used when the fighter strikes, 2 when it is hit.
void FightPlayback::PlayNpcSound(int npcId, int category) {
    if (!m_Src.scene || !m_Src.tables || npcId < 0 || npcId >= 2000)
        return;
    if (const char* path = m_Src.tables->GetMonsterSound(category, npcId))
        m_Src.scene->PlaySound(path);
}

// key >= -1: the attack sound of that weapon key; -2 hurt; -3 death.
void FightPlayback::PlayPlayerSound(int key, int model) {
    if (!m_Src.scene || !m_Src.tables)
        return;
    const int selector = model > 0 ? 1 : 0;
    // Keys below -1 are negated to choose the default sound, so -2 asks for number 2 and -3 for
    // number 3.
    const char* path = key >= -1 ? m_Src.tables->GetFightSoundPath(key, selector)
                                 : m_Src.tables->GetPlayerDefaultSound(-key, selector);
    if (path)
        m_Src.scene->PlaySound(path);
}

// Shared by attacks and skills: with skillPace the strike makes no sound and is spread over 1000
// ms instead of the remaining time.
void FightPlayback::Strike(int pos, uint32_t remaining, bool skillPace) {
    FighterSlot* s = Slot(pos);
    int action = kPlainStrike;
    if (s->m_nKind == FighterSlot::kKindNpc || s->m_nKind == FighterSlot::kKindPet) {
        action = kNpcStrike;
        if (!skillPace)
            PlayNpcSound(int(s->m_nId & 0xFFFF), 1);
    } else {
        const int weapon = s->m_nItems[4];
        int key = -1;
        if (weapon != -1) {
            const SItemInfo* item = m_Src.tables ? m_Src.tables->GetItemInfo(weapon) : nullptr;
            if (!item)
                return;  // an unknown weapon shows nothing
            // An attackAction of -1 leaves the plain strike and key -1, just as without a weapon.
            if (item->attackAction != -1) {
                action = item->attackAction;
                key = ekGetCharPartValue(m_Src.tables->GetNpcChangeEquip1(weapon),
                                         m_Src.tables->GetNpcChangeEquip2(weapon), s->m_nModel);
            }
        }
        if (!skillPace)
            PlayPlayerSound(key, s->m_nModel);
    }
    // The action must change first, since the frame count used for the pace is that of the new
    // animation.
    m_Src.slots->ChangeActorAction(pos, action);
    SetAnimation(pos, kObjAnimStopAtEnd);
    const int frames = FrameCount(pos) > 0 ? FrameCount(pos) : 1;
    // The 1 makes up for the rounded division: 600 over 7 frames gives 86, and 7 x 86 = 602 fills
    // the time where 85 would fall short. It also keeps the period above 0.
    SetFramePeriod(pos, int((skillPace ? 1000u : remaining) / uint32_t(frames) + 1));
}

// Sets up the head action's animation or run once; UpdateAttack then carries it on. The waver
// phase needs no setup, as Waver works from the clock alone.
void FightPlayback::StartAttack(int pos, uint32_t remaining) {
    FightAction* a = Head(pos);
    switch (a->phase) {
    case FightAction::kPrepare: {
        m_Src.slots->ChangeActorAction(pos, kWindUpAction);
        SetAnimation(pos, kObjAnimLoop);
        const int frames = FrameCount(pos) > 0 ? FrameCount(pos) : 1;
        // Paced by the action's full length, not the remaining time; the difference is taken in 64
        // bits so it cannot overflow.
        SetFramePeriod(pos, int((int64_t(a->end) - a->start) / frames));
        break;
    }
    case FightAction::kAdvance: {
        // Hidden for the whole sortie; ReturnHome shows it again if the fighter is alive.
        ShowHpBar(pos, false);
        float x, y;
        FrontPoint(a->target, &x, &y);
        RunTo(pos, x, y, remaining);
        break;
    }
    case FightAction::kExecute: Strike(pos, remaining, false); break;
    case FightAction::kReturn: {
        float x, y;
        ScreenPoint(pos, &x, &y);
        RunTo(pos, x, y, remaining);
        break;
    }
    default: break;
    }
}

int FightPlayback::Waver(int pos) {
    const FightAction* a = Head(pos);
    // The signed difference still orders the times correctly when the clock wraps around.
    if (int32_t(m_nClock - uint32_t(a->end)) < 0) {
        // The facing flips every 250 ms: with a start of 1000, clock 1300 gives n = 1 and the
        // reversed side, 1600 gives n = 2 and the normal one.
        const uint32_t n = (m_nClock - uint32_t(a->start)) / 250;
        const int normal = pos >= kSideSize ? 1 : 0;
        Face(pos, n % 2 == 0 ? normal : 1 - normal);
        return 0;
    }
    FaceNormally(pos);
    return 1;
}

int FightPlayback::ReturnHome(int pos, uint32_t delta) {
    if (!RunStep(pos, delta))
        return 0;
    FighterSlot* s = Slot(pos);
    FaceNormally(pos);
    // A fighter that lost its HP while away gets home first and only then falls, losing its mask
    // and attribute points.
    if (s->m_nHp > 0) {
        DefaultFrames(pos);
        SetBar(pos, 0);
        ShowHpBar(pos, true);
    } else {
        s->m_btState = FighterSlot::kIdle;
        m_Src.slots->ClearMask(pos);
        m_Src.slots->ClearAttributePoints(pos);
        m_Src.slots->ChangeActorAction(pos, kDownAction);
        SetAnimation(pos, kObjAnimStopAtEnd);
    }
    return 1;
}

// Returns 1 when the head action is finished and 0 while it goes on. Wind-up and strike end with
// their last frame, runs with their last step, and only the waver by the clock.
int FightPlayback::UpdateAttack(int pos, uint32_t delta) {
    FightAction* a = Head(pos);
    FighterSlot* s = Slot(pos);
    switch (a->phase) {
    case FightAction::kPrepare: return LastFrameShown(pos) ? 1 : 0;
    case FightAction::kAdvance:
        if (!RunStep(pos, delta))
            return 0;
        // A target below kSideSize is faced with 1, the direction fighters of the other half
        // normally have.
        Face(pos, a->target < kSideSize ? 1 : 0);
        DefaultFrames(pos);
        return 1;
    case FightAction::kExecute: {
        const int target = IsFightPosition(a->target) ? a->target : -1;
        if (m_Src.tables && (s->m_nKind == FighterSlot::kKindNpc || s->m_nKind == FighterSlot::kKindPet)) {
            const int npc = int(s->m_nId & 0xFFFF);
            const int kind = m_Src.tables->GetMonsterAttackEffect(npc);
            const int frame = m_Src.tables->GetMonsterAttackEffectFlag(npc);
            const ekObjectRecord* r =
                m_Src.objects && s->m_nDrawEntry >= 0 ? m_Src.objects->GetRecord(s->m_nDrawEntry) : nullptr;
            // The effect waits for one given frame of the strike: kind 0 shakes the screen, kind 1
            // marks the target for knock-back.
            if (r && r->frame == frame) {
                if (kind == 0 && m_Src.scene)
                    m_Src.scene->StartScreenShake();
                else if (kind == 1 && target >= 0)
                    m_bKnockBack[target] = 1;
            }
        }
        // Once marked, the target is moved one step per update until the strike's last frame is
        // shown.
        if (target >= 0 && m_bKnockBack[target])
            KnockBack(target, 0);
        if (!LastFrameShown(pos))
            return 0;
        SetRestPose(pos);
        SetAnimation(pos, kObjAnimLoop);
        DefaultFrames(pos);
        // A copy, so the list stays valid even if applying it changes the queue that holds the
        // action.
        const std::vector<FightAttribute> list = a->attributes;
        ApplyAttributeList(pos, list);
        // Puts the target back and clears the mark, so the next strike starts without a leftover
        // knock-back.
        if (target >= 0 && m_bKnockBack[target]) {
            KnockBack(target, 1);
            m_bKnockBack[target] = 0;
        }
        return 1;
    }
    case FightAction::kReturn: return ReturnHome(pos, delta);
    case FightAction::kWaver: return Waver(pos);
    default: return 1;
    }
}

// Moves the target one step, or with restore set puts it back on its standing point and makes the
// next knock-back start outwards.
void FightPlayback::KnockBack(int target, int restore) {
    FighterSlot* s = Slot(target);
    if (!s || !s->HasActor())
        return;
    float x, y;
    if (restore) {
        ScreenPoint(target, &x, &y);
        m_Src.slots->SetActorPosition(target, x, y);
        m_nKnockOutwards = 1;
        return;
    }
    m_Src.slots->GetActorPosition(target, &x, &y);
    const float standing = float(s->m_nScreenX + int(m_Src.scene ? m_Src.scene->GetSceneOffsetX() : 0.0f));
    if (target >= kSideSize) {
        // From a standing x of 300 the target goes out by 10 to 400, then back by 5 until it drops
        // below 350, and rests at 345 until it is restored. The lower half does the same with the
        // signs reversed.
        if (m_nKnockOutwards == 1) {
            x += 10;
            y += 10;
            if (x >= standing + 100)
                m_nKnockOutwards = 0;
        } else if (x >= standing + 50) {
            x -= 5;
            y -= 5;
        }
    } else {
        if (m_nKnockOutwards == 1) {
            x -= 10;
            y -= 10;
            if (x <= standing - 100)
                m_nKnockOutwards = 0;
        } else if (x <= standing - 50) {
            x += 5;
            y += 5;
        }
    }
    m_Src.slots->SetActorPosition(target, x, y);
    // The map object is moved along, or it would stay where the actor stood before.
    if (m_Src.objects && s->m_nDrawEntry >= 0)
        m_Src.objects->SetPosition(s->m_nDrawEntry, int(x), int(y), 1);
}

void FightPlayback::StartPassive(int pos, uint32_t remaining) {
    FightAction* a = Head(pos);
    FighterSlot* s = Slot(pos);
    if (a->phase == FightAction::kBecomeHost) {
        ChangeToHost(pos);
        return;
    }
    if (a->phase == FightAction::kBackToSelf) {
        ChangeBackToSelf(pos);
        return;
    }
    if (a->phase != FightAction::kExecute)
        return;
    float x = 0, y = 0;
    if (!m_Src.slots->GetActorPosition(pos, &x, &y))
        ScreenPoint(pos, &x, &y);
    if (a->hitFlags & 8)
        PlayEffectAt(kExtraEffect, x, y + 3);
    // Both miss results show only their text: no sound, no hit pose.
    if (a->value == 21 || a->value == 23) {
        Float(pos, a->value == 21 ? GAME_TEXT("STR_FIGHT_MISS") : GAME_TEXT("STR_FIGHT_MISS2"), 0);
        return;
    }
    if (a->value == 2)
        PlayEffectAt(a->hitFlags & 2 ? kHeavyEffect : kMissEffect, x, y + 3);
    else if ((a->value == 3 || a->value == 4) && (a->hitFlags & 2))
        PlayEffectAt(kHeavyEffect, x, y + 3);
    if (a->hitFlags & 4)
        Float(pos, GAME_TEXT("STR_FIGHT_IMMU"), 0);
    if (s->m_nKind == FighterSlot::kKindNpc || s->m_nKind == FighterSlot::kKindPet)
        PlayNpcSound(int(s->m_nId & 0xFFFF), 2);
    else
        PlayPlayerSound(-2, s->m_nModel);
    // Only a damage attribute brings on the hit or block pose; an effect without one, after its
    // sound, leaves the pose as it is.
    bool damage = false;
    for (const FightAttribute& e : a->attributes) damage = damage || IsDamageAttribute(e.kind);
    if (!damage)
        return;
    // A block replaces the hit pose and adds its text, but the damage attributes are still applied
    // when the action ends.
    int action = kHitAction;
    if (a->hitFlags & 1) {
        Float(pos, GAME_TEXT("STR_FIGHT_BLOCK"), 0);
        action = kBlockAction;
    }
    m_Src.slots->ChangeActorAction(pos, action);
    SetAnimation(pos, kObjAnimStopAtEnd);
    const int frames = FrameCount(pos) > 0 ? FrameCount(pos) : 1;
    SetFramePeriod(pos, int(remaining / uint32_t(frames) + 1));
}

int FightPlayback::UpdatePassive(int pos) {
    FightAction* a = Head(pos);
    switch (a->phase) {
    case FightAction::kExecute: {
        // The attributes take effect at the action's end, not when the hit pose starts.
        if (int32_t(m_nClock - uint32_t(a->end)) < 0)
            return 0;
        SetRestPose(pos);
        const std::vector<FightAttribute> list = a->attributes;
        ApplyAttributeList(pos, list);
        return 1;
    }
    // The side change was already made by StartPassive; the action only holds the queue until its
    // end.
    case FightAction::kBecomeHost:
    case FightAction::kBackToSelf: return int32_t(m_nClock - uint32_t(a->end)) < 0 ? 0 : 1;
    default: return 1;
    }
}
