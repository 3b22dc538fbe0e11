// What the actions show and change: attribute results, attacks and hits,
// summons, escapes, pet changes and the point counter.
#include <gtest/gtest.h>

#include <cstring>

#include "client/battle/fighters/FighterCreation.h"
#include "client/battle/playback/FightActionCode.h"
#include "client/data/CIDParseTool.h"
#include "client/world/GameAfloat.h"
#include "engine/magic/ekMagicObj.h"
#include "engine/map/ekObjectMgr.h"
#include "tests/client/battle/playback/PlaybackFixture.h"
#include "tools/tabledata/TableWriter.h"

namespace {

using playbacktest::PlaybackFixture;

// Drives the playback with hand-built attribute lists and queued actions, then checks what ends up
// in the fighter slots, the actors, the floating texts, the effects and the recording scene. Some
// tests call the playback directly and see the result at once. Others queue an action on a slot
// and run frames, because a queued action only moves on as frames add up to its start and end in
// milliseconds. Fighters have to be placed first, since the playback and the checks both work on
// the fixture's one slot table.
class FightResultsTest : public PlaybackFixture {
protected:
    using List = std::vector<FightAttribute>;
};

// The group's counter goes 2, 1, 0 while its effect bit stays set until the counter is back at 0.
// Dropping the bit on the first removal would hide the poison that still runs.
TEST_F(FightResultsTest, TwoPoisonsOfOneGroupShareItsBit) {
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    playback.ApplyAttributeList(12, List{{2001, 1, 0}, {2005, 1, 0}});
    EXPECT_EQ(1u, Slot(12).m_Effects.low & 1);
    EXPECT_EQ(2, Slot(12).m_nAttributeCounters[0]);
    playback.ApplyAttributeList(12, List{{2001, -1, 0}});
    EXPECT_EQ(1u, Slot(12).m_Effects.low & 1);
    playback.ApplyAttributeList(12, List{{2005, -1, 0}});
    EXPECT_EQ(0u, Slot(12).m_Effects.low & 1);
    EXPECT_EQ(0, Slot(12).m_nAttributeCounters[0]);
}

TEST_F(FightResultsTest, StatusGroupsAndUnknownKinds) {
    // Low kinds take 400 numbers to a group: (2400 - 2001) / 400 is 0, (2401 - 2001) / 400 is 1
    // and (10001 - 2001) / 400 is 20. Higher kinds break the pattern: 11801 would give 24 but
    // belongs to 29. Two distant kinds may share a group, as 18601 and 60016 do, and -1 means no
    // group.
    const struct {
        int kind, group;
    } cases[] = {{2001, 0}, {2400, 0}, {2401, 1}, {10001, 20}, {11801, 29}, {11802, -1}, {12001, 30},
                 {16101, 51}, {16150, -1}, {16701, 57}, {60005, 62}, {60008, 63}, {18601, 65}, {60016, 65}};
    for (const auto& c : cases) EXPECT_EQ(c.group, StatusGroup(c.kind)) << c.kind;
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    playback.ApplyAttribute(11802, 5, 0, 12);
    EXPECT_TRUE(report().has("未知属性11802"));
    EXPECT_EQ(100, Slot(12).m_nHp);
}

TEST_F(FightResultsTest, NumbersFloatAboveTheFighter) {
    Wolf(1, FighterSlot::kKindPet, 1, 100);
    Wolf(12, FighterSlot::kKindNpc, 1, 100);
    playback.ApplyAttributeList(12, List{{60002, 0, 0}});
    // Damage of 0 still floats a text: the sign's image first, then one image per digit.
    EXPECT_EQ((std::vector<int>{GameAfloat::kRedMinus, 0}), Floating(12));
    EXPECT_EQ(100, Slot(12).m_nHp);
    EXPECT_FLOAT_EQ(float(Slot(12).m_nScreenY - 130), afloat.GetEntry(12)->y);
    playback.ApplyAttributeList(1, List{{60009, 7, 0}});
    // The digit 7 is image 17 here, while the red 0 above was image 0, so the two colours use
    // different digit images.
    EXPECT_EQ((std::vector<int>{GameAfloat::kBluePlus, 17}), Floating(1));
    // The pet's number starts 50 above its place, the NPC's above started at 130.
    EXPECT_FLOAT_EQ(float(Slot(1).m_nScreenY - 50), afloat.GetEntry(1)->y);
    playback.ApplyAttributeList(12, List{{60009, 7, 0}});  // an NPC's mana shows nothing
    // Floating reads the newest text, so finding the red one again proves that nothing was added
    // after it.
    EXPECT_EQ((std::vector<int>{GameAfloat::kRedMinus, 0}), Floating(12));
}

TEST_F(FightResultsTest, DeathComesAfterTheWholeList) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    Wolf(13, FighterSlot::kKindNpc, 1, 60);
    // 60 - 60 leaves 0, then the second entry adds 30. Judging death after the first entry would
    // fell a fighter that the same list brings back.
    playback.ApplyAttributeList(13, List{{60002, 60, 0}, {60021, 30, 0}});
    EXPECT_EQ(0, Slot(13).m_bDown);
    EXPECT_EQ(30, Slot(13).m_nHp);
    playback.ApplyAttributeList(12, List{{60002, 60, 0}, {2001, 1, 0}});
    EXPECT_EQ(1, Slot(12).m_bDown);
    EXPECT_EQ(0, Slot(12).m_nAttributeCounters[0]);  // the states went with it
    EXPECT_EQ(0u, Slot(12).m_Effects.low);
    EXPECT_EQ(FightPlayback::kDownAction, slots.GetActorAction(12));
    // One entry also shows that fighter 13, which touched 0 HP on the way, was not reported as
    // gone.
    EXPECT_EQ((std::vector<int>{12}), scene.gone);
    // A fallen fighter's removals are dropped.
    slots.GetSlot(12)->m_nAttributeCounters[3] = 1;
    // 2001 + 3 * 400 is 3201, the first kind of group 3, so a removal that went through would take
    // the counter from 1 to 0.
    playback.ApplyAttributeList(12, List{{2001 + 3 * 400, -1, 0}});
    EXPECT_EQ(1, Slot(12).m_nAttributeCounters[3]);
}

