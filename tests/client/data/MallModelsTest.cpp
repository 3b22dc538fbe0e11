// The special mall (goods lists, stock updates, tooltips, bag room) and the
// item mall's pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/MallModels.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;
using tooltiptest::ItemRow;
using tooltiptest::Prop;

// Appends 16-byte properties at the end of a record.
void PutProps(Record& r, size_t at, const SItemPropList& props) {
    // Each property takes three 32-bit fields, then three single bytes and a zero byte. The offset
    // is passed by value, so callers must move their own offset on by 16 for each property.
    for (const SItemProp& p : props) {
        r.U32(at, uint32_t(p.id)).U32(at + 4, uint32_t(p.second)).U32(at + 8, uint32_t(p.value));
        r.U8(at + 12, uint32_t(p.fourth)).U8(at + 13, uint32_t(p.fifth)).U8(at + 14, uint32_t(p.group)).U8(at + 15, 0);
        at += 16;
    }
}

// One entry for GoodsList. The builder fixes the two remaining packet fields itself: 3 at entry
// offset 4 and 77 at offset 16.
struct Goods {
    int32_t item;
    int column, slot;
    int32_t stock, price;
    SItemPropList props;
};

// Builds a goods packet: an 8-byte header with the state, the goods count and the kind, then 24
// bytes per entry plus 16 per property. One entry with two properties gives 8 + 24 + 32 = 64
// bytes.
Record GoodsList(int kind, uint32_t state, const std::vector<Goods>& goods) {
    Record r(8);
    r.U32(0, state).U8(4, uint32_t(goods.size())).U8(5, uint32_t(kind));
    size_t at = 8;
    for (const Goods& g : goods) {
        r.U32(at, uint32_t(g.item)).U32(at + 4, 3).U32(at + 8, uint32_t(g.stock)).U32(at + 12, uint32_t(g.price));
        r.U32(at + 16, 77).U8(at + 20, uint32_t(g.column)).U8(at + 21, uint32_t(g.slot));
        r.U8(at + 22, uint32_t(g.props.size())).U8(at + 23, 0);
        PutProps(r, at + 24, g.props);
        at += 24 + 16 * g.props.size();
    }
    // The length ends exactly behind the last entry, so the size given to LoadFromPacket agrees
    // with the counts inside the packet.
    r.Resize(at);
    return r;
}

class MallTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The rows have to be on disk before Load() reads the tables. Column 4 is the stack size:
        // 10 for the pill, and 0 for the dust so that the bag room test has an item that cannot be
        // stacked at all.
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{4, "10"}}),
                                  ItemRow(1501, 1024, "dust", {{4, "0"}})});
        Load();
        bag.Bind(&tables, &tooltip, &player);
        mall.Bind(&tables, &tooltip, &player, &player);
        mall.BindBag(&bag);
        store.Bind(&tables);
    }
    void LoadGoods(int kind, const std::vector<Goods>& goods, uint32_t state = 5) {
        const Record r = GoodsList(kind, state, goods);
        mall.LoadFromPacket(r.data(), r.size());
    }
    // Gives -1 both for a slot that does not exist and for one that exists unused. Tests that must
    // tell these apart call GetGoods themselves.
    int32_t ItemAt(int column, int slot) {
        const SSpecialGoods* g = mall.GetGoods(column, slot);
        return g && g->m_bUsed ? g->m_nItemId : -1;
    }

    // The bag is declared before the mall, which is given its address, so it is destroyed after
    // it.
    CPlayerBag bag;
    SpecialMallGoods mall;
    StoreBarData store;
};

// The kind byte decides what a list does. Kind 1 sets the state to 9, kind 0 adds goods and leaves
// the state alone, kind 4 is ignored, and kind 3 empties the columns and brings its own state.
TEST_F(MallTest, GoodsListsAddOrReplace) {
    LoadGoods(1, {{1001, 0, 0, 5, 30, {}}}, 9);
    EXPECT_EQ(9, mall.GetState());
    LoadGoods(0, {{1500, 0, 1, 5, 30, {}}}, 10);  // adds; the state is the replacing list's
    EXPECT_EQ(9, mall.GetState());
    EXPECT_EQ(1001, ItemAt(0, 0));
    EXPECT_EQ(1500, ItemAt(0, 1));
    LoadGoods(4, {{1500, 3, 0, 5, 30, {}}});  // no such kind
    EXPECT_EQ(-1, ItemAt(3, 0));
    LoadGoods(3, {{1500, 2, 0, 5, 30, {}}}, 11);
    EXPECT_EQ(11, mall.GetState());
    // The new list has goods for column 2 only, so an empty column 0 shows that replacing clears
    // every column and not just those it fills.
    EXPECT_TRUE(mall.m_Columns[0].empty());
    EXPECT_EQ(1500, ItemAt(2, 0));
    const SSpecialGoods* g = mall.GetGoods(2, 0);
    // Stack and name come from the item table row of 1500; the 77 and the 3 below come from the
    // packet.
    EXPECT_EQ(10, g->m_nStack);
    EXPECT_EQ("pill", g->m_strName);
    EXPECT_EQ(77, g->m_nFifthValue);
    EXPECT_EQ(3, g->m_nInstance);
}

