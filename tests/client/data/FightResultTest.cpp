// A battle's end applied to the player, the pets, the bag, the equipment
// and the status effects, and the victory dialog's view of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerData.h"
#include "client/data/FightRecords.h"
#include "client/data/PlayerBuffs.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;
using tooltiptest::ItemRow;

// Equipment instance values: the current durability low, the maximum high.
constexpr int32_t Durability(int current) { return int32_t(100u << 16 | uint32_t(current)); }

// Each test builds the bytes of an end record with Record, field by field at fixed offsets, and
// applies them to the player and the data set. Full takes the record with a head of 108 bytes,
// Loss the one with a head of 76 bytes. Entries of variable number follow the head.
class FightResultTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        WriteRows("ItemLib.csv", {tooltiptest::Sample("ItemLib.csv"), ItemRow(2001, 1, "herb")});
        WriteRows("SpecialStatusLib.csv", {{"1006", "s", "s", "0", "0", "d"},
                                           {"1007", "s", "s", "0", "0", "d"},
                                           {"1016", "s", "s", "0", "0", "d"},
                                           {"1017", "s", "s", "0", "0", "d"},
                                           {"1018", "s", "s", "0", "0", "d"}});
        // The rows have to be written before this, and the data set is set up only after it, since
        // Init is handed the tables.
        Load();
        ASSERT_EQ(1, set.Init(&player, &tables, &context));
        // The buffs work on the status set of the data set, so an effect set through buffs can be
        // looked up in set.m_Status.
        buffs.m_pStatus = &set.m_Status;
        g_pPlayerBuffs = &buffs;
        set.m_Bag.SetCapacity(10);
        Info().m_wLevel = 1;
    }
    void TearDown() override {
        // The global goes first, so nothing can reach the buffs through it while the data set is
        // released.
        g_pPlayerBuffs = nullptr;
        set.Release();
        ModelFixture::TearDown();
    }
    SPlayerInfo& Info() { return player.m_Info; }
    CPetRecord& Pet() { return *set.m_Pets.AddPet(1); }
    void Full(const Record& r) { CPlayerData::ApplyFightResult(&player, &set, r.data(), r.size()); }
    void Loss(const Record& r) { CPlayerData::ApplyFightResult4(&player, &set, r.data(), r.size()); }

    SEffectContext context;
    CGameDataSet set;
    PlayerBuffs buffs;
    scenetest::SceneHooksScope hooks;
};

TEST_F(FightResultTest, ExperienceStaysInsideTheLevel) {
    const struct {
        int level, exp, change, after;
    } cases[] = {
        {1, 0, 12, 2},      // 10 passes level 1
        {1, 0, 9, 9},       {1, 5, 25, 20},  // subtracted once only
        {2, 40, 20, 10},    {1, 5, -9, 0},
        {69, 0, 22768805, 5}, {70, 0, 100, 0},  // at the cap nothing is kept
    };
    // The change at offset 4 is added, and one level's need is taken off if the sum passes it. At
    // level 1, which needs 10, 0 + 12 leaves 2 and 5 + 25 leaves 20, still above the need. 5 - 9
    // is raised to 0. The level itself is not touched, as the second check shows.
    for (const auto& c : cases) {
        Info().m_wLevel = uint16_t(c.level);
        Info().m_nExp = c.exp;
        Full(Record(108).U32(4, uint32_t(c.change)));
        EXPECT_EQ(c.after, Info().m_nExp) << c.level << " " << c.exp << " " << c.change;
        EXPECT_EQ(c.level, Info().m_wLevel);
    }
    Info().m_wLevel = 1;
    Info().m_nExp = 15;
    // The loss record holds the amount to take away, at offset 24. 15 - 2 = 13 still passes the 10
    // of level 1, so 3 remain; then 3 - 10 stops at 0.
    Loss(Record(76).U32(24, 2));
    EXPECT_EQ(3, Info().m_nExp);
    Loss(Record(76).U32(24, 10));
    EXPECT_EQ(0, Info().m_nExp);
    EXPECT_EQ(10, PlayerLevelExp(1));
    EXPECT_EQ(22768800, PlayerLevelExp(69));
    EXPECT_EQ(0, PlayerLevelExp(70));
}

