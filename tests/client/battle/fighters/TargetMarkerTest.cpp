/*
 * Checks which fighter positions the target marker accepts, which class and picture they get, and
 * where the hover goes when a fighter has fallen. TargetMarker is used through static calls on a
 * bound slot table, so its state and the globals OwnFightPos and OwnPetFightPos outlive a single
 * test. The first fixture therefore binds its own table and clears that state before each test.
 * The rule masks are checked without fighters, and the big-marker test adds an NPC table and reads
 * drawn pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/data/CIDParseTool.h"
#include "tests/client/battle/fighters/FighterFixture.h"
#include "tools/tabledata/TableWriter.h"

namespace {

using fightertest::Colour;
using fightertest::FighterFixture;
using fightertest::Loader;

// Marker tests on a table of their own; the fighters are figures without
// pictures.
class TargetMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, TargetMarker::Bind(&slots));
        TargetMarker::Clear();
    }
    void Fighter(int pos, int kind, int64_t id, int hp) {
        const int ok = kind == 0 || kind == 3 ? slots.SetFighter(pos, kind, new ekPlayerObj(), id, "p", 0)
                                              : slots.SetFighter(pos, kind, new ekUnitObj(), id, "u", -1);
        ASSERT_EQ(1, ok);
        slots.GetSlot(pos)->m_nHp = hp;
    }
    // Side A with living fighters at the given positions, every other one
    // there but fallen.
    void SideA(const std::vector<int>& alive) {
        // Clearing first lets a test call this again for its next case on the same table.
        for (int pos = 0; pos < 10; ++pos) {
            slots.ClearSlot(pos);
            Fighter(pos, 1, 100 + pos, 0);
        }
        for (int pos : alive) slots.GetSlot(pos)->m_nHp = 10;
    }
    int Hover() const { return TargetMarker::State().hover; }

    FighterSlotTable slots;
};

// Positions 0 to 9 are side A and 10 to 19 side B. A kind does not count the same on both: kind 3
// is a player on A but gives 0 at 13, and kind 1 is an NPC on A but gives 0 at 12. The own
// positions win over the kind, so 14 is the own player and not kTargetPlayerB. Empty slots and
// numbers out of range give 0.
TEST_F(TargetMarkerTest, ClassesFollowKindAndSide) {
    Fighter(0, 0, 1, 5);
    Fighter(1, 3, 2, 5);
    Fighter(2, 1, 3, 5);
    Fighter(3, 2, 4, 5);
    Fighter(10, 0, 5, 5);
    Fighter(11, 2, 6, 5);
    Fighter(12, 1, 7, 5);
    Fighter(13, 3, 8, 5);
    Fighter(14, 0, 9, 5);
    Fighter(15, 2, 10, 5);
    OwnFightPos = 14;
    OwnPetFightPos = 15;
    const struct {
        int pos, cls;
    } cases[] = {
        {0, kTargetPlayerA}, {1, kTargetPlayerA}, {2, kTargetNpcA},     {3, kTargetPetA},     {4, 0},
        {10, kTargetPlayerB}, {11, kTargetPetB},  {12, 0},              {13, 0},              {14, kTargetOwnPlayer},
        {15, kTargetOwnPet},  {16, 0},            {-1, 0},              {20, 0},              {255, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cls, TargetMarker::ClassOf(c.pos)) << c.pos;
    TargetMarker::Unbind(&slots);
    EXPECT_EQ(0, TargetMarker::ClassOf(0));
    EXPECT_EQ(0, TargetMarker::Bind(nullptr));
}

// After the preferred places the search runs upward and wraps within the side: from 8 it passes 9
// and 0 and stops at 1.
TEST_F(TargetMarkerTest, ResetPrefersSevenThenTwoThenTheHoverThenTheNextLivingOne) {
    const struct {
        const char* what;
        std::vector<int> alive;
        int hoverBefore, hoverAfter;
    } cases[] = {
        {"seven lives", {7, 2, 4}, 4, 7},
        {"two lives", {2, 4}, 4, 2},
        {"the hover lives", {4, 5}, 4, 4},
        {"the next one after the hover", {1, 6}, 4, 6},
        {"round the end of the side", {1, 3}, 8, 1},
        {"nobody: the hover stays", {}, 4, 4},
    };
    for (const auto& c : cases) {
        // The hovered fighter, alive when it was pointed at, may have fallen
        // since.
        SideA(c.alive);
        // SetHover moves off a fallen side A fighter, so the HP is lifted above 0 for the call.
        // Adding and subtracting 10 restores either start value: 0, 10, 0 or 10, 20, 10.
        slots.GetSlot(c.hoverBefore)->m_nHp += 10;
        TargetMarker::SetHover(c.hoverBefore);
        slots.GetSlot(c.hoverBefore)->m_nHp -= 10;
        TargetMarker::Reset();
        EXPECT_EQ(c.hoverAfter, Hover()) << c.what;
        EXPECT_EQ(kTargetNpcA, TargetMarker::State().hoverClass) << c.what;
    }
}

TEST_F(TargetMarkerTest, HoverTakesAlliesAndLivingEnemies) {
    SideA({5});
    Fighter(12, 0, 50, 0);
    TargetMarker::SetHover(12);  // a fallen ally can be pointed at
    EXPECT_EQ(12, Hover());
    EXPECT_EQ(kTargetPlayerB, TargetMarker::State().hoverClass);
    EXPECT_EQ(CFightHitedObjImgLoader::kHoverSmallB, TargetMarker::HoverImage());
    TargetMarker::SetHover(5);
    EXPECT_EQ(5, Hover());
    EXPECT_EQ(CFightHitedObjImgLoader::kHoverSmallA, TargetMarker::HoverImage());
    TargetMarker::SetHover(3);  // fallen: the next living one
    EXPECT_EQ(5, Hover());
    // A bad position does not keep the old hover; 255 stands for none.
    TargetMarker::SetHover(20);
    EXPECT_EQ(255, Hover());
    EXPECT_EQ(0, TargetMarker::State().hoverClass);
}

// A living hover stays where it is. Once 2 has fallen, 3 to 5 are passed for their HP, 6 for
// having no id, and 7 is taken.
TEST_F(TargetMarkerTest, NextAliveSkipsFallenFightersAndSlotsWithoutAnId) {
    SideA({2, 6, 7});
    slots.ClearSlot(6);  // no fighter id any more, HP still above 0
    TargetMarker::SetHover(2);
    TargetMarker::NextAlive();
    EXPECT_EQ(2, Hover());
    slots.GetSlot(2)->m_nHp = 0;
    TargetMarker::NextAlive();
    EXPECT_EQ(7, Hover());
}

TEST_F(TargetMarkerTest, CommandTargetsShareAMarkerOnOnePosition) {
    Fighter(3, 1, 40, 9);
    Fighter(12, 0, 41, 9);
    TargetMarker::SetPlayerTarget(3, 1);
    TargetMarker::SetPetTarget(12, 1);
    EXPECT_EQ(0, TargetMarker::State().bothOnOne);
    EXPECT_EQ(kTargetNpcA, TargetMarker::State().player.cls);
    EXPECT_EQ(kTargetPlayerB, TargetMarker::State().pet.cls);
    TargetMarker::SetPetTarget(3, 1);
    EXPECT_EQ(1, TargetMarker::State().bothOnOne);
    TargetMarker::SetPetTarget(20, 0);  // ignored
    EXPECT_EQ(1, TargetMarker::State().bothOnOne);
    TargetMarker::SetPetTarget(3, 0);
    EXPECT_EQ(0, TargetMarker::State().bothOnOne);

    // Clear also resets the two globals, and puts the hover at 0, not at the 255 that a bad
    // position gives.
    OwnFightPos = 12;
    TargetMarker::Clear();
    EXPECT_EQ(255, OwnFightPos);
    EXPECT_EQ(255, OwnPetFightPos);
    EXPECT_EQ(0, TargetMarker::State().player.active);
    EXPECT_EQ(0, TargetMarker::State().hover);
    EXPECT_EQ(1, TargetMarker::State().ready);
}

// Rule bits join their masks: 17 is 16 and 1, so 4 | 41 = 45. Bits 1 and 2 together are an
// exception and give 0xFFFF, not 41 | 82 = 123. Bit 4 depends on isPlayer: 32 with it, 64 without.
TEST(TargetRules, RuleBitsGiveTheirClasses) {
    const struct {
        int isPlayer, rule;
        uint16_t mask;
    } cases[] = {
        {1, 0, 0},      {1, 1, 41},  {1, 2, 82},  {1, 3, 0xFFFF}, {0, 3, 0xFFFF}, {1, 4, 32},
        {0, 4, 64},     {1, 8, 64},  {1, 16, 4},  {1, 17, 45},    {0, 6, 82},     {1, 24, 68},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mask, TargetRuleToClassMask(c.isPlayer, c.rule)) << c.isPlayer << " " << c.rule;
}

// Big markers come from the NPC table's flag.
class BigMarkerTest : public FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "MonsterID.csv",
                                          tabledata::Row({"x", "40", "0", "1", "big", "0"}) +
                                              tabledata::Row({"x", "41", "0", "0", "small", "0"})));
        ASSERT_EQ(1, tables.LoadStaticNpcInfoLib());
        slots.SetTables(&tables);
    }
    CIDParseTool tables;
};

// Both players carry the number 40, which the table flags as big, and still get 0: only the unit
// kinds 1 and 2 follow the table here.
TEST_F(BigMarkerTest, TheNpcTableMakesNpcsAndPetsBig) {
    Unit(3, 1, 40, 9);
    Unit(4, 1, 41, 9);
    Unit(5, 2, 40, 9);
    Player(6, 0, 40, 9);
    Unit(13, 2, 40, 9);
    Player(12, 3, 40, 9);
    OwnFightPos = 12;
    OwnPetFightPos = 13;
    const struct {
        int pos, big;
    } cases[] = {{3, 1}, {4, 0}, {5, 1}, {6, 0}, {12, 0}, {13, 1}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.big, TargetMarker::IsBig(c.pos)) << c.pos;

    // Big rings and marks, and the big hover.
    TargetMarker::SetPlayerTarget(3, 1);
    TargetMarker::SetHover(3);
    EXPECT_EQ(Loader::kHoverBigA, TargetMarker::HoverImage());
    DrawFighters();
    EXPECT_EQ(Colour(Loader::kRingEnemiesBig, 0), Pixel(106 - 15, 245));
    const uint16_t mark = Pixel(106 - 3, 245 - 28);
    EXPECT_TRUE(mark == Colour(Loader::kPlayerEnemyBig, 0) || mark == Colour(Loader::kPlayerEnemyBig, 1));
    const uint16_t hover = Pixel(106 - 7, 256);
    EXPECT_TRUE(hover == Colour(Loader::kHoverBigA, 0) || hover == Colour(Loader::kHoverBigA, 1));
    // The globals outlive the test, and this fixture's SetUp does not call Clear.
    OwnFightPos = OwnPetFightPos = 255;
}

}  // namespace
