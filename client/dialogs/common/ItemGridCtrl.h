// The item grids of the character, pet and trade dialogs, on the shared cell
// list: cells of ItemCell (an icon and a count in digit images), four frame
// images (hover, pressed, selected, right-selected) drawn 3 px inside their
// cell, and the tip anchored 8 px inside the hovered cell's bottom-right
// corner. A press takes the hover and its tip away until the mouse moves.
// ItemBoxCtrl is the one-slot form: a single cell as large as the control.
#pragma once
#include <cstdint>

#include "ui/controls/CellListCtrl.h"

class ItemGridCtrl : public CellListCtrl {
public:
    enum { kFrameInset = 3, kTipInset = 8 };
    enum Frame { kHoverFrame, kPressedFrame, kSelectedFrame, kRightFrame, kFrames };

    ~ItemGridCtrl() override;

    // digits: the image ids of "0", "1", ... that the cells draw their text
    // with (count of them; not held; null draws no text). Set before the
    // layout.
    void SetDigits(const int32_t* digits, int count);
    // rows x columns empty cells of width x height (existing cells kept);
    // the visible rows and columns fit the control's rectangle.
    void SetLayout(int columns, int rows, int width, int height);
    // Keep 0 empties every cell first. The scroll position is clamped into
    // the new rows and columns; a selection beyond the cells goes at the
    // next draw. The visible counts stay.
    void SetDimensions(int keep, int rows, int columns);
    // The cell for change (null for an index that is not one); the next
    // draw checks the indexes.
    wsCellItem* GetCell(int index);
    // The icon (null: none) and the count text (null: none) of a cell.
    void SetCell(int index, const char* icon, const char* text);
    void SetRightSelected(int index);
    // Releases the frames it replaces; a null path leaves that frame out.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected, const char* rightSelected);

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // Pressed (while the left button is held) or hover, then selected,
    // then right-selected.
    void DrawOverlay(ekPixelBuffer* surface) override;
    void DrawCellImage(int image, int index, ekPixelBuffer* surface) override;
    void GetTipAnchor(int* x, int* y) override;

    int m_nFrames[kFrames] = {-1, -1, -1, -1};
    int m_nOwnerTag = 0;  // the dialog's own; never read here

private:
    void ReleaseFrames();

    const int32_t* m_pDigits = nullptr;
    int m_nDigitCount = 0;
};

class ItemBoxCtrl : public ItemGridCtrl {
public:
    // The one cell, as large as the control.
    void SetBox();
    wsCellItem* GetBoxCell() { return GetCell(0); }
};