TEST_F(FightResultTest, DurabilityWearsItemsOutAndTheLookFollows) {
    for (int slot : {0, 1, 2, 3})
        ASSERT_EQ(1, set.m_Equip.SetSlot(slot, 1001, 1, Durability(5)));
    // Position 3 is worn out before the battle. It tells an item that reaches 0 through a change
    // from one that was at 0 already.
    set.m_Equip.GetSlotRecord(3)->m_nInstance = Durability(0);
    Record r(108);
    // Four signed changes, for positions 0 to 3 at offsets 48, 52, 56 and 60. From 5 they give 0,
    // 1 and 8 for the first three, and the one that reaches 0 is removed.
    r.U32(48, uint32_t(-5)).U32(52, uint32_t(-4)).U32(56, 3).U32(60, 0);
    Full(r);
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(0)->IsUsed());
    EXPECT_EQ(Durability(1), set.m_Equip.GetSlotRecord(1)->m_nInstance);
    EXPECT_EQ(Durability(8), set.m_Equip.GetSlotRecord(2)->m_nInstance);
    EXPECT_TRUE(set.m_Equip.GetSlotRecord(3)->IsUsed());  // no change, no wear
    // One notice for the record, caused by the item lost from position 0.
    EXPECT_EQ((std::vector<std::string>{"look"}), hooks.views.Take());

    // 8 - 2 = 6 leaves the item in place, so the look is not refreshed.
    Full(Record(108).U32(56, uint32_t(-2)));
    EXPECT_EQ(Durability(6), set.m_Equip.GetSlotRecord(2)->m_nInstance);
    EXPECT_TRUE(hooks.views.Take().empty());
    Full(Record(108).U32(52, uint32_t(-1)));  // a change as large as what is left
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(1)->IsUsed());
}

TEST_F(FightResultTest, TheFightingPetGrowsAndNeverStaysAtZeroHP) {
    CPetRecord& first = Pet();
    CPetRecord& fighter = Pet();
    fighter.m_nLevel = 1;
    fighter.m_nExp = 3;
    fighter.m_nLearnExp = 5;
    Record r(108 + 2 * 12);
    // Offsets 12 and 16 carry the fighter's experience and learning experience, byte 96 the number
    // of pet entries and byte 97 the fighter's position, counted from 0.
    r.U32(12, 4).U32(16, 6).U8(96, 2).U8(97, 1);
    // The last byte used in an entry names the pet by position, so the entries may come in another
    // order than the pets: here the fighter, position 1, is first.
    r.U32(108, 0).U32(112, 9).U16(116, 62).U8(118, 1);  // the fighter at HP 0
    r.U32(120, 70).U32(124, 8).U16(128, 7).U8(130, 0);
    Full(r);
    EXPECT_EQ(1, fighter.m_nHP);
    EXPECT_EQ(9, fighter.m_nMP);
    EXPECT_EQ(62, fighter.m_wValue62);
    EXPECT_EQ(2, fighter.m_nExp);  // 3 + 4 passes the 5 of level 1
    EXPECT_EQ(11, fighter.m_nLearnExp);
    EXPECT_EQ(70, first.m_nHP);
    // Only the fighter gains experience; the other pet just takes its HP and MP.
    EXPECT_EQ(0, first.m_nExp);

    const struct {
        int level, learnLevel, learnExp, learnChange, exp, expAfter, learnAfter;
    } cases[] = {
        {10, 210, 50, 20, 0, 4, 0},     // learning stops at 210
        {10, 209, 5, -9, 0, 4, 0},      // never below 0, logged
        {70, 100, 0, 1, 900, 0, 1},     // at the cap nothing is kept
    };
    for (const auto& c : cases) {
        fighter.m_nLevel = int16_t(c.level);
        fighter.m_nLearnLevel = int16_t(c.learnLevel);
        fighter.m_nLearnExp = c.learnExp;
        fighter.m_nExp = c.exp;
        // A marker value: it must survive below level 70 and is cleared at the cap.
        fighter.m_nValue40 = 9;
        // The pet gains 4 in each case, so level 10 ends at 4, while at level 70 even the 900 it
        // had is dropped. Learning gives 5 - 9, raised to 0, in the second case and 0 + 1 in the
        // third.
        Full(Record(108).U32(12, 4).U32(16, uint32_t(c.learnChange)).U8(97, 1));
        EXPECT_EQ(c.expAfter, fighter.m_nExp) << c.level;
        EXPECT_EQ(c.learnAfter, fighter.m_nLearnExp) << c.level;
        EXPECT_EQ(c.level == 70 ? 0 : 9, fighter.m_nValue40);
    }
    EXPECT_TRUE(report().has("宠物学习经验小于0"));

    // The short records: the same pet part at their own offsets.
    for (int b = 0; b < 2; ++b) {
        // The only entry below is for the pet at position 0. The fighter has none, yet its HP must
        // still be lifted from -3 to 1.
        fighter.m_nHP = -3;
        Record s(b ? 68 + 12 : 72 + 12);
        // The two layouts differ in where the count and the entries start, 68 and 72 or 64 and 68.
        // The fighter's position follows the count directly.
        const size_t count = b ? 64 : 68, entries = b ? 68 : 72;
        s.U32(4, 11).U32(8, 22).U8(count, 1).U8(count + 1, 1).U32(entries, 33).U8(entries + 10, 0);
        if (b)
            CPlayerData::ApplyFightResult3(&player, s.data(), s.size(), &set);
        else
            CPlayerData::ApplyFightResult2(&player, s.data(), s.size(), &set);
        EXPECT_EQ(11, Info().m_nHP) << b;
        EXPECT_EQ(22, Info().m_nMP);
        EXPECT_EQ(33, first.m_nHP);
        EXPECT_EQ(1, fighter.m_nHP);
    }
}

