/*
 * Runs the loaders of CIDParseTool over small table files that each test writes itself, then reads
 * the result back through the lookup methods. Both suites use one fixture, whose tool does the
 * parsing and whose log collects the messages. A file has to be written before its loader is
 * called, and the loader answers 1 or 0. Bad input is met in two ways: some of it fails the load
 * and leaves the table empty, some is logged or skipped while the other rows stay.
 */
#include <gtest/gtest.h>

#include "tests/client/data/TableFixture.h"

namespace tablestest {
namespace {

using RecipeTables = TableTest;

// Each change is a column index, counted from 0, with the text to put there.
Columns Recipe(const std::vector<std::pair<int, std::string>>& changes) { return Sample("RecipeLib.csv", changes); }

TEST_F(RecipeTables, RecipeLines) {
    // Material pairs of item and count start at column 7, where the sample has 1002 and 2. A -1 or
    // an empty field ends the list, so nothing after it is parsed, not even an "x", and an item
    // left without its count is dropped. A negative count or a word inside the list fails the
    // load.
    struct Case {
        const char* what;
        std::string line;
        int loads;
        size_t materials;
    } cases[] = {
        {"sample", Rows("RecipeLib.csv", {Recipe({})}), 1, 1},
        {"no materials", Rows("RecipeLib.csv", {Recipe({{7, "0"}, {8, "0"}})}), 1, 0},
        {"negative count", Rows("RecipeLib.csv", {Recipe({{8, "-1"}})}), 0, 0},
        {"pair list ends at -1", Rows("RecipeLib.csv", {Recipe({{9, "-1"}, {10, "5"}, {11, "6"}, {12, "7"}})}), 1, 1},
        {"two pairs", Rows("RecipeLib.csv", {Recipe({{9, "5"}, {10, "6"}})}), 1, 2},
        {"empty field ends the numbers", Rows("RecipeLib.csv", {Recipe({{9, "5"}, {10, ""}, {11, "x"}})}), 1, 1},
        {"not a number", Rows("RecipeLib.csv", {Recipe({{9, "x"}})}), 0, 0},
        {"empty id", Rows("RecipeLib.csv", {Recipe({{0, ""}})}), 0, 0},
        {"21 commas", Rows("RecipeLib.csv", {[] {
             // The sample has 21 fields, hence 20 commas; one more field is already too many.
             Columns c = Recipe({});
             c.push_back("extra");
             return c;
         }()}),
         0, 0},
        {"name of 127 bytes", Rows("RecipeLib.csv", {Recipe({{19, std::string(127, 'n')}})}), 1, 1},
        {"name of 128 bytes", Rows("RecipeLib.csv", {Recipe({{19, std::string(128, 'n')}})}), 0, 0},
        {"description of 513 bytes", Rows("RecipeLib.csv", {Recipe({{20, std::string(513, 'd')}})}), 0, 0},
        {"empty lines between", "\n\n" + Rows("RecipeLib.csv", {Recipe({})}) + "\n", 1, 1},
    };
    // The same tool loads every case in turn, so a failing case also shows that the recipe from an
    // earlier successful load is gone.
    for (const Case& c : cases) {
        Write("RecipeLib.csv", c.line);
        ASSERT_EQ(c.loads, tool.LoadStaticRecipeTable()) << c.what;
        const SRecipeInfo* r = tool.GetRecipe(1);
        if (!c.loads) {
            EXPECT_EQ(nullptr, r) << c.what;
            continue;
        }
        ASSERT_NE(nullptr, r) << c.what;
        EXPECT_EQ(c.materials, r->materials.size()) << c.what;
    }
    // Reads what the last case left behind. That case must therefore stay one that loads the
    // unchanged sample.
    const SRecipeInfo* r = tool.GetRecipe(1);
    EXPECT_EQ(1002, r->materials[0].item);
    EXPECT_EQ(2, r->materials[0].count);
    EXPECT_EQ(1001, r->product);
}

TEST_F(RecipeTables, ProductGroupsReplaceEarlierOnes) {
    // The rows of recipe 5 are split by one of recipe 7. The later row 9 replaces the earlier 1
    // and 2 instead of joining them.
    WriteRows("RecipeProductProp.csv", {
        {"5", "1", "0", "0", "0", "0", "0"},
        {"5", "2", "0", "0", "0", "0", "0"},
        {"7", "3", "4", "5", "6", "7", "8"},
        {"5", "9", "0", "0", "0", "0", "0"},
    });
    ASSERT_EQ(1, tool.LoadStaticRecipeProductLib());
    ASSERT_EQ(1u, tool.GetRecipeProduct(5)->size());
    EXPECT_EQ(9, tool.GetRecipeProduct(5)->front().id);
    // The values 3 to 8 all differ, so each field shows which column it came from: the file's
    // order is id, value, second, group, fourth, fifth.
    const SRecipeProduct& p = tool.GetRecipeProduct(7)->front();
    EXPECT_EQ(3, p.id);
    EXPECT_EQ(5, p.second);
    EXPECT_EQ(4, p.value);
    EXPECT_EQ(7, p.fourth);
    EXPECT_EQ(8, p.fifth);
    EXPECT_EQ(6, p.group);
}

TEST_F(RecipeTables, VehicleKindsAreFreeOtherColumnsNotNegative) {
    WriteRows("VehicleInfo.csv", {{"1", "4", "2", "-1", "5", "6"}});
    ASSERT_EQ(1, tool.LoadVehicleInfoLib());
    EXPECT_EQ(-1, tool.GetVehicleInfo(1)->kind);
    // Drops the messages of the load, so the next check sees only what the failed lookup logs.
    log.clear();
    EXPECT_EQ(nullptr, tool.GetVehicleInfo(2));
    EXPECT_TRUE(Logged("VehicleInfo.csv中找不到ID为2的记录"));

    // The -1 in the last column of vehicle 3 fails the whole load, and the valid vehicle 1 is lost
    // with it.
    WriteRows("VehicleInfo.csv", {{"1", "4", "2", "0", "5", "6"}, {"3", "4", "2", "0", "5", "-1"}});
    EXPECT_EQ(0, tool.LoadVehicleInfoLib());
    EXPECT_TRUE(Logged("记录无效, ID: 3"));
    EXPECT_TRUE(Logged("CIDParseTool::LoadVehicleInfoLib() failed!"));
    EXPECT_EQ(0u, tool.TableSize(43));
}

TEST_F(RecipeTables, ProductionNames) {
    // The twelve branch names are numbered through the kinds: 1 and 2 for kind 1, 3 to 9 for kind
    // 2, 10 to 12 for kind 3. Branch 7 of kind 2 is thus 2 + 7 = 9.
    std::string strings;
    for (int i = 1; i <= 12; ++i)
        strings += "STR_XBRANCH" + std::to_string(i) + "=branch" + std::to_string(i) + "\n";
    strings += "STR_GATHER1=mine\nSTR_GATHER4=fish\nSTR_PROD3=cook\nSTR_PROD_PRE1=smith\n";
    Write("ResLib\\gamestring.txt", strings);
    EXPECT_EQ("branch9", *tool.GetBranchName(2, 7));
    EXPECT_EQ("branch1", *tool.GetBranchName(1, 1));
    EXPECT_EQ("branch12", *tool.GetBranchName(3, 3));
    // Without the range check, branch 3 of kind 1 would run on into the first name of kind 2, and
    // branch 8 of kind 2 into kind 3.
    for (auto kb : {std::make_pair(2, 8), {1, 3}, {1, 0}, {0, 1}, {4, 1}})
        EXPECT_EQ(nullptr, tool.GetBranchName(kb.first, kb.second)) << kb.first << "," << kb.second;
    EXPECT_STREQ("mine", tool.GetGatherName(1));
    EXPECT_STREQ("fish", tool.GetGatherName(4));
    EXPECT_EQ(nullptr, tool.GetGatherName(0));
    EXPECT_EQ(nullptr, tool.GetGatherName(5));
    EXPECT_STREQ("cook", tool.GetProduceName(3));
    EXPECT_EQ(nullptr, tool.GetProduceName(4));
    EXPECT_STREQ("smith", tool.GetProducePrefix(1));
}

TEST_F(RecipeTables, RecordTablesFailWhenReadingStopsEarly) {
    using Loader = int (CIDParseTool::*)();
    const std::pair<const char*, Loader> tables[] = {
        {"ItemStatusPropLib.csv", &CIDParseTool::LoadStaticItemStatusPropLib},
        {"VehiclePart.csv", &CIDParseTool::LoadStaticVehiclePartLib},
        {"ContainerInfoLib.csv", &CIDParseTool::LoadStaticContainerInfoLib},
        {"EnhancePointLib.csv", &CIDParseTool::LoadStaticEnhancePointLib},
        {"StatusPropDesc.csv", &CIDParseTool::LoadStaticStatusPropDescLib},
        {"SpecialStatusLib.csv", &CIDParseTool::LoadStaticSpecialStatusLib},
    };
    for (const auto& t : tables) {
        // A line of another field count fails the load wherever it stands,
        // the last line too.
        const std::string good = Rows(t.first, {Sample(t.first)});
        // The short line stands in the middle, at the end, and at the end without a line break. A
        // loader that took a bad last line for the end of the file would pass only the first.
        for (const std::string& text : {good + "1,2\n" + good, good + "1,2\n", good + "1,2"}) {
            Write(t.first, text);
            EXPECT_EQ(0, (tool.*t.second)()) << t.first << ": " << text;
            EXPECT_EQ(0u, tool.TableSize(tabledata::FindFile(t.first)->table)) << t.first;
        }
        Write(t.first, good + "\n\n");
        EXPECT_EQ(1, (tool.*t.second)()) << t.first << " empty lines";
    }
    // The right number of fields is not enough: a negative value in column 3 fails this table as
    // well.
    WriteRows("SpecialStatusLib.csv", {Sample("SpecialStatusLib.csv", {{3, "-1"}})});
    EXPECT_EQ(0, tool.LoadStaticSpecialStatusLib());

    // Rows with the same id gather in one record. A repeated key takes the later value, so key 1
    // ends at 30, not 10.
    WriteRows("ItemStatusPropLib.csv", {{"5", "1", "10"}, {"5", "2", "20"}, {"5", "1", "30"}});
    ASSERT_EQ(1, tool.LoadStaticItemStatusPropLib());
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, 30}, {2, 20}}), tool.GetItemStatusProp(5)->conditions);
    WriteRows("ContainerInfoLib.csv", {{"5", "1", "10"}});
    ASSERT_EQ(1, tool.LoadStaticContainerInfoLib());
    EXPECT_EQ(10, tool.GetContainerInfo(5)->capacity);
    EXPECT_EQ(1, tool.GetContainerInfo(5)->value);
}

