// The NPC's sale page and its sell slots, and the special repair with its
// result, as the map UI drives them; each window's frame goes through
// DumpFrame.
#include <gtest/gtest.h>

#include "client/shell/net/PacketTypes.h"
#include "tests/client/mainscene/ui/NpcWindowsFixture.h"

namespace {

using namespace npcwindows;

// Drives the NPC's sale page and the special repair window through the map UI, feeding server
// records in and checking the requests that come back. A shop record opens the sale, grid reports
// move stacks between the view of the bag and the sell slots, and the commit sends what the slots
// hold. The repair tests start from a window the server's record has opened, choose an item, send
// the request and then feed result records. Reading the notices or the requests also clears them,
// so tests read them once to throw away what the set-up left behind.
class NpcSaleTest : public NpcWindowsTest {
protected:
    void SetUp() override {
        NpcWindowsTest::SetUp();
        data.m_Bag.SetCapacity(25);
        // The sale takes items whose detail (and so tooltip) has come.
        for (int i : {0, 1, 21}) {
            // Slots 0 and 1 lie on the first page and 21 on the second: a page holds twenty, so 21
            // is cell 1 of page 1. The stacks of 10 leave something to split.
            ASSERT_EQ(1, data.m_Bag.SetSlot(i, 1001, 10, 0));
            data.m_Bag.GetSlot(i)->m_bDetailCached = 1;
        }
        state.m_bFlags[CPlayerDataState::kBagLoaded] = 1;
        data.m_Bag.SetMoney(100);
    }
    SShopSellSlot* Sell(int k) { return data.m_ShopSell.GetSellSlot(k); }
    int ViewCount(int i) { return data.m_ShopSell.GetView(i)->m_nCount; }
};

// Follows one stack through a split, a merge and the commit, and another through a whole move and
// its return. The view's counts change as items move, while the bag itself is left alone until the
// server answers.
TEST_F(NpcSaleTest, DraggingPartOfAStackSplitsItAndTheSlotReturnsToItsOwnIndex) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    data.m_Bag.NotifyItemRefresh();
    // After the four zero bytes comes 1 for the sale, where the buying tests send 0 and then the
    // number of a goods list.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
    ASSERT_TRUE(Shown(&sale));
    EXPECT_TRUE(Requests().empty()) << "the bag is there";
    // Twenty-five slots at twenty to a page need two tabs, so tabs 2 to 4 are hidden.
    for (int tab = 0; tab < 5; ++tab) EXPECT_EQ(tab < 2 ? 0 : 1, sale.m_pTab->m_tabs[size_t(tab)].hidden) << tab;

