// The account item bar (list, countdown, idle catching up, list request)
// and the vehicle item bar (bar and update records, parts, tooltips).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/ItemBars.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/data/SceneFakes.h"

namespace {

using scenetest::Record;
using tooltiptest::ItemRow;
using tooltiptest::Prop;

// The account list record: {key, item, instance, seconds, count} each.
struct AccountItem {
    // The writer below lays these five fields out as a 20-byte entry: four 32-bit values, then a
    // 16-bit count.
    uint32_t key, item, instance, seconds, count;
};
// The header is 4 bytes with a 16-bit entry count at offset 0. The default SIZE_MAX means "as many
// as there are items"; another value makes the header claim a different number than the body
// holds.
Record AccountList(const std::vector<AccountItem>& items, size_t count = SIZE_MAX) {
    Record r(4);
    r.U16(0, uint32_t(count == SIZE_MAX ? items.size() : count));
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t at = 4 + 20 * i;
        r.U32(at, items[i].key).U32(at + 4, items[i].item).U32(at + 8, items[i].instance);
        // The zero at offset 18 fills the entry to its full 20 bytes, so that the last entry is
        // not two bytes short.
        r.U32(at + 12, items[i].seconds).U16(at + 16, items[i].count).U16(at + 18, 0);
    }
    return r;
}

// A bar bound to loaded tables and the shared tooltip. Time passes in two ways here: tests hand
// milliseconds to Tick, or move the fixture's clock with Advance.
class AccountBarTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Load();
        // Bind comes after Load, since the bar looks up each listed item in these tables.
        bar.Bind(&tables, &tooltip);
    }
    void LoadList(const std::vector<AccountItem>& items) {
        const Record r = AccountList(items);
        bar.LoadFromPacket(r.data(), r.size());
    }
    // Valid only while the bar holds an entry; front() of an empty list is undefined, so tests
    // load or check entries before they call it.
    const TimedItemEntry& First() const { return bar.Entries().front(); }

    CUIDataAccountItemBar bar;
};

TEST_F(AccountBarTest, ListKeepsEntriesWithCountSecondsAndAKnownItem) {
    // Only keys 7 and 11 survive: key 8 has no seconds left, item 4242 is in no table, and key 10
    // has a count of 0. The single second of key 11 is enough to stay.
    LoadList({{7, 1001, 5, 125, 2}, {8, 1001, 0, 0, 1}, {9, 4242, 0, 60, 1}, {10, 1001, 0, 60, 0}, {11, 1001, 0, 1, 1}});
    ASSERT_EQ(2u, bar.Entries().size());
    EXPECT_EQ(1, bar.IsLoaded());
    const TimedItemEntry& e = First();
    EXPECT_EQ(7, e.m_nAccountKey);
    EXPECT_EQ(1001, e.m_nItemId);
    EXPECT_EQ(2, e.m_nCount);
    EXPECT_EQ(5, e.m_nInstance);
    EXPECT_EQ(125u, e.m_nSecondsLeft);
    // 125 seconds split into 2 whole minutes and 5 seconds.
    EXPECT_EQ(2u, e.m_nMinutes);
    EXPECT_EQ(5u, e.m_nSecondsPart);
    EXPECT_NE(nullptr, e.m_pItem);
    EXPECT_EQ(11, bar.Entries().back().m_nAccountKey);

    // A list cut inside its second entry keeps the whole first one.
    Record cut = AccountList({{1, 1001, 0, 60, 1}, {2, 1001, 0, 60, 1}});
    // 43 bytes are one short of the two entries' 44, so the second entry cannot be read whole.
    cut.Resize(4 + 20 + 19);
    bar.LoadFromPacket(cut.data(), cut.size());
    EXPECT_EQ(1u, bar.Entries().size());
    EXPECT_TRUE(report().has("holds 1 of its 2 entries"));
    // Three bytes cannot hold the 4-byte header. The call leaves the entry of the previous load in
    // place instead of clearing the list.
    bar.LoadFromPacket(cut.data(), 3);  // no header: dropped
    EXPECT_EQ(1u, bar.Entries().size());
}

