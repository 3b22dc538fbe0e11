// The grid of a couple's marriage skills: rows x columns cells of one size,
// each an icon with a count drawn in white digits, a disabled mark and a
// tip. The cell under the mouse is the selected one; presses and tip asks
// are reported to the dialog.
#pragma once
#include <string>
#include <vector>

#include "ui/core/wsControl.h"

class MarrySkillGrid : public wsControl {
public:
    enum { kNotifyLeftDown = 1, kNotifyLeftUp = 2, kNotifyRightDown = 3, kNotifyRightUp = 4, kNotifyTip = 17 };
    enum { kDigitStep = 7, kDigitRight = 7, kDigitBottom = 10, kFrameInset = 3 };

    struct Cell {
        int icon = -1;
        int count = 0;
        int disabled = 0;
        int hidden = 0;
        std::string tip;
    };

    ~MarrySkillGrid() override;

    // Loads the digits "0" to "9".
    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // The selected cell's tip once the dialog was told (17); "" when no
    // visible cell is under the mouse.
    const char* GetTipText() override;

    // Clears the cells; a grid of rows x columns cells of w x h.
    void SetLayout(int rows, int columns, int w, int h);
    // Null paths leave the frame or mark out.
    void SetFrameImages(const char* hover, const char* pressed, const char* disabled);
    // Cells out of the grid are ignored; the old icon is released.
    void SetCell(int index, const char* iconPath, int count, int disabled, const char* tip);
    void ClearCells();
    int GetCellCount() const { return int(m_Cells.size()); }
    const Cell* GetCell(int index) const;
    int GetSelected() const { return m_nSelected; }
    int GetPressState() const { return m_nPressState; }

private:
    // The cell under a screen point, -1 when none.
    int CellAt(int x, int y) const;
    void CellOrigin(int index, int* x, int* y) const;
    void Release(int* image);

    std::vector<Cell> m_Cells;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCellW = 0;
    int m_nCellH = 0;
    int m_nHover = -1;
    int m_nPressed = -1;
    int m_nDisabledMark = -1;
    int m_nDigits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nSelected = -1;
    int m_nPressState = 0;
};
