// Attribute results: what each kind of {kind, value, extra} changes and
// shows, and the death that follows a list.
#include <cstring>

#include "base/ekReport.h"
#include "client/battle/fighters/FightSetup.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/FightPlayback.h"
#include "client/data/CIDParseTool.h"
#include "client/shell/text/GameString.h"
#include "engine/map/ekObjectMgr.h"

// Maps an attribute kind to its status group, which ApplyAttribute uses as the index into
// m_nAttributeCounters and as the mask bit, or -1 when the kind is no status. Results run from 0
// to 65, so the counter array needs at least 66 entries. The blocks do not overlap, so the order
// of the tests does not matter. Kind 2801 gives (2801 - 2001) / 400 = 2, and 10000 gives 7999 /
// 400 = 19, the last group of the first block.
int StatusGroup(int kind) {
    if (kind >= 2001 && kind <= 2000 + 400 * 20)
        return (kind - 2001) / 400;
    if (kind >= 10001 && kind <= 10000 + 200 * 9)
        return 20 + (kind - 10001) / 200;
    if (kind == 11801)
        return 29;
    if (kind >= 12001 && kind <= 12000 + 200 * 20)
        return 30 + (kind - 12001) / 200;
    if (kind >= 16001 && kind <= 16100)
        return 50;
    // Single kinds a hundred apart: 16101 gives 51 and 16701 gives 57, while 16102 falls through
    // to -1.
    if (kind >= 16101 && kind <= 16701 && (kind - 16101) % 100 == 0)
        return 51 + (kind - 16101) / 100;
    if (kind >= 16901 && kind <= 17000)
        return 58;
    if (kind >= 17001 && kind <= 17100)
        return 59;
    if (kind >= 17101 && kind <= 17500)
        return 60;
    if (kind >= 17501 && kind <= 17900)
        return 61;
    // The single 60000 kinds here and below count as statuses, so ApplyAttribute does not ask
    // KindOf about them: 60005 moves the counter of group 62 and leaves HP alone.
    if ((kind >= 17901 && kind <= 18000) || (kind >= 18101 && kind <= 18200) || kind == 60005 || kind == 60007)
        return 62;
    if ((kind >= 18001 && kind <= 18100) || (kind >= 18201 && kind <= 18300) || kind == 60006 || kind == 60008)
        return 63;
    if ((kind >= 18301 && kind <= 18400) || (kind >= 18501 && kind <= 18600) || kind == 60013 || kind == 60015)
        return 64;
    if ((kind >= 18401 && kind <= 18500) || (kind >= 18601 && kind <= 18700) || kind == 60014 || kind == 60016)
        return 65;
    return -1;
}

// 60002 and 60004 lower HP through KindOf, but 60006 and 60008 belong to group 63 and are counted
// as statuses by ApplyAttribute.
bool IsDamageAttribute(int kind) { return kind == 60002 || kind == 60004 || kind == 60006 || kind == 60008; }

namespace {

// What ApplyAttribute does for a kind outside the status groups. kListed and kListedKeep differ at
// value 0: the first removes the entry, the second leaves it as it is.
enum Effect { kNone, kHpGain, kHpLoss, kManaGain, kManaLoss, kSetHp, kClearAll, kHpZero, kListed, kListedKeep, kIgnored };

Effect KindOf(int kind) {
    if (kind == 60001 || kind == 60003 || (kind >= 18801 && kind <= 18900))
        return kHpGain;
    if (kind == 60002 || kind == 60004)
        return kHpLoss;
    if (kind == 60009 || kind == 60011 || (kind >= 18701 && kind <= 18800))
        return kManaGain;
    if (kind == 60010 || kind == 60012)
        return kManaLoss;
    if (kind == 60021)
        return kSetHp;
    if (kind == 60026)
        return kClearAll;
    if (kind == 60353)
        return kHpZero;
    if (kind >= 61000 && kind <= 61002)
        return kListed;
    if ((kind >= 19001 && kind <= 19100) || (kind >= 19201 && kind <= 19300) || (kind >= 20001 && kind <= 20800) ||
        kind == 60027)
        return kListedKeep;
    // Known kinds that change nothing here; naming them keeps them out of the unknown-kind report.
    if ((kind >= 60017 && kind <= 60020) || kind == 60101 || kind == 60110)
        return kIgnored;
    return kNone;
}

// Takes the sum in 64 bits so that two large 32-bit numbers cannot wrap before the limits apply. A
// maximum below the minimum is raised to it, so a maximum HP of -5 yields 0.
int32_t Clamp(int64_t v, int32_t low, int32_t high) {
    if (high < low)
        high = low;
    return int32_t(v < low ? low : v > high ? high : v);
}

}  // namespace

void FightPlayback::ClearStates(int pos) {
    m_Src.slots->ClearMask(pos);
    // Every group's counter goes with the list, the last two groups too.
    m_Src.slots->ClearAttributePoints(pos);
}

