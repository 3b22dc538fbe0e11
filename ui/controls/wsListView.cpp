/*
 * Shows a table of text and image cells, scrolled by whole rows with the wheel, and copies the
 * selected row to the clipboard. Columns hold the width and kind, rows hold the cells, and each
 * row gets its number of cells from the columns present when it is added, so columns are set up
 * before rows. OnEvent keeps the selected and hovered positions that Draw, CopyRow and GetTipText
 * read later. Cells hold image numbers that this class must release itself before a cell is
 * overwritten or dropped.
 */
#include "ui/controls/wsListView.h"

#include "include/IWinFont.h"
#include "platform/window/Clipboard.h"
#include "platform/window/HeldKeys.h"
#include "ui/controls/wsControlOps.h"
#include "ui/core/wsInput.h"

namespace {

constexpr uint32_t kKeyCDown = wsKeyDown(0x2E);

}  // namespace

wsListView::~wsListView() {
    wsReleaseImage(this, &m_nSelectImage);
    if (m_pFont)
        m_pFont->Release();
    ClearRows();
}

int wsListView::OnCreate() {
    m_nRowHeight = kRowHeight;
    m_nVisibleRows = Height() / kRowHeight;
    // A font already held is kept, so a second call does not take another reference that the
    // destructor would not release.
    if (!m_pFont)
        m_pFont = wsQueryFont();
    return m_pFont ? 1 : 0;
}

int wsListView::SetSelectImage(const char* path) {
    wsReleaseImage(this, &m_nSelectImage);
    m_nSelectImage = wsLoadImage(this, path);
    return m_nSelectImage;
}

// Existing rows keep the cells they have. After growing, their new columns have no cell; after
// shrinking, the surplus cells keep their images until ClearRows.
void wsListView::SetColumnCount(int n) {
    if (n >= 0)
        m_vecColumns.resize(size_t(n));
}

void wsListView::SetColumn(int index, int width, int kind) {
    if (index < 0 || index >= GetColumnCount())
        return;
    m_vecColumns[size_t(index)].width = width;
    m_vecColumns[size_t(index)].kind = kind;
}

void wsListView::AddRow() { m_vecRows.emplace_back(m_vecColumns.size()); }

// A cell's destruction does not go through wsReleaseImage here, so the images are given back
// before the rows vanish.
void wsListView::ClearRows() {
    for (auto& row : m_vecRows)
        for (wsListCell& cell : row)
            wsReleaseImage(this, &cell.image);
    m_vecRows.clear();
}

wsListCell* wsListView::Cell(int row, int column) {
    // Checked against the row's own length, not the column count, because the two differ once
    // columns change after the row was added.
    if (!IsRow(row) || column < 0 || column >= int(m_vecRows[size_t(row)].size()))
        return nullptr;
    return &m_vecRows[size_t(row)][size_t(column)];
}

const wsListCell* wsListView::GetCell(int row, int column) const {
    return const_cast<wsListView*>(this)->Cell(row, column);
}

void wsListView::SetCellText(int row, int column, const char* text, const char* tip, uint32_t colour) {
    wsListCell* cell = Cell(row, column);
    if (!cell)
        return;
    cell->text = text ? text : "";
    cell->tip = tip ? tip : "";
    cell->colour = colour;
}

// Shares the cell's tip with SetCellText: whichever is called last decides it, and null clears it.
void wsListView::SetCellImage(int row, int column, const char* path, const char* tip) {
    wsListCell* cell = Cell(row, column);
    if (!cell)
        return;
    wsReleaseImage(this, &cell->image);
    cell->image = wsLoadImage(this, path);
    cell->tip = tip ? tip : "";
}

// The pointer belongs to the cell, so it ends when the tip is replaced or the rows are cleared.
// The column test also hides tips of cells whose column was taken away.
const char* wsListView::GetTipText() {
    if (m_nHoverColumn < 0 || m_nHoverColumn >= GetColumnCount())
        return "";
    const wsListCell* cell = Cell(m_nHoverRow, m_nHoverColumn);
    return cell ? cell->tip.c_str() : "";
}

