// The stall: the price and colour-code helpers, the grid and the spin
// control, the requests byte for byte, the own stall's checks and notices
// and the pointer over the stall windows.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/dialogs/trade/StallNumScrollCtrl.h"
#include "client/dialogs/trade/StallText.h"
#include "client/shell/net/PacketTypes.h"
#include "client/shell/text/CWordFilter.h"
#include "client/world/CursorPickState.h"
#include "engine/image/ekCursor.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/trade/StallFixture.h"
#include "tests/support/ui/NullImageSource.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsMultiEdit.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"

namespace {

using namespace stalltest;

// Records what a grid draws: image id and place.
struct DrawLog : uitest::NullImageSource {
    int LoadImage(const char* path, const ekRecolorKey*) override {
        auto it = ids.find(path);
        if (it != ids.end())
            return it->second;
        // Ids count up from 1 in the order of first loading, and a path loaded again keeps its id.
        const int id = int(ids.size()) + 1;
        ids[path] = id;
        return id;
    }
    void DrawImage(int id, int x, int y, ekPixelBuffer*) override { draws.push_back({id, x, y}); }
    // An unknown path gives -1, which no loaded image has, so a digit that was never loaded cannot
    // match a draw by chance.
    int Id(const std::string& path) { return ids.count(path) ? ids[path] : -1; }
    struct Draw {
        int id, x, y;
        // Lets EXPECT_EQ compare whole vectors of draws, order included.
        bool operator==(const Draw& o) const { return id == o.id && x == o.x && y == o.y; }
    };
    std::map<std::string, int> ids;
    std::vector<Draw> draws;
};

TEST(StallTextTest, ColourCodesAndPriceColours) {
    // The decimal number is a 16-bit colour with 5 bits of red, 6 of green and 5 of blue, each
    // shifted up to a byte. 2016 is 63 << 5, so green is 63 * 4 = 252, or fc. A # that starts no
    // valid code is dropped and the text after it stays; a missing closing # is added.
    const struct {
        const char* source;
        const char* want;
    } codes[] = {
        {"a#63488#b", "a#f80000#b"},
        {"#2016#x", "#00fc00#x"},
        {"#31#", "#0000f8#"},
        {"#Red", "Red"},
        {"#99999 big", "99999 big"},
        {"#655350", "#f8fcf8#0"},  // five digits make the colour; the sixth is text
        {"#65536", "#000000#"},
        {"##31", "#0000f8#"},
        {"", ""},
    };
    for (const auto& c : codes) EXPECT_EQ(c.want, ConvertDecimalColourCodes(std::string(c.source))) << c.source;

    // The output never passes its size: without room a code is dropped.
    char small[10];
    // Filled with a known byte so that a write past the given size can be seen at small[8].
    std::memset(small, 'x', sizeof small);
    // After "ab" the eight characters of #0000f8# would need 11 bytes with the terminator, but
    // only 8 are allowed. The # goes, the digits are copied as text, and seven characters plus the
    // terminator fill the size exactly.
    ConvertDecimalColourCodes("ab#31cdefghij", small, 8);
    EXPECT_STREQ("ab31cde", small);
    EXPECT_EQ('x', small[8]);
    // Here the eight characters and the terminator take 9 of the 10 bytes, so the code is
    // converted.
    ConvertDecimalColourCodes("#31", small, 10);
    EXPECT_STREQ("#0000f8#", small);

    // 999 and 1000 are the two sides of one colour bound, 99999 and 100000 of another; a third
    // lies somewhere between 1000 and 99999.
    const struct {
        int price;
        const char* colour;
    } prices[] = {{999, "#ffffff#"}, {1000, "#00ffff#"}, {99999, "#00ff00#"}, {100000, "#ffff00#"}};
    for (const auto& p : prices) EXPECT_STREQ(p.colour, GetPriceColour(p.price)) << p.price;
}

TEST_F(StallTest, SpinStepsTheEditWrappingAtBothEnds) {
    auto* spin = stall.m_pQtyPriceDlg->m_pQtySpin;
    wsEdit* edit = stall.m_pQtyPriceDlg->m_pQty;
    // The values run from 0 to 5 inclusive, which makes six stops on the wheel.
    spin->SetMax(5);
    const struct {
        const char* text;
        int step;
        const char* want;
    } cases[] = {{"0", -1, "5"}, {"5", 1, "0"}, {"3", 1, "4"}, {"2", -1, "1"}, {"9", 1, "0"}};
    for (const auto& c : cases) {
        edit->SetText(c.text);
        spin->Step(c.step);
        EXPECT_STREQ(c.want, edit->GetText()) << c.text << " " << c.step;
    }
    edit->SetText("");
    spin->Step(1);
    // An edit without text returns null. Had the step read the empty text as 0, the edit would now
    // hold "1".
    EXPECT_EQ(nullptr, edit->GetText()) << "empty text takes no step";
}

TEST_F(StallTest, GridDrawsCountsRightAlignedAndReportsEachButton) {
    DrawLog images;
    StallItemGrid grid;
    grid.m_pImageSource = &images;
    // This grid belongs to no window, so the test makes the create call and sets the rectangle
    // itself.
    ASSERT_EQ(1, grid.OnCreate());
    grid.m_tWndRect = {100, 50, 300, 210};
    // Four rows of five columns: 5 * 40 and 4 * 40 fill the 200 by 160 rectangle exactly.
    grid.SetGrid(4, 5, 40, 40);
    StallItemList list;
    // Clearing marks the cells hidden, so a cell is drawn only after its flag is set to 0, as for
    // 0 and 6 below.
    ClearStallList(list);
    list[0] = StallItem();
    list[0].m_bHidden = 0;
    // A count of 1 draws no digit, which is why cell 0 has just its icon in the expected list.
    list[0].m_nCount = 1;
    list[0].m_nImage = 77;
    list[6].m_bHidden = 0;
    list[6].m_nCount = 120;
    list[6].m_nImage = 78;
    list[7].m_nCount = 5;  // hidden: nothing at all
    list[7].m_nImage = 79;
    grid.SetList(&list);
    grid.Draw(nullptr);
    const int x = 100 + 40, y = 50 + 40;  // cell 6: row 1, column 1
    // The icon comes first so that the digits lie on top of it. They are drawn from the last digit
    // leftwards in steps of 7 pixels, 10 above the cell's bottom: for 120 the 0 is at x 173, the 2
    // at 166 and the 1 at 159.
    const std::vector<DrawLog::Draw> want = {
        {77, 100, 50},
        {78, x, y},
        {images.Id("UIGame\\Digital\\0.mgff"), x + 40 - 7, y + 40 - 10},
        {images.Id("UIGame\\Digital\\2.mgff"), x + 40 - 14, y + 40 - 10},
        {images.Id("UIGame\\Digital\\1.mgff"), x + 40 - 21, y + 40 - 10},
    };
    EXPECT_EQ(want, images.draws);
    grid.SetList(nullptr);
    grid.m_pImageSource = nullptr;

    // In a window: press, click, right press, right click, tooltip request.
    uitest::NotifyLog log;
    wsDialogBase* d = OpenDialog(0, 0, 300, 300);
    d->m_pListener = &log;
    auto* shown = d->TCreateControl<StallItemGrid>("grid", 10, 10, 200, 160, 1513);
    shown->SetGrid(4, 5, 40, 40);
    shown->SetList(&list);
    // Less the grid's origin of 10, 10 the point is 85, 50: column 2 of row 1, so cell 1 * 5 + 2 =
    // 7. That is the hidden cell, and its buttons are still reported.
    Mouse(kMouseMoved, 95, 60);
    EXPECT_EQ(7, shown->GetCell());
    Mouse(kLButtonDown, 95, 60);
    Mouse(kLButtonUp, 95, 60);
    Mouse(kRButtonDown, 95, 60);
    Mouse(kRButtonUp, 95, 60);
    // Asked for before the codes are compared, because this request is what adds the final 17. The
    // move itself reports nothing.
    EXPECT_STREQ("", shown->GetTipText()) << "a hidden cell has no tip";
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 17}), log.codes());
}