// Without a scene, lists or an entry the level is 0. The catch tests in ApplyAttribute then can
// clear m_bCaught but not set it.
int FightPlayback::TargetListLevel(int pos) const {
    const FightTargetLists* lists = m_Src.scene ? m_Src.scene->GetTargetLists() : nullptr;
    const FighterNameEntry* e = lists ? lists->FindC(pos) : nullptr;
    return e ? e->level : 0;
}

// Applies the entries in order and checks for death after the last one, so a later gain can still
// save the fighter: HP 10 with a loss of 30 and a gain of 40 goes to -20, then to 20.
void FightPlayback::ApplyAttributeList(int pos, const std::vector<FightAttribute>& list) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    const bool own = IsOwnPlayer(pos);
    for (const FightAttribute& a : list) {
        // For a value of 0 or more the entry is applied before the scene's properties. For a
        // negative one the scene is told first, while the entry is still in the slot's list.
        if (a.value >= 0) {
            ApplyAttribute(a.kind, a.value, a.extra, pos);
            // The scene keeps status properties for the player's own fighter, so others skip this
            // call.
            if (own && m_Src.scene)
                m_Src.scene->ApplyStatusProperties(a.kind, pos, a.value);
        } else if (s->m_bDown != 1) {
            if (own && m_Src.scene)
                m_Src.scene->ApplyStatusProperties(a.kind, pos, a.value);
            ApplyAttribute(a.kind, a.value, a.extra, pos);
        }
        // ApplyAttribute has refreshed already, but for values of 0 or more the properties changed
        // after that, so the refresh is repeated.
        if (m_Src.scene) {
            m_Src.scene->RefreshEffectLists();
            if (IsOwnPet(pos))
                m_Src.scene->RefreshPetProperty(pos);
        }
    }
    // m_bDown keeps a fighter who is already down from dying a second time.
    if (s->m_nHp <= 0 && s->m_bDown != 1 && s->HasActor())
        Die(pos);
}

// Needs a valid position, since the slot is used untested; ApplyAttributeList has checked it.
void FightPlayback::Die(int pos) {
    FighterSlot* s = Slot(pos);
    if (s->m_nKind == FighterSlot::kKindNpc || s->m_nKind == FighterSlot::kKindPet)
        PlayNpcSound(int(s->m_nId & 0xFFFF), 2);
    else
        PlayPlayerSound(-3, s->m_nModel);
    s->m_bDown = 1;
    if (m_Src.scene) {
        m_Src.scene->OnFighterGone(pos);
        m_Src.scene->RefreshEffectLists();
    }
    ClearStates(pos);
    s->m_btState = FighterSlot::kIdle;
    m_Src.slots->ChangeActorAction(pos, kDownAction);
    // The falling action must stay on its last frame; kSetHp switches the animation back to
    // looping.
    SetAnimation(pos, kObjAnimStopAtEnd);
    s->m_nPointCounter = 0;
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(pos)) {
        std::strcpy(bar->m_szText, "0");
        bar->m_nValue = 0;
    }
    if (m_Src.scene)
        m_Src.scene->SetFighterStat(pos, 3, 0);
}

