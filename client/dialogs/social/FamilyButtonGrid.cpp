/*
 * Places and shows borrowed controls by row and column through a window of visible cells.
 * SetCells, SetSteps and SetVisible store the grid's state without touching a control; afterwards
 * Layout moves the visible controls and ShowCells hides the others, so both have to run again once
 * the visible part changes.
 */
#include "client/dialogs/social/FamilyButtonGrid.h"

void ButtonGridPanel::SetCells(int columns, int rows, std::vector<wsControl*> cells) {
    m_nColumns = columns > 0 ? columns : 0;
    m_nRows = rows > 0 ? rows : 0;
    // Pads or cuts the list to columns times rows, so that Layout and ShowCells can index it
    // without a bounds check.
    cells.resize(size_t(m_nColumns) * size_t(m_nRows), nullptr);
    m_Cells = std::move(cells);
}

void ButtonGridPanel::SetSteps(int leftMargin, int topMargin, int columnStep, int rowStep) {
    m_nLeft = leftMargin;
    m_nTop = topMargin;
    m_nColumnStep = columnStep;
    m_nRowStep = rowStep;
}

void ButtonGridPanel::SetVisible(int firstRow, int firstColumn, int rows, int columns) {
    m_nFirstRow = firstRow < 0 ? 0 : firstRow;
    m_nFirstColumn = firstColumn < 0 ? 0 : firstColumn;
    m_nVisibleRows = rows;
    m_nVisibleColumns = columns;
}

bool ButtonGridPanel::IsVisibleCell(int row, int column) const {
    return row >= m_nFirstRow && row < m_nFirstRow + m_nVisibleRows && column >= m_nFirstColumn &&
           column < m_nFirstColumn + m_nVisibleColumns;
}

void ButtonGridPanel::Layout() {
    for (int row = 0; row < m_nRows; ++row)
        for (int column = 0; column < m_nColumns; ++column) {
            wsControl* cell = m_Cells[size_t(row * m_nColumns + column)];
            if (!cell || !IsVisibleCell(row, column))
                continue;
            // Counted from the first visible column: with margin 3 and step 64, column 2 lands at
            // left + 131, or at left + 67 once column 1 comes first.
            const int x = m_tWndRect.left + m_nLeft + (column - m_nFirstColumn) * m_nColumnStep;
            const int y = m_tWndRect.top + m_nTop + (row - m_nFirstRow) * m_nRowStep;
            cell->MoveBy(x - cell->m_tWndRect.left, y - cell->m_tWndRect.top);
        }
}

void ButtonGridPanel::ShowCells(int show) {
    for (int row = 0; row < m_nRows; ++row)
        for (int column = 0; column < m_nColumns; ++column)
            if (wsControl* cell = m_Cells[size_t(row * m_nColumns + column)])
                cell->Show(show && IsVisibleCell(row, column) ? 1 : 0);
}
