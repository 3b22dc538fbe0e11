// The icon slot list: grid shapes, counts in digits and in the font, pages,
// the selection rules of left and right clicks, hovering, the images drawn
// by touch and state, and indexes from callers that are out of range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/RecordingFont.h"
#include "tests/ui/controls/ControlFixture.h"
#include "tests/ui/controls/ImageMarks.h"
#include "ui/controls/wsIconSlotList.h"

namespace {

using namespace uitest;

class IconSlotListTest : public ControlFixture {
protected:
    // The list at (110, 110); CreateGrid makes 40 x 40 cells.
    void SetUp() override {
        ControlFixture::SetUp();
        for (int d = 0; d < 10; ++d) {
            ImageAt("UIGame/Digital/" + std::to_string(d) + ".mgff", "d" + std::to_string(d), 3, 3, DigitColour(d));
            marks.Add(std::to_string(d), DigitColour(d));
        }
        list = dlg->TCreateControl<wsIconSlotList>("slots", 10, 10, 240, 40, 5);
        ASSERT_NE(nullptr, list);
    }
    // A 6 x 1 grid over n items, the first `set` of them set.
    void Fill(int n, int set) {
        ASSERT_EQ(1, list->CreateGrid(6, 6, 1));
        ASSERT_EQ(1, list->AddItems(n));
        for (int i = 0; i < set; ++i)
            list->SetItem(i, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    }
    // The centre of cell i on screen.
    static int CellX(int i) { return 110 + 40 * i + 20; }
    int Left(int cell) { return list->OnEvent(kLButtonDown, wsPackPoint(CellX(cell), 130), 0); }
    int LeftUp(int cell) { return list->OnEvent(kLButtonUp, wsPackPoint(CellX(cell), 130), 0); }
    void LeftClick(int cell) {
        Left(cell);
        LeftUp(cell);
    }
    void RightClick(int cell) {
        list->OnEvent(kRButtonDown, wsPackPoint(CellX(cell), 130), 0);
        list->OnEvent(kRButtonUp, wsPackPoint(CellX(cell), 130), 0);
    }
    // The states of the six cells as digits.
    std::string States() {
        std::string out;
        for (int i = 0; i < list->GetCellCount(); ++i)
            out += char('0' + list->GetCell(i)->state);
        return out;
    }
    // The item index each cell shows ("-" for none).
    std::string Shown() {
        std::string out;
        for (int i = 0; i < list->GetCellCount(); ++i) {
            const IconSlotCell* c = list->GetCell(i);
            out += (out.empty() ? "" : " ") + (c->kind == 1 ? std::to_string(c->item) : std::string("-"));
        }
        return out;
    }

    wsIconSlotList* list = nullptr;
    ImageMarks marks;
};

TEST_F(IconSlotListTest, CreateGridNeedsCountToMatchTheShape) {
    ASSERT_EQ(1, list->CreateGrid(6, 6, 1));
    ASSERT_EQ(6, list->GetCellCount());
    for (int i = 0; i < 6; ++i) {
        const IconSlotCell* c = list->GetCell(i);
        EXPECT_EQ(40 * i, c->x);
        EXPECT_EQ(0, c->y);
        EXPECT_EQ(40, c->w);
        EXPECT_EQ(40, c->h);
        EXPECT_EQ(-1, c->kind);
        EXPECT_EQ(-1, c->item);
    }
    EXPECT_EQ(nullptr, list->GetCell(6));
    EXPECT_EQ(nullptr, list->GetCell(-1));
    list->SetCellSize(30, 20, 2, 4);
    EXPECT_EQ(64, list->GetCell(2)->x);
    EXPECT_EQ(30, list->GetCell(2)->w);
    list->SetCellSize(0, 20, 2, 4);  // ignored
    EXPECT_EQ(30, list->GetCell(2)->w);

    ASSERT_EQ(1, list->CreateGrid(6, 3, 2));
    EXPECT_EQ(40, list->GetCell(4)->x);
    EXPECT_EQ(40, list->GetCell(4)->y);
    for (const auto& shape : std::vector<std::vector<int>>{{6, 4, 2}, {0, 0, 1}, {6, 6, 0}, {-6, -6, 1}}) {
        EXPECT_EQ(0, list->CreateGrid(shape[0], shape[1], shape[2])) << shape[0] << "," << shape[1] << "," << shape[2];
        EXPECT_EQ(0, list->GetCellCount());
        EXPECT_EQ(nullptr, list->GetCell(0));
    }
}

TEST_F(IconSlotListTest, CountsShowInDigitImagesAndInTheFont) {
    Fill(6, 6);
    const int counts[] = {1, 7, 35, 999, 1000, 100};
    for (int i = 0; i < 6; ++i)
        list->SetItem(i, nullptr, nullptr, nullptr, nullptr, counts[i], nullptr);
    Settle();
    const char* digits[] = {"", "7@29,26", "3@22,26 5@29,26", "9@15,26 9@22,26 9@29,26", "", "1@15,26 0@22,26 0@29,26"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(digits[i], marks.Read(*frame(), {110 + 40 * i, 110, 150 + 40 * i, 150}, 110 + 40 * i, 110))
            << "count " << counts[i];

    ektest::RecordingFont rec;
    IWinFont* real = list->m_pFont;
    list->m_pFont = &rec;
    list->DrawCountText(frame());
    std::vector<std::string> printed;
    for (const auto& d : rec.drawn)
        printed.push_back(d.text + "@" + std::to_string(d.x - 110) + "," + std::to_string(d.y - 110));
    EXPECT_EQ((std::vector<std::string>{"7@70,26", "35@107,27", "100@221,27"}), printed);  // 999 and up not printed
    rec.drawn.clear();
    list->SetShowCountText(0);
    list->DrawCountText(frame());
    EXPECT_TRUE(rec.drawn.empty());
    list->m_pFont = real;
}

TEST_F(IconSlotListTest, PagesAreRowsOverTheItemList) {
    // Before a grid there are no columns to page by.
    EXPECT_EQ(1, list->AddItems(8));
    EXPECT_EQ(0, list->GetPaging()->last);
    list->FreeItems();

    Fill(30, 0);
    EXPECT_EQ(0, list->AddItems(0));
    EXPECT_EQ(0, list->GetPaging()->first);
    EXPECT_EQ(4, list->GetPaging()->last);
    for (int i = 0; i < 30; ++i)
        if (i != 26)
            list->SetItem(i, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ("0 1 2 3 4 5", Shown());

    EXPECT_EQ(0, list->SetPage(5));
    EXPECT_EQ(0, list->SetPage(-1));
    EXPECT_EQ(0, list->GetPaging()->current);
    EXPECT_EQ(1, list->SetPage(4));
    EXPECT_EQ(4, list->GetPaging()->current);
    EXPECT_EQ("24 25 - 27 28 29", Shown());

    // A change on another page leaves the cells and the selection alone.
    LeftClick(1);
    ASSERT_EQ(1, list->GetSelected());
    list->SetItem(3, nullptr, nullptr, nullptr, nullptr, 5, nullptr);
    EXPECT_EQ("24 25 - 27 28 29", Shown());
    EXPECT_EQ(1, list->GetSelected());
    EXPECT_EQ("040000", States());
    // One on this page refreshes the cells and drops the selection.
    list->SetItem(26, nullptr, nullptr, nullptr, nullptr, 5, nullptr);
    EXPECT_EQ("24 25 26 27 28 29", Shown());
    EXPECT_EQ(-1, list->GetSelected());

    list->ClearItem(27);
    EXPECT_EQ("24 25 26 - 28 29", Shown());
    list->ClearItems();
    EXPECT_EQ("- - - - - -", Shown());
    EXPECT_EQ(30, list->GetItemCount());
}

TEST_F(IconSlotListTest, LeftClicksSelectOneCellAtATime) {
    Fill(6, 5);  // cell 5 stays empty
    list->SetFrameImages(nullptr, nullptr, Image("sel", 4, 4, kRed).c_str(), Image("rsel", 4, 4, kBlue).c_str(),
                         nullptr);
    EXPECT_EQ(1, Left(1));
    EXPECT_EQ(g_pFocusCtrl, list);
    EXPECT_EQ("020000", States());
    EXPECT_EQ(1, LeftUp(1));
    EXPECT_EQ("040000", States());
    EXPECT_EQ(1, list->GetSelected());
    EXPECT_EQ((std::vector<int>{wsIconSlotList::kNotifyPress, wsIconSlotList::kNotifyRelease}), log.codes());
    EXPECT_EQ(1, *list->GetCurrentCell());

    LeftClick(1);  // the selected cell again: unselected, the index stays
    EXPECT_EQ("000000", States());
    EXPECT_EQ(1, list->GetSelected());
    LeftClick(2);  // nothing selected any more: this one is
    EXPECT_EQ("004000", States());
    EXPECT_EQ(2, list->GetSelected());
    LeftClick(3);  // another cell while one is selected: no change of selection
    EXPECT_EQ(2, list->GetSelected());
    EXPECT_EQ(4, list->GetCell(2)->state);
    list->ClearStates();
    EXPECT_EQ(-1, list->GetSelected());
    LeftClick(3);
    EXPECT_EQ("000400", States());

    // An empty cell takes no press but reports its release.
    log.clear();
    EXPECT_EQ(0, Left(5));
    EXPECT_EQ(1, LeftUp(5));
    EXPECT_EQ(std::vector<int>{wsIconSlotList::kNotifyRelease}, log.codes());
    EXPECT_EQ(0, list->OnEvent(kLButtonDown, wsPackPoint(400, 130), 0));  // outside
}

TEST_F(IconSlotListTest, RightClicksToggleTheRightSelection) {
    Fill(6, 5);
    list->SetFrameImages(nullptr, nullptr, Image("sel", 4, 4, kRed).c_str(), Image("rsel", 4, 4, kBlue).c_str(),
                         nullptr);
    LeftClick(3);
    log.clear();
    RightClick(4);  // replaces the left selection
    EXPECT_EQ("000050", States());
    EXPECT_EQ(4, list->GetSelected());
    EXPECT_EQ((std::vector<int>{wsIconSlotList::kNotifyRightPress, wsIconSlotList::kNotifyRightRelease}),
              log.codes());
    RightClick(4);  // again, with the toggle on: cleared
    EXPECT_EQ("000000", States());

    list->SetRightClickToggle(0);
    RightClick(2);
    RightClick(2);
    EXPECT_EQ("005000", States());
    log.clear();
    RightClick(5);  // empty: no press, but a release
    EXPECT_EQ(std::vector<int>{wsIconSlotList::kNotifyRightRelease}, log.codes());
    EXPECT_EQ(5, *list->GetCurrentCell());
}

TEST_F(IconSlotListTest, HoverFollowsTheMouseAndDisabledCellsAreSkipped) {
    Fill(6, 6);
    list->SetCellState(1, IconSlotCell::kDisabled);
    EXPECT_EQ(0, Move(CellX(2), 130));
    EXPECT_EQ("031000", States());
    EXPECT_EQ(1, list->GetCell(2)->touch);
    EXPECT_EQ(2, list->GetHoverInfo()->cell);
    EXPECT_EQ(110 + 80 + 32, list->GetHoverInfo()->tipX);
    EXPECT_EQ(110 + 32, list->GetHoverInfo()->tipY);
    EXPECT_EQ(std::vector<int>{wsIconSlotList::kNotifyHover}, log.codes());

    log.clear();
    Move(CellX(1), 130);  // over the disabled cell: no hover there
    EXPECT_EQ("030000", States());
    EXPECT_TRUE(log.codes().empty());
    EXPECT_EQ(0, Left(1));

    Move(CellX(4), 130);
    log.clear();
    Move(600, 500);  // off the control and the dialog
    EXPECT_EQ("030000", States());
    EXPECT_EQ(0, list->GetCell(4)->touch);
    EXPECT_EQ(std::vector<int>{wsIconSlotList::kNotifyLeave}, log.codes());
    list->EnableFrames(0);  // also clears disabled cells
    EXPECT_EQ("000000", States());
}

TEST_F(IconSlotListTest, ItemImagesFollowTheTouchAndFramesTheState) {
    Fill(6, 0);
    list->SetFrameImages(Image("hf", 4, 4, kYellow).c_str(), Image("pf", 4, 4, kCyan).c_str(),
                         Image("sf", 4, 4, kMagenta).c_str(), nullptr, nullptr);
    list->SetItem(0, Image("i1", 40, 40, kRed).c_str(), Image("i2", 40, 40, kGreen).c_str(),
                  Image("i3", 40, 40, kBlue).c_str(), nullptr, 0, nullptr);
    Settle();
    EXPECT_EQ(kRed, Pixel(120, 120));
    EXPECT_EQ(kRed, Pixel(113, 113));  // no frame in state 0
    Move(120, 120);
    Settle();
    EXPECT_EQ(kGreen, Pixel(120, 120));
    EXPECT_EQ(kYellow, Pixel(113, 113));  // 3 pixels in
    Mouse(kLButtonDown, 120, 120);
    Settle();
    EXPECT_EQ(kBlue, Pixel(120, 120));
    EXPECT_EQ(kCyan, Pixel(113, 113));
    Mouse(kLButtonUp, 120, 120);
    Settle();
    EXPECT_EQ(kRed, Pixel(120, 120));
    EXPECT_EQ(kMagenta, Pixel(113, 113));
    list->SetItemFrames(0);
    Settle();
    EXPECT_EQ(kRed, Pixel(113, 113));
}

TEST_F(IconSlotListTest, ItemsKeepTheirTipLayoutAndFrames) {
    Fill(6, 0);
    EXPECT_EQ(nullptr, list->GetItemTipLayout(0));
    const std::string anim = Image("anim", 40, 40, {kRed, kGreen, kBlue});
    list->SetItem(0, anim.c_str(), nullptr, nullptr, nullptr, 3, "ab\ncd");
    const IconSlotTipLayout* tip = list->GetItemTipLayout(0);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, tip->laidOut);
    EXPECT_EQ(5u, tip->lines.size());
    EXPECT_EQ(2, tip->extent.lines);
    EXPECT_EQ(12, tip->extent.widest);
    EXPECT_EQ(192, tip->wrap.width);
    EXPECT_EQ(12, tip->metrics.charWidth);
    list->SetItemTip(0, "");  // laid out again, empty
    EXPECT_TRUE(list->GetItemTipLayout(0)->lines.empty());

    EXPECT_EQ(3u, list->GetItemFrames(0).size());
    EXPECT_TRUE(list->GetItemFrames(1).empty());  // not set

    // The item's frame steps every 150 ms and wraps at its image's end.
    for (int expected : {1, 2, 0}) {
        list->Update(151);
        EXPECT_EQ(expected, list->GetItem(0)->frame);
    }

    list->ClearItem(0);
    EXPECT_EQ(nullptr, list->GetItemTipLayout(0));
    EXPECT_EQ(-1, list->GetItem(0)->images[0]);
    EXPECT_EQ(-1, list->GetCell(0)->kind);
}

TEST_F(IconSlotListTest, IndexesOutOfRangeDoNothing) {
    Fill(6, 3);
    LeftClick(1);
    const std::string before = Shown() + "|" + States();
    for (int bad : {-1, 6, 1000, -1000}) {
        list->SetItem(bad, "UIGame\\test\\none.mgff", nullptr, nullptr, nullptr, 5, "tip");
        list->SetItemTip(bad, "tip");
        list->ClearItem(bad);
        list->SetCellState(bad, IconSlotCell::kDisabled);
        list->SetCurrentCell(bad);
        EXPECT_EQ(nullptr, list->GetItemTipLayout(bad));
        EXPECT_EQ(nullptr, list->GetItem(bad));
        EXPECT_TRUE(list->GetItemFrames(bad).empty());
    }
    EXPECT_EQ(before, Shown() + "|" + States());
    EXPECT_EQ(1, *list->GetCurrentCell());

    // A cell pointing past the items (a dialog overwrote it) stops the passes.
    list->GetCell(0)->item = 99;
    Settle();
    list->Update(200);
    EXPECT_EQ(1, list->GetSelected());
}

}  // namespace
