// The career and recipe records as the map UI hands them to the recipe
// dialog: production learned and the recipe list fill its tree.
#include "tests/client/mainscene/ui/NpcWindowsFixture.h"

#include "client/dialogs/common/TreeCtrl.h"
#include "client/dialogs/trade/UIRecipe.h"

namespace {

using npcwindows::NpcWindowsTest;

class RecipeRecordsTest : public NpcWindowsTest {};

TEST_F(RecipeRecordsTest, ProductionLearnedAndTheListFillTheTree) {
    auto* recipes = static_cast<UIRecipe*>(mgr().FindWindow("RecipeDlg"));
    ASSERT_NE(nullptr, recipes);
    ASSERT_NE(nullptr, recipes->m_pTree);
    std::string list(8, '\0');
    list[4] = 1;  // the count, after the reserved word
    list += npcwindows::U32(1);
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_PROFESSIONLEARNED, std::string(8, '\0') + "\x02\x01\x01"));
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_RECIPELIST, list));
    TreeNode* first = recipes->m_pTree->GetRoot()->firstChild;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(UIRecipe::MakeKey(0, 0, 0), first->data);
    EXPECT_EQ(1, recipes->m_pTree->m_bVisible);
}

}  // namespace