TEST_F(StallTest, RequestsByteForByte) {
    // The filter is shared, so the word is taken out again below and does not reach other tests.
    GetWordFilter().AddWord("bad");
    const Bytes name16 = "abcdefghijklmnop", dbcs8 = "\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1\xb0\xa1";
    // The limit is 16 bytes, not characters: eight double-byte characters just fit and nine make
    // 18 bytes.
    const struct {
        const char* row;
        std::string name;
        bool sent;
    } names[] = {{"16 bytes", name16, true},   {"17 bytes", name16 + "q", false},
                 {"empty", "", false},         {"8 double-byte", dbcs8, true},
                 {"9 double-byte", dbcs8 + "\xb0\xa1", false}, {"filtered", "a bad name", false}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.row);
        host.sent.clear();
        // AppendString adds to what is there, so the previous row's name has to be cleared first.
        stall.m_pInputNameDlg->m_pEdit->Clear();
        stall.m_pInputNameDlg->m_pEdit->AppendString(n.name.c_str());
        Click(stall.m_pInputNameDlg, kStallNameOkId);
        if (n.sent)
            EXPECT_EQ(Zeros(4) + char(n.name.size() + 1) + n.name + '\0', Sent(288).at(0));
        else
            EXPECT_TRUE(Sent(288).empty());
    }
    // Notice gives the last one shown, so this is the notice for the filtered name in the final
    // row.
    EXPECT_EQ("STR_INVALID_NAME_STALL 5000", Notice());
    GetWordFilter().RemoveWords("bad");
    // Four bytes, the length byte, 16 name bytes and the terminator. The length counts the
    // terminator, hence 17 for a name of 16.
    EXPECT_EQ(22u, (Zeros(4) + char(17) + name16 + '\0').size());

    bag.SetSlot(3, kSellable, 5, 0);
    Begin();
    stall.m_pStallNameDlg->m_pEdit->AppendString("New");
    Click(stall.m_pStallNameDlg, kStallRenameOkId);
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 3, StallItemGrid::kNotifyRightPress);
    PutOnBox("2", "45");
    // Stands in for the server's answer: stall slot 0 must hold the goods before the right press
    // on it can ask to take them off.
    Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(45) + U16(2) + char(3) + char(0));
    Grid(stall.m_pPutOnDlg, kStallGridId, 0, StallItemGrid::kNotifyRightPress);
    // The second page starts at bag index 20, so its cell 3 is index 23. An empty slot asks the
    // server nothing, and the single 69 expected below comes from the next line.
    Grid(stall.m_pPutOnDlg, kStallFirstPageId + 1, 3, StallItemGrid::kNotifyTip);  // bag index 23 is empty
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 3, StallItemGrid::kNotifyTip);
    Click(stall.m_pPutOnDlg, kStallOutId);
    const struct {
        uint16_t type;
        Bytes record;
    } requests[] = {
        {289, Zeros(4)},
        {290, Zeros(4) + U32(45) + U16(2) + char(3) + char(0)},
        {291, Zeros(4) + char(0)},
        {294, Zeros(4) + char(4) + "New" + '\0'},
        {69, Zeros(4) + char(3) + Zeros(3)},
    };
    // Compares the whole list for each type, so a request sent twice fails as well as a wrong
    // byte.
    for (const auto& r : requests) EXPECT_EQ(std::vector<Bytes>{r.record}, Sent(r.type)) << r.type;
    // The new name is taken over when the request goes out; no rename packet has come back in this
    // test.
    EXPECT_EQ("New", stall.GetStallName());

    Packet(PacketType::KELGP_G_TYPE_STALLOVER, U32(kOwnId));
    ASSERT_TRUE(stall.QueryStall(kOwner));
    // Eight bytes, the number of goods, three bytes of padding, then the goods with slot 2 and
    // count 5.
    Packet(PacketType::KELGP_G_TYPE_STALLCONTENTS, Zeros(8) + char(1) + Zeros(3) + Goods(kSellable, 40, 0xABCD, 2, 5));
    Grid(stall.m_pGetStallDlg, kStallViewGridId, 2, StallItemGrid::kNotifyRightPress);
    Click(stall.m_pGetConfirmDlg, kStallConfirmOkId);
    EXPECT_EQ(std::vector<Bytes>{Zeros(4) + U32(kOwner)}, Sent(292));
    // The purchase sends back the key from the goods record, and puts the count before the slot,
    // the reverse of the order used in that record.
    EXPECT_EQ(std::vector<Bytes>{Zeros(4) + U32(kOwner) + U32(0xABCD) + char(5) + char(2)}, Sent(293));
}