TEST_F(FightResultsTest, ClearAllEmptiesEveryCounter) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    // The counters start at 4 and the attribute carries a value of 1, so subtracting that value
    // would leave 3 and fail.
    for (int32_t& c : slots.GetSlot(12)->m_nAttributeCounters) c = 4;
    playback.ApplyAttribute(60026, 1, 0, 12);
    for (int32_t c : Slot(12).m_nAttributeCounters) EXPECT_EQ(0, c);
}

TEST_F(FightResultsTest, KnockBackGoesOutThenComesPartWayBack) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    const float x0 = float(Slot(12).m_nScreenX);
    std::vector<float> xs;
    for (int i = 0; i < 16; ++i) {
        playback.KnockBack(12, 0);
        float x, y;
        slots.GetActorPosition(12, &x, &y);
        xs.push_back(x - x0);
    }
    // Ten calls move the actor out by 10 each up to 100, then each call brings it back by 5.
    const float expected[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 95, 90, 85, 80, 75, 70};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(expected[i], xs[size_t(i)]) << i;
    // From 70 only five of these ten calls move it: 65, 60, 55, 50, 45. At exactly 50 it still
    // takes one more step.
    for (int i = 0; i < 10; ++i) playback.KnockBack(12, 0);
    float x, y;
    slots.GetActorPosition(12, &x, &y);
    EXPECT_FLOAT_EQ(x0 + 45, x);  // stops once less than 50 out
    // A second argument of 1 puts the actor straight back on its place instead of taking another
    // step.
    playback.KnockBack(12, 1);
    slots.GetActorPosition(12, &x, &y);
    EXPECT_FLOAT_EQ(x0, x);
}

