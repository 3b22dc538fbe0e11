// The bag: its slots and searches, detail requests and tooltips, the
// requirement checks with their notices, and its listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/RecipeTables.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"

namespace {

using modeltest::DetailRequest;
using tooltiptest::ItemRow;
using tooltiptest::Prop;

// Drives one bag through its public calls and checks the slots, notices, requests and listener
// calls that result. The fixture binds the bag to the shared tables, tooltip and player, and each
// case fills slots with SetSlot. Cases with their own CSV rows write them before Load(), since
// SetSlot looks the item up in the loaded tables. Notices() and Requests() hand over what has
// gathered since their last call, so each expectation covers only the steps just before it.
class CPlayerBagTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Bound by address: cases change player.m_Info later and the next check sees it without a
        // new Bind.
        bag.Bind(&tables, &tooltip, &player);
    }
    CPlayerBag bag;
};

TEST_F(CPlayerBagTest, SlotsSearchesAndCounts) {
    Load();
    // A capacity above 40 is cut to 40, not refused.
    bag.SetCapacity(50);
    EXPECT_EQ(40, bag.GetCapacity());
    bag.SetCapacity(12);
    // Two stacks of one id, with slot 1 left free, so the searches below have to depend on where
    // they start.
    EXPECT_EQ(1, bag.SetSlot(2, 1001, 3, -1));
    EXPECT_EQ(1, bag.SetSlot(5, 1001, 4, -1));
    EXPECT_EQ(1, bag.SetSlot(0, 1001, 1, 7));
    EXPECT_EQ(0, bag.SetSlot(12, 1001, 1, 0));  // past the capacity
    // Id -1 looks for a free slot, and a negative start counts as 0. Slot 0 is taken, so the
    // answer is 1.
    EXPECT_EQ(1, bag.FindSlot(-5, -1));
    const SBagSlot* slot = bag.GetSlot(0);
    ASSERT_NE(nullptr, slot);
    // SetSlot copies these values from the item's table row; only the instance, 7, comes from the
    // caller.
    EXPECT_EQ(257, slot->m_nKind);
    EXPECT_EQ(1, slot->m_nTargets);
    EXPECT_EQ(500, slot->m_nTableValue);
    EXPECT_EQ(7, slot->m_nInstance);
    EXPECT_EQ("UIGame\\Icon\\sword.mgff", slot->m_strIcon);

    // An unknown id is refused and reported, and the old content stays.
    EXPECT_EQ(0, bag.SetSlot(0, 4242, 1, 0));
    EXPECT_TRUE(report().has("客户端找不到物品信息4242"));
    EXPECT_EQ(1001, bag.GetSlot(0)->m_nItemId);  // kept
    // Count 0 also returns 0 but empties the slot, so the result alone does not tell whether the
    // slot was kept.
    EXPECT_EQ(0, bag.SetSlot(0, 1001, 0, 0));
    EXPECT_EQ(nullptr, bag.GetSlot(0));

    // The search runs upward from its start and does not wrap: from 3 it meets slot 5, from 6 it
    // finds nothing although 2 and 5 hold the item.
    EXPECT_EQ(5, bag.FindSlot(3, 1001));
    EXPECT_EQ(-1, bag.FindSlot(6, 1001));
    EXPECT_EQ(2, bag.CountUsedSlots());
    // Sums the stacks, 3 + 4, where CountUsedSlots counts the slots.
    EXPECT_EQ(7, bag.CountItem(1001));
    // 4 - 4 leaves 0, which frees the slot.
    bag.AddSlotCount(5, -4);
    EXPECT_FALSE(bag.IsSlotUsed(5));
    // Swapping with a free slot is a move: the stack of 3 goes to slot 9.
    bag.SwapSlots(2, 9);
    EXPECT_EQ(3, bag.GetSlotCount(9));
    EXPECT_EQ(0, bag.GetSlotCount(2));

    // Filled in by hand, in place of a detail answer from the server.
    SBagSlot* stack = bag.GetSlotRecord(9);
    stack->m_bDetailCached = 1;
    stack->m_Props = {Prop(1, 10)};
    EXPECT_EQ(9, bag.FindStackSlot(0, 1001, {Prop(1, 10)}));
    // The property lists must match in full: one property more, or value 11 instead of 10, rules
    // the stack out.
    EXPECT_EQ(-1, bag.FindStackSlot(0, 1001, {Prop(1, 10), Prop(2, 1)}));
    EXPECT_EQ(-1, bag.FindStackSlot(0, 1001, {Prop(1, 11)}));

    // Shrinking from 12 to 5 frees the slots past the new end, slot 9 among them; its record can
    // still be fetched.
    bag.SetCapacity(5);
    EXPECT_FALSE(bag.GetSlotRecord(9)->IsUsed());
}

