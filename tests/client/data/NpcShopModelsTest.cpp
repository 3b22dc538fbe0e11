// The NPC shop: goods from a shop list with their currency, the basket,
// the three currencies and their listeners, and the sell page's views,
// price tips and sell slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/NpcShopModels.h"
#include "client/data/RelationData.h"
#include "client/data/SceneHooks.h"
#include "tests/client/data/ModelFixture.h"

namespace {

using tooltiptest::ItemRow;
using tooltiptest::Prop;

// Counts the refreshes a currency asks for. The currency finds the view through the global
// g_pNpcShopView, not through a binding.
struct ShopView final : INpcShopView {
    void RefreshCurrencyAmount() override { ++refreshed; }
    int refreshed = 0;
};

// Several of these can write to one vector, which then shows how many listeners were told and with
// what value.
struct MoneyLog final : IValueListener {
    explicit MoneyLog(std::vector<int>* seen) : m_pSeen(seen) {}
    void OnValueChanged(int32_t value) override { m_pSeen->push_back(value); }
    std::vector<int>* m_pSeen;
};

class NpcShopTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Column 3 is the table value that selling is based on and column 4 the stack size. The
        // odd values 25 and -5 make the rounding of the half visible.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{4, "20"}}),
                                  ItemRow(1234, 1024, "coin"), ItemRow(1600, 1024, "a", {{3, "25"}}),
                                  ItemRow(1601, 1024, "b", {{3, "-5"}})});
        // List 5 pays money; list 6 the item 1234; list 7 morality points.
        WriteRows("TradeItemLib.csv", {{"5", "0", "1001", "500", "1", "0"},
                                       {"5", "1", "4242", "9", "1", "0"},
                                       {"5", "2", "1500", "7", "1", "0"},
                                       {"5", "9", "1500", "7", "1", "0"},
                                       {"6", "0", "1500", "3", "0", "1234"},
                                       {"7", "0", "1500", "3", "2", "0"}});
        // Gives slot 0 of list 5 its fixed property, the Prop(1, 10) expected in the sword's
        // tooltip. The list's other goods have none.
        WriteRows("TradeItemPropLib.csv", {{"5", "0", "1", "10", "0", "0", "0", "0", "0"}});
        Load();
        bag.Bind(&tables, &tooltip, &player);
        bag.SetCapacity(10);
        ASSERT_EQ(1, buy.Init(&tables, &player, &tooltip));
        buy.BindOwners(&bag, &relations);
        ASSERT_EQ(1, sell.Init(&bag));
        g_pNpcShopView = &view;
    }
    void TearDown() override {
        // The view is a member of this fixture, so the global must let go of it before it is
        // destroyed.
        g_pNpcShopView = nullptr;
        ModelFixture::TearDown();
    }
    // Makes the expected text with the builder the models share, starting from a reset so that
    // nothing of an earlier item remains.
    std::string Tip(int item, int instance = 0, const SItemPropList& props = {}) {
        tooltip.Reset();
        tooltip.Build(item, instance, props);
        return tooltip.GetText();
    }
    // As the shop-open handler does it.
    void Open(int list) {
        // The goods entries are sized by the number of table rows before LoadShop fills them by
        // slot. List 5 has four rows, so slots 0 to 3 exist and its row for slot 9 is dropped.
        buy.ResetGoods(tables.GetTradeItemCount(list));
        buy.ClearBasket();
        buy.LoadShop(list);
    }

    CPlayerBag bag;
    RelationData relations;
    NpcShopBuyData buy;
    NpcShopSellData sell;
    ShopView view;
};

TEST_F(NpcShopTest, ShopListFillsItsGoodsWithTooltipsAndPrice) {
    Open(5);
    ASSERT_EQ(4, buy.GetGoodsCount());
    ASSERT_NE(nullptr, buy.GetCurrency());
    EXPECT_STREQ("UIGame\\UINPCTrade\\CoinImage\\Money.mgff", buy.GetCurrency()->GetIcon());
    // The instance in the expected tooltip is 100 * 65537 = 6553700, which is 100 in the upper and
    // 100 in the lower 16 bits.
    const SShopGoods* sword = buy.GetGoods(0);
    ASSERT_NE(nullptr, sword);
    EXPECT_EQ(500, sword->m_nPrice);
    EXPECT_EQ(1, sword->m_nStack);
    EXPECT_EQ("UIGame\\Icon\\sword.mgff", sword->m_strIcon);
    // The whole durability in both halves, then the price line.
    EXPECT_EQ(Tip(1001, 100 * 65537, {Prop(1, 10)}) + "#65535\n\nSTR_MONEY:500", sword->m_strTooltip);
    EXPECT_EQ(nullptr, buy.GetGoods(1));  // unknown item
    EXPECT_EQ(1, buy.IsGoodsEmpty(1));
    const SShopGoods* pill = buy.GetGoods(2);
    ASSERT_NE(nullptr, pill);
    EXPECT_EQ(20, pill->m_nStack);
    EXPECT_EQ("", pill->m_strTooltip);  // no fixed properties
    EXPECT_EQ(nullptr, buy.GetGoods(3));  // slot 9 has no goods entry to go to
    // An index past the goods also gives 0, so 0 alone does not mean that goods are there.
    EXPECT_EQ(0, buy.IsGoodsEmpty(4));
    EXPECT_EQ(0, buy.ResetGoods(0));
}