TEST_F(AccountBarTest, CountdownSplitsMinutesAndReportsChanges) {
    // Each case starts from 125 seconds, shown as 2:05. Taking 3 seconds gives 2:02 in the same
    // minute, so nothing is reported; taking 6 gives 1:59, and the new minute puts the entry on
    // the changed list.
    struct Case {
        unsigned ms;
        int code;
        uint32_t left, minutes, part;
        bool changed;
    } cases[] = {
        {3000, CUIDataAccountItemBar::kDone, 122, 2, 2, false},    // within the last minute's seconds
        {6000, CUIDataAccountItemBar::kChanged, 119, 1, 59, true},  // a minute passed
        {999, CUIDataAccountItemBar::kDone, 125, 2, 5, false},
    };
    for (const Case& c : cases) {
        LoadList({{7, 1001, 0, 125, 1}});
        // This tick must leave the time alone as well as return 0: the 3000 ms case would
        // otherwise end at 119 seconds rather than 122.
        EXPECT_EQ(0, bar.Tick(c.ms));  // idle: the dialog does not drive it
        bar.UpdateTimers();
        EXPECT_EQ(0, bar.IsIdle());
        EXPECT_EQ(c.code, bar.Tick(c.ms)) << c.ms;
        EXPECT_EQ(c.left, First().m_nSecondsLeft) << c.ms;
        EXPECT_EQ(c.minutes, First().m_nMinutes) << c.ms;
        EXPECT_EQ(c.part, First().m_nSecondsPart) << c.ms;
        EXPECT_EQ(c.changed, !bar.Changed().empty()) << c.ms;
        // The code from Tick goes back into RemoveEntries, which empties the changed list. Passing
        // kDone is harmless and returns kDone.
        EXPECT_EQ(CUIDataAccountItemBar::kDone, bar.RemoveEntries(c.code));
        EXPECT_TRUE(bar.Changed().empty());
        // Back to idle, because the next case begins by expecting an idle tick to return 0.
        bar.EnterIdle();
    }
    // The last 999 ms stay carried: one more makes a second.
    bar.UpdateTimers();
    // The carried part survives the EnterIdle that ended the loop: 999 + 1 ms make one second, and
    // 125 becomes 124, or 2:04.
    EXPECT_EQ(CUIDataAccountItemBar::kDone, bar.Tick(1));
    EXPECT_EQ(124u, First().m_nSecondsLeft);
    EXPECT_EQ(4u, First().m_nSecondsPart);
}

TEST_F(AccountBarTest, ExpiredEntriesGoAndTheirChangesWithThem) {
    LoadList({{1, 1001, 0, 65, 1}, {2, 1001, 0, 125, 1}});
    bar.UpdateTimers();
    // 65 - 6 = 59 takes the first entry from minute 1 to 0, and 125 - 6 = 119 takes the second
    // from minute 2 to 1.
    EXPECT_EQ(CUIDataAccountItemBar::kChanged, bar.Tick(6000));  // both change minute
    ASSERT_EQ(2u, bar.Changed().size());
    // Not handled yet, then the first runs out: it leaves both lists.
    EXPECT_EQ(CUIDataAccountItemBar::kExpired, bar.Tick(59000));
    // 59 - 59 = 0 expires the first entry. The second goes from 119 to 60, still minute 1, so it
    // is on the changed list only because of the earlier tick.
    EXPECT_EQ(1u, bar.Expired().size());
    // Removing the expired entry returns kChanged, not kDone, as the second entry's change is
    // still waiting to be handled.
    EXPECT_EQ(CUIDataAccountItemBar::kChanged, bar.RemoveEntries(CUIDataAccountItemBar::kExpired));
    ASSERT_EQ(1u, bar.Entries().size());
    EXPECT_EQ(2, First().m_nAccountKey);
    ASSERT_EQ(1u, bar.Changed().size());
    // The changed list points at the bar's own entries. An expired entry therefore has to leave it
    // too, or a pointer to a removed entry would remain.
    EXPECT_EQ(&First(), bar.Changed().front());
    EXPECT_EQ(CUIDataAccountItemBar::kDone, bar.RemoveEntries(CUIDataAccountItemBar::kChanged));
}

