// The pop-up menu: rows of shown items, what hovering and clicking them
// does in either style, and where it opens.
#include <gtest/gtest.h>

#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/wsPopupMenu.h"

namespace {

using namespace uitest;

// Checks the pop-up menu's rows in both styles: which item sits in which row, how hovering and
// pressing change its look, and what a click reports. MakeMenu creates the rows first and then
// fills them, as SetItem works on rows that exist. Each item has a colour for its normal look,
// with yellow for hover and white for pressed, so a pixel shows both the item and its state. Calls
// name items by index from 0, while reports carry the item's id.
class PopupMenuTest : public UiFixture {
protected:
    // A 100 x 80 menu at (200, 200) with three rows of 20 from (5, 10),
    // ids 11, 12, 13, each row in its own colour.
    wsPopupMenu* MakeMenu(int style = wsPopupMenu::kStyleOwnImages) {
        auto* menu = OpenDialog<wsPopupMenu>(200, 200, 100, 80, "PlayerMenu");
        EXPECT_NE(nullptr, menu);
        menu->m_pListener = &log;
        const ekRect row{5, 10, 95, 30};
        EXPECT_EQ(1, menu->CreateItems(style, 3, &row));
        const uint16_t colours[3] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            const std::string n = "row" + std::to_string(i);
            menu->SetItem(i, 11 + i, Image(n, 95, 20, colours[i]).c_str(), Image(n + "h", 95, 20, kYellow).c_str(),
                          Image(n + "p", 95, 20, kWhite).c_str(), nullptr, 0);
        }
        return menu;
    }
    NotifyLog log;
};

TEST_F(PopupMenuTest, AHiddenItemGivesItsRowToTheItemsBelow) {
    wsPopupMenu* menu = MakeMenu();
    // The rows start at 210, 230 and 250. With item 1 hidden, item 2 moves up to 230 and the row
    // at 250 stays empty.
    menu->SetItemHidden(1, 1);
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_EQ(kRed, Pixel(210, 215));
    EXPECT_EQ(kBlue, Pixel(210, 235));
    EXPECT_EQ(kBlack, Pixel(210, 255));
    EXPECT_EQ(kBlack, Pixel(202, 215));  // left of the rows

    Move(210, 235);
    Render();
    EXPECT_EQ(kYellow, Pixel(210, 235));
    EXPECT_EQ(kRed, Pixel(210, 215));
    Mouse(kLButtonDown, 210, 235);
    Render();
    EXPECT_EQ(kWhite, Pixel(210, 235));
    EXPECT_EQ(1, Mouse(kLButtonUp, 210, 235));
    ASSERT_EQ(std::vector<int>{wsPopupMenu::kNotifyClick}, log.codes());
    // The note carries the id, 11 + 2 = 13, while m_nLastClicked holds the index, 2. In this style
    // the click also hides the menu and puts the item back to normal.
    EXPECT_EQ(13, log.notes[0].id);
    EXPECT_EQ(2, menu->m_nLastClicked);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_EQ(wsPopupItem::kNormal, menu->GetItem(2)->state);

    // Shown again, nothing is lit; the second item back takes its row.
    menu->SetItemHidden(1, 0);
    menu->ShowMenu(1);
    EXPECT_EQ(wsPopupItem::kNormal, menu->GetItem(0)->state);
    EXPECT_EQ(1, menu->ItemAt(210, 235));
    EXPECT_EQ(2, menu->ItemAt(210, 255));
}

