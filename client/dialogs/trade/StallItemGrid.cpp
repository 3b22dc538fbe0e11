/*
 * Shows a stall list that someone else owns and turns mouse events into notices for the parent.
 * Events first store the cell under the mouse and then notify, so the parent's handler can ask
 * GetCell which entry is meant. The same cell picks the tooltip and the frame that Draw lays over
 * an icon. Without a list nothing is drawn and no tip is given.
 */
#include "client/dialogs/trade/StallItemGrid.h"

#include <string>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

StallItemGrid::~StallItemGrid() {
    for (int& id : m_nFrames) wsReleaseImage(this, &id);
    for (int& id : m_nDigits) wsReleaseImage(this, &id);
}

int StallItemGrid::OnCreate() {
    for (int d = 0; d < 10; ++d)
        m_nDigits[d] = wsLoadImage(this, ("UIGame\\Digital\\" + std::to_string(d) + ".mgff").c_str());
    return wsControl::OnCreate();
}

void StallItemGrid::SetGrid(int rows, int columns, int cellWidth, int cellHeight) {
    m_nRows = rows;
    m_nColumns = columns;
    m_nCellWidth = cellWidth;
    m_nCellHeight = cellHeight;
}

// Returns row * columns + column, or -1 outside the cells. With five columns of 30 x 30 cells, a
// point 65 right and 40 down is in row 1, column 2, so cell 7. The size test also keeps the
// divisions from dividing by zero before SetGrid has run.
int StallItemGrid::CellAt(int x, int y) const {
    if (!wsInRect(m_tWndRect, x, y) || m_nCellWidth <= 0 || m_nCellHeight <= 0)
        return -1;
    const int row = (y - m_tWndRect.top) / m_nCellHeight, column = (x - m_tWndRect.left) / m_nCellWidth;
    if (row >= m_nRows || column >= m_nColumns)
        return -1;
    return row * m_nColumns + column;
}

int StallItemGrid::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kMouseMoved:
        m_nCell = CellAt(x, y);
        return 0;
    case kLButtonDown:
        if (!inside)
            return 0;
        m_nCell = CellAt(x, y);
        m_nPress = kPressed;
        wsNotifyParent(this, kNotifyPress);
        return 1;
    case kLButtonUp: {
        // The press is remembered and cleared before any return, so a release outside the grid
        // can't leave it set. Only a press and a release that both fall inside make a click.
        const bool pressed = m_nPress == kPressed;
        m_nPress = 0;
        if (!inside || !pressed)
            return 0;
        m_nCell = CellAt(x, y);
        wsNotifyParent(this, kNotifyClick);
        return 1;
    }
    case kRButtonDown:
        if (!inside)
            return 0;
        m_nCell = CellAt(x, y);
        m_nRightPress = 1;
        wsNotifyParent(this, kNotifyRightPress);
        return 1;
    case kRButtonUp: {
        const bool pressed = m_nRightPress != 0;
        m_nRightPress = 0;
        if (!inside || !pressed)
            return 0;
        m_nCell = CellAt(x, y);
        wsNotifyParent(this, kNotifyRightClick);
        return 1;
    }
    default:
        return 0;
    }
}

void StallItemGrid::OnMouseLeave() {
    wsControl::OnMouseLeave();
    m_nCell = -1;
    m_nPress = 0;
}

const char* StallItemGrid::GetTipText() {
    // The parent is told first so that it can fill in or change the entry's tip; the list and cell
    // are checked only afterwards, on whatever it left behind.
    wsNotifyParent(this, kNotifyTip);
    if (!m_pList || m_nCell < 0 || m_nCell >= int(m_pList->size()))
        return "";
    const StallItem& item = (*m_pList)[size_t(m_nCell)];
    return item.m_bHidden || item.m_strTip.empty() ? "" : item.m_strTip.c_str();
}

void StallItemGrid::Draw(ekPixelBuffer* surface) {
    if (!m_pList || !m_pImageSource)
        return;
    const int cells = m_nRows * m_nColumns;
    // Bounded by both the grid and the list, so a grid with more cells than entries leaves the
    // rest blank.
    for (int i = 0; i < cells && i < int(m_pList->size()); ++i) {
        const StallItem& item = (*m_pList)[size_t(i)];
        if (item.m_nCount <= 0 || item.m_bHidden)
            continue;
        const int x = m_tWndRect.left + i % m_nColumns * m_nCellWidth;
        const int y = m_tWndRect.top + i / m_nColumns * m_nCellHeight;
        m_pImageSource->DrawImage(item.m_nImage, x, y, surface);
        if (i == m_nCell)
            m_pImageSource->DrawImage(m_nFrames[m_nPress == kPressed ? kFramePressed : kFrameHover], x + 3, y + 3,
                                      surface);
        if (item.m_bOnStall)
            m_pImageSource->DrawImage(m_nFrames[kFrameOnStall], x + 3, y + 3, surface);
        // A single item shows no number. Larger counts are drawn from the units leftwards, 7
        // pixels a digit: 12 draws the 2 at the right edge, then the 1 to its left.
        if (item.m_nCount > 1) {
            int digitX = x + m_nCellWidth - 7;
            for (int n = item.m_nCount; n > 0; n /= 10, digitX -= 7)
                m_pImageSource->DrawImage(m_nDigits[n % 10], digitX, y + m_nCellHeight - 10, surface);
        }
    }
}

void SetCtrlStateImages(StallItemGrid* grid, const char* hover, const char* pressed, const char* onStall,
                        const char* fourth) {
    if (!grid)
        return;
    const char* names[StallItemGrid::kFrameCount] = {hover, pressed, onStall, fourth};
    for (int i = 0; i < StallItemGrid::kFrameCount; ++i) {
        if (!names[i])
            continue;
        // The slot's old image goes first, so frames can be changed repeatedly without losing an
        // id.
        wsReleaseImage(grid, &grid->m_nFrames[i]);
        grid->m_nFrames[i] = wsLoadImage(grid, names[i]);
    }
}
