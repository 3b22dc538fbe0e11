/*
 * Writes small fight tables as text, loads them through the tool and checks what the lookups
 * return. Commas separate the values of a row and a semicolon ends it. Rows with an id out of
 * range are skipped and the load still succeeds, whereas a malformed row makes the load fail. The
 * log is checked too, since a skipped row does not show in the result of the load.
 */
#include <gtest/gtest.h>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using FightTables = TableTest;

TEST_F(FightTables, RowsOutsideTheMonsterRangeAreSkipped) {
    Write("MonsterImgID.ini", "5,120; 9999,3; -1,4;");
    ASSERT_EQ(1, tool.LoadMonsterImgID());
    EXPECT_EQ(120, tool.GetMonsterImgID(5));
    // Ids without a row and ids outside 0 to 1999 give the same -1.
    for (int id : {0, 3, 4, 1999, 2000, 9999, -1})
        EXPECT_EQ(-1, tool.GetMonsterImgID(id)) << id;
}

TEST_F(FightTables, NumbersAndRowsMaySpanLines) {
    // A line break does not end a row. Hexadecimal is accepted, 0x10 being 16, and 2.9 is cut to
    // 2.
    Write("MonsterAttackEffect.ini", "5,\n1,\n2\n;\n6,0x10,2.9;");
    ASSERT_EQ(1, tool.LoadMonsterAttackEffect());
    EXPECT_EQ(1, tool.GetMonsterAttackEffect(5));
    EXPECT_EQ(2, tool.GetMonsterAttackEffectFlag(5));
    EXPECT_EQ(16, tool.GetMonsterAttackEffect(6));
    EXPECT_EQ(2, tool.GetMonsterAttackEffectFlag(6));
    EXPECT_EQ(-1, tool.GetMonsterAttackEffect(7));
    EXPECT_EQ(-1, tool.GetMonsterAttackEffect(2000));

    Write("MonsterEffect.ini", "3,1,2,3,4;");
    ASSERT_EQ(1, tool.LoadNpcEffect());
    EXPECT_EQ(2, tool.GetMonsterEffect2(3));
    EXPECT_EQ(4, tool.GetMonsterEffect4(3));
    // This table answers 0 for a missing monster, unlike the -1 of the attack effects.
    EXPECT_EQ(0, tool.GetMonsterEffect2(4));
    EXPECT_EQ(0, tool.GetMonsterEffect4(-3));
}

TEST_F(FightTables, MalformedRowsFail) {
    Write("MonsterAttackEffect.ini", "5,1,2,3;");
    EXPECT_EQ(0, tool.LoadMonsterAttackEffect());
    EXPECT_TRUE(Logged("LoadMonsterAttackEffect: Too many member! File Position = 5."));

    Write("MonsterEffect.ini", "5,\"\",2;");
    EXPECT_EQ(0, tool.LoadNpcEffect());
    EXPECT_TRUE(Logged("LoadNpcEffect: Load index data failed! File Position = 4."));
}

TEST_F(FightTables, RowCountIsLimited) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i) + "," + std::to_string(i + 1) + ";\n";
    // The extra row is number 2001 and is dropped, so monster 5 keeps 5 + 1 = 6 and does not
    // become 999.
    Write("MonsterImgID.ini", text + "5,999;\n");
    ASSERT_EQ(1, tool.LoadMonsterImgID());
    EXPECT_TRUE(Logged("LoadNpcEffect:Too many EffectMonster"));
    EXPECT_EQ(6, tool.GetMonsterImgID(5));
    EXPECT_EQ(2000, tool.GetMonsterImgID(1999));

    Write("MonsterAttackEffect.ini", text);
    // Emptied so that the check below sees only lines of the second load.
    log.clear();
    ASSERT_EQ(1, tool.LoadMonsterAttackEffect());
    EXPECT_TRUE(Logged("LoadMonsterAttackEffeft:Too many EffectMonster"));
}

TEST_F(FightTables, SoundRows) {
    Write("FightSound.ini",
          "1,0,1,7,swing;\n"      // player weapon sound of key 7, selector 1
          "1,0,1,7,other;\n"      // the first path of a key stays
          "2,1,40,0,hurt;\n"      // category 2 monster sound
          "0,0,0,250,x;\n"        // magic number out of range: skipped
          "3,1,2000,0,far;\n"     // monster id out of range: skipped
          "9,0,0,0,odd;\n"        // unknown category: skipped
          "0,0,0,3,spell;\n");
    ASSERT_EQ(1, tool.LoadFightSound());
    EXPECT_STREQ("sound\\swing.wav", tool.GetFightSoundPath(7, 1));
    // Selectors 1 and 5 reach the same sound; only 0 is kept apart, and it has no row here.
    EXPECT_STREQ("sound\\swing.wav", tool.GetFightSoundPath(7, 5));
    EXPECT_EQ(nullptr, tool.GetFightSoundPath(7, 0));
    EXPECT_STREQ("sound\\hurt.wav", tool.GetFightSoundIndex(40));
    // An id in range without a sound gives an empty string, an id out of range a null pointer.
    EXPECT_STREQ("", tool.GetFightSoundIndex(41));
    EXPECT_EQ(nullptr, tool.GetFightSoundIndex(2000));
    EXPECT_TRUE(Logged("Warning: LoadFightSound:250法术编号超过范围"));
    EXPECT_TRUE(Logged("Warning: LoadFightSound:2000怪物ID超出范围"));
    EXPECT_TRUE(Logged("Warning: LoadFightSound:无法识别的 音效分类类型9"));
}

TEST_F(FightTables, SoundNamesLongerThanTheirPathAreSkipped) {
    // 6 + 249 + 4 = 259 bytes; one more letter makes 260 and the row is skipped, while the row
    // after it still loads.
    const std::string fits(249, 'a');  // "sound\" + name + ".wav" in 259 bytes
    const std::string tooLong(250, 'b');
    Write("FightSound.ini", "1,0,0,1," + fits + ";\n1,0,0,2," + tooLong + ";\n1,0,0,3,c;\n");
    ASSERT_EQ(1, tool.LoadFightSound());
    EXPECT_EQ("sound\\" + fits + ".wav", tool.GetFightSoundPath(1, 0));
    EXPECT_EQ(nullptr, tool.GetFightSoundPath(2, 0));
    EXPECT_STREQ("sound\\c.wav", tool.GetFightSoundPath(3, 0));
    EXPECT_TRUE(Logged("Warning: LoadFightSound: sound name too long!"));
}

}  // namespace
}  // namespace tablestest
