// The viewed stall: its records and purchases, the records a server gets
// wrong; the own and the viewed stall's frames go through DumpFrame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/dialogs/trade/StallHost.h"
#include "client/dialogs/trade/StallItemGrid.h"
#include "client/dialogs/trade/StallManager.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/trade/StallFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/core/wsInput.h"

namespace {

using namespace stalltest;

// Feeds a StallManager hand-built packets and dialog clicks, then reads the results from its item
// lists, the bag, the chat lines and the notices. A purchase runs from a click in the viewed grid
// to the quantity box, then the confirmation, then a request to the server; money and counts
// change when the result packet comes back. The order of steps matters, since each one relies on
// the slots, money and open windows the earlier ones left. The later tests feed records that must
// change nothing and sample pixels of both stall windows.
TEST_F(StallTest, ViewedStallReadsRecordsAndBuys) {
    EXPECT_TRUE(stall.QueryStall(kOwner));
    EXPECT_TRUE(stall.m_pGetStallDlg->IsVisible());
    // Three records: an unknown item with two properties, a slot past the
    // stall, then a known one; each is read by its own length.
    Packet(PacketType::KELGP_G_TYPE_STALLCONTENTS, Zeros(8) + char(3) + Zeros(3) + Goods(4242, 7, 1, 1, 9, 2) +
                                                       Goods(kSellable, 1, 2, 20, 1) + Goods(kSellable, 40, 3, 5, 4));
    // Held as a reference, so the checks below see what later packets do to the same list. In a
    // contents record the slot stands before the count: the last record puts 4 pieces at price 40
    // into slot 5.
    StallItemList& view = stall.GetViewItems();
    EXPECT_EQ(9, view[1].m_nCount);
    EXPECT_EQ(7, view[1].m_nPrice);
    EXPECT_EQ(0, view[1].m_bHidden);
    EXPECT_EQ(4, view[5].m_nCount);
    EXPECT_EQ(40, view[5].m_nPrice);
    EXPECT_NE(std::string::npos, view[5].m_strTip.find("STR_PRICE:#ffffff#40"));

    // 3 x 40 with 119 money, then with 120.
    bag.SetMoney(119);
    Grid(stall.m_pGetStallDlg, kStallViewGridId, 5, StallItemGrid::kNotifyClick);
    ASSERT_TRUE(stall.m_pBuyQtyDlg->IsVisible());
    // Slot 5 offers 4 pieces, so 5 is too many and 0 is refused on its own. 3 passes with an empty
    // notice although the bag is one coin short, because the money is not checked at this step.
    const struct {
        const char* count;
        const char* notice;
    } counts[] = {{"5", "STR_STALL_COUNT_NO_MORE 5000"}, {"0", "STR_STALL_BUY_ZERO 5000"}, {"3", ""}};
    for (const auto& c : counts) {
        stall.m_pBuyQtyDlg->m_pEdit->SetText(c.count);
        Click(stall.m_pBuyQtyDlg, kStallBuyOkId);
        EXPECT_EQ(c.notice, Notice()) << c.count;
    }
    EXPECT_TRUE(stall.m_pGetConfirmDlg->IsVisible());
    EXPECT_FALSE(stall.QueryStall(kOwner + 1)) << "refused while the confirmation shows";
    Click(stall.m_pGetConfirmDlg, kStallConfirmOkId);
    // The price is checked on confirming: 3 x 40 = 120 is more than 119, so the player gets a
    // notice and no request goes out.
    EXPECT_EQ("STR_STALL_NO_MONEY 5000", Notice());
    EXPECT_TRUE(Sent(293).empty());
    bag.SetMoney(120);
    // The refused purchase is over, so the whole path is walked again. With 120 the money equals
    // the price exactly, which is enough.
    Grid(stall.m_pGetStallDlg, kStallViewGridId, 5, StallItemGrid::kNotifyClick);
    stall.m_pBuyQtyDlg->m_pEdit->SetText("3");
    Click(stall.m_pBuyQtyDlg, kStallBuyOkId);
    Click(stall.m_pGetConfirmDlg, kStallConfirmOkId);
    EXPECT_EQ(1u, Sent(293).size());

    // The results: bought (money and count), then each refusal's line.
    Packet(PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(0) + Zeros(3) + U32(uint32_t(-120)) + char(5) + char(3));
    // The record holds the change of money, then the slot, then the pieces: 120 - 120 leaves 0,
    // and 4 - 3 leaves 1 piece in slot 5.
    EXPECT_EQ(0, bag.GetMoney());
    EXPECT_EQ(1, view[5].m_nCount);
    // Only the first 13 characters are compared, which is the channel and the text key; what
    // follows the key is left open.
    EXPECT_EQ("7 STR_BUY_TIP", host.chat.back().substr(0, 13));
    Packet(PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(0) + Zeros(3) + U32(uint32_t(-40)) + char(5) + char(1));
    EXPECT_EQ(1, view[5].m_bHidden) << "the last pieces bought";
    // Result 2 is missing here because it carries a goods record and is tested below; 9 shows that
    // a code without a line of its own gets the general one.
    const struct {
        int result;
        const char* line;
    } results[] = {{1, "7 STR_ITEM_SELL_EMPTY"}, {3, "7 STR_ITEM_FULL"}, {9, "7 STR_OTHER_ERROR"}};
    for (const auto& r : results) {
        Packet(PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(r.result) + Zeros(3));
        EXPECT_EQ(r.line, host.chat.back());
    }
    // The goods record replaces what the view shows: the 8 is the count and the 6 the slot, the
    // reverse of the contents packet.
    Packet(PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(2) + Zeros(3) + Goods(kSellable, 50, 4, 8, 6));
    EXPECT_EQ("7 STR_ITEM_CHANGE", host.chat.back());
    EXPECT_EQ(8, view[6].m_nCount) << "in a purchase result the count comes first";
    // The number of lines is compared, since the last line alone would not show a repeated
    // message. The contents packet did accept item 4242 into slot 1, but here the same item leaves
    // slot 7 hidden.
    const size_t lines = host.chat.size();
    Packet(PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(2) + Zeros(3) + Goods(4242, 50, 4, 8, 7));
    EXPECT_EQ(lines, host.chat.size()) << "an unknown item changes nothing";
    EXPECT_EQ(1, view[7].m_bHidden);

    // The owner's stall ends: the view closes with a line.
    Packet(PacketType::KELGP_G_TYPE_STALLOVER, U32(kOwner));
    EXPECT_EQ("7 STR_STALL_OVER", host.chat.back());
    EXPECT_FALSE(stall.m_pGetStallDlg->IsVisible());
    EXPECT_EQ(0u, stall.GetViewOwner());

    // While the own stall runs no other stall opens.
    Begin();
    EXPECT_FALSE(stall.QueryStall(kOwner));
    EXPECT_FALSE(stall.m_pGetStallDlg->IsVisible());
}

// One valid put-on sets the state that must survive: 1 piece in stall slot 0, slot 1 hidden, 1000
// money and still 3 pieces in the bag, as putting goods on does not take them out of it.
TEST_F(StallTest, RecordsNamingNoSlotOrAnEmptyBagSlotChangeNothing) {
    bag.SetSlot(0, kSellable, 3, 0);
    Begin();
    Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(5) + U16(1) + char(0) + char(0));
    // A put-on ends with the bag slot and then the stall slot, so the first three rows name a
    // stall slot past the end, a bag slot that does not exist and an empty bag slot. Other rows
    // stop before all their fields are there.
    const struct {
        uint16_t type;
        Bytes record;
    } bad[] = {
        {PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(5) + U16(1) + char(0) + char(20)},
        {PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(5) + U16(1) + char(45) + char(1)},
        {PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(5) + U16(1) + char(7) + char(1)},
        {PacketType::KELGP_G_TYPE_STALLTAKENOFF, Zeros(4) + char(20)},
        {PacketType::KELGP_G_TYPE_STALLSOLD, Zeros(4) + U32(9) + char(1) + char(20) + char(0)},
        {PacketType::KELGP_G_TYPE_STALLSOLD, Zeros(4) + U32(9) + char(1) + char(0) + char(7)},
        {PacketType::KELGP_G_TYPE_STALLSOLD, Zeros(4) + U32(9) + char(1)},
        {PacketType::KELGP_G_TYPE_STALLBUYRESULT, Zeros(4) + char(0) + Zeros(3) + U32(9) + char(20) + char(1)},
        {PacketType::KELGP_G_TYPE_STALLCONTENTS,
         Zeros(8) + char(1) + Zeros(3) + U32(kSellable) + U32(0) + U32(1) + U32(1) + char(0) + char(1) + char(3) + '\0'},
        {PacketType::KELGP_G_TYPE_STALLBEGUN, U32(kOwner) + '\0' + "NoEnd"},
        {PacketType::KELGP_G_TYPE_STALLOVER, U16(1)},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.type);
        Packet(b.type, b.record);
        // Checked after each record, so a change shows up at the record that caused it.
        EXPECT_EQ(1, stall.GetStallItems()[0].m_nCount);
        EXPECT_EQ(1, stall.GetStallItems()[1].m_bHidden);
        EXPECT_EQ(1000, bag.GetMoney());
        EXPECT_EQ(3, bag.GetSlotCount(0));
    }
    EXPECT_EQ("6 1 NoEnd", host.players[kOwner]) << "the name ends with the record";
    EXPECT_EQ(1, stall.GetViewItems()[0].m_bHidden) << "a goods record past the end is not read";
}