// A skipped entry must still be stepped over in full. The unknown item takes 24 + 2 * 16 = 56
// bytes, and if its properties were left unread, the next entry would be read from the middle of
// them.
TEST_F(MallTest, PositionsGrowColumnsAndBadEntriesAreSkipped) {
    LoadGoods(1, {{1001, 1, 40, 5, 30, {}},
                  {4242, 0, 0, 5, 30, {Prop(1, 1), Prop(2, 2)}},  // unknown: skipped with its properties
                  {1500, 0, 1, 5, 30, {Prop(3, 3)}},
                  {1500, 4, 0, 5, 30, {}},
                  {1500, 0, 100, 5, 30, {}}});
    // Goods for slot 40 of an empty column make it 41 long, with slots 0 to 39 as unused fillers.
    ASSERT_EQ(41u, mall.m_Columns[1].size());
    for (int slot = 0; slot < 40; ++slot)
        EXPECT_EQ(0, mall.GetGoods(1, slot)->m_bUsed) << slot;
    EXPECT_EQ(1001, ItemAt(1, 40));
    EXPECT_EQ(-1, ItemAt(0, 0));
    EXPECT_EQ(1500, ItemAt(0, 1));
    EXPECT_TRUE(SamePropLists({Prop(3, 3)}, mall.GetGoods(0, 1)->m_Props));
    // Slot 0 is only a filler before slot 1, and the entry for slot 100 was refused without
    // growing the column.
    EXPECT_EQ(2u, mall.m_Columns[0].size());
    EXPECT_EQ(nullptr, mall.GetGoods(0, -1));
    EXPECT_EQ(nullptr, mall.GetGoods(0, 2));
}

TEST_F(MallTest, ARepeatedSlotLogsOnceAndTheSecondStays) {
    LoadGoods(1, {{1001, 2, 3, 5, 30, {Prop(1, 1)}}, {1500, 2, 3, 6, 40, {Prop(2, 2)}}});
    std::vector<std::string> lines = report().lines();
    // Counts the matching lines, because report().has() could not tell one log line from two.
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.find("收到的特殊商场物品数据包有重复的槽数据,栏号2,槽号3") != std::string::npos;
              }));
    const SSpecialGoods* g = mall.GetGoods(2, 3);
    EXPECT_EQ(1500, g->m_nItemId);
    EXPECT_EQ(40, g->m_nPrice);
    EXPECT_TRUE(SamePropLists({Prop(2, 2)}, g->m_Props));  // its own properties only
}

TEST_F(MallTest, StockUpdatesAndTooltips) {
    LoadGoods(1, {{1001, 0, 0, 5, 30, {Prop(1, 10)}}});
    // Builds the 13-byte stock update: state at 0, bought quantity at 8, column at 10, slot at 11
    // and result at 12. Bytes 4 to 7 are not set here.
    auto update = [&](uint32_t state, int quantity, int column, int slot, int result) {
        Record r(13);
        r.U32(0, state).U16(8, uint32_t(quantity)).U8(10, uint32_t(column)).U8(11, uint32_t(slot)).U8(12, uint32_t(result));
        mall.UpdateFromPacket(r.data(), r.size());
    };
    // Result 0 is a purchase, so the quantity comes off the stock: 5 - 2 = 3.
    update(20, 2, 0, 0, 0);
    EXPECT_EQ(3, mall.GetGoods(0, 0)->m_nStock);
    update(21, 2, 0, 0, 1);  // no purchase: only the state
    EXPECT_EQ(3, mall.GetGoods(0, 0)->m_nStock);
    EXPECT_EQ(21, mall.GetState());
    update(22, 2, 0, 7, 0);  // outside the column
    update(23, 2, 9, 0, 0);

    // The mall is bound to this same builder, so the expected text is made and copied before the
    // mall is asked. The instance 3 is the one GoodsList writes.
    tooltip.Reset();
    tooltip.Build(1001, 3, {Prop(1, 10)});
    const std::string tip = tooltip.GetText();
    const char* text = mall.GetGoodsTooltip(0, 0);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(tip + "\n\n#65535STR_TAVRO_PRICE: 30", text);
    EXPECT_EQ(nullptr, mall.GetGoodsTooltip(1, 0));
    EXPECT_EQ(nullptr, mall.GetGoodsTooltip(-1, 0));
}

