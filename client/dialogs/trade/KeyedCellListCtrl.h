// A list of cells found by a key (the account item bar's entries): cells
// in the order they were added with a map from key to cell, rows of one
// height and gap scrolled by a top row, the hovered, pressed and clicked
// keys, and the tip of the hovered cell. Only the visible rows are drawn.
//
// Reports: 129 hover key changed, 130 double click, 2048 left button up
// (left-clicked key set), 2049 right button up (right-clicked key set),
// 2050 mouse left, 4224 and 4225 wheel (before the list handles it).
#pragma once
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/ekRef.h"
#include "include/IWinFont.h"
#include "ui/controls/wsCellItem.h"
#include "ui/core/wsControl.h"

class KeyedCellListCtrl : public wsControl {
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

    KeyedCellListCtrl();
    ~KeyedCellListCtrl() override;

    int OnCreate() override { return 1; }
    int CanFocus() override { return 1; }
    int SetFocus(int flag) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnHotKey() override {}
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    virtual void DrawUnderCells(ekPixelBuffer*) {}
    virtual void DrawOverCells(ekPixelBuffer*) {}
    // Draws image at the cell of key when the key is shown.
    virtual void DrawImageAt(int image, int key, ekPixelBuffer* surface);
    virtual void AdjustTipOffset(int*, int*) {}

    // The cell of key, made (appended) when missing.
    wsCellItem* FindOrAddCell(int key, std::unique_ptr<wsCellItem> (*make)());
    wsCellItem* FindCell(int key);
    void RemoveCell(int key);
    void Clear();
    int Count() const { return int(m_cells.size()); }
    // -1 for a point on no cell: screen coordinates.
    int KeyAt(int x, int y) const;
    // The row of key in list order, -1 when it has none.
    int RowOf(int key) const;
    void SetTopRow(int row) { m_nTopRow = row; }
    int TopRow() const { return m_nTopRow; }
    void SetRows(int height, int gap) {
        m_nCellHeight = height;
        m_nGap = gap;
    }
    // The rows the control shows at once.
    int VisibleRows() const;
    void SetTip(const char* text, uint16_t colour);
    void HideTip();
    // The number of cells Draw gave to their cells last time.
    int LastDrawn() const { return m_nDrawn; }

    int m_nHoverKey = -1;
    int m_nPressedKey = -1;
    int m_nClickedKey = -1;
    int m_nRightClickedKey = -1;
    int m_bLeftHeld = 0;
    int m_bRightHeld = 0;
    int m_bRelayout = 0;

protected:
    struct Node {
        int key;
        std::unique_ptr<wsCellItem> cell;
    };
    void ShowTip(int x, int y);

    // The top row's cell, kept while the cells and the top row stay, so a
    // frame does not walk the rows above the view.
    std::list<Node>::iterator TopCell();

    std::list<Node> m_cells;
    std::list<Node>::iterator m_topAt;
    int m_nTopAt = -1;
    std::unordered_map<int, std::list<Node>::iterator> m_keys;
    int m_nTopRow = 0;
    int m_nCellHeight = 42;
    int m_nGap = 6;
    int m_nDrawn = 0;
    int m_bFocus = 0;
    int m_bHover = 0;
    std::string m_strTip;
    uint16_t m_wTipColour = 0;
    ekRef<IWinFont> m_Font;
};
