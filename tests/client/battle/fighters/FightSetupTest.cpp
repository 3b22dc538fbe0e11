/*
 * Checks how battle-start and round records turn into fighters on the battle's twenty positions.
 * The plain tests build a record with the test server's writers, read its bytes back and compare
 * counts, ranges and names, cutting the buffer or overstating a count to see where reading stops.
 * The fixture tests call Init first, pass a record through Setup or Round, and then look at what
 * the scene left in its slots, HP bars, target lists and log. Positions 0 to 9 are side A, 10 to
 * 19 side B, and 255 stands for no position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "client/battle/fighters/FightSetup.h"
#include "tests/client/battle/FightSceneFixture.h"
#include "tests/support/ReportCapture.h"
#include "tools/testserver/FightRecords.h"

namespace {

using fighttest::FightSceneFixture;
using testserver::RoundFighter;
using testserver::RoundState;
using testserver::SetupFighter;

// The pointer reaches into the record's own buffer, so the record must stay alive and unchanged
// while it is being read.
const unsigned char* Bytes(const testserver::Record& r) { return reinterpret_cast<const unsigned char*>(r.bytes.data()); }

TEST(FightMirrorRule, SwapsTheSidesOnlyForAnOwnPlayerOnSideAWithAPlayerOnSideB) {
    FightMirror m;
    m.ownPos = 3;
    m.sideA = 1;
    EXPECT_EQ(2, m.Mirror(2));  // nobody on side B
    m.sideB = 1;
    // Whole rows trade places: 0 to 4 with 15 to 19 (15 apart) and 5 to 9 with 10 to 14 (5 apart).
    // The loop checks both ways because mirroring twice has to give the first position back; 255
    // is no table position and stays.
    const int cases[][2] = {{0, 15}, {4, 19}, {5, 10}, {9, 14}, {10, 5}, {14, 9}, {15, 0}, {19, 4}, {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], m.Mirror(c[0])) << c[0];
        EXPECT_EQ(c[0], m.Mirror(c[1])) << c[1];
    }
    // An own player who already stands on side B needs no swap, even with players on both sides.
    m.ownPos = 10;
    EXPECT_EQ(2, m.Mirror(2));
}

TEST(FightSetupRecords, SizesAndShortRecords) {
    std::vector<SetupFighter> two(2);
    two[1].pos = 7;
    two[1].name = "abcdefghijklmnopqrstuvwxyz";
    const testserver::Record setup = testserver::FightSetupRecord(-1, 12, 255, two);
    // A 12-byte header and 68 bytes a fighter make 12 + 68 * 2 = 148 bytes. The name field carries
    // 16 of the 26 letters, and the reader ends them with a terminator.
    EXPECT_EQ(12u + 68u * 2, setup.bytes.size());
    FightSetupRecord read;
    ASSERT_TRUE(ReadFightSetup(Bytes(setup), setup.bytes.size(), &read));
    ASSERT_EQ(2u, read.entries.size());
    EXPECT_EQ(7, read.entries[1].pos);
    EXPECT_STREQ("abcdefghijklmnop", read.entries[1].name);

    // An announced count stops at the record.
    ektest::ReportCapture log;
    // The header claims 5 fighters, the bytes hold two, and the last byte is withheld: (147 - 12)
    // / 68 leaves one whole entry. Reading still succeeds and logs the shortfall, while a buffer
    // of 11 bytes cannot hold the header and is refused.
    const testserver::Record cut = testserver::FightSetupRecord(-1, 12, 255, two, 5);
    ASSERT_TRUE(ReadFightSetup(Bytes(cut), cut.bytes.size() - 1, &read));
    EXPECT_EQ(1u, read.entries.size());
    EXPECT_TRUE(log.has("clGameFightRender::NetEventFightSetup(): 5 fighters announced, 1 in the record"));
    EXPECT_FALSE(ReadFightSetup(Bytes(cut), 11, &read));

    RoundState s;
    s.fighters.resize(2);
    s.points.resize(3);
    s.pets.resize(1);
    s.fighters[0].attrFirst = 1;
    // Attribute ranges are half open and index the record's three points. The end of 200 is pulled
    // back to 3, and the reversed own range has to come out empty, so a loop from first to end
    // stays inside the points.
    s.fighters[0].attrEnd = 200;  // past the points
    s.ownAttrFirst = 3;
    s.ownAttrEnd = 1;  // reversed
    // The id shares its bytes with the front of the item list: low word 4 and high word 5 read
    // back as items 0 and 1, and the 6 written here follows as item 2.
    s.fighters[1].npcId = 0x00050004;
    s.fighters[1].items[0] = 6;
    const testserver::Record round = testserver::FightRoundRecord(s);
    EXPECT_EQ(48u + 72u * 2 + 12u * 3 + 12u, round.bytes.size());
    FightRoundRecord r;
    ASSERT_TRUE(ReadFightRound(Bytes(round), round.bytes.size(), &r));
    EXPECT_EQ(1, r.entries[0].attrFirst);
    EXPECT_EQ(3, r.entries[0].attrEnd);
    EXPECT_EQ(r.ownAttrFirst, r.ownAttrEnd);
    const uint16_t items[6] = {4, 5, 6, 0xFFFF, 0xFFFF, 0xFFFF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i], r.entries[1].items[i]) << i;

    // Nine points are announced, but just 36 bytes of points and 12 of pet state follow. 48 / 12
    // gives four points and leaves nothing for the pet states.
    s.pointCount = 9;
    const testserver::Record longer = testserver::FightRoundRecord(s);
    ASSERT_TRUE(ReadFightRound(Bytes(longer), longer.bytes.size(), &r));
    EXPECT_EQ(4u, r.points.size());  // the pet state's bytes read as a point
    EXPECT_TRUE(r.petStates.empty());
    EXPECT_FALSE(ReadFightRound(Bytes(longer), 47, &r));
}

TEST_F(FightSceneFixture, TheOwnSideIsShownAsSideBWhenTheOtherSideHasAPlayer) {
    ASSERT_EQ(1, Init());
    Setup(testserver::FightSetupRecord(-1, 3, 255, {Costar(12), Monster(6)}));
    // Own player 3 and the player at 12 stand on opposite sides, so everyone is mirrored: 3 to 18,
    // 12 to 7 and the NPC from 6 to 11. OwnFightPos holds the shown position, not the one in the
    // record.
    EXPECT_EQ(18, OwnFightPos);
    EXPECT_EQ(FighterSlot::kKindOwnPlayer, Slot(18).m_nKind);
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(7).m_nKind);
    EXPECT_EQ(FighterSlot::kKindNpc, Slot(11).m_nKind);

    // The next battle has nobody on side B: shown as it comes.
    Setup(testserver::FightSetupRecord(-1, 3, 255, {Monster(6)}));
    // The mirror is decided afresh by this setup; left over from the battle before, it would put
    // the own player on 18 again.
    EXPECT_FALSE(scene->GetMirror().Mirrored());
    EXPECT_EQ(3, OwnFightPos);
    EXPECT_EQ(FighterSlot::kKindOwnPlayer, Slot(3).m_nKind);

    Setup(testserver::FightSetupRecord(-1, 10, 255, {Costar(2)}));
    EXPECT_EQ(10, OwnFightPos);
    EXPECT_EQ(80, Slot(10).m_nHp);
    EXPECT_EQ(120, Slot(10).m_nMaxHp);
}

TEST_F(FightSceneFixture, SetupFillsTheTargetListsAndMakesEveryFighter) {
    ASSERT_EQ(1, Init());
    SetupFighter pet = Monster(5, 9, 2);
    pet.level = 9;
    SetupFighter foe = Costar(6, 901);
    foe.items[4] = 0x1234;
    Setup(testserver::FightSetupRecord(0, 12, 13, {Monster(2, 1), pet, foe, Costar(14)}));
    const FightTargetLists& lists = scene->GetTargetLists();
    // The own player and own pet lead list A and the record's four fighters follow in their order,
    // 2 + 4 = 6, which makes a[3] the record's second entry.
    ASSERT_EQ(6, lists.countA);
    EXPECT_STREQ("hero", lists.a[0].name);
    EXPECT_EQ(12, lists.a[0].pos);
    EXPECT_EQ(FighterNameEntry::kOwn, lists.a[1].state);
    EXPECT_STREQ("pup", lists.a[1].name);
    EXPECT_EQ(13, OwnPetFightPos);
    // The pet stands in lists A, B (the other side) and C.
    EXPECT_EQ(5, lists.a[3].pos);
    // The monster at 2 is on the other side as well, yet B leaves it out and holds the foreign pet
    // and player. C takes the monster and the foreign pet, but not the own pet at 13.
    ASSERT_EQ(2, lists.countB);
    EXPECT_EQ(5, lists.b[0].pos);
    EXPECT_EQ(6, lists.b[1].pos);
    ASSERT_EQ(2, lists.countC);
    EXPECT_EQ(2, lists.c[0].pos);
    EXPECT_EQ(5, lists.c[1].pos);
    EXPECT_EQ(9, lists.c[1].level);

    EXPECT_EQ(FighterSlot::kKindPet, Slot(13).m_nKind);
    EXPECT_EQ(30, Slot(13).m_nHp);
    EXPECT_EQ(0x1234, Slot(6).m_nItems[4]);
    EXPECT_EQ(-1, Slot(14).m_nItems[4]);
    EXPECT_EQ(-1, Slot(2).m_nItems[4]);
    EXPECT_EQ(901, Slot(6).m_nId);
    EXPECT_NE(ui.calls.end(), std::find(ui.calls.begin(), ui.calls.end(), "FightPet pup"));
    // A catchable monster: magenta, with the catch sign.
    EXPECT_EQ(ekRgb888To565(0xFF00FF), Slot(2).m_nNameColor);
    EXPECT_EQ(1, scene->GetSlots().GetHpBar(2)->m_bCatchSign);
}

TEST_F(FightSceneFixture, BadPositionsAndModelsLeaveTheirFighterOut) {
    ASSERT_EQ(1, Init());
    SetupFighter stranger = Costar(4);
    stranger.model = 2;  // no such player model
    Setup(testserver::FightSetupRecord(-1, 12, 255, {Monster(20), Monster(254), stranger, Monster(1)}));
    EXPECT_TRUE(log.has("clGameFightRender::NetEventFightSetup(): Error Fight Pos Detected! Pos = 20"));
    EXPECT_TRUE(log.has("clGameFightRender::NetEventFightSetup(): Error Fight Pos Detected! Pos = 254"));
    EXPECT_TRUE(log.has("clGameFightRender::InitCostar():Create Costar ally failed!"));
    EXPECT_EQ(FighterSlot::kKindEmpty, Slot(4).m_nKind);
    EXPECT_EQ(FighterSlot::kKindNpc, Slot(1).m_nKind);
    // The three are the own player, the player at 4 and the NPC at 1: a fighter whose figure could
    // not be made is still listed, one with a bad position is not.
    EXPECT_EQ(3, scene->GetTargetLists().countA);
}

TEST_F(FightSceneFixture, TheRoundStateShowsFallenFightersStatesAndPoints) {
    ASSERT_EQ(1, Init());
    RoundState s;
    s.ownPos = 12;
    s.ownState = 2;
    s.ownA = 900;
    s.ownB = 300;
    s.ownPoints = 2;
    s.ownAttrFirst = 0;
    s.ownAttrEnd = 1;
    s.points = {{5, 6, 7}, {8, 9, 10}};
    RoundFighter npc;
    npc.npcId = 1;
    npc.kind = 1;
    npc.pos = 1;
    npc.name = "wolf";
    // Zero HP has a different result for each kind: the NPC loses its actor, id and draw entry,
    // while the player below keeps his figure, in action 9.
    RoundFighter dead = npc;
    dead.pos = 2;
    dead.hp = 0;
    RoundFighter lying;
    lying.kind = 0;
    lying.pos = 3;
    lying.hp = 0;
    // In a player's entry these four bytes are the first two items, so all bits set reads as
    // 0xFFFF twice, the value unset items have.
    lying.npcId = int32_t(0xFFFFFFFF);
    lying.name = "ally";
    RoundFighter charging = lying;
    charging.pos = 4;
    charging.hp = 50;
    charging.state = 1;
    charging.stateA = 10;
    charging.stateB = 4;
    charging.points = 3;
    // The half-open range 1 to 2 picks points[1] with key 8, as the own range 0 to 1 picks
    // points[0] with key 5.
    charging.attrFirst = 1;
    charging.attrEnd = 2;
    s.fighters = {npc, dead, lying, charging};
    Round(testserver::FightRoundRecord(s));

    EXPECT_EQ(FighterSlot::kKindNpc, Slot(1).m_nKind);
    EXPECT_FALSE(Slot(2).HasActor());
    EXPECT_EQ(-1, Slot(2).m_nId);
    EXPECT_EQ(-1, Slot(2).m_nDrawEntry);
    EXPECT_EQ(FighterSlot::kKindPlayer, Slot(3).m_nKind);
    EXPECT_EQ(9, Slot(3).m_pPlayer->GetAction());
    // Players take their entry's index plus one as id.
    EXPECT_EQ(3, Slot(3).m_nId);
    EXPECT_EQ(4, Slot(4).m_nId);
    EXPECT_EQ('A', Slot(4).m_btState);
    EXPECT_EQ(3, Slot(4).m_nPointCounter);
    EXPECT_STREQ("3", scene->GetSlots().GetHpBar(4)->m_szText);
    ASSERT_FALSE(Slot(4).m_Attributes.empty());
    EXPECT_EQ(8u, Slot(4).m_Attributes.front().key);

    EXPECT_EQ('B', Slot(12).m_btState);
    EXPECT_EQ(900, Slot(12).m_nStateTotal);
    // The bar shows the total less the second number, 900 - 300 = 600.
    EXPECT_EQ(600, scene->GetSlots().GetHpBar(12)->m_nValue);
    EXPECT_EQ(2, Slot(12).m_nPointCounter);
    ASSERT_FALSE(Slot(12).m_Attributes.empty());
    EXPECT_EQ(5u, Slot(12).m_Attributes.front().key);
    EXPECT_EQ(100, player.m_Info.m_nHP);

    // Intonating with a total of 0 is no state.
    s.ownA = 0;
    // The own player's data lies outside the fighter list, so an empty list still updates slot 12.
    // His state number is still 2; the zero total alone makes him idle.
    s.fighters.clear();
    Round(testserver::FightRoundRecord(s));
    EXPECT_EQ(FighterSlot::kIdle, Slot(12).m_btState);
}

}  // namespace