TEST_F(FightResultTest, WeaponSkillsSPAndVitals) {
    using S = SPlayerInfo;
    // In the order of the kinds in the record: kind 1 is the first entry, kind 7 the last.
    const int slots[] = {S::kWeaponLong,   S::kWeaponShort,  S::kWeaponSoft,     S::kWeaponDoubleProgress,
                         S::kWeaponUnarmed, S::kWeaponHidden, S::kWeaponDistance};
    // Kinds 0 and 8 lie just outside the valid range and must add nothing.
    for (int kind = 0; kind <= 8; ++kind) {
        for (int32_t& p : Info().m_nWeaponProgress) p = 0;
        Full(Record(108).U32(88, 3).U8(94, uint32_t(kind)));
        int32_t sum = 0;
        // The sum over all progress values shows that no second weapon grew along with the
        // expected one.
        for (int32_t p : Info().m_nWeaponProgress) sum += p;
        EXPECT_EQ(kind >= 1 && kind <= 7 ? 3 : 0, sum) << kind;
        if (kind >= 1 && kind <= 7) {
            EXPECT_EQ(3, Info().m_nWeaponProgress[slots[kind - 1]]) << kind;
        }
    }
    Info().m_nSP = 10;
    // SP is a change, 10 - 4 = 6, while HP at 28 and MP at 32 replace the old values. The amounts
    // at 36 and 44 go with statuses 1016 and 1018. Offset 40 stays zero, and 1017 must not appear.
    Full(Record(108).U32(20, uint32_t(-4)).U32(28, 77).U32(32, 66).U32(36, 5).U32(44, 2));
    EXPECT_EQ(6, Info().m_nSP);
    EXPECT_EQ(77, Info().m_nHP);
    EXPECT_EQ(66, Info().m_nMP);
    EXPECT_NE(nullptr, set.m_Status.Find(1016));
    EXPECT_EQ(nullptr, set.m_Status.Find(1017));
    EXPECT_NE(nullptr, set.m_Status.Find(1018));
    EXPECT_TRUE(set.m_Status.m_Changes.empty());  // refreshed
}

TEST_F(FightResultTest, RevivalIsConsumedWhenTheRecordSaysSo) {
    buffs.SetEffectById(3);
    // Byte 98 decides: 2 leaves the revival status in place, 1 ends it together with 1007.
    Full(Record(108).U8(98, 2));
    EXPECT_NE(nullptr, set.m_Status.Find(1006));
    Full(Record(108).U8(98, 1));
    EXPECT_EQ(nullptr, set.m_Status.Find(1006));
    EXPECT_EQ(nullptr, set.m_Status.Find(1007));
    EXPECT_EQ(2u, hooks.chat.lines.size());

    // Set again, because the record before has consumed it. In the loss record the deciding byte
    // is 73.
    buffs.SetEffectById(3);
    Loss(Record(76).U8(73, 3));
    EXPECT_EQ(nullptr, set.m_Status.Find(1006));
    EXPECT_NE(nullptr, set.m_Status.Find(1007));  // the loss keeps it
}