    // Both rounds pick from the same bag cell and drop on the same sell slot. The view goes 10, 7,
    // 5 and the slot 3, 5; a second entry for bag slot 0 would show up as Sell(1).
    for (int count : {3, 2}) {
        Grid(&sale, sale.m_pPages[0], 0, wsIconSlotList::kNotifyRelease);
        Quantity(sale.m_QuantityBox, std::to_string(count).c_str());
        Grid(&sale, sale.m_pSale, 0, wsIconSlotList::kNotifyRelease);
    }
    EXPECT_EQ(5, ViewCount(0));
    ASSERT_NE(nullptr, Sell(0));
    EXPECT_EQ(5, Sell(0)->m_nCount) << "3, then 2 more";
    EXPECT_EQ(nullptr, Sell(1));
    // The bag slot on the second page by a right click, then back by a
    // drop on the first page: to its own index 21.
    Grid(&sale, sale.m_pPages[1], 1, wsIconSlotList::kNotifyRightRelease);
    // Page 1, cell 1 is bag slot 20 + 1 = 21. The right click takes the whole stack without the
    // quantity box and puts it in the next free sell slot.
    ASSERT_NE(nullptr, Sell(1));
    EXPECT_EQ(21, Sell(1)->m_nBagIndex);
    EXPECT_FALSE(data.m_ShopSell.GetView(21)->IsUsed());
    Render();
    ektest::DumpFrame(*frame(), "NpcSale");
    Grid(&sale, sale.m_pSale, 1, wsIconSlotList::kNotifyRelease);
    Quantity(sale.m_QuantityBox, "10");
    // Cell 7 is a deliberately wrong target: the returned items go by the bag index kept in the
    // sell slot, not by the cell under the mouse.
    Grid(&sale, sale.m_pPages[0], 7, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(10, ViewCount(21));
    EXPECT_EQ(nullptr, Sell(1));

    sale.OnCtrlNotify(1, UINPCTradeSale::kCommitId, nullptr);
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    // The NPC 20001 comes from the talk the fixture opened. Then follow one entry, a 1 where a
    // purchase has 0, two zero bytes, and the pair bag slot 0, count 5. The stack that went back
    // to slot 21 leaves no trace.
    EXPECT_EQ(U32(0) + U32(20001) + Bytes({1, 1, 0, 0, 0, 5}), sent[0].bytes);
}

// Refused kinds must be stopped on both ways into the sale, the right click and the pick, and a
// change of the bag must undo a sale half made.
TEST_F(NpcSaleTest, PetAndTaskItemsStayAndABagChangeEmptiesTheSale) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
    Notices();
    const struct {
        int kind;
        const char* notice;
    } refused[] = {{2080, "STR_PET_NO_TRADE"}, {8192, "STR_TASK_NO_TRADE"}};
    for (const auto& r : refused) {
        // The kind is written on the view's item, not on the bag slot, because the sale decides by
        // the view.
        data.m_ShopSell.GetView(1)->m_nKind = r.kind;
        Grid(&sale, sale.m_pPages[0], 1, wsIconSlotList::kNotifyRightRelease);
        EXPECT_EQ(5000, NoticeMs()) << r.notice;
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices());
        Grid(&sale, sale.m_pPages[0], 1, wsIconSlotList::kNotifyRelease);
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices());
        // The refusal comes before anything is held, so no quantity box or drop has to be undone.
        EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    }
    EXPECT_EQ(0, data.m_ShopSell.CountFilled());
    // Bag slot 0 still has its ordinary kind and goes through, which gives the bag change below
    // something to empty.
    Grid(&sale, sale.m_pPages[0], 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(1, data.m_ShopSell.CountFilled());
    data.m_Bag.NotifyItemChanged();
    EXPECT_EQ(0, data.m_ShopSell.CountFilled()) << "a bag change empties the sale grid";
    // The view is rebuilt from the bag, so the stack moved to the sale counts its full 10 again.
    EXPECT_EQ(10, ViewCount(0));

    // Money past nine nines shows as 1000000000.
    data.m_Bag.SetMoney(1500000000);
    // The page is already open, so the amount it took on opening is set by hand to match the new
    // money before the text is refreshed.
    sale.m_nMoneyAtOpen = data.m_Bag.GetMoney();
    sale.RefreshMoney();
    EXPECT_EQ("1000000000", sale.m_pPlayerMoney->m_vecLines.at(0));
    EXPECT_EQ(std::vector<std::string>{"STR_MONEY_OVERFLOW"}, Notices());
}