// The goods stack to 10 and slots 8 and 9 are free, which gives 20. Slot 3 holds 4 of the same
// item with the same properties and takes 6 more, so 26 is the limit.
TEST_F(MallTest, BagRoomCountsFreeSlotsAndPartStacks) {
    LoadGoods(1, {{1500, 0, 0, 99, 1, {Prop(1, 1)}}, {1501, 0, 1, 99, 1, {}}});
    bag.SetCapacity(10);
    for (int i = 0; i < 8; ++i) bag.SetSlot(i, 1001, 1, 0);
    bag.SetSlot(3, 1500, 4, 0);
    bag.SetSlot(5, 1500, 9, 0);  // other properties: no room counted
    bag.GetSlotRecord(3)->m_bDetailCached = 1;
    bag.GetSlotRecord(3)->m_Props = {Prop(1, 1)};
    // 2 free slots take 20; slot 3 takes 6 more.
    EXPECT_EQ(1, mall.CheckBagRoom(0, 0, 20));
    EXPECT_EQ(1, mall.CheckBagRoom(0, 0, 25));
    EXPECT_EQ(1, mall.CheckBagRoom(0, 0, 26));
    // One more would fit only if the single place left in slot 5 counted: 20 + 6 + 1 = 27.
    EXPECT_EQ(0, mall.CheckBagRoom(0, 0, 27));
    EXPECT_EQ(0, mall.CheckBagRoom(0, 1, 1));  // a stack of 0
    EXPECT_TRUE(report().has("无法解析指定物品信息或叠放个数"));
    // Without a bag the answer is 0, even for a single item that fitted before.
    mall.BindBag(nullptr);
    EXPECT_EQ(0, mall.CheckBagRoom(0, 0, 1));
}

// An item mall page record: {item, slot, price, flag, props} each.
struct MallGoods {
    int32_t item;
    int slot;
    int32_t price;
    int flag;
    SItemPropList props;
};
// Builds a page packet: a 4-byte header, then 20 bytes per goods plus 16 per property. The code is
// the currency plus one, so code 2 fills the pages of currency 1.
Record Page(int category, int code, int mode, const std::vector<MallGoods>& goods) {
    Record r(4);
    r.U8(0, uint32_t(goods.size())).U8(1, uint32_t(category)).U8(2, uint32_t(code)).U8(3, uint32_t(mode));
    size_t at = 4;
    for (const MallGoods& g : goods) {
        r.U32(at, uint32_t(g.item)).U32(at + 4, 6).U32(at + 8, uint32_t(g.price)).U32(at + 12, 2);
        r.U16(at + 16, uint32_t(g.slot)).U8(at + 18, uint32_t(g.flag)).U8(at + 19, uint32_t(g.props.size()));
        PutProps(r, at + 20, g.props);
        at += 20 + 16 * g.props.size();
    }
    r.Resize(at);
    return r;
}

class StoreBarTest : public MallTest {
protected:
    int OnPage(int category, int code, int mode, const std::vector<MallGoods>& goods) {
        const Record r = Page(category, code, mode, goods);
        return store.OnPagePacket(r.data(), r.size());
    }
    // Lists the item ids in slot order, with -1 for filler slots. The page is used without a null
    // check, so currency and category must be valid.
    std::vector<int32_t> Items(int currency, int category) {
        std::vector<int32_t> ids;
        for (const SMallGoods& g : store.GetPage(currency, category)->m_Goods) ids.push_back(g.m_nItemId);
        return ids;
    }
};