TEST_F(FightResultsTest, AMissShowsOnlyItsText) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    // The value 21 makes this passive action a miss. The action runs from 0 to 100 ms.
    FightAction a = Action(kFightPassive, FightAction::kExecute, 0, 100, 0, 21);
    a.attributes = {{60002, 5, 0}};
    Queue(12, a);
    Frame(16);
    EXPECT_EQ(0, magic.GetLiveCount());
    EXPECT_TRUE(scene.sounds.empty());
    EXPECT_EQ(FightPlayback::kRestAction, slots.GetActorAction(12));
    EXPECT_FALSE(Floating(12).empty());
    // These frames bring the time to 176 ms, past the action's end at 100, where 60 - 5 gives 55.
    for (int i = 0; i < 10; ++i) Frame(16);
    EXPECT_EQ(55, Slot(12).m_nHp);  // the damage lands at the end
}

TEST_F(FightResultsTest, AMissWithTheExtraFlagShowsOnlyEffect115) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    FightAction a = Action(kFightPassive, FightAction::kExecute, 0, 100, 0, 21);
    a.hitFlags = 8 | 2;  // the heavy-hit flag has no effect on a miss
    Queue(12, a);
    Frame(16);
    // Exactly one effect may live: flag 8 brings it, and flag 2 must not add another. The test
    // stops here otherwise, as the effect is read below.
    ASSERT_EQ(1, magic.GetLiveCount());
    const ekMagicObj* m = magic.GetEffect(0);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(FightPlayback::kExtraEffect, m->GetMagicId());
    EXPECT_FLOAT_EQ(float(Slot(12).m_nScreenX), m->GetX());
    EXPECT_FLOAT_EQ(float(Slot(12).m_nScreenY + 3), m->GetY());
    EXPECT_TRUE(scene.sounds.empty());
    EXPECT_EQ(FightPlayback::kRestAction, slots.GetActorAction(12));
}

TEST_F(FightResultsTest, AHitWithoutDamageKeepsTheAnimation) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    FightAction a = Action(kFightPassive, FightAction::kExecute, 0, 100, 0, 3);
    a.attributes = {{60001, 5, 0}};
    Queue(12, a);
    Frame(16);
    EXPECT_EQ(FightPlayback::kRestAction, slots.GetActorAction(12));
    a.attributes = {{60004, 5, 0}};
    // The second action starts well after the first has ended, so the two do not overlap.
    a.start = 1000;
    a.end = 3000;
    a.hitFlags = 1;
    Queue(12, a);
    // 71 frames of 16 ms make 1136 ms, which is inside the second action, so the block pose is
    // seen while it plays.
    for (int i = 0; i < 70; ++i) Frame(16);
    EXPECT_EQ(FightPlayback::kBlockAction, slots.GetActorAction(12));
}

TEST_F(FightResultsTest, AFighterKilledByItsOwnStrikeReturnsLyingDown) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    Wolf(2, FighterSlot::kKindNpc, 1, 60);
    FightAction strike = Action(kFightAttack, FightAction::kExecute, 0, 100, 2);
    // The damage rides on the striker's own action, so it falls on fighter 12 and not on the
    // target at 2.
    strike.attributes = {{60002, 60, 0}};
    Queue(12, strike);
    // The return still plays although the striker is at 0 HP by then, and its end has to choose
    // the lying pose instead of the rest pose.
    Queue(12, Action(kFightAttack, FightAction::kReturn, 100, 200, 2));
    for (int i = 0; i < 30; ++i) Frame(16);
    EXPECT_TRUE(Slot(12).m_Actions.empty());
    EXPECT_EQ(1, Slot(12).m_bDown);
    EXPECT_EQ(FightPlayback::kDownAction, slots.GetActorAction(12));
    EXPECT_EQ(FighterSlot::kIdle, Slot(12).m_btState);
}

