// The menu dialog and its item buttons: the background made for the item
// count, the item layout, the items' reports and the report on
// deactivation.
#include <gtest/gtest.h>

#include "tests/support/ui/UiFixture.h"
#include "ui/controls/wsMenuButton.h"
#include "ui/dialogs/wsMenuDlg.h"

namespace {

using namespace uitest;

// Checks the menu dialog through the rectangles of its items, the pixels it draws and the notes it
// sends. MakeMenu gives the menu its images, layout and spacing first and adds the items after, so
// each item is placed with those values. The menu's listener is the fixture's log, where every
// mouse step or loss of activation shows up as a code with an item id. Focus is kept in the global
// g_pFocusCtrl, which the tests read beside the log. Box turns a rectangle into a vector so that
// gtest can compare it and print it.
std::vector<int> Box(const ekRect& r) { return {r.left, r.top, r.right, r.bottom}; }

class MenuDlgTest : public UiFixture {
protected:
    // A 123-pixel-wide menu at (100, 100) with items 107 x 18 at (8, 3),
    // 5 apart, over a red top, green middle and blue bottom image.
    wsMenuDlg* MakeMenu(int items) {
        auto* menu = OpenDialog<wsMenuDlg>(100, 100, 123, 10, "MainMenu");
        EXPECT_NE(nullptr, menu);
        menu->m_pListener = &log;
        EXPECT_EQ(1, menu->SetBackImages(Image("up", 123, 10, kRed).c_str(), Image("mid", 123, 23, kGreen).c_str(),
                                         Image("down", 123, 10, kBlue).c_str()));
        menu->SetItemLayout(8, 3, 107, 18);
        menu->SetItemSpacing(5);
        for (int i = 0; i < items; ++i)
            EXPECT_EQ(i + 1, menu->AddItem(("item" + std::to_string(i)).c_str(), i + 1));
        return menu;
    }
    NotifyLog log;
};

TEST_F(MenuDlgTest, TheBackgroundHasTopAndBottomForTheEndsAndAMiddleForEachItemBetween) {
    // A colour that must not appear has the empty rectangle. One item gets a single middle image
    // and no caps; with two the caps meet at 110; with five, three items lie between the ends and
    // give 3 x 23 = 69 rows of green, from 110 to 179.
    const struct {
        int items;
        ekRect red, green, blue;
    } cases[] = {
        {1, {0, 0, 0, 0}, {100, 100, 101, 123}, {0, 0, 0, 0}},
        {2, {100, 100, 101, 110}, {0, 0, 0, 0}, {100, 110, 101, 120}},
        {5, {100, 100, 101, 110}, {100, 110, 101, 179}, {100, 179, 101, 189}},
    };
    for (const auto& c : cases) {
        wsMenuDlg* menu = MakeMenu(c.items);
        Render(wsDialogBase::kFadeMs + 1);
        const ekRect column{100, 90, 101, 300};  // left of the items
        for (const auto& [colour, want] :
             {std::pair<uint16_t, ekRect>{kRed, c.red}, {kGreen, c.green}, {kBlue, c.blue}}) {
            const ekRect got = Bounds(column, colour);
            EXPECT_EQ(want.top, got.top) << c.items << " items, colour " << colour;
            EXPECT_EQ(want.bottom, got.bottom) << c.items << " items, colour " << colour;
        }
        mgr().TDestroyWindow(menu);
    }
}

TEST_F(MenuDlgTest, ItemsStackAtTheSpacingAndTheMenuGrowsToHoldThem) {
    wsMenuDlg* menu = MakeMenu(3);
    // Three items take 3 + 3 x (18 + 5) = 72: the top offset, then a height and a spacing for
    // each. A fourth adds 23 more, which gives the 95 below.
    EXPECT_EQ(72, menu->Height());
    for (int i = 0; i < 3; ++i) {
        wsControl* item = menu->GetControl(i + 1);
        ASSERT_NE(nullptr, dynamic_cast<wsMenuButton*>(item));
        EXPECT_EQ((std::vector<int>{108, 103 + 23 * i, 215, 121 + 23 * i}), Box(item->m_tWndRect));
        EXPECT_EQ(1, static_cast<wsButton*>(item)->m_bShowCaption);
    }
    const int automatic = menu->AddItem("more", -1);
    EXPECT_GE(automatic, int(wsDialogBase::kFirstAutoId));
    EXPECT_EQ(95, menu->Height());
    // An id of 0 is refused with a return of 0, and the count stays at four.
    EXPECT_EQ(0, menu->AddItem("bad", 0));
    EXPECT_EQ(4, menu->GetControlCount());

    EXPECT_EQ(1, menu->RemoveAllItems());
    EXPECT_EQ(0, menu->GetControlCount());
    // Removing the items does not shrink the menu; it keeps the height it had grown to.
    EXPECT_EQ(95, menu->Height());

    // A menu without a width keeps its height; its items take the middle
    // image's size.
    auto* narrow = OpenDialog<wsMenuDlg>(300, 100, 0, 0, "SubMenu");
    narrow->SetBackImages(nullptr, Image("mid2", 60, 19, kGreen).c_str(), nullptr);
    narrow->AddItem("a", 1);
    narrow->AddItem("b", 2);
    EXPECT_EQ(0, narrow->Height());
    EXPECT_EQ(19, narrow->GetControl(2)->m_tWndRect.top - 100);
    EXPECT_EQ(60, narrow->GetControl(2)->Width());
}

TEST_F(MenuDlgTest, ItemsReportEnterLeaveAndClickAndAReleaseOutsideReportsNothing) {
    wsMenuDlg* menu = MakeMenu(2);
    const std::string n = Image("n", 107, 18, kGrey), h = Image("h", 107, 18, kYellow);
    EXPECT_EQ(1, menu->SetItemImages(1, n.c_str(), h.c_str(), nullptr));
    EXPECT_EQ(0, menu->SetItemImages(7, n.c_str(), h.c_str(), nullptr));
    menu->SetItemTip(1, "tip");
    menu->SetItemTip(7, "none");
    EXPECT_STREQ("tip", menu->GetControl(1)->GetTipText());

    // The items cover rows 103 to 121 and 126 to 144, so the second move goes straight from one to
    // the other and the leave comes before the new enter.
    Move(150, 110);
    Move(150, 130);
    EXPECT_EQ((std::vector<int>{wsMenuButton::kNotifyEnter, wsMenuButton::kNotifyLeave, wsMenuButton::kNotifyEnter}),
              log.codes());
    EXPECT_EQ(1, log.notes[0].id);
    EXPECT_EQ(2, log.notes[2].id);

    log.clear();
    Click(150, 110);
    EXPECT_EQ(std::vector<int>{wsMenuButton::kNotifyClick}, log.codes());
    EXPECT_EQ(1, log.notes[0].id);
    EXPECT_EQ(nullptr, g_pFocusCtrl);

    // Pressed, the item shows its hover image; dragged off it, it lets go.
    log.clear();
    auto* item = static_cast<wsMenuButton*>(menu->GetControl(1));
    Mouse(kLButtonDown, 150, 110);
    EXPECT_EQ(item, g_pFocusCtrl);
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_EQ(kYellow, Pixel(110, 105));
    EXPECT_EQ(1, Mouse(kLButtonDrag, 400, 400));
    // Dragging off the item does not end the press; the state stays 1 until the button is
    // released.
    EXPECT_EQ(1, item->m_nPressState);
    Mouse(kLButtonUp, 400, 400);
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(0, item->m_nPressState);
}

TEST_F(MenuDlgTest, DeactivationRemembersTheFocusedItemAndReports16) {
    wsMenuDlg* menu = MakeMenu(2);
    wsControl* item = menu->GetControl(2);
    menu->SetFocusCtrl(item);
    ASSERT_EQ(item, g_pFocusCtrl);
    OpenDialog(400, 300, 50, 50, "other");
    EXPECT_EQ(nullptr, g_pFocusCtrl);
    EXPECT_EQ(0, item->m_bFocus);
    EXPECT_EQ(item, menu->m_pLastFocus);
    ASSERT_EQ(std::vector<int>{wsMenuDlg::kNotifyDeactivated}, log.codes());
    EXPECT_EQ(0, log.notes[0].id);
    EXPECT_EQ(nullptr, log.notes[0].ctrl);
    EXPECT_EQ(menu, log.notes[0].dialog);

    // Activated again, the item gets the focus back and nothing is sent.
    log.clear();
    // Row 101 lies above the first item, which starts at 103, so the click activates the menu
    // without clicking an item.
    Click(110, 101);
    EXPECT_EQ(item, g_pFocusCtrl);
    EXPECT_TRUE(log.codes().empty());
    // The focus is global, so the item is told and the pointer cleared before the test ends.
    g_pFocusCtrl->SetFocus(0);
    g_pFocusCtrl = nullptr;
}

}  // namespace
