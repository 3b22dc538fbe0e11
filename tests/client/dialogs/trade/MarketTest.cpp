// The market against the test server: the buy and leave requests byte for
// byte, the showcases' rows and stock texts, the confirmation's name line,
// the checks before a purchase, the lists while open and the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/MallModels.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/trade/MallFixture.h"
#include "tests/support/FrameDump.h"
#include "tests/support/ui/RecordingFont.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// The two low bytes of kMarket differ, so a swapped byte order shows up in a comparison: it is
// sent as 02 01 00 00.
constexpr uint32_t kItem = 1001, kMarket = 0x0102;

// Low byte first, independent of the host, as in the packets compared below.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }

// The column picks the showcase and the slot the cell in it. The price has a default, so a list
// can leave it out: {0, 1, 4} is showcase 0, slot 1, four pieces at 100.
struct Goods {
    uint8_t column, slot;
    int32_t stock, price = 100;
};

// 0x42C8 / 0x42CA: {0, market, n, mode, 2 bytes, goods of 24 bytes}.
std::string List(uint32_t market, uint8_t mode, const std::vector<Goods>& goods) {
    // Twelve bytes of header. The number of goods has a single byte, so a list here must stay
    // below 256 entries. Mode 3 is used for a list that comes whole, mode 1 for the first part of
    // an update.
    std::string r = U32(0) + U32(market) + std::string({char(goods.size()), char(mode), 0, 0});
    for (const Goods& g : goods)
        r += U32(kItem) + U32(0) + U32(uint32_t(g.stock)) + U32(uint32_t(g.price)) + U32(0) +
             std::string({char(g.column), char(g.slot), 0, 0});
    return r;
}
// 0x42C9: {0, market, paid, count, column, slot, result}.
std::string Bought(uint32_t market, uint32_t paid, uint16_t count, uint8_t slot, uint8_t result) {
    // The result is 17 bytes long, and its column is written as 0 whichever showcase the goods
    // came from.
    return U32(0) + U32(market) + U32(paid) + U16(count) + std::string({0, char(slot), char(result)});
}

class MarketTest : public malltest::MallFixture {
protected:
    // The market is created hidden and no test shows it by hand: the list packet sent by Open()
    // has to do that.
    void SetUp() override {
        MallFixture::SetUp();
        bag.SetCapacity(40);
        goods.Bind(&tables, &tooltip, &player, &player);
        goods.BindBag(&bag);
        dlg = mgr().TCreateWindow<UIMarket>("Market", 0, 270, 147, 260, 305);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&bag, &goods, &client));
        mgr().ShowWindow(dlg, 0);
    }
    // Released first, while the bag, the goods and the client it was given still exist.
    void TearDown() override {
        dlg->Release();
        MallFixture::TearDown();
    }
    // The dialog must answer 1, meaning that it took the packet; the length comes from the string,
    // so embedded zero bytes are kept.
    void Packet(uint16_t type, const std::string& r) {
        EXPECT_EQ(1, dlg->OnPacket(type, reinterpret_cast<const uint8_t*>(r.data()), r.size()));
    }
    // Requests and notices caused by opening are dropped, so a test sees just its own. A failed
    // ASSERT here leaves this helper, not the calling test.
    void Open(const std::vector<Goods>& list) {
        Packet(PacketType::KELGP_G_TYPE_MARKETLIST, List(kMarket, 3, list));
        ASSERT_TRUE(dlg->IsVisible());
        Requests();
        ClearNotices();
    }
    // The cell is stored in the showcase grid before the notification, which names just the
    // control: its id is kShowcaseId plus the column.
    void Click(int column, int cell, bool right) {
        ItemGridCtrl* grid = dlg->m_pShowcases[column];
        (right ? grid->m_nRightSelected : grid->m_nSelected) = cell;
        dlg->OnCtrlNotify(right ? CellListCtrl::kNotifyRightClick : CellListCtrl::kNotifyClick,
                          UIMarket::kShowcaseId + column, grid);
    }
    // Reports a button of a child box to the market directly, as the box itself would, without a
    // mouse event.
    void Answer(wsDialogBase* box, int id) { dlg->OnDlgCommand(box, 0, id); }
    // Reading clears the notices, so a call returns those since the last one.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& n : ShellUiFixture::Notices()) texts.push_back(n.first);
        ClearNotices();
        return texts;
    }
    bool ConfirmShown() { return dlg->m_pConfirm->IsVisible() != 0; }

    CPlayerBag bag;
    SpecialMallGoods goods;
    UIMarket* dlg = nullptr;
};