using WorldTables = TableTest;

TEST_F(WorldTables, PetSkillLevels) {
    WriteRows("PetSkill.csv", {{"7", "bite", "d"}, {"7", "again", "d"}});
    // The first column packs level and skill as level x 65536 + skill. Level 3 lands in levels[2],
    // since the array counts from 0. The other two rows are logged and skipped, and the load still
    // succeeds.
    WriteRows("PetSkillLevel.csv", {
        {"196615", "4", "30", "65544", "0", "0", "0", "one\\two"},  // 3 x 65536 + 7
        {"720903", "0", "0", "0", "0", "0", "0", "x"},            // 11 x 65536 + 7
        {"65544", "0", "0", "0", "0", "0", "0", "x"},             // skill 8 is unknown
    });
    ASSERT_EQ(1, tool.LoadStaticPetSkillLib());
    const SPetSkillInfo* skill = tool.GetPetSkill(7);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ("bite", skill->name);
    // For a repeated skill the first row wins, so the name stays "bite".
    EXPECT_TRUE(Logged("在宠物技能表(PetSkill.csv) 中找到重复的技能项7"));
    const SPetSkillLevel& three = skill->levels[2];
    // A backslash in the file becomes a line break, and one more is added at the end.
    EXPECT_EQ("one\ntwo\n", three.text);
    EXPECT_EQ(30, three.requirementA);
    EXPECT_EQ(4, three.requirementB);
    // The prerequisite stays packed as it stands in the file; it is not split into level and
    // skill.
    EXPECT_EQ(65544, three.prerequisites[0]);
    // Levels without a row keep their defaults: a requirement of -1 and an empty text.
    EXPECT_EQ(-1, skill->levels[0].requirementA);
    EXPECT_EQ("", skill->levels[9].text);
    EXPECT_TRUE(Logged("宠物技能等级11超出范围, 第2行(除去空行、注释)"));
    EXPECT_TRUE(Logged("第3行(除去空行、注释)"));

    // Both files are needed. With the level file gone the load fails, and the skills read before
    // are dropped too.
    Remove("PetSkillLevel.csv");
    EXPECT_EQ(0, tool.LoadStaticPetSkillLib());
    EXPECT_EQ(nullptr, tool.GetPetSkill(7));
}

