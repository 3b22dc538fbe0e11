// The tab strip with its pages and the multi-state check box.
#include <gtest/gtest.h>

#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsCheckBox.h"
#include "ui/controls/wsTabCtrl.h"

namespace {

using namespace uitest;

// In absolute pixels the tabs run from x = 120, 180 and 240, each 60 wide, and from y = 115 to
// 135. The tests therefore use x = 125, 185 and 245 to hit tabs 0, 1 and 2.
class TabCheckTest : public ControlFixture {
protected:
    // A strip at (110, 110), 200 x 30, three 60 x 20 tabs from (10, 5):
    // normal red, selected green, pressed blue; tab i owns page control i.
    wsTabCtrl* MakeTabs() {
        auto* tabs = dlg->TCreateControl<wsTabCtrl>("tablib", 10, 10, 200, 30, 5);
        tabs->CreateTabs(3);
        // Chosen before LayoutTabs, which reads the layout to decide in which direction the tabs
        // are set out.
        tabs->SetLayout(wsTabCtrl::kLayoutRow, 0);
        tabs->LayoutTabs(10, 5, 60, 20);
        for (int i = 0; i < 3; ++i) {
            tabs->SetTabImages(i, Image("tn", 60, 20, kRed).c_str(), Image("ts", 60, 20, kGreen).c_str(),
                               Image("tp", 60, 20, kBlue).c_str(), nullptr);
            // The pages are small strips without tabs of their own; the tests only look at whether
            // they are visible.
            pages[i] = dlg->TCreateControl<wsTabCtrl>("page", 10 + 50 * i, 100, 10, 10);
            tabs->AddPageControl(i, pages[i]);
        }
        return tabs;
    }
    wsControl* pages[3] = {};
};

// A row steps x by the tab width (10, 70, 130) and a column steps y by the height, so tab 2 lands
// at 2 * 20 = 40. Under kLayoutFree neither LayoutTabs nor SetTabRect moves tab 0, whose x stays
// at the column's 0.
TEST_F(TabCheckTest, RowLayoutPutsTabsSideBySide) {
    wsTabCtrl* tabs = MakeTabs();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(10 + 60 * i, tabs->m_tabs[size_t(i)].x);
        EXPECT_EQ(5, tabs->m_tabs[size_t(i)].y);
    }
    tabs->SetLayout(wsTabCtrl::kLayoutColumn, 0);
    tabs->LayoutTabs(0, 0, 60, 20);
    EXPECT_EQ(40, tabs->m_tabs[2].y);
    EXPECT_EQ(0, tabs->m_tabs[2].x);
    tabs->SetLayout(wsTabCtrl::kLayoutFree, 0);
    tabs->LayoutTabs(99, 99, 1, 1);
    tabs->SetTabRect(0, 99, 99, 1, 1);
    EXPECT_EQ(0, tabs->m_tabs[0].x);
    // Asking for no tabs returns 0 and leaves the strip empty, after which even index 0 cannot be
    // selected.
    EXPECT_EQ(0, tabs->CreateTabs(0));
    EXPECT_EQ(0, tabs->GetTabCount());
    EXPECT_EQ(0, tabs->SelectTab(0));
}

// The press only marks the tab as pressed; selection, page change and report all wait for the
// release on it. SelectTab called from code switches the page in the same way but sends no report.
TEST_F(TabCheckTest, AClickSelectsATabShowsItsPageAndReportsOne) {
    wsTabCtrl* tabs = MakeTabs();
    EXPECT_EQ(1, tabs->SelectTab(0));
    EXPECT_TRUE(log.codes().empty());  // only clicks report
    EXPECT_EQ(1, pages[0]->IsVisible());
    EXPECT_EQ(0, pages[1]->IsVisible());
    Settle();
    EXPECT_EQ(kGreen, Pixel(125, 120));
    EXPECT_EQ(kRed, Pixel(185, 120));

    EXPECT_EQ(1, Mouse(kLButtonDown, 185, 120));
    EXPECT_EQ(tabs, g_pFocusCtrl);
    Render();
    EXPECT_EQ(kBlue, Pixel(185, 120));
    EXPECT_EQ(1, Mouse(kLButtonUp, 185, 120));
    EXPECT_EQ(std::vector<int>{wsTabCtrl::kNotifySelect}, log.codes());
    EXPECT_EQ(1, tabs->GetCurSel());
    EXPECT_EQ(0, pages[0]->IsVisible());
    EXPECT_EQ(1, pages[1]->IsVisible());
    Render();
    EXPECT_EQ(kRed, Pixel(125, 120));
    EXPECT_EQ(kGreen, Pixel(185, 120));

    // Pressing the selected tab does nothing; a release elsewhere leaves
    // the selection and the tab normal.
    EXPECT_EQ(0, tabs->OnEvent(kLButtonDown, wsPackPoint(185, 120), 0));
    // Tab 2 is pressed and the button released far outside the strip. The release is still
    // handled, because a press was pending, but it only sets the tab back to normal. These calls
    // go straight to the control, so the results are its own and not the dispatcher's.
    EXPECT_EQ(1, tabs->OnEvent(kLButtonDown, wsPackPoint(245, 120), 0));
    EXPECT_EQ(1, tabs->OnEvent(kLButtonUp, wsPackPoint(400, 300), 0));
    EXPECT_EQ(1, tabs->GetCurSel());
    EXPECT_EQ(wsTabCtrl::kTabNormal, tabs->m_tabs[2].state);
    EXPECT_EQ(0, tabs->OnEvent(kLButtonUp, wsPackPoint(245, 120), 0));  // nothing pressed
    EXPECT_EQ(1u, log.codes().size());

    // A hidden tab is neither drawn nor clickable; whole strip off and on.
    tabs->HideTab(2, 1);
    // Same point as the press above that returned 1; hiding the tab is all that changed.
    EXPECT_EQ(0, tabs->OnEvent(kLButtonDown, wsPackPoint(245, 120), 0));
    Render();
    EXPECT_EQ(kBlack, Pixel(245, 120));
    tabs->HideWithPages();
    EXPECT_EQ(0, tabs->IsVisible());
    EXPECT_EQ(0, pages[1]->IsVisible());
    tabs->ShowWithPage(0);
    EXPECT_EQ(1, tabs->IsVisible());
    EXPECT_EQ(1, pages[0]->IsVisible());
}

