/*
 * Keeps a grid of item cells and draws up to four state frames over it. SetLayout and later
 * resizes both pass through SetDimensions, which rebuilds the cell list and sets m_bReset. The
 * frame images belong to this control from SetFrameImages until they are replaced or the control
 * is destroyed. Events go to the base list first, and this class then only adjusts the hover.
 */
#include "client/dialogs/common/ItemGridCtrl.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ui/controls/ItemCell.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

ItemGridCtrl::~ItemGridCtrl() { ReleaseFrames(); }

void ItemGridCtrl::ReleaseFrames() {
    for (int& id : m_nFrames)
        if (id != -1)
            wsReleaseImage(this, &id);
}

void ItemGridCtrl::SetDigits(const int32_t* digits, int count) {
    // Only cells created after this call are given the table, because SetDimensions passes it to
    // each new ItemCell.
    m_pDigits = digits;
    m_nDigitCount = digits ? count : 0;
}

void ItemGridCtrl::SetLayout(int columns, int rows, int width, int height) {
    SetDimensions(1, rows, columns);
    m_matrix.SetCellSize(width, height);
    m_bTips = 1;
}

void ItemGridCtrl::SetDimensions(int keep, int rows, int columns) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 1);
    std::vector<std::unique_ptr<wsCellItem>> cells;
    if (keep)
        cells = m_matrix.TakeCells();
    const int count = rows * columns;
    // Surplus cells are destroyed here. Kept cells hold their linear index, not their row and
    // column: going from 4 to 5 columns moves cell 4 from the start of row 1 to the end of row 0.
    cells.resize(std::min(cells.size(), size_t(count)));
    while (int(cells.size()) < count) cells.push_back(std::make_unique<ItemCell>(m_pDigits, m_nDigitCount));
    const int firstRow = m_matrix.GetFirstRow(), firstColumn = m_matrix.GetFirstColumn();
    m_matrix.SetCells(std::move(cells), columns);
    // A grid scrolled to row 6 and cut to 4 rows starts at row 3.
    m_matrix.SetFirstVisible(std::min(firstRow, rows - 1), std::min(firstColumn, columns - 1));
    m_bReset = 1;
}

wsCellItem* ItemGridCtrl::GetCell(int index) {
    // The caller may change the cell through the returned pointer, so the reset is requested up
    // front.
    m_bReset = 1;
    return m_matrix.GetCell(index);
}

void ItemGridCtrl::SetCell(int index, const char* icon, const char* text) {
    if (wsCellItem* cell = GetCell(index)) {
        cell->SetImage(m_pImageSource, icon);
        cell->SetText(text);
    }
}

void ItemGridCtrl::SetRightSelected(int index) { m_nRightSelected = m_matrix.IsCell(index) ? index : -1; }

void ItemGridCtrl::SetFrameImages(const char* hover, const char* pressed, const char* selected,
                                  const char* rightSelected) {
    ReleaseFrames();
    const char* paths[kFrames] = {hover, pressed, selected, rightSelected};
    // The order of paths must match the Frame enum, since the drawing code picks the images by
    // those names.
    for (int i = 0; i < kFrames; ++i) m_nFrames[i] = wsLoadImage(this, paths[i]);
}

int ItemGridCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    // Sampled before the base class handles the event, so that a new press can be told from a
    // second button going down while one is already held. Only the new press clears the hover.
    const int pressing = m_bLeftPressing | m_bRightPressing;
    const int used = CellListCtrl::OnEvent(code, data, modifiers);
    if ((code == kLButtonDown || code == kRButtonDown) && !pressing && (m_bLeftPressing || m_bRightPressing)) {
        m_nHover = -1;
        HideItemTip(this);
        return 1;
    }
    return used;
}

void ItemGridCtrl::DrawOverlay(ekPixelBuffer* surface) {
    // Without a pressed image, the hover frame is still drawn during a press.
    if (m_nPressed >= 0 && m_bLeftPressing && m_nFrames[kPressedFrame] != -1)
        DrawCellImage(m_nFrames[kPressedFrame], m_nPressed, surface);
    else if (m_nHover >= 0 && m_nFrames[kHoverFrame] != -1)
        DrawCellImage(m_nFrames[kHoverFrame], m_nHover, surface);
    if (m_nFrames[kSelectedFrame] != -1)
        DrawCellImage(m_nFrames[kSelectedFrame], m_nSelected, surface);
    if (m_nFrames[kRightFrame] != -1)
        DrawCellImage(m_nFrames[kRightFrame], m_nRightSelected, surface);
}

void ItemGridCtrl::DrawCellImage(int image, int index, ekPixelBuffer* surface) {
    // Callers pass the selected indexes unchecked, so an index without a cell, such as -1, has to
    // end here without drawing.
    wsCellItem* cell = m_matrix.GetCell(index);
    ekRect r;
    if (!cell || !cell->HasOwner() || !m_matrix.GetCellRect(index, &r) || !m_pImageSource)
        return;
    m_pImageSource->DrawImage(image, m_tWndRect.left + r.left + kFrameInset, m_tWndRect.top + r.top + kFrameInset,
                              surface);
}

void ItemGridCtrl::GetTipAnchor(int* x, int* y) {
    ekRect r;
    // With no hovered cell the outputs stay untouched, so the caller needs its own starting
    // values.
    if (!m_matrix.GetCellRect(m_nHover, &r))
        return;
    *x = r.right - kTipInset;
    *y = r.bottom - kTipInset;
}

// The control's size is read at the time of the call, so its rectangle must be set first.
void ItemBoxCtrl::SetBox() { SetLayout(1, 1, Width(), Height()); }
