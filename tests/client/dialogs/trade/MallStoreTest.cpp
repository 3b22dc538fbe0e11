// The item mall against the test server: the page and buy requests byte
// for byte, the grid of a page, which goods select, the quantity box, the
// two currencies and the balance check before Pay.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "client/data/CPlayerBag.h"
#include "client/data/ItemTables.h"
#include "client/data/MallModels.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/common/UIQuantityBox.h"
#include "client/dialogs/trade/MallDialogs.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/trade/MallFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// The low byte goes first whatever the host's byte order, as the requests are compared byte for
// byte. U16(0x0102) gives the bytes 02 01.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// The low half goes first, so the four bytes run from lowest to highest: U32(1001), which is
// 0x03E9, gives E9 03 00 00.
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }

class MallStoreTest : public malltest::MallFixture {
protected:
    // The goods are bound to the loaded tables before the dialog gets them. The dialog is left
    // hidden, so a test can fill pages first and then watch what showing it sends.
    void SetUp() override {
        MallFixture::SetUp();
        goods.Bind(&tables);
        dlg = mgr().TCreateWindow<UIStore>("Store", 0, 130, 140, 540, 320);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&goods, &bag, &tooltip));
        dlg->SetLauncher(nullptr);
        mgr().ShowWindow(dlg, 0);
    }
    // The dialog goes first, while the goods, the bag and the base fixture's window manager it was
    // given still exist.
    void TearDown() override {
        dlg->Release();
        MallFixture::TearDown();
    }

    // A loaded page of n goods of the sample item at price, on sale.
    void Page(int currency, int category, int n, int32_t price = 10) {
        // An update that carries no goods makes the page exist, so the result of GetPage can be
        // used at once below.
        const unsigned char none[4] = {0, 0, 0, 0};
        // UpdateStoreBar takes the category before the currency, GetPage the currency before the
        // category. Both are plain ints here, so a swap would compile and fill the wrong page.
        goods.UpdateStoreBar(category, currency, none, sizeof none);
        std::vector<SMallGoods>& page = goods.GetPage(currency, category)->m_Goods;
        for (int i = 0; i < n; ++i) {
            SMallGoods g;
            // Only the ItemEntry part is assigned here; the price, second value and flag belong to
            // the goods and are set after it.
            static_cast<ItemEntry&>(g) = MakeItemEntry(kItem, 1, 0, tables.GetItemInfo(kItem));
            g.m_nPrice = price;
            // Twice the price, so that a test can tell the two price labels apart: 7 shows beside
            // 14.
            g.m_nSecondValue = price * 2;
            g.m_nFlag = 1;
            page.push_back(g);
        }
    }
    // The reference points into the page's vector, so it must not be kept across a ClearPage, a
    // ClearAll or further goods on that page.
    SMallGoods& Entry(int currency, int category, int index) {
        return goods.GetPage(currency, category)->m_Goods[size_t(index)];
    }
    // Showing the dialog may ask for a page. That request is taken off the record here, so a later
    // Requests() holds just what the test itself caused.
    void Open() {
        UIStore::Show(dlg, 1);
        Requests();
    }
    // This hands the notification straight to the dialog without a mouse event, so it also gets
    // through for a disabled button. ClickControl is used where the control's own reaction
    // matters.
    void Notify(int code, int id) { dlg->OnCtrlNotify(code, id, dlg->GetControl(id)); }
    void LeftClickCell(int cell) {
        // The notification carries no cell number. The dialog finds the cell in the grid's field,
        // which therefore has to be set first.
        dlg->m_pGrid->m_nSelected = cell;
        Notify(CellListCtrl::kNotifyClick, UIStore::kGridId);
    }
    // The right button has its own field, m_nRightSelected, so a right click leaves the left
    // selection as it was.
    void RightClickCell(int cell) {
        dlg->m_pGrid->m_nRightSelected = cell;
        Notify(CellListCtrl::kNotifyRightClick, UIStore::kGridId);
    }
    // The text is set and OK pressed, but whether the box closes is up to the dialog: it stays
    // open after a refused 0.
    void EnterQuantity(const char* text) {
        dlg->m_pQuantityBox->m_pEdit->SetText(text);
        ClickControl(dlg->m_pQuantityBox->m_pOk);
    }
    // Reading also clears, so a call returns the notices since the last one and a second call in a
    // row returns nothing. The texts are string keys such as STR_STORE_NO_MONEY.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& n : ShellUiFixture::Notices()) texts.push_back(n.first);
        ClearNotices();
        return texts;
    }
    // A label without lines reads as an empty string, so a cleared label can be compared with "".
    static std::string Text(wsLabel* label) {
        return label->m_vecLines.empty() ? std::string() : label->m_vecLines[0];
    }
    // The scroll bar's highest position; 0 means that the rows fit without scrolling.
    int Range() {
        wsSliderInfo info;
        dlg->m_pScroll->GetScrollInfo(&info);
        return info.max;
    }
    bool BoxShown() { return dlg->m_pQuantityBox->IsVisible() != 0; }

    // The dialog is given pointers to the goods and the bag, so they must live until TearDown has
    // released it.
    StoreBarData goods;
    CPlayerBag bag;
    UIStore* dlg = nullptr;
};