// Twenty sell slots full: a right click tells the player for 2000 ms, a
// drop for 1000 ms and the item stays on the cursor. Forty bag slots show
// the first two tabs, as twenty-five do.
TEST_F(NpcSaleTest, AFullSaleGridRefusesMoreAndFortySlotsShowTwoTabs) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    data.m_Bag.SetCapacity(40);
    // With slots 0, 1 and 21 from the set-up this fills 0 to 21: twenty stacks for the sale and
    // two more, cells 0 and 1 of the second page, to be refused.
    for (int i = 2; i <= 20; ++i) {
        ASSERT_EQ(1, data.m_Bag.SetSlot(i, 1001, 10, 0));
        data.m_Bag.GetSlot(i)->m_bDetailCached = 1;
    }
    // The tabs follow the bag's refresh, so the new capacity has to be announced before they are
    // checked.
    data.m_Bag.NotifyItemRefresh();
    for (int tab = 0; tab < 5; ++tab) EXPECT_EQ(tab < 2 ? 0 : 1, sale.m_pTab->m_tabs[size_t(tab)].hidden) << tab;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
    for (int cell = 0; cell < 20; ++cell) Grid(&sale, sale.m_pPages[0], cell, wsIconSlotList::kNotifyRightRelease);
    ASSERT_EQ(20, data.m_ShopSell.CountFilled());
    Notices();
    Grid(&sale, sale.m_pPages[1], 0, wsIconSlotList::kNotifyRightRelease);
    EXPECT_EQ(2000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_SOLT_FULL_TIP3"}, Notices());
    Grid(&sale, sale.m_pPages[1], 1, wsIconSlotList::kNotifyRelease);
    Quantity(sale.m_QuantityBox, "4");
    // The drop aims at sell slot 3, which already holds the stack of bag slot 3. The four items
    // find no place, and the view of slot 21 keeps its 10.
    Grid(&sale, sale.m_pSale, 3, wsIconSlotList::kNotifyRelease);
    EXPECT_EQ(1000, NoticeMs());
    EXPECT_EQ(std::vector<std::string>{"STR_SOLT_FULL_TIP2"}, Notices());
    EXPECT_EQ(UINPCTradeSale::kPickMode, pick.m_nMode) << "still held";
    EXPECT_EQ(10, ViewCount(21));
}

// The mouse over a bag item whose detail has not come asks for it and
// shows nothing; the detail's arrival shows the description under the
// mouse.
TEST_F(NpcSaleTest, AHoveredItemWithoutItsDetailAsksForItAndShowsItOnArrival) {
    UINPCTradeSale& sale = *ui.m_pNPCTradeSale;
    ItemDescDlg& desc = *ui.m_pItemDesc;
    // Takes back for slot 1 what the set-up did, while slot 0 keeps its detail for comparison.
    data.m_Bag.GetSlot(1)->m_bDetailCached = 0;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
    wsIconSlotList* page = sale.m_pPages[0];
    // Leaves the hover record and the mouse-over flag set on the page after the report. No second
    // hover is sent once the detail comes, so the page's own state has to tell which item is under
    // the mouse.
    auto hover = [&](int cell) {
        *page->GetHoverInfo() = {cell, page->m_tWndRect.left + 32, page->m_tWndRect.top + 32};
        page->m_bMouseOver = 1;
        sale.OnCtrlNotify(wsIconSlotList::kNotifyHover, page->m_nCtrlId, page);
    };
    hover(0);
    EXPECT_TRUE(Shown(&desc)) << "the detail is there";
    hover(1);
    EXPECT_FALSE(Shown(&desc));
    // Asked for (at most once a second: the opening asked first).
    size_t asked = 0;
    // Adds one for each detail request and passes over other types, so the count holds whatever
    // else the opening sent.
    for (const testserver::Record& r : Requests()) asked += r.type == 69;
    EXPECT_EQ(1u, asked);
    // The detail of bag slot 1, without properties.
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_BAGSLOTDETAIL, std::string(4, '\0') + U16(1) + std::string(2, '\0')));
    EXPECT_TRUE(Shown(&desc));
    // The detail reaches the sale's view as well as the bag; the description is drawn from the
    // view's items.
    EXPECT_FALSE(data.m_ShopSell.GetView(1)->m_strTooltip.empty());
}

// The counterpart of the first test, where the loaded flag is set and opening the page sends
// nothing.
TEST_F(NpcSaleTest, ShownBeforeTheBagItAsksForTheBag) {
    state.m_bFlags[CPlayerDataState::kBagLoaded] = 0;
    EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_NPCSHOPOPEN, std::string(4, '\0') + char(1) + char(0)));
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYBAG, sent[0].type);
    EXPECT_EQ(std::string(4, '\0'), sent[0].bytes);
}

