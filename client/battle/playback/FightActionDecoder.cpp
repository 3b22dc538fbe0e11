/*
 * Walks the five entry lists of one parsed record and appends a FightAction for the fighters they
 * name, with a Round carrying what one list leaves for the next. The waver ends are collected
 * first, because the other lists compare their start times with them. The start entries then fix
 * each fighter's chosen code and value, which moves, executes and wavers read, so they must be
 * queued before those. Positions are turned into display positions before use, and queued times
 * are shifted to the playback clock, while the wait is measured in the record's own times.
 */
#include "client/battle/playback/FightActionDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/ekReport.h"
#include "client/battle/fighters/FightPositions.h"
#include "client/battle/fighters/FighterSlotTable.h"
#include "client/battle/playback/IFightActionScene.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/ShortcutSlots.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/PlayerHpBar.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/common/SceneDialogs.h"

// What the record's entries leave for the later ones, by display position.
struct FightActionDecoder::Round {
    // Taken once per record, so that all its entries are mirrored alike.
    bool mirrored = false;
    uint32_t clock = 0;
    int own = -1;  // the own player's display position
    // The header's count, not the number of entries read. It is at least 1 whenever an execute
    // entry exists, so it can divide the spread time.
    uint8_t executes = 0;
    // A fighter without a command of its own counts as attacking.
    uint8_t chosenCode[kFightPositionCount];
    // Stays 0 for a fighter without a start entry; an execute by that fighter then looks up id 0,
    // level 0.
    int32_t chosenValue[kFightPositionCount] = {};
    // The end of the fighter's last waver: its new round begins there.
    int32_t stateEnd[kFightPositionCount] = {};
    // Set once the fighter's point counter was charged, since start, move and execute entries can
    // all begin the same round.
    bool spent[kFightPositionCount] = {};
    // Record times, so negative ends leave the wait at 0.
    int32_t longest = 0;
    // One magic or skill already hits for the rest of the round's casts.
    bool sharedHit = false;
    // Grows with each spread magic of the record, so a later cast gets at least the delay of the
    // one before.
    uint32_t delay = 0;

    Round() { std::fill(std::begin(chosenCode), std::end(chosenCode), uint8_t(kFightAttack)); }
    // Passes the "no position" value through unmirrored, because an execute entry may lack a
    // target. Other values are not checked here; callers test the result with IsFightPosition.
    int Display(uint8_t pos) const { return pos == kNoFightPos ? kNoFightPos : MirrorFightPosition(pos, mirrored); }
    // Added as unsigned, so a clock past the signed range wraps instead of overflowing; the
    // playback compares times by their signed difference.
    int32_t Clock(int32_t t) const { return int32_t(uint32_t(t) + clock); }
    void Count(int32_t end) { longest = std::max(longest, end); }
};

namespace {

// Clamps to the int32 range: 2147483647 less a cost of -1 stays 2147483647 instead of turning
// negative.
int32_t Saturated(int64_t v) {
    return int32_t(std::min<int64_t>(std::max<int64_t>(v, std::numeric_limits<int32_t>::min()),
                                     std::numeric_limits<int32_t>::max()));
}

// A packed magic or skill value: id x 65536 + level.
int PackedId(int32_t value) { return int(uint32_t(value) >> 16); }
// 196610 is 3 x 65536 + 2, so it unpacks to id 3 and level 2. Going through unsigned keeps ids of
// 32768 and above positive.
int PackedLevel(int32_t value) { return int(uint32_t(value) & 0xFFFFu); }

FightAction MakeAction(uint8_t target, int32_t code, int32_t phase, int32_t value, int32_t start, int32_t end) {
    FightAction a;
    a.target = target;
    a.code = code;
    a.phase = phase;
    a.value = value;
    a.start = start;
    a.end = end;
    return a;
}

uint32_t StdRandom() { return uint32_t(std::rand()); }

}  // namespace

FightActionDecoder::FightActionDecoder() : m_Random(StdRandom) {}

