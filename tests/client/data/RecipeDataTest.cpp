// The recipe model: branch lists from the known recipes, the announcement
// of new ones, the product and material views, the craftable count, the
// detail requests and the learn check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/RecipeData.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using tablestest::Columns;
using tooltiptest::ItemRow;

// A recipe making item 1001 of two of 1002.
Columns Recipe(int id, int order, int kind, int level, int branch, const std::string& name) {
    // The sample row supplies the product, the materials and the other columns, so a change to it
    // reaches every recipe built here.
    Columns row = tablestest::Sample("RecipeLib.csv");
    row[0] = std::to_string(id);
    row[1] = std::to_string(order);
    row[2] = std::to_string(kind);
    row[3] = std::to_string(level);
    row[6] = std::to_string(branch);
    row[19] = name;
    return row;
}

// Starts each test with a player of kind 2, branch 3 and grade 2. Id 15 has no row in
// RecipeLib.csv, and the tests use it as the unknown recipe; only recipe 10 has product
// properties.
class RecipeDataTest : public modeltest::ModelFixture {
protected:
    // The rows must be written before Load reads them. The capacity of 8 has to cover the slots
    // the tests fill, the highest being 6.
    void SetUp() override {
        ModelFixture::SetUp();
        WriteRows("ItemLib.csv", {tooltiptest::Sample("ItemLib.csv"), ItemRow(1002, 1, "wood"), ItemRow(1003, 1, "nail")});
        WriteRows("RecipeLib.csv", {Recipe(10, 5, 2, 1, 0, "any five"), Recipe(11, 1, 2, 1, 3, "three one"),
                                    Recipe(12, 1, 2, 1, 3, "three one again"), Recipe(13, 1, 1, 1, 0, "other kind"),
                                    Recipe(14, 1, 2, 1, 5, "branch five"), Recipe(16, 2, 2, 3, 0, "any two"),
                                    Recipe(17, 1, 2, 1, 8, "branch eight")});
        WriteRows("RecipeProductProp.csv", {Columns{"10", "1", "10", "0", "0", "0", "0"}});
        Load();
        ASSERT_EQ(1, recipes.Init(&tables, &player, &tooltip));
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(8);
        recipes.BindBag(&bag);
        Produce(2, 3, 2);
    }
    // The model reads these fields from the player when it is called, so a change made after Init
    // counts from the next Rebuild or CanLearnRecipe. Values must fit a byte.
    void Produce(int kind, int branch, int grade) {
        player.m_Info.m_btProduceKind = uint8_t(kind);
        player.m_Info.m_btProduceBranch = uint8_t(branch);
        player.m_Info.m_btProduceGrade = uint8_t(grade);
    }
    // A missing list and an empty one both come back as an empty vector; a test that cares about
    // the difference has to ask GetBranch itself.
    std::vector<int> Branch(int branch) {
        std::vector<int> ids;
        if (const std::vector<SRecipeRef>* list = recipes.GetBranch(branch))
            for (const SRecipeRef& r : *list)
                ids.push_back(r.m_nId);
        return ids;
    }

    CPlayerBag bag;
    RecipeData recipes;
};

