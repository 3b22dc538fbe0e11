// ButtonGridPanel: a grid of controls of its dialog (the family main
// window's command buttons) that it places by rows and columns and shows
// only in its visible part.
#pragma once
#include <vector>

#include "ui/core/wsControl.h"

class ButtonGridPanel : public wsControl {
public:
    void Draw(ekPixelBuffer*) override {}
    void Update(unsigned) override {}

    // Row-major cells (null: empty); the panel does not own them.
    void SetCells(int columns, int rows, std::vector<wsControl*> cells);
    void SetSteps(int leftMargin, int topMargin, int columnStep, int rowStep);
    void SetVisible(int firstRow, int firstColumn, int rows, int columns);
    // Moves each visible cell's control to its place, keeping its size.
    void Layout();
    // Shows the visible cells' controls and hides the others.
    void ShowCells(int show);
    int RowCount() const { return m_nRows; }

    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<wsControl*> m_Cells;
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nVisibleRows = 0;
    int m_nVisibleColumns = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nColumnStep = 0;
    int m_nRowStep = 0;

private:
    bool IsVisibleCell(int row, int column) const;
};