TEST_F(AccountBarTest, IdleTimeIsAppliedAtTheNextRefreshOrLookUp) {
    LoadList({{1, 1001, 0, 10, 1}, {2, 1001, 0, 125, 1}});
    // No Tick runs here. The bar is idle and finds out from the clock how much time went by: 10
    // seconds run out within the 60, and 125 - 60 leaves 65.
    Advance(60000);
    EXPECT_EQ(&bar, bar.Refresh());
    ASSERT_EQ(1u, bar.Entries().size());
    EXPECT_EQ(65u, First().m_nSecondsLeft);
    EXPECT_EQ(1, bar.IsIdle());
    Advance(5000);
    // FindEntry looks up by account key. The first call already takes off the 5 seconds and the
    // second finds no more time to apply, so key 2 reads 60 and not 55.
    EXPECT_EQ(nullptr, bar.FindEntry(1));
    TimedItemEntry* found = bar.FindEntry(2);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(60u, found->m_nSecondsLeft);
    EXPECT_EQ(1, bar.IsIdle());
}

TEST_F(AccountBarTest, RefreshAsksForTheListUntilItCame) {
    // The fixture must be connected for requests to be recorded.
    Connect();
    bar.Refresh();
    bar.Refresh();
    const testserver::Record ask{PacketType::KELGP_C_TYPE_QUERYACCOUNTITEMS, std::string(4, '\0')};
    // One request per Refresh, with no wait for an answer in between. Requests() also empties the
    // record, which is why the later checks see only newer requests.
    EXPECT_EQ((std::vector<testserver::Record>{ask, ask}), Requests());
    // An empty list still counts as loaded, so having no items does not make the bar ask again.
    LoadList({});
    bar.Refresh();
    EXPECT_TRUE(Requests().empty());
    // Clearing drops the loaded flag, and the next Refresh asks once more.
    bar.ClearIfLoaded();
    EXPECT_EQ(0, bar.IsLoaded());
    bar.Refresh();
    EXPECT_EQ(std::vector<testserver::Record>{ask}, Requests());
}