TEST_F(StallTest, OwnAndViewedStallFrames) {
    bag.SetSlot(0, kSellable, 12, 0);
    bag.SetSlot(1, kStack, 120, 0);
    Begin();
    Packet(PacketType::KELGP_G_TYPE_STALLPUTON, Zeros(4) + U32(700) + U16(12) + char(0) + char(0));
    Advance(500);  // past the fade
    Render();
    // The window's left edge is at 800 - 247 = 553 and its top at 57, as 115 / 2 rounds down. This
    // samples (558, 97) on the background, and the next check (600, 324) in the slot.
    EXPECT_EQ(uitest::kGrey, Pixel(800 - 247 + 5, (600 - 485) / 2 + 40));
    EXPECT_EQ(uitest::kRed, Pixel(800 - 247 + 27 + 20, (600 - 485) / 2 + 257 + 10)) << "the stall's first slot";
    ektest::DumpFrame(*frame(), "StallOwn");
    // The own stall has to end first, because a running one makes QueryStall refuse.
    Click(stall.m_pPutOnDlg, kStallOutId);
    Packet(PacketType::KELGP_G_TYPE_STALLOVER, U32(kOwnId));

    ASSERT_TRUE(stall.QueryStall(kOwner));
    Packet(PacketType::KELGP_G_TYPE_STALLCONTENTS, Zeros(8) + char(1) + Zeros(3) + Goods(kSellable, 40, 3, 0, 7));
    Advance(500);
    Render();
    // Here the left edge is at 558 and the top at 157, so the samples lie at (563, 197) and (604,
    // 228).
    EXPECT_EQ(uitest::kBlue, Pixel(800 - 242 + 5, (600 - 286) / 2 + 40));
    EXPECT_EQ(uitest::kRed, Pixel(800 - 242 + 26 + 20, (600 - 286) / 2 + 61 + 10)) << "the viewed stall's slot";
    ektest::DumpFrame(*frame(), "StallView");
}

}  // namespace
