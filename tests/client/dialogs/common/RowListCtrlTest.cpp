// The row list: rows found by key under the pointer (after deletes too),
// the press, drag and release selection and a right press refused while
// the left is held, the stable sorts by text and by number, the bars
// only on rows in view, and the wrapping label of the invitation box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/RowListCtrl.h"
#include "client/dialogs/common/WrapLabel.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/core/wsInput.h"

namespace {

using namespace uitest;

class RowListCtrlTest : public ControlFixture {
protected:
    // Two columns (a text and a number) in a 180 x 90 list at (110, 110):
    // three rows of 30 in view.
    void SetUp() override {
        ControlFixture::SetUp();
        list = dlg->TCreateControl<RowListCtrl>("Team", 10, 10, 180, 90, 274);
        ASSERT_NE(nullptr, list);
        list->SetColumns({{wsCellItem::kText, 100, 12, 0xFFFF}, {wsCellItem::kText, 80, 12, 0xFFFF}});
        list->SetRowHeight(30);
    }
    void AddRow(int key, const std::string& text = "", int number = 0) {
        RowListCtrl::Row* row = list->GetOrCreateRow(key);
        ASSERT_NE(nullptr, row);
        row->Cell(0)->SetText(text.c_str());
        row->Cell(1)->SetUserValue(number);
    }
    std::vector<int> Order() const {
        std::vector<int> keys;
        for (int i = 0; i < list->GetRowCount(); ++i) keys.push_back(list->KeyAt(i));
        return keys;
    }
    int At(uint32_t code, int y, int x = 50) { return Mouse(code, 110 + x, 110 + y); }
    // The control's own answer, without the dialog around it.
    int Direct(uint32_t code, int y, int x = 50) {
        return list->OnEvent(code, uint32_t(110 + x) | uint32_t(110 + y) << 16, 0);
    }

