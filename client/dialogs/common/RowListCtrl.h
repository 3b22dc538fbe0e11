// The multi-column row list of the social dialogs (team members and
// applications, family members): rows of cells under fixed columns, each
// row found by a key the owner chooses (a player id). Hover, press and
// both selections hold keys, with the item grid's mouse rules and
// notifications by row; the hovered row shows the shared tip window, and
// RowListCtrl draws highlight bars under the hovered, pressed and selected
// rows. Sorting changes only the display order.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "ui/controls/CellGrid.h"
#include "ui/controls/wsFrameImages.h"
#include "ui/controls/wsCellItem.h"

struct RowColumn {
    int kind;  // wsCellItem::Kind
    int width;
    int fontSize;
    uint16_t colour;
};

class RowListBase : public CellGrid {
public:
    enum {
        kNotifyHover = 129,
        kNotifyDoubleClick = 130,
        kNotifyClick = 2048,
        kNotifyRightClick = 2049,
        kNotifyLeave = 2050,
        kNotifyWheelUp = 4224,
        kNotifyWheelDown = 4225,
    };

    struct Row {
        int key;
        std::vector<std::unique_ptr<wsCellItem>> cells;
        wsCellItem* Cell(size_t column) const { return column < cells.size() ? cells[column].get() : nullptr; }
    };

    // Rows already made keep their cells; set the columns first.
    void SetColumns(std::vector<RowColumn> columns) { m_columns = std::move(columns); }
    void SetRowHeight(int height) { m_nRowHeight = height; }

    // The existing row of the key, else a new one at the end (each cell in
    // its column's font); null, and the list unchanged, when a cell cannot
    // be made.
    Row* GetOrCreateRow(int key);
    void DeleteRow(int key);
    void ClearRows();
    Row* FindRow(int key) const;
    int GetRowCount() const { return int(m_rows.size()); }
    // The key at that display position, -1 when none.
    int KeyAt(int position) const;

    // The key of the row under a control-relative height, -1 when none.
    int RowAtY(int y) const;
    // Control-relative; false for a row out of view or unknown.
    bool GetRowRect(int key, ekRect* rect) const;

    // A null text empties the tip.
    void SetTipText(const char* text) override;

    // Stable: rows that compare equal keep their order in both directions.
    void SortByText(int column, bool ascending);
    void SortByNumber(int column, bool ascending);

    int CanFocus() override { return 1; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    virtual void DrawBackground(ekPixelBuffer*) {}
    virtual void DrawFrames(ekPixelBuffer*) {}
    // At the top-left of a visible row.
    void DrawImageAtRow(int image, int key, ekPixelBuffer* surface);

    // Written by the owner to scroll.
    int m_nFirstRow = 0;
    int m_nOffsetX = 0;
    int m_bLayoutChanged = 0;

private:
    void Changed() { m_bLayoutChanged = m_bReset = 1; }
    int KeyUnder(int x, int y) const;
    void Hover(int x, int y);
    void DrawRows(ekPixelBuffer* surface);
    template <class Less>
    void StableSort(bool ascending, Less less);

    std::vector<RowColumn> m_columns;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::map<int, Row*> m_keys;
    int m_nRowHeight = 0;
    ekPixelBufferView m_clipView;
};

class RowListCtrl : public RowListBase {
public:
    ~RowListCtrl() override;
    // Each bar -1 when its path does not load; replaced bars are released.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected);
    // The pressed bar while the left button holds it, else the selected
    // one; then the hover bar.
    void DrawBackground(ekPixelBuffer* surface) override;
    void GetTipAnchor(int* x, int* y) override;

    wsFrameImages m_Bars;
};
