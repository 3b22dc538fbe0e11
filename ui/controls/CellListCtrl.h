// A list or grid of cell items (family members, answers, equipment and pet
// lists): hover, press, click and right-click selection, double clicks and
// the wheel reported to the dialog. FramedCellList marks the pressed,
// selected and hovered cells with frame images.
//
// Reports: 129 hovered cell changed, 130 double click, 2048 left click
// released (selection set), 2049 right click released (right selection
// set), 2050 mouse left, 4224 wheel up, 4225 wheel down.
#pragma once
#include "engine/raster/ekPixelBufferOps.h"
#include "ui/controls/CellGrid.h"
#include "ui/controls/wsFrameImages.h"

class CellListCtrl : public CellGrid {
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

    int CanFocus() override { return 1; }
    // Ends any press; the next draw checks the indexes.
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    virtual void DrawBackground(ekPixelBuffer*) {}
    virtual void DrawOverlay(ekPixelBuffer*) {}
    // Draws image at the cell's top-left when the cell has content and is
    // in view.
    virtual void DrawCellImage(int image, int index, ekPixelBuffer* surface);

    // -1 when index is not a cell.
    void SetSelected(int index);
    // Replaces the cells; the next draw drops indexes that no longer exist.
    void ReloadCells(std::vector<std::unique_ptr<wsCellItem>> cells, int columns);

protected:
    // What CellListCtrl::Draw reads, DrawBackground and DrawOverlay aside.
    void AddCellListKey(ekPictureKey& key);

private:
    // The cell under the point, or -1.
    int CellAt(int x, int y) const;
    // A press of the button whose flag is pressing clears its selection.
    void Press(int cell, int* selection, int* pressing);
    // 1 when that button was pressing: its selection takes the pressed cell.
    int Release(int* selection, int* pressing, int code);
    // Returns whether the hovered cell changed.
    bool UpdateHover(int x, int y);

    ekPixelBufferView m_clipView;
};

class FramedCellList : public CellListCtrl {
public:
    ~FramedCellList() override;
    // Null paths leave that frame out.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected);
    void DrawOverlay(ekPixelBuffer* surface) override;
    // 8 pixels inside the hovered cell's bottom-right corner.
    void GetTipAnchor(int* x, int* y) override;

    wsFrameImages m_Frames;
};