TEST_F(MallStoreTest, AShowStartsOnGoldAndAsksForTheFirstPageOnce) {
    UIStore::Show(dlg, 1);
    std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_MALLPAGE, sent[0].type);
    EXPECT_EQ(std::string(4, '\0') + std::string({0, 1}), sent[0].bytes);
    EXPECT_EQ(0, dlg->m_pGrid->m_matrix.GetCount());
    EXPECT_EQ(0, Range());

    // Silver and another tab, hidden and shown again: gold and tab 0.
    Page(UIStore::kSilver, 0, 1);
    // The gold box is notified while gold is current, and that switches to silver: a notification
    // from either box flips the currency.
    Notify(1, UIStore::kGoldBoxId);
    EXPECT_EQ(UIStore::kSilver, dlg->Currency());
    EXPECT_EQ(1, dlg->m_pSilverBox->GetState());
    dlg->m_pTab->SelectTab(3);
    Notify(1, UIStore::kTabId);
    // Silver's tab 3 was not loaded, so any request for it is dropped here and the next check sees
    // the second show alone.
    Requests();
    UIStore::Show(dlg, 0);
    UIStore::Show(dlg, 1);
    EXPECT_EQ(UIStore::kGold, dlg->Currency());
    EXPECT_EQ(0, dlg->Category());
    EXPECT_EQ(1, dlg->m_pGoldBox->GetState());
    EXPECT_EQ(0, dlg->m_pSilverBox->GetState());
    sent = Requests();
    ASSERT_EQ(1u, sent.size()) << "the page asked for before has not come";
    EXPECT_EQ(std::string(4, '\0') + std::string({0, 1}), sent[0].bytes);
}

// Rows are the goods divided by twelve, rounded up: 53 goods fill four rows and put 5 in a fifth.
// Five rows give a range of 1, so four are visible at once.
TEST_F(MallStoreTest, ThePageFillsRowsOfTwelve) {
    const struct {
        int entries, rows, range;
    } cases[] = {{12, 1, 0}, {13, 2, 0}, {53, 5, 1}};
    for (const auto& c : cases) {
        goods.ClearAll();
        Page(UIStore::kGold, 0, c.entries);
        Open();
        // After the first case the dialog is already open, so it is told that the page changed.
        // The category comes first here too.
        dlg->OnPageData(0, UIStore::kGold);
        EXPECT_EQ(c.rows, dlg->m_pGrid->m_matrix.GetRowCount()) << c.entries;
        EXPECT_EQ(12, dlg->m_pGrid->m_matrix.GetColumnCount()) << c.entries;
        EXPECT_EQ(c.range, Range()) << c.entries;
        // The last goods of the page must have an image, which fails if an incomplete last row is
        // left unfilled.
        EXPECT_NE(-1, dlg->m_pGrid->GetCell(c.entries - 1)->GetImage()) << c.entries;
        EXPECT_TRUE(Requests().empty()) << "a loaded page is not asked for";
    }
}

