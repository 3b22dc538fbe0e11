/*
 * Writes small CSV tables, loads them through the table parser and checks what its look-ups return
 * for items, properties, equipment, key ranges and shop goods. Each test writes its file first,
 * runs that table's loader and checks the returned 1 or 0, and only then reads rows back, because
 * the look-ups see what the latest load left behind. The cases center on values too wide for their
 * field, ids that come up again later in a file, and rows that make a load fail. A failed load is
 * expected to leave no earlier or partial rows to be found.
 */
#include <gtest/gtest.h>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using ItemTables = TableTest;

TEST_F(ItemTables, ItemRowValues) {
    // The overrides count columns from 0, while the note on the mask below counts from 1: its
    // column 11 is the override {10, "1"}.
    WriteRows("ItemLib.csv", {
        Sample("ItemLib.csv", {{9, "77"}, {10, "1"}, {11, "-1"}, {12, "-2"}, {13, "5"}, {15, "70000"}}),
        Sample("ItemLib.csv", {{16, "second"}}),
    });
    ASSERT_EQ(1, tool.LoadStaticItemLib());
    const SItemInfo* item = tool.GetItemInfo(1001);
    ASSERT_NE(nullptr, item);
    // Column 11 fills the high half of the mask, column 12 the low half.
    EXPECT_EQ(0x00000001FFFFFFFFull, tool.GetItemMask1(1001));
    // -2 as 32 bits is 0xFFFFFFFE in the high half, and 5 fills the low half. The halves must be
    // joined without sign extension, or a negative low half, such as the -1 in the first mask,
    // would overwrite the high one.
    EXPECT_EQ(0xFFFFFFFE00000005ull, tool.GetItemMask2(1001));
    EXPECT_EQ(77, tool.GetItemField9(1001));
    EXPECT_EQ("UIGame\\Icon\\sword.mgff", item->icon);
    // The field is 16 bits wide, so 70000 is stored as 70000 - 65536 = 4464.
    EXPECT_EQ(int16_t(70000 & 0xFFFF), item->nameColour);
    EXPECT_EQ("木剑", item->name);  // the first row of an id stays
    // An unknown id gives 0, the same as a row that really holds 0.
    EXPECT_EQ(0u, tool.GetItemMask1(5));
    EXPECT_EQ(0, tool.GetItemField9(5));
}

TEST_F(ItemTables, PropertyListsAreRunsOfLines) {
    // File order: item, id, value, second, group, fourth, fifth.
    WriteRows("ItemPropLib.csv", {
        {"7", "1", "1", "1", "1", "1", "1"},
        {"7", "2", "2", "2", "2", "2", "2"},
        {"9", "3", "3", "3", "3", "3", "3"},
        {"7", "11", "12", "13", "14", "15", "16"},
    });
    ASSERT_EQ(1, tool.LoadStaticItemPropLib());
    // Item 7 has two runs, split by the line of item 9. The later run replaces the earlier one, so
    // only the property with id 11 is left and not all three.
    ASSERT_EQ(1u, tool.GetItemPropList(7)->size());
    const SItemProp& p = tool.GetItemPropList(7)->front();
    EXPECT_EQ(11, p.id);
    EXPECT_EQ(12, p.value);
    EXPECT_EQ(13, p.second);
    EXPECT_EQ(14, p.group);
    EXPECT_EQ(15, p.fourth);
    EXPECT_EQ(16, p.fifth);
    EXPECT_EQ(1u, tool.GetItemPropList(9)->size());

    // The second line has three fields instead of seven. That fails the whole load, and the good
    // line before it is not kept either.
    Write("ItemPropLib.csv", "7,1,1,1,1,1,1\n7,1,1\n");
    EXPECT_EQ(0, tool.LoadStaticItemPropLib());
    EXPECT_EQ(nullptr, tool.GetItemPropList(7));
}

