// The recipe dialog on the model tables: the experience table and its
// gain message, the areas without careers, the material row's digits, the
// keys and the recipe they name, the production counts and requests, the
// rebuild keeping open branches, and Escape only while shown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/RecipeData.h"
#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/trade/RecipeMaterialList.h"
#include "client/dialogs/trade/UIRecipe.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsProgressBar.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsScrollBar.h"

namespace {

using tablestest::Columns;
using tooltiptest::ItemRow;

// Two materials and the product. Wood and ore are the ones the bag holds, so the production counts
// below depend on them.
constexpr int kWood = 1002, kOre = 1003, kProduct = 1001;

// A recipe of produce kind 2 making the product from (item, count) pairs.
Columns Recipe(int id, int order, int branch, const std::string& name, std::vector<std::pair<int, int>> materials) {
    // The row starts as a copy of the sample recipe, so columns not set below keep the sample's
    // values.
    Columns row = tablestest::Sample("RecipeLib.csv");
    row[0] = std::to_string(id);
    row[1] = std::to_string(order);
    // The produce kind, which must equal the player's m_btProduceKind set in SetUp.
    row[2] = "2";
    row[3] = "1";
    row[4] = std::to_string(kProduct);
    // Branch 0 belongs to no particular branch: such recipes stand at the top of the tree beside
    // the player's own branch.
    row[6] = std::to_string(branch);
    // Six pairs fill columns 7 to 18, the last one 17 and 18. Unused pairs are written as 0, or
    // the sample's own materials would remain.
    for (int i = 0; i < 6; ++i) {
        const bool has = size_t(i) < materials.size();
        row[size_t(7 + 2 * i)] = has ? std::to_string(materials[size_t(i)].first) : "0";
        row[size_t(8 + 2 * i)] = has ? std::to_string(materials[size_t(i)].second) : "0";
    }
    row[19] = name;
    return row;
}

// The sequence of glyph colours leftwards from a cell's (29, 26).
uint16_t DigitColour(int d) { return uint16_t(0x2104 + 0x0841 * d); }
// Neither colour is a grey, so the slash and the star cannot be mistaken for a digit.
constexpr uint16_t kSlash = 0xF81F, kStar = 0x07FF;

class RecipeDlgTest : public modeltest::ModelFixture {
protected:
    // Pictures and table rows are written before Load. The bag, the player's careers and the
    // learned recipes follow, then Rebuild makes the lists from them, and last comes the dialog
    // that shows the lists.
    void SetUp() override {
        ModelFixture::SetUp();
        for (int d = 0; d < 10; ++d)
            ImageAt("UIGame/Digital/" + std::to_string(d) + ".mgff", "d" + std::to_string(d), 6, 8, DigitColour(d));
        // The glyph files are named by character code: 47 is the slash and 42 the star.
        ImageAt("UIGame/Digital/white12/47.mgff", "slash", 6, 8, kSlash);
        ImageAt("UIGame/Digital/white12/42.mgff", "star", 6, 8, kStar);
        ImageAt("UIGame/UITree/folder.mgff", "folder", 16, 16, uitest::kRed);
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        // The four items 1004 to 1007 serve to fill up the recipe with six materials; the bag
        // holds none of them.
        WriteRows("ItemLib.csv", {ItemRow(kProduct, 1, "plank"), ItemRow(kWood, 1, "wood"), ItemRow(kOre, 1, "ore"),
                                  ItemRow(1004, 1, "a"), ItemRow(1005, 1, "b"), ItemRow(1006, 1, "c"),
                                  ItemRow(1007, 1, "d")});
        // Branch 0 gets three recipes, branch 3 two and branch 5 one. The order column gives their
        // places in a branch, and Pick and the keys below count from 0 in that order.
        WriteRows("RecipeLib.csv",
                  {Recipe(10, 1, 0, "plank", {{kWood, 2}, {kOre, 3}}), Recipe(11, 2, 0, "free", {{kWood, 0}}),
                   Recipe(12, 3, 0, "six", {{kWood, 1}, {kOre, 1}, {1004, 1}, {1005, 1}, {1006, 1}, {1007, 1}}),
                   Recipe(20, 1, 3, "branch three", {{kWood, 1}}), Recipe(21, 2, 3, "branch three b", {{kOre, 1}}),
                   Recipe(30, 1, 5, "branch five", {{kOre, 1}})});
        Load();
        Connect();
        // The dialog writes its chat lines through this global pointer. It points at a member of
        // the fixture, so TearDown has to reset it before the fixture is gone.
        g_pChatChannels = &chat;
        ASSERT_EQ(1, recipes.Init(&tables, &player, &tooltip));
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(8);
        recipes.BindBag(&bag);
        // Seven wood and ten ore: enough for three planks at 2 wood and 3 ore each, but not for
        // four.
        bag.SetSlot(0, kWood, 7, 0);
        bag.SetSlot(1, kOre, 10, 0);
        player.m_Info.m_btProduceKind = 2;
        player.m_Info.m_btProduceBranch = 3;
        // Grade 4 in both careers, for which the gathering maximum is 240.
        player.m_Info.m_btProduceGrade = 4;
        player.m_Info.m_btGatherKind = 1;
        player.m_Info.m_btGatherGrade = 4;
        for (int id : {10, 11, 12, 20, 21, 30}) player.AddRecipe(id);
        // The recipes were added to the player one by one; the lists the dialog reads are built
        // from them here.
        recipes.Rebuild();
        dlg = mgr().TCreateWindow<UIRecipe>("RecipeDlg", 0, 400, 80, 292, 443);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&recipes, &client));
        mgr().ShowWindow(dlg, 1);
        Requests();
    }
    void TearDown() override {
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }
    // Refreshes the gathering, production and recipe parts in one go. Tests that read or pick from
    // the tree call it first.
    void Everything() {
        dlg->RefreshGatherSkill();
        dlg->RefreshProduceSkill();
        dlg->RefreshRecipes();
    }
    // The branch-0 recipe at that list position ("plank" 0, "free" 1, "six" 2).
    void Pick(int index) {
        // The check afterwards stops a test at once when the recipe was refused, instead of
        // letting it go on with the view empty.
        dlg->ShowRecipe(UIRecipe::MakeKey(0, 0, index));
        ASSERT_EQ(UIRecipe::MakeKey(0, 0, index), dlg->GetSelectedKey());
    }
    // Goes straight to the dialog's Notify without a mouse event.
    void Click(int id) { dlg->Notify(1, id, dlg->GetControl(id)); }
    // An edit without text may return null, which reads as an empty string here.
    std::string Count() { return dlg->m_pCount->GetText() ? dlg->m_pCount->GetText() : ""; }
    // Ten bytes: four zeros, then the recipe and the count, both low byte first. Recipe 10 three
    // times ends in 0A 00 00 00 03 00.
    static std::string ProduceRecord(uint32_t recipe, uint16_t count) {
        std::string r(10, '\0');
        for (int i = 0; i < 4; ++i) r[size_t(4 + i)] = char(recipe >> (8 * i));
        r[8] = char(count & 0xFF);
        r[9] = char(count >> 8);
        return r;
    }

    CPlayerBag bag;
    RecipeData recipes;
    scenetest::RecordingChat chat;
    UIRecipe* dlg = nullptr;
};

