// The round's action record turned into the fighters' queues: which
// action lands on whose queue with what code, phase, value and times, the
// rules that span the record (shared hits, spread magic, one point spent
// per fighter), mirroring, what is applied at once, and records that name
// bad positions or end early.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/battle/fighters/FightPositions.h"
#include "client/battle/playback/FightActionDecoder.h"
#include "client/battle/playback/IFightActionScene.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/dialogs/character/CUIEquipDlg.h"
#include "client/dialogs/character/EffectLists.h"
#include "client/dialogs/character/UIEndurance.h"
#include "client/dialogs/common/SceneDialogs.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/shell/net/CKelGameClient.h"
#include "tests/client/battle/fighters/FighterFixture.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/dialogs/common/RecordingSound.h"
#include "ui/dialogs/ItemDescDlg.h"
#include "tools/tabledata/TableWriter.h"
#include "tools/testserver/BattleRecords.h"

namespace {

// The record's times count from the round's beginning. The decoder adds this clock, so an entry at
// 200 is queued at 10200.
constexpr uint32_t kClock = 10000;
constexpr int32_t kOwnId = 7;

// Magic and skill values as the record packs them.
constexpr int32_t Packed(int id, int level) { return id << 16 | level; }
// The id sits in the high 16 bits and the level in the low ones, so this is 65537. What the magic
// does comes from the table rows written in SetUp.
constexpr int32_t kSharedMagic = Packed(1, 1);  // hits everyone at once, costs 3 points
constexpr int32_t kSpreadMagic = Packed(2, 1);  // hits one after another
constexpr int32_t kPlainMagic = Packed(3, 1);
constexpr int32_t kSharedSkill = Packed(1, 1);  // costs 2 points
constexpr int32_t kPlainSkill = Packed(2, 1);
constexpr int32_t kPotion = 500;
constexpr int32_t kPetCard = 501;

// Plays the scene's part for the decoder: it answers with values a test can set and records what
// the decoder asks for.
struct Scene : IFightActionScene {
    bool mirrored = false;
    int own = 12;
    // Differs from kClock so that a cool-down stamp shows which of the two clocks it was taken
    // from.
    uint32_t fightClock = 4321;
    // A start value no round here produces, so a wait of 0 proves that the decoder really set it.
    uint32_t wait = 0xDEAD;
    // Counting the calls tells a round that set its wait from a record that was refused as a
    // whole.
    int waits = 0;
    int shortcutRefreshes = 0;

