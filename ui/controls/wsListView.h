// A multi-column list of fixed-height rows whose cells hold a text in its
// own colour or an image, each with an optional tip. The selected row
// stands on a highlight image; the list scrolls by rows through a scroll
// bar or the wheel, and Ctrl+C copies the selected row as "[cell]..." text.
//
// Reports: kNotifySelect when a click selects another row (the row may lie
// below the last one: callers check GetSelRow against the rows), and
// kNotifyDoubleClick for a double click on a row.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"

struct wsListColumn {
    enum { kText = 1, kImage = 2 };
    int kind = kText;
    int width = 0;
};

struct wsListCell {
    std::string text;
    int image = -1;
    std::string tip;
    uint32_t colour = 0xFFFFFFFF;  // the low 16 bits are the RGB565 text colour
};

class wsListView : public wsControl, public IScrollTarget {
public:
    enum { kNotifyDoubleClick = 256, kNotifySelect = 257 };
    enum { kRowHeight = 21, kTextTop = 6, kImageTop = 2 };

    ~wsListView() override;

    // Counts the rows that fit and fetches the font; 0 without one.
    int OnCreate() override;
    int CanFocus() override { return 1; }
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    // Never reports an event as consumed.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The hovered cell's tip; "" for none.
    const char* GetTipText() override;
    virtual int SetSelectImage(const char* path);
    virtual int GetSelRow() { return m_nSelRow; }

    // Rows minus the rows shown: negative when every row fits.
    int GetMaxScrollPos() override { return GetRowCount() - m_nVisibleRows; }
    int GetPageLines() override { return m_nVisibleRows; }
    void SetScrollPos(int pos) override { m_nFirstRow = pos; }
    int GetScrollPos() override { return m_nFirstRow; }
    wsControl* GetOwnerControl() override { return this; }

    // Set the columns before adding rows: a row has a cell for each column
    // there was when it was added.
    void SetColumnCount(int n);
    void SetColumn(int index, int width, int kind);
    void AddRow();
    // Selection and scroll position stay.
    void ClearRows();
    void SetCellText(int row, int column, const char* text, const char* tip, uint32_t colour);
    void SetCellImage(int row, int column, const char* path, const char* tip);

    int GetRowCount() const { return int(m_vecRows.size()); }
    int GetColumnCount() const { return int(m_vecColumns.size()); }
    // Null for a cell the row does not have.
    const wsListCell* GetCell(int row, int column) const;
    // The text Ctrl+C puts on the clipboard for a row.
    std::string RowText(int row) const;

    std::vector<wsListColumn> m_vecColumns;
    std::vector<std::vector<wsListCell>> m_vecRows;
    int m_nSelectImage = -1;
    int m_nFirstRow = 0;
    int m_nRowHeight = kRowHeight;
    int m_nSelRow = -1;
    int m_nVisibleRows = 0;
    int m_nHoverRow = -1;
    int m_nHoverColumn = -1;

private:
    wsListCell* Cell(int row, int column);
    int RowAt(int y) const { return (y - m_tWndRect.top) / m_nRowHeight + m_nFirstRow; }
    bool IsRow(int row) const { return row >= 0 && row < GetRowCount(); }
    void CopyRow();
};
