// The account item bar against the test server: the detail and take-out
// requests, the rows and their scroll range, the remaining times and
// their colours, and the countdown while shown and hidden.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/data/ItemBars.h"
#include "client/dialogs/trade/AccountItemBar.h"
#include "client/shell/net/PacketTypes.h"
#include "tests/client/dialogs/trade/MallFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/wsSlider.h"
#include "ui/core/wsInput.h"
#include "ui/core/wsWndMgr.h"

namespace {

using testserver::Record;

// Low byte first, the order the records use, so 0x0102 becomes the bytes 02 01.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// Low half first, so 0x0A0B0C0D goes out as 0D 0C 0B 0A.
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }

// The two values that differ between the tests' entries. Fill gives every entry the same item,
// value 9 and count 3, which the tests below look for again.
struct Item {
    int32_t key;
    uint32_t seconds;
};

// Binds a real item table to a bar at a fixed place, with lists fed in as raw record bytes. A test
// calls Fill first and ShowBar after it, so the rows are there when the bar opens.
class AccountItemBarTest : public malltest::MallFixture {
protected:
    void SetUp() override {
        MallFixture::SetUp();
        items.Bind(&tables, &tooltip);
        dlg = mgr().TCreateWindow<UIAccountItemBar>("ABar", 0, 378, 95, 414, 409);
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, dlg->Init(&items, &client, &tooltip));
        Advance(1000);  // past any take-out of an earlier test
    }

    // The list record: {count, 2 bytes, entries {key, item, value, seconds, count, 2 bytes}}.
    void Fill(const std::vector<Item>& list) {
        // The header takes 4 bytes and each entry 20, so a list of two entries makes a record of
        // 44 bytes.
        std::string r = U16(uint16_t(list.size())) + std::string(2, '\0');
        for (const Item& i : list) r += U32(uint32_t(i.key)) + U32(kItem) + U32(9) + U32(i.seconds) + U16(3) + U16(0);
        items.LoadFromPacket(reinterpret_cast<const unsigned char*>(r.data()), r.size());
    }
    void ShowBar(int show) { mgr().ShowWindow(dlg, show); }
    AccountItemCell* Cell(int key) { return static_cast<AccountItemCell*>(dlg->m_pList->FindCell(key)); }
    // The slider's maximum is the highest top row that can be reached: 0 when all the entries fit,
    // 1 when one entry is left over.
    int Range() {
        wsSliderInfo info;
        dlg->m_pScroll->GetScrollInfo(&info);
        return info.max;
    }
    void Notify(int code) { dlg->OnCtrlNotify(code, UIAccountItemBar::kListId, dlg->m_pList); }
    // The middle of the row's cell on screen.
    int RowY(int row) const { return dlg->m_pList->m_tWndRect.top + 3 + 48 * row + 21; }

    CUIDataAccountItemBar items;
    UIAccountItemBar* dlg = nullptr;
};

TEST_F(AccountItemBarTest, EightEntriesScrollOneRowUntilOneExpires) {
    std::vector<Item> list;
    // Keys 1 to 7 get an hour and key 8 a single second, so one second of updating removes exactly
    // the last row.
    for (int k = 1; k <= 8; ++k) list.push_back({k, k == 8 ? 1u : 3600u});
    Fill(list);
    ShowBar(1);
    EXPECT_EQ(8, dlg->m_pList->Count());
    // Seven rows fit, so eight entries leave one step of scrolling.
    EXPECT_EQ(1, Range());
    dlg->OnCtrlNotify(wsSlider::kLineDown, UIAccountItemBar::kScrollId, dlg->m_pScroll);
    EXPECT_EQ(1, dlg->m_nScrollPos);
    EXPECT_EQ(1, dlg->m_pList->TopRow());
    // One second passes: key 8 goes from 1 to 0 and its entry is dropped, while the other seven go
    // on with 3599.
    dlg->Update(1000);
    EXPECT_EQ(7, dlg->m_pList->Count());
    EXPECT_EQ(nullptr, Cell(8));
    EXPECT_EQ(0, Range());
    // The bar had been scrolled to 1, a position that seven entries no longer allow, so it has to
    // be pulled back along with the range.
    EXPECT_EQ(0, dlg->m_nScrollPos);
    Render();
    EXPECT_EQ(7, dlg->m_pList->LastDrawn()) << "only the rows in view";
}