TEST_F(RecipeDlgTest, TheExperienceTableEndsAtLevelNineteen) {
    // The flag chooses the career: true is production, false gathering. It also decides which of
    // the two messages is reported for a level past the table.
    EXPECT_EQ(240, UIRecipe::MaxExp(4, false));
    EXPECT_EQ(70163, UIRecipe::MaxExp(19, true));
    // Level 19 is still valid and must report nothing. Level 20 gives 0 and a report instead of
    // reading past the table.
    EXPECT_FALSE(report().has("获取经验最大值时，生产等级越界"));
    EXPECT_EQ(0, UIRecipe::MaxExp(20, true));
    EXPECT_TRUE(report().has("获取经验最大值时，生产等级越界"));
    EXPECT_EQ(0, UIRecipe::MaxExp(20, false));
    EXPECT_TRUE(report().has("获取经验最大值时，采集等级越界"));
}

TEST_F(RecipeDlgTest, AFullBarPostsTheGainAtEveryExperienceRecord) {
    // The maximum at grade 4, so the bar is exactly full.
    player.m_Info.m_nGatherExp = 240;
    Everything();
    EXPECT_EQ(240, dlg->m_pGatherExpBar->GetMax());
    EXPECT_EQ(240, dlg->m_pGatherExpBar->GetValue());
    EXPECT_EQ(240, dlg->m_pGatherExpValue->GetValue());
    Notices();
    // Run twice to show that a full bar is announced again with each record and not just on the
    // first.
    for (int record = 0; record < 2; ++record) {
        dlg->RefreshGatherExp();
        dlg->OnGatherExpGain();
    }
    const std::string line = std::string(tables.GetGatherName(1)) + " STR_COLL_EX";
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{line, 7}, {line, 7}}), chat.lines);
    EXPECT_EQ(5000, NoticeMs());
    EXPECT_EQ((std::vector<std::string>{line, line}), Notices());
    player.m_Info.m_nGatherExp = 239;
    dlg->OnGatherExpGain();
    EXPECT_EQ(2u, chat.lines.size()) << "below the maximum nothing is said";
}