TEST_F(FightResultTest, ItemsWonGoToTheirBagSlots) {
    // Slot 1 starts with 2 herbs, so the 3 won there must be added to them and not replace them.
    ASSERT_EQ(1, set.m_Bag.SetSlot(1, 2001, 2, -1));
    Record r(108 + 5 * 12);
    r.U8(95, 5);
    const struct {
        uint32_t item;
        int slot, count;
    } entries[] = {{2001, 1, 3}, {2001, 2, 4}, {2001, 3, 0}, {2001, 10, 1}, {9999, 4, 1}};
    // An entry is 12 bytes: the item, its instance value (7 here), then the slot and the count as
    // single bytes. Slot 10 is one past the last of a bag with capacity 10.
    for (size_t i = 0; i < 5; ++i)
        r.U32(108 + 12 * i, entries[i].item).U32(112 + 12 * i, 7).U8(116 + 12 * i, uint32_t(entries[i].slot))
            .U8(117 + 12 * i, uint32_t(entries[i].count));
    Full(r);
    EXPECT_EQ(5, set.m_Bag.GetSlotCount(1));
    EXPECT_EQ(4, set.m_Bag.GetSlotCount(2));
    EXPECT_EQ(7, set.m_Bag.GetSlot(2)->m_nInstance);
    EXPECT_FALSE(set.m_Bag.IsSlotUsed(3));  // count 0
    EXPECT_FALSE(set.m_Bag.IsSlotUsed(4));  // not in the item table
    // Slots 1 and 2 only: the entry for slot 10 was dropped and not moved to a free slot.
    EXPECT_EQ(2, set.m_Bag.CountUsedSlots());
}

TEST_F(FightResultTest, ContainerCountersGrowOnEquipmentWithItsDetail) {
    for (int slot : {4, 5})
        ASSERT_EQ(1, set.m_Equip.SetSlot(slot, 1001, 1, Durability(50)));
    SBagSlot* a = set.m_Equip.GetSlotRecord(4);
    // Marks the detail as present; only then do the properties below count as known and can grow.
    a->m_bDetailCached = 1;
    a->m_Props = {tooltiptest::Prop(60116, 30), tooltiptest::Prop(1, 10)};
    // Offset 8 belongs to position 4 and offset 24 to position 5. Property 60116 goes from 30 to
    // 42, and the other property keeps its 10.
    Full(Record(108).U32(8, 12).U32(24, 5));
    EXPECT_EQ(42, a->m_Props[0].value);
    EXPECT_EQ(10, a->m_Props[1].value);
    // Builds the expected text afresh from the grown properties, so a cached tooltip still showing
    // 30 would fail.
    tooltip.Reset();
    tooltip.Build(1001, Durability(50), a->m_Props);
    EXPECT_EQ(tooltip.GetText(), a->m_strTooltip);
    // Position 5 has no detail yet: nothing to grow.
    EXPECT_EQ((std::vector<std::string>{"vehicle 4"}), hooks.views.Take());
}

TEST_F(FightResultTest, ALossTakesWhatTheRecordEmptiesAndAddsWhatWasTaken) {
    for (int slot : {0, 1})
        ASSERT_EQ(1, set.m_Equip.SetSlot(slot, 1001, 1, Durability(50)));
    for (int slot : {0, 3})
        ASSERT_EQ(1, set.m_Bag.SetSlot(slot, 2001, 1, -1));
    CPetRecord& pet = Pet();
    // The parts follow the head in this order: two items, one pet, two equipment positions, two
    // bag slots, 128 bytes together. The counts are in bytes 68 to 71, the fighting pet's position
    // in byte 72.
    Record r(76 + 2 * 12 + 12 + 2 * 4 + 2 * 4);
    r.U32(4, 9).U32(8, 8).U8(68, 1).U8(69, 2).U8(70, 2).U8(71, 2).U8(72, 0);
    r.U32(76, 2001).U8(84, 5).U8(85, 2);  // taken into slot 5
    r.U32(88, 2001).U8(96, 12).U8(97, 1);  // past the capacity
    r.U32(100, 0).U32(104, 4).U8(110, 0);  // the pet, at HP 0
    // Position 1 is emptied, while 12 is outside the equipment and is passed over. Bag slot 40
    // below is treated the same way.
    r.U8(112, 1).U8(116, 12);              // equipment positions
    r.U8(120, 3).U8(124, 40);              // bag slots
    Loss(r);
    EXPECT_EQ(9, Info().m_nHP);
    EXPECT_EQ(1, pet.m_nHP);
    EXPECT_EQ(4, pet.m_nMP);
    EXPECT_EQ(2, set.m_Bag.GetSlotCount(5));
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(1)->IsUsed());
    // Positions the record does not name keep their items, here and in the bag.
    EXPECT_TRUE(set.m_Equip.GetSlotRecord(0)->IsUsed());
    EXPECT_FALSE(set.m_Bag.IsSlotUsed(3));
    EXPECT_TRUE(set.m_Bag.IsSlotUsed(0));
    using Line = std::pair<std::string, int>;
    // One line for two entries: the item for slot 12 did not fit and is not announced.
    EXPECT_EQ((std::vector<Line>{{"STR_GET_ITEM_FROM_OPPONENT", 7}}), hooks.chat.lines);
    EXPECT_EQ((std::vector<std::string>{"look"}), hooks.views.Take());

    // Cut inside the emptied positions: the bag slots after them are not
    // where the record says and stay.
    ASSERT_EQ(1, set.m_Bag.SetSlot(3, 2001, 1, -1));
    // Position 1 and bag slot 3 are filled again, as the first loss has emptied both.
    ASSERT_EQ(1, set.m_Equip.SetSlot(1, 1001, 1, Durability(50)));
    // 118 bytes: the first equipment position (112 to 115) is whole, the second is cut after two
    // of its four bytes. The first is still applied.
    Loss(r.Resize(76 + 2 * 12 + 12 + 4 + 2));
    EXPECT_FALSE(set.m_Equip.GetSlotRecord(1)->IsUsed());
    EXPECT_TRUE(set.m_Bag.IsSlotUsed(3));
}

