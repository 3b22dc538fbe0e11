// The controls of the fight desktop's two icon bars (their cells are
// ItemCell: an icon and a count in digit images): the cell list
// of a bar with its hover, pressed, drag-source and current-command masks
// (FightShortcutList, on the shared cell list control), the draw-only
// strip of image cells laid over a bar (its key labels and its disabled
// mask), and the two-part page selector of the player's bar.
#pragma once
#include <cstdint>
#include <string>

#include "ui/controls/CellListCtrl.h"
#include "ui/controls/wsTwinButton.h"

class FightShortcutList : public CellListCtrl {
public:
    enum { kCellSize = 36, kGap = 1, kMaskOffset = 2, kTipInset = 8 };

    ~FightShortcutList() override;

    // rows x columns empty icon cells of 36 x 36 with a gap of 1 between
    // columns; tips on. digits: the ten image ids of "0" to "9"
    // (not held; null draws no counts), as ItemCell takes them.
    void Layout(int rows, int columns, const int32_t* digits);
    // Null paths leave that mask out.
    void SetMaskImages(const char* hover, const char* pressed, const char* current, const char* dragSource);
    // A cell's icon (null: none) and count text (null: none); the next
    // draw checks the indexes.
    void SetCell(int index, const char* icon, const char* text);
    void ClearCells();

    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // Pressed (while the left button is held) or hover mask, then the drag
    // source, then the current command.
    void DrawOverlay(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    // At the cell's rectangle moved by (2, 2), when the cell is in view.
    void DrawCellImage(int image, int index, ekPixelBuffer* surface) override;
    // 8 pixels inside the hovered cell's bottom-right corner.
    void GetTipAnchor(int* x, int* y) override;

    int m_nCurrentCell = -1;  // the cell of the actor's current command
    int m_nDragSource = -1;   // the cell a held shortcut was taken from
    int m_nAttachImage = -1;
    int m_nActiveImage = -1;
    int m_nHoverImage = -1;
    int m_nDownImage = -1;

private:
    void ReleaseMasks();
};

// Image cells that only draw: the mouse passes through to what is below.
class CellStripCtrl : public wsControl {
public:
    CellStripCtrl() : m_matrix(this) {}

    // One cell per path, in a row, each cell w x h with the gaps.
    void SetImages(const std::vector<std::string>& paths, int cellWidth, int cellHeight, int gapX, int gapY);
    void Draw(ekPixelBuffer* surface) override { m_matrix.DrawTextCells(surface); }
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t, uint32_t, uint32_t) override { return 0; }
    int PtInCtrl(int, int) override { return 0; }

    CellMatrix m_matrix;
};

// The page selector of the player's bar: the up part turns to the page
// before, the down part to the page after (0 to the last, stopping at
// both ends); the page number shows between them.
class ShortcutPageSelector : public wsTwinButton {
public:
    // The range 0 .. lastPage and the number's rectangle.
    void Setup(int lastPage, const ekRect& numberRect);
    void SetState(int page) { m_nValue = page < 0 ? 0 : page > m_nMax ? m_nMax : page; }
    int GetState() const { return m_nValue; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;

private:
    ekRect m_tNumber{0, 0, 0, 0};
};