// GetSlotTooltip gives null while the slot's detail is not cached and asks the server for it as a
// side effect, at most once in 1000 ms for each slot.
TEST_F(CPlayerBagTest, TooltipsWithoutDetailAskOnceASecondPerSlot) {
    Load();
    Connect();
    bag.SetCapacity(10);
    // Two 16-bit halves in one value: 80 in the high half and 35 in the low half, shown below as
    // 35/80.
    bag.SetSlot(3, 1001, 1, 80 * 65536 + 35);
    bag.SetSlot(4, 1001, 1, 0);
    EXPECT_EQ(nullptr, bag.GetSlotTooltip(3));
    Advance(999);
    EXPECT_EQ(nullptr, bag.GetSlotTooltip(3));
    EXPECT_EQ(nullptr, bag.GetSlotTooltip(4));  // slots do not hold each other back
    bag.RequestSlotDetail(7);                   // a free slot asks nothing
    // Slot 3 was asked for twice within 999 ms but appears once.
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 3),
                                               DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 4)}),
              Requests());
    // 999 + 1 reaches the full second, so slot 3 may ask again.
    Advance(1);
    EXPECT_EQ(nullptr, bag.GetSlotTooltip(3));
    EXPECT_EQ((std::vector<testserver::Record>{DetailRequest(PacketType::KELGP_C_TYPE_QUERYBAGSLOTDETAIL, 3)}),
              Requests());

    bag.GetSlotRecord(3)->m_bDetailCached = 1;
    const char* text = bag.GetSlotTooltip(3);
    ASSERT_NE(nullptr, text);
    EXPECT_NE(std::string::npos, std::string(text).find("STR_P_ENDU 35/80"));
    bag.GetSlotRecord(4)->m_bDetailCached = 1;
    // Rebuilds the stored text of slot 4 without a GetSlotTooltip call; its instance value 0 reads
    // as 0/0.
    bag.RefreshTooltipsOfItem(1001);
    EXPECT_NE(std::string::npos, bag.GetSlot(4)->m_strTooltip.find("STR_P_ENDU 0/0"));
    // Clears both the cached flag and the stored text, and sends no request by itself.
    bag.DropSlotDetail(4);
    EXPECT_EQ(0, bag.HasSlotDetail(4));
    EXPECT_EQ("", bag.GetSlot(4)->m_strTooltip);
    EXPECT_TRUE(Requests().empty());
}