// A summon's fighters take the places of whoever stood there, with the
// summoner's record's name, the HP of the entry, and a name colour by
// their level over the own one (10).
TEST_F(FightResultsTest, ASummonReplacesTheFighterAtItsPosition) {
    // Record 5 matches the caller's id and record 1 the summoned type. Their names differ, so the
    // HP bar shows which one was read.
    auto monster = [](int id, const char* name, const char* flag) {
        std::vector<std::string> row = tabledata::SampleRow("MonsterID.csv");
        row[1] = std::to_string(id);
        row[3] = flag;
        row[4] = name;
        return tabledata::Row(row);
    };
    ASSERT_TRUE(
        tabledata::WriteTable(dir().path(), "MonsterID.csv", monster(5, "caller", "1") + monster(1, "imp", "0")));
    CIDParseTool tables;
    ASSERT_EQ(1, tables.LoadStaticNpcInfoLib());
    FightTargetLists lists;
    lists.Clear();
    // The last number is the level that decides the colour: 17 is above the own level 10 and 8 is
    // below it, which gives the two colours checked further down.
    lists.AddC(3, 0, 0, 17);
    lists.AddC(4, 0, 0, 8);
    scene.lists = &lists;
    FightWorld world;
    world.tables = &tables;
    world.units = &units;
    FighterCreation creation(&slots, &objects, &lists, &world);
    FightPlaybackSources s = Sources();
    s.tables = &tables;
    s.creation = &creation;
    // SetUp bound the playback without tables or a creation object, so it is bound again before
    // the summon is queued.
    playback.Bind(s, FightActionSources());

    Wolf(12, FighterSlot::kKindNpc, 5, 100);
    Wolf(3, FighterSlot::kKindNpc, 99, 0);
    slots.GetSlot(3)->m_bDown = 1;
    FightAction call = Action(kFightSummon, FightAction::kExecute, 0, 100, 255, 0);
    FightSummon first;
    first.npcType = 1;
    first.position = 3;
    first.maxHp = 800;
    first.hp = 600;
    // The second summon differs only in its position, where no fighter was placed, so both a taken
    // and a free place are covered.
    FightSummon second = first;
    second.position = 4;
    call.summons = {first, second};
    Queue(12, call);
    Frame(16);

    EXPECT_EQ(1, Slot(3).m_nId);  // the wolf that lay there is gone
    EXPECT_TRUE(Slot(3).HasActor());
    EXPECT_GE(Slot(3).m_nDrawEntry, 0);
    EXPECT_EQ(0, Slot(3).m_bDown);
    EXPECT_EQ(600, Slot(3).m_nHp);
    EXPECT_EQ(800, Slot(3).m_nMaxHp);
    EXPECT_STREQ("imp", slots.GetHpBar(3)->m_szName);
    EXPECT_EQ(1, slots.GetHpBar(3)->m_bCatchSign);
    EXPECT_EQ(0xF800, Slot(3).m_nNameColor);
    EXPECT_EQ(0xF800, slots.GetHpBar(3)->m_nNameColor);
    EXPECT_EQ(0x0720, Slot(4).m_nNameColor);
    EXPECT_EQ(0x0720, slots.GetHpBar(4)->m_nNameColor);
    for (int i = 0; i < 10; ++i) Frame(16);
    EXPECT_TRUE(Slot(12).m_Actions.empty());
}

