// The list box: the 200-item limit, clicks and keys with their reports,
// scrolling, and the highlighted rows.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsListBox.h"

namespace {

using namespace uitest;

// Fills a list with "item0", "item1" and so on, sends it mouse and key input, and compares the
// selection, the top index and the codes that reach the log. The log accumulates, so tests clear
// it between steps to see the reports of one action. Rows follow from y: (y - 110) / 14 is the
// visible row, and the top index is added to it once the list has scrolled.
class ListBoxTest : public ControlFixture {
protected:
    // At (110, 110), 150 x 56: four rows of 14 (size 12 + 2).
    wsListBox* MakeList(int items) {
        auto* list = dlg->TCreateControl<wsListBox>("list", 10, 10, 150, 56, 6);
        list->SetSize(150, 56);
        for (int i = 0; i < items; ++i)
            list->InsertItem(("item" + std::to_string(i)).c_str(), wsListBox::kAppend);
        return list;
    }
    // The owner hands the focus over directly: the list does not take it.
    void Focus(wsListBox* list) {
        g_pFocusCtrl = list;
        list->SetFocus(1);
    }
    void TearDown() override {
        // The pointer is cleared before the base teardown, so it does not carry this test's list
        // into the next one.
        g_pFocusCtrl = nullptr;
        ControlFixture::TearDown();
    }
};

TEST_F(ListBoxTest, ItHoldsAtMost200Items) {
    wsListBox* list = MakeList(0);
    EXPECT_EQ(14, list->GetItemHeight());
    EXPECT_EQ(4, list->GetVisibleRows());
    list->InsertItem("b", wsListBox::kAppend);
    list->InsertItem("a", 0);
    list->InsertItem("c", 150);  // past the end: appended
    // Empty and null texts are refused, and so are the indexes 201 and -1, which leaves the three
    // items "a", "b", "c".
    list->InsertItem("", 0);
    list->InsertItem(nullptr, 0);
    list->InsertItem("x", 201);
    list->InsertItem("x", -1);
    ASSERT_EQ(3, list->GetCount());
    EXPECT_EQ("a", list->m_vecItems[0]);
    EXPECT_EQ("c", list->m_vecItems[2]);
    // Adds 197 items to the three, which reaches the limit exactly; the next insertion is dropped.
    for (int i = 3; i < 200; ++i)
        list->InsertItem("more", wsListBox::kAppend);
    EXPECT_EQ(200, list->GetCount());
    list->InsertItem("201st", wsListBox::kAppend);
    EXPECT_EQ(200, list->GetCount());

    // Deleting an item above them moves neither the selection nor the top index: both keep their
    // numbers, so they now name the following items. An index past the end deletes nothing.
    list->SetCurSel(5);
    list->SetTopIndex(3);
    list->DeleteItem(0);
    list->DeleteItem(500);
    EXPECT_EQ(199, list->GetCount());
    EXPECT_EQ(5, list->GetCurSel());
    EXPECT_EQ(3, list->GetTopIndex());
    list->ResetContent();
    EXPECT_EQ(0, list->GetCount());
    // An emptied list has selection 0, not -1, so the selection alone does not show that an item
    // exists; the text is then empty.
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_STREQ("", list->GetCurSelText());
    list->SetItemHeight(0);
    EXPECT_EQ(14, list->GetItemHeight());
}

TEST_F(ListBoxTest, ClicksSelectRowsAndReportThenTheRawCode) {
    wsListBox* list = MakeList(3);
    // y is 17 below the list's top, and 17 / 14 gives row 1.
    EXPECT_EQ(1, Mouse(kLButtonDown, 120, 110 + 14 + 3));
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_STREQ("item1", list->GetCurSelText());
    EXPECT_EQ((std::vector<int>{wsListBox::kNotifySelect, int(kLButtonDown)}), log.codes());
    log.clear();
    // Row 3 is visible but has no item. The click is still taken and its raw code reported,
    // without a selection or a select code.
    EXPECT_EQ(1, Mouse(kLButtonDown, 120, 110 + 3 * 14 + 3));  // below the last item
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_EQ(std::vector<int>{int(kLButtonDown)}, log.codes());
    log.clear();
    // The double click moves the selection from 1 to 0, yet reports the double-click code in place
    // of the select code.
    EXPECT_EQ(1, Mouse(kLButtonDblClk, 120, 112));
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_EQ((std::vector<int>{wsListBox::kNotifyDoubleClick, int(kLButtonDblClk)}), log.codes());

    // With this flag a mere move selects the row under the mouse, but it is not taken and reports
    // nothing.
    list->m_bHoverSelect = 1;
    log.clear();
    EXPECT_EQ(0, Move(120, 110 + 2 * 14 + 1));
    EXPECT_EQ(2, list->GetCurSel());
    EXPECT_TRUE(log.codes().empty());
}

TEST_F(ListBoxTest, UpAndDownMoveTheSelectionAndScrollAtTheEdges) {
    wsListBox* list = MakeList(10);
    EXPECT_EQ(0, list->OnEvent(wsKeyPress(kScanDown), 0, 0));  // not focused
    Focus(list);
    // At either end the key is still taken, though nothing changes and nothing is reported.
    EXPECT_EQ(1, Key(wsKeyPress(kScanUp)));  // at the first item
    EXPECT_EQ(0, list->GetCurSel());
    // Row 3 is the last of the four in view, so moving to 4 scrolls the top to 1. The select code
    // comes before the scroll code.
    list->SetCurSel(3);
    EXPECT_EQ(1, Key(wsKeyPress(kScanDown)));
    EXPECT_EQ(4, list->GetCurSel());
    EXPECT_EQ(1, list->GetTopIndex());
    EXPECT_EQ((std::vector<int>{wsListBox::kNotifySelect, wsListBox::kNotifyScroll}), log.codes());
    log.clear();
    list->SetCurSel(9);
    EXPECT_EQ(1, Key(wsKeyPress(kScanDown)));  // at the last item
    EXPECT_TRUE(log.codes().empty());
    list->SetCurSel(1);
    EXPECT_EQ(1, Key(wsKeyPress(kScanUp)));
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_EQ(0, list->GetTopIndex());
    EXPECT_EQ((std::vector<int>{wsListBox::kNotifySelect, wsListBox::kNotifyScroll}), log.codes());
}

TEST_F(ListBoxTest, AClickGivesTheListItsArrowKeys) {
    wsListBox* list = MakeList(10);
    // Without the focus the key is not taken and the selection stays at 0.
    EXPECT_EQ(0, Key(wsKeyPress(kScanDown)));
    Mouse(kLButtonDown, 120, 110 + 14 + 3);
    Mouse(kLButtonUp, 120, 110 + 14 + 3);
    EXPECT_EQ(list, g_pFocusCtrl);
    log.clear();
    // Rows 1 and 2 are both in view, so each key reports a selection and no scroll.
    EXPECT_EQ(1, Key(wsKeyPress(kScanDown)));
    EXPECT_EQ(2, list->GetCurSel());
    EXPECT_EQ(1, Key(wsKeyPress(kScanUp)));
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_EQ((std::vector<int>{wsListBox::kNotifySelect, wsListBox::kNotifySelect}), log.codes());
    // Still no Tab stop: Tab from nothing finds no control to focus.
    dlg->SetFocusCtrl(nullptr);
    Key(wsKeyDown(0x0F));
    EXPECT_EQ(nullptr, g_pFocusCtrl);
}

TEST_F(ListBoxTest, TheTopIndexKeepsAPageInView) {
    wsListBox* list = MakeList(10);
    // Ten items with four rows leave 6 as the highest top, so 8 becomes 6. The indexes -1 and 11
    // are ignored and keep the 2 before them, while 10, equal to the count, is accepted and
    // limited to 6.
    const struct {
        int index, top;
    } steps[] = {{8, 6}, {2, 2}, {-1, 2}, {11, 2}, {10, 6}, {0, 0}};
    for (const auto& s : steps) {
        list->SetTopIndex(s.index);
        EXPECT_EQ(s.top, list->GetTopIndex()) << s.index;
    }
    // Three items do not fill the four rows, so the top stays 0.
    wsListBox* few = MakeList(3);
    few->SetTopIndex(2);
    EXPECT_EQ(0, few->GetTopIndex());
}

TEST_F(ListBoxTest, TheSelectedRowStandsOnTheHighlightAndTheHoveredOneIsLit) {
    wsListBox* list = MakeList(6);
    // A highlight one font size high: drawn 2 (12 - 12) + 4 below the row top.
    ASSERT_EQ(1, list->SetSelectImage(Image("hl", 150, 12, kBlue).c_str()));
    list->m_wSelectColor = kYellow;
    // With item 1 selected and also at the top, its highlight covers y 114 to 125 and item 2
    // begins at 124.
    list->SetCurSel(1);
    list->SetTopIndex(1);
    Settle();
    EXPECT_EQ(kBlue, Pixel(111, 110 + 4));
    EXPECT_EQ(kBlack, Pixel(111, 110 + 3));
    EXPECT_NE(0, Bounds({110, 110, 260, 124}, kYellow).right);  // "item1" in the selected colour
    EXPECT_NE(0, Bounds({110, 124, 260, 138}, kWhite).right);   // "item2" in the window's colour
    const ekRect ink = Bounds({110, 124, 260, 138}, kWhite);
    EXPECT_GE(ink.left, 116);
    EXPECT_GE(ink.top, 126);

    Move(200, 110 + 14 + 5);  // over "item2"
    Render();
    // 31 x 15 = 465, and shifting it right by 5 gives 14, a little under half of full blue.
    const uint16_t lit = 0x001F * 15 >> 5;  // blue at alpha 127
    EXPECT_EQ(lit, Pixel(111, 130));  // below the selected row's highlight
    // A highlight of the row above would cover y 142 to 153, so black here shows that "item3" is
    // not lit.
    EXPECT_EQ(kBlack, Pixel(111, 110 + 3 * 14 + 1));
}

}  // namespace