void FightActionDecoder::NetEventBeginAction(const unsigned char* record, size_t size) {
    // Slots and scene are used without further checks below, so nothing is decoded before both are
    // bound.
    if (!m_Src.slots || !m_Src.scene)
        return;
    SKelGPBeginActionG packet;
    if (!ReadBeginAction(record, size, &packet)) {
        ekReport(100, "clGameFightRender::NetEventBeginAction(): record of %u bytes has no room for its counts!",
                 unsigned(size));
        return;
    }
    // Only reported: the whole entries in front of the cut are still queued.
    if (!packet.complete)
        ekReport(100,
                 "clGameFightRender::NetEventBeginAction(): record of %u bytes ends inside its entries "
                 "(%u start, %u move, %u execute, %u passive, %u state); entries from byte %u on are dropped!",
                 unsigned(size), packet.counts[0], packet.counts[1], packet.counts[2], packet.counts[3],
                 packet.counts[4], unsigned(packet.used));

    Round round;
    round.mirrored = m_Src.scene->IsViewMirrored();
    round.clock = m_Src.scene->GetPlaybackClock();
    const int own = m_Src.scene->GetOwnFightPosition();
    // An own position outside the battle becomes -1, which equals no checked position, so no start
    // entry sets off the item cool-down.
    round.own = IsFightPosition(own) ? MirrorFightPosition(own, round.mirrored) : -1;
    round.executes = packet.counts[SKelGPBeginActionG::kExecute];

    // The state entries stand last in the record, but their waver ends decide which start, move or
    // execute entry opens a fighter's round. If a fighter has several wavers, the last one listed
    // counts.
    for (const SFightStateEntry& e : packet.states) {
        const int pos = round.Display(e.pos);
        if (e.kind == SFightStateEntry::kWaver && IsFightPosition(pos)) {
            round.stateEnd[pos] = e.end;
            round.Count(e.end);
        }
    }
    QueueStarts(packet, round);
    QueueMoves(packet, round);
    QueueExecutes(packet, round);
    QueuePassives(packet, round);
    QueueStates(packet, round);
    // The lists were appended kind by kind, so a queue may hold an execute behind a later move
    // until it is sorted.
    m_Src.slots->SortActionQueues();
    // A length of time rather than a clock time; longest starts at 0 and only grows, so the cast
    // cannot turn a negative end into a huge wait.
    m_Src.scene->SetPlaybackWait(uint32_t(round.longest));
}

// Besides queuing the prepare phase, records the chosen code and value under the display position.
// A second entry for the same fighter replaces the first one's choice.
void FightActionDecoder::QueueStarts(const SKelGPBeginActionG& packet, Round& round) {
    for (const SFightStartEntry& e : packet.starts) {
        const int pos = round.Display(e.pos);
        if (!IsFightPosition(pos)) {
            ekReport(100, "clGameFightRender::NetEventBeginAction()::StartAction(pos = %d): Error Fight Pos Detected!",
                     pos);
            continue;
        }
        round.chosenCode[pos] = e.code;
        round.chosenValue[pos] = e.value;
        // Only code 0 of the own player starts the cool-down; kFightUseItem2 does not.
        if (e.code == kFightUseItem && pos == round.own)
            StartItemCoolDown(e.value);
        round.Count(e.end);
        m_Src.slots->GetSlot(pos)->m_Actions.push_back(
            MakeAction(0, e.code, FightAction::kPrepare, e.value, round.Clock(e.start), round.Clock(e.end)));
        // A fighter whose waver ends at 800 begins its round with the entry starting at 800, not
        // with one at 900. Without a waver stateEnd is 0, so an entry starting at 0 begins it.
        if (e.start == round.stateEnd[pos])
            BeginRound(round, pos, PointCost(e.code, e.value));
    }
}

