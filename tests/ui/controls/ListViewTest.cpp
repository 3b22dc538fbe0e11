// The list view: rows shown and scrolled, clicks and their reports, cell
// tips, Ctrl+C of the selected row, and what each kind of cell draws.
#include <gtest/gtest.h>

#include "platform/window/HeldKeys.h"
#include "tests/support/window/FakeClipboard.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/controls/wsListView.h"

namespace {

using namespace uitest;

bool g_bCtrl = false;
bool CtrlOnly(uint8_t scan) { return g_bCtrl && scan == 0x1D; }

constexpr uint32_t kKeyC = wsKeyDown(0x2E);

class ListViewTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        g_bCtrl = false;
        m_previousHook = platform::SetHeldKeyHook(&CtrlOnly);
    }
    void TearDown() override {
        platform::SetHeldKeyHook(m_previousHook);
        ControlFixture::TearDown();
    }
    // At (110, 110), 300 x 210: a text column of 100 and two image
    // columns of 50, and rows "r0", "r1", ...
    wsListView* MakeList(int rows, int height = 210) {
        auto* list = dlg->TCreateControl<wsListView>("list", 10, 10, 300, height, 3);
        EXPECT_NE(nullptr, list);
        list->SetColumnCount(3);
        list->SetColumn(0, 100, wsListColumn::kText);
        list->SetColumn(1, 50, wsListColumn::kImage);
        list->SetColumn(2, 50, wsListColumn::kImage);
        for (int i = 0; i < rows; ++i) {
            list->AddRow();
            list->SetCellText(i, 0, ("r" + std::to_string(i)).c_str(), nullptr, 0xFFFFFFFF);
        }
        return list;
    }
    // The middle of a row's text cell.
    static int RowY(int row) { return 110 + 21 * row + 10; }

    platform::HeldKeyHook m_previousHook = nullptr;
};

TEST_F(ListViewTest, ItShowsTheRowsThatFitAndScrollsOnlyWhenThereAreMore) {
    wsListView* few = MakeList(4);
    EXPECT_EQ(10, few->GetPageLines());
    EXPECT_EQ(-6, few->GetMaxScrollPos());
    EXPECT_EQ(few, few->GetOwnerControl());
    Mouse(kInputWheelDown, 150, RowY(1));
    EXPECT_EQ(0, few->GetScrollPos());
    dlg->RemoveCtrl(few);

    wsListView* many = MakeList(15);
    EXPECT_EQ(5, many->GetMaxScrollPos());
    for (int i = 0; i < 7; ++i)
        Mouse(kInputWheelDown, 150, RowY(1));
    EXPECT_EQ(5, many->GetScrollPos());
    Mouse(kInputWheelUp, 150, RowY(1));
    EXPECT_EQ(4, many->GetScrollPos());
    EXPECT_EQ(0, many->OnEvent(kInputWheelUp, wsPackPoint(500, RowY(1)), 0));  // outside
    EXPECT_EQ(4, many->GetScrollPos());
    for (int i = 0; i < 6; ++i)
        Mouse(kInputWheelUp, 150, RowY(1));
    EXPECT_EQ(0, many->GetScrollPos());
}

TEST_F(ListViewTest, ClicksSelectRowsAndReportOnlyAChange) {
    wsListView* list = MakeList(4);
    EXPECT_EQ(-1, list->GetSelRow());
    Click(150, RowY(1));
    EXPECT_EQ(1, list->GetSelRow());
    EXPECT_EQ(list, g_pFocusCtrl);
    Click(150, RowY(1));
    EXPECT_EQ(std::vector<int>{wsListView::kNotifySelect}, log.codes());

    // Below the last row: that row number is selected all the same.
    log.clear();
    Click(150, RowY(6));
    EXPECT_EQ(6, list->GetSelRow());
    EXPECT_EQ(std::vector<int>{wsListView::kNotifySelect}, log.codes());

    log.clear();
    Mouse(kLButtonDblClk, 150, RowY(6));
    EXPECT_TRUE(log.codes().empty());
    Mouse(kLButtonDblClk, 150, RowY(2));
    EXPECT_EQ(std::vector<int>{wsListView::kNotifyDoubleClick}, log.codes());
    EXPECT_EQ(3, log.notes[0].id);
}