TEST_F(FightResultsTest, AFailedEscapeRunsOnTheSpotAndStandsAgain) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    Queue(12, Action(kFightEscape, FightAction::kExecute, 0, 300, 0, 9));
    Frame(16);
    // The run action must show while the actor's position stays that of its slot, frame after
    // frame.
    for (int i = 0; i < 5; ++i) {
        Frame(16);
        float x, y;
        slots.GetActorPosition(12, &x, &y);
        EXPECT_FLOAT_EQ(float(Slot(12).m_nScreenX), x);
        EXPECT_EQ(FightPlayback::kRunAction, slots.GetActorAction(12));
    }
    for (int i = 0; i < 20; ++i) Frame(16);
    EXPECT_TRUE(Slot(12).m_Actions.empty());
    EXPECT_EQ(FightPlayback::kRestAction, slots.GetActorAction(12));
    EXPECT_EQ(1, slots.GetHpBar(12)->m_bShown);
    EXPECT_TRUE(Slot(12).HasActor());
}

TEST_F(FightResultsTest, APetChangeOutOfRangeLeavesTheOwnPlayerWithoutAPet) {
    Player(17, FighterSlot::kKindOwnPlayer, 7, 60);
    Wolf(12, FighterSlot::kKindPet, 1, 60);
    scene.ownId = 7;
    scene.own = 17;
    // The scene reports three pets, so the valid indexes are 0 to 2 and 3 is the first one out of
    // range.
    Queue(17, Action(kFightChangePet, FightAction::kPrepare, 0, 100, 0, 3));
    for (int i = 0; i < 10; ++i) Frame(16);
    EXPECT_TRUE(Slot(17).m_Actions.empty());
    // The scene starts with -2, so -1 proves that the playback did call SetOwnPet.
    EXPECT_EQ(-1, scene.ownPetIndex);
    EXPECT_FALSE(Slot(12).HasActor());
}

TEST_F(FightResultsTest, ChangeToHostOnlyFromTheMiddleRows) {
    Wolf(3, FighterSlot::kKindPet, 1, 60);
    Wolf(17, FighterSlot::kKindPet, 1, 60);
    playback.ChangeToHost(3);
    playback.ChangeToHost(17);
    EXPECT_EQ(-1, playback.GetHostValue(3));
    EXPECT_EQ(-1, playback.GetHostValue(17));
    EXPECT_TRUE(slots.GetUnitActor(3) && slots.GetUnitActor(17));
    playback.ChangeBackToSelf(3);  // never changed
    EXPECT_TRUE(slots.GetUnitActor(3));
}

TEST_F(FightResultsTest, ThePointCounterShowsOneDigit) {
    Wolf(12, FighterSlot::kKindNpc, 1, 60);
    // Byte 4 is the fighter's position and byte 5 its count. The slot keeps the whole 12 while the
    // bar shows only the first digit.
    const unsigned char record[] = {0, 0, 0, 0, 12, 12};
    playback.NetEventPointCounter(record, sizeof record, false);
    EXPECT_EQ(12, Slot(12).m_nPointCounter);
    EXPECT_STREQ("1", slots.GetHpBar(12)->m_szText);
    playback.NetEventPointCounter(record, 5, false);  // short: dropped
    const unsigned char mirrored[] = {0, 0, 0, 0, 2, 3};
    playback.NetEventPointCounter(mirrored, sizeof mirrored, true);
    // Mirroring swaps the rows of five and keeps the column: 2 is column 2 of row 0 and becomes 3
    // * 5 + 2 = 17.
    EXPECT_EQ(3, Slot(17).m_nPointCounter);
}

TEST_F(FightResultsTest, RestPoseLeavesAFighterThatShowsItAlone) {
    Wolf(12, FighterSlot::kKindNpc, 1, 0);
    slots.GetSlot(12)->m_bDown = 1;
    slots.ChangeActorAction(12, FightPlayback::kDownAction);
    // The period 33 serves as a mark: it must survive, because the wolf already shows the down
    // action and its record is to be left as it is.
    objects.SetFramePeriod(Slot(12).m_nDrawEntry, 33);
    playback.SetRestPose(12);
    EXPECT_EQ(33, objects.GetRecord(Slot(12).m_nDrawEntry)->period);
}

}  // namespace
