/*
 * Checks the table of twenty fighter slots: where they stand, what a slot accepts and resets, and
 * how its actor, points, effect mask and action queue change. These tests use a bare table without
 * images or font. The later draw tests use the fixture, which binds the table to the target
 * markers and registers each fighter with the object manager; they set markers or bar fields, draw
 * a frame and read single pixels. The fixture's images are solid colours, so a pixel tells which
 * image and frame was drawn there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/fighters/FightPositions.h"
#include "tests/client/battle/fighters/FighterFixture.h"
#include "tests/support/ReportCapture.h"

namespace {

using fightertest::Colour;
using fightertest::FighterFixture;
using fightertest::Loader;

// A 64-bit id from its two words.
int64_t Id(uint32_t low, uint32_t high) { return int64_t(uint64_t(high) << 32 | low); }

TEST(FighterLayout, ScreenSizesPickTheirTablesAndFrontsFaceTheOtherSide) {
    struct Case {
        int width, height;
        FightSlotPoint first, last;
    } cases[] = {
        {800, 600, {361, 115}, {385, 530}},   {1024, 768, {440, 148}, {590, 674}}, {800, 480, {318, 116}, {270, 398}},
        {640, 480, {318, 116}, {270, 398}},   {1280, 1024, {440, 148}, {590, 674}},
    };
    // The first and last points identify the table chosen. 640 x 480 shares the one for 800 x 480,
    // and 1280 x 1024 the one for 1024 x 768, so a size without its own table still gets a layout.
    for (const Case& c : cases) {
        const FightSlotPoint* table = FighterSlotTable::LayoutFor(c.width, c.height);
        EXPECT_EQ(c.first.x, table[0].x) << c.width << "x" << c.height;
        EXPECT_EQ(c.first.y, table[0].y) << c.width << "x" << c.height;
        EXPECT_EQ(c.last.x, table[19].x) << c.width << "x" << c.height;
        EXPECT_EQ(c.last.y, table[19].y) << c.width << "x" << c.height;
    }

    FighterSlotTable slots;
    const ekSize screen{800, 600};
    slots.ResetLayout(&screen);
    const FighterSlot* s = slots.GetSlot(12);
    EXPECT_EQ(472, s->m_nScreenX);
    EXPECT_EQ(376, s->m_nScreenY);
    // The front point lies 72 across and 42 down from the fighter, towards the other side:
    // subtracted for side B, 472 - 72 = 400 and 376 - 42 = 334, and added for side A.
    EXPECT_EQ(400, s->m_nFrontX);
    EXPECT_EQ(334, s->m_nFrontY);
    // Side A stands before its fighters towards side B.
    EXPECT_EQ(106 + 72, slots.GetSlot(3)->m_nFrontX);
    EXPECT_EQ(245 + 42, slots.GetSlot(3)->m_nFrontY);
    EXPECT_EQ(-1, slots.GetSlot(3)->m_nKind);
    EXPECT_EQ(-1, slots.GetSlot(3)->m_nId);

    // Before the map scene exists nobody has a place.
    slots.ResetLayout(nullptr);
    // The front is zeroed as well, without the 72 and 42 being applied to an empty place.
    EXPECT_EQ(0, slots.GetSlot(12)->m_nScreenX);
    EXPECT_EQ(0, slots.GetSlot(12)->m_nFrontY);
}

TEST(FightPositions, MirrorSwapsTheSidesRowsAndLeavesOtherValues) {
    const struct {
        int pos, mirrored;
    } cases[] = {{0, 15}, {4, 19}, {5, 10}, {9, 14}, {10, 5}, {14, 9}, {15, 0}, {19, 4}, {20, 20}, {255, 255}, {-1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.mirrored, MirrorFightPosition(c.pos, true)) << c.pos;
        EXPECT_EQ(c.pos, MirrorFightPosition(c.pos, false)) << c.pos;
        // Mirroring is its own inverse, also for values outside the table, so the same call
        // converts in both directions.
        EXPECT_EQ(c.pos, MirrorFightPosition(MirrorFightPosition(c.pos, true), true)) << c.pos;
    }
}

TEST(FighterSlots, SetFighterRefusesBadArgumentsAndLeavesTheSlot) {
    FighterSlotTable slots;
    struct Case {
        const char* why;
        int pos, kind;
        bool unit, noActor;
        int64_t id;
        const char* name;
    } cases[] = {
        {"position below 0", -1, 0, false, false, 5, "a"},
        {"position 20", 20, 0, false, false, 5, "a"},
        {"kind 4", 3, 4, false, false, 5, "a"},
        {"kind -1", 3, -1, true, false, 5, "a"},
        {"player actor as NPC", 3, 1, false, false, 5, "a"},
        {"unit actor as own player", 3, 3, true, false, 5, "a"},
        {"no actor", 3, 0, false, true, 5, "a"},
        {"id high word -1", 3, 0, false, false, Id(5, 0xFFFFFFFFu), "a"},
        {"no name", 3, 2, true, false, 5, nullptr},
    };
    for (const Case& c : cases) {
        // A refused actor stays with the caller, so the test holds it in a unique_ptr and frees it
        // itself. If the table kept or deleted it on failure, it would be freed twice.
        std::unique_ptr<ekPlayerObj> player(c.noActor || c.unit ? nullptr : new ekPlayerObj());
        std::unique_ptr<ekUnitObj> unit(c.noActor || !c.unit ? nullptr : new ekUnitObj());
        // Kinds 0 and 3 take a player figure, 1 and 2 a unit, and the overload is chosen by the
        // pointer's type. The id case has low word 5 under a high word of all ones, so a check of
        // the low word alone would let it through.
        const int got = c.unit ? slots.SetFighter(c.pos, c.kind, unit.get(), c.id, c.name, 0)
                               : slots.SetFighter(c.pos, c.kind, player.get(), c.id, c.name, 0);
        EXPECT_EQ(0, got) << c.why;
    }
    EXPECT_EQ(0, slots.GetFighterCount());
    EXPECT_EQ(-1, slots.GetSlot(3)->m_nKind);
    EXPECT_FALSE(slots.GetSlot(3)->HasActor());

    // Id 0 is a fighter like any other.
    ekPlayerObj* hero = new ekPlayerObj();
    // On success the table takes the actor over, so it is passed as a bare pointer and not deleted
    // here.
    ASSERT_EQ(1, slots.SetFighter(3, 0, hero, 0, "hero", 1));
    EXPECT_EQ(hero, slots.GetPlayerActor(3));
    EXPECT_EQ(1, slots.GetFighterCount());
}

TEST(FighterSlots, SetFighterStartsTheFighterAfreshAndClearSlotLetsItGo) {
    FighterSlotTable slots;
    FighterSlot* s = slots.GetSlot(7);
    // The slot is dirtied before anyone stands on it, so that each value read after SetFighter
    // must come from its reset and not from a fresh table.
    s->m_btState = 'A';
    s->m_nPointCounter = 4;
    s->m_bDown = 1;
    s->m_nItems[4] = 3001;
    s->m_nAttributeCounters[65] = 9;
    s->m_Effects.low = 6;
    s->m_Actions.push_back(FightAction());
    // A letter and 65 double-byte characters: 128 bytes would end inside
    // the 64th, so the name keeps 63 of them.
    std::string name = "a";
    for (int i = 0; i < 65; ++i) name += "\xB0\xA1";
    ASSERT_EQ(1, slots.SetFighter(7, 1, new ekUnitObj(), 900, name.c_str(), -1));
    EXPECT_EQ(127u, std::string(s->m_szName).size());
    // The reset value is not zero for each field: action and state go to 254, items, state time
    // and magic index to -1, and the fade to fully opaque 255.
    EXPECT_EQ(254, s->m_btAction);
    EXPECT_EQ(254, s->m_btState);
    EXPECT_EQ(0, s->m_nPointCounter);
    EXPECT_EQ(0, s->m_bDown);
    EXPECT_EQ(-1, s->m_nItems[4]);
    EXPECT_EQ(-1, s->m_nStateTime);
    EXPECT_EQ(-1, s->m_nMagicIndex);
    EXPECT_EQ(255, s->m_nFadeAlpha);
    // The size field must come back as 24 while the mask words are emptied; zeroing the whole
    // structure would lose it.
    EXPECT_EQ(24, s->m_Effects.size);
    EXPECT_EQ(0u, s->m_Effects.low);
    EXPECT_EQ(0, s->m_nAttributeCounters[65]);
    EXPECT_EQ(900, s->m_nId);
    EXPECT_EQ(1, s->m_nKind);

    // A new fighter on the slot takes the place of the old one.
    ekUnitObj* second = new ekUnitObj();
    ASSERT_EQ(1, slots.SetFighter(7, 2, second, 901, "pet", -1));
    EXPECT_EQ(second, slots.GetUnitActor(7));
    // Replacing a fighter is not adding one, so the count stays at 1.
    EXPECT_EQ(1, slots.GetFighterCount());

    s->m_Actions.push_back(FightAction());
    s->m_btPlayback = 3;
    slots.AddAttributePoint(7, 1, 2, 3);
    slots.ClearSlot(7);
    EXPECT_FALSE(s->HasActor());
    EXPECT_EQ(-1, s->m_nId);
    EXPECT_EQ(0, s->m_btPlayback);
    EXPECT_TRUE(s->m_Actions.empty());
    EXPECT_EQ(0, slots.GetFighterCount());
    // Clearing an empty slot must not count down again, or the fighter count would fall to -1.
    slots.ClearSlot(7);  // nothing left to let go
    EXPECT_EQ(0, slots.GetFighterCount());
}

TEST(FighterSlots, AttributePointsWaitForAnIdAndAbsentKeysAreLogged) {
    ektest::ReportCapture log;
    FighterSlotTable slots;
    // The slot has no id yet, so the point goes to the pending list and not to the attributes.
    slots.AddAttributePoint(4, 10, 20, 30);
    const FighterSlot* s = slots.GetSlot(4);
    ASSERT_EQ(1u, s->m_PendingPoints.size());
    EXPECT_EQ(20u, s->m_PendingPoints[0].value);
    EXPECT_TRUE(s->m_Attributes.empty());

    ASSERT_EQ(1, slots.SetFighter(4, 1, new ekUnitObj(), 77, "wolf", -1));
    // New points go in at the front, so adding 1, 2, 3 reads back as 3, 2, 1. The point with key
    // 10 is not among them: SetFighter does not move pending points over.
    for (uint32_t key : {1u, 2u, 3u}) slots.AddAttributePoint(4, key, key * 10, 0);
    std::vector<uint32_t> keys;
    for (const FighterAttributePoint& p : s->m_Attributes) keys.push_back(p.key);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), keys);

    slots.RemoveAttributePoint(4, 2);
    keys.clear();
    for (const FighterAttributePoint& p : s->m_Attributes) keys.push_back(p.key);
    EXPECT_EQ((std::vector<uint32_t>{3, 1}), keys);
    EXPECT_TRUE(log.lines().empty());
    // The key went with the first removal, which logged nothing; asking again changes nothing but
    // leaves a line in the log.
    slots.RemoveAttributePoint(4, 2);
    EXPECT_TRUE(log.has("Information: 删除一个不存在的属性点(2)"));

    slots.ClearAttributePoints(4);
    EXPECT_TRUE(s->m_Attributes.empty());
}

TEST(FighterSlots, MaskBitsAddressTheirWordAndOthersDoNothing) {
    struct Case {
        int bit;
        uint64_t low, high;
    } cases[] = {
        {0, 1, 0}, {63, uint64_t(1) << 63, 0}, {64, 0, 1}, {127, 0, uint64_t(1) << 63}, {-1, 0, 0}, {128, 0, 0},
    };
    FighterSlotTable slots;
    const FighterSlot* s = slots.GetSlot(9);
    for (const Case& c : cases) {
        slots.ClearMask(9);
        // The bit functions take the bit first and the position second, the other mask functions
        // the position first. Both are plain integers, so swapped arguments would still compile.
        slots.SetMaskBit(c.bit, 9);
        EXPECT_EQ(c.low, s->m_Effects.low) << c.bit;
        EXPECT_EQ(c.high, s->m_Effects.high) << c.bit;
        // The high word comes before the low one: 0xF0 goes to high and 0x0F to low. For bit 0 the
        // low word is then 0x0F, and clearing the bit leaves 0x0E; bits -1 and 128 leave both
        // words as they are.
        slots.OrMask(9, 0xF0, 0x0F);
        slots.ClearMaskBit(c.bit, 9);
        EXPECT_EQ(0x0Fu & ~c.low, s->m_Effects.low) << c.bit;
        EXPECT_EQ(0xF0u & ~c.high, s->m_Effects.high) << c.bit;
    }
    // The last case, bit 128, left low at 0x0F and high at 0xF0. Taking 0x03 from low gives 0x0C,
    // and taking 0x30 from high gives 0xC0.
    slots.ClearMaskBits(9, 0x30, 0x03);
    EXPECT_EQ(0x0Cu, s->m_Effects.low);
    EXPECT_EQ(0xC0u, s->m_Effects.high);
}

TEST(FighterSlots, PositionsOutsideTheTableGiveNothing) {
    FighterSlotTable slots;
    // One below, one past the end, and 255, which the battle code uses for nobody and which can
    // therefore arrive here in normal play.
    for (int pos : {-1, 20, 255}) {
        EXPECT_EQ(nullptr, slots.GetSlot(pos)) << pos;
        EXPECT_EQ(nullptr, slots.GetHpBar(pos)) << pos;
        EXPECT_EQ(0, slots.SetDrawEntry(pos, 3)) << pos;
        EXPECT_EQ(-1, slots.GetDrawEntry(pos)) << pos;
        // A missing fighter reports action 4, the same as an empty slot, so callers can ask
        // without checking the position first.
        EXPECT_EQ(4, slots.GetActorAction(pos)) << pos;
        float x = 1;
        EXPECT_EQ(0, slots.GetActorPosition(pos, &x, nullptr)) << pos;
        // Setters leave everything alone.
        slots.AddAttributePoint(pos, 1, 1, 1);
        slots.RemoveAttributePoint(pos, 1);
        slots.SetMaskBit(3, pos);
        slots.MoveActorStep(pos, 20);
        slots.ClearSlot(pos);
    }
    EXPECT_EQ(4, slots.GetActorAction(0));  // an empty slot rests
    EXPECT_EQ(nullptr, slots.GetBounds(0));
}

TEST(FighterSlots, ActorsWalkToTheirTargetAndTurnToTheScreenThere) {
    FighterSlotTable slots;
    ekUnitObj* wolf = new ekUnitObj();
    ASSERT_EQ(1, slots.SetFighter(2, 1, wolf, 5, "wolf", -1));
    slots.SetActorPosition(2, 100, 100);
    slots.SetActorSpeed(2, 100);
    slots.SetActorTarget(2, 300, 100);
    // Speed is in pixels a second and the step in milliseconds: 100 * 500 / 1000 moves the wolf 50
    // pixels, from 100 to 150.
    slots.MoveActorStep(2, 500);
    float x = 0, y = 0;
    ASSERT_EQ(1, slots.GetActorPosition(2, &x, &y));
    EXPECT_FLOAT_EQ(150, x);
    EXPECT_FLOAT_EQ(100, y);

    // Within a pixel: onto the target, facing by where it looked before.
    struct Case {
        int before, after;
    } turns[] = {{0, 1}, {1, 1}, {6, 1}, {7, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    for (const Case& c : turns) {
        // Each case starts 0.8 and 0.9 pixels off the target again, because the step before ended
        // on it. The step must land on exactly (300, 100), and the final direction depends on the
        // old one: 0, 1, 6 and 7 become 1, and 2 to 5 become 0.
        slots.SetActorPosition(2, 299.2f, 100.9f);
        slots.SetActorDirection(2, c.before);
        slots.MoveActorStep(2, 20);
        slots.GetActorPosition(2, &x, &y);
        EXPECT_FLOAT_EQ(300, x) << c.before;
        EXPECT_FLOAT_EQ(100, y) << c.before;
        EXPECT_EQ(c.after, wolf->GetDirection()) << c.before;
    }

    // A player figure takes only the directions its animation has (none
    // without one).
    ekPlayerObj* hero = new ekPlayerObj();
    ASSERT_EQ(1, slots.SetFighter(12, 3, hero, 6, "hero", 0));
    slots.SetActorDirection(12, 5);
    EXPECT_EQ(0, hero->GetDirection());
    const ekRect* box = slots.GetBounds(2);
    ASSERT_NE(nullptr, box);
    // The wolf ended at (300, 100), and its box reaches 8 to either side, 32 up and 8 down.
    EXPECT_EQ(292, box->left);
    EXPECT_EQ(68, box->top);
    EXPECT_EQ(308, box->right);
    EXPECT_EQ(108, box->bottom);
}

TEST(FighterSlots, QueuesSortByStartKeepingTheOrderOfEqualStarts) {
    FighterSlotTable slots;
    std::deque<FightAction>& q = slots.GetSlot(5)->m_Actions;
    for (int start : {300, 100, 200, 100}) {
        FightAction a;
        a.start = start;
        // The phase records the order of insertion, which is what tells the two actions starting
        // at 100 apart. They went in as 1 and 3 and must stay in that order; an unstable sort
        // could swap them.
        a.phase = int(q.size());
        q.push_back(a);
    }
    slots.SortActionQueues();
    std::vector<int> phases;
    for (const FightAction& a : q) phases.push_back(a.phase);
    EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), phases);
}

TEST(FighterSlots, InitNeedsTheFont) {
    FighterSlotTable slots;
    GameMagic magic;
    // No window fixture runs here, so there is no font. Init has to report 0 and leave no HP bars
    // behind, which is why GetHpBar still gives null.
    EXPECT_EQ(0, slots.Init(&magic));
    EXPECT_EQ(nullptr, slots.GetHpBar(0));
}

using FighterDrawTest = FighterFixture;

TEST_F(FighterDrawTest, CommandTargetsGetRingsAndMarksByClassAndSize) {
    Unit(3, 1, 40, 50);    // side A NPC at (106, 245)
    Player(12, 0, 41, 50); // side B player at (472, 376)
    struct Case {
        const char* what;
        int playerPos, petPos;
        int pos, x, y;
        int ring, mark;
    } cases[] = {
        {"player's target on an enemy", 3, -1, 3, 106, 245, Loader::kRingEnemiesSmall, Loader::kPlayerEnemySmall},
        {"pet's target on an enemy", -1, 3, 3, 106, 245, Loader::kRingEnemiesSmall, Loader::kPetEnemySmall},
        {"both on one enemy", 3, 3, 3, 106, 245, Loader::kRingEnemiesSmall, Loader::kBothEnemySmall},
        {"player's target on an ally", 12, -1, 12, 472, 376, Loader::kRingAlliesSmall, Loader::kPlayerAlliesSmall},
        {"both on one ally", 12, 12, 12, 472, 376, Loader::kRingAlliesSmall, Loader::kBothAlliesSmall},
    };
    for (const Case& c : cases) {
        TargetMarker::Clear();
        TargetMarker::SetHover(255);
        // Without a target the position is passed as 0 and the second argument as 0, so it is the
        // flag, not the position, that says nobody is targeted.
        TargetMarker::SetPlayerTarget(c.playerPos < 0 ? 0 : c.playerPos, c.playerPos >= 0);
        TargetMarker::SetPetTarget(c.petPos < 0 ? 0 : c.petPos, c.petPos >= 0);
        DrawFighters();
        // The ring's ends left and right of the feet, the mark's middle
        // 28 pixels above them (in either of its frames).
        EXPECT_EQ(Colour(c.ring, 0), Pixel(c.x - 10, c.y)) << c.what;
        // The small ring is 21 wide and centred, so it covers x - 10 to x + 10, and x + 11 below
        // must be empty. The big ring would reach x + 15 and fail there.
        EXPECT_EQ(Colour(c.ring, 0), Pixel(c.x + 10, c.y)) << c.what;
        // When player and pet aim at the same fighter, one joint image replaces the two single
        // marks, so one pixel is enough to tell the three cases apart.
        const uint16_t mark = Pixel(c.x, c.y - 28);
        EXPECT_TRUE(mark == Colour(c.mark, 0) || mark == Colour(c.mark, 1)) << c.what;
        EXPECT_EQ(0, Pixel(c.x + 11, c.y)) << c.what;
        // The other fighter shows nothing of it.
        const int ox = c.pos == 3 ? 472 : 106, oy = c.pos == 3 ? 376 : 245;
        EXPECT_EQ(0, Pixel(ox + 10, oy)) << c.what;
        EXPECT_EQ(0, Pixel(ox, oy - 28)) << c.what;
    }

    // A fallen enemy keeps no marker; a camera moves everything.
    TargetMarker::Clear();
    TargetMarker::SetPlayerTarget(3, 1);
    slots.GetSlot(3)->m_nHp = 0;
    DrawFighters();
    // 96 is the ring's left end, 106 - 10. With the HP back at 1 the ring returns though the
    // target was not set again: the fall hides the marker without clearing the target.
    EXPECT_EQ(0, Pixel(96, 245));
    slots.GetSlot(3)->m_nHp = 1;
    DrawFighters(50, 20);
    EXPECT_EQ(Colour(Loader::kRingEnemiesSmall, 0), Pixel(106 - 50 + 10, 245 - 20));
}

TEST_F(FighterDrawTest, MarksAnimateEveryHundredMillisecondsOnTheirOwnClocks) {
    Unit(3, 1, 40, 50);
    TargetMarker::SetHover(255);
    TargetMarker::SetPlayerTarget(3, 1);
    DrawFighters();
    const uint16_t first = Pixel(106, 245 - 28);
    // The frame showing at the start is not fixed, so the test takes whichever it finds and
    // expects the other one after 99 + 1 milliseconds.
    const int frame = first == Colour(Loader::kPlayerEnemySmall, 1) ? 1 : 0;
    ASSERT_EQ(Colour(Loader::kPlayerEnemySmall, frame), first);
    Advance(99);
    DrawFighters();
    EXPECT_EQ(first, Pixel(106, 245 - 28));
    Advance(1);
    DrawFighters();
    EXPECT_EQ(Colour(Loader::kPlayerEnemySmall, 1 - frame), Pixel(106, 245 - 28));
    // Foot rings stand still.
    EXPECT_EQ(Colour(Loader::kRingEnemiesSmall, 0), Pixel(116, 245));
}

TEST_F(FighterDrawTest, HoverShowsOnLivingEnemiesAndOnAllies) {
    Unit(3, 1, 40, 50);
    Player(12, 0, 41, 0);
    TargetMarker::SetHover(3);
    DrawFighters();
    // 11 x 3 from (x - 5, y + 10).
    const uint16_t hover = Pixel(106, 256);
    EXPECT_TRUE(hover == Colour(Loader::kHoverSmallA, 0) || hover == Colour(Loader::kHoverSmallA, 1));
    // The image covers x 101 to 111 and y 255 to 257: its top left corner is drawn, while the
    // pixel to the left at 100 and the row below at 258 stay empty.
    EXPECT_EQ(hover, Pixel(101, 255));
    EXPECT_EQ(0, Pixel(100, 255));
    EXPECT_EQ(0, Pixel(106, 258));

    // An ally is hovered even when fallen.
    TargetMarker::SetHover(12);
    DrawFighters();
    EXPECT_EQ(0, Pixel(106, 256));
    const uint16_t ally = Pixel(472, 387);
    // Both sides load the same hover file, so the colours equal those of side A; the test shows
    // that a hover is drawn here, not which of the two images it is.
    EXPECT_TRUE(ally == Colour(Loader::kHoverSmallB, 0) || ally == Colour(Loader::kHoverSmallB, 1));

}

TEST_F(FighterDrawTest, OwnFiguresGetTheHintWhileAlive) {
    Player(12, 3, 41, 50);
    Unit(13, 2, 42, 50, "pet");
    Unit(14, 2, 43, 50, "other pet");
    OwnFightPos = 12;
    OwnPetFightPos = 13;
    TargetMarker::SetHover(255);
    DrawFighters();
    const FighterSlot& own = Slot(12);
    const FighterSlot& pet = Slot(13);
    const FighterSlot& other = Slot(14);
    EXPECT_EQ(Colour(Loader::kOwnHint, 0), Pixel(own.m_nScreenX, own.m_nScreenY));
    EXPECT_EQ(Colour(Loader::kOwnHint, 0), Pixel(pet.m_nScreenX + 1, pet.m_nScreenY + 1));
    // This pet is alive and of the same kind, but it does not stand on OwnPetFightPos: the hint
    // goes by position, not by kind.
    EXPECT_EQ(0, Pixel(other.m_nScreenX, other.m_nScreenY));
    // Without an own player the pet's hint goes.
    OwnFightPos = 255;
    // The pet is still alive and OwnPetFightPos is still 13, so its hint disappears because of the
    // own player alone.
    slots.GetSlot(12)->m_nHp = 0;
    DrawFighters();
    EXPECT_EQ(0, Pixel(own.m_nScreenX, own.m_nScreenY));
    EXPECT_EQ(0, Pixel(pet.m_nScreenX, pet.m_nScreenY));
    // The fighter fixture's own set-up and clean-up do not touch these positions, so the test puts
    // them back to nobody; OwnFightPos is 255 already.
    OwnPetFightPos = 255;
}

TEST_F(FighterDrawTest, TheHpPlateStandsAboveTheFighter) {
    Unit(3, 1, 40, 50);
    TargetMarker::SetHover(255);
    PlayerHpBar* bar = slots.GetHpBar(3);
    ASSERT_NE(nullptr, bar);
    DrawFighters();
    EXPECT_EQ(0, Pixel(66, 135));  // not shown yet
    bar->m_bShown = 1;
    // The bar draws from its own numbers, not from the slot's HP, so they are filled in here by
    // hand.
    bar->m_nMaxHp = 100;
    bar->m_nHp = 50;
    bar->m_nMaxValue = 10;
    bar->m_nValue = 10;
    DrawFighters();
    // The plate from (x - 40, y - 120 + 10), the HP bar 18 in and 6 down.
    const int px = 106 - 40, py = 245 - 120;
    EXPECT_EQ(fightertest::kPlate, Pixel(px, py + 10));
    EXPECT_EQ(fightertest::kPlate, Pixel(px + 79, py + 25));
    EXPECT_EQ(0, Pixel(px, py + 26));
    EXPECT_EQ(fightertest::kHpColour, Pixel(px + 18, py + 16));
    // 50 of 100 HP fills 30 of the bar's 60 pixels, so offset 29 is the last coloured column and
    // offset 30 shows the plate again.
    EXPECT_EQ(fightertest::kHpColour, Pixel(px + 18 + 29, py + 19));
    EXPECT_EQ(fightertest::kPlate, Pixel(px + 18 + 30, py + 16));
    // 10 of 10 fills the second bar's whole 62 pixels, so its last column, 61, is coloured. An NPC
    // gets the team picture, not the own player's.
    EXPECT_EQ(fightertest::kTeamBar, Pixel(px + 17 + 61, py + 22));
}

}  // namespace
