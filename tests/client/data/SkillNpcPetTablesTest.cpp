/*
 * Checks how rows of the skill, magic, NPC and pet tables become records, and what a look-up gives
 * for missing, repeated or oversized values. The fixture first writes a full set of small tables;
 * a test then replaces the file it cares about, calls that table's loader directly and reads the
 * result through the getters. Return values matter in that order: a loader must give 1 before its
 * table is asked. The last test reads names from the string table instead and checks the log.
 */
#include <gtest/gtest.h>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using SkillTables = TableTest;

TEST_F(SkillTables, SkillsByIdAndLevel) {
    WriteRows("SkillLib.csv", {
        Sample("SkillLib.csv", {{0, "12"}, {1, "3"}, {10, "65546"}}),
        Sample("SkillLib.csv", {{0, "12"}, {1, "4"}, {10, "10"}}),
    });
    ASSERT_EQ(1, tool.LoadStaticSkillLib());
    const SSkillInfo* s = tool.GetSkillInfo(12, 3);
    ASSERT_NE(nullptr, s);
    // The key is id first, then level; swapped arguments must not find the row.
    EXPECT_EQ(nullptr, tool.GetSkillInfo(3, 12));
    // Column 11 packs the cost kind above the MP cost.
    EXPECT_EQ(10, s->mpCost);
    // 65546 is 1 * 65536 + 10, so the upper half gives cost kind 1 and the lower half cost 10. A
    // plain 10 leaves the kind at 0.
    EXPECT_EQ(1, s->costKind);
    EXPECT_EQ(10, tool.GetSkillInfo(12, 4)->mpCost);
    EXPECT_EQ(0, tool.GetSkillInfo(12, 4)->costKind);
    EXPECT_EQ("重击", s->name);
    EXPECT_EQ("skill1", s->icon);
}

