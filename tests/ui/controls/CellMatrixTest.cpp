// The cell matrix: cell rectangles and hit tests over visible, scrolled-out
// and missing cells and points in the gaps.
#include <gtest/gtest.h>

#include <string>

#include "ui/controls/CellListCtrl.h"

namespace {

// A 100 x 60 owner; 20 x 16 cells with gaps of 4: pitches 24 and 20, so
// 4 columns and 3 rows show. 12 cells in 5 columns: rows of 5, 5 and 2.
struct Matrix {
    Matrix() {
        owner.m_tWndRect = {0, 0, 100, 60};
        std::vector<std::unique_ptr<wsCellItem>> cells;
        for (int i = 0; i < 12; ++i)
            cells.push_back(wsCellItem::Create(wsCellItem::kText));
        m().SetCells(std::move(cells), 5);
        m().SetGap(4, 4);
        m().SetCellSize(20, 16);
    }
    CellMatrix& m() { return owner.m_matrix; }
    CellListCtrl owner;
};

std::string Rect(const CellMatrix& m, int index) {
    ekRect r;
    if (!m.GetCellRect(index, &r))
        return "-";
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(CellMatrix, FitsTheOwnersRectangle) {
    Matrix t;
    EXPECT_EQ(4, t.m().GetVisibleColumns());
    EXPECT_EQ(3, t.m().GetVisibleRows());
    EXPECT_EQ(3, t.m().GetRowCount());
    EXPECT_EQ(5, t.m().GetColumnCount());
    t.m().SetCellSize(0, -4);  // pitches of 4 and 0: no rows, never a division by zero
    EXPECT_EQ(0, t.m().GetVisibleRows());
    EXPECT_EQ(-1, t.m().HitTest(2, 2));
}

TEST(CellMatrix, HitTestsAndRectangles) {
    const struct {
        int firstRow, firstColumn, x, y, hit;
    } hits[] = {
        {0, 0, 2, 2, 0},                // first pixel after half the gap
        {0, 0, 21, 17, 0},              // last pixel of cell 0
        {0, 0, 1, 5, -1},               // in the half gap before it
        {0, 0, 22, 5, -1},              // in the gap after it
        {0, 0, 10, 18, -1},             // in the gap below it
        {0, 0, 26, 22, 6},              // row 1, column 1
        {0, 0, 26, 42, 11},             // row 2, column 1: the last cell
        {0, 0, 50, 42, -1},             // row 2, column 2: past the cells
        {0, 0, 98, 2, -1},              // column 4 exists but is not visible
        {0, 0, 2, 62, -1},              // below the visible rows
        {0, 0, -3, -3, -1},
        {1, 1, 2, 2, 6},                // scrolled by a row and a column
        {1, 1, 74, 2, 9},               // column 4 is visible now
        {1, 1, 26, 22, -1},             // row 2, column 2: past the cells
        {5, 0, 2, 2, -1},               // scrolled past every row
    };
    for (const auto& h : hits) {
        Matrix t;
        t.m().SetFirstVisible(h.firstRow, h.firstColumn);
        EXPECT_EQ(h.hit, t.m().HitTest(h.x, h.y)) << h.firstRow << "," << h.firstColumn << " at " << h.x << "," << h.y;
    }

    const struct {
        int firstRow, firstColumn, index;
        const char* rect;
    } rects[] = {
        {0, 0, 0, "2,2,22,18"}, {0, 0, 6, "26,22,46,38"}, {0, 0, 11, "26,42,46,58"},
        {0, 0, 4, "-"},  // column 4: scrolled out
        {0, 0, 12, "-"}, {0, 0, -1, "-"},
        {1, 1, 0, "-"},  {1, 1, 6, "2,2,22,18"},     {1, 1, 9, "74,2,94,18"},
    };
    for (const auto& r : rects) {
        Matrix t;
        t.m().SetFirstVisible(r.firstRow, r.firstColumn);
        EXPECT_EQ(r.rect, Rect(t.m(), r.index)) << r.firstRow << "," << r.firstColumn << " cell " << r.index;
    }

    Matrix empty;
    empty.m().Clear();
    EXPECT_EQ("-", Rect(empty.m(), 0));
    EXPECT_EQ(-1, empty.m().HitTest(2, 2));
}

}  // namespace