TEST_F(StoreBarTest, PagesByCurrencyAndCategory) {
    // Seven categories per currency: 1 * 7 + 3 = 10. Category 7 is therefore the first one refused
    // below.
    EXPECT_EQ(10, StoreBarData::PageIndex(1, 3));
    EXPECT_EQ(0, OnPage(3, 2, 0, {{1001, 0, 9, 1, {}}}));
    EXPECT_EQ(1, store.IsLoaded(1, 3));
    EXPECT_EQ(0, store.IsLoaded(0, 3));
    const SMallGoods& g = store.GetPage(1, 3)->m_Goods[0];
    EXPECT_EQ(1, g.m_nCount);
    EXPECT_EQ(1, g.m_bDetailCached);
    EXPECT_EQ(9, g.m_nPrice);
    EXPECT_EQ(2, g.m_nSecondValue);
    EXPECT_EQ(1, g.m_nFlag);
    EXPECT_EQ(6, g.m_nInstance);
    // Bad category or currency code: nothing changes.
    EXPECT_EQ(0, OnPage(7, 1, 3, {{1001, 0, 9, 1, {}}}));
    // Mode 3 answers 1 for a page it accepts, so the 0 here shows that the packet was turned away.
    EXPECT_EQ(0, OnPage(0, 3, 3, {{1001, 0, 9, 1, {}}}));
    EXPECT_EQ(0, store.IsLoaded(0, 0));
    EXPECT_EQ(nullptr, store.GetPage(2, 0));
}

TEST_F(StoreBarTest, AddModeGrowsThePageAndKeepsItsGoods) {
    OnPage(0, 1, 1, {{1001, 0, 1, 0, {}}, {1001, 1, 1, 0, {}}, {1500, 2, 1, 0, {}}});
    EXPECT_EQ(0, OnPage(0, 1, 0, {}));  // nothing sent: loaded, unchanged
    EXPECT_EQ(3u, store.GetPage(0, 0)->m_Goods.size());
    // The page grows by the number of goods sent, 3 + 2 = 5, but the goods go to the slots they
    // name. Slots 0 and 1 are overwritten, slot 2 keeps its 1500, and the two new slots stay
    // empty.
    OnPage(0, 1, 0, {{1500, 0, 1, 0, {}}, {1500, 1, 1, 0, {}}});
    EXPECT_EQ((std::vector<int32_t>{1500, 1500, 1500, -1, -1}), Items(0, 0));
    // The unknown item leaves slot 0 as it was, and slot 9 stretches the page to 10.
    EXPECT_EQ(1, OnPage(0, 1, 2, {{4242, 0, 1, 0, {Prop(1, 1)}}, {1001, 9, 1, 0, {}}}));
    EXPECT_TRUE(report().has("客房端无法解析物品信息(UpdateStoreBar), 4242"));
    const std::vector<int32_t> grown = Items(0, 0);
    ASSERT_EQ(10u, grown.size());
    EXPECT_EQ(1500, grown[0]);
    EXPECT_EQ(1001, grown[9]);
    // Mode 3 empties the page first.
    EXPECT_EQ(1, OnPage(0, 1, 3, {{1001, 1, 1, 0, {}}}));
    EXPECT_EQ((std::vector<int32_t>{-1, 1001}), Items(0, 0));
}

TEST_F(StoreBarTest, ClearingAndCountingGoodsWithTheirProperties) {
    OnPage(0, 1, 1, {{1500, 0, 1, 0, {Prop(1, 1), Prop(2, 2)}}, {1500, 1, 1, 0, {Prop(2, 2), Prop(1, 1)}}});
    OnPage(1, 1, 1, {{1500, 0, 1, 0, {}}});
    OnPage(0, 2, 1, {{1500, 0, 1, 0, {}}});
    // Both goods carry the same two properties, but in opposite order, and only one is counted:
    // the lists must agree in order as well as content.
    EXPECT_EQ(1, store.GetPage(0, 0)->CountItemWithDetail(1500, {Prop(1, 1), Prop(2, 2)}));
    EXPECT_EQ(0, store.GetPage(0, 0)->CountItemWithDetail(1500, {Prop(1, 1)}));
    store.ClearPage(0, 0);
    EXPECT_EQ(0, store.IsLoaded(0, 0));
    EXPECT_TRUE(store.GetPage(0, 0)->m_Goods.empty());
    // Pages (0,0), (0,1) and (1,0) were loaded. Each clear reaches further than the one before,
    // and the page left over shows where it stops.
    store.ClearCurrency(0);
    EXPECT_EQ(0, store.IsLoaded(0, 1));
    EXPECT_EQ(1, store.IsLoaded(1, 0));
    store.ClearAll();
    EXPECT_EQ(0, store.IsLoaded(1, 0));
}

}  // namespace
