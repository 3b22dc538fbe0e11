// The grid of a stall list: rows x columns of cells, each drawing its
// entry's icon, the hover or pressed frame, the on-stall frame and the
// count in digit images; hidden or empty entries draw nothing. It reports
// presses and clicks to its dialog and asks it (code 17) before giving a
// cell's tooltip.
#pragma once
#include "client/dialogs/trade/StallItem.h"
#include "ui/core/wsControl.h"

class StallItemGrid : public wsControl {
public:
    enum { kNotifyPress = 1, kNotifyClick = 2, kNotifyRightPress = 3, kNotifyRightClick = 4, kNotifyTip = 17 };
    enum { kFrameHover, kFramePressed, kFrameOnStall, kFrameFourth, kFrameCount };
    enum { kPressed = 2 };

    ~StallItemGrid() override;

    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnMouseLeave() override;
    const char* GetTipText() override;

    void SetList(StallItemList* list) { m_pList = list; }
    StallItemList* GetList() const { return m_pList; }
    void SetGrid(int rows, int columns, int cellWidth, int cellHeight);
    // The cell under the mouse, -1 none.
    int GetCell() const { return m_nCell; }
    void SetCell(int cell) { m_nCell = cell; }

    int m_nFrames[kFrameCount] = {-1, -1, -1, -1};

private:
    int CellAt(int x, int y) const;

    StallItemList* m_pList = nullptr;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nCell = -1;
    int m_nPress = 0;
    int m_nRightPress = 0;
    int m_nDigits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Replaces the images of the named frame slots (hover, pressed, on-stall,
// fourth); a null name leaves its slot as it is.
void SetCtrlStateImages(StallItemGrid* grid, const char* hover, const char* pressed, const char* onStall,
                        const char* fourth);
