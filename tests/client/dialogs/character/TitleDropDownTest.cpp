// The title drop-down: its list's rows, wheel and clicks, and the window's
// Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/wsShowTitleDlg.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsTitleList.h"

namespace {

// Tests the drop-down by sending events straight to its list and, for Escape, to the window. SetUp
// makes the window, initialises it and only then takes the list from it, with a log as the
// listener that collects the list's notifications. The tests fill the list with numbered titles
// and aim at rows with Row, so an expected item follows from the first row shown plus the row
// clicked.
class TitleDropDownTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        bartest::WriteBarImages(dir());
        dlg = mgr().TCreateWindow<wsShowTitleDlg>("ShowTitleDlgWnd", 0, 110, 109, 174, 119);
        ASSERT_EQ(1, dlg->Init());
        dlg->m_pListener = &log;
        list = dlg->m_pList;
        mgr().ShowWindow(dlg, 1);
    }
    static std::vector<std::string> Items(int n) {
        std::vector<std::string> items;
        for (int i = 0; i < n; ++i)
            items.push_back("title " + std::to_string(i));
        return items;
    }
    // A point on the list's row (may lie below the items).
    uint32_t Row(int row) const {
        // Rows are 17 pixels high and the 5 keeps the point inside its row: row 2 gives 34 + 5 =
        // 39 below the list's top.
        return wsPackPoint(list->m_tWndRect.left + 10, list->m_tWndRect.top + 17 * row + 5);
    }

    uitest::NotifyLog log;
    wsShowTitleDlg* dlg = nullptr;
    wsTitleList* list = nullptr;
};

TEST_F(TitleDropDownTest, AnEmptyListDrawsNothingAndIgnoresClicks) {
    const ekRect firstRow{list->m_tWndRect.left, list->m_tWndRect.top, list->m_tWndRect.left + 140,
                          list->m_tWndRect.top + 17};
    Render(300);
    // With no white pixel in the strip Bounds gives a right edge of 0, which is how a row without
    // text is told from one with text.
    EXPECT_EQ(0, Bounds(firstRow, uitest::kWhite).right) << "no text";
    EXPECT_EQ(0, list->OnEvent(kLButtonDown, Row(0), 0));
    EXPECT_EQ(-1, list->m_nSelected);
    EXPECT_TRUE(log.notes.empty());
    list->SetItems(Items(2));
    Render(300);
    DumpFrame();
    EXPECT_NE(0, Bounds(firstRow, uitest::kWhite).right) << "the first row's text is drawn in white";
}

TEST_F(TitleDropDownTest, TheWheelScrollsTenItemsFromRowZeroToFour) {
    list->SetItems(Items(10));
    // One step moves one row, so eight steps run well past the limit of 4 and show that the list
    // stops there; the same holds upwards at 0.
    for (int i = 0; i < 8; ++i)
        list->OnEvent(kInputWheelDown, Row(0), 0);
    EXPECT_EQ(4, list->GetFirstRow());
    EXPECT_EQ(4, list->GetMaxFirstRow());
    for (int i = 0; i < 8; ++i)
        list->OnEvent(kInputWheelUp, Row(0), 0);
    EXPECT_EQ(0, list->GetFirstRow());
    // Set directly the first row goes up to the count, not past it.
    EXPECT_TRUE(list->SetFirstRow(10));
    EXPECT_FALSE(list->SetFirstRow(11));
    EXPECT_FALSE(list->SetFirstRow(-1));
    // A refused call leaves the row that was set before.
    EXPECT_EQ(10, list->GetFirstRow());
    list->SetItems({});
    EXPECT_EQ(0, list->GetMaxFirstRow());
    // An empty list refuses even row 0, the one it already reports.
    EXPECT_FALSE(list->SetFirstRow(0));
}

TEST_F(TitleDropDownTest, AClickSelectsTheItemUnderItAndBelowAShortListNothing) {
    list->SetItems(Items(10));
    // One step makes item 1 the first row, so a click on row 2 selects item 1 + 2 = 3.
    list->OnEvent(kInputWheelDown, Row(0), 0);
    EXPECT_EQ(1, list->OnEvent(kLButtonDown, Row(2), 0));
    EXPECT_EQ(3, list->m_nSelected);
    EXPECT_EQ("title 3", list->m_strSelected);
    ASSERT_EQ(1u, log.notes.size());
    EXPECT_EQ(wsTitleList::kNotifySelected, log.notes[0].code);
    EXPECT_EQ(list->m_nCtrlId, log.notes[0].id);

    log.notes.clear();
    // Two titles end long before row 4, so the click must return 0, notify nobody and leave no row
    // hovered.
    list->SetItems(Items(2));
    EXPECT_EQ(0, list->OnEvent(kLButtonDown, Row(4), 0));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(-1, list->m_nHoverRow);
}

TEST_F(TitleDropDownTest, EscapeHidesTheWindow) {
    ASSERT_TRUE(dlg->IsVisible());
    // The key goes directly to the window, so the test does not depend on which control has the
    // focus.
    dlg->OnEvent(wsKeyDown(kScanEscape), 0, 0);
    EXPECT_FALSE(dlg->IsVisible());
}

}  // namespace