// The check stops at the first rule that fails, so each call gives one notice. The loop meets one
// more rule per round, and the order of keys[] is therefore the order of the checks.
TEST_F(CPlayerBagTest, EquipmentRulesInTheirOrder) {
    WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{6, "5"}})});
    // Every rule fails at first: only that sex, level 9, profession 1, 10 of each attribute.
    WriteRows("EquipLib.csv",
              {tablestest::Sample("EquipLib.csv", {{1, "1"}, {2, "9"}, {3, "0"}, {4, "10"}, {5, "10"}, {6, "10"},
                                                   {7, "10"}, {8, "10"}})});
    Load();
    bag.SetCapacity(10);
    bag.SetSlot(0, 1001, 1, 0);
    // Item 1500 has a row in ItemLib but none in EquipLib, which is what makes it "not equipment"
    // below.
    bag.SetSlot(1, 1500, 1, 0);
    player.m_Info.m_btSex = 1;
    player.m_Info.m_btProfession = 20;

    const char* const keys[] = {"STR_SEX_LIMIT",    "STR_LEVEL_LIMIT",  "STR_PRO_LIMIT",     "STR_STRENG_LIMIT",
                                "STR_SENCE_LIMIT",  "STR_RESTIT_LIMIT", "STR_AGILITY_LIMIT", "STR_LUCK_LIMIT"};
    // Meets one rule and leaves the earlier ones met. Rules 3 to 7 are the five attributes, so
    // rule 5 sets m_nAttr[2].
    auto pass = [this](int rule) {
        switch (rule) {
        case 0: player.m_Info.m_btSex = 0; break;
        case 1: player.m_Info.m_wLevel = 9; break;
        case 2: player.m_Info.m_btProfession = 10; break;
        default: player.m_Info.m_nAttr[rule - 3] = 0x7FFF0000 | 10; break;  // only the low 16 bits count
        }
    };
    for (int rule = 0; rule < 8; ++rule) {
        EXPECT_EQ(0, bag.CheckEquipRequirement(0)) << keys[rule];
        EXPECT_EQ(5000, NoticeMs());
        EXPECT_EQ(std::vector<std::string>{keys[rule]}, Notices());
        pass(rule);
    }
    EXPECT_EQ(1, bag.CheckEquipRequirement(0));
    EXPECT_EQ(0, bag.CheckEquipRequirement(1));  // not equipment: no notice
    EXPECT_TRUE(Notices().empty());

    // The sword is a 257: position 0 only.
    EXPECT_EQ(1, bag.IsEquipForSlot(0, 0));
    // 10 and -1 lie outside the ten positions. A wrong position is refused silently, unlike a
    // requirement that is not met.
    for (int position : {1, 2, 9, 10, -1})
        EXPECT_EQ(0, bag.IsEquipForSlot(0, position)) << position;
    EXPECT_TRUE(Notices().empty());
}