// Opens the special repair on a bag with one worn item in slot 0, at 40 of 65 points. The requests
// of the opening are thrown away, so each test sees just its own.
class RepairTest : public NpcWindowsTest {
protected:
    void SetUp() override {
        NpcWindowsTest::SetUp();
        data.m_Bag.SetCapacity(25);
        data.m_Bag.SetMoney(1000);
        ASSERT_EQ(1, data.m_Bag.SetSlot(0, 1001, 1, Endurance(40, 65)));
        EXPECT_EQ(1, Packet(PacketType::KELGP_G_TYPE_SPECIALREPAIR, std::string(4, '\0')));
        ASSERT_TRUE(Shown(&repair()));
        Requests();
    }
    // Packs an item's endurance as the bag keeps it: the maximum in the high 16 bits, the current
    // points in the low 16. Endurance(40, 65) is 65 * 65536 + 40 = 4259880. A current value above
    // 65535 would spill into the maximum.
    static int32_t Endurance(int current, int maximum) { return int32_t(uint32_t(maximum) << 16 | uint32_t(current)); }
    UIRepair& repair() { return *ui.m_pRepair; }
    // The bar's reports as the mouse gives them on bag slot i.
    void Bar(int code, int i) {
        // Sets the three indices alike, so the same helper serves click, right click and hover,
        // whichever of them the dialog reads for the given code.
        repair().m_pBar->m_nSelected = repair().m_pBar->m_nRightSelected = repair().m_pBar->m_nHover = i;
        repair().OnCtrlNotify(code, UIRepair::kBarId, repair().m_pBar);
    }
    void Choose(int slot) { Bar(CellListCtrl::kNotifyRightClick, slot); }
    void Step(int id) { repair().OnCtrlNotify(1, id, nullptr); }
    // Builds a result record: 24 fixed bytes, then two for each emptied slot. The count in the
    // fixed part is that of the full list even when cut removes bytes from the end, so one index
    // with a cut of 1 gives 25 bytes that claim 26.
    std::string Result(int code, uint32_t money, int endurance, const std::vector<int>& emptied, int materialSlot,
                       int materialCount, size_t cut = 0) {
        std::string r(4, '\0');
        r += char(code) + std::string(3, '\0') + U32(money) + U16(endurance) + U16(0);
        r += U16(int(emptied.size())) + U16(materialSlot) + U16(materialCount) + U16(0);
        for (int i : emptied) r += U16(i);
        return r.substr(0, r.size() - cut);
    }
};

// The missing points are rounded up to a multiple of 20: 65 - 40 = 25 gives 40. Stepping past
// either end goes round to the other.
TEST_F(RepairTest, TheAmountStepsBy20WithinTheMissingPointsRoundedUp) {
    Choose(0);
    EXPECT_EQ(0, repair().m_nSelected);
    // A reference, so the later expectations see the amount as the steps and the second choice
    // change it.
    const SpinValue& a = repair().m_Amount;
    EXPECT_EQ((std::vector<int>{20, 40, 20}), (std::vector<int>{a.minimum, a.maximum, a.value})) << "25 missing";
    Step(UIRepair::kAddId);
    EXPECT_EQ(40, a.value);
    Step(UIRepair::kAddId);
    EXPECT_EQ(20, a.value) << "round to the minimum";
    // Without item 32040 in the table the material shows red and the
    // button stays off.
    EXPECT_EQ(0xF800, repair().m_pCount->m_dwTextColor & 0xFFFF);
    EXPECT_EQ(0, repair().m_pOk->m_bEnabled);
    Render();
    ektest::DumpFrame(*frame(), "Repair");

    // 60 - 20 = 40 is already a multiple of 20 and must stay 40, not grow to 60. The item has to
    // be chosen again, since the range is worked out on choosing.
    data.m_Bag.GetSlot(0)->m_nInstance = Endurance(20, 60);
    Choose(0);
    EXPECT_EQ((std::vector<int>{20, 40, 20}), (std::vector<int>{a.minimum, a.maximum, a.value})) << "40 missing";
    Step(UIRepair::kSubId);
    EXPECT_EQ(40, a.value);

    // Hiding what the server opened ends the special repair.
    Step(UIRepair::kCloseId);
    EXPECT_FALSE(Shown(&repair()));
    const std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(341, sent[0].type);
    // 0xFFFF and 0 stand where the repair request carries the bag slot and the amount.
    EXPECT_EQ(U32(0) + U16(0xFFFF) + U16(0), sent[0].bytes);
}