// Levels 1 to 10 fill their block; level 0 and negative keys are refused.
TEST_F(WorldTables, PetSkillLevelBounds) {
    WriteRows("PetSkill.csv", {{"7", "bite", "d"}});
    WriteRows("PetSkillLevel.csv", {
        {"65543", "0", "0", "0", "0", "0", "0", "one"},   // 1 x 65536 + 7
        {"655367", "0", "0", "0", "0", "0", "0", "ten"},  // 10 x 65536 + 7
        {"7", "0", "0", "0", "0", "0", "0", "zero"},
        {"-65529", "0", "0", "0", "0", "0", "0", "minus"},  // -1 x 65536 + 7
    });
    ASSERT_EQ(1, tool.LoadStaticPetSkillLib());
    const SPetSkillInfo* skill = tool.GetPetSkill(7);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ("one\n", skill->levels[0].text);
    EXPECT_EQ("ten\n", skill->levels[9].text);
    // Row numbers in these messages count from 1, so the level 0 row is the third.
    EXPECT_TRUE(Logged("宠物技能等级0超出范围, 第3行(除去空行、注释)"));
    EXPECT_TRUE(Logged("第4行(除去空行、注释)"));
}

TEST_F(WorldTables, PetSkillTrees) {
    WriteRows("PetSkillPos.csv", {{"1", "2", "100", "200"}, {"x"}});
    // Each line holds the pet type, the tree number from 1, the ability mask, the name and then
    // triples of skill, row and column. Row 1, column 2 has a position in PetSkillPos.csv; row 5,
    // column 5 has none.
    Write("PetSkillTree.csv",
          "4,1,6,fire,10,1,2,11,5,5\n"
          "4,1,1,again,12,1,2\n"
          "4,9,1,bad\n");
    ASSERT_EQ(1, tool.LoadStaticPetSkillTree());
    const SPetSkillPos* pos = tool.GetPetSkillPos(4);
    ASSERT_NE(nullptr, pos);
    const SPetSkillTree& tree = pos->trees[0];
    EXPECT_EQ(6, tree.abilityMask);
    EXPECT_EQ("fire", tree.name);
    ASSERT_EQ(2u, tree.cells.size());
    EXPECT_EQ(10, tree.cells[0].skillId);
    EXPECT_EQ(100, tree.cells[0].left);
    // A cell is 40 high and wide, so the top of 200 gives a bottom of 240. The cell without a
    // position is kept and placed at 0, which puts its right edge at 40.
    EXPECT_EQ(240, tree.cells[0].bottom);
    EXPECT_EQ(0, tree.cells[1].left);
    EXPECT_EQ(40, tree.cells[1].right);
    EXPECT_TRUE(Logged("找不到行5列5对应的技能坐标"));
    // Here the row numbers count from 0, unlike those of the skill levels: the second line is
    // reported as 1. The repeated tree is named by its index 0, but the one out of range by its
    // number 9.
    EXPECT_TRUE(Logged("文件ResLib\\PetSkillPos.csv第1行(除注释、空行)解析失败"));
    EXPECT_TRUE(Logged("发现重复的技能树0, PetSkillTree.csv第1行(除注释、空行)"));
    EXPECT_TRUE(Logged("宠物类型4的技能树编号9越界, PetSkillTree.csv第2行(除注释、空行)"));
}