TEST_F(PopupMenuTest, ClicksOffTheRowsReportNothing) {
    wsPopupMenu* menu = MakeMenu();
    // Borders of 8 (top) and 6 (bottom): the rows now start 8 down.
    ASSERT_EQ(1, menu->SetBackImages(Image("top", 100, 8, kCyan).c_str(), Image("bottom", 100, 6, kMagenta).c_str()));
    // The height of the top image replaces the row offset of 10 given to CreateItems. The rows now
    // run from 208 to 268, and the bottom image follows them up to 274.
    EXPECT_EQ(8, menu->m_nItemTop);
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_EQ(kCyan, Pixel(250, 203));
    EXPECT_EQ(kRed, Pixel(250, 210));
    EXPECT_EQ(kMagenta, Pixel(250, 270));  // after the third row
    // The points are on the top border, left of the rows, on the bottom border, and below that
    // border but still within the menu's 80 rows. The menu takes each click, though it reports
    // none.
    for (const auto& [x, y] : {std::pair<int, int>{250, 203}, {202, 215}, {250, 270}, {250, 279}}) {
        EXPECT_EQ(1, Click(x, y)) << x << ", " << y;
        EXPECT_TRUE(log.codes().empty()) << x << ", " << y;
    }
    EXPECT_TRUE(menu->IsVisible());
    // Outside the menu it takes nothing, and no press lights a row.
    EXPECT_EQ(0, menu->OnEvent(kLButtonDown, wsPackPoint(350, 215), 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wsPopupItem::kNormal, menu->GetItem(i)->state);
    EXPECT_EQ(0, menu->HitTest(300, 215));
    EXPECT_EQ(1, menu->HitTest(299, 279));
}

TEST_F(PopupMenuTest, SharedOverlaysLightAndPressTheRows) {
    wsPopupMenu* menu = MakeMenu(wsPopupMenu::kStyleOverlay);
    menu->m_nHighlightImage = mgr().LoadImage(Image("hl", 95, 20, kGrey).c_str(), nullptr);
    menu->m_nPressImage = mgr().LoadImage(Image("press", 95, 20, kMagenta).c_str(), nullptr);
    Move(210, 235);
    Render(wsDialogBase::kFadeMs + 1);
    EXPECT_EQ(kBlack, Pixel(210, 215));  // the items' own images are not drawn
    EXPECT_EQ(kGrey, Pixel(210, 235));
    Mouse(kLButtonDown, 210, 255);
    Render();
    EXPECT_EQ(kMagenta, Pixel(210, 255));
    Mouse(kLButtonUp, 210, 255);
    // After the release the row under the cursor goes back to hover here, where the other style
    // resets it to normal.
    EXPECT_EQ(wsPopupItem::kHover, menu->GetItem(2)->state);
    EXPECT_EQ(13, log.notes.at(0).id);
}

TEST_F(PopupMenuTest, ItOpensInsideTheDesktopWithRoomAtTheBottom) {
    wsPopupMenu* menu = MakeMenu();
    // The left edge goes no further than 800 - 100 = 700 and the top no further than 600 - 80 - 60
    // = 460. A position at the limit is kept, and (701, 461), one past it both ways, is pulled
    // back by one.
    const struct {
        int x, y, left, top;
    } cases[] = {{10, 20, 10, 20}, {780, 590, 700, 460}, {650, 460, 650, 460}, {701, 461, 700, 460}};
    for (const auto& c : cases) {
        menu->PopupAt(c.x, c.y);
        EXPECT_EQ(c.left, menu->m_tWndRect.left) << c.x << ", " << c.y;
        EXPECT_EQ(c.top, menu->m_tWndRect.top) << c.x << ", " << c.y;
        EXPECT_EQ(100, menu->Width());
    }
}

TEST_F(PopupMenuTest, ItemsNamedOutsideTheMenuAreIgnored) {
    wsPopupMenu* menu = MakeMenu();
    menu->SetItem(3, 99, nullptr, nullptr, nullptr, nullptr, 0);
    menu->SetItem(-1, 99, nullptr, nullptr, nullptr, nullptr, 0);
    menu->SetItemHidden(5, 1);
    EXPECT_EQ(nullptr, menu->GetItem(3));
    ASSERT_EQ(3, menu->GetItemCount());
    EXPECT_EQ(11, menu->GetItem(0)->id);
    EXPECT_EQ(13, menu->GetItem(2)->id);

    const ekRect row{0, 0, 10, 10};
    // Style 0 is refused, but the call is not without effect: the three items made before are gone
    // and the style is 0.
    EXPECT_EQ(0, menu->CreateItems(0, 3, &row));
    EXPECT_EQ(0, menu->GetItemCount());
    EXPECT_EQ(0, menu->m_nStyle);
    Render(wsDialogBase::kFadeMs + 1);  // no style: nothing drawn
    EXPECT_EQ(kBlack, Pixel(210, 215));
    EXPECT_EQ(1, menu->CreateItems(1, 2, &row));
    // The new item's id equals its index; the 12 that the earlier second item had is not carried
    // over.
    EXPECT_EQ(1, menu->GetItem(1)->id);
}

}  // namespace