// The vehicle bar on a mount of 6 item slots and 3 part slots.
class VehicleBarTest : public modeltest::ModelFixture {
protected:
    // Rows are written before Load reads them, and SetVehicle comes last because it takes the slot
    // numbers from the bound tables. Mount 2002 has 2 item slots and no part slots. The last
    // column of a part row is its slot: 0, 2 and 3, the last being past the mount's slots 0 to 2.
    void SetUp() override {
        ModelFixture::SetUp();
        WriteRows("ItemLib.csv", {tablestest::Sample("ItemLib.csv"), ItemRow(1500, 1024, "pill")});
        WriteRows("VehicleInfo.csv", {{"2001", "6", "3", "1", "1", "1"}, {"2002", "2", "0", "1", "1", "1"}});
        WriteRows("VehiclePart.csv", {{"11", "鞍", "马鞍", "0"}, {"12", "镫", "马镫", "2"}, {"13", "铃", "马铃", "3"}});
        Load();
        bar.Bind(&tables, &tooltip);
        bar.SetVehicle(2001);
    }
    // The bar record: {item, count} each.
    void LoadBar(const std::vector<std::pair<int32_t, int>>& items) {
        // Entries are 12 bytes: item, the instance 7, and a 16-bit count at offset 8.
        Record r(4);
        r.U8(0, uint32_t(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            r.U32(4 + 12 * i, uint32_t(items[i].first)).U32(8 + 12 * i, 7).U16(12 + 12 * i, uint32_t(items[i].second));
        // The count ends two bytes before its entry does, so the record is set to whole entries, 4
        // + 12 for each.
        r.Resize(4 + 12 * items.size());
        bar.LoadFromPacket(r.data(), r.size());
    }
    // The update record: b bag entries, then {item, slot, count} for the bar.
    void Update(int bagEntries, const std::vector<std::vector<int32_t>>& entries) {
        // Byte 0 counts the bag entries and byte 1 the bar entries. Both kinds are 12 bytes, with
        // the slot at offset 8 and the count at offset 10.
        Record r(4);
        r.U8(0, uint32_t(bagEntries)).U8(1, uint32_t(entries.size()));
        for (int i = 0; i < bagEntries; ++i)
            r.U32(4 + 12 * size_t(i), 1001).U16(12 + 12 * size_t(i), 0).U16(14 + 12 * size_t(i), 1);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Bar entries start behind the bag's: with two bag entries the first is at 4 + 24 =
            // 28.
            const size_t at = 4 + 12 * (size_t(bagEntries) + i);
            r.U32(at, uint32_t(entries[i][0])).U16(at + 8, uint32_t(entries[i][1])).U16(at + 10, uint32_t(entries[i][2]));
        }
        bar.UpdateFromPacket(r.data(), r.size());
    }
    // Reads -1 for an empty slot.
    int32_t ItemAt(int slot) const { return bar.Bar().at(size_t(slot)).m_nItemId; }

    VehicleItemBar bar;
};

TEST_F(VehicleBarTest, BarRecordFillsUpToTheCapacity) {
    EXPECT_EQ(6, bar.GetCapacity());
    EXPECT_EQ(3u, bar.Parts().size());
    // Eight entries meet 6 slots, so the last two are dropped. The third has a count of 0 and the
    // fourth an unknown item; their slots stay empty and later entries do not move up.
    LoadBar({{1001, 1}, {1500, 3}, {1001, 0}, {4242, 1}, {1500, 1}, {1500, 2}, {1001, 1}, {1001, 1}});
    EXPECT_TRUE(report().has("服务器传来的交通工具物品栏数据8大于容量6"));
    EXPECT_TRUE(report().has("无法解析交通工具物品栏物品, ID:1001, 数量:0"));
    EXPECT_TRUE(report().has("无法解析交通工具物品栏物品, ID:4242, 数量:1"));
    EXPECT_EQ(1, bar.IsLoaded());
    const int32_t want[] = {1001, 1500, -1, -1, 1500, 1500};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(want[i], ItemAt(i)) << i;
    EXPECT_EQ(3, bar.Bar()[1].m_nCount);
    EXPECT_EQ(7, bar.Bar()[1].m_nInstance);
}

TEST_F(VehicleBarTest, UpdateRecordChangesTheBarAfterTheBagEntries) {
    // An update before the full bar record has come changes nothing.
    Update(0, {{1500, 0, 1}});  // not loaded yet
    EXPECT_EQ(-1, ItemAt(0));
    LoadBar({{1001, 1}, {1001, 1}});
    // The bar has to step over two bag entries to reach its own; reading from offset 4 would put
    // item 1001 from the bag there instead.
    Update(2, {{1500, 1, 4}});
    EXPECT_EQ(1500, ItemAt(1));
    EXPECT_EQ(4, bar.Bar()[1].m_nCount);
    EXPECT_EQ(1001, ItemAt(0));

    const size_t lines = report().lines().size();
    Update(0, {{1500, 9, 1}});  // past the 6 slots: ignored, no log line
    EXPECT_EQ(lines, report().lines().size());
    // Item -1 empties slot 0 and is no error. The unknown item and the zero count are each logged.
    Update(1, {{-1, 0, 0}, {4242, 2, 1}, {1500, 3, 0}});
    EXPECT_EQ(-1, ItemAt(0));
    EXPECT_EQ(-1, ItemAt(2));
    EXPECT_TRUE(report().has("更新交通工具物品栏的数据包有误,打找不到客房端信息, ID:4242"));
    EXPECT_TRUE(report().has("更新交通工具物品栏的数据包有误，ID:1500, 数量:0"));
}

TEST_F(VehicleBarTest, VehicleChangesKeepOrDropTheBar) {
    LoadBar({{1001, 1}});
    bar.SetRiding(1);
    bar.SetVehicle(2001);  // the same mount: emptied, still loaded
    EXPECT_EQ(1, bar.IsLoaded());
    EXPECT_EQ(-1, ItemAt(0));
    // Another mount drops the loaded flag and the riding flag along with the items, and takes its
    // own capacity of 2.
    bar.SetVehicle(2002);
    EXPECT_EQ(0, bar.IsLoaded());
    EXPECT_EQ(0, bar.IsRiding());
    EXPECT_EQ(2, bar.GetCapacity());
    EXPECT_TRUE(bar.Parts().empty());
    bar.SetVehicle(-1);
    EXPECT_EQ(-1, bar.GetVehicle());
    EXPECT_EQ(0, bar.GetCapacity());
    bar.SetVehicle(2999);  // no record: no slots
    EXPECT_EQ(2999, bar.GetVehicle());
    EXPECT_EQ(0, bar.GetCapacity());
}

TEST_F(VehicleBarTest, PartsFillTheirSlotsFromTheMountsProperties) {
    // Property 60400 is no part, part 13 belongs to slot 3 of a mount that ends at slot 2, and 77
    // has no row. Parts 11 and 12 go to slots 0 and 2, which leaves slot 1 without a part.
    bar.SetParts({Prop(60400, 99), Prop(11, 1), Prop(12, 1), Prop(13, 1), Prop(77, 1)});
    ASSERT_EQ(3u, bar.Parts().size());
    EXPECT_EQ(11, bar.Parts()[0].m_Prop.id);
    EXPECT_EQ(nullptr, bar.Parts()[1].m_pPart);
    ASSERT_NE(nullptr, bar.Parts()[2].m_pPart);
    EXPECT_EQ("镫", bar.Parts()[2].m_pPart->text1);
    EXPECT_STREQ("鞍", bar.GetPartText(0));
    EXPECT_EQ(nullptr, bar.GetPartText(1));
    EXPECT_EQ(nullptr, bar.GetPartText(3));
}

TEST_F(VehicleBarTest, TooltipsAndPartTextsAskForWhatIsMissing) {
    Connect();
    // These three calls send one request each: the tooltip and RequestIfNotLoaded ask for the bar,
    // the part text asks for the mount's own detail.
    EXPECT_EQ(nullptr, bar.GetItemTooltip(0));
    EXPECT_EQ(nullptr, bar.RequestIfNotLoaded());
    EXPECT_EQ(nullptr, bar.GetPartText(0));
    LoadBar({{1001, 1}});
    EXPECT_EQ(&bar, bar.RequestIfNotLoaded());
    EXPECT_EQ(nullptr, bar.GetItemTooltip(0));  // no detail yet
    EXPECT_EQ(nullptr, bar.GetItemTooltip(1));  // empty: nothing asked
    std::string entry(5, '\0');
    const testserver::Record bar90{PacketType::KELGP_C_TYPE_QUERYVEHICLEBAR, std::string(4, '\0')};
    // Requests are compared in call order; the last one comes from the tooltip of slot 0 once the
    // bar was loaded.
    EXPECT_EQ(
        (std::vector<testserver::Record>{bar90,
                                         bar90,
                                         modeltest::DetailRequest(PacketType::KELGP_C_TYPE_QUERYEQUIPSLOTDETAIL, 9),
                                         {PacketType::KELGP_C_TYPE_QUERYVEHICLEENTRY, entry}}),
        Requests());

    // Filled in by hand as a detail answer would, so the tooltip can be built without another
    // request.
    bar.Bar()[0].m_bDetailCached = 1;
    bar.Bar()[0].m_Props = {Prop(1, 10)};
    const char* tip = bar.GetItemTooltip(0);
    ASSERT_NE(nullptr, tip);
    EXPECT_NE(std::string::npos, std::string(tip).find("木剑"));
    EXPECT_EQ(1, bar.CountItemWithDetail(1001, {Prop(1, 10)}));
    // The property list has to match as well: the same item with an empty list counts 0.
    EXPECT_EQ(0, bar.CountItemWithDetail(1001, {}));

    // Without a mount both texts are null and nothing is asked, although the connection is still
    // open.
    bar.SetVehicle(-1);
    EXPECT_EQ(nullptr, bar.GetItemTooltip(0));
    EXPECT_EQ(nullptr, bar.GetPartText(0));
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
