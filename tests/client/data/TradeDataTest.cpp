// The player trade: the other side's offer record, the own offer and the
// bag views it is taken from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/TradeData.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;
using tooltiptest::ItemRow;
using tooltiptest::Prop;

// One item of the offer record to build; the instance is not chosen here because Offer writes 4
// for each.
struct OfferItem {
    int32_t item;
    int count;
    SItemPropList props;
};

// Builds the other side's record: an 8-byte header with money, block count and item count, then 32
// bytes per block, then each item as 12 bytes followed by 16 per property. Items have no fixed
// offset, so a reader must step over every property to find the next item.
Record Offer(uint32_t money, int blocks, const std::vector<OfferItem>& items) {
    Record r(8);
    r.U32(0, money).U8(4, uint32_t(blocks)).U8(5, uint32_t(items.size()));
    size_t at = 8;
    for (int b = 0; b < blocks; ++b, at += 32)
        r.U32(at, 0xFFFFFFFFu).Resize(at + 32);  // not read: an item id of -1 if it were
    for (const OfferItem& item : items) {
        r.U32(at, uint32_t(item.item)).U32(at + 4, 4).U16(at + 8, uint32_t(item.count));
        r.U8(at + 10, uint32_t(item.props.size())).U8(at + 11, 0);
        at += 12;
        for (const SItemProp& p : item.props) {
            // Only the id at 0 and the value at 8 are set; a property's group is not carried into
            // the record.
            r.U32(at, uint32_t(p.id)).U32(at + 8, uint32_t(p.value)).Resize(at + 16);
            at += 16;
        }
    }
    r.Resize(at);
    return r;
}

class TradeDataTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The table knows two items: the sample sword, 1001, and a pill, 1500, whose flags of 0
        // keep it from being traded.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{17, "0"}})});
        Load();
        bag.Bind(&tables, &tooltip, &player);
        // Ten slots make 0 to 9 the valid views, which the tests rely on when they ask for view
        // 10.
        bag.SetCapacity(10);
        ASSERT_EQ(1, trade.Init(&bag, &tooltip, &tables, &player));
    }
    void SetOffer(const Record& r) { trade.SetOtherOffer(r.data(), r.size()); }
    // Turns a free or missing slot into -1, so a test can compare ids without checking for null
    // first.
    int32_t OtherItem(int slot) {
        const STradeSlot* s = trade.GetOtherSlot(slot);
        return s ? s->m_nItemId : -1;
    }

    // Declared before trade, which keeps its address, so that it is destroyed after it.
    CPlayerBag bag;
    TradeData trade;
};

TEST_F(TradeDataTest, OfferRecordSkipsItsBlocksAndTakesFiveItems) {
    SetOffer(Offer(900, 1, {{1001, 2, {Prop(1, 10)}}, {4242, 1, {Prop(1, 1)}}, {1500, 3, {}}}));
    EXPECT_EQ(900, trade.GetOtherMoney());
    ASSERT_NE(nullptr, trade.GetOtherSlot(0));
    EXPECT_EQ(2, trade.GetOtherSlot(0)->m_nCount);
    EXPECT_EQ("木剑", trade.GetOtherSlot(0)->m_strName);
    EXPECT_EQ("UIGame\\Icon\\sword.mgff", trade.GetOtherSlot(0)->m_strIcon);
    // The expected text is built with the same id, instance 4 and property as the record. The
    // builder is shared, so it is reset first.
    tooltip.Reset();
    tooltip.Build(1001, 4, {Prop(1, 10)});
    EXPECT_EQ(tooltip.GetText(), trade.GetOtherSlot(0)->m_strTooltip);
    EXPECT_EQ(nullptr, trade.GetOtherSlot(1));  // unknown item: its slot stays free
    EXPECT_EQ(1500, OtherItem(2));           // read after the unknown item's property
    EXPECT_EQ("", trade.GetOtherSlot(2)->m_strTooltip);

    std::vector<OfferItem> seven;
    // Items 6 and 7 are swords behind five pills; had they overwritten a slot, the id or count
    // checked below would differ.
    for (int i = 0; i < 7; ++i) seven.push_back({i < 5 ? 1500 : 1001, i + 1, {}});
    SetOffer(Offer(0, 0, seven));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(1500, OtherItem(i)) << i;
        EXPECT_EQ(i + 1, trade.GetOtherSlot(i)->m_nCount) << i;
    }
    EXPECT_EQ(nullptr, trade.GetOtherSlot(5));

    // A cut record keeps the items before the cut.
    Record cut = Offer(5, 0, {{1500, 1, {}}, {1001, 1, {Prop(1, 1)}}});
    // The sword's property now has 15 of its 16 bytes, so the sword is dropped as a whole and its
    // slot stays free. The message counts items from 1.
    cut.Resize(cut.size() - 1);
    SetOffer(cut);
    EXPECT_EQ(1500, OtherItem(0));
    EXPECT_EQ(-1, OtherItem(1));
    EXPECT_TRUE(report().has("TradeData::SetOtherOffer: item 2 of 2 runs past the record"));
}