TEST_F(WorldTables, SmallLookups) {
    WriteRows("effectcode2ImgID.csv", {{"3", "30"}, {"300", "77"}, {"3", "31"}});
    WriteRows("NpcShadow.csv", {{"1", "9"}, {"2", "-3"}, {"1", "2"}});
    WriteRows("maphls.csv", {{"1", "10", "11", "12", "13", "14", "15"}});
    WriteRows("mapindextable.csv", {{"1", "5"}, {"1", "6"}});
    WriteRows("MapNameLib.csv", {{"1", std::string(130, 'm')}});
    WriteRows("SpecialStatusLib.csv", {{"2", "poison", "p", "3000", "4", "desc"}});
    ASSERT_EQ(1, tool.LoadEffect2NpcImg());
    ASSERT_EQ(1, tool.LoadNpcShadowMap());
    ASSERT_EQ(1, tool.LoadStaticMapHls());
    ASSERT_EQ(1, tool.LoadStaticMapIndexTable());
    ASSERT_EQ(1, tool.LoadStaticMapNameInfoTable());
    ASSERT_EQ(1, tool.LoadStaticSpecialStatusLib());
    // The later of the two rows for code 3 wins.
    EXPECT_EQ(31, tool.GetEffectImage(3));
    // Codes 254, 300 and -1 read one shared entry, which the row for 300 filled. An unlisted code
    // inside the range gives 0.
    EXPECT_EQ(77, tool.GetEffectImage(254));
    EXPECT_EQ(77, tool.GetEffectImage(300));
    EXPECT_EQ(77, tool.GetEffectImage(-1));
    EXPECT_EQ(0, tool.GetEffectImage(4));
    // Neither of the two rows for 1 simply wins: the expected 7 is the first value less the
    // second, 9 - 2. A single row keeps its value, even a negative one.
    EXPECT_EQ(7, tool.GetNpcShadow(1));
    EXPECT_EQ(-3, tool.GetNpcShadow(2));
    EXPECT_EQ(0, tool.GetNpcShadow(3));
    const SMapHls* hls = tool.GetMapHls(1);
    ASSERT_NE(nullptr, hls);
    // The second and third number of each triple change places on loading, so 10, 11, 12 in the
    // file is stored as 10, 12, 11.
    EXPECT_EQ((std::vector<int>{10, 12, 11, 13, 15, 14}),
              (std::vector<int>{hls->first[0], hls->first[1], hls->first[2], hls->second[0], hls->second[1], hls->second[2]}));
    EXPECT_EQ(6, tool.GetMapIndex(1));
    EXPECT_EQ(-1, tool.GetMapIndex(2));
    // A map name that is too long is cut to 127 bytes, whereas a recipe name of 128 bytes fails
    // its load.
    EXPECT_EQ(std::string(127, 'm'), tool.GetMapName(1));
    EXPECT_EQ("UIGame\\Icon\\p.mgff", tool.GetSpecialStatus(2)->icon);
    EXPECT_EQ(3000, tool.GetSpecialStatus(2)->valueA);
}

