/*
 * Keeps a flat, row by row array of cells, draws it and turns mouse positions into cell indices.
 * SetLayout fixes the size first, since SetCell ignores indices outside it; SetCell then fills
 * single cells. Mouse events set the selected index and the press state, which Draw uses to pick
 * the frame and GetTipText to pick the tip. Images are held as plain ids with -1 for none, so the
 * code that replaces or drops an id releases the old image first.
 */
#include "client/dialogs/social/MarrySkillGrid.h"

#include <string>

#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

MarrySkillGrid::~MarrySkillGrid() {
    ClearCells();
    for (int* image : {&m_nHover, &m_nPressed, &m_nDisabledMark})
        Release(image);
    for (int& digit : m_nDigits)
        Release(&digit);
}

void MarrySkillGrid::Release(int* image) {
    if (*image != -1)
        wsReleaseImage(this, image);
}

int MarrySkillGrid::OnCreate() {
    // '0' + d runs from 48 to 57, so m_nDigits[3] loads 51.mgff.
    for (int d = 0; d < 10; ++d) {
        // "%d" of the digit's character: its code names the picture.
        const std::string path = "UIGame\\Digital\\white12\\" + std::to_string('0' + d) + ".mgff";
        m_nDigits[d] = wsLoadImage(this, path.c_str());
    }
    return 1;
}

// The icons are released before the resize, because shrinking the vector would drop their ids
// unreleased. Negative rows or columns become 0 and leave a grid without cells. The selection is
// reset, as an old index would name another cell or none.
void MarrySkillGrid::SetLayout(int rows, int columns, int w, int h) {
    ClearCells();
    m_nRows = rows > 0 ? rows : 0;
    m_nColumns = columns > 0 ? columns : 0;
    m_nCellW = w;
    m_nCellH = h;
    m_Cells.resize(size_t(m_nRows * m_nColumns));
    m_nSelected = -1;
}

void MarrySkillGrid::SetFrameImages(const char* hover, const char* pressed, const char* disabled) {
    for (int* image : {&m_nHover, &m_nPressed, &m_nDisabledMark})
        Release(image);
    m_nHover = wsLoadImage(this, hover);
    m_nPressed = wsLoadImage(this, pressed);
    m_nDisabledMark = wsLoadImage(this, disabled);
}

void MarrySkillGrid::SetCell(int index, const char* iconPath, int count, int disabled, const char* tip) {
    if (index < 0 || index >= GetCellCount())
        return;
    Cell& c = m_Cells[size_t(index)];
    Release(&c.icon);
    c.icon = wsLoadImage(this, iconPath && *iconPath ? iconPath : nullptr);
    c.count = count;
    c.disabled = disabled;
    c.hidden = 0;
    c.tip = tip ? tip : "";
}

void MarrySkillGrid::ClearCells() {
    for (Cell& c : m_Cells) {
        Release(&c.icon);
        // Cell has no destructor that frees its icon, so this reset may come only after the
        // release.
        c = Cell();
    }
}

const MarrySkillGrid::Cell* MarrySkillGrid::GetCell(int index) const {
    return index >= 0 && index < GetCellCount() ? &m_Cells[size_t(index)] : nullptr;
}

void MarrySkillGrid::CellOrigin(int index, int* x, int* y) const {
    // With 4 columns, index 6 lies in column 6 % 4 = 2 and row 6 / 4 = 1. The fallback to 1 avoids
    // a division by zero.
    const int columns = m_nColumns > 0 ? m_nColumns : 1;
    *x = m_tWndRect.left + index % columns * m_nCellW;
    *y = m_tWndRect.top + index / columns * m_nCellH;
}

int MarrySkillGrid::CellAt(int x, int y) const {
    // Points left of or above the grid are refused before the division: it truncates towards zero,
    // so -5 / 32 would give 0 and hit the first column.
    if (m_nCellW <= 0 || m_nCellH <= 0 || x < m_tWndRect.left || y < m_tWndRect.top)
        return -1;
    const int column = (x - m_tWndRect.left) / m_nCellW, row = (y - m_tWndRect.top) / m_nCellH;
    // Without the column test, a point right of the last column would be counted as a cell of the
    // next row.
    if (column >= m_nColumns || row >= m_nRows)
        return -1;
    return row * m_nColumns + column;
}

void MarrySkillGrid::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    for (int i = 0; i < GetCellCount(); ++i) {
        const Cell& c = m_Cells[size_t(i)];
        if (c.count <= 0 || c.hidden)
            continue;
        int x = 0, y = 0;
        CellOrigin(i, &x, &y);
        if (c.icon != -1)
            m_pImageSource->DrawImage(c.icon, x, y, surface);
        const int frame = i == m_nSelected ? (m_nPressState == 2 ? m_nPressed : m_nHover) : -1;
        if (frame != -1)
            m_pImageSource->DrawImage(frame, x + kFrameInset, y + kFrameInset, surface);
        if (c.disabled && m_nDisabledMark != -1)
            m_pImageSource->DrawImage(m_nDisabledMark, x + kFrameInset, y + kFrameInset, surface);
        // A single item shows its icon without a number.
        if (c.count <= 1)
            continue;
        // From the last digit leftwards.
        int left = x + m_nCellW - kDigitRight;
        const int top = y + m_nCellH - kDigitBottom;
        // For a count of 25 in a cell 32 wide, the 5 is drawn at x + 25 and the 2 at x + 18.
        for (int n = c.count; n > 0; n /= 10, left -= kDigitStep)
            if (m_nDigits[n % 10] != -1)
                m_pImageSource->DrawImage(m_nDigits[n % 10], left, top, surface);
    }
}

int MarrySkillGrid::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kMouseMoved:
        if (!inside)
            return 0;
        m_nSelected = CellAt(x, y);
        return 1;
    case kLButtonDown:
    case kRButtonDown:
        if (!inside)
            return 0;
        m_nSelected = CellAt(x, y);
        m_nPressState = 2;
        wsNotifyParent(this, code == kLButtonDown ? kNotifyLeftDown : kNotifyRightDown);
        return 1;
    case kLButtonUp:
    case kRButtonUp:
        // A release counts only after a press on the grid, but then also outside it, so the
        // pressed state does not stick when the mouse was dragged away. The state is back to 0
        // before the parent is told.
        if (m_nPressState != 2)
            return 0;
        m_nPressState = 0;
        wsNotifyParent(this, code == kLButtonUp ? kNotifyLeftUp : kNotifyRightUp);
        return 1;
    default: return 0;
    }
}

const char* MarrySkillGrid::GetTipText() {
    const Cell* c = GetCell(m_nSelected);
    if (!c || c->hidden || c->count <= 0)
        return "";
    // The parent is told before the tip is read, so text it sets with SetCell in answer is what
    // gets returned. It must not call SetLayout there, since c points into the cell array.
    wsNotifyParent(this, kNotifyTip);
    return c->tip.c_str();
}
