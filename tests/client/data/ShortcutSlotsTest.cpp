// The shortcut slots: setting and moving, following bag items, what each
// slot shows and its tooltip; and which professions wear what.
#include <gtest/gtest.h>

#include "client/data/CPlayerBag.h"
#include "client/data/ShortcutSlots.h"
#include "client/data/SkillLists.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"

namespace {

using modeltest::DetailRequest;
using tooltiptest::ItemRow;

// A slot stores a source, a value and an index that lead into the bag, the skills or the magics,
// so the fixture prepares those three first and hands their addresses to the slots. The bag has 40
// positions, 0 to 39, and some tests use 40 and 45 as positions past its end.
class ShortcutSlotsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{14, "pill"}})});
        Load();
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(40);
        // Skill 1 at level 1 is the one learned skill. No magic is learned, so the magic shortcut
        // set in a later test leads nowhere.
        player.GetSkillLevels() = {{1, 1}};
        ASSERT_EQ(1, skills.Init(&tables, &player.GetSkillLevels(), &tooltip));
        ASSERT_EQ(1, magics.Init(&tables, &player.GetMagicLevels(), &tooltip));
        skills.Rebuild();
        ASSERT_EQ(1, slots.Init(&bag, &skills, &magics));
    }
    // The page and index of a slot, or (-9, -9) when it is empty.
    std::pair<int, int> At(int slot) {
        const SShortcutSlot* s = slots.GetSlot(slot);
        // The pair cannot be mistaken for a default slot, whose value is 0 and index -1.
        return s ? std::pair<int, int>{s->m_nValue, s->m_nIndex} : std::pair<int, int>{-9, -9};
    }
    // Bag pages hold 20 positions and count from 1, while the index counts from 0: position 25
    // gives page 25 / 20 + 1 = 2 and index 25 % 20 = 5.
    void Item(int slot, int position) { slots.SetSlot(slot, SShortcutSlot::kItem, position / 20 + 1, position % 20); }

    CPlayerBag bag;
    SkillList skills;
    MagicList magics;
    ShortcutSlots slots;
};

TEST_F(ShortcutSlotsTest, SettingMovingAndClearing) {
    // Slot 30 lies past the end, so the set is dropped and reading it back gives null, as for slot
    // -1.
    slots.SetSlot(30, 1, 1, 0);
    EXPECT_EQ(nullptr, slots.GetSlot(-1));
    EXPECT_EQ(nullptr, slots.GetSlot(30));
    EXPECT_FALSE(slots.IsSet(3));
    slots.SetSlot(3, SShortcutSlot::kSkill, 6, 0);
    // Moving into an empty slot leaves the source empty; moving onto a used one, as below,
    // exchanges the two, so slot 3 gets value 6 back and slot 7 holds 10.
    slots.MoveSlot(3, 7);
    EXPECT_FALSE(slots.IsSet(3));
    EXPECT_EQ(6, slots.GetSlot(7)->m_nValue);
    slots.SetSlot(3, SShortcutSlot::kMagic, 10, 2);
    slots.MoveSlot(3, 7);
    EXPECT_EQ(6, slots.GetSlot(3)->m_nValue);
    EXPECT_EQ(10, slots.GetSlot(7)->m_nValue);
    // A target out of range must leave the source alone, or a bad move would lose the shortcut.
    slots.MoveSlot(7, 30);
    EXPECT_TRUE(slots.IsSet(7));
    // A move onto itself must not end in clearing the slot.
    slots.MoveSlot(7, 7);
    EXPECT_TRUE(slots.IsSet(7));
    slots.ClearSlot(7);
    EXPECT_FALSE(slots.IsSet(7));
    const SShortcutSlot empty;
    EXPECT_EQ(-1, empty.m_nState);
    EXPECT_EQ(0, empty.m_nSource);
    EXPECT_EQ(0, empty.m_nValue);
    EXPECT_EQ(-1, empty.m_nIndex);
    slots.ClearAll();
    EXPECT_FALSE(slots.IsSet(3));
    // A null skill list makes Init fail, and the bag passed in the same call is not kept either.
    EXPECT_EQ(0, slots.Init(&bag, nullptr, &magics));
    EXPECT_EQ(nullptr, slots.GetBag());
}