// Two kinds of nothing are told apart: a tab without a tip gives an empty string, no tab under the
// mouse gives null. The point at x = 300 is inside the strip (110 to 310) but just past tab 2,
// which ends at 300.
TEST_F(TabCheckTest, TheTipIsThatOfTheTabUnderTheMouse) {
    wsTabCtrl* tabs = MakeTabs();
    tabs->SetTabTipText(1, "second");
    EXPECT_EQ(nullptr, tabs->GetTipText());
    Move(185, 120);
    EXPECT_STREQ("second", tabs->GetTipText());
    Move(125, 120);
    EXPECT_STREQ("", tabs->GetTipText());
    Move(300, 125);
    EXPECT_EQ(nullptr, tabs->GetTipText());
    // A page control the dialog destroys is forgotten safely.
    dlg->RemoveCtrl(pages[1]);
    EXPECT_EQ(1, tabs->SelectTab(1));
}

// Each full click moves to the next state and wraps after the last: 0, 1, 2, 0, 1. Every click
// reports 1, whatever state it leads to. A double click reports its own code and keeps the state.
TEST_F(TabCheckTest, ACheckBoxCyclesItsStatesAndReportsClicks) {
    auto* box = dlg->TCreateControl<wsCheckBox>("check", 10, 10, 20, 20, 4);
    ASSERT_EQ(1, box->CreateStates(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(box->SetStateImages(i, Image("a" + std::to_string(i), 20, 20, uint16_t(0x0008 << i)).c_str(),
                                      Image("b", 20, 20, kRed).c_str()),
                  0);
    // Both calls fail with 0: index 3 is past the three states, and the second gives no image at
    // all.
    EXPECT_EQ(0, box->SetStateImages(3, "x", "y"));
    EXPECT_EQ(0, box->SetStateImages(0, nullptr, nullptr));

    EXPECT_EQ(0, box->OnEvent(kLButtonUp, wsPackPoint(115, 115), 0));  // no press before it
    const int states[] = {1, 2, 0, 1};
    for (int s : states) {
        EXPECT_EQ(1, Click(115, 115));
        EXPECT_EQ(s, box->GetState());
    }
    EXPECT_EQ(1, Mouse(kLButtonDblClk, 115, 115));
    EXPECT_EQ(1, box->GetState());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, wsCheckBox::kNotifyDoubleClick}), log.codes());
    // Outside the box (110 to 130) the double click is handled but not reported, so the count
    // stays at 5.
    EXPECT_EQ(1, box->OnEvent(kLButtonDblClk, wsPackPoint(300, 300), 0));
    EXPECT_EQ(5u, log.codes().size());

    // Not hovered: A. Hovered: B, with A's light added for states past 0.
    Settle();
    EXPECT_EQ(0x0010, Pixel(115, 115));
    Move(115, 115);
    Render();
    // State 1 has A = 0x0008 << 1 = 0x0010. Adding it to B's red equals a plain OR, as the two
    // share no bits.
    EXPECT_EQ(kRed | 0x0010, Pixel(115, 115));
    box->SetState(0);
    Render();
    EXPECT_EQ(kRed, Pixel(115, 115));
    // The mouse is still over the box, yet a disabled box shows A of its state, 0x0008 for state
    // 0, and refuses the press.
    box->Enable(0);
    Render();
    EXPECT_EQ(0x0008, Pixel(115, 115));
    EXPECT_EQ(0, box->OnEvent(kLButtonDown, wsPackPoint(115, 115), 0));
}

}  // namespace