// A text cell "Sword" followed by an image cell with the tip "Rare" gives "[Sword][Rare]". An
// empty text still gives "[]", while an image without a tip adds nothing.
std::string wsListView::RowText(int row) const {
    std::string text;
    if (!IsRow(row))
        return text;
    const auto& cells = m_vecRows[size_t(row)];
    for (size_t k = 0; k < m_vecColumns.size() && k < cells.size(); ++k) {
        if (m_vecColumns[k].kind == wsListColumn::kText)
            text += "[" + cells[k].text + "]";
        else if (m_vecColumns[k].kind == wsListColumn::kImage && !cells[k].tip.empty())
            text += "[" + cells[k].tip + "]";
    }
    return text;
}

void wsListView::CopyRow() {
    if (!IsRow(m_nSelRow))
        return;
    platform::SetClipboardText(RowText(m_nSelRow));
}

int wsListView::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    const bool inside = wsInRect(m_tWndRect, x, y);
    switch (code) {
    case kLButtonDown:
        if (inside) {
            const int previous = m_nSelRow;
            // Stored without a row test, so readers have to check it, as CopyRow does. The parent
            // hears of it only when the value changes, after the focus call.
            m_nSelRow = RowAt(y);
            wsFocusSelf(this);
            if (m_nSelRow != previous)
                wsNotifyParent(this, kNotifySelect);
        }
        break;
    case kLButtonDblClk:
        if (inside && IsRow(RowAt(y)))
            wsNotifyParent(this, kNotifyDoubleClick);
        break;
    case kMouseMoved:
        if (inside && IsRow(RowAt(y))) {
            m_nHoverRow = RowAt(y);
            // Walks the column edges from the left. With the list at 10 and widths 50 and 80, the
            // columns cover 10 to 59 and 60 to 139, so x 70 is column 1.
            int columnLeft = m_tWndRect.left;
            for (int k = 0; k < GetColumnCount(); ++k) {
                const int width = m_vecColumns[size_t(k)].width;
                if (x >= columnLeft && x < columnLeft + width) {
                    m_nHoverColumn = k;
                    break;
                }
                columnLeft += width;
            }
        }
        break;
    case kKeyCDown:
        // The modifiers of the event may be stale: ask the keyboard now.
        if (platform::IsCtrlHeld())
            CopyRow();
        break;
    case kInputWheelUp:
        if (inside && m_nFirstRow > 0)
            --m_nFirstRow;
        break;
    case kInputWheelDown:
        if (inside && m_nFirstRow < GetMaxScrollPos())
            ++m_nFirstRow;
        break;
    default:
        break;
    }
    return 0;
}

void wsListView::Draw(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(m_nTextSize);
    const int left = m_tWndRect.left;
    for (int i = m_nFirstRow; IsRow(i) && i - m_nFirstRow < m_nVisibleRows; ++i) {
        const int y = m_tWndRect.top + (i - m_nFirstRow) * m_nRowHeight;
        // Drawn before the cells, so that text and images lie on top of the highlight.
        if (i == m_nSelRow && m_pImageSource)
            m_pImageSource->DrawImage(m_nSelectImage, left, y, surface);
        const auto& cells = m_vecRows[size_t(i)];
        int x = left;
        for (size_t k = 0; k < m_vecColumns.size(); ++k) {
            const wsListColumn& column = m_vecColumns[k];
            // A row added before a column was has no cell for it.
            if (k < cells.size()) {
                if (column.kind == wsListColumn::kText) {
                    m_pFont->SetTextColor(int(cells[k].colour & 0xFFFF));
                    m_pFont->DrawText(x, y + kTextTop, cells[k].text.c_str(), 0);
                } else if (column.kind == wsListColumn::kImage && m_pImageSource) {
                    m_pImageSource->DrawImage(cells[k].image, x, y + kImageTop, surface);
                }
            }
            // Advances even when the cell is missing or its kind draws nothing, which keeps later
            // columns in line across rows.
            x += column.width;
        }
    }
    m_pFont->ReleaseTarget();
}