    bool IsViewMirrored() const override { return mirrored; }
    int GetOwnFightPosition() const override { return own; }
    uint32_t GetPlaybackClock() const override { return kClock; }
    uint32_t GetFightClock() const override { return fightClock; }
    void SetPlaybackWait(uint32_t ms) override {
        wait = ms;
        ++waits;
    }
    void RefreshShortcutList() override { ++shortcutRefreshes; }
};

// The cool-down and the effect list it points at are members of the fixture, so Release has
// nothing to free.
struct FightDialogs : SceneDialogs {
    void Release() override {}
};

struct ItemListener : IChangeListener {
    int changes = 0;
    void OnChanged() override { ++changes; }
    void OnChanged2() override {}
};

// The code selects how the value is read: an item id for 0, a packed magic for 3 and 5, a packed
// skill for 4. Code 2 is a plain attack.
SFightStartEntry StartEntry(uint8_t pos, uint8_t code, int32_t value, int32_t start = 0, int32_t end = 100) {
    SFightStartEntry e;
    e.pos = pos;
    e.code = code;
    e.value = value;
    e.start = start;
    e.end = end;
    return e;
}
// Who moves depends on the kind. In a run to a target the first position is the runner; in a run
// back the first is the target being left and the second the runner, whose queue gets the action.
SFightMoveEntry MoveEntry(uint8_t first, uint8_t second, uint8_t kind, int32_t start = 0, int32_t end = 100) {
    SFightMoveEntry e;
    e.first = first;
    e.second = second;
    e.kind = kind;
    e.start = start;
    e.end = end;
    return e;
}
// An execute entry has no value of its own. The decoder takes it from the actor's start entry in
// the same record, and uses 0 if there is none.
SFightExecuteEntry ExecuteEntry(uint8_t actor, uint8_t target, uint8_t code, int32_t start = 0, int32_t end = 100) {
    SFightExecuteEntry e;
    e.actor = actor;
    e.target = target;
    e.code = code;
    e.start = start;
    e.end = end;
    return e;
}
// The hit becomes the value of an action with code 64 on the queue of the fighter who is struck.
SFightPassiveEntry PassiveEntry(uint8_t pos, uint8_t hit, int32_t start = 0, int32_t end = 100) {
    SFightPassiveEntry e;
    e.pos = pos;
    e.hit = hit;
    e.start = start;
    e.end = end;
    return e;
}
// The times have no defaults because a waver's end decides when its fighter's round begins, and an
// end also counts towards the wait.
SFightStateEntry StateEntry(uint8_t pos, uint8_t kind, int32_t start, int32_t end, uint8_t value = 0) {
    SFightStateEntry e;
    e.pos = pos;
    e.kind = kind;
    e.start = start;
    e.end = end;
    e.value = value;
    return e;
}

// Feeds encoded records to a decoder that works on a real bag, shortcuts, tables and equipment
// dialog. Only the scene, the sound and the random draws are controlled by the test.
class FightActionDecoderTest : public fightertest::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        using tabledata::Row;
        using tabledata::SampleRow;
        // Starting from a sample row keeps the other columns filled, so a case differs only in the
        // columns named here. Skills keep their shared flag in column 18, magics in column 17.
        auto magic = [](int id, const char* spread, const char* points, const char* shared) {
            std::vector<std::string> row = SampleRow("magicLib.csv");
            row[0] = std::to_string(id);
            row[6] = spread;
            row[9] = points;
            row[17] = shared;
            return Row(row);
        };
        auto skill = [](int id, const char* points, const char* shared) {
            std::vector<std::string> row = SampleRow("SkillLib.csv");
            row[0] = std::to_string(id);
            row[9] = points;
            row[18] = shared;
            return Row(row);
        };
        auto item = [](int id, int kind) {
            std::vector<std::string> row = SampleRow("ItemLib.csv");
            row[0] = std::to_string(id);
            row[1] = std::to_string(kind);
            return Row(row);
        };
        // The files have to exist before the load calls below read them. The ids match the
        // constants at the top; others, such as 9 or 40, are left out on purpose and serve as
        // unknown ones.
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "magicLib.csv",
                                          magic(1, "0", "3", "1") + magic(2, "1", "0", "0") + magic(3, "0", "0", "0")));
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "SkillLib.csv", skill(1, "2", "1") + skill(2, "0", "0")));
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "ItemLib.csv", item(kPotion, 1) + item(kPetCard, 2082)));
        ASSERT_EQ(1, tables.LoadStaticMagicLib());
        ASSERT_EQ(1, tables.LoadStaticSkillLib());
        ASSERT_EQ(1, tables.LoadStaticItemLib());

        player.m_Info.m_nId = kOwnId;
        // The item test relies on this size: bag position 25 must lie past the end.
        bag.SetCapacity(20);
        bag.RegisterItemListener(&listener, 0);
        ASSERT_EQ(1, shortcuts.Init(&bag, &skills, &magics));
        dialogs.m_pItemCoolDown = &coolDown;
        // The battle's equipment dialog, whose bag grid follows the bag.
        boxtest::WriteBoxImages(dir());
        sound.Publish();
        ItemDescDlg* desc = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
        equip = mgr().TCreateWindow<CUIEquipDlg>("EquipDlg", 0, 5, 5, 55, 205);
        ASSERT_NE(nullptr, equip);
        equip->m_nSceneKind = SceneDialogs::kFightScene;
        ASSERT_EQ(1, equip->Create(&bag, nullptr, nullptr, nullptr, desc, &mgr(), &client));
        dialogs.m_pEquipDlg = equip;
        dialogs.m_pEffectList = &effects;

        // The decoder gets addresses, not copies. Tests can therefore change scene.own or
        // scene.mirrored after Bind and the next Decode sees it.
        FightActionSources sources;
        sources.slots = &slots;
        sources.scene = &scene;
        sources.tables = &tables;
        sources.player = &player;
        sources.bag = &bag;
        sources.shortcuts = &shortcuts;
        sources.dialogs = &dialogs;
        decoder.Bind(sources);
        // With no draws prepared the source gives 0, so spread magic gets no delay unless a test
        // asks for one.
        decoder.SetRandom([this] { return draws.empty() ? 0u : Next(); });
    }
    void TearDown() override {
        // The listener is declared after the bag and so destroyed before it; without this call the
        // bag would be left with a pointer to a dead object.
        bag.UnregisterItemListener(&listener);
        FighterFixture::TearDown();
    }
    // Taking from the front lets a test read from what is left in draws how many the decoder used.
    // The list must not be empty.
    uint32_t Next() {
        const uint32_t v = draws.front();
        draws.erase(draws.begin());
        return v;
    }
    // Goes through the test server's encoder, so the decoder reads real record bytes. The other
    // overload takes bytes directly, for records that are cut short.
    void Decode(const SKelGPBeginActionG& round) { Decode(testserver::BeginActionRecord(round).bytes); }
    void Decode(const std::string& bytes) {
        decoder.NetEventBeginAction(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    const std::deque<FightAction>& Queue(int pos) { return slots.GetSlot(pos)->m_Actions; }
    // Writes the slot's fields directly, past the bag's own calls, so the listener and the
    // dialog's grid hear nothing of it.
    void FillBag(int pos, int item, int count) {
        SBagSlot* s = bag.GetSlotRecord(pos);
        s->m_nState = 1;
        s->m_nItemId = item;
        s->m_nCount = count;
        s->m_nKind = 1;
    }

    CIDParseTool tables;
    CPlayerData player;
    CPlayerBag bag;
    SkillList skills;
    MagicList magics;
    ShortcutSlots shortcuts;
    ItemListener listener;
    UIItemCoolDown coolDown;
    uitest::RecordingSound sound;
    CKelGameClient client{64, 5, 4096, 4096};
    CUIEquipDlg* equip = nullptr;
    UIEffectList effects;
    FightDialogs dialogs;
    Scene scene;
    FightActionDecoder decoder;
    std::vector<uint32_t> draws;
};

// An empty round is still a round: it sets the wait, once, to 0. Old actions stay, because
// decoding appends and does not clear.
TEST_F(FightActionDecoderTest, AnEmptyRoundSetsTheWaitToZeroAndKeepsTheQueues) {
    slots.GetSlot(3)->m_Actions.push_back(FightAction());
    Decode(SKelGPBeginActionG());
    EXPECT_EQ(1, scene.waits);
    EXPECT_EQ(0u, scene.wait);
    EXPECT_EQ(1u, Queue(3).size());
    for (int pos = 0; pos < kFightPositionCount; ++pos)
        EXPECT_TRUE(pos == 3 || Queue(pos).empty()) << pos;
}

// One attack round: the attacker prepares, runs to its target, strikes and
// runs back; the target is hit; both waver and the view changes hands.
// Each action lands on its fighter's queue, in start order, with times on
// the playback clock.
TEST_F(FightActionDecoderTest, EachEntryQueuesItsActionOnItsFighter) {
    SKelGPBeginActionG round;
    round.starts = {StartEntry(12, 2, 0, 0, 200)};
    // The run back names 7 first and 12 second, yet it lands on the queue of 12, the fighter who
    // runs.
    round.moves = {MoveEntry(12, 7, SFightMoveEntry::kRunTo, 200, 600), MoveEntry(7, 12, SFightMoveEntry::kRunBack, 1200, 1600),
                   MoveEntry(3, 5, SFightMoveEntry::kRunTo, 0, 400),  // no command: an attack
                   MoveEntry(4, 4, SFightMoveEntry::kDefend, 0, 300), MoveEntry(8, 9, SFightMoveEntry::kPlaceholder, 0, 10)};
    SFightExecuteEntry strike = ExecuteEntry(12, 7, 2, 600, 1200);
    strike.attributes = {{2001, 5, 0}, {11802, 1, 2}};
    // One of the two attributes travels in the record's second list; the queued strike must hold
    // both in one list.
    strike.secondAttributes = 1;
    round.executes = {strike};
    SFightPassiveEntry hit = PassiveEntry(7, 3, 700, 1100);
    hit.hitFlags = 2;
    hit.attributes = {{60002, -50, 0}};
    round.passives = {hit};
    round.states = {StateEntry(7, SFightStateEntry::kWaver, 1600, 1900, 4), StateEntry(2, SFightStateEntry::kBecomeHost, 0, 50),
                    StateEntry(2, SFightStateEntry::kBackToSelf, 50, 100),
                    StateEntry(6, 3, 0, 2500)};  // an unknown kind: only its end counts
    Decode(round);

    // The times are written as in the record; check adds kClock to them.
    struct Want {
        int code, phase, value, target, start, end;
    };
    // The size is asserted first because the loop indexes the queue. A failed assertion leaves
    // only this lambda, so the other positions are still checked.
    auto check = [&](int pos, std::vector<Want> want) {
        const std::deque<FightAction>& q = Queue(pos);
        ASSERT_EQ(want.size(), q.size()) << pos;
        for (size_t i = 0; i < want.size(); ++i) {
            const Want& w = want[i];
            const FightAction& a = q[i];
            EXPECT_EQ(w.code, a.code) << pos << "/" << i;
            EXPECT_EQ(w.phase, a.phase) << pos << "/" << i;
            EXPECT_EQ(w.value, a.value) << pos << "/" << i;
            EXPECT_EQ(w.target, a.target) << pos << "/" << i;
            EXPECT_EQ(int32_t(kClock) + w.start, a.start) << pos << "/" << i;
            EXPECT_EQ(int32_t(kClock) + w.end, a.end) << pos << "/" << i;
        }
    };
    // Moves carry -1 as their value. Their code is that of the fighter's start entry, here 2,
    // while the phase tells the steps of the attack apart.
    check(12, {{2, FightAction::kPrepare, 0, 0, 0, 200},
               {2, FightAction::kAdvance, -1, 7, 200, 600},
               {2, FightAction::kExecute, 0, 7, 600, 1200},
               {2, FightAction::kReturn, -1, 12, 1200, 1600}});  // its own place
    // A hit has the fixed code 64 and the waver code 2, though 7 gave no command. Their values
    // come from the hit and from the state entry's value.
    check(7, {{64, FightAction::kExecute, 3, 0, 700, 1100}, {2, FightAction::kWaver, 4, 0, 1600, 1900}});
    check(3, {{2, FightAction::kAdvance, -1, 5, 0, 400}});
    // A defend move has the code 7 whatever the command was, and a placeholder has 0.
    check(4, {{7, FightAction::kAdvance, -1, 4, 0, 300}});
    check(8, {{0, FightAction::kPlaceholder, -1, 9, 0, 10}});
    check(2, {{64, FightAction::kBecomeHost, -1, 0, 0, 50}, {64, FightAction::kBackToSelf, -1, 0, 50, 100}});
    EXPECT_TRUE(Queue(6).empty());

    // Both attribute lists go with the strike, the hit's with the hit.
    const FightAction& s = Queue(12)[2];
    ASSERT_EQ(2u, s.attributes.size());
    EXPECT_EQ(2001, s.attributes[0].kind);
    EXPECT_EQ(11802, s.attributes[1].kind);
    const FightAction& h = Queue(7)[0];
    EXPECT_EQ(2, h.hitFlags);
    ASSERT_EQ(1u, h.attributes.size());
    EXPECT_EQ(-50, h.attributes[0].value);
    // The unknown state kind's end is the round's longest.
    EXPECT_EQ(2500u, scene.wait);
}

// The whole queue is sorted by start, not just the new part: 500 is queued, 700 and 100 arrive,
// and the order becomes 100, 500, 700.
TEST_F(FightActionDecoderTest, ANewRoundAppendsToWhatIsQueuedAndSortsAgain) {
    FightAction later;
    later.start = int32_t(kClock) + 500;
    slots.GetSlot(5)->m_Actions.push_back(later);
    SKelGPBeginActionG round;
    round.passives = {PassiveEntry(5, 2, 700, 800), PassiveEntry(5, 3, 100, 200)};
    Decode(round);
    ASSERT_EQ(3u, Queue(5).size());
    EXPECT_EQ(int32_t(kClock) + 100, Queue(5)[0].start);
    EXPECT_EQ(int32_t(kClock) + 500, Queue(5)[1].start);
    EXPECT_EQ(int32_t(kClock) + 700, Queue(5)[2].start);
}

// An entry naming a fighter outside the battle is logged and left out;
// the rest of the record is still read.
TEST_F(FightActionDecoderTest, AnEntryWithABadPositionIsLoggedAndSkipped) {
    SKelGPBeginActionG round;
    round.starts = {StartEntry(255, 2, 0), StartEntry(20, 2, 0), StartEntry(1, 2, 0)};
    // Both ends of a move are checked, and the message names the bad one: the second entry has a
    // good start but reports 30.
    round.moves = {MoveEntry(255, 1, 0), MoveEntry(1, 30, 0), MoveEntry(1, 2, 0)};
    // For an execute's target 255 is allowed, while 20 is refused, so the last entry must reach
    // the queue of 1. An actor gets no such exception.
    round.executes = {ExecuteEntry(40, 1, 2), ExecuteEntry(1, 20, 2), ExecuteEntry(1, 255, 2)};
    round.passives = {PassiveEntry(255, 2), PassiveEntry(21, 2), PassiveEntry(2, 2)};
    round.states = {StateEntry(255, 0, 0, 10), StateEntry(22, 1, 0, 10)};
    Decode(round);
    const char* texts[] = {
        "::StartAction(pos = 255): Error Fight Pos Detected!",
        "::StartAction(pos = 20): Error Fight Pos Detected!",
        "::MoveAction(pos = 255): Error Fight Start Pos Detected!",
        "::MoveAction(pos = 30): Error Fight Target Pos Detected!",
        "::ExecuteAction(pos = 40): Error Fight Start Pos Detected!",
        "::ExecuteAction(pos = 20): Error Fight Target Pos Detected!",
        "::PassiveAction(pos = 255): Error Fight PassiveActionPos Detected!",
        "::PassiveAction(pos = 21): Error Fight PassiveActionPos Detected!",
    };
    for (const char* text : texts)
        EXPECT_EQ(1, report().count(std::string("clGameFightRender::NetEventBeginAction()") + text)) << text;
    // One start, one move and one execute are left of the eight entries that name position 1 or a
    // bad actor.
    ASSERT_EQ(3u, Queue(1).size());  // the good start, move and execute
    EXPECT_EQ(255, Queue(1)[2].target);
    EXPECT_EQ(1u, Queue(2).size());
}

// Once a magic or skill that hits everyone at once has been cast, every
// later magic or skill of the round only shows its hits.
TEST_F(FightActionDecoderTest, AfterASharedHitLaterMagicAndSkillsCarryNoValue) {
    // Cast i is made by the fighter at 10 + i and starts at 100 * i, so the list's order is also
    // the order in time.
    struct Case {
        const char* why;
        std::vector<std::pair<uint8_t, int32_t>> casts;  // code, value
        std::vector<int32_t> values;
    } cases[] = {
        {"a shared magic", {{3, kSharedMagic}, {3, kPlainMagic}, {4, kPlainSkill}, {2, 9}},
         {kSharedMagic, -1, -1, 9}},
        {"a shared skill", {{4, kSharedSkill}, {3, kSharedMagic}, {4, kSharedSkill}},
         {kSharedSkill, -1, -1}},
        {"nothing shared", {{3, kPlainMagic}, {4, kPlainSkill}, {3, Packed(9, 9)}},
         {kPlainMagic, kPlainSkill, Packed(9, 9)}},
    };
    for (const Case& c : cases) {
        // Decoding appends, so without this the previous case's actions would still fill the
        // queues.
        slots.ResetAll();
        SKelGPBeginActionG round;
        for (size_t i = 0; i < c.casts.size(); ++i) {
            const uint8_t pos = uint8_t(10 + i);
            round.starts.push_back(StartEntry(pos, c.casts[i].first, c.casts[i].second));
            round.executes.push_back(ExecuteEntry(pos, 2, c.casts[i].first, int32_t(100 * i), 1000));
        }
        Decode(round);
        for (size_t i = 0; i < c.values.size(); ++i) {
            // Index 1 is the execute. For the first cast both entries start at 0, so this also
            // needs equal starts to keep the order start entry, then execute.
            ASSERT_EQ(2u, Queue(int(10 + i)).size()) << c.why << " " << i;
            EXPECT_EQ(c.values[i], Queue(int(10 + i))[1].value) << c.why << " " << i;
        }
    }
}

// With four executes each spread magic waits a draw below 1000 / 4 more
// than the one before.
TEST_F(FightActionDecoderTest, SpreadMagicDrawsDelaysThatAddUp) {
    SKelGPBeginActionG round;
    for (uint8_t pos = 10; pos < 13; ++pos) {
        round.starts.push_back(StartEntry(pos, 3, kSpreadMagic));
        round.executes.push_back(ExecuteEntry(pos, 2, 3, 300, 800));
    }
    round.executes.push_back(ExecuteEntry(13, 2, 3, 300, 800));  // no command: value 0, no magic
    // The limit is 1000 / 4 = 250. The draws give 260 % 250 = 10, then 20 and 249, which add up to
    // delays of 10, 30 and 279. The fourth execute is no spread magic, so 77 must remain.
    draws = {260, 20, 249, 77};
    Decode(round);
    EXPECT_EQ(int32_t(kClock) + 300 + 10, Queue(10)[1].start);
    EXPECT_EQ(int32_t(kClock) + 300 + 30, Queue(11)[1].start);
    EXPECT_EQ(int32_t(kClock) + 300 + 279, Queue(12)[1].start);
    EXPECT_EQ(int32_t(kClock) + 300, Queue(13)[0].start);
    EXPECT_EQ(std::vector<uint32_t>{77}, draws);
    // Only the start is delayed; the end stays where the record put it.
    for (int pos = 10; pos < 13; ++pos)
        EXPECT_EQ(int32_t(kClock) + 800, Queue(pos)[1].end);
}

// A fighter's round begins with its first entry starting where its last
// waver ends (0 without one): it leaves its charge, chant or defend pose
// and spends points once: what its magic or skill costs, else one.
TEST_F(FightActionDecoderTest, AFighterSpendsItsPointsOncePerRound) {
    // The rounds are filled in by index below, so a row added or moved here must be matched there.
    struct Case {
        const char* why;
        SKelGPBeginActionG round;
        int points;  // spent by the fighter at 12
        bool begins;
    } cases[] = {
        {"start and execute at its round's beginning", {}, 1, true},
        {"a magic's cost", {}, 3, true},
        {"a skill's cost", {}, 2, true},
        {"a summon's magic cost", {}, 3, true},
        {"an unknown magic", {}, 0, true},
        {"a run to a target", {}, 1, true},
        {"a defend pose spends nothing", {}, 0, false},
        {"after a waver ending at 400", {}, 1, true},
        {"an entry before its waver's end", {}, 0, false},
    };
    cases[0].round.starts = {StartEntry(12, 2, 0, 0)};
    // Two entries start at the round's beginning, but the fighter pays once: 5 goes to 4, not to
    // 3.
    cases[0].round.executes = {ExecuteEntry(12, 3, 2, 0)};
    cases[1].round.starts = {StartEntry(12, 3, kSharedMagic)};
    cases[1].round.executes = {ExecuteEntry(12, 3, 3, 0)};
    cases[2].round.starts = {StartEntry(12, 4, kSharedSkill)};
    cases[3].round.starts = {StartEntry(12, 5, kSharedMagic)};
    // Magic 40 is not in the table. Its cost is 0, yet the round begins and the fighter still
    // leaves its poses.
    cases[4].round.starts = {StartEntry(12, 3, Packed(40, 1))};
    cases[5].round.moves = {MoveEntry(12, 3, SFightMoveEntry::kRunTo, 0), MoveEntry(12, 3, SFightMoveEntry::kRunTo, 0)};
    // A defend move does not begin the round, otherwise the pose would be dropped as soon as it
    // was ordered.
    cases[6].round.moves = {MoveEntry(12, 12, SFightMoveEntry::kDefend, 0)};
    cases[7].round.states = {StateEntry(12, SFightStateEntry::kWaver, 0, 400)};
    // The waver ends at 400, which moves the round's beginning there; an entry at 400 counts. In
    // the last case the entry starts at 0, before that, and changes nothing.
    cases[7].round.starts = {StartEntry(12, 2, 0, 400)};
    cases[7].round.executes = {ExecuteEntry(12, 3, 2, 400)};
    cases[8].round.states = {StateEntry(12, SFightStateEntry::kWaver, 0, 400)};
    cases[8].round.starts = {StartEntry(12, 2, 0, 0)};
    for (const Case& c : cases) {
        FighterSlot* s = slots.GetSlot(12);
        // Decoding changes the fighter at once and not when the action plays, so every case needs
        // these fields set anew.
        s->m_Actions.clear();
        s->m_nPointCounter = 5;
        s->m_btState = FighterSlot::kIntonating;
        s->m_bDefending = 1;
        Decode(c.round);
        EXPECT_EQ(5 - c.points, s->m_nPointCounter) << c.why;
        EXPECT_EQ(c.begins ? FighterSlot::kIdle : FighterSlot::kIntonating, s->m_btState) << c.why;
        EXPECT_EQ(c.begins ? 0 : 1, s->m_bDefending) << c.why;
    }
}

// Mirrored, every position of the record is read on the other side: the
// summon at the server's 2 fills the HP plate of 17 at once, the own
// player's item starts the cool-down from its mirrored position.
TEST_F(FightActionDecoderTest, MirroredPositionsFillThePlatesAndQueuesOfTheOtherSide) {
    scene.mirrored = true;
    // The own position is given as the record counts it, before mirroring. In this test 2 becomes
    // 17, 3 becomes 18, 12 becomes 7 and 16 becomes 1: the remainder by five stays the same.
    scene.own = 3;  // shown at 18
    SKelGPBeginActionG round;
    round.starts = {StartEntry(3, 0, kPotion, 0, 300), StartEntry(12, 5, kSharedMagic)};
    // The target 255 names nobody and must come through mirroring unchanged.
    SFightExecuteEntry call = ExecuteEntry(12, 255, 5, 100, 900);
    FightSummon s;
    s.npcType = 31;
    s.position = 2;
    s.maxHp = 800;
    s.hp = 600;
    FightSummon outside = s;
    // Only this summon is dropped; the good one in the same entry is kept, and the message gives
    // the position as the record had it.
    outside.position = 40;
    call.summons = {s, outside};
    FightNewPet pet;
    pet.position = 16;
    pet.objectId = 5;
    pet.level = 9;
    std::memcpy(pet.name, "cat", 4);
    call.newPets = {pet};
    round.executes = {call};
    Decode(round);

    // The summoning itself starts at 100, but the plate is filled while the record is read. The
    // plate at 2, the position before mirroring, must stay hidden.
    PlayerHpBar* bar = slots.GetHpBar(17);
    EXPECT_EQ(800, bar->m_nMaxHp);
    EXPECT_EQ(600, bar->m_nHp);
    EXPECT_STREQ("0", bar->m_szText);
    EXPECT_EQ(0, bar->m_nValue);
    EXPECT_EQ(1, bar->m_bShown);
    EXPECT_EQ(800, effects.m_Stats[17].m_nWords[0]);
    EXPECT_EQ(600, effects.m_Stats[17].m_nWords[1]);
    EXPECT_EQ(0, slots.GetHpBar(2)->m_bShown);
    EXPECT_TRUE(report().has("summon at 40 dropped"));

    ASSERT_EQ(1u, Queue(18).size());
    ASSERT_EQ(2u, Queue(7).size());
    const FightAction& a = Queue(7)[1];
    EXPECT_EQ(5, a.code);
    EXPECT_EQ(255, a.target);
    ASSERT_EQ(1u, a.summons.size());
    EXPECT_EQ(17, a.summons[0].position);
    EXPECT_EQ(31u, a.summons[0].npcType);
    ASSERT_EQ(1u, a.newPets.size());
    EXPECT_EQ(1, a.newPets[0].position);
    EXPECT_STREQ("cat", a.newPets[0].name);
    EXPECT_EQ(0, a.newPets[0].done);

    // Both ticks hold the fight clock, 4321, and not the playback clock used for the queues.
    EXPECT_EQ(4321u, coolDown.m_nStartTicks[0]);
    EXPECT_EQ(4321u, coolDown.m_nStartTicks[1]);
    EXPECT_EQ(1, coolDown.m_bRunning);
}

// Only the own player's known item that is no pet card starts the
// cool-down.
TEST_F(FightActionDecoderTest, OnlyTheOwnPlayersItemsStartTheCoolDown) {
    // The start entry stays nearly the same from row to row, so each false row fails one
    // condition: the item's kind, its being known, the position, the code, or having an own
    // position at all.
    struct Case {
        const char* why;
        int own;
        SFightStartEntry start;
        bool shows;
    } cases[] = {
        {"an item", 12, StartEntry(12, 0, kPotion), true},
        {"a pet card", 12, StartEntry(12, 0, kPetCard), false},
        {"an unknown item", 12, StartEntry(12, 0, 999), false},
        {"another fighter's item", 12, StartEntry(13, 0, kPotion), false},
        {"an item code 1", 12, StartEntry(12, 1, kPotion), false},
        {"while watching", 255, StartEntry(12, 0, kPotion), false},
    };
    for (const Case& c : cases) {
        // A cool-down started by the row before would otherwise make the next one look started
        // too.
        coolDown.m_bRunning = 0;
        scene.own = c.own;
        SKelGPBeginActionG round;
        round.starts = {c.start};
        Decode(round);
        EXPECT_EQ(c.shows ? 1 : 0, coolDown.m_bRunning) << c.why;
    }
}

// The own player's items are used up as the record is read: a slot left
// empty loses its shortcut, and the bag's views are told.
TEST_F(FightActionDecoderTest, TheOwnPlayersUsedItemsLeaveTheBagAtOnce) {
    slots.GetSlot(12)->m_nId = kOwnId;
    slots.GetSlot(13)->m_nId = 8;
    // The id is 4294967303, whose low 32 bits are 7. The whole 64 bits must be compared, or this
    // NPC's items would be taken from the player's bag.
    slots.GetSlot(14)->m_nId = int64_t(1) << 32 | kOwnId;  // an NPC's id sharing the low word
    FillBag(3, kPotion, 5);
    FillBag(4, kPotion, 2);
    // The last argument is the bag position: shortcut 0 shows position 4, which will be emptied,
    // and shortcut 1 shows position 3, which will not.
    shortcuts.SetSlot(0, SShortcutSlot::kItem, 1, 4);
    shortcuts.SetSlot(1, SShortcutSlot::kItem, 1, 3);
    SKelGPBeginActionG round;
    SFightExecuteEntry own = ExecuteEntry(12, 12, 0);
    // Each pair is a count and a bag position. Position 3 goes from 5 to 3 and position 4 from 2
    // to 0; the last two pairs must change nothing.
    own.items = {{2, 3}, {2, 4}, {1, 9}, {1, 25}};  // 9: nothing there, 25: past the capacity
    SFightExecuteEntry other = ExecuteEntry(13, 13, 0);
    other.items = {{5, 3}};
    SFightExecuteEntry npc = ExecuteEntry(14, 14, 0);
    npc.items = {{5, 3}};
    round.executes = {own, other, npc};
    // FillBag told nobody, so the grid is refreshed by hand. The check below it makes sure the
    // empty text at the end comes from the decoding.
    equip->RefreshBagSlots();
    ASSERT_STREQ("2", equip->m_pBagGrid->m_matrix.GetCell(4)->GetText());
    Decode(round);
    EXPECT_EQ(3, bag.GetSlotCount(3));
    EXPECT_FALSE(bag.IsSlotUsed(4));
    EXPECT_FALSE(shortcuts.IsSet(0));
    EXPECT_TRUE(shortcuts.IsSet(1));
    // Two stacks changed, but the bag's views are told once for the whole record.
    EXPECT_EQ(1, listener.changes);
    EXPECT_STREQ("3", equip->m_pBagGrid->m_matrix.GetCell(3)->GetText());
    EXPECT_STREQ("", equip->m_pBagGrid->m_matrix.GetCell(4)->GetText()) << "emptied";
    EXPECT_EQ(1, scene.shortcutRefreshes);
}

// A record whose counts promise more than it holds plays the whole
// entries before its end and says so.
TEST_F(FightActionDecoderTest, ARecordEndingInsideItsEntriesQueuesTheWholeOnes) {
    SKelGPBeginActionG round;
    round.starts = {StartEntry(12, 2, 0, 0, 300)};
    SFightExecuteEntry strike = ExecuteEntry(12, 7, 2, 300, 900);
    strike.attributes = {{2001, 1, 0}};
    round.executes = {strike};
    round.passives = {PassiveEntry(7, 2, 400, 5000)};
    std::string bytes = testserver::BeginActionRecord(round).bytes;
    // One byte less is enough to lose the entire passive entry; it is not queued with a partly
    // read end.
    bytes.resize(bytes.size() - 1);  // the passive entry is cut
    Decode(bytes);
    EXPECT_EQ(2u, Queue(12).size());
    EXPECT_TRUE(Queue(7).empty());
    // The wait ends with the strike at 900. The cut entry's 5000 must not count.
    EXPECT_EQ(900u, scene.wait);
    // The message gives the size received, after the cut, and appears once.
    EXPECT_EQ(1, report().count("clGameFightRender::NetEventBeginAction(): record of 72 bytes ends inside its entries"));

    // Shorter than the header: nothing changes.
    scene.waits = 0;
    // A record too short for its counts is refused before anything is touched. Unlike an empty
    // round it does not even set the wait, and the queue keeps its two actions.
    Decode(bytes.substr(0, 11));
    EXPECT_EQ(0, scene.waits);
    EXPECT_EQ(2u, Queue(12).size());
    EXPECT_TRUE(report().has("record of 11 bytes has no room for its counts!"));
}

}  // namespace