TEST_F(AccountItemBarTest, TheRemainingTimeInDaysHoursOrMinutes) {
    // The unit is chosen from whole minutes, rounded up. 1439 * 60 + 1 seconds become 1440 minutes
    // and count as a day, while one second less stays at 1439 minutes and is told in hours. Days
    // have a colour of their own; hours and minutes share the other.
    const struct {
        uint32_t seconds;
        const char* key;
        uint16_t colour;
    } cases[] = {
        {59, "STR_ACCOUNTITEM_TIP3", 0xF800},
        {3600, "STR_ACCOUNTITEM_TIP2", 0xF800},
        {1440 * 60, "STR_ACCOUNTITEM_TIP", 0x07E0},
        {1439 * 60 + 1, "STR_ACCOUNTITEM_TIP", 0x07E0},  // rounded up to a day
        {1439 * 60, "STR_ACCOUNTITEM_TIP2", 0xF800},
    };
    std::vector<Item> list;
    // Keys start at 1, so the case at index i is found again under key i + 1.
    for (int i = 0; i < int(std::size(cases)); ++i) list.push_back({i + 1, cases[i].seconds});
    Fill(list);
    ShowBar(1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        ASSERT_NE(nullptr, Cell(i + 1));
        EXPECT_EQ(cases[i].key, Cell(i + 1)->TimeText()) << cases[i].seconds;
        EXPECT_EQ(cases[i].colour, Cell(i + 1)->TimeColour()) << cases[i].seconds;
    }
    // The count of 3 comes from Fill and is shown in the cell's own text, apart from the remaining
    // time.
    EXPECT_NE(std::string::npos, std::string(Cell(1)->GetText()).find(" x3"));
}

// A null tooltip means that the details are not there yet. The test server sends none, so each
// call for a known key would ask again if the one-second limit did not hold it back.
TEST_F(AccountItemBarTest, AHoverAsksForTheDetailsAtMostOnceASecond) {
    Fill({{0x0A0B0C0D, 600}});
    ShowBar(1);
    // Throws away what was sent so far, so that only the requests made by the hovers are counted.
    Requests();
    EXPECT_EQ(nullptr, dlg->TooltipOf(0x0A0B0C0D));
    EXPECT_EQ(nullptr, dlg->TooltipOf(0x0A0B0C0D));
    Advance(1000);
    EXPECT_EQ(nullptr, dlg->TooltipOf(0x0A0B0C0D));
    EXPECT_EQ(nullptr, dlg->TooltipOf(77)) << "no entry: nothing asked";
    const std::vector<Record> sent = Requests();
    // The first hover asks, the second follows at once and is held back, and the third comes a
    // full second later and asks again. Key 77 adds nothing.
    ASSERT_EQ(2u, sent.size());
    for (const Record& r : sent) {
        EXPECT_EQ(PacketType::KELGP_C_TYPE_QUERYACCOUNTITEMDETAIL, r.type);
        EXPECT_EQ(U32(0) + U32(0x0A0B0C0D), r.bytes);
    }
}

// The second click comes 300 ms after the first and falls within the half second. By the third
// press 900 ms have gone by, so the time limit can no longer be what stops it; only the release
// off the list can.
TEST_F(AccountItemBarTest, ClicksTakeOutOnceInHalfASecondAndOnlyOnTheList) {
    Fill({{5, 600}, {6, 600}});
    ShowBar(1);
    Requests();
    const int x = dlg->m_pList->m_tWndRect.left + 100;
    Click(x, RowY(0));
    Advance(300);
    Click(x, RowY(1));
    // Pressed on a row, released off the list: no key, nothing sent.
    Advance(600);
    Mouse(kLButtonDown, x, RowY(1));
    Mouse(kLButtonDrag, 5, 5);
    Mouse(kLButtonUp, 5, 5);
    // The release at 5, 5 lies outside the list, so the key pressed on row 1 is replaced by -1.
    EXPECT_EQ(-1, dlg->m_pList->m_nClickedKey);
    const std::vector<Record> sent = Requests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(PacketType::KELGP_C_TYPE_ACCOUNTITEMTAKE, sent[0].type);
    // After the leading zero come the key, item, value and count just as the list record gave
    // them. Only key 5 from the first row is there.
    EXPECT_EQ(U32(0) + U32(5) + U32(kItem) + U32(9) + U16(3), sent[0].bytes);
}

// Ten minutes go by while the bar is hidden. The entry with 9 minutes is gone at the next show,
// and the one with 30 has 20 left, or 1200 seconds.
TEST_F(AccountItemBarTest, HiddenTimeIsTakenOffAtTheNextShow) {
    Fill({{1, 9 * 60}, {2, 30 * 60}});
    ShowBar(1);
    ShowBar(0);
    Advance(10 * 60 * 1000);
    ShowBar(1);
    EXPECT_EQ(nullptr, Cell(1)) << "expired while hidden";
    ASSERT_NE(nullptr, Cell(2));
    const TimedItemEntry* left = items.FindEntry(2);
    // Stops the test here when the entry is missing, since the next line reads through the
    // pointer.
    ASSERT_NE(nullptr, left);
    EXPECT_EQ(20u * 60u, left->m_nSecondsLeft);
}

TEST_F(AccountItemBarTest, TheBarIsDrawn) {
    // One entry each for minutes, hours and days, so the dumped frame shows all three forms of the
    // remaining time.
    Fill({{1, 59}, {2, 3600}, {3, 1440 * 60}});
    ShowBar(1);
    Render();
    ektest::DumpFrame(*frame(), "AccountItemBar");
    EXPECT_EQ(3, dlg->m_pList->LastDrawn());
}

}  // namespace