// The bar's and the box's tips are the bag slot's; an item dragged from
// the bar onto the box is chosen, and a second press lets a held one go.
TEST_F(RepairTest, TheBarAndTheBoxShowTheSlotsTipAndTakeADraggedItem) {
    UIRepair& r = repair();
    data.m_Bag.GetSlot(0)->m_bDetailCached = 1;
    // Checked first because building a std::string from a null pointer is undefined.
    ASSERT_NE(nullptr, data.m_Bag.GetSlotTooltip(0));
    const std::string tip = data.m_Bag.GetSlotTooltip(0);
    Bar(CellListCtrl::kNotifyHover, 0);
    EXPECT_EQ(tip, r.m_pBar->m_strTip);
    Bar(CellListCtrl::kNotifyClick, 0);
    EXPECT_EQ(UIRepair::kPickMode, pick.m_nMode);
    Bar(CellListCtrl::kNotifyClick, 0);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode) << "let go";
    // Holding an item and putting it down again is not a choice; that takes the right click or the
    // drop on the box.
    EXPECT_EQ(-1, r.m_nSelected);
    Bar(CellListCtrl::kNotifyClick, 0);
    r.OnCtrlNotify(CellListCtrl::kNotifyClick, UIRepair::kItemBoxId, r.m_pItemBox);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    EXPECT_EQ(0, r.m_nSelected);
    // Choosing through the box also marks the slot on the bar, so both ways of choosing leave the
    // same state.
    EXPECT_EQ(0, r.m_pBar->m_nRightSelected);
    r.m_pItemBox->m_nHover = 0;
    r.OnCtrlNotify(CellListCtrl::kNotifyHover, UIRepair::kItemBoxId, r.m_pItemBox);
    EXPECT_EQ(tip, r.m_pItemBox->m_strTip);
    // A click on an empty slot picks nothing.
    Bar(CellListCtrl::kNotifyClick, 7);
    EXPECT_EQ(CursorPickState::kModeNone, pick.m_nMode);
    // The helper had set the bar's selection to 7, so -1 shows that the dialog took the mark off
    // the empty slot.
    EXPECT_EQ(-1, r.m_pBar->m_nSelected);
    // The bag changed under the chosen item: the choice and its mark go.
    ASSERT_TRUE(Shown(&r));
    data.m_Bag.NotifyItemChanged();
    EXPECT_EQ(-1, r.m_nSelected);
    EXPECT_EQ(-1, r.m_pBar->m_nRightSelected);
}

// Adds what the plain repair lacks: item 32040 in the table and five of it in bag slot 3. Slot 5
// holds a second item for a result to remove.
class RepairWithMaterialTest : public RepairTest {
protected:
    void MoreTables() override {
        std::vector<std::string> material = tabledata::SampleRow("ItemLib.csv");
        // The fixture calls this before the tables load, so the copied row with a new id is there
        // when the bag and the window look the material up.
        material[0] = "32040";
        WriteRows("ItemLib.csv", {tabledata::SampleRow("ItemLib.csv"), material});
    }
    void SetUp() override {
        RepairTest::SetUp();
        ASSERT_EQ(1, data.m_Bag.SetSlot(3, 32040, 5, 0));
        ASSERT_EQ(1, data.m_Bag.SetSlot(5, 1001, 1, Endurance(10, 10)));
        // Chosen after the material is in the bag, so that the count's colour and the button are
        // worked out with it.
        Choose(0);
        EXPECT_EQ(0xFFFF, repair().m_pCount->m_dwTextColor & 0xFFFF);
        EXPECT_EQ(1, repair().m_pOk->m_bEnabled);
    }
};