TEST_F(FightResultTest, RecordsTooShortChangeNothing) {
    Info().m_nHP = 5;
    // Each record is one byte shorter than its head of 108, 76, 72 or 68 bytes and carries an HP
    // of 1, so a partial read would change the 5.
    Full(Record(107).U32(28, 1));
    Loss(Record(75).U32(4, 1));
    CPlayerData::ApplyFightResult2(&player, Record(71).U32(4, 1).data(), 71, &set);
    CPlayerData::ApplyFightResult3(&player, Record(67).U32(4, 1).data(), 67, &set);
    CPlayerData::ApplyFightResult(nullptr, &set, Record(108).data(), 108);
    CPlayerData::ApplyFightResult(&player, &set, nullptr, 108);
    EXPECT_EQ(5, Info().m_nHP);
    EXPECT_TRUE(report().has("ReadFightResultFull(107): the end record is shorter than 108 bytes"));
    EXPECT_TRUE(report().has("ReadFightResultLoss(75)"));
    EXPECT_TRUE(report().has("ReadFightResultShortA(71)"));
    EXPECT_TRUE(report().has("ReadFightResultShortB(67)"));
}

TEST_F(FightResultTest, TheVictoryViewShowsTheChangesAndTheItemsWon) {
    FightResultView& view = set.m_FightResult;
    // Room for two items and one pet, the items first.
    Record r(108 + 3 * 12);
    r.U32(4, 100).U32(12, 20).U32(16, 30).U32(20, 40).U8(95, 2).U8(96, 1);
    r.U32(108, 9999).U8(116, 1).U8(117, 1);  // not in the item table
    r.U32(120, 2001).U8(128, 6).U8(129, 3);
    view.Fill(r.data(), r.size());
    EXPECT_EQ(1, view.m_bPetPart);
    EXPECT_EQ(1, view.m_bItems);
    EXPECT_EQ(100, view.m_nExp);
    EXPECT_EQ(40, view.m_nSP);
    EXPECT_EQ(20, view.m_nPetExp);
    EXPECT_EQ(30, view.m_nPetLearnExp);
    // An unknown item leaves its place in the view unused. The next one is not moved up and stays
    // at index 1.
    EXPECT_EQ(0, view.m_Items[0].m_bUsed);
    EXPECT_EQ(-1, view.m_Items[0].m_nSpare);
    EXPECT_EQ(1, view.m_Items[1].m_bUsed);
    EXPECT_EQ(2001, view.m_Items[1].m_nItemId);
    EXPECT_EQ(3, view.m_Items[1].m_nCount);
    EXPECT_EQ(6, view.m_Items[1].m_nSlot);
    EXPECT_EQ(tables.GetItemInfo(2001)->icon, view.m_Items[1].m_strIcon);

    // The pet experience at offset 12 is still 20, but without a pet entry the view must show 0.
    // The item of the previous fill has to disappear as well.
    r.U8(95, 11).U8(96, 0);  // more items than views
    view.Fill(r.data(), r.size());
    EXPECT_EQ(0, view.m_bPetPart);
    EXPECT_EQ(0, view.m_bItems);
    EXPECT_EQ(0, view.m_nPetExp);
    EXPECT_EQ(0, view.m_Items[1].m_bUsed);

    view.SetText("won");
    EXPECT_EQ("won", view.m_strResult);
    view.SetText(nullptr);
    EXPECT_EQ("", view.m_strResult);
    // A null or too short record returns before the view is touched, so the 100 of the last fill
    // remains.
    view.Fill(nullptr, 0);
    view.Fill(r.data(), 100);
    EXPECT_EQ(100, view.m_nExp);
}

}  // namespace