TEST_F(ItemTables, EquipmentNumbersKeepTheirFieldWidth) {
    WriteRows("EquipLib.csv", {{"5", "300", "256", "1", "70000", "2", "3", "4", "65536", "-1", "9"}});
    ASSERT_EQ(1, tool.LoadStaticEquipLib());
    const SEquipInfo* e = tool.GetEquipInfo(5);
    ASSERT_NE(nullptr, e);
    // Profession is one byte, so 300 becomes 300 - 256 = 44, and the level 256 becomes 0 in the
    // same way.
    EXPECT_EQ(44, e->profession);
    EXPECT_EQ(0, e->level);
    // Attributes are 16 bits: 70000 wraps to 4464, and the 65536 given for luck wraps to 0.
    EXPECT_EQ(4464, e->strength);
    EXPECT_EQ(0, e->luck);
    EXPECT_EQ(-1, e->repairMoney);
    EXPECT_EQ(9, e->repairMaterial);
}

TEST_F(ItemTables, DescriptionKeysKeepTheirFirstRange) {
    // The first two ranges overlap from 103 to 105. Those keys stay with the earlier row, and the
    // second row supplies only 106 to 110.
    WriteRows("ItemPropDesc.csv", {{"100", "105", "up", "down"}, {"103", "110", "more", "less"}, {"9", "8", "x", "y"}});
    ASSERT_EQ(1, tool.LoadStaticItemPropDescTable());
    for (int key : {100, 103, 105})
        EXPECT_EQ("up", tool.GetItemPropDesc(key)->positive) << key;
    EXPECT_EQ("more", tool.GetItemPropDesc(106)->positive);
    EXPECT_EQ("less", tool.GetItemPropDesc(110)->negative);
    // Keys of one range share a single record, so the pointers themselves are equal.
    EXPECT_EQ(tool.GetItemPropDesc(100), tool.GetItemPropDesc(104));
    EXPECT_EQ(nullptr, tool.GetItemPropDesc(111));
    EXPECT_EQ(nullptr, tool.GetItemPropDesc(8));  // a range that runs backwards adds no key

    SItemProp prop;
    // The id has a bit above its low 16, and PropKey drops it: the key is group 2 in the high half
    // and 5 in the low one, the same as 2 << 16 | 5. Were the bit kept, the key would be 0x30005
    // and the look-up below would miss.
    prop.id = 0x10005;
    prop.group = 2;
    WriteRows("EQPropSort.csv", {{std::to_string(PropKey(prop)), std::to_string(PropKey(prop)), "3", "1631"}});
    ASSERT_EQ(1, tool.LoadStaticEQPropSortTable());
    EXPECT_EQ(3, tool.GetEquipPropSort(2 << 16 | 5)->order);
}

// The four tables hold 1024 rows in a fixed array; more rows, or ranges
// that name an absurd number of keys, fail the load.
TEST_F(ItemTables, RangeTablesRefuseOversizedFiles) {
    using Loader = int (CIDParseTool::*)();
    const std::pair<const char*, Loader> tables[] = {
        {"ItemPropDesc.csv", &CIDParseTool::LoadStaticItemPropDescTable},
        {"EquipPropDesc.csv", &CIDParseTool::LoadStaticEquipPropDescTable},
        {"EQPropSort.csv", &CIDParseTool::LoadStaticEQPropSortTable},
        {"ItemPropSort.csv", &CIDParseTool::LoadStaticItemPropSortTable},
    };
    for (const auto& t : tables) {
        std::vector<Columns> rows;
        // Exactly 1024 rows of one key each must still load; the row added afterwards is the one
        // too many.
        for (int n = 0; n < 1024; ++n)
            rows.push_back({std::to_string(n), std::to_string(n), "1", "2"});
        WriteRows(t.first, rows);
        EXPECT_EQ(1, (tool.*t.second)()) << t.first;
        rows.push_back({"5000", "5000", "1", "2"});
        WriteRows(t.first, rows);
        // Emptied so that the message found below can only come from this load.
        log.clear();
        EXPECT_EQ(0, (tool.*t.second)()) << t.first;
        EXPECT_TRUE(Logged("more than 1024 rows")) << t.first;

        // One row is enough here: the range covers all 2^32 values of a 32-bit integer. Its last
        // key minus its first does not fit in a signed 32-bit integer, so the width has to be
        // worked out in a wider type.
        WriteRows(t.first, {{"-2147483648", "2147483647", "1", "2"}});
        log.clear();
        EXPECT_EQ(0, (tool.*t.second)()) << t.first;
        EXPECT_TRUE(Logged("keys")) << t.first;
    }
}

