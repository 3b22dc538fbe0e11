/*
 * Checks how fighters get their name colour, facing and figure when they are created. The colour
 * and facing rules are tested as plain functions; the fixture tests need Init first and then
 * create fighters through a setup record or by calling the scene's Init functions directly,
 * reading the results from the slot and its HP bar.
 */
#include <gtest/gtest.h>

#include "client/battle/fighters/FighterCreation.h"
#include "tests/client/battle/FightSceneFixture.h"

namespace {

using fighttest::FightSceneFixture;

TEST(FighterNames, LevelDifferencesPickTheirColour) {
    // The bands run 7 and up, 4 to 6, 1 to 3, 0, -1 to -3, -4 to -6, and -7 and down; the cases
    // sit on their edges, where an off-by-one would show.
    const struct {
        int d;
        uint32_t rgb;
    } cases[] = {{7, 0xFF0000}, {30, 0xFF0000}, {6, 0xFF8080}, {5, 0xFF8080}, {4, 0xFF8080}, {3, 0xFFF064},
                 {1, 0xFFF064}, {0, 0xFFFFFF}, {-1, 0x00E605}, {-2, 0x00E605}, {-3, 0x00E605}, {-4, 0x9AB2FF},
                 {-6, 0x9AB2FF}, {-7, 0xA0A0A0}, {-40, 0xA0A0A0}};
    for (const auto& c : cases) EXPECT_EQ(c.rgb, LevelDifferenceRgb(c.d)) << c.d;
    EXPECT_EQ(0xF800, LevelDifferenceColour(7));
    // In 5-6-5 bits 0xFF8080 becomes 31, 32 and 16, which packs to 0xFC10.
    EXPECT_EQ(0xFC10, LevelDifferenceColour(5));
    EXPECT_EQ(0xFFFF, LevelDifferenceColour(0));
    EXPECT_EQ(0x0720, LevelDifferenceColour(-2));
}

TEST(FighterFacingRule, SideBFacesUpSideADown) {
    // Side B's value equals the last direction, 7 of 8 or 3 of 4; a figure without directions gets
    // 0 rather than -1.
    EXPECT_EQ(7, FighterFacing(12, 8));
    EXPECT_EQ(3, FighterFacing(3, 8));
    EXPECT_EQ(0, FighterFacing(12, 0));
    EXPECT_EQ(3, FighterFacing(19, 4));
}

TEST_F(FightSceneFixture, NpcsTakeTheirColourFromTheLevelDifference) {
    ASSERT_EQ(1, Init());
    // Own level 20; list C gives the monsters' levels.
    const struct {
        int level, kind;
        uint16_t colour;
    } cases[] = {{27, 1, 0xF800}, {20, 1, 0xFFFF}, {18, 1, 0x0720}, {1, 1, ekRgb888To565(0xFF00FF)},
                 {1, 2, ekRgb888To565(0xA0A0A0)}};
    // Against own level 20 the first three differ by 7, 0 and -2. Level 1 would be grey at -19, as
    // kind 2 is, but kind 1 gets magenta instead.
    for (const auto& c : cases) {
        Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(1, c.level, c.kind)}));
        EXPECT_EQ(c.colour, Slot(1).m_nNameColor) << c.level << " " << c.kind;
        EXPECT_EQ(c.colour, scene->GetSlots().GetHpBar(1)->m_nNameColor) << c.level;
        EXPECT_EQ(1, Slot(1).m_pUnit->GetUnit());
        EXPECT_EQ(4, Slot(1).m_pUnit->GetAction());
        EXPECT_EQ(0, Slot(1).m_pUnit->GetDirection());  // side A faces down
    }
}

TEST_F(FightSceneFixture, PlayersFaceTheOtherSideAndWearTheirItems) {
    ASSERT_EQ(1, Init());
    ASSERT_EQ(1, scene->InitPlayer(12, -1, -1, -1, -1));
    const ekPlayerObj* own = Slot(12).m_pPlayer.get();
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(FighterFacing(12, own->GetDirCount()), own->GetDirection());
    EXPECT_EQ(FightSceneFixture::kPetId, 1u);
    EXPECT_EQ(FighterSlot::kKindEmpty, Slot(13).m_nKind);  // no pet asked

    const uint16_t items[6] = {1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    ASSERT_EQ(1, scene->InitCostar(3, 5, 0, "ally", items, 1));
    const ekPlayerObj* ally = Slot(3).m_pPlayer.get();
    EXPECT_EQ(0, ally->GetPiece(5));
    EXPECT_EQ(FighterFacing(3, ally->GetDirCount()), ally->GetDirection());
    // Positions off either end of the table make creation return 0 instead of touching a slot.
    EXPECT_EQ(0, scene->InitCostar(20, 5, 0, "ally", items, 1));
    EXPECT_EQ(0, scene->InitNpc(-1, 1, 0, 1, 1, "wolf"));

    // The own pet, named and coloured by its level over the own one.
    ASSERT_EQ(1, scene->InitPlayer(12, 13, 1, 0, 1));
    EXPECT_EQ(FighterSlot::kKindPet, Slot(13).m_nKind);
    EXPECT_STREQ("pup", scene->GetSlots().GetHpBar(13)->m_szName);
    // The pet's level is five above the own one, so it falls in the 4 to 6 band.
    EXPECT_EQ(LevelDifferenceColour(5), Slot(13).m_nNameColor);
    EXPECT_EQ(0, scene->InitPlayer(20, -1, -1, -1, -1));
}

}  // namespace
