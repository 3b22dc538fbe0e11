// The item grid and the item box: the hit test over cells and gaps, the
// press, drag and release selection of both buttons, hover reports, the
// re-dimensioning, the frames 3 px inside their cell and the replaced
// frames given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/common/ItemGridCtrl.h"
#include "tests/support/ui/NullImageSource.h"
#include "tests/ui/controls/ControlFixture.h"
#include "ui/core/wsInput.h"

namespace {

using namespace uitest;

// Drives a grid inside a dialog with mouse messages and checks the selection, hover and notices
// that come out, then draws it and measures the frames by their colour. The fixture's helpers turn
// cell numbers into mouse positions, so a test can speak of cells. Some changes take hold at once
// and others at the next draw, which is why tests call Settle before they look. This function
// writes a rectangle as its corner and size, so that a failed comparison can be read.
std::string Text(const ekRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

class ItemGridTest : public ControlFixture {
protected:
    // 5 x 3 cells of 40 x 40 in a 200 x 120 grid at (110, 110).
    void SetUp() override {
        ControlFixture::SetUp();
        grid = dlg->TCreateControl<ItemGridCtrl>("Equip", 10, 10, 200, 120, 105);
        ASSERT_NE(nullptr, grid);
        grid->SetLayout(5, 3, 40, 40);
        icon = Image("icon", 40, 40, kBlue);
    }
    int At(uint32_t code, int x, int y) { return Mouse(code, 110 + x, 110 + y); }
    // Aims at the middle of a cell, for five columns without a gap or scrolling: cell 12 is column
    // 2, row 2, so (100, 100) in the grid and (210, 210) for the mouse.
    int Cell(uint32_t code, int cell) { return At(code, 40 * (cell % 5) + 20, 40 * (cell / 5) + 20); }

    ItemGridCtrl* grid = nullptr;
    std::string icon;
};

TEST_F(ItemGridTest, HitTestFindsCellsAndNotGaps) {
    // Half the gap lies before a cell: with gap 4, cell 0 starts at 2 and cell 1 at 44 + 2 = 46.
    // With first row 1, the point (0, 0) is cell 5; with first row 2, (0, 40) would be in row 3,
    // and the rows end at 2.
    const struct {
        int gap, firstRow, x, y, cell;
    } cases[] = {
        {0, 0, 39, 39, 0}, {0, 0, 40, 0, 1}, {0, 0, 0, 40, 5}, {0, 1, 0, 0, 5},
        {0, 0, 199, 119, 14}, {0, 0, 200, 0, -1}, {0, 2, 0, 40, -1},  // past the rows left
        {4, 0, 1, 1, -1}, {4, 0, 2, 2, 0}, {4, 0, 43, 2, -1}, {4, 0, 46, 2, 1},
    };
    for (const auto& c : cases) {
        grid->m_matrix.SetGap(c.gap, c.gap);
        grid->m_matrix.SetCellSize(40, 40);
        grid->m_matrix.SetFirstVisible(c.firstRow, 0);
        EXPECT_EQ(c.cell, grid->m_matrix.HitTest(c.x, c.y)) << c.gap << " " << c.firstRow << " " << c.x << "," << c.y;
    }
    // A release in a gap reports a click on no cell.
    grid->m_matrix.SetFirstVisible(0, 0);
    // The last case left the gap at 4, so (1, 1) lies just before cell 0.
    At(kLButtonDown, 1, 1);
    log.clear();
    EXPECT_EQ(1, At(kLButtonUp, 1, 1));
    EXPECT_EQ(std::vector<int>{CellListCtrl::kNotifyClick}, log.codes());
    EXPECT_EQ(-1, grid->m_nSelected);
}

TEST_F(ItemGridTest, PressDragReleaseSelectsAndTheOtherButtonWaits) {
    // The selection follows the release, not the press: down on 0 and up on 1 gives 1.
    EXPECT_EQ(1, Cell(kLButtonDown, 0));
    Cell(kLButtonDrag, 1);
    Cell(kLButtonUp, 1);
    EXPECT_EQ(1, grid->m_nSelected);
    Cell(kLButtonDown, 0);
    // Beyond the grid's far corner at (310, 230); the release still reaches the grid and clears
    // the selection.
    Mouse(kLButtonDrag, 400, 300);
    Mouse(kLButtonUp, 400, 300);
    EXPECT_EQ(-1, grid->m_nSelected);

    // While the left button is held the right one is refused, and the
    // other way round.
    Cell(kLButtonDown, 2);
    Cell(kRButtonDown, 3);
    EXPECT_EQ(0, grid->m_bRightPressing);
    Cell(kRButtonUp, 3);
    Cell(kLButtonUp, 2);
    EXPECT_EQ(2, grid->m_nSelected);
    EXPECT_EQ(-1, grid->m_nRightSelected);
    Cell(kRButtonDown, 4);
    Cell(kLButtonDown, 5);
    EXPECT_EQ(0, grid->m_bLeftPressing);
    log.clear();
    Cell(kRButtonUp, 4);
    EXPECT_EQ(std::vector<int>{CellListCtrl::kNotifyRightClick}, log.codes());
    EXPECT_EQ(4, grid->m_nRightSelected);
    EXPECT_EQ(2, grid->m_nSelected);
}

TEST_F(ItemGridTest, HoverIsReportedOncePerChangeAndAPressDropsIt) {
    Settle();
    log.clear();
    // Five moves but three changes: to 0, to 1 and to 6.
    for (int cell : {0, 0, 1, 1, 6}) Cell(kMouseMoved, cell);
    EXPECT_EQ(std::vector<int>(3, CellListCtrl::kNotifyHover), log.codes());
    EXPECT_EQ(6, grid->m_nHover);
    Cell(kLButtonDown, 6);
    EXPECT_EQ(-1, grid->m_nHover);
}

TEST_F(ItemGridTest, FewerCellsDropAFarSelectionAtTheNextDraw) {
    grid->SetCell(1, icon.c_str(), "3");
    Cell(kLButtonDown, 12);
    Cell(kLButtonUp, 12);
    // Two rows of five leave 10 cells, so 12 is out of range, and code that reads m_nSelected
    // before the draw must expect that. The first argument 1 keeps the cells' contents; the 0
    // further down empties them.
    grid->SetDimensions(1, 2, 5);
    EXPECT_EQ(12, grid->m_nSelected);  // until the next draw
    Settle();
    EXPECT_EQ(-1, grid->m_nSelected);
    EXPECT_EQ(10, grid->m_matrix.GetCount());
    EXPECT_NE(-1, grid->m_matrix.GetCell(1)->GetImage());  // kept
    EXPECT_STREQ("3", grid->m_matrix.GetCell(1)->GetText());

    Cell(kLButtonDown, 0);
    Cell(kLButtonUp, 0);
    grid->SetDimensions(0, 1, 5);
    Settle();
    EXPECT_EQ(0, grid->m_nSelected);
    EXPECT_EQ(-1, grid->m_matrix.GetCell(1)->GetImage());  // emptied
}

TEST_F(ItemGridTest, SetDimensionsClampsTheScrollPosition) {
    grid->SetDimensions(1, 8, 5);
    // Row 4 and column 3 fit 8 x 5 but not 2 x 3, so they are pulled back to the last indexes, 1
    // and 2. The visible rows stay at the 3 of the fixture's layout.
    grid->m_matrix.SetFirstVisible(4, 3);
    grid->SetDimensions(1, 2, 3);
    EXPECT_EQ(1, grid->m_matrix.GetFirstRow());
    EXPECT_EQ(2, grid->m_matrix.GetFirstColumn());
    EXPECT_EQ(3, grid->m_matrix.GetVisibleRows());  // not recomputed
}

TEST_F(ItemGridTest, FramesStandThreePixelsInsideTheirCell) {
    grid->SetCell(0, icon.c_str(), nullptr);
    grid->SetCell(2, icon.c_str(), nullptr);
    grid->SetFrameImages(Image("h", 4, 4, kYellow).c_str(), nullptr, Image("s", 4, 4, kMagenta).c_str(), nullptr);
    Cell(kLButtonDown, 2);
    Cell(kLButtonUp, 2);
    Settle();
    // Cell 2 starts at 110 + 2 * 40 = 190, and 3 more gives 193.
    EXPECT_EQ("193,113 4x4", Text(Bounds({100, 100, 500, 400}, kMagenta)));
    DumpFrame();

    // An item box: one cell as large as itself.
    auto* box = dlg->TCreateControl<ItemBoxCtrl>("box", 250, 10, 46, 46, 7);
    box->SetBox();
    box->SetCell(0, icon.c_str(), nullptr);
    box->SetFrameImages(nullptr, nullptr, Image("s2", 4, 4, kCyan).c_str(), nullptr);
    Mouse(kLButtonDown, 360, 120);
    Mouse(kLButtonUp, 380, 140);
    EXPECT_EQ(0, box->m_nSelected);
    Settle();
    EXPECT_EQ("353,113 4x4", Text(Bounds({300, 100, 500, 400}, kCyan)));
}

// Counts what is loaded and given back; ids count up from 1.
struct CountingImages final : NullImageSource {
    // A null path gives -1 without using up a number.
    int LoadImage(const char* path, const ekRecolorKey*) override { return path ? ++loaded : -1; }
    void ReleaseImage(int id) override { released.push_back(id); }
    int loaded = 0;
    std::vector<int> released;
};

TEST_F(ItemGridTest, ReplacedFramesAreGivenBack) {
    CountingImages images;
    // Kept so that the real source can be put back before images goes out of scope, or the grid
    // would hold a dangling pointer.
    wsImageSource* own = grid->m_pImageSource;
    grid->m_pImageSource = &images;
    // These become ids 1, 2 and 3, with -1 for the null one. The next call gives the three back,
    // skips the -1 and loads "d" as 4.
    grid->SetFrameImages("a", "b", "c", nullptr);
    grid->SetFrameImages("d", nullptr, nullptr, nullptr);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), images.released);
    EXPECT_EQ(4, grid->m_nFrames[0]);
    EXPECT_EQ(-1, grid->m_nFrames[1]);
    grid->SetFrameImages(nullptr, nullptr, nullptr, nullptr);
    grid->m_pImageSource = own;
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), images.released);
}

}  // namespace