TEST_F(ShortcutSlotsTest, ItemShortcutsFollowTheBag) {
    Item(4, 25);
    EXPECT_EQ((std::pair<int, int>{2, 5}), At(4));
    EXPECT_EQ(4, slots.FindItemShortcut(25, 0));
    // The second argument is where the search starts. A negative start works like 0, and a start
    // of 5 misses the shortcut in slot 4.
    EXPECT_EQ(4, slots.FindItemShortcut(25, -3));
    EXPECT_EQ(-1, slots.FindItemShortcut(25, 5));
    EXPECT_EQ(-1, slots.FindItemShortcut(5, 0));

    // Two shortcuts to a position that empties: one call clears one.
    Item(8, 25);
    EXPECT_FALSE(slots.RemoveItemShortcuts(45));  // past the capacity
    bag.SetSlot(25, 1500, 1, 0);
    EXPECT_FALSE(slots.RemoveItemShortcuts(25));  // still used
    // Clearing the record directly leaves the shortcuts in place; they go when RemoveItemShortcuts
    // finds the position empty. Slot 4 goes on the first call, slot 8 on the second, and the third
    // finds nothing and returns false.
    bag.GetSlotRecord(25)->Clear();
    EXPECT_TRUE(slots.RemoveItemShortcuts(25));
    EXPECT_FALSE(slots.IsSet(4));
    EXPECT_TRUE(slots.IsSet(8));
    EXPECT_TRUE(slots.RemoveItemShortcuts(25));
    EXPECT_FALSE(slots.RemoveItemShortcuts(25));

    // Swapping follows whole positions, on every page, both at once.
    Item(0, 2);
    Item(1, 5);
    Item(2, 22);
    Item(3, 45);
    slots.SwapItemPositions(2, 5);
    EXPECT_EQ((std::pair<int, int>{1, 5}), At(0));
    EXPECT_EQ((std::pair<int, int>{1, 2}), At(1));
    EXPECT_EQ((std::pair<int, int>{2, 2}), At(2));  // page 2 is not page 1
    // Position 22 is page 2 index 2 and 45 is page 3 index 5. The swap works on shortcuts alone,
    // so it does not matter that 45 is past the bag's capacity.
    slots.SwapItemPositions(22, 45);
    EXPECT_EQ((std::pair<int, int>{3, 5}), At(2));
    EXPECT_EQ((std::pair<int, int>{2, 2}), At(3));
    // No shortcut points to 9, so this is a plain move: slot 0 follows from 5 to 9.
    slots.SwapItemPositions(5, 9);
    EXPECT_EQ((std::pair<int, int>{1, 9}), At(0));
}

TEST_F(ShortcutSlotsTest, WhatSlotsShowAndTheirTooltips) {
    Connect();
    bag.SetSlot(3, 1500, 4, 0);
    bag.SetSlot(4, 1001, 1, 0);  // a sword: not for the bar
    EXPECT_TRUE(slots.IsItemUsable(3));
    EXPECT_FALSE(slots.IsItemUsable(4));
    EXPECT_FALSE(slots.IsItemUsable(40));
    EXPECT_FALSE(slots.IsItemUsable(-1));

    Item(0, 3);
    Item(1, 4);
    Item(2, 6);
    slots.SetSlot(5, SShortcutSlot::kSkill, 6, 0);
    slots.SetSlot(6, SShortcutSlot::kSkill, 6, 1);  // no such entry
    slots.SetSlot(7, SShortcutSlot::kMagic, 10, 0);
    slots.SetSlot(8, 9, 1, 0);

    const SShortcutView pill = slots.Describe(0);
    EXPECT_EQ(4, pill.m_nNumber);
    EXPECT_STREQ("UIGame\\Icon\\pill.mgff", pill.m_pIcon);
    const SShortcutView skill = slots.Describe(5);
    EXPECT_EQ(1, skill.m_nNumber);
    EXPECT_STREQ("UIGame\\Icon\\skill1.mgff", skill.m_pIcon);
    // Describe also clears a slot that has nothing to show: here an item not fit for the bar, an
    // empty bag position, a missing skill entry, a magic that was not learned and an unknown
    // source.
    for (int gone : {1, 2, 6, 7, 8}) {
        const SShortcutView view = slots.Describe(gone);
        EXPECT_EQ(0, view.m_nNumber) << gone;
        EXPECT_EQ(nullptr, view.m_pIcon) << gone;
        EXPECT_FALSE(slots.IsSet(gone)) << gone;
    }
    EXPECT_EQ(nullptr, slots.Describe(-1).m_pIcon);

    EXPECT_EQ(0u, std::string(slots.GetTooltip(5)).find("#65535重击"));
    // Without cached details the tooltip is null and a request for bag position 3 goes out. Once
    // the record is marked as cached, the same call returns the text.
    EXPECT_EQ(nullptr, slots.GetTooltip(0));  // asked of the server
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 3)}),
              Requests());
    bag.GetSlotRecord(3)->m_bDetailCached = 1;
    EXPECT_EQ(0u, std::string(slots.GetTooltip(0)).find("#65535pill#65535"));
    EXPECT_EQ(nullptr, slots.GetTooltip(29));
}

// Item value 255 fits even profession 99, which is refused item 2. The others depend on the pair:
// 4 fits professions 11 and 33 but not 10.
TEST(EquipmentProfessions, EachProfessionWearsItsRow) {
    const struct {
        int item, profession;
        bool wears;
    } cases[] = {
        {255, 99, true}, {255, 10, true}, {1, 20, false}, {4, 11, true}, {1, 10, true}, {4, 10, false},
        {108, 12, true}, {106, 21, true}, {106, 20, false}, {4, 33, true}, {6, 41, true}, {3, 41, false},
        {101, 43, true}, {7, 50, true}, {6, 52, true}, {3, 255, true}, {102, 255, false}, {2, 99, false},
        {2, 13, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wears, IsItemForCharKind(c.item, c.profession)) << c.item << " for " << c.profession;
    for (int kind : {1024, 2048, 2054, 2064, 2082, 2087, 2088, 32768})
        EXPECT_TRUE(IsShortcutItemKind(kind)) << kind;
    // The kinds are matched exactly, not by bit or range: 2055 contains the bit of the accepted
    // 2048, and 2083 lies between the accepted 2082 and 2087, yet both are refused.
    for (int kind : {256, 2055, 2080, 2083, 257})
        EXPECT_FALSE(IsShortcutItemKind(kind)) << kind;
}

}  // namespace
