/*
 * Converts between cell indexes, visible rows and columns, and pixels relative to the owner's
 * corner. IndexAt and GetCellRect apply the scroll position in opposite directions, and HitTest
 * must use the same gaps and pitch as GetCellRect, or clicks miss the drawn cells. The visible
 * counts are worked out only in SetCellSize, so call it after SetGap and again when the owner
 * changes size.
 */
#include "ui/controls/CellMatrix.h"

#include <algorithm>

#include "include/IWinFont.h"
#include "ui/core/wsControl.h"

void CellMatrix::SetCells(std::vector<std::unique_ptr<wsCellItem>> cells, int columns) {
    m_cells = std::move(cells);
    // At least one column keeps the divisions by m_nColumnCount valid.
    m_nColumnCount = std::max(columns, 1);
    // Rounds up for a part-filled last row: 10 cells in 4 columns give 13 / 4 = 3 rows, and no
    // cells give 0.
    m_nRowCount = int((m_cells.size() + size_t(m_nColumnCount) - 1) / size_t(m_nColumnCount));
}

void CellMatrix::SetGap(int horizontal, int vertical) {
    m_nGapX = std::max(horizontal, 0);
    m_nGapY = std::max(vertical, 0);
}

void CellMatrix::SetCellSize(int width, int height) {
    m_nCellWidth = width;
    m_nCellHeight = height;
    const int rowPitch = height + m_nGapY, columnPitch = width + m_nGapX;
    // Only whole rows count, gap included: height 100 with cells of 30 and a gap of 5 gives 100 /
    // 35 = 2. Without an owner nothing is visible.
    m_nVisibleRows = rowPitch > 0 && m_pOwner ? std::max(m_pOwner->Height(), 0) / rowPitch : 0;
    m_nVisibleColumns = columnPitch > 0 && m_pOwner ? std::max(m_pOwner->Width(), 0) / columnPitch : 0;
}

void CellMatrix::SetFirstVisible(int row, int column) {
    // There is no upper limit here; past the last row, IndexAt returns -1.
    m_nFirstRow = std::max(row, 0);
    m_nFirstColumn = std::max(column, 0);
}

int CellMatrix::IndexAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_nVisibleRows || column >= m_nVisibleColumns)
        return -1;
    // The wider type keeps a large first row plus an offset from overflowing.
    const long long r = (long long)m_nFirstRow + row, c = (long long)m_nFirstColumn + column;
    if (r >= m_nRowCount || c >= m_nColumnCount)
        return -1;
    const long long index = r * m_nColumnCount + c;
    // The last row can be short: with 10 cells in 4 columns, row 2, column 3 is index 11 and gives
    // -1.
    return index < GetCount() ? int(index) : -1;
}

bool CellMatrix::GetCellRect(int index, ekRect* out) const {
    if (!IsCell(index) || !out)
        return false;
    // With 4 columns and first row 1, index 9 lies in visible row 2 - 1 = 1, column 1.
    const int row = index / m_nColumnCount - m_nFirstRow, column = index % m_nColumnCount - m_nFirstColumn;
    if (row < 0 || column < 0 || row >= m_nVisibleRows || column >= m_nVisibleColumns)
        return false;
    // Half a gap stands before the first cell: with gap 4 and width 20, column 1 starts at 2 + 24
    // = 26.
    const int left = m_nGapX / 2 + column * (m_nCellWidth + m_nGapX);
    const int top = m_nGapY / 2 + row * (m_nCellHeight + m_nGapY);
    *out = ekRect{left, top, left + m_nCellWidth, top + m_nCellHeight};
    return true;
}

int CellMatrix::HitTest(int x, int y) const {
    const int columnPitch = m_nCellWidth + m_nGapX, rowPitch = m_nCellHeight + m_nGapY;
    x -= m_nGapX / 2;
    y -= m_nGapY / 2;
    // Has to precede the divisions: a zero pitch cannot divide, and a small negative offset would
    // round to cell 0.
    if (x < 0 || y < 0 || columnPitch <= 0 || rowPitch <= 0)
        return -1;
    // The gap belongs to no cell: with width 20 and gap 4, x = 23 becomes 21, which is past the
    // cell.
    if (x % columnPitch >= m_nCellWidth || y % rowPitch >= m_nCellHeight)
        return -1;
    return IndexAt(y / rowPitch, x / columnPitch);
}

void CellMatrix::DrawTextCells(ekPixelBuffer* surface) const {
    if (!m_pOwner)
        return;
    // Read at each draw, because CellListCtrl::Draw shifts the owner's rectangle while clipping.
    const int left = m_pOwner->m_tWndRect.left, top = m_pOwner->m_tWndRect.top;
    if (m_pFont) {
        // The font is bound to this surface for the whole pass and let go after the last cell.
        m_pFont->SetTarget(surface);
        m_pFont->SetTransparent(m_pOwner->m_nTextMode);
    }
    for (int r = 0; r < m_nVisibleRows; ++r)
        for (int c = 0; c < m_nVisibleColumns; ++c) {
            const int index = IndexAt(r, c);
            ekRect cell;
            if (index < 0 || !GetCellRect(index, &cell))
                continue;
            cell = ekRect{left + cell.left, top + cell.top, left + cell.right, top + cell.bottom};
            m_cells[size_t(index)]->Draw(surface, cell, m_pFont, m_pOwner->m_pImageSource);
        }
    if (m_pFont)
        m_pFont->ReleaseTarget();
}

void CellMatrix::AddCellsKey(ekPictureKey& key) const {
    if (!m_pOwner)
        return;
    key.Add(m_pFont);
    key.Add(m_nVisibleRows);
    key.Add(m_nVisibleColumns);
    // Walks the same cells as DrawTextCells, so what is drawn and what is keyed must change
    // together. An unknown key ends the walk at the next row.
    for (int r = 0; r < m_nVisibleRows && key.IsKnown(); ++r)
        for (int c = 0; c < m_nVisibleColumns; ++c) {
            const int index = IndexAt(r, c);
            ekRect cell;
            if (index < 0 || !GetCellRect(index, &cell))
                continue;
            key.Add(index);
            // This rectangle is relative to the owner; the owner's position is not part of it.
            key.Add(cell);
            m_cells[size_t(index)]->AddCellKey(key, m_pOwner->m_pImageSource);
        }
}