TEST_F(WorldTables, MazeMapsAreTheNumbersOfTheFile) {
    Write("maze.csv", "1,,2,\n3\n  ");
    ASSERT_EQ(1, tool.LoadStaticMazeTable());
    for (int id : {1, 2, 3})
        EXPECT_TRUE(tool.IsMazeMap(id)) << id;
    // The empty fields in the file must not be read as map 0.
    EXPECT_FALSE(tool.IsMazeMap(0));
    // A written 0 does count as a map, and the new load replaces the old set, so map 1 is gone.
    Write("maze.csv", "5,0\n");
    ASSERT_EQ(1, tool.LoadStaticMazeTable());
    EXPECT_TRUE(tool.IsMazeMap(0));
    EXPECT_FALSE(tool.IsMazeMap(1));
}

TEST_F(WorldTables, MarriageSkillsKeptByOrder) {
    // Skills are sorted by the third column, and equal values keep the order of the file: both
    // fives stay, "a" before "c".
    WriteRows("MarrySkill.csv", {{"1", "a", "5", "0", "first five"}, {"1", "b", "2", "0", "x"}, {"1", "c", "5", "0", "second five"},
                                 {"1", "d", "1", "0", "x"}});
    ASSERT_EQ(1, tool.LoadStaticMarrySkill());
    const std::vector<SMarrySkill>* skills = tool.GetMarrySkills(1);
    ASSERT_NE(nullptr, skills);
    std::vector<std::string> order;
    for (const SMarrySkill& s : *skills)
        order.push_back(std::to_string(s.order) + s.text1);
    EXPECT_EQ((std::vector<std::string>{"1d", "2b", "5a", "5c"}), order);
}

}  // namespace
}  // namespace tablestest