// Queues each run under the code chosen in QueueStarts, so that the playback treats it as a phase
// of that attack, magic or other command.
void FightActionDecoder::QueueMoves(const SKelGPBeginActionG& packet, Round& round) {
    for (const SFightMoveEntry& e : packet.moves) {
        const int first = round.Display(e.first);
        const int second = round.Display(e.second);
        if (!IsFightPosition(first)) {
            ekReport(100,
                     "clGameFightRender::NetEventBeginAction()::MoveAction(pos = %d): Error Fight Start Pos Detected!",
                     first);
            continue;
        }
        if (!IsFightPosition(second)) {
            ekReport(100,
                     "clGameFightRender::NetEventBeginAction()::MoveAction(pos = %d): Error Fight Target Pos Detected!",
                     second);
            continue;
        }
        // Any kind the switch does not name keeps this form, code 0 in the placeholder phase, and
        // still takes its time on the mover's queue.
        FightAction a = MakeAction(uint8_t(second), 0, FightAction::kPlaceholder, -1, round.Clock(e.start),
                                   round.Clock(e.end));
        int owner = first;
        switch (e.kind) {
        case SFightMoveEntry::kRunTo:
            a.code = round.chosenCode[first];
            a.phase = FightAction::kAdvance;
            break;
        // The fighter going back is the entry's second one, so the action takes that fighter's
        // code and goes on its queue.
        case SFightMoveEntry::kRunBack:
            a.code = round.chosenCode[second];
            a.phase = FightAction::kReturn;
            owner = second;
            break;
        case SFightMoveEntry::kDefend:
            a.code = kFightDefend;
            a.phase = FightAction::kAdvance;
            break;
        default: break;
        }
        round.Count(e.end);
        // Covers a fighter whose chosen command is defend as well as the defend kind. BeginRound
        // would clear its defending flag, so such a move must not begin the round.
        const bool defends = a.code == kFightDefend;
        m_Src.slots->GetSlot(owner)->m_Actions.push_back(std::move(a));
        if (e.start == round.stateEnd[first] && !defends)
            BeginRound(round, first, 1);
    }
}

// Takes the packet as changeable because starts are delayed and attribute lists are moved out of
// the entries.
void FightActionDecoder::QueueExecutes(SKelGPBeginActionG& packet, Round& round) {
    for (SFightExecuteEntry& e : packet.executes) {
        const int actor = round.Display(e.actor);
        const int target = round.Display(e.target);
        if (!IsFightPosition(actor)) {
            ekReport(100,
                     "clGameFightRender::NetEventBeginAction()::ExecuteAction(pos = %d): Error Fight Start Pos Detected!",
                     actor);
            continue;
        }
        if (target != kNoFightPos && !IsFightPosition(target)) {
            ekReport(100,
                     "clGameFightRender::NetEventBeginAction()::ExecuteAction(pos = %d): Error Fight Target Pos "
                     "Detected!",
                     target);
            continue;
        }
        // The times stay 0 here and are filled in below, once a spread magic's delay is known.
        FightAction a = MakeAction(uint8_t(target), e.code, FightAction::kExecute, round.chosenValue[actor], 0, 0);
        // Tested before any delay is added, since a shifted start would no longer equal the
        // waver's end. The cost of 1 applies only if no earlier entry charged the fighter.
        if (e.start == round.stateEnd[actor])
            BeginRound(round, actor, 1);

        const CIDParseTool* tables = m_Src.tables;
        // The first magic with value18 of 1, or skill with value19 of 1, keeps its value and sets
        // sharedHit. Later casts of either kind in this record are queued with -1 instead. The
        // order of the entries therefore matters.
        if (e.code == kFightMagic) {
            const SMagicInfo* magic = round.sharedHit || !tables
                                          ? nullptr
                                          : tables->GetMagicInfo(PackedId(a.value), PackedLevel(a.value));
            if (round.sharedHit) {
                a.value = -1;
            } else if (magic && magic->value18 == 1) {
                round.sharedHit = true;
            } else if (magic && magic->value7 != 0) {
                // The hits of a spread magic follow one another.
                round.delay += m_Random() % (kSpreadMs / round.executes);
                // With 4 execute entries each draw lies below 250: draws of 100 and 200 delay the
                // first spread cast by 100 and the second by 300. The count is at most 255, so the
                // divisor is never below 3. The end stays as sent.
                e.start = int32_t(uint32_t(e.start) + round.delay);
            }
        } else if (e.code == kFightSkill) {
            if (round.sharedHit) {
                a.value = -1;
            } else if (tables) {
                const SSkillInfo* skill = tables->GetSkillInfo(PackedId(a.value), PackedLevel(a.value));
                if (skill && skill->value19 == 1)
                    round.sharedHit = true;
            }
        }
        round.Count(e.end);
        a.start = round.Clock(e.start);
        a.end = round.Clock(e.end);
        ekReport(1, "播放执行动作时间长度: %d", int32_t(uint32_t(e.end) - uint32_t(e.start)));

        // Only the own player's bag is kept here, so other fighters' used items are passed over.
        if (IsOwnPlayer(actor))
            UseUpItems(e);
        // Moved rather than copied; the entry's own list must not be read after this.
        a.attributes = std::move(e.attributes);
        for (const FightSummon& s : e.summons) {
            FightSummon summon = s;
            // Mirrored before both uses, so the HP plate and the queued summon agree on the
            // position.
            summon.position = uint8_t(round.Display(s.position));
            if (!IsFightPosition(summon.position)) {
                ekReport(100, "clGameFightRender::NetEventBeginAction()::ExecuteAction(): summon at %d dropped!",
                         summon.position);
                continue;
            }
            ShowSummons(summon);
            a.summons.push_back(summon);
        }
        for (const FightNewPet& p : e.newPets) {
            FightNewPet pet = p;
            pet.position = uint8_t(round.Display(p.position));
            pet.done = 0;
            if (!IsFightPosition(pet.position)) {
                ekReport(100, "clGameFightRender::NetEventBeginAction()::ExecuteAction(): new pet at %d dropped!",
                         pet.position);
                continue;
            }
            a.newPets.push_back(pet);
        }
        m_Src.slots->GetSlot(actor)->m_Actions.push_back(std::move(a));
    }
}

