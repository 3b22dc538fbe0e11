// The list models' item entries: copying one into a slot, finding and
// counting them, and the 16-byte property of the goods and trade records.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "client/data/ItemEntry.h"
#include "client/data/ItemTables.h"
#include "client/data/SBagSlot.h"
#include "client/data/SItemPropWire.h"
#include "client/shell/net/PacketReader.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/client/data/TooltipFixture.h"

namespace {

using tooltiptest::Prop;

// Gives the tests loaded tables, a tooltip, and Tip(), which builds the text a copied slot is
// compared with.
class ItemEntryTest : public tooltiptest::TooltipTest {};

TEST_F(ItemEntryTest, CopyIntoASlotTakesTheItemAndItsDetail) {
    Load();
    const SItemInfo* sword = tool.GetItemInfo(1001);
    ASSERT_NE(nullptr, sword);
    SBagSlot slot;
    // The instance value packs durability for equipment: the maximum 80 in the high 16 bits, the
    // current 40 in the low ones.
    ItemEntry entry = MakeItemEntry(1001, 3, 80 << 16 | 40, sword);
    entry.m_Props = {Prop(1, 10)};
    EXPECT_EQ(1, CopyItemEntryToSlot(entry, &slot, &tooltip));
    EXPECT_TRUE(slot.IsUsed());
    EXPECT_EQ(1001, slot.m_nItemId);
    // Kind, table value and name come from the item record; item id, count and instance come from
    // the entry.
    EXPECT_EQ(257, slot.m_nKind);
    EXPECT_EQ(3, slot.m_nCount);
    EXPECT_EQ(500, slot.m_nTableValue);
    EXPECT_EQ("木剑", slot.m_strName);
    EXPECT_EQ(1, slot.m_bDetailCached);
    EXPECT_EQ(Tip(1001, 80 << 16 | 40, {Prop(1, 10)}), slot.m_strTooltip);

    entry.m_Props.clear();  // no properties: no detail
    // The slot still holds the first copy's properties and tooltip. The copy must clear them, or
    // the slot would show detail that the entry no longer has.
    CopyItemEntryToSlot(entry, &slot, &tooltip);
    EXPECT_EQ(0, slot.m_bDetailCached);
    EXPECT_TRUE(slot.m_Props.empty());
    EXPECT_EQ("", slot.m_strTooltip);

    entry.m_pItem = nullptr;  // no item record: the slot is freed
    // Freeing the slot also returns 1, so the result does not tell whether the slot is in use;
    // IsUsed does.
    EXPECT_EQ(1, CopyItemEntryToSlot(entry, &slot, &tooltip));
    EXPECT_FALSE(slot.IsUsed());
}

TEST(ItemEntry, FindAndCountByItemWithDetail) {
    // The last two arguments are the account key and the seconds: 61 seconds become 1 minute and 1
    // second.
    std::list<TimedItemEntry> timed = {MakeTimedItemEntry(5, 1, 0, nullptr, 70, 61),
                                       MakeTimedItemEntry(6, 2, 0, nullptr, 71, 1)};
    // The search goes by item id and not by account key: 6 finds the entry whose key is 71.
    ASSERT_NE(nullptr, FindListEntryById(timed, 6));
    EXPECT_EQ(71, FindListEntryById(timed, 6)->m_nAccountKey);
    EXPECT_EQ(nullptr, FindListEntryById(timed, 7));
    EXPECT_EQ(1u, timed.front().m_nMinutes);
    EXPECT_EQ(1u, timed.front().m_nSecondsPart);

    // Three entries of item 5 with a count of 4 each, differing only in their detail.
    std::vector<ItemEntry> held(3, MakeItemEntry(5, 4, 0, nullptr));
    for (ItemEntry& e : held) {
        e.m_bDetailCached = 1;
        e.m_Props = {Prop(1, 2), Prop(3, 4)};
    }
    held[1].m_Props = {Prop(3, 4), Prop(1, 2)};  // the same entries in another order
    held[2].m_bDetailCached = 0;
    // Counts are summed over matching entries, giving 4 and not 12: the second list has another
    // order, and the third entry has no cached detail.
    EXPECT_EQ(4, CountEntriesWithDetail(held, 5, {Prop(1, 2), Prop(3, 4)}));
    EXPECT_EQ(0, CountEntriesWithDetail(held, 5, {Prop(1, 2)}));
    EXPECT_EQ(0, CountEntriesWithDetail(held, 6, {Prop(1, 2), Prop(3, 4)}));
}

TEST(ItemPropWire, SixteenBytesWidenedInOrder) {
    scenetest::Record r(40);
    // Three 32-bit values are followed by three single bytes. The byte 250 must widen to 250 and
    // not to -6, while -7 keeps its sign; the sixteenth byte, 0xEE, shows up in no field.
    r.U32(0, uint32_t(-7)).U32(4, 2).U32(8, 300).U8(12, 250).U8(13, 5).U8(14, 6).U8(15, 0xEE);
    r.U32(16, 9);
    // The reader gets exactly 2 * 16 bytes, fewer than the record has.
    PacketReader reader(r.data(), 32);
    SItemPropList props;
    ASSERT_TRUE(ReadItemPropWires(reader, 2, &props));
    ASSERT_EQ(2u, props.size());
    EXPECT_TRUE(SamePropLists({SItemProp{-7, 2, 300, 250, 5, 6}, SItemProp{9, 0, 0, 0, 0, 0}}, props));
    EXPECT_EQ(32u, reader.Offset());

    // A list running past the record appends nothing and fails the reader.
    PacketReader cut(r.data(), 31);
    // Cleared so that the empty check below proves that not even the complete first property was
    // appended.
    props.clear();
    EXPECT_FALSE(ReadItemPropWires(cut, 2, &props));
    EXPECT_TRUE(props.empty());
    EXPECT_FALSE(cut.Ok());
}

}  // namespace