TEST_F(NpcShopTest, BasketTakesGoodsAndGivesCountsBack) {
    Open(5);
    // The first argument is the basket slot, the second the index of the goods.
    EXPECT_EQ(1, buy.PutInBasket(0, 2));
    EXPECT_EQ(0, buy.PutInBasket(0, 0));   // taken
    EXPECT_EQ(0, buy.PutInBasket(1, 4));   // past the goods
    EXPECT_EQ(0, buy.PutInBasket(20, 0));  // past the basket
    ASSERT_NE(nullptr, buy.GetBasketSlot(0));
    EXPECT_EQ(2, buy.GetBasketSlot(0)->m_nGoodsIndex);
    EXPECT_EQ(1, buy.CountFilled());
    EXPECT_EQ(1, buy.FindFreeBasketSlot());
    EXPECT_EQ(0, buy.IsBasketSlotFree(0));

    buy.GetBasketSlot(0)->m_nCount = 5;
    EXPECT_EQ(1, buy.ReduceBasketCount(0, 2));
    EXPECT_EQ(3, buy.GetBasketSlot(0)->m_nCount);
    // Taking more than is there is refused outright and not cut down to what is left, so the count
    // stays at 3.
    EXPECT_EQ(0, buy.ReduceBasketCount(0, 4));  // more than it holds
    EXPECT_EQ(3, buy.GetBasketSlot(0)->m_nCount);
    EXPECT_EQ(0, buy.ReduceBasketCount(0, 0));
    // Taking exactly the rest frees the slot, which then reads as null.
    EXPECT_EQ(1, buy.ReduceBasketCount(0, 3));  // the whole count
    EXPECT_EQ(nullptr, buy.GetBasketSlot(0));
    EXPECT_EQ(1, buy.IsBasketSlotFree(0));
}

TEST_F(NpcShopTest, CurrenciesAndWhatTheyCount) {
    bag.SetSlot(0, 1234, 3, 0);
    bag.SetSlot(4, 1234, 4, 0);
    bag.SetSlot(5, 1001, 9, 0);
    // Shrinking the bag leaves the records behind the new capacity in place, so slot 7 can be
    // filled by hand with coins that must not count.
    bag.SetCapacity(5);  // slot 5 and beyond no longer count
    SBagSlot* beyond = bag.GetSlotRecord(7);
    beyond->m_nState = 1;
    beyond->m_nItemId = 1234;
    beyond->m_nCount = 9;
    Open(6);
    CurrencyKind* coin = buy.GetCurrency();
    ASSERT_NE(nullptr, coin);
    EXPECT_STREQ("UIGame\\UINPCTrade\\CoinImage\\1234.mgff", coin->GetIcon());
    EXPECT_STREQ("coin", coin->GetName());
    // Slots 0 and 4 give 3 + 4 = 7; with the 9 in slot 7 it would be 16.
    EXPECT_EQ(7, coin->GetAmount());
    // Spending an item currency leaves the bag as it is, unlike money and morality points, which
    // go down at once.
    coin->Spend(3);
    EXPECT_EQ(7, coin->GetAmount());
    coin->Listen(1);
    bag.NotifyItemChanged();
    EXPECT_EQ(1, view.refreshed);
    // Changing the currency ends the use of the old object, so the test fetches the new one and
    // does not touch coin again.
    buy.SetCurrency(0, 4242);
    EXPECT_STREQ("STR_P_NO_ITEM", buy.GetCurrency()->GetName());
    EXPECT_EQ(0u, bag.ItemListeners().Size());  // the old currency took its listener away

    relations.m_nMoralityPoints = 80;
    Open(7);
    CurrencyKind* moral = buy.GetCurrency();
    EXPECT_STREQ("UIGame\\UINPCTrade\\CoinImage\\Moral.mgff", moral->GetIcon());
    EXPECT_STREQ("STR_MORAL", moral->GetName());
    moral->Listen(1);
    // 80 - 30 = 50, and the change itself reaches the view: its counter goes from 1 to 2 without a
    // separate notify.
    moral->Spend(30);
    EXPECT_EQ(50, relations.m_nMoralityPoints);
    EXPECT_EQ(50, moral->GetAmount());
    EXPECT_EQ(2, view.refreshed);
    buy.Release();
    EXPECT_EQ(0u, relations.GetListenerCount());
}