TEST_F(MallStoreTest, GoodsWithoutTheirItemNeverSelectAndGoodsOffSaleDo) {
    Page(UIStore::kGold, 0, 3);
    Entry(UIStore::kGold, 0, 1) = SMallGoods();  // the item table lacks it
    Entry(UIStore::kGold, 0, 2).m_nFlag = 0;     // off sale
    Open();
    EXPECT_NE(-1, dlg->m_pGrid->GetCell(0)->GetImage());
    EXPECT_EQ(-1, dlg->m_pGrid->GetCell(1)->GetImage());
    // Goods off sale look like an empty cell, yet below they still give a tip and can be selected.
    // Only goods without an item are refused.
    EXPECT_EQ(-1, dlg->m_pGrid->GetCell(2)->GetImage());

    EXPECT_EQ(nullptr, dlg->GetGoodsTip(UIStore::kGold, 0, 1));
    LeftClickCell(1);
    EXPECT_FALSE(BoxShown());
    RightClickCell(1);
    EXPECT_EQ(-1, dlg->m_nSelCategory);

    const char* tip = dlg->GetGoodsTip(UIStore::kGold, 0, 2);
    ASSERT_NE(nullptr, tip);
    EXPECT_NE(std::string::npos, std::string(tip).find("STR_STORE_ITEM_TIP"));
    RightClickCell(2);
    EXPECT_EQ(0, dlg->m_nSelCategory);
    EXPECT_EQ(2, dlg->m_nSelIndex);
}

TEST_F(MallStoreTest, ARightClickTakesAWholeStackWithoutTheBox) {
    Page(UIStore::kGold, 0, 2, 7);
    bag.SetGold(1000000);
    Open();
    RightClickCell(1);
    // The stack size is read from the table, so the expected count and total follow the sample
    // item.
    const int stack = tables.GetItemInfo(kItem)->stack;
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(stack, dlg->m_nSelCount);
    EXPECT_EQ(std::to_string(stack), Text(dlg->m_pQuantity));
    EXPECT_EQ("7", Text(dlg->m_pPrice));
    EXPECT_EQ("14", Text(dlg->m_pSecondPrice));
    EXPECT_EQ(std::to_string(7 * stack), Text(dlg->m_pTotal));
    // The grid keeps the cell marked while its goods are in the item box; letting them go resets
    // the mark to -1.
    EXPECT_EQ(1, dlg->m_pGrid->m_nRightSelected);
    EXPECT_NE(-1, dlg->m_pItemBox->GetBoxCell()->GetImage());
    // A right click on the item box lets it go.
    Notify(CellListCtrl::kNotifyRightClick, UIStore::kItemBoxId);
    EXPECT_EQ(-1, dlg->m_nSelCategory);
    EXPECT_EQ(-1, dlg->m_pGrid->m_nRightSelected);
    EXPECT_EQ(-1, dlg->m_pItemBox->GetBoxCell()->GetImage());
    EXPECT_EQ("", Text(dlg->m_pTotal));
}

TEST_F(MallStoreTest, TheQuantityBoxRefusesZeroAndGoodsThatWentMeanwhile) {
    Page(UIStore::kGold, 0, 2);
    Open();
    ClearNotices();
    LeftClickCell(1);
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(1, dlg->m_pQuantityBox->GetValue());
    EnterQuantity("0");
    EXPECT_TRUE(BoxShown());
    // A zero is refused with a notice and the box stays open for another try.
    EXPECT_EQ((std::vector<std::string>{"STR_STORE_IN_NUM"}), Texts());

    EnterQuantity("3");
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(3, dlg->m_nSelCount);
    EXPECT_EQ(-1, dlg->m_pGrid->m_nSelected);

    LeftClickCell(0);
    // The goods vanish while the box is open, so the dialog has to look them up again on OK
    // instead of relying on what the click found.
    goods.ClearPage(UIStore::kGold, 0);  // the server invalidated it
    EnterQuantity("4");
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ((std::vector<std::string>{"STR_STORE_NO_EXISTS"}), Texts());
}

