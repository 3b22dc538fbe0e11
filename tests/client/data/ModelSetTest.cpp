/*
 * Follows a CGameDataSet through its life: Init ties its models to a player, the tables and an
 * effect context, Release unties them, and ResetScene empties scene data while the ties stay. The
 * fixture's two predicates read the models' pointers to tell a bound set from a released one. The
 * tests change the models directly and then check what each step keeps, clears or deletes.
 */
#include <gtest/gtest.h>

#include "client/data/CGameDataSet.h"
#include "client/data/CIDParseTool.h"
#include "client/data/CPlayerData.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The set is declared last and so destroyed first, while the player, tables and context it points
// to still exist. Keep that order when adding members.
class ModelSetTest : public ::testing::Test {
protected:
    // One getter stands for each model's binding. A model added to the set needs a term here and
    // in Released, or the tests will not notice it.
    bool Bound() const {
        return set.m_Bag.GetTables() && set.m_Tooltip.GetTables() && set.m_Equip.GetTables() &&
               set.m_ShopBuy.GetTables() && set.m_ShopSell.GetBag() && set.m_Trade.GetBag() &&
               set.m_Skills.GetLevels() && set.m_Magics.GetLevels() && set.m_Shortcuts.GetBag() &&
               set.m_Tasks.GetTables() && set.m_Pets.GetPlayer() && set.m_Recipes.GetTables() &&
               set.m_Family.GetFamily() && set.m_Status.GetContext() && set.m_StoreBar.GetTables() &&
               set.m_AccountBar.GetTables() && set.m_VehicleBar.GetTables() && set.m_SpecialMall.GetTables() &&
               set.GetRelations() && set.m_pShortcutTables;
    }
    // Not the plain opposite of Bound: a half-bound set fails both. It also checks the set's own
    // three pointers, but does not look at m_Trade or m_Tasks.
    bool Released() const {
        return !set.m_Bag.GetTables() && !set.m_Tooltip.GetTables() && !set.m_Equip.GetTables() &&
               !set.m_ShopBuy.GetTables() && !set.m_ShopSell.GetBag() && !set.m_Skills.GetLevels() &&
               !set.m_Magics.GetLevels() && !set.m_Shortcuts.GetBag() &&
               !set.m_Pets.GetPlayer() && !set.m_Recipes.GetTables() && !set.m_Family.GetFamily() &&
               !set.m_Status.GetContext() && !set.m_StoreBar.GetTables() && !set.m_AccountBar.GetTables() &&
               !set.m_VehicleBar.GetTables() && !set.m_SpecialMall.GetTables() && !set.GetRelations() &&
               !set.m_pShortcutTables && !set.GetPlayer() && !set.GetTables() && !set.GetContext();
    }

    ektest::TempDir dir{true};  // no help files: their readers only log
    ektest::ReportCapture log;
    CPlayerData player;
    CIDParseTool tables;
    SEffectContext context;
    CGameDataSet set;
};

TEST_F(ModelSetTest, InitBindsEveryModel) {
    ASSERT_EQ(1, set.Init(&player, &tables, &context));
    EXPECT_TRUE(Bound());
    // Compares addresses: the skill model must look at the player's own levels, not at a copy that
    // would go stale.
    EXPECT_EQ(&player.GetSkillLevels(), set.m_Skills.GetLevels());
    EXPECT_EQ(&player, set.m_Tooltip.GetPlayer());
    EXPECT_EQ(&player, set.m_Tooltip.GetRecipePlayer());
    EXPECT_GE(set.m_Team.m_Members.capacity(), 5u);
    EXPECT_GE(set.m_Team.m_Applications.capacity(), 5u);
}

TEST_F(ModelSetTest, NullArgumentLeavesEveryModelReleased) {
    struct Case {
        CPlayerData* player;
        CIDParseTool* tables;
        SEffectContext* context;
    } cases[] = {{nullptr, &tables, &context}, {&player, nullptr, &context}, {&player, &tables, nullptr}};
    for (const Case& c : cases) {
        // Every round starts from a bound set, so the failing Init has to undo the earlier
        // bindings and not merely add none.
        ASSERT_EQ(1, set.Init(&player, &tables, &context));
        EXPECT_EQ(0, set.Init(c.player, c.tables, c.context));
        EXPECT_TRUE(Released());
    }
}