TEST_F(NpcShopTest, SpendingMoneyTellsEveryMoneyListener) {
    std::vector<int> seen;
    MoneyLog a(&seen), b(&seen);
    // Registered with 0, so the bag does not own these stack objects.
    bag.RegisterMoneyListener(&a, 0);
    bag.RegisterMoneyListener(&b, 0);
    bag.SetMoney(200);
    Open(5);
    buy.GetCurrency()->Listen(1);
    buy.GetCurrency()->Spend(50);
    EXPECT_EQ(150, bag.GetMoney());
    EXPECT_EQ(150, buy.GetCurrency()->GetAmount());
    EXPECT_EQ((std::vector<int>{150, 150}), seen);
    EXPECT_EQ(1, view.refreshed);
    EXPECT_STREQ("STR_MONEY", buy.GetCurrency()->GetName());
    // The bag outlives both locals and would be left with dangling pointers if they stayed
    // registered.
    bag.UnregisterMoneyListener(&a);
    bag.UnregisterMoneyListener(&b);
}

// Halving drops the fraction toward zero: 25 gives 12 and -5 gives -2. A right shift would turn -5
// into -3.
TEST_F(NpcShopTest, SellPriceIsHalfTheTableValue) {
    bag.SetSlot(0, 1600, 1, 0);
    bag.SetSlot(1, 1601, 1, 0);
    bag.SetSlot(2, 1500, 1, 0);  // its detail never came: no tip
    bag.GetSlotRecord(0)->m_bDetailCached = 1;
    bag.GetSlotRecord(1)->m_bDetailCached = 1;
    // The views are filled from the bag here, so the detail flags have to be set before this call.
    sell.CopyFromBag();
    for (int view = 0; view < 3; ++view) sell.BuildPriceTip(view);
    EXPECT_EQ(Tip(1600) + "#65535\nSTR_PRICE:12", sell.GetView(0)->m_strTooltip);
    EXPECT_EQ(Tip(1601) + "#65535\nSTR_PRICE:-2", sell.GetView(1)->m_strTooltip);
    EXPECT_EQ("", sell.GetView(2)->m_strTooltip);
    EXPECT_FALSE(sell.GetView(3)->IsUsed());
}

TEST_F(NpcShopTest, SellSlotsAndTheSearchThatStopsAtAGap) {
    bag.SetSlot(0, 1600, 5, 0);
    bag.SetSlot(1, 1601, 2, 0);
    for (int i : {0, 1}) bag.GetSlotRecord(i)->m_bDetailCached = 1;
    sell.CopyFromBag();
    // Only a view with a price tip can go into a sell slot, so the tips come first. View 2 gets
    // none and its slot stays empty.
    sell.BuildPriceTip(0);
    sell.BuildPriceTip(1);
    sell.PutInSellSlot(0, 0, NpcShopSellData::kFill, 7, 5);
    sell.PutInSellSlot(2, 1, NpcShopSellData::kFill, 7, 2);
    sell.PutInSellSlot(3, 2, NpcShopSellData::kFill, 7, 1);  // the view has no tip: stays empty
    ASSERT_NE(nullptr, sell.GetSellSlot(0));
    // The slot keeps the table value of one item, neither halved nor multiplied by the count of 5.
    EXPECT_EQ(25, sell.GetSellSlot(0)->m_nPrice);
    EXPECT_EQ(nullptr, sell.GetSellSlot(3));
    EXPECT_EQ(2, sell.CountFilled());

    EXPECT_EQ(0, sell.FindSellSlot(0, 7));
    EXPECT_EQ(-1, sell.FindSellSlot(0, 8));   // another source
    // The search runs from slot 0 and ends at the first empty one, so view 1 in slot 2 is not
    // found although it is there.
    EXPECT_EQ(-1, sell.FindSellSlot(1, 7));   // behind the empty slot 1
    EXPECT_EQ(-1, sell.FindSellSlot(10, 7));  // past the capacity
    EXPECT_EQ(1, sell.FindFreeSellSlot());
    EXPECT_EQ(1, sell.FirstFreeSellSlot());

    // Adding gives 5 + 2 = 7, and taking all 7 afterwards empties the slot.
    sell.PutInSellSlot(0, 0, NpcShopSellData::kAdd, 7, 2);
    EXPECT_EQ(7, sell.GetSellSlot(0)->m_nCount);
    sell.PutInSellSlot(0, 0, NpcShopSellData::kTake, 7, 7);
    EXPECT_EQ(nullptr, sell.GetSellSlot(0));

    // The 2 names the sell slot to copy from, which holds item 1601; the count of 4 is the
    // caller's and not the slot's 2.
    sell.UpdateView(NpcShopSellData::kFill, 5, 2, 4);
    const SBagSlot* view = sell.GetView(5);
    EXPECT_TRUE(view->IsUsed());
    EXPECT_EQ(1601, view->m_nItemId);
    EXPECT_EQ(-5, view->m_nTableValue);
    EXPECT_EQ(4, view->m_nCount);
    // Taking works on the view's own count, 4 - 4 = 0, and needs no source: sell slot 0 is already
    // empty.
    sell.UpdateView(NpcShopSellData::kTake, 5, 0, 4);
    EXPECT_FALSE(sell.GetView(5)->IsUsed());
}

}  // namespace