TEST_F(StallTest, ToggleRefusesThenFillsTheDefaultName) {
    const struct {
        int trade, repair, team;
        const char* notice;
    } refusals[] = {{1, 0, 0, "STR_STALL_DENY_TRADE 5000"},
                    {0, 1, 0, "STR_STALL_DENY_SPEC 5000"},
                    {0, 0, 1, "STR_STALL_DENY_TEAM 5000"}};
    // All three flags are set for each row, so no refusal is left over from the row before.
    for (const auto& r : refusals) {
        host.trade = r.trade, host.repair = r.repair, host.team = r.team;
        stall.ToggleStallSetup();
        EXPECT_EQ(r.notice, Notice());
        EXPECT_FALSE(stall.m_pInputNameDlg->IsVisible());
    }
    host.trade = host.repair = host.team = 0;
    stall.ToggleStallSetup();
    EXPECT_TRUE(stall.m_pInputNameDlg->IsVisible());
    EXPECT_STREQ("STR_STALL_DEFAULT_NAME", stall.m_pInputNameDlg->m_pEdit->GetText());
}

TEST_F(StallTest, OwnStallOpensPricesGoodsAndEnds) {
    bag.SetCapacity(30);
    bag.SetSlot(0, kSellable, 1, 0);
    bag.SetSlot(1, kUnsellable, 1, 0);
    bag.SetSlot(2, kStack, 50, 0);
    Begin();
    EXPECT_TRUE(stall.m_pPutOnDlg->IsVisible());
    EXPECT_FALSE(stall.m_pMinButtonDlg->IsVisible());
    // Action 6, the stalling flag and the name, as the fake host joins them.
    EXPECT_EQ("6 1 Shop", host.players[kOwnId]);
    EXPECT_EQ(4, host.status);
    EXPECT_EQ(1, host.begun);
    EXPECT_TRUE(stall.IsStalling());
    EXPECT_EQ(0, stall.GetPageItems(0)[0].m_bHidden);
    EXPECT_EQ(700, stall.GetPageItems(0)[0].m_nPrice) << "the suggested price";
    EXPECT_EQ(1, stall.GetPageItems(0)[1].m_bHidden) << "not to be sold on a stall";

    // Prices: each row puts the stack of bag slot 2 or 0 on with a count
    // and a price.
    const struct {
        int cell;
        const char* count;
        const char* price;
        const char* notice;
    } prices[] = {
        {0, "1", "99999999", ""},
        {2, "2", "50000000", "STR_PRICE_ITEM 5000"},
        {2, "43", "99999999", "STR_PRICE_ITEM 5000"},
        {2, "1", "100000000", "STR_PRICE_TOO_MAX 5000"},
        {2, "51", "1", "STR_ITEM_COUNT_ERROR 5000"},
        {2, "0", "1", ""},
    };
    for (const auto& p : prices) {
        SCOPED_TRACE(std::string(p.count) + " x " + p.price);
        host.sent.clear();
        Grid(stall.m_pPutOnDlg, kStallFirstPageId, p.cell, StallItemGrid::kNotifyRightPress);
        ASSERT_TRUE(stall.m_pQtyPriceDlg->IsVisible());
        PutOnBox(p.count, p.price);
        EXPECT_EQ(p.notice, Notice());
        // The || binds before the ?:, so a request is expected only when there is neither a notice
        // nor a zero count.
        EXPECT_EQ(*p.notice || std::string(p.count) == "0" ? 0u : 1u, Sent(290).size());
        // The box is closed by hand so that the next row's visibility check proves a new opening.
        mgr().ShowWindow(stall.m_pQtyPriceDlg, 0);
    }

    // The server puts it on; the page cell is marked, a second right click
    // is refused, and a drop of the same item too.
    Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(99999999) + U16(1) + char(0) + char(4));
    // The record ends with the bag slot and then the stall slot, so bag slot 0 now stands in stall
    // slot 4.
    EXPECT_EQ(0, stall.GetStallItems()[4].m_bHidden);
    EXPECT_EQ(1, stall.GetPageItems(0)[0].m_bOnStall);
    // The price is at least 100000, so GetPriceColour's yellow stands in front of it.
    EXPECT_NE(std::string::npos, stall.GetStallItems()[4].m_strTip.find("STR_PRICE:#ffff00#99999999"));
    EXPECT_STREQ("99999999", stall.m_pPutOnDlg->m_pSaleTotal->Name());
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 0, StallItemGrid::kNotifyRightPress);
    EXPECT_EQ("STR_ITEM_SELLING 5000", Notice());
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 0, StallItemGrid::kNotifyClick);
    EXPECT_EQ("STR_ITEM_SELLING 5000", Notice());

    // Bag slot 2 on the stall: a second right click is refused.
    Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(10) + U16(5) + char(2) + char(3));
    mgr().ShowWindow(stall.m_pQtyPriceDlg, 0);
    host.sent.clear();
    // Does by hand what Grid does; 3 is the code for a right press.
    stall.m_pPutOnDlg->m_pPages[0]->SetCell(2);
    stall.OnDlgCommand(stall.m_pPutOnDlg, 3, kStallFirstPageId, stall.m_pPutOnDlg->m_pPages[0]);
    // (a page cell on the stall refuses; its flag is the one set above)
    EXPECT_EQ("STR_ITEM_SELLING 5000", Notice());
    Packet(PacketType::KELGP_G_TYPE_STALLTAKENOFF, Zeros(4) + char(3));
    EXPECT_EQ(1, stall.GetStallItems()[3].m_bHidden);
    EXPECT_EQ(0, stall.GetPageItems(0)[2].m_bOnStall);
    // Taken off and put on again, it takes its old slot, not the first free.
    host.sent.clear();
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 2, StallItemGrid::kNotifyRightPress);
    PutOnBox("5", "10");
    // Stall slot 0 is free at this point, so a search for the first free slot would have ended the
    // record with 0 and not 3.
    EXPECT_EQ(std::vector<Bytes>{Zeros(4) + U32(10) + U16(5) + char(2) + char(3)}, Sent(290));

    // A full stall has no room for a new item.
    for (int slot = 0; slot < kStallSlots; ++slot)
        Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(1) + U16(1) + char(0) + char(slot));
    // The put-on request above was never answered, so bag slot 2 is not on the stall and the
    // refusal is for lack of room, not for an item already selling. Its old slot 3 has been filled
    // by the loop too.
    Grid(stall.m_pPutOnDlg, kStallFirstPageId, 2, StallItemGrid::kNotifyRightPress);
    EXPECT_EQ("STR_FULL_STALL 5000", Notice());

    // A sale: the chat line, the money, the count; at 0 the slot hides.
    Packet(PacketType::KELGP_G_TYPE_STALLSOLD, Zeros(4) + U32(300) + char(1) + char(19) + char(0));
    // Only the channel and the text's key are compared, 14 characters in all; what follows them is
    // left open.
    EXPECT_EQ("7 STR_SELL_TIP", host.chat.back().substr(0, 14));
    // The amount in the record is added to the 1000 that SetUp put in the bag.
    EXPECT_EQ(1300, bag.GetMoney());
    EXPECT_EQ(1, stall.GetStallItems()[19].m_bHidden);
    // Bag slot 0 held a single item, so selling it empties the slot.
    EXPECT_FALSE(bag.IsSlotUsed(0));
    // Just one refresh in the whole test so far: putting on and taking off did not ask for any,
    // the sale did.
    EXPECT_EQ(1, host.bagViews);

    // Minimised and ended: both windows hide, the action and status return.
    Click(stall.m_pPutOnDlg, kStallMinimiseId);
    EXPECT_TRUE(stall.m_pMinButtonDlg->IsVisible());
    EXPECT_FALSE(stall.m_pPutOnDlg->IsVisible());
    Click(stall.m_pMinButtonDlg, kStallMinButtonId);
    EXPECT_TRUE(stall.m_pPutOnDlg->IsVisible());
    Click(stall.m_pPutOnDlg, kStallMinimiseId);
    // The put-on window is hidden here, yet its handler still takes the command. The small window
    // has to go at once, before the server confirms the end.
    Click(stall.m_pPutOnDlg, kStallOutId);
    EXPECT_FALSE(stall.m_pMinButtonDlg->IsVisible()) << "ending while minimised";
    Packet(PacketType::KELGP_G_TYPE_STALLOVER, U32(kOwnId));
    // Ending sets action 0, flag 0 and an empty name; the last space is the host's separator.
    EXPECT_EQ("0 0 ", host.players[kOwnId]);
    EXPECT_EQ(5, host.status);
    EXPECT_FALSE(stall.IsStalling());
}