// Counts deletions in an int outside the object, which can still be read once the listener is
// gone.
struct CountedListener : IChangeListener {
    explicit CountedListener(int* deleted) : m_pDeleted(deleted) {}
    ~CountedListener() override { ++*m_pDeleted; }
    void OnChanged() override {}
    void OnChanged2() override {}
    int* m_pDeleted;
};

TEST_F(ModelSetTest, ReleaseDeletesOwnedListenersOnceAndKeepsThePetBank) {
    ASSERT_EQ(1, set.Init(&player, &tables, &context));
    int deleted = 0;
    CountedListener kept(&deleted);
    // The flag 1 hands the listener over to the bag, which deletes it. The next one lives on the
    // stack and is registered with 0, since deleting it would be an error.
    set.m_Bag.RegisterItemListener(new CountedListener(&deleted), 1);
    set.m_Bag.RegisterItemListener(&kept, 0);
    set.m_PetBank.SetCapacity(2);
    ASSERT_NE(nullptr, set.m_PetBank.CreateAt(1, 9));

    set.Release();
    // The second call must find nothing left to delete; otherwise the count would pass 1.
    set.Release();
    // The stack listener is still alive here and adds to the count only when the test ends.
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(0u, set.m_Bag.ItemListeners().Size());
    EXPECT_TRUE(Released());
    EXPECT_NE(nullptr, set.m_PetBank.GetAt(1));
}

TEST_F(ModelSetTest, ResetSceneEmptiesWhatTheStayGathered) {
    ASSERT_EQ(1, set.Init(&player, &tables, &context));
    set.m_Bag.SetCapacity(20);
    SBagSlot* slot = set.m_Bag.GetSlotRecord(3);
    slot->m_nState = 1;
    slot->m_nItemId = 1001;
    set.m_PetBank.SetCapacity(9);
    ASSERT_NE(nullptr, set.m_PetBank.CreateAt(5, 12));
    set.GetRelations()->m_nRole = 2;
    set.GetRelations()->m_nMoralityPoints = 40;
    set.GetRelations()->m_Students.push_back(RelationEntry{});
    set.m_SpecialMall.m_Columns[0].resize(2);
    set.m_Tasks.m_Tasks.push_back(STaskLogEntry{});
    set.m_Tasks.SetCount(1);

    set.ResetScene();
    EXPECT_EQ(0, set.m_Bag.GetCapacity());
    // Slot 3 can still be read although the capacity is now 0, so its record itself must have been
    // cleared.
    EXPECT_FALSE(set.m_Bag.GetSlotRecord(3)->IsUsed());
    EXPECT_EQ(0, set.m_PetBank.GetPlaceCount());
    EXPECT_EQ(nullptr, set.m_PetBank.GetAt(5));
    EXPECT_EQ(0, set.m_PetBank.IsReceived());
    // Place 5 needed six places, 0 to 5. The reset drops the count to 0 but keeps the room already
    // reserved.
    EXPECT_GE(set.m_PetBank.GetPlaceCapacity(), 6u);
    // The role outlives the scene; the points and the students do not.
    EXPECT_EQ(2, set.GetRelations()->m_nRole);
    EXPECT_EQ(0, set.GetRelations()->m_nMoralityPoints);
    EXPECT_TRUE(set.GetRelations()->m_Students.empty());
    EXPECT_TRUE(set.m_SpecialMall.m_Columns[0].empty());
    EXPECT_EQ(-1, set.m_SpecialMall.GetState());
    EXPECT_TRUE(set.m_Tasks.m_Tasks.empty());
    EXPECT_EQ(0, set.m_Tasks.GetCount());
    EXPECT_TRUE(Bound());
}

}  // namespace