TEST_F(ListViewTest, CtrlCCopiesTheSelectedRowsTextsAndImageTips) {
    platform::FakeClipboard clipboard;
    wsListView* list = MakeList(2);
    list->SetCellText(1, 0, "A", nullptr, 0xFFFF);
    list->SetCellImage(1, 1, Image("icon", 16, 16, kRed).c_str(), "B");
    list->SetCellImage(1, 2, Image("icon", 16, 16, kRed).c_str(), nullptr);
    EXPECT_EQ("[A][B]", list->RowText(1));

    Key(kKeyC, kModifierCtrl);  // nothing selected
    Click(150, RowY(1));
    Key(kKeyC, kModifierCtrl);  // the event says Ctrl, the keyboard does not
    EXPECT_EQ(0, clipboard.sets);
    g_bCtrl = true;
    Key(kKeyC);
    EXPECT_EQ(1, clipboard.sets);
    EXPECT_EQ("[A][B]", clipboard.text);

    // A selection below the rows copies nothing.
    Click(150, RowY(5));
    Key(kKeyC);
    EXPECT_EQ(1, clipboard.sets);
}

TEST_F(ListViewTest, TheHoveredCellGivesItsTipWhileItExists) {
    wsListView* list = MakeList(3);
    list->SetCellText(0, 0, "name", "the name", 0xFFFF);
    list->SetCellImage(0, 1, nullptr, "kind");
    Move(150, RowY(0));
    EXPECT_STREQ("the name", list->GetTipText());
    Move(230, RowY(0));
    EXPECT_STREQ("kind", list->GetTipText());
    Move(300, RowY(0));  // the column without tip
    EXPECT_STREQ("", list->GetTipText());
    Move(380, RowY(0));  // past the columns: the column stays
    EXPECT_EQ(2, list->m_nHoverColumn);
    Move(160, RowY(1));
    EXPECT_STREQ("", list->GetTipText());
    Move(230, RowY(0));
    Move(230, RowY(7));  // below the rows: the hovered cell stays
    EXPECT_STREQ("kind", list->GetTipText());
    list->ClearRows();
    EXPECT_STREQ("", list->GetTipText());
    EXPECT_EQ(0, list->GetRowCount());
}

TEST_F(ListViewTest, CellsDrawTheirTextsAndImagesOnTheSelectedRowsHighlight) {
    wsListView* list = MakeList(12);
    list->SetCellText(1, 0, "green", nullptr, 0xFFFF07E0);  // only the low half counts
    list->SetCellImage(1, 1, Image("img", 40, 16, kRed).c_str(), nullptr);
    EXPECT_GT(list->SetSelectImage(Image("sel", 300, 21, kBlue).c_str()), 0);
    list->m_nSelRow = 1;
    list->SetColumnCount(4);  // rows made before it have no fourth cell
    list->SetColumn(3, 40, wsListColumn::kText);
    list->SetCellText(1, 3, "none", nullptr, 0xFFFF);
    EXPECT_EQ(nullptr, list->GetCell(1, 3));
    Settle();

    const ekRect row0{110, 110, 210, 131}, row1{110, 131, 210, 152};
    EXPECT_NE(0, Bounds(row0, kWhite).right);  // 0xFFFFFFFF draws white
    const ekRect ink = Bounds(row1, kGreen);
    EXPECT_NE(0, ink.right);
    EXPECT_GE(ink.top, 131 + 6);
    EXPECT_EQ(kBlue, Pixel(111, 132));            // the highlight behind
    EXPECT_EQ(kRed, Pixel(212, 131 + 2));          // the image at y + 2
    EXPECT_EQ(kBlue, Pixel(212, 131 + 1));
    EXPECT_EQ(kBlue, Pixel(255, 140));             // past the image
    EXPECT_NE(0, Bounds({110, 110 + 9 * 21, 210, 110 + 10 * 21}, kWhite).right);  // "r9", the last shown
    EXPECT_EQ(0, Bounds({110, 110 + 10 * 21, 210, 400}, kWhite).right);

    list->SetScrollPos(2);
    Render();
    EXPECT_EQ(kBlack, Pixel(111, 132));  // the selected row scrolled away
    EXPECT_NE(0, Bounds({110, 110 + 9 * 21, 210, 110 + 10 * 21}, kWhite).right);  // "r11"
}

}  // namespace