TEST_F(RecipeDataTest, RebuildSortsKnownRecipesIntoTheirBranches) {
    // Kind 2 has lists 0 to 7. Four of these recipes are reported and left out without stopping
    // the rebuild: 13 is of another kind, 14 belongs to branch 5 while the player has 3, 15 has no
    // row and 17 names a list past the end.
    for (int id : {10, 11, 12, 13, 14, 15, 16, 17})
        player.AddRecipe(id);
    recipes.Rebuild();
    EXPECT_EQ(8, recipes.GetBranchCount());
    EXPECT_EQ((std::vector<int>{16, 10}), Branch(0));  // by order value
    EXPECT_EQ(1u, Branch(3).size());                   // equal order values keep one
    EXPECT_TRUE(Branch(5).empty());
    EXPECT_EQ(nullptr, recipes.GetBranch(8));
    EXPECT_EQ(16, recipes.GetEntry(0, 0)->m_nId);
    EXPECT_EQ(nullptr, recipes.GetEntry(0, 2));
    // Rebuild marks the recipes it left out as seen too, unlike OnNewRecipes, which leaves them
    // unseen.
    for (const SRecipeId& r : player.GetRecipes())
        EXPECT_EQ(1, r.m_nSeen) << r.m_nId;
    EXPECT_TRUE(report().has("配方类型不对或对应的分支号不对: 13"));
    EXPECT_TRUE(report().has("配方类型不对或对应的分支号不对: 17"));  // branch 8 of 8 lists
    EXPECT_TRUE(report().has("玩家掌握了不能学习的有专业分支限制的配方"));
    EXPECT_TRUE(report().has("无法解析配方信息: 15"));

    // Kinds 1, 2 and 3 give 3, 8 and 4 lists. A player's branch may equal that count, as in kind 1
    // with branch 3, though a recipe's branch may not. A wrong pair leaves no lists, not even
    // those of the Rebuild before it.
    const struct {
        int kind, branch, lists;
    } players[] = {{0, 0, 0}, {4, 0, 0}, {1, 4, 0}, {1, 3, 3}, {2, 8, 8}, {3, 4, 4}};
    for (const auto& p : players) {
        Produce(p.kind, p.branch, 1);
        recipes.Rebuild();
        EXPECT_EQ(p.lists, recipes.GetBranchCount()) << p.kind << " " << p.branch;
    }
    EXPECT_TRUE(report().has("配方:错误的玩家分支类型, 类型: 0, 分支: 0"));
    EXPECT_TRUE(report().has("配方:错误的玩家分支类型, 类型: 1, 分支: 4"));
}

TEST_F(RecipeDataTest, NewRecipesAreListedAndAnnounced) {
    scenetest::SceneHooksScope hooks;
    player.AddRecipe(10);
    // Marks recipe 10 as seen, so that it is missing from the announcements below although it
    // stays in the list.
    recipes.Rebuild();
    player.AddRecipe(16);
    player.AddRecipe(13);
    recipes.OnNewRecipes();
    EXPECT_EQ((std::vector<int>{16, 10}), Branch(0));
    EXPECT_EQ(1, player.GetRecipes()[1].m_nSeen);
    EXPECT_EQ(0, player.GetRecipes()[2].m_nSeen);  // left out, not seen
    using Line = std::pair<std::string, int>;
    // Recipe 16 is announced once in the chat and once as a notice. It needs level 3 and the
    // player has grade 2, so the level does not keep a known recipe out of the list.
    EXPECT_EQ((std::vector<Line>{{"STR_LEARNSTR_PROD_PRE2: any two", 7}}), hooks.chat.lines);
    EXPECT_EQ((std::vector<std::string>{"STR_LEARNSTR_PROD_PRE2: any two"}), Notices());

    recipes.OnNewRecipes();  // only 13 is still unseen, and it fits nowhere
    EXPECT_EQ(1u, hooks.chat.lines.size());
}