// Queues received effects under the passive code, with the hit result as the action's value;
// StartPassive picks text, effect and pose by it.
void FightActionDecoder::QueuePassives(const SKelGPBeginActionG& packet, Round& round) {
    for (const SFightPassiveEntry& e : packet.passives) {
        const int pos = round.Display(e.pos);
        if (!IsFightPosition(pos)) {
            ekReport(100,
                     "clGameFightRender::NetEventBeginAction()::PassiveAction(pos = %d): Error Fight PassiveActionPos "
                     "Detected!",
                     pos);
            continue;
        }
        FightAction a = MakeAction(0, kFightPassive, FightAction::kExecute, e.hit, round.Clock(e.start), round.Clock(e.end));
        a.hitFlags = e.hitFlags;
        a.attributes = e.attributes;
        round.Count(e.end);
        m_Src.slots->GetSlot(pos)->m_Actions.push_back(std::move(a));
    }
}

void FightActionDecoder::QueueStates(const SKelGPBeginActionG& packet, Round& round) {
    for (const SFightStateEntry& e : packet.states) {
        // Counted before the checks below, so a state that is not queued still lengthens the wait.
        round.Count(e.end);
        const int pos = round.Display(e.pos);
        if (!IsFightPosition(pos))
            continue;
        // The passive code serves the two side changes, which StartPassive and UpdatePassive tell
        // apart by phase.
        FightAction a = MakeAction(0, kFightPassive, 0, -1, round.Clock(e.start), round.Clock(e.end));
        switch (e.kind) {
        case SFightStateEntry::kWaver:
            // A waver takes the fighter's chosen code instead, so it runs as a phase of that
            // command; for an attack UpdateAttack turns it over to Waver.
            a.code = round.chosenCode[pos];
            a.phase = FightAction::kWaver;
            a.value = e.value;
            break;
        case SFightStateEntry::kBecomeHost: a.phase = FightAction::kBecomeHost; break;
        case SFightStateEntry::kBackToSelf: a.phase = FightAction::kBackToSelf; break;
        default: continue;
        }
        m_Src.slots->GetSlot(pos)->m_Actions.push_back(std::move(a));
    }
}