TEST_F(RecipeDlgTest, WithoutCareersTheirAreasHide) {
    Everything();
    // The tree has to be visible beforehand, or finding it hidden later would prove nothing.
    ASSERT_TRUE(dlg->m_pTree->m_bVisible);
    // Kind 0 means that the player has no such career.
    player.m_Info.m_btGatherKind = 0;
    player.m_Info.m_btProduceKind = 0;
    dlg->RefreshGatherSkill();
    dlg->RefreshProduceSkill();
    EXPECT_STREQ("STR_NO_COLL", dlg->m_pGatherName->Name());
    EXPECT_STREQ("STR_NO_COMP", dlg->m_pProduceName->Name());
    // The controls are of different classes, so the list names their common base type.
    for (wsControl* c : std::initializer_list<wsControl*>{dlg->m_pGatherExpBar, dlg->m_pGatherLevel,
                                                         dlg->m_pProduceExpBar, dlg->m_pTree, dlg->m_pTreeScroll,
                                                         dlg->m_pProduct, dlg->m_pMaterials})
        EXPECT_EQ(0, c->m_bVisible) << c->Name();
    EXPECT_TRUE(dlg->m_pGatherName->m_bVisible) << "the name label stays";
}

TEST_F(RecipeDlgTest, TheMaterialRowDrawsOwnedSlashNeededLeftwards) {
    struct Case {
        int needed, owned;
        std::vector<uint16_t> leftwards;
    } cases[] = {
        {120, 5, {DigitColour(0), kStar, kSlash, DigitColour(5)}},
        {3, 12, {DigitColour(3), kSlash, DigitColour(2), DigitColour(1)}},
        {3, 40000, {DigitColour(3), kSlash, DigitColour(7), kStar}},  // owned capped, never negative
    };
    Everything();
    // No recipe is selected, so the area is shown by hand before the row is filled.
    dlg->ShowRecipeArea(1);
    const ekRect& r = dlg->m_pMaterials->m_tWndRect;
    for (const Case& c : cases) {
        dlg->m_pMaterials->SetItem(0, nullptr, nullptr, nullptr, nullptr,
                                   RecipeMaterialList::PackCounts(c.needed, c.owned), "");
        // Drawn past the fade-in, so that the pixels have their final colours.
        Render(wsDialogBase::kFadeMs + 1);
        // Glyphs are 6 wide and stand 7 apart. Glyph k starts at 29 - 7k, and the pixel read is 2
        // right and 2 down from its corner.
        for (size_t k = 0; k < c.leftwards.size(); ++k)
            EXPECT_EQ(c.leftwards[k], Pixel(r.left + 29 - 7 * int(k) + 2, r.top + 26 + 2))
                << c.needed << "/" << c.owned << " glyph " << k;
        // The next place to the left must be empty, so an extra digit is caught too.
        EXPECT_EQ(uitest::kBlack, Pixel(r.left + 29 - 7 * int(c.leftwards.size()) + 2, r.top + 28));
    }
    DumpFrame();
    EXPECT_FALSE(report().has("玩家拥有的配方原料的数量小于0"));
    // The upper 16 bits hold the needed count and the lower ones the owned: here -1 and 1. A
    // negative needed count is reported and nothing is drawn.
    dlg->m_pMaterials->SetItem(0, nullptr, nullptr, nullptr, nullptr, int32_t(0xFFFF0001u), "");
    Render(16);
    EXPECT_TRUE(report().has("配方原料需要的数量小于0"));
    EXPECT_EQ(uitest::kBlack, Pixel(r.left + 31, r.top + 28)) << "nothing drawn";
}