    RowListCtrl* list = nullptr;
};

TEST_F(RowListCtrlTest, ThePointFindsTheRowAtItsDisplayPositionAfterADeleteToo) {
    for (int key : {7, 3, 9}) AddRow(key);
    EXPECT_EQ(7, list->RowAtY(0));
    EXPECT_EQ(3, list->RowAtY(35));
    EXPECT_EQ(-1, list->RowAtY(95)) << "past the rows";
    EXPECT_EQ(list->FindRow(7), list->GetOrCreateRow(7)) << "an existing key keeps its row";
    list->DeleteRow(3);
    EXPECT_EQ(9, list->RowAtY(35));
    list->DeleteRow(42);
    EXPECT_EQ((std::vector<int>{7, 9}), Order()) << "an unknown key changes nothing";
    list->m_nFirstRow = 1;
    EXPECT_EQ(9, list->RowAtY(0));
    list->SetRowHeight(0);
    EXPECT_EQ(-1, list->RowAtY(0));
}

TEST_F(RowListCtrlTest, PressDragAndReleaseSelectTheLastRowAndTheRightWaitsForTheLeft) {
    for (int key : {7, 3, 9}) AddRow(key);
    EXPECT_EQ(1, Direct(kLButtonDown, 15));
    EXPECT_EQ(7, list->m_nPressed);
    EXPECT_EQ(0, Direct(kRButtonDown, 45)) << "the left button is held";
    EXPECT_EQ(-1, list->m_nRightSelected);
    EXPECT_EQ(1, Direct(kLButtonDrag, 45));
    log.clear();
    EXPECT_EQ(1, Direct(kLButtonUp, 45));
    EXPECT_EQ(3, list->m_nSelected);
    EXPECT_EQ(std::vector<int>{RowListCtrl::kNotifyClick}, log.codes());
    EXPECT_EQ(0, Direct(kLButtonUp, 45)) << "no press to end";

    // Dragged out of the control, the release selects nothing.
    At(kLButtonDown, 15);
    At(kLButtonDrag, 200);
    EXPECT_EQ(1, Direct(kLButtonUp, 200));
    EXPECT_EQ(-1, list->m_nSelected);
    EXPECT_EQ(0, Direct(kLButtonDown, 200)) << "outside the control";

    // The right button, alone, selects its own way.
    EXPECT_EQ(1, Direct(kRButtonDown, 75));
    EXPECT_EQ(1, Direct(kRButtonUp, 75));
    EXPECT_EQ(9, list->m_nRightSelected);
    EXPECT_EQ(-1, list->m_nSelected);
}

TEST_F(RowListCtrlTest, SortsAreStableInBothDirections) {
    const struct {
        int key;
        const char* text;
        int number;
    } rows[] = {{1, "b", 5}, {2, "a", -3}, {3, "b", 5}, {4, "\xB0\xA1", 0}, {5, "a", 2000000000}};
    for (const auto& r : rows) AddRow(r.key, r.text, r.number);
    list->SortByText(0, true);
    // Bytes as unsigned values: the double-byte text comes last.
    EXPECT_EQ((std::vector<int>{2, 5, 1, 3, 4}), Order());
    list->SortByText(0, true);
    EXPECT_EQ((std::vector<int>{2, 5, 1, 3, 4}), Order()) << "sorting again changes nothing";
    list->SortByText(0, false);
    EXPECT_EQ((std::vector<int>{4, 1, 3, 2, 5}), Order()) << "equal texts keep their order";
    list->SortByNumber(1, true);
    EXPECT_EQ((std::vector<int>{2, 4, 1, 3, 5}), Order());
    list->SortByNumber(1, false);
    EXPECT_EQ((std::vector<int>{5, 1, 3, 4, 2}), Order());
    EXPECT_EQ(5, list->RowAtY(0)) << "the keys follow their rows";
}

TEST_F(RowListCtrlTest, TheSelectedBarDrawsOnlyUnderARowInView) {
    for (int key : {7, 3, 9, 4}) AddRow(key);
    list->SetFrameImages(nullptr, nullptr, Image("bar", 180, 30, kBlue).c_str());
    ASSERT_GE(list->m_Bars.selected, 0);
    At(kLButtonDown, 15);
    At(kLButtonUp, 15);
    ASSERT_EQ(7, list->m_nSelected);
    Mouse(kMouseMoved, 500, 500);
    Settle();
    EXPECT_EQ(kBlue, Pixel(115, 115));
    ekRect r;
    list->m_nFirstRow = 1;
    EXPECT_FALSE(list->GetRowRect(7, &r));
    ASSERT_TRUE(list->GetRowRect(4, &r));
    EXPECT_EQ(60, r.top);
    Settle();
    for (int y : {115, 145, 175}) EXPECT_NE(kBlue, Pixel(115, y)) << y;
    EXPECT_EQ(7, list->m_nSelected) << "still selected, only out of view";
    // A deleted row's selection goes at the next draw.
    list->DeleteRow(7);
    Settle();
    EXPECT_EQ(-1, list->m_nSelected);
}

// The wrapping label's lines: double-byte characters kept whole, runs of
// letters and digits moved or split, the text's end never passed.
TEST(WrapLabelTest, LinesKeepCharactersWholeAndAlwaysEnd) {
    std::string gbk;
    for (int i = 0; i < 15; ++i) gbk += "\xB0\xA1";
    const struct {
        const char* what;
        std::string text;
        int chars;
        std::vector<std::string> lines;
    } cases[] = {
        {"twelve double-byte characters on a 23-character line", gbk, 23,
         {gbk.substr(0, 24), gbk.substr(24)}},
        {"a run that would not end moves on", "ab cdefghij", 8, {"ab ", "cdefghij"}},
        {"a run longer than a line is split", "abcdefghijklmnop", 5, {"abcde", "fghij", "klmnop"}},
        {"a last lead byte stands alone", "ab\xB0", 10, {"ab\xB0"}},
        {"a lead byte ending a run stays with its trail", "ab\xB0\xA1", 10, {"ab\xB0\xA1"}},
        {"below one counts as one", "abc", 0, {"a", "bc"}},
        {"nothing", "", 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lines, WrapGbkLines(c.text.c_str(), c.text.size(), c.chars));
    }

    WrapLabel label;
    label.SetText(nullptr);
    EXPECT_TRUE(label.m_vecLines.empty());
    label.SetLineChars(0);
    label.SetText("abc");
    EXPECT_EQ(1, label.m_nLineChars);
    EXPECT_EQ((std::vector<std::string>{"a", "bc"}), label.m_vecLines);
    label.SetWrap(0);
    label.SetText("longer text");
    EXPECT_EQ("longer text", label.m_vecLines.back()) << "unwrapped: one more line";
    EXPECT_EQ(11, label.m_nLongestText);
}

}  // namespace