TEST_F(RecipeDataTest, ViewsShowTheItemsAndTheirCounts) {
    // The two stacks of 1002 add up to the 5 that the views and the craftable counts below rely
    // on. The bag holds no 1001 and no 1003.
    ASSERT_EQ(1, bag.SetSlot(0, 1002, 3, -1));
    ASSERT_EQ(1, bag.SetSlot(4, 1002, 2, -1));
    SRecipeItemView* product = recipes.BuildProductView(10, 1001);
    const std::string icon = tables.GetItemInfo(1001)->icon;
    EXPECT_EQ(icon, product->m_strText1);
    EXPECT_EQ(icon, product->m_strText3);
    EXPECT_EQ("", product->m_strText4);
    tooltip.Reset();
    // The factor 65537 is 65536 + 1, so this puts 100 into both the upper and the lower 16 bits.
    // The product's tooltip must match one built from the same number and properties.
    tooltip.Build(1001, 100 * 65537, *tables.GetRecipeProduct(10));
    EXPECT_EQ(tooltip.GetText(), product->m_strTooltip);
    EXPECT_EQ(0, product->m_nBagCount);

    // The one view is overwritten by the next product.
    EXPECT_EQ(product, recipes.BuildProductView(11, 1002));
    EXPECT_EQ(tables.GetItemInfo(1002)->icon, product->m_strText2);
    EXPECT_EQ("", product->m_strTooltip);  // recipe 11 has no product properties
    EXPECT_EQ(5, product->m_nBagCount);
    // An unknown item has to clear the view; otherwise the icon of 1002 from the call before would
    // still show.
    recipes.BuildProductView(10, 4242);
    EXPECT_EQ("", product->m_strText1);
    EXPECT_TRUE(report().has("无法解析指定物品信息: 4242"));

    SRecipeItemView* material = recipes.BuildMaterialView(1002);
    // Product and material have separate views, so building one leaves the other as it was.
    EXPECT_NE(product, material);
    tooltip.Reset();
    tooltip.Build(1002, 0, {});
    EXPECT_EQ(tooltip.GetText(), material->m_strTooltip);
    EXPECT_EQ(5, material->m_nBagCount);

    // The scarcest material sets the count: two of 1002 from 5 gives 2, and a missing 1003 gives
    // 0. Materials with a count of 0 are passed over, and when none is left to count the answer is
    // -1 rather than 0.
    const struct {
        std::vector<SRecipeMaterial> materials;
        int times;
    } cases[] = {
        {{{1002, 2}, {1003, 0}}, 2},
        {{{1002, 0}}, -1},
        {{}, -1},
        {{{1002, 1}, {1003, 1}}, 0},
        {{{1002, 5}}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.times, recipes.GetCraftableCounts(c.materials));
}

TEST_F(RecipeDataTest, MaterialDetailsAreAskedForEverySlotHoldingTheItem) {
    Connect();
    for (int slot : {1, 3, 6})
        ASSERT_EQ(1, bag.SetSlot(slot, 1002, 1, -1));
    ASSERT_EQ(1, bag.SetSlot(2, 1003, 1, -1));
    // Slot 3 already has its detail, so it is not asked for again; slot 2 holds another item. That
    // leaves requests for slots 1 and 6.
    bag.GetSlotRecord(3)->m_bDetailCached = 1;
    recipes.RequestMaterialDetails(1002);
    using modeltest::DetailRequest;
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 1),
                                               DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 6)}),
              Requests());
}

TEST_F(RecipeDataTest, TheLearnCheckGoesFromKnownToLevel) {
    player.AddRecipe(13);
    // The grade of 9 in the middle rows rules out the level as the reason for the answer. Recipe
    // 16 needs level 3, so grade 2 fails and grade 3 passes, and its branch 0 suits a player of
    // branch 3.
    const struct {
        int recipe, kind, branch, grade, answer;
    } cases[] = {
        {13, 3, 0, 0, RecipeData::kAlreadyKnown},  // even when the kind no longer fits
        {15, 2, 3, 9, RecipeData::kNotARecipe},   {10, 1, 3, 9, RecipeData::kOtherKind},
        {14, 2, 3, 9, RecipeData::kOtherBranch},  {16, 2, 3, 2, RecipeData::kLevelTooLow},
        {16, 2, 3, 3, RecipeData::kMayLearn},     {11, 2, 3, 1, RecipeData::kMayLearn},
    };
    for (const auto& c : cases) {
        Produce(c.kind, c.branch, c.grade);
        EXPECT_EQ(c.answer, recipes.CanLearnRecipe(c.recipe)) << c.recipe;
    }
}

TEST_F(RecipeDataTest, InitNeedsEveryPointer) {
    RecipeData other;
    // One null pointer makes Init keep nothing, not even the valid tables pointer, and a later
    // Rebuild must cope with that and end with no lists.
    EXPECT_EQ(0, other.Init(&tables, nullptr, &tooltip));
    EXPECT_TRUE(report().has("用空指针初始化配方数据"));
    EXPECT_EQ(nullptr, other.GetTables());
    other.Rebuild();
    EXPECT_EQ(0, other.GetBranchCount());
}

}  // namespace