using ShopTables = TableTest;

TEST_F(ShopTables, ListsAreRunsOfRecords) {
    WriteRows("TradeItemLib.csv", {
        {"3", "0", "10", "100", "1", "7"},
        {"3", "1", "11", "110", "2", "8"},
        {"5", "0", "12", "120", "0", "0"},
        {"3", "2", "13", "130", "0", "0"},
    });
    ASSERT_EQ(1, tool.LoadStaticTradeItemLib());
    const STradeItemList* list = tool.GetTradeItemList(3);
    ASSERT_NE(nullptr, list);
    // Here the first run of a list id stays and the late fourth line is ignored, the reverse of
    // the item property table, where the last run wins.
    ASSERT_EQ(2u, list->goods.size());
    EXPECT_EQ(11, list->goods[1].item);
    EXPECT_EQ(110, list->goods[1].price);
    // The currency belongs to the whole list and comes from its first line; the 2 and 8 on the
    // second line are not used.
    EXPECT_EQ(1, list->currencyKind);
    EXPECT_EQ(7, list->currencyParam);
    EXPECT_EQ(1, tool.GetTradeItemCount(5));
}

TEST_F(ShopTables, GoodsCountOfEveryStoredList) {
    WriteRows("TradeItemLib.csv", {
        {"0", "0", "10", "1", "0", "0"},
        {"1", "0", "10", "1", "0", "0"},
        {"2", "0", "10", "1", "0", "0"},
        {"7", "0", "10", "1", "0", "0"},
        {"7", "1", "11", "1", "0", "0"},
    });
    ASSERT_EQ(1, tool.LoadStaticTradeItemLib());
    EXPECT_EQ(2, tool.GetTradeItemCount(7));
    // A list that is not stored counts -1.
    EXPECT_EQ(-1, tool.GetTradeItemCount(4));
    EXPECT_EQ(-1, tool.GetTradeItemCount(-1));
    EXPECT_EQ(nullptr, tool.GetTradeItemList(-1));
}

TEST_F(ShopTables, ARecordOfAnotherFieldCountEmptiesTheTable) {
    // The middle line has five fields instead of six, and the complete lines around it are lost
    // too.
    Write("TradeItemLib.csv", "1,0,10,1,0,0\n2,0,10,1,0\n3,0,10,1,0,0\n");
    EXPECT_EQ(0, tool.LoadStaticTradeItemLib());
    EXPECT_EQ(nullptr, tool.GetTradeItemList(1));
}

TEST_F(ShopTables, GoodsProperties) {
    // list, slot, id, value, second, group, (unused), fifth, fourth
    WriteRows("TradeItemPropLib.csv", {
        {"1", "0", "1", "2", "3", "4", "x", "5", "6"},
        {"1", "0", "7", "0", "0", "0", "x", "0", "0"},
        {"1", "1", "8", "0", "0", "0", "x", "0", "0"},
    });
    ASSERT_EQ(1, tool.LoadStaticTradeItemPropLib());
    const SItemPropList* props = tool.GetTradeItemProp(1, 0);
    ASSERT_NE(nullptr, props);
    ASSERT_EQ(2u, props->size());
    const SItemProp& p = props->front();
    EXPECT_EQ(1, p.id);
    EXPECT_EQ(2, p.value);
    EXPECT_EQ(3, p.second);
    EXPECT_EQ(4, p.group);
    // The file has the fifth value before the fourth, so columns 5 and 6 must not be read in the
    // order of their names.
    EXPECT_EQ(5, p.fifth);
    EXPECT_EQ(6, p.fourth);
    // Properties are kept per list and slot: slot 1 has its own single entry.
    EXPECT_EQ(1u, tool.GetTradeItemProp(1, 1)->size());
    EXPECT_EQ(nullptr, tool.GetTradeItemProp(0, 0));
    EXPECT_EQ(nullptr, tool.GetTradeItemProp(1, -1));

    // It differs from the first row above only in that the unused column is empty, and that alone
    // makes the load fail.
    Write("TradeItemPropLib.csv", "1,0,1,2,3,4,,5,6\n");
    EXPECT_EQ(0, tool.LoadStaticTradeItemPropLib());
}

}  // namespace
}  // namespace tablestest