// Changes up to three copies of the same number: the own player's or pet's vitals, the slot and
// the HP bar, and tells the scene. Status kinds go by their group's counter, the rest by KindOf.
void FightPlayback::ApplyAttribute(int kind, int value, int extra, int pos) {
    FighterSlot* s = Slot(pos);
    if (!s)
        return;
    IFightPlaybackScene* scene = m_Src.scene;
    const bool own = IsOwnPlayer(pos);
    const bool pet = !own && IsOwnPet(pos);
    FightVitals v;
    const bool mine = (own || pet) && OwnVitals(pet, &v);
    PlayerHpBar* bar = m_Src.slots->GetHpBar(pos);
    const int group = StatusGroup(kind);
    if (group >= 0) {
        int32_t& counter = s->m_nAttributeCounters[group];
        if (value >= 1) {
            // The counter holds how many entries of the group are active, and the mask bit follows
            // its first and last. With 2001 and 2002 both on, group 0 counts 2, and removing one
            // leaves the bit set.
            if (counter++ == 0)
                m_Src.slots->SetMaskBit(group, pos);
            m_Src.slots->AddAttributePoint(pos, uint32_t(kind), uint32_t(value), uint32_t(extra));
        } else if (value == 0) {
            Float(pos, GAME_TEXT("STR_FIGHT_RESIST"), 0);
        } else {
            if (counter-- == 1)
                m_Src.slots->ClearMaskBit(group, pos);
            m_Src.slots->RemoveAttributePoint(pos, uint32_t(kind));
        }
    } else {
        switch (KindOf(kind)) {
        case kHpGain:
            if (value < 0)
                break;
            if (mine) {
                *v.hp = Clamp(int64_t(*v.hp) + value, 0, *v.maxHp);
                scene->OnOwnVitalsChanged(pet);
            }
            FloatNumber(pos, '+', value, 0);
            s->m_nHp = Clamp(int64_t(s->m_nHp) + value, 0, s->m_nMaxHp);
            // A catchable NPC stops being marked once HP reaches one and a half times the listed
            // level: at level 20, HP 30 gives 60 >= 60 and clears the mark. kHpLoss tests the
            // opposite, so HP 29 (58 < 60) sets it.
            if (s->m_nKind == FighterSlot::kKindNpc && bar && bar->m_bCatchSign &&
                2 * int64_t(s->m_nHp) >= 3 * int64_t(TargetListLevel(pos)))
                bar->m_bCaught = 0;
            if (bar)
                bar->m_nHp = s->m_nHp;
            if (scene)
                scene->SetFighterStat(pos, 1, s->m_nHp);
            break;
        case kHpLoss:
            if (value < 0)
                break;
            if (mine) {
                *v.hp = int32_t(int64_t(*v.hp) - value);
                if (*v.hp < 1) {
                    scene->EnableCommands(pet, false);
                    if (!pet && scene->CanPetActForPlayer())
                        scene->ShowPetForPlayer();
                }
                scene->OnOwnVitalsChanged(pet);
            }
            FloatNumber(pos, '-', value, 0);
            s->m_nHp = int32_t(int64_t(s->m_nHp) - value);
            if (s->m_nKind == FighterSlot::kKindNpc && bar && bar->m_bCatchSign && s->m_nHp > 0 &&
                3 * int64_t(TargetListLevel(pos)) > 2 * int64_t(s->m_nHp))
                bar->m_bCaught = 1;
            if (bar)
                bar->m_nHp = s->m_nHp;
            if (scene)
                scene->SetFighterStat(pos, 1, s->m_nHp);
            break;
        case kManaGain:
            if (value < 0)
                break;
            if (mine) {
                *v.mana = Clamp(int64_t(*v.mana) + value, 0, *v.maxMana);
                scene->OnOwnVitalsChanged(pet);
            }
            if (s->m_nKind != FighterSlot::kKindNpc)
                FloatNumber(pos, '+', value, 1);
            break;
        case kManaLoss:
            if (value < 0)
                break;
            if (mine) {
                *v.mana = Clamp(int64_t(*v.mana) - value, 0, *v.maxMana);
                scene->OnOwnVitalsChanged(pet);
            }
            FloatNumber(pos, '-', value, 1);
            break;
        case kSetHp:
            if (value < 0)
                break;
            if (mine) {
                if (value >= 1)
                    scene->EnableCommands(pet, true);
                *v.hp = Clamp(value, 0, *v.maxHp);
                scene->OnOwnVitalsChanged(pet);
            }
            s->m_nHp = Clamp(value, 0, s->m_nMaxHp);
            if (bar) {
                bar->m_nHp = s->m_nHp;
                bar->m_bShown = 1;
            }
            if (scene)
                scene->SetFighterStat(pos, 1, s->m_nHp);
            // The fighter stands again, so negative entries later in the list apply once more. A
            // value of 0 leaves HP at 0, and the check at the end of the list then runs Die.
            s->m_bDown = 0;
            SetRestPose(pos);
            SetAnimation(pos, kObjAnimLoop);
            // Die cleared the slot's mask, so the bits that come from the five items are put back;
            // -1 marks an empty place.
            if (const CIDParseTool* tables = m_Src.tables)
                for (int i = 0; i < 5; ++i)
                    if (s->m_nItems[i] != -1)
                        m_Src.slots->OrMask(pos, tables->GetItemMask1(s->m_nItems[i]),
                                            tables->GetItemMask2(s->m_nItems[i]));
            break;
        case kClearAll: ClearStates(pos); break;
        // Leaves the fall itself to the check at the end of ApplyAttributeList. Here the vitals
        // are zeroed for the own player, not for the pet.
        case kHpZero:
            if (own && mine) {
                *v.hp = 0;
                scene->OnOwnVitalsChanged(false);
            }
            s->m_nHp = 0;
            if (bar)
                bar->m_nHp = 0;
            if (scene) {
                scene->SetFighterStat(pos, 0, s->m_nMaxHp);
                scene->SetFighterStat(pos, 1, 0);
            }
            break;
        case kListed:
            if (value >= 1)
                m_Src.slots->AddAttributePoint(pos, uint32_t(kind), uint32_t(value), uint32_t(extra));
            else
                m_Src.slots->RemoveAttributePoint(pos, uint32_t(kind));
            break;
        case kListedKeep:
            if (value >= 1)
                m_Src.slots->AddAttributePoint(pos, uint32_t(kind), uint32_t(value), uint32_t(extra));
            else if (value < 0)
                m_Src.slots->RemoveAttributePoint(pos, uint32_t(kind));
            break;
        case kIgnored: break;
        case kNone: ekReport(50, "未知属性%u", unsigned(kind)); break;
        }
    }
    if (scene) {
        scene->RefreshEffectLists();
        if (IsOwnPet(pos))
            scene->RefreshPetProperty(pos);
    }
}