TEST_F(RecipeDlgTest, KeysNameARecipeOnlyInsideTheLists) {
    // The key packs its arguments from the bottom up: 1 in bits 0 to 7, the branch 3 in bits 8 to
    // 15, the index 2 above them.
    EXPECT_EQ(0x00020301, UIRecipe::MakeKey(1, 3, 2));
    ASSERT_NE(nullptr, dlg->GetRecipeByKey(UIRecipe::MakeKey(1, 3, 1)));
    EXPECT_EQ(21, dlg->GetRecipeByKey(UIRecipe::MakeKey(1, 3, 1))->id);
    EXPECT_EQ(21, dlg->GetRecipeByKey(UIRecipe::MakeKey(0, 3, 1))->id) << "bits 0-7 are not read";
    // Just outside each limit: a branch of -1 or equal to the count, an index of -1 or 2 in a
    // branch with two recipes, and -1, the key that stands for no selection.
    for (int key : {UIRecipe::MakeKey(1, -1, 0), UIRecipe::MakeKey(1, recipes.GetBranchCount(), 0),
                    UIRecipe::MakeKey(1, 3, -1), UIRecipe::MakeKey(1, 3, 2), -1})
        EXPECT_EQ(nullptr, dlg->GetRecipeByKey(key)) << std::hex << key;
}

TEST_F(RecipeDlgTest, ProductionChecksTheBagAndSendsTheCount) {
    Everything();
    Pick(0);  // 2 wood and 3 ore; the bag holds 7 and 10
    Requests();
    // The most the bag allows is the smaller of 7 / 2 and 10 / 3, both 3. The button writes that
    // count into the edit and sends it at once.
    Click(UIRecipe::kProduceAllId);
    EXPECT_EQ("3", Count());
    // Four need 8 wood and the bag has 7, so this gives a notice and no request. Just the 3 before
    // and the 2 after it are sent.
    dlg->m_pCount->SetText("4");
    Click(UIRecipe::kProduceId);
    dlg->m_pCount->SetText("2");
    Click(UIRecipe::kProduceId);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_PRODUCE, sent[0].type);
    EXPECT_EQ(ProduceRecord(10, 3), sent[0].bytes);
    EXPECT_EQ(ProduceRecord(10, 2), sent[1].bytes);
    EXPECT_EQ(std::vector<std::string>{"STR_NO_MATRIL"}, Notices());
    // The refused attempt runs inside the expression, so the time read is that of its own notice.
    EXPECT_EQ(5000, [&] {
        dlg->m_pCount->SetText("9");
        Click(UIRecipe::kProduceId);
        return NoticeMs();
    }());
    // The refusal goes to the chat as well as to the notice.
    EXPECT_EQ((std::pair<std::string, int>{"STR_NO_MATRIL", 7}), chat.lines.back());
    Notices();

    // Refusals and the count buttons, each from a fresh edit.
    struct Case {
        const char* edit;
        int button;
        const char* after;
        const char* notice;
    } cases[] = {
        {"-", UIRecipe::kProduceId, "-", "STR_NO_SET_NUM"},
        {"0", UIRecipe::kProduceId, "0", nullptr},
        {"", UIRecipe::kProduceId, "", nullptr},
        {"1", UIRecipe::kLessId, "0", nullptr},
        {"5", UIRecipe::kLessId, "4", nullptr},
        {"", UIRecipe::kMoreId, "0", nullptr},
        {"5", UIRecipe::kMoreId, "6", nullptr},
    };
    for (const Case& c : cases) {
        dlg->m_pCount->SetText(c.edit);
        Click(c.button);
        EXPECT_EQ(c.after, Count()) << c.edit;
        EXPECT_EQ(c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{}, Notices()) << c.edit;
    }
    EXPECT_TRUE(Requests().empty());

    // Materials all needed 0: no count suffices.
    Pick(1);
    Click(UIRecipe::kProduceAllId);
    dlg->m_pCount->SetText("1");
    Click(UIRecipe::kProduceId);
    // Both buttons are refused: producing all gives the notice as well, instead of an unlimited
    // count.
    EXPECT_EQ((std::vector<std::string>{"STR_NO_MATRIL", "STR_NO_MATRIL"}), Notices());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(RecipeDlgTest, SixMaterialsShowAndASeventhShowsNothing) {
    Everything();
    Pick(2);
    // The recipe "six" fills the row to its last place.
    for (int i = 0; i < 6; ++i) EXPECT_NE(nullptr, dlg->m_pMaterials->GetItem(i)) << i;
    EXPECT_EQ(1, dlg->m_pMaterials->GetItem(5)->kind);
    EXPECT_EQ(int32_t(1 << 16), dlg->m_pMaterials->GetItem(5)->count) << "one needed, none owned";
    EXPECT_EQ(1, dlg->m_pProduct->m_bVisible);
    // The table holds six pairs at most: a seventh reaches the dialog only
    // through a model changed after loading.
    auto* info = const_cast<SRecipeInfo*>(recipes.GetEntry(0, 2)->m_pInfo);
    info->materials.push_back({kWood, 1});
    // Shown again so that the changed materials are read. The refusal also clears what was on view
    // before: the selection, the product and the material row.
    dlg->ShowRecipe(UIRecipe::MakeKey(0, 0, 2));
    EXPECT_TRUE(report().has("配方原料超过6种, 配方ID为: 12"));
    EXPECT_EQ(-1, dlg->GetSelectedKey());
    EXPECT_EQ(0, dlg->m_pProduct->m_bVisible);
    EXPECT_EQ(-1, dlg->m_pMaterials->GetItem(0)->kind);
}