// Both rows have id 2 and level 1, and the first one stays. Its numbers mostly equal their
// column's place counted from 1, so a shifted column shows up as a wrong value; 65556 splits into
// kind 1 and cost 20.
TEST_F(SkillTables, MagicRowsAndTheFirstOfTwo) {
    WriteRows("magicLib.csv", {
        {"2", "1", "3", "4", "5", "6", "7", "8", "65556", "10", "11", "12", "13", "14", "fire", "icon", "desc", "18"},
        {"2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "later", "i", "d", "0"},
    });
    ASSERT_EQ(1, tool.LoadStaticMagicLib());
    const SMagicInfo* m = tool.GetMagicInfo(2, 1);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ("fire", m->name);
    EXPECT_EQ(20, m->mpCost);
    EXPECT_EQ(1, m->costKind);
    EXPECT_EQ(10, m->storePoints);
    EXPECT_EQ(11, m->effect[0]);
    EXPECT_EQ(13, m->effect[2]);
    EXPECT_EQ(14, m->weapons);
    EXPECT_EQ(18, m->value18);
}

using NpcTables = TableTest;

TEST_F(NpcTables, ChangeEquipTakesTheFirstRowOfAnItem) {
    WriteRows("NPCChangEquipLib.csv", {{"7", "1", "100"}, {"7", "2", "200"}});
    ASSERT_EQ(1, tool.LoadStaticNPCChangeEquip());
    EXPECT_EQ(1, tool.GetNpcChangeEquip1(7));
    EXPECT_EQ(100, tool.GetNpcChangeEquip2(7));
    // An item without a row gives -1 from both getters.
    EXPECT_EQ(-1, tool.GetNpcChangeEquip1(8));
    EXPECT_EQ(-1, tool.GetNpcChangeEquip2(8));
}

// "-1" means no entry: flag 0 and no text. "0" sets the flag but leaves the text empty, while "05"
// is kept as text with its zero. Columns 5 and 6 follow the same rule, so each token goes into
// both.
TEST_F(NpcTables, NameColumnsHoldANumberOrAText) {
    struct Case {
        const char* token;
        int flag;
        const char* text;
    } cases[] = {{"-1", 0, ""}, {"0", 1, ""}, {"05", 1, "05"}, {"张三", 1, "张三"}};
    std::vector<Columns> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(Sample("NPCDirection.csv", {{0, std::to_string(i + 1)}, {5, cases[i].token}, {6, cases[i].token}}));
    WriteRows("NPCDirection.csv", rows);
    ASSERT_EQ(1, tool.LoadStaticNpcDirectionAndOtherLib());
    for (int i = 0; i < 4; ++i) {
        const SNpcDirection* d = tool.GetNpcDirection(i + 1);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(cases[i].flag, d->nameFlag) << cases[i].token;
        EXPECT_EQ(cases[i].text, d->name) << cases[i].token;
        EXPECT_EQ(cases[i].flag, d->textFlag) << cases[i].token;
        EXPECT_EQ(cases[i].text, d->text) << cases[i].token;
    }
}

TEST_F(NpcTables, DirectionRowsByIdAndInFileOrder) {
    WriteRows("NPCDirection.csv", {
        Sample("NPCDirection.csv", {{0, "0"}, {1, "6"}}),
        Sample("NPCDirection.csv", {{0, "9"}, {1, "2"}, {3, "12"}, {9, "-2"}}),
        Sample("NPCDirection.csv", {{0, "9"}, {1, "3"}}),
    });
    ASSERT_EQ(1, tool.LoadStaticNpcDirectionAndOtherLib());
    // Id 0 has a row, and GetNpcDirection finds it, but the value getter still answers -1.
    EXPECT_EQ(-1, tool.GetNpcDirectionValue2(0));
    ASSERT_NE(nullptr, tool.GetNpcDirection(0));
    EXPECT_EQ(6, tool.GetNpcDirection(0)->direction);
    // Id 9 occurs twice: look-ups use its first row, while the list keeps all three rows in file
    // order.
    EXPECT_EQ(2, tool.GetNpcDirectionValue2(9));
    EXPECT_EQ(12, tool.GetNpcDirectionValue6(9));
    EXPECT_EQ(-2, tool.GetNpcDirection(9)->x);
    EXPECT_EQ(-1, tool.GetNpcDirectionValue6(10));
    EXPECT_EQ(nullptr, tool.GetNpcDirection(-1));
    ASSERT_EQ(3u, tool.GetNpcDirectionList().size());
    EXPECT_EQ(3, tool.GetNpcDirectionList()[2].direction);
}

TEST_F(NpcTables, MonsterNamesKeyedBySecondColumn) {
    WriteRows("MonsterID.csv", {{"x", "40", "1", "300", "wolf", "2"}});
    ASSERT_EQ(1, tool.LoadStaticNpcInfoLib());
    const SNpcInfo* n = tool.GetNpcInfo(40);
    ASSERT_NE(nullptr, n);
    EXPECT_EQ(1, n->orientation);
    // The column holds 300 and the record keeps its low byte: 300 - 256 = 44.
    EXPECT_EQ(44, n->flag);
    EXPECT_EQ("wolf", n->name);

    // The first column is not the key, yet it may not be empty: the row fails to load.
    Write("MonsterID.csv", ",40,1,0,wolf,2\n");
    EXPECT_EQ(0, tool.LoadStaticNpcInfoLib());
}

using PetTables = TableTest;

TEST_F(PetTables, StoneKeysTakeTheWholeColumns) {
    WriteRows("PetAbilityStone.csv", {{"1", "2", "3", "4", "0", "x"}, {"300", "2", "3", "4", "9", "big"}});
    ASSERT_EQ(1, tool.LoadStaticPetAbilityStone());
    // Four 16-bit fields make up the key, the first at the top.
    const int64_t key = int64_t(1) << 48 | int64_t(2) << 32 | 3 << 16 | 4;
    EXPECT_EQ(key, PetAbilityStoneKey(1, 2, 3, 4));
    ASSERT_NE(nullptr, tool.GetPetAbilityStone(key));
    EXPECT_EQ("x", tool.GetPetAbilityStone(key)->name);
    const SPetAbilityStone* big = tool.GetPetAbilityStone(PetAbilityStoneKey(300, 2, 3, 4));
    ASSERT_NE(nullptr, big);
    // The record keeps 300 as 44, but the key was built from the whole 300. A key made from the
    // stored 44 therefore finds nothing.
    EXPECT_EQ(44, big->a);
    EXPECT_EQ(9, big->petLevel);
    EXPECT_EQ(nullptr, tool.GetPetAbilityStone(PetAbilityStoneKey(44, 2, 3, 4)));
}

TEST_F(PetTables, PetRows) {
    WriteRows("PetLib.csv", {{"3", "20", "c3", "dog", "257", "2", "name"}});
    ASSERT_EQ(1, tool.LoadStaticPetLib());
    const SPetInfo* p = tool.GetPetInfo(3);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(20, p->level);
    EXPECT_EQ("c3", p->value3);
    EXPECT_EQ("dog", p->image);
    // The column holds 257; its low byte, 1, is what remains.
    EXPECT_EQ(1, p->skillColour);
    EXPECT_EQ(2, p->petType);
}

TEST_F(PetTables, PropertyNamesFromTheStringTable) {
    Write("ResLib\\gamestring.txt", "STR_PET_PROP_1=metal\nSTR_PET_PROP_6=earth\n");
    EXPECT_STREQ("metal", GetPetPropName(1));
    EXPECT_STREQ("earth", GetPetPropName(6));
    // The names run from 1 to 6, so 0 and 7 are the first numbers outside. The log is cleared each
    // time so that the line found belongs to this number.
    for (int n : {0, 7}) {
        log.clear();
        EXPECT_EQ(nullptr, GetPetPropName(n));
        EXPECT_TRUE(Logged("宠物技能色" + std::to_string(n) + "不存在"));
    }
}

}  // namespace
}  // namespace tablestest
