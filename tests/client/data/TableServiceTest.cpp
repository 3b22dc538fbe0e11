/*
 * Checks the table service as a whole: loading all tables in order, releasing and reloading them,
 * and how strictly the loaders read a row. Some tests go through Init, which runs the loaders one
 * after another and stops at the first failure; others call a single loader through a member
 * pointer after replacing its file. A loader returns 1 or 0, and its exact log line is part of
 * what is checked. The fixture writes a valid file for each table first, so a failure comes from
 * the file a test has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using Loader = int (CIDParseTool::*)();

// Tables are numbered from 1, so element 0 of the result is table 1.
std::vector<size_t> Sizes(const CIDParseTool& tool) {
    std::vector<size_t> sizes;
    for (int t = 1; t <= CIDParseTool::kTableCount; ++t)
        sizes.push_back(tool.TableSize(t));
    return sizes;
}

// Compares whole lines, so a changed prefix or ending counts as a different line.
bool HasLine(const ektest::ReportCapture& log, const std::string& line) {
    const auto& lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using TableService = TableTest;

TEST_F(TableService, LoadsEveryWriterFileQuietly) {
    // A table file added to or dropped from the writer has to be reflected in this number.
    ASSERT_EQ(52u, tabledata::Files().size());
    ASSERT_EQ(1, tool.Init());
    for (int t = 1; t <= CIDParseTool::kTableCount; ++t)
        EXPECT_GT(tool.TableSize(t), 0u) << "table " << t;
    // The first line is read just when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_STREQ("木剑", tool.GetItemInfo(1001)->name.c_str());
    EXPECT_EQ(1, tool.GetMapIndex(1));
}

TEST_F(TableService, MissingTableStopsTheLoadThere) {
    Remove("SkillLib.csv");
    EXPECT_EQ(0, tool.Init());
    EXPECT_TRUE(Logged("CIDParseTool::LoadStaticSkillLib(): Load ResLib\\SkillLib.csv failed!"));
    for (int t = 1; t <= CIDParseTool::kTableCount; ++t) {
        // SkillLib is table 10: the nine loaded before it keep their rows, and it and the later
        // ones stay empty, because Init neither goes on nor undoes what it has loaded.
        if (t < 10)
            EXPECT_GT(tool.TableSize(t), 0u) << "table " << t;
        else
            EXPECT_EQ(0u, tool.TableSize(t)) << "table " << t;
    }
}

TEST_F(TableService, ReleaseEmptiesAndInitRebuilds) {
    ASSERT_EQ(1, tool.Init());
    const std::vector<size_t> loaded = Sizes(tool);
    // Loading again over loaded tables must not double the lists.
    ASSERT_EQ(1, tool.Init());
    EXPECT_EQ(loaded, Sizes(tool));

    tool.ReleaseTables();
    // Releasing twice in a row must be harmless.
    tool.ReleaseTables();
    EXPECT_EQ(std::vector<size_t>(CIDParseTool::kTableCount, 0), Sizes(tool));
    // After a release the getters still answer, each with its own value for "not found": null, -1
    // or 0. Callers cannot test them all the same way.
    EXPECT_EQ(nullptr, tool.GetItemInfo(1001));
    EXPECT_EQ(-1, tool.GetMonsterImgID(1));
    EXPECT_EQ(nullptr, tool.GetFightSoundIndex(1));
    EXPECT_EQ(nullptr, tool.GetFightSoundPath(-1, 0));
    EXPECT_EQ(0, tool.GetEffectImage(1));
    EXPECT_EQ(-1, tool.GetTradeItemCount(1));
    EXPECT_TRUE(tool.GetNpcDirectionList().empty());

    ASSERT_EQ(1, tool.Init());
    EXPECT_EQ(loaded, Sizes(tool));
    EXPECT_STREQ("sound\\hit.wav", tool.GetFightSoundPath(-1, 0));
    // One prize item, not two: the rebuilt list must not hold the rows of the first load as well.
    EXPECT_EQ(1u, tool.GetPrizeItems(1)->size());
}

// Columns are counted as 2N - 1 tokens: one column too few or too many
// runs into the next row and fails; the last row, cut short by the end of
// the file, fails the same way.
TEST_F(TableService, RowsHoldTheirColumnCountExactly) {
    struct Case {
        const char* file;
        Loader load;
        int columns;
    } cases[] = {
        {"ItemLib.csv", &CIDParseTool::LoadStaticItemLib, 18},
        {"EquipLib.csv", &CIDParseTool::LoadStaticEquipLib, 11},
        {"SkillLib.csv", &CIDParseTool::LoadStaticSkillLib, 19},
        {"magicLib.csv", &CIDParseTool::LoadStaticMagicLib, 18},
        {"MonsterID.csv", &CIDParseTool::LoadStaticNpcInfoLib, 6},
        {"NPCDirection.csv", &CIDParseTool::LoadStaticNpcDirectionAndOtherLib, 15},
        {"MainTask.csv", &CIDParseTool::LoadStaticMainTaskTable, 14},
        {"SubTask.csv", &CIDParseTool::LoadStaticSubTaskTable, 5},
    };
    for (const Case& c : cases) {
        const Columns full = Sample(c.file);
        // Ties the expected width to the sample row. For SubTask, 5 columns are 2 * 5 - 1 = 9
        // tokens: five texts and the four commas between them.
        ASSERT_EQ(size_t(c.columns), full.size()) << c.file;
        Columns shorter(full.begin(), full.end() - 1);
        Columns longer = full;
        longer.push_back("0");
        WriteRows(c.file, {full, full});
        EXPECT_EQ(1, (tool.*c.load)()) << c.file;
        // The short row comes first so that it has a next row to run into; the rows below also put
        // the bad one last, where the file ends instead.
        WriteRows(c.file, {shorter, full});
        EXPECT_EQ(0, (tool.*c.load)()) << c.file << " short";
        WriteRows(c.file, {longer, full});
        EXPECT_EQ(0, (tool.*c.load)()) << c.file << " long";
        WriteRows(c.file, {Sample(c.file, {{1, ","}}), full});
        EXPECT_EQ(0, (tool.*c.load)()) << c.file << " empty column";
        // The last column missing after its ",".
        Columns cut = shorter;
        // The empty text leaves the row ending in a comma with nothing behind it, unlike the
        // shorter row, which lacks the comma too.
        cut.push_back("");
        for (const auto& rows : {std::vector<Columns>{full, shorter}, {full, longer}, {cut, full}, {full, cut}}) {
            WriteRows(c.file, rows);
            EXPECT_EQ(0, (tool.*c.load)()) << c.file << ": " << Rows(c.file, rows);
        }
        // The blank lines must not be taken for the missing column.
        Write(c.file, Rows(c.file, {full, cut}) + "\n\n");
        EXPECT_EQ(0, (tool.*c.load)()) << c.file << " cut row before blank lines";
    }
    // A quoted empty text is a column, in the last row and at the very end.
    WriteRows("SubTask.csv", {Sample("SubTask.csv"), Sample("SubTask.csv", {{3, "\"\""}})});
    EXPECT_EQ(1, tool.LoadStaticSubTaskTable());
    std::string quotedLast = Rows("SubTask.csv", {Sample("SubTask.csv", {{4, "\"\""}})});
    // Drops the line end, so the closing quote is the last character of the file.
    quotedLast.pop_back();
    Write("SubTask.csv", quotedLast);
    EXPECT_EQ(1, tool.LoadStaticSubTaskTable());
    EXPECT_STREQ("", tool.GetSubTask(1, 0, 0)->finished);
}

TEST_F(TableService, BlanksAfterTheLastRow) {
    Write("ItemLib.csv", Rows("ItemLib.csv", {Sample("ItemLib.csv")}) + "   ");
    EXPECT_EQ(1, tool.LoadStaticItemLib());
    // Trailing blanks make this loader log that the file is empty, yet it returns 1 and keeps the
    // row it has read. So the log line alone does not mean a failed load; the item properties
    // table below does fail on the same blanks.
    EXPECT_TRUE(HasLine(log, "Error: CIDParseTool::LoadStaticItemLib(): ResLib\\ItemLib.csv is Empty!"));
    EXPECT_NE(nullptr, tool.GetItemInfo(1001));

    Write("ItemPropDesc.csv", Rows("ItemPropDesc.csv", {Sample("ItemPropDesc.csv")}) + "   ");
    EXPECT_EQ(0, tool.LoadStaticItemPropDescTable());
}

TEST_F(TableService, BracesBecomeQuotesOnlyUnderTheBraceRule) {
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv", {{16, "{sharp}"}})});
    WriteRows("SubTask.csv", {Sample("SubTask.csv", {{3, "go {now}"}})});
    WriteRows("65535PropLib.csv", {{"1", "{x}"}});
    WriteRows("phasetask.csv", {Sample("phasetask.csv", {{2, "{t}"}, {10, "{d}"}})});
    WriteRows("MonsterID.csv", {Sample("MonsterID.csv", {{4, "{wolf}"}})});
    WriteRows("NPCDirection.csv", {Sample("NPCDirection.csv", {{5, "{n}"}})});
    // Init loads all the changed files in one go. The item, task and property texts turn { and }
    // into quotes, also in the middle of a text, while monster and NPC direction names keep their
    // braces.
    ASSERT_EQ(1, tool.Init());
    EXPECT_EQ("\"sharp\"", tool.GetItemInfo(1001)->name);
    EXPECT_STREQ("go \"now\"", tool.GetSubTask(1, 0, 0)->running);
    EXPECT_STREQ("\"x\"", tool.Get65535Prop(1)->text);
    EXPECT_EQ("\"t\"", tool.GetPhaseTask(1, 0)->title);
    EXPECT_EQ("\"d\"", tool.GetPhaseTask(1, 0)->description);
    EXPECT_EQ("{wolf}", tool.GetNpcInfo(1)->name);
    EXPECT_EQ("{n}", tool.GetNpcDirection(1)->name);
}

TEST_F(TableService, LogTextsReadAsTheGameWritesThem) {
    struct Case {
        const char* file;
        const char* text;  // written over the file; null removes it
        Loader load;
        const char* line;
    } cases[] = {
        {"ItemPropSort.csv", "1,2\n", &CIDParseTool::LoadStaticItemPropSortTable,
         "Error: CIDParseTool::LoadStaticItemPropSortTable(): Load ResLib\\ItemPorpSort.csv failed!"},
        {"SkillPropLib.csv", "1,2\n", &CIDParseTool::LoadStaticSkillPropLib,
         "Error: CIDParseTool::LoadStaticSkillPropLib(): Load ResLib\\SkillLibProp.csv failed!"},
        {"SkillPropLib.csv", nullptr, &CIDParseTool::LoadStaticSkillPropLib,
         "Error: CIDParseTool::LoadStaticSkillPropLib(): Open ResLib\\SkillPropLib.csv File failed!"},
        {"NPCDirection.csv", nullptr, &CIDParseTool::LoadStaticNpcDirectionAndOtherLib,
         "Error: ResLib\\NPCDircction.csv: Load failed!Perhaps opened by another program!"},
        {"NPCDirection.csv", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n1,2\n", &CIDParseTool::LoadStaticNpcDirectionAndOtherLib,
         "Error: CIDParseTool::LoadStaticNpcDirectionAndOtherLib(): Load ResLib\\NPCDircction.csv(line:(2)) failed!"},
        {"MonsterAttackEffect.ini", "1,2,3,4;\n", &CIDParseTool::LoadMonsterAttackEffect,
         "Error: LoadMonsterAttackEffect: Too many member! File Position = 5."},
        {"PetAbilityStone.csv", "1,2\n", &CIDParseTool::LoadStaticPetAbilityStone,
         "Error: CIDParseTool::LoadStaticPetLib(): Load ResLib\\PetAbilityStone.csv failed!"},
        {"PrizeItems.csv", "1,2\n", &CIDParseTool::LoadStaticPrizeItemTable,
         "Error: CIDParseTool::LoadStaticEquipLib(): Load ResLib\\TaskLib\\PrizeItems.csv failed!"},
        {"ItemPropLib.csv", nullptr, &CIDParseTool::LoadStaticItemPropLib,
         "Error: IDParseTool : LoadStaticItemPropLib 失败, 文件ResLib\\ItemPropLib.csv不存在"},
        {"TradeItemLib.csv", "1,0,1001,5,0,0\n1,0,1001,5,0\n1,0,1001,5,0,0\n", &CIDParseTool::LoadStaticTradeItemLib,
         "Error: CIDParseTool::LoadStaticTradeItemLib() failed!"},
        {"RecipeLib.csv", "1,2\n", &CIDParseTool::LoadStaticRecipeTable,
         "Error: CIDParseTool::LoadStaticRecipeTable(): Load ResLib\\RecipeLib.csv failed! line = 1"},
        {"maze.csv", nullptr, &CIDParseTool::LoadStaticMazeTable, "Error: Load Maze.csv Failed,Can't Load File"},
    };
    // A file stays changed for the cases after it. That works because each case writes or removes
    // its own file first, so NPCDirection.csv can be removed in one case and written again in the
    // next.
    for (const Case& c : cases) {
        if (c.text)
            Write(c.file, c.text);
        else
            Remove(c.file);
        // Without this, a line logged by an earlier case could satisfy the check.
        log.clear();
        EXPECT_EQ(0, (tool.*c.load)()) << c.file;
        EXPECT_TRUE(HasLine(log, c.line)) << c.line << "\nfirst line: " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

}  // namespace
}  // namespace tablestest
