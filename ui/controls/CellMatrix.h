// The cells of a grid or cell list: a row-major matrix of cell items shown
// through a window of visible rows and columns that can scroll over it.
// Cells are laid out from half the gaps in, one pitch (cell size plus gap)
// apart. Every index from a caller or a click is checked against the cells.
#pragma once
#include <memory>
#include <vector>

#include "ui/controls/wsCellItem.h"

class wsControl;

class CellMatrix {
public:
    explicit CellMatrix(wsControl* owner) : m_pOwner(owner) {}

    // Replaces every cell; columns below 1 count as 1.
    void SetCells(std::vector<std::unique_ptr<wsCellItem>> cells, int columns);
    void Clear() { SetCells({}, m_nColumnCount); }
    // Hands the cells over and leaves none.
    std::vector<std::unique_ptr<wsCellItem>> TakeCells() {
        auto cells = std::move(m_cells);
        SetCells({}, m_nColumnCount);
        return cells;
    }
    // Stores the cell size and fits as many rows and columns as the
    // owner's rectangle holds; gaps are set first.
    void SetCellSize(int width, int height);
    void SetGap(int horizontal, int vertical);
    // Negative values count as 0.
    void SetFirstVisible(int row, int column);

    // Relative to the owner's top-left; false when the cell is not one or is
    // scrolled out.
    bool GetCellRect(int index, ekRect* out) const;
    // The cell under (x, y) relative to the owner's top-left; -1 in a gap,
    // outside the visible rows and columns or past the cells.
    int HitTest(int x, int y) const;
    // Every visible cell in its rectangle, with the owner's image source.
    void DrawTextCells(ekPixelBuffer* surface) const;
    // What DrawTextCells reads.
    void AddCellsKey(ekPictureKey& key) const;

    int GetCount() const { return int(m_cells.size()); }
    bool IsCell(int index) const { return index >= 0 && index < GetCount(); }
    // Null for an index that is not a cell.
    wsCellItem* GetCell(int index) const { return IsCell(index) ? m_cells[size_t(index)].get() : nullptr; }
    int GetRowCount() const { return m_nRowCount; }
    int GetColumnCount() const { return m_nColumnCount; }
    int GetVisibleRows() const { return m_nVisibleRows; }
    int GetVisibleColumns() const { return m_nVisibleColumns; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetFirstColumn() const { return m_nFirstColumn; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }

    IWinFont* m_pFont = nullptr;  // the owner's; not held

private:
    // The index shown at visible (row, column); -1 for none.
    int IndexAt(int row, int column) const;

    wsControl* m_pOwner;
    std::vector<std::unique_ptr<wsCellItem>> m_cells;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nGapX = 0;
    int m_nGapY = 0;
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nVisibleRows = 0;
    int m_nVisibleColumns = 0;
    int m_nRowCount = 0;
    int m_nColumnCount = 1;
};