TEST_F(TradeDataTest, OwnOfferFromTheBagViews) {
    bag.SetMoney(300);
    bag.SetSlot(0, 1001, 1, 0);
    bag.SetSlot(1, 1500, 6, 0);
    bag.SetSlot(2, 1500, 2, 0);
    // Takes the money and the slots as they are now, so the bag has to be filled before it.
    trade.CopyFromBag();
    EXPECT_EQ(300, trade.GetOwnMoney());
    EXPECT_EQ(1, trade.IsViewTradeable(0));
    EXPECT_EQ(0, trade.IsViewTradeable(1));  // its flags forbid it
    EXPECT_EQ(0, trade.IsViewTradeable(3));  // empty
    EXPECT_EQ(0, trade.IsViewTradeable(10));  // past the capacity

    // The arguments are view, count, mode and offer slot. View 1 was found not tradeable above and
    // still goes in: PutInOffer does not make that check, so it is up to the caller.
    trade.PutInOffer(1, 4, TradeData::kFill, 0);
    trade.PutInOffer(2, 2, TradeData::kFill, 2);
    trade.PutInOffer(0, 1, TradeData::kFill, 5);  // no such slot
    EXPECT_EQ(nullptr, trade.GetOfferSlot(5));
    EXPECT_EQ(2, trade.CountOffered());
    // The result has two ranges: 10 plus the slot when the view is already offered, here 10 + 2,
    // otherwise the plain number of the first free slot, or -1 when none is left.
    EXPECT_EQ(12, trade.FindOfferOfItem(2));
    EXPECT_EQ(1, trade.FindOfferOfItem(0));  // not offered: the first free slot
    trade.PutInOffer(0, 1, TradeData::kFill, 1);
    EXPECT_EQ(3, trade.FindOfferOfItem(5));
    EXPECT_EQ(0, trade.IsOfferFullFor(1001));  // slots 3 and 4 are free
    // One view may fill several slots; these two use up the last free ones.
    trade.PutInOffer(1, 1, TradeData::kFill, 3);
    trade.PutInOffer(1, 1, TradeData::kFill, 4);
    EXPECT_EQ(-1, trade.FindOfferOfItem(7));
    // With all five slots taken the offer is full for an item it lacks, but not for 1500, which
    // already lies in it.
    EXPECT_EQ(1, trade.IsOfferFullFor(4242));
    EXPECT_EQ(0, trade.IsOfferFullFor(1500));

    trade.PutInOffer(1, 2, TradeData::kAdd, 0);
    // Adding raises the count in the slot, 4 + 2. Taking all 6 again frees the slot instead of
    // leaving a count of 0.
    EXPECT_EQ(6, trade.GetOfferSlot(0)->m_nCount);
    trade.PutInOffer(1, 6, TradeData::kTake, 0);
    EXPECT_EQ(nullptr, trade.GetOfferSlot(0));
    EXPECT_EQ(1, trade.IsOfferSlotFree(0));

    // The view gives up pieces and takes them back from an offer slot.
    trade.UpdateBagView(2, 2, TradeData::kTake);
    // The view held exactly the 2 pieces taken, so it becomes unused.
    EXPECT_FALSE(trade.GetView(2)->IsUsed());
    trade.UpdateBagView(2, 2, TradeData::kFill);
    EXPECT_TRUE(trade.GetView(2)->IsUsed());
    EXPECT_EQ(2, trade.GetView(2)->m_nCount);
    EXPECT_EQ(1500, trade.GetView(2)->m_nItemId);
    trade.UpdateBagView(2, 3, TradeData::kAdd);
    EXPECT_EQ(5, trade.GetView(2)->m_nCount);

    trade.ClearOwnOffer();
    EXPECT_EQ(1, trade.IsOfferEmpty());
}

TEST_F(TradeDataTest, NamesAndReset) {
    trade.SetOtherName("乙");
    // A null name is ignored and the old one stays; clearing needs ClearOtherName.
    trade.SetOtherName(nullptr);
    EXPECT_EQ("乙", trade.GetOtherName());
    trade.ClearOtherName();
    EXPECT_EQ("", trade.GetOtherName());

    SetOffer(Offer(50, 0, {{1001, 1, {}}}));
    trade.SetOfferedMoney(20);
    // Reset clears both sides: the other's money and items as well as the money offered here.
    trade.Reset();
    EXPECT_EQ(0, trade.GetOtherMoney());
    EXPECT_EQ(0, trade.GetOfferedMoney());
    EXPECT_EQ(nullptr, trade.GetOtherSlot(0));
    // Init without a bag is refused with 0.
    EXPECT_EQ(0, trade.Init(nullptr, &tooltip, &tables, &player));
}

}  // namespace