TEST_F(MarketTest, ShowcasesHaveARowPerFiveAndShowTheStockBelowTenThousand) {
    std::vector<Goods> list;
    for (uint8_t s = 0; s < 10; ++s) list.push_back({0, s, s == 1 ? 10000 : 9999});
    Open(list);
    // The row count is the goods divided by five plus one, so a full last row is followed by an
    // empty one: 10 / 5 + 1 is 3, and an empty showcase still has 1.
    EXPECT_EQ(3, dlg->m_pShowcases[0]->m_matrix.GetRowCount());
    wsSliderInfo info;
    dlg->m_pScroll->GetScrollInfo(&info);
    EXPECT_EQ(2, info.max);
    EXPECT_EQ(1, dlg->ShowcaseRows(1)) << "an empty showcase has one row";
    EXPECT_EQ(std::string("9999"), dlg->m_pShowcases[0]->GetCell(0)->GetText());
    const char* none = dlg->m_pShowcases[0]->GetCell(1)->GetText();
    // A stock of 10000 or more shows no number; a null and an empty text both count as none.
    EXPECT_TRUE(!none || !*none);
}

TEST_F(MarketTest, TheNameLineIsCutOnACharacterAndCentred) {
    // The line is 16 bytes wide. Six letters leave ten over, half of which, five spaces, go in
    // front.
    EXPECT_EQ("     abcdef", UIMarket::NameLine("abcdef"));
    EXPECT_EQ("abcdefghijklmnop", UIMarket::NameLine("abcdefghijklmnopqrst"));
    // Fifteen letters and one two-byte character make 17 bytes. A cut at 16 would keep half of
    // that character, so the whole of it goes.
    const std::string cut = std::string(15, 'a') + "\xC4\xE3";
    EXPECT_EQ(std::string(15, 'a'), UIMarket::NameLine(cut)) << "never half a character";
}

TEST_F(MarketTest, ARightClickBuysTheWholeStockThroughTheConfirmation) {
    Open({{0, 0, 7, 30}, {2, 4, 3, 30}});
    bag.SetGold(500);
    Click(2, 4, true);
    ASSERT_TRUE(ConfirmShown());
    EXPECT_EQ("3", dlg->m_pConfirm->m_pQuantity->m_vecLines.empty() ? "" : dlg->m_pConfirm->m_pQuantity->m_vecLines[0]);
    Answer(dlg->m_pConfirm, UIMarketConfirm::kOkId);
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_MARKET, sent[0].type);
    // After the count 3 come showcase 2, slot 4 and the action 0 for buying; leaving sends 1 in
    // that place.
    EXPECT_EQ(U32(0) + U32(kMarket) + U32(kItem) + U32(3) + std::string({2, 4, 0}), sent[0].bytes);
    // Waiting: another click opens nothing.
    Click(0, 0, false);
    EXPECT_EQ((std::vector<std::string>{"STR_WAIT_TRADE_TIP"}), Texts());
    EXPECT_FALSE(dlg->m_QuantityBox.m_pWindow->IsVisible());
    // Three pieces at 30 cost 90. The gold falls by the amount in the answer, from 500 to 410, and
    // the waiting ends.
    Packet(PacketType::KELGP_G_TYPE_MARKETBUYRESULT, Bought(kMarket, 90, 3, 4, 0));
    EXPECT_EQ(410, bag.GetGold());
    EXPECT_EQ(0, dlg->m_bWaitBuy);
    // Hidden: the leave request, zeros but the market and the action.
    mgr().ShowWindow(dlg, 0);
    sent = Requests();
    ASSERT_EQ(1u, sent.size());
    // The ten zeros stand in place of the item (4 bytes), the count (4), the column and the slot.
    EXPECT_EQ(U32(0) + U32(kMarket) + std::string(10, '\0') + std::string(1, '\1'), sent[0].bytes);
}

TEST_F(MarketTest, ZeroReachesTheConfirmationAndOnePiecesPriceIsChecked) {
    Open({{0, 0, 9, 100}});
    bag.SetGold(150);
    Click(0, 0, false);
    ASSERT_TRUE(dlg->m_QuantityBox.m_pWindow->IsVisible());
    dlg->m_QuantityBox.m_pEdit->SetText("0");
    Answer(dlg->m_QuantityBox.m_pWindow, UISysModalQuantity::kOkId);
    ASSERT_TRUE(ConfirmShown());
    EXPECT_EQ(0, dlg->m_nBuyCount);
    // The purchase of zero is cancelled, so the one request counted at the end belongs to the
    // purchase of five.
    Answer(dlg->m_pConfirm, UIMarketConfirm::kCancelId);
    Click(0, 0, false);
    dlg->m_QuantityBox.m_pEdit->SetText("5");
    Answer(dlg->m_QuantityBox.m_pWindow, UISysModalQuantity::kOkId);
    Answer(dlg->m_pConfirm, UIMarketConfirm::kOkId);
    // Just one piece is checked here: 100 is within the 150 held, although five cost 500.
    EXPECT_EQ(1u, Requests().size()) << "5 at 100 with 150 gold passes: the server checks the total";
    EXPECT_TRUE(Texts().empty());
}