TEST_F(CPlayerBagTest, PositionsTakeTheirKinds) {
    // kinds[i] is the kind that position i takes. The order is not numeric: 265 belongs at 3 and
    // 262 at 8. Item i lies in bag slot i, so of the 100 pairs tried below only those with slot ==
    // position may fit.
    const int kinds[] = {257, 258, 259, 265, 260, 261, 263, 264, 262, 266};
    std::vector<tablestest::Columns> items, equipment;
    for (int i = 0; i < 10; ++i) {
        items.push_back(ItemRow(2000 + i, kinds[i], "e"));
        equipment.push_back(tablestest::Sample("EquipLib.csv", {{0, std::to_string(2000 + i)}}));
    }
    WriteRows("ItemLib.csv", items);
    WriteRows("EquipLib.csv", equipment);
    Load();
    bag.SetCapacity(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(1, bag.SetSlot(i, 2000 + i, 1, 0));
    player.m_Info.m_wLevel = 1;
    for (int slot = 0; slot < 10; ++slot)
        for (int position = 0; position < 10; ++position)
            EXPECT_EQ(slot == position ? 1 : 0, bag.IsEquipForSlot(slot, position)) << slot << " at " << position;
}

TEST_F(CPlayerBagTest, UseLevelStatusCheckAndTargets) {
    // Column 6 is the level needed for use: with "5", level 4 is refused and level 5 allowed.
    WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill", {{6, "5"}})});
    // Gives item 1001 the condition 20 with value 1006, which the callback below reads back.
    WriteRows("ItemStatusPropLib.csv", {{"1001", "20", "1006"}});
    Load();
    bag.SetCapacity(10);
    bag.SetSlot(0, 1001, 1, 0);
    bag.SetSlot(1, 1500, 1, 0);
    player.m_Info.m_wLevel = 4;
    EXPECT_EQ(0, bag.CheckUseLevel(1));
    EXPECT_EQ(std::vector<std::string>{"STR_LEVEL_LIMIT"}, Notices());
    player.m_Info.m_wLevel = 5;
    EXPECT_EQ(1, bag.CheckUseLevel(1));
    EXPECT_EQ(1, bag.CheckUseLevel(0));  // no check bound: allowed
    // An empty slot is refused without a notice: the next Notices() holds only the callback's
    // text.
    EXPECT_EQ(0, bag.CheckUseLevel(2));

    int asked = 0;
    // Returning true refuses the use, and the text written here becomes the notice.
    bag.SetUseRefusal([&asked](const SItemStatusProp& props, std::string* text) {
        ++asked;
        *text = "busy " + std::to_string(props.conditions.at(20));
        return true;
    });
    EXPECT_EQ(0, bag.CheckUseLevel(0));
    EXPECT_EQ(std::vector<std::string>{"busy 1006"}, Notices());
    EXPECT_EQ(1, bag.CheckUseLevel(1));  // no status entry: not asked
    EXPECT_EQ(1, asked);

    // The argument is a set of bits naming the allowed targets: 10 is 8 + 2 and gives two names, 1
    // | 16 | 32 gives three, and 64 matches no name, so nothing follows the opening words.
    bag.CheckUseTarget(10);
    // Shorter than the 5000 of a failed equipment rule.
    EXPECT_EQ(1000, NoticeMs());
    bag.CheckUseTarget(1 | 16 | 32);
    bag.CheckUseTarget(64);
    EXPECT_EQ((std::vector<std::string>{"物品使用对象错误\n该物品只能宠物和自已的宠物使用!",
                                        "物品使用对象错误\n该物品只能玩家和怪物和NPC使用!",
                                        "物品使用对象错误\n该物品只能"}),
              Notices());
}

// Records its calls, in order, into a shared log.
struct OrderListener : IChangeListener, IValueListener {
    explicit OrderListener(std::vector<std::pair<const void*, int>>* log) : m_pLog(log) {}
    void OnChanged() override { m_pLog->push_back({this, -1}); }
    void OnChanged2() override { m_pLog->push_back({this, -2}); }
    // `this` is the whole object here, whichever interface the call came through, so the logged
    // address equals the one from unique_ptr::get().
    void OnValueChanged(int32_t value) override { m_pLog->push_back({this, value}); }
    std::vector<std::pair<const void*, int>>* m_pLog;
};

TEST_F(CPlayerBagTest, NotificationsReachListenersInAddressOrder) {
    // Declared before the listeners, which keep a pointer to it, and so destroyed after them.
    std::vector<std::pair<const void*, int>> log;
    std::vector<std::unique_ptr<OrderListener>> listeners;
    for (int i = 0; i < 6; ++i)
        listeners.push_back(std::make_unique<OrderListener>(&log));
    // Registered in an order unlike their addresses.
    for (int i : {3, 0, 5, 1, 4, 2}) {
        // 0 means not owned: the unique_ptrs delete the listeners, and a registry that owned them
        // would delete them a second time.
        bag.RegisterItemListener(listeners[size_t(i)].get(), 0);
        bag.RegisterMoneyListener(listeners[size_t(i)].get(), 0);
        bag.GoldListeners().Register(listeners[size_t(i)].get(), 0);
    }
    bag.RegisterItemListener(listeners[0].get(), 1);  // already there: keeps "not owned"
    // Heap addresses need not rise with the index, so the expected order has to be computed.
    std::vector<const void*> byAddress;
    for (const auto& l : listeners)
        byAddress.push_back(l.get());
    std::sort(byAddress.begin(), byAddress.end());

    // Empties the log after reading it, so each check sees the calls of one notification.
    auto calls = [&log](int code) {
        std::vector<const void*> who;
        for (const auto& entry : log) {
            EXPECT_EQ(code, entry.second);
            who.push_back(entry.first);
        }
        log.clear();
        return who;
    };
    bag.NotifyItemChanged();
    EXPECT_EQ(byAddress, calls(-1));
    bag.NotifyItemRefresh();
    EXPECT_EQ(byAddress, calls(-2));
    // SetMoney only stores the value. Had it called the listeners too, the log would hold twelve
    // entries instead of six.
    bag.SetMoney(1234);
    bag.NotifyMoneyChanged();
    EXPECT_EQ(byAddress, calls(1234));
    bag.SetGold(77);
    bag.NotifyGoldChanged();
    EXPECT_EQ(byAddress, calls(77));
    // Nobody registered for silver, and the listeners of the other lists are not called in its
    // place.
    bag.NotifySilverChanged();
    EXPECT_TRUE(log.empty());

    // Had the repeated registration above made it owned, this would delete a listener that the
    // vector deletes again.
    bag.UnregisterItemListener(listeners[0].get());
    bag.ClearItemListeners();
    bag.ClearMoneyListeners();
    bag.ClearGoldListeners();
    bag.NotifyItemChanged();
    EXPECT_TRUE(log.empty());
}

}  // namespace