TEST_F(StallTest, PageTabsFollowTheBagCapacity) {
    // 40 gives 40 / 20 = 2 tabs and 30 gives 1 by whole division. The larger bag comes first, so
    // the second round has to hide a tab that was shown.
    for (int capacity : {40, 30}) {
        bag.SetCapacity(capacity);
        Begin();
        wsTabCtrl* tab = stall.m_pPutOnDlg->m_pTab;
        int shown = 0;
        for (int i = 0; i < tab->GetTabCount(); ++i) shown += tab->m_tabs[size_t(i)].hidden ? 0 : 1;
        EXPECT_EQ(capacity / 20, shown) << capacity;
    }
}

TEST_F(StallTest, AMoveOverTheStallWindowsShowsTheNormalPointerWhileNothingIsHeld) {
    ekCursor& cursor = *new ekCursor;
    CursorPickState pick;
    ASSERT_EQ(1, cursor.Init());
    for (int shape : {0x1000, 0x2000})
        ASSERT_EQ(1, cursor.AddShape(shape, Image("cursor" + std::to_string(shape), 2, 2, uitest::kRed).c_str(), nullptr));
    // The stall keeps working with these two until they are taken back below, before the cursor is
    // released and pick goes out of scope. TearDown still uses the stall after that.
    stall.SetCursor(&cursor, &pick);
    auto moveOver = [&](int x, int y, int mode) {
        Advance(500);  // past the fade
        pick.m_nMode = mode;
        // Starts from the other shape, so 0x1000 afterwards proves that the move changed the
        // pointer, and 0x2000 that it was left alone.
        cursor.Select(0x2000);
        Mouse(kMouseMoved, x, y);
        return cursor.GetCurrentId();
    };
    ASSERT_TRUE(stall.QueryStall(kOwner));
    // The window stands at the right edge of an 800 by 600 desktop, centred in height. The point
    // is 658, 397, inside a window that runs from y 157 to 443.
    EXPECT_EQ(0x1000, moveOver(800 - 242 + 100, (600 - 286) / 2 + 240, CursorPickState::kModeNone)) << "the view";
    // The view is closed first because the put-on window opens at the same edge, and the next move
    // must meet that one alone.
    stall.CloseAll();
    Begin();
    EXPECT_EQ(0x1000, moveOver(800 - 247 + 100, (600 - 485) / 2 + 240, CursorPickState::kModeNone)) << "put-on";
    // In the pick mode something is held, so the move must not replace the pointer.
    EXPECT_EQ(0x2000, moveOver(800 - 247 + 100, (600 - 485) / 2 + 240, StallManager::kPickMode)) << "held";
    pick.m_nMode = CursorPickState::kModeNone;
    stall.SetCursor(nullptr, nullptr);
    cursor.Release();
}

}  // namespace