// Feeds results from too short to well formed but out of range, and checks money, endurance,
// material and emptied slots after them.
TEST_F(RepairWithMaterialTest, TheResultIsReadInBoundsAndAppliedToTheBag) {
    Step(UIRepair::kOkId);
    std::vector<testserver::Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    // Bag slot 0 and the amount 20, the minimum the choice starts with.
    EXPECT_EQ(U32(0) + U16(0) + U16(20), sent[0].bytes);
    EXPECT_EQ(1, repair().m_bRepairing);

    Packet(PacketType::KELGP_G_TYPE_REPAIRRESULT, U32(0));
    EXPECT_TRUE(report().has("UIRepair::OnRepairResult(0x42D5): a record of 4 bytes is too short; dropped"));
    EXPECT_EQ(1, repair().m_bRepairing) << "still waiting for its result";
    EXPECT_EQ(1000, data.m_Bag.GetMoney());

    // The index list cut short: nothing changes.
    Packet(PacketType::KELGP_G_TYPE_REPAIRRESULT, Result(0, 15, 60, {5}, 3, 1, 1));
    EXPECT_EQ(1000, data.m_Bag.GetMoney());
    // Set by hand so that the next record meets a window waiting for a result, whatever the cut
    // one left behind.
    repair().m_bRepairing = 1;
    // Money falls by 15 to 985, the 80 points are held to the item's maximum of 65, and one
    // material goes from slot 3, 5 to 4. Slot 5 is emptied, while 77 lies outside the 25 slots and
    // is passed over.
    Packet(PacketType::KELGP_G_TYPE_REPAIRRESULT, Result(0, 15, 80, {5, 77}, 3, 1));
    EXPECT_EQ(985, data.m_Bag.GetMoney());
    EXPECT_EQ(Endurance(65, 65), data.m_Bag.GetSlot(0)->m_nInstance) << "no more than the maximum";
    EXPECT_EQ(4, data.m_Bag.GetSlotCount(3));
    EXPECT_EQ(nullptr, data.m_Bag.GetSlot(5));
    // A material slot outside the bag changes nothing.
    repair().m_bRepairing = 1;
    Packet(PacketType::KELGP_G_TYPE_REPAIRRESULT, Result(0, 0, 65, {}, 40, 1));
    EXPECT_EQ(4, data.m_Bag.GetSlotCount(3));
}

// Codes 1 and 2 hide the window and clear the special flag; 3 and 100 give their notice and leave
// both as they were.
TEST_F(RepairWithMaterialTest, FailureCodesTellThePlayerAndTheFirstTwoEndTheRepair) {
    const struct {
        int code;
        const char* notice;
        bool stays;
    } rows[] = {{3, "STR_PLAYER_BUSY", true}, {100, "STR_SYS_ERR", true}, {1, "STR_NO_MATIAL", false},
                {2, "STR_NO_MONEY2", false}};
    for (const auto& r : rows) {
        // Rows that end the repair leave the window hidden and the flag cleared, so both are
        // restored and old requests and notices thrown away before each row.
        repair().m_bSpecial = 1;
        mgr().ShowWindow(&repair(), 1);
        Requests();
        Notices();
        repair().m_bRepairing = 1;
        Packet(PacketType::KELGP_G_TYPE_REPAIRRESULT, Result(r.code, 0, 0, {}, 0, 0));
        EXPECT_EQ(std::vector<std::string>{r.notice}, Notices()) << r.code;
        EXPECT_EQ(r.stays, Shown(&repair())) << r.code;
        EXPECT_EQ(r.stays ? 1 : 0, repair().m_bSpecial) << r.code;
        // Closing by the button sends an end request; here the server itself has ended the repair,
        // so hiding must stay silent.
        EXPECT_TRUE(Requests().empty()) << r.code << ": no end request after a failure";
    }
}

}  // namespace