// The pose is reset on each call, the points are taken on the first one only. QueueStarts runs
// first, so a start entry's real cost wins over the flat 1 of moves and executes.
void FightActionDecoder::BeginRound(Round& round, int pos, int32_t points) {
    FighterSlot* slot = m_Src.slots->GetSlot(pos);
    slot->m_btState = FighterSlot::kIdle;
    slot->m_bDefending = 0;
    if (round.spent[pos])
        return;
    round.spent[pos] = true;
    // Subtracted in 64 bits, because a cost from the tables could otherwise overflow the counter.
    slot->m_nPointCounter = Saturated(int64_t(slot->m_nPointCounter) - points);
}

// Ordinary commands cost 1; magic, skill and summon cost what their table row says, a summon being
// looked up among the magics. Without tables or a matching row the cost is 0.
int32_t FightActionDecoder::PointCost(uint8_t code, int32_t value) const {
    if (code != kFightMagic && code != kFightSkill && code != kFightSummon)
        return 1;
    if (!m_Src.tables)
        return 0;
    if (code == kFightSkill) {
        const SSkillInfo* skill = m_Src.tables->GetSkillInfo(PackedId(value), PackedLevel(value));
        return skill ? skill->storePoints : 0;
    }
    const SMagicInfo* magic = m_Src.tables->GetMagicInfo(PackedId(value), PackedLevel(value));
    return magic ? magic->storePoints : 0;
}

void FightActionDecoder::StartItemCoolDown(int32_t itemId) {
    UIItemCoolDown* coolDown = m_Src.dialogs ? m_Src.dialogs->m_pItemCoolDown : nullptr;
    const SItemInfo* item = m_Src.tables ? m_Src.tables->GetItemInfo(itemId) : nullptr;
    // Items of the card kind start no cool-down.
    if (!coolDown || !item || item->kind == kCardItemKind)
        return;
    coolDown->m_nStartTicks[0] = coolDown->m_nStartTicks[1] = m_Src.scene->GetFightClock();
    coolDown->UpdateTip();
    UIItemCoolDown::Show(coolDown, 1);
}

bool FightActionDecoder::IsOwnPlayer(int pos) const {
    const FighterSlot* slot = m_Src.slots->GetSlot(pos);
    // The player data keeps the low word of the id; a player's high word is 0.
    return m_Src.player && slot->m_nId == int64_t(uint32_t(m_Src.player->m_Info.m_nId));
}

// Takes the used counts off the bag first and refreshes the views once afterwards, so they show
// the final counts.
void FightActionDecoder::UseUpItems(const SFightExecuteEntry& entry) {
    CPlayerBag* bag = m_Src.bag;
    if (!bag)
        return;
    for (const SFightUsedItem& item : entry.items) {
        // A position that is already empty is skipped, so its count cannot be lowered.
        if (!bag->IsSlotUsed(item.bagPos))
            continue;
        bag->AddSlotCount(item.bagPos, -int(item.count));
        if (m_Src.shortcuts)
            m_Src.shortcuts->RemoveItemShortcuts(item.bagPos);
    }
    bag->NotifyItemChanged();
    if (m_Src.dialogs && m_Src.dialogs->m_pEquipDlg)
        m_Src.dialogs->m_pEquipDlg->RefreshBagSlots();
    m_Src.scene->RefreshShortcutList();
}

// Runs while the record is decoded, ahead of the queued summon action; the position must already
// be a checked display position.
void FightActionDecoder::ShowSummons(const FightSummon& summon) {
    // The plate and the effect list are independent: either may be missing and the other is still
    // filled.
    if (PlayerHpBar* bar = m_Src.slots->GetHpBar(summon.position)) {
        bar->m_nMaxHp = summon.maxHp;
        bar->m_nHp = summon.hp;
        std::strcpy(bar->m_szText, "0");
        bar->m_nValue = 0;
        bar->m_bShown = 1;
    }
    if (UIEffectList* effects = m_Src.dialogs ? m_Src.dialogs->m_pEffectList : nullptr) {
        effects->SetFighterStat0(summon.position, summon.maxHp);
        effects->SetFighterStat1(summon.position, summon.hp);
    }
}