TEST_F(RecipeDlgTest, ARebuildKeepsOpenBranchesAndDropsTheSelection) {
    Everything();
    TreeNode* root = dlg->m_pTree->GetRoot();
    // The player's branch 3 first (branch 5 is not his), then the three
    // recipes of any branch.
    std::vector<std::string> tops;
    for (TreeNode* n = root->firstChild; n; n = n->next) tops.push_back(n->text);
    ASSERT_EQ(4u, tops.size());
    EXPECT_EQ("plank", tops[1]);
    TreeNode* three = root->firstChild;
    // A branch starts closed, so finding it open after the refresh proves that its state was
    // carried over.
    EXPECT_EQ(0, three->expanded);
    EXPECT_EQ(2, [&] {
        int n = 0;
        for (TreeNode* c = three->firstChild; c; c = c->next) ++n;
        return n;
    }());
    EXPECT_EQ(nullptr, dlg->GetRecipeByKey(three->data)) << "a branch node names no recipe";
    EXPECT_EQ("branch three", three->firstChild->text);
    TreeNode::SetExpanded(three, 1);
    // Selecting the node in the tree is enough to show its recipe, which also sets the count to 1.
    dlg->m_pTree->SelectNode(three->firstChild);
    EXPECT_EQ(UIRecipe::MakeKey(1, 3, 0), dlg->GetSelectedKey());
    EXPECT_EQ("1", Count());
    EXPECT_EQ(1, dlg->m_pMaterials->m_bVisible);
    dlg->RefreshRecipes();
    // The refresh builds the nodes again, so the old pointer must not be used. The root stays, and
    // the branch is fetched from it.
    three = root->firstChild;
    EXPECT_EQ(1, three->expanded);
    EXPECT_EQ(nullptr, dlg->m_pTree->GetSelectedNode());
    EXPECT_EQ(-1, dlg->GetSelectedKey());
    EXPECT_EQ(0, dlg->m_pMaterials->m_bVisible);
    // Selecting a branch node clears the view.
    dlg->m_pTree->SelectNode(three);
    EXPECT_EQ(-1, dlg->GetSelectedKey());
    EXPECT_EQ(0, dlg->m_pProduct->m_bVisible);
}

// The first Escape hides the dialog and returns 1, the key being used. Once hidden the dialog
// returns 0, so the key is left for others.
TEST_F(RecipeDlgTest, EscapeClosesOnlyWhileShown) {
    EXPECT_EQ(1, dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_EQ(0, dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0));
    EXPECT_FALSE(dlg->IsVisible());
}

}  // namespace
