// The state every grid of cells shares (cell lists here, the item grids of
// the character, pet and trade dialogs): the cell matrix, the hovered,
// pressed, selected and right-selected cells, and the hovered cell's tip.
// The tip is the control's tip text, laid out in advance; the dialog sets
// it with SetCellTip when told that the hovered cell changed, and the tip
// helpers put it into the window manager's shared tip window.
#pragma once
#include "ui/controls/CellMatrix.h"
#include "ui/core/wsControl.h"
#include "ui/text/wsTextLayout.h"

class wsDialogBase;

class CellGrid : public wsControl {
public:
    CellGrid();
    ~CellGrid() override;

    // Where the hovered cell's tip stands, relative to the control's
    // top-left; the outputs come in holding the mouse point.
    virtual void GetTipAnchor(int* x, int* y);

    // Null or "" clears the tip.
    void SetCellTip(const char* text);
    const wsTextLayout& GetTipLayout() const { return m_tipLayout; }

    // Shows the tip text at the control's top-left plus the anchor; a
    // control without tip text shows nothing.
    static void ShowTip(int x, int y, CellGrid* grid);

    CellMatrix m_matrix;
    int m_nHover = -1;
    int m_nPressed = -1;
    int m_nSelected = -1;
    int m_nRightSelected = -1;
    int m_bLeftPressing = 0;
    int m_bTips = 0;  // tips shown for hovered cells
    int m_bRightPressing = 0;
    int m_bReset = 0;  // the next draw checks the indexes against the cells
    int m_bClip = 0;   // cells drawn clipped to the control

protected:
    wsTextLayout m_tipLayout;

    friend void HideItemTip(CellGrid* grid);
};

// Hides the shared tip window and forgets the grid's tip.
void HideItemTip(CellGrid* grid);
// Moves a visible shared tip window to the grid's tip anchor.
void ShowItemTipAt(int x, int y, CellGrid* grid);
// The window manager's tip window of the control's dialog, or null.
wsDialogBase* wsGetSharedTipWindow(wsControl* ctrl);