TEST_F(MallStoreTest, TheCurrencyBoxesActAsOneToggle) {
    Page(UIStore::kGold, 0, 1);
    Page(UIStore::kSilver, 0, 1);
    Open();
    RightClickCell(0);
    // The gold box is already checked. The click changes that box by itself, so the dialog has to
    // set both boxes to match the new currency.
    ClickControl(dlg->m_pGoldBox);
    EXPECT_EQ(UIStore::kSilver, dlg->Currency());
    EXPECT_EQ(1, dlg->m_pCurrency->GetState());
    EXPECT_EQ(-1, dlg->m_nSelCategory) << "a switch clears the selection";
    ClickControl(dlg->m_pSilverBox);
    EXPECT_EQ(UIStore::kGold, dlg->Currency());
    EXPECT_EQ(1, dlg->m_pGoldBox->GetState());
    EXPECT_EQ(0, dlg->m_pSilverBox->GetState());
    // Both pages were loaded beforehand, so switching back and forth has nothing to ask for.
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MallStoreTest, PayNeedsABalanceCoveringQuantityTimesPrice) {
    Page(UIStore::kSilver, 3, 6, 25);
    Open();
    Notify(1, UIStore::kGoldBoxId);
    dlg->m_pTab->SelectTab(3);
    Notify(1, UIStore::kTabId);
    Requests();  // silver's first page, asked for on the switch
    ClearNotices();

    bag.SetSilver(99);
    // The dialog is already open, so the new balance is announced to it.
    bag.NotifySilverChanged();
    LeftClickCell(5);
    EnterQuantity("4");  // 100 silver
    EXPECT_EQ(0, dlg->m_pPay->m_bEnabled);
    // Pay is disabled, but the notification goes straight to the dialog, so this tests the
    // dialog's own balance check: 4 at 25 is 100, one more than the 99 held.
    Notify(1, UIStore::kPayId);
    EXPECT_EQ((std::vector<std::string>{"STR_STORE_NO_MONEY"}), Texts());
    EXPECT_EQ(5, dlg->m_nSelIndex) << "the selection stays";
    EXPECT_TRUE(Requests().empty());

    bag.SetSilver(100);
    bag.NotifySilverChanged();
    LeftClickCell(5);
    EnterQuantity("4");
    EXPECT_EQ(1, dlg->m_pPay->m_bEnabled);
    Notify(1, UIStore::kPayId);
    EXPECT_EQ(-1, dlg->m_nSelCategory) << "cleared before any answer";
    EXPECT_EQ(0, dlg->m_pPay->m_bEnabled);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_MALLBUY, sent[0].type);
    // Four zero bytes, the item, the count 4, cell 5, then tab 3 and 2 with silver chosen.
    EXPECT_EQ(U32(0) + U32(kItem) + U16(4) + U16(5) + std::string({3, 2}), sent[0].bytes);
    EXPECT_EQ(100, bag.GetSilver()) << "the server's answer changes the bag";
}

TEST_F(MallStoreTest, ACostPastThirtyTwoBitsIsNoBargain) {
    // 10000 at 300000 is 3000000000. Cut to a signed 32-bit number that would be -1294967296,
    // which a balance check would let through, so the total has to be computed wider.
    Page(UIStore::kGold, 0, 1, 300000);
    bag.SetGold(std::numeric_limits<int32_t>::max());
    Open();
    LeftClickCell(0);
    EnterQuantity("10000");
    EXPECT_EQ("3000000000", Text(dlg->m_pTotal));
    EXPECT_EQ(0, dlg->m_pPay->m_bEnabled);
    Notify(1, UIStore::kPayId);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MallStoreTest, PayWithoutASelectionAsksForOne) {
    Page(UIStore::kGold, 0, 1);
    Open();
    ClearNotices();
    Notify(1, UIStore::kPayId);
    EXPECT_EQ((std::vector<std::string>{"STR_STORE_SEL_ITEM"}), Texts());
    RightClickCell(0);
    // The selection is kept as category and index, which now point at nothing. Pay notices this,
    // asks for a new choice and drops the old one.
    goods.ClearAll();
    Notify(1, UIStore::kPayId);
    EXPECT_EQ((std::vector<std::string>{"STR_STORE_RESEL_ITEM"}), Texts());
    EXPECT_EQ(-1, dlg->m_nSelCategory);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MallStoreTest, TheFilledMallIsDrawn) {
    // Fifteen goods fill one row and put three in a second. The frame is dumped for viewing; the
    // test itself checks just that the dialog is shown.
    Page(UIStore::kGold, 0, 15, 12);
    bag.SetGold(500);
    bag.SetSilver(40);
    Open();
    RightClickCell(2);
    Render();
    ektest::DumpFrame(*frame(), "Mall");
    EXPECT_TRUE(dlg->IsVisible());
}

}  // namespace
