/*
 * Checks the player data, the pool behind its records of other players, and the state object that
 * reaches into the bag. The player data answers appearance lookups from its own record when the id
 * is its own, and otherwise from records the pool supplies in blocks of 64. Clearing those records
 * hands their slots back for reuse, so pointers from AddCostar must not be kept across a clear.
 * The state object needs a successful Init before it can see the bag, and it then drops item
 * details while leaving the items themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/CPlayerData.h"
#include "client/data/CPlayerDataState.h"
#include "client/shell/core/IGameResources.h"

namespace {

std::vector<int32_t> StateOf(const CPlayerData& data, uint64_t id, int expected = 1) {
    // The buffer starts as zeros, so a lookup expected to fail can also be shown to have written
    // nothing.
    std::vector<int32_t> out(6, 0);
    EXPECT_EQ(expected, data.GetCostarState(id, out.data())) << id;
    return out;
}

TEST(PlayerData, StartsWithoutOwnIdFamilyOrCostars) {
    CPlayerData data;
    EXPECT_EQ(0xFFFFFFFFu, data.m_Info.m_nId);
    EXPECT_EQ(0, data.m_Info.m_nHP);
    EXPECT_EQ(0, data.m_Info.m_szName[0]);
    EXPECT_EQ(-1, data.m_Family.m_nId);
    EXPECT_EQ(nullptr, data.FindCostar(0));
    EXPECT_EQ(nullptr, data.FindCostar(0xFFFFFFFFu));
    // Looking up an id must not allocate: the pool gets its first block only when a record is
    // added.
    EXPECT_EQ(0u, data.GetCostarPool().GetBlockCount());
}

TEST(PlayerData, CostarStateComesFromTheOwnRecordForTheOwnId) {
    CPlayerData data;
    data.m_Info.m_nId = 42;
    data.m_Info.m_nAppear1 = 101;
    data.m_Info.m_nAppear6 = 106;
    for (int i = 0; i < 4; ++i)
        data.m_Info.m_nAppear2to5[i] = 102 + i;
    // A record under the own id is added on purpose and filled with -5, to show that the own
    // record wins over it.
    SCostarInfo* same = data.AddCostar(42);
    SCostarInfo* other = data.AddCostar(7);
    ASSERT_NE(nullptr, same);
    ASSERT_NE(nullptr, other);
    for (int i = 0; i < 6; ++i) {
        same->m_nAppear[i] = -5;
        other->m_nAppear[i] = 201 + i;
    }
    EXPECT_EQ(other, data.AddCostar(7));  // a known id keeps its record
    EXPECT_EQ(2u, data.GetCostarCount());

    const std::vector<int32_t> own = {101, 102, 103, 104, 105, 106};  // wire order
    EXPECT_EQ(own, StateOf(data, 42));
    EXPECT_EQ(own, StateOf(data, (uint64_t(3) << 32) | 42));  // low word only
    EXPECT_EQ((std::vector<int32_t>{201, 202, 203, 204, 205, 206}), StateOf(data, 7));
    // An unknown id returns 0 and leaves the buffer as it was.
    EXPECT_EQ(std::vector<int32_t>(6, 0), StateOf(data, 8, 0));
    EXPECT_EQ(0, data.GetCostarState(7, nullptr));
}

TEST(CostarPool, BlocksOf64AndReturnedSlotsFirst) {
    CostarPool pool;
    std::vector<SCostarInfo*> taken;
    for (int i = 0; i < 64; ++i)
        taken.push_back(pool.Alloc());
    EXPECT_EQ(1u, pool.GetBlockCount());
    EXPECT_EQ(64u, std::set<SCostarInfo*>(taken.begin(), taken.end()).size());
    taken[10]->m_nId = 99;
    pool.Free(taken[10]);
    pool.Free(taken[20]);
    // Returned slots come back last in, first out: 20 was freed after 10, so it is handed out
    // before it.
    EXPECT_EQ(taken[20], pool.Alloc());
    SCostarInfo* again = pool.Alloc();
    EXPECT_EQ(taken[10], again);
    EXPECT_EQ(0u, again->m_nId);  // handed out zeroed
    EXPECT_EQ(1u, pool.GetBlockCount());
    // Both returned slots are in use again, so all 64 are taken and this request needs a second
    // block.
    pool.Alloc();
    EXPECT_EQ(2u, pool.GetBlockCount());
}

TEST(PlayerData, ClearCostarsKeepsThePoolAndForgetsLevelsAndRecipes) {
    CPlayerData data;
    // 65 records are one more than a block holds, which forces the second block. Id 0 is an
    // ordinary id here.
    for (uint32_t id = 0; id < 65; ++id)
        data.AddCostar(id);
    EXPECT_EQ(2u, data.GetCostarPool().GetBlockCount());
    const uint8_t level[4] = {1, 0, 2, 0};
    data.SetSkillLevel(level);
    data.SetMagicLevel(level);
    data.AddRecipe(5);

    data.ClearCostars();
    EXPECT_EQ(0u, data.GetCostarCount());
    EXPECT_EQ(nullptr, data.FindCostar(64));
    EXPECT_TRUE(data.GetSkillLevels().empty());
    EXPECT_TRUE(data.GetMagicLevels().empty());
    EXPECT_EQ(0, data.HasRecipe(5));
    // The 128 slots of the two blocks serve before a third block is made.
    for (uint32_t id = 1000; id < 1128; ++id)
        ASSERT_EQ(id, data.AddCostar(id)->m_nId);
    EXPECT_EQ(2u, data.GetCostarPool().GetBlockCount());
    data.AddCostar(5000);
    EXPECT_EQ(3u, data.GetCostarPool().GetBlockCount());
}

TEST(PlayerData, LevelEntriesReplaceOrAdd) {
    CPlayerData data;
    const uint8_t first[4] = {0x02, 0x01, 3, 0};   // id 0x0102, level 3
    const uint8_t again[4] = {0x02, 0x01, 9, 1};   // same id, level 0x0109
    const uint8_t other[4] = {0x03, 0x00, 1, 0};
    data.SetSkillLevel(first);
    data.SetSkillLevel(again);
    data.SetSkillLevel(other);
    // A null entry is ignored and leaves the map as it is.
    data.SetSkillLevel(nullptr);
    EXPECT_EQ((CPlayerData::LevelMap{{0x0102, 0x0109}, {3, 1}}), data.GetSkillLevels());
    EXPECT_TRUE(data.GetMagicLevels().empty());
    data.SetMagicLevel(first);
    EXPECT_EQ((CPlayerData::LevelMap{{0x0102, 3}}), data.GetMagicLevels());
}

TEST(PlayerData, Recipes) {
    CPlayerData data;
    EXPECT_EQ(0, data.HasRecipe(0));
    data.AddRecipe(300);
    data.AddRecipe(-2);
    EXPECT_EQ(1, data.HasRecipe(300));
    EXPECT_EQ(1, data.HasRecipe(-2));
    EXPECT_EQ(0, data.HasRecipe(0));  // the second word of an entry is not an id
    data.ClearRecipes();
    EXPECT_EQ(0, data.HasRecipe(300));
}

TEST(PlayerDataState, FlagsAndBindings) {
    CPlayerDataState state;
    for (int32_t flag : state.m_bFlags)
        EXPECT_EQ(0, flag);
    // Init reports failure when it is given nothing, and the queries below must cope with that
    // unbound state.
    EXPECT_EQ(0, state.Init(nullptr, nullptr, nullptr));
    EXPECT_EQ(0, state.HasBagSlotDetail(0));
    state.ClearItemDetails();  // unbound: nothing to do

    // Only the addresses are kept, so any object stands in.
    int stand[2] = {};
    auto* resources = reinterpret_cast<IGameResources*>(&stand[0]);
    auto* pets = reinterpret_cast<PetList*>(&stand[1]);
    CPlayerBag bag;
    EXPECT_EQ(1, state.Init(resources, &bag, pets));
    EXPECT_EQ(resources, state.GetResources());
    EXPECT_EQ(pets, state.GetPetList());
}

TEST(PlayerDataState, ClearItemDetailsDropsWhatTheServerSent) {
    CPlayerBag bag;
    bag.SetCapacity(4);
    for (int i : {0, 1, 2}) {
        SBagSlot* slot = bag.GetSlotRecord(i);
        slot->m_nState = 1;
        slot->m_nItemId = 1000 + i;
        slot->m_strName = "sword";
        // Slot 1 holds an item without details, to keep "used" apart from "has details".
        slot->m_bDetailCached = i != 1;
        if (slot->m_bDetailCached) {
            slot->m_Props.push_back(SItemProp{1, 2, 3, 4, 5, 6});
            slot->m_strTooltip = "tip";
        }
    }
    CPlayerDataState state;
    // Init needs a non-null resources address but does not use the object, so the bag's address
    // serves.
    auto* resources = reinterpret_cast<IGameResources*>(&bag);
    ASSERT_EQ(1, state.Init(resources, &bag, nullptr));
    struct Case {
        int slot;
        int detail;
    } before[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {-1, 0}, {40, 0}};
    for (const Case& c : before)
        EXPECT_EQ(c.detail, state.HasBagSlotDetail(c.slot)) << c.slot;

    state.ClearItemDetails();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, state.HasBagSlotDetail(i)) << i;
    for (int i : {0, 2}) {
        const SBagSlot* slot = bag.GetSlot(i);
        ASSERT_NE(nullptr, slot);
        EXPECT_TRUE(slot->m_Props.empty());
        EXPECT_EQ("", slot->m_strTooltip);
        EXPECT_EQ("sword", slot->m_strName);  // the item itself stays
        EXPECT_EQ(1000 + i, slot->m_nItemId);
    }

    // Shrinking the bag frees the slots behind the new capacity.
    bag.SetCapacity(1);
    EXPECT_FALSE(bag.GetSlotRecord(2)->IsUsed());
    // The bag never holds more than 40 slots, so 50 is cut down to that.
    bag.SetCapacity(50);
    EXPECT_EQ(40, bag.GetCapacity());
    bag.Reset();
    // After a reset the capacity is 0, and the records are freed along with it.
    EXPECT_EQ(0, bag.GetCapacity());
    EXPECT_FALSE(bag.GetSlotRecord(0)->IsUsed());
}

}  // namespace