TEST_F(MarketTest, ListsWhileOpen) {
    Open({{0, 0, 9}});
    Click(0, 0, true);
    ASSERT_TRUE(ConfirmShown());
    // A first part of an update drops the purchase under way.
    Packet(PacketType::KELGP_G_TYPE_MARKETUPDATE, List(kMarket, 1, {{0, 1, 4}}));
    EXPECT_EQ((std::vector<std::string>{"STR_SM_UPDATE"}), Texts());
    EXPECT_FALSE(ConfirmShown());
    // A list for a closed market is ignored while it is open.
    Packet(PacketType::KELGP_G_TYPE_MARKETLIST, List(7, 3, {{1, 0, 4}}));
    // While a market is open, GetState gives its number, which must still be the old one and not
    // 7.
    EXPECT_EQ(int32_t(kMarket), goods.GetState());
    // This passes when the slot has no entry or an unused one; a used entry would mean that the
    // ignored list was stored.
    EXPECT_EQ(nullptr, goods.GetGoods(1, 0) && goods.GetGoods(1, 0)->m_bUsed ? goods.GetGoods(1, 0) : nullptr);
}

// A full bag (1) and missing money (3) leave the market open, while a system error (2) closes it.
// Each refusal must also end the waiting, or the next click in an open market would be turned
// away.
TEST_F(MarketTest, TheResultsRefusals) {
    const struct {
        uint8_t result;
        const char* key;
        bool open;
    } cases[] = {{1, "STR_NO_MORE_SPACE", true}, {2, "STR_SYS_ERR", false}, {3, "STR_NO_MORE_MONEY", true}};
    for (const auto& c : cases) {
        // The second case closes the market, so the third has to open it again.
        if (!dlg->IsVisible())
            Open({{0, 0, 9, 1}});
        // Nine pieces at 1 are affordable, so the purchase passes the dialog's own check and the
        // refusal comes from the packet alone.
        bag.SetGold(100);
        Click(0, 0, true);
        Answer(dlg->m_pConfirm, UIMarketConfirm::kOkId);
        Packet(PacketType::KELGP_G_TYPE_MARKETBUYRESULT, Bought(kMarket, 0, 0, 0, c.result));
        EXPECT_EQ((std::vector<std::string>{c.key}), Texts()) << int(c.result);
        EXPECT_EQ(c.open, dlg->IsVisible() != 0) << int(c.result);
        EXPECT_EQ(100, bag.GetGold());
    }
}

TEST_F(MarketTest, TabTextsStandDownwardsInTheirColours) {
    ektest::RecordingFont font;
    // Four bytes but three glyphs: the two-byte character in the middle must be drawn whole, not
    // one byte below the other.
    DrawVerticalText(&font, "A\xC4\xE3z", 10, 20);
    ASSERT_EQ(3u, font.drawn.size());
    EXPECT_EQ("\xC4\xE3", font.drawn[1].text);
    EXPECT_EQ(20, font.drawn[0].y);
    Open({});
    dlg->m_pTab->SetTabText(0, "A");
    dlg->m_pTab->SetTabText(1, "B");
    // The colours are 16-bit, five, six and five bits for red, green and blue: the selected tab is
    // white, the other a middle grey.
    EXPECT_EQ(0xFFFF, dlg->m_pTab->TextColour(0)) << "selected";
    EXPECT_EQ(0x8410, dlg->m_pTab->TextColour(1));
}

TEST_F(MarketTest, TheFilledMarketIsDrawn) {
    std::vector<Goods> list;
    for (uint8_t s = 0; s < 7; ++s) list.push_back({0, s, 5 + s});
    Open(list);
    bag.SetGold(321);
    // The gold was set after the market had opened, so the shown amount is refreshed by hand
    // before drawing.
    dlg->RefreshMoney();
    Render();
    ektest::DumpFrame(*frame(), "Market");
    EXPECT_TRUE(dlg->IsVisible());
}

}  // namespace
