// The grid of item slots of the bag, bank, trade, shop, stall, recipe and
// shortcut dialogs: a fixed grid of cells over a longer list of items, each
// with four touch images, a count in digit images and a tip laid out in
// advance. It scrolls by rows ("pages") and reports presses, releases and
// hovering; the dialogs build dragging, using and selling on top of it.
//
// Reports: 1 left press on an item, 2 left release on a cell, 3 right
// press on an item, 4 right release on a cell, 5 mouse over a cell (every
// move), 6 mouse left the control.
#pragma once
#include <string>
#include <vector>

#include "ui/core/wsControl.h"
#include "ui/text/wsTextLayout.h"

struct ekSprite;

struct IconSlotCell {
    enum Touch { kTouchNone = 0, kTouchOver = 1, kTouchPressed = 2 };
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kSelected = 4, kRightSelected = 5 };
    int32_t kind;   // -1 nothing, 1 an item
    int32_t item;   // index into the item list, -1 when empty
    int32_t touch;  // which of the item's images shows (3: the fourth, owners only)
    int32_t state;  // which frame shows; 3, 4 and 5 survive mouse moves
    int32_t x;      // relative to the control; dialogs may move cells
    int32_t y;
    int32_t w;
    int32_t h;
};

struct IconSlotTipLayout {
    int laidOut = -1;  // 1 once laid out
    wsTextWrap wrap{0, 0};
    wsTextMetrics metrics{0, 0};
    wsTextExtent extent{0, 0};
    std::vector<wsTextLayoutItem> lines;
};

struct IconSlotItem {
    int kind = -1;  // -1 empty, 1 set
    int count = 0;  // drawn when 2 or more
    int images[4] = {-1, -1, -1, -1};
    std::string tip;
    IconSlotTipLayout layout;
    int frame = 0;  // shared by the item's images
};

struct IconSlotPaging {
    int first = 0;
    int last = 0;
    int current = 0;
};

struct IconSlotHover {
    int cell = 0;
    int tipX = 0;
    int tipY = 0;
};

class wsIconSlotList : public wsControl {
public:
    enum { kNotifyPress = 1, kNotifyRelease = 2, kNotifyRightPress = 3, kNotifyRightRelease = 4, kNotifyHover = 5,
           kNotifyLeave = 6 };
    enum { kCellSize = 40 };
    // Frame images, in the order kept.
    enum { kFrameHover, kFramePressed, kFrameSelected, kFrameRightSelected, kFrameDisabled, kFrameCount };

    wsIconSlotList();
    ~wsIconSlotList() override;

    int CanFocus() override { return 1; }
    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // 0 (and nothing kept) unless count == columns x rows with both >= 1,
    // the font exists and the cells can be made.
    virtual int CreateGrid(int count, int columns, int rows);
    // Every image, the items, the font and the cells.
    virtual void FreeImages();
    virtual IconSlotHover* GetHoverInfo() { return &m_hover; }
    virtual int* GetCurrentCell() { return &m_nCurrentCell; }
    // Ignored for an index that is not a cell.
    virtual void SetCurrentCell(int index);
    virtual void DrawBack(ekPixelBuffer* surface);
    virtual void DrawItems(ekPixelBuffer* surface);
    // Counts in the font; not part of Draw.
    virtual void DrawCountText(ekPixelBuffer* surface);
    virtual void DrawFrames(ekPixelBuffer* surface);
    virtual void DrawCounts(ekPixelBuffer* surface);

    // Ignored when w or h is 0; places every cell again.
    void SetCellSize(int w, int h, int hgap, int vgap);
    // Null paths leave a frame out.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected, const char* rightSelected,
                        const char* disabled);
    // Turning frames off also clears every cell's state.
    void EnableFrames(int flag);
    // Every state but disabled back to normal; nothing selected.
    void ClearStates();
    void SetShowCountText(int flag) { m_bShowCountText = flag; }
    void SetRightClickToggle(int flag) { m_bRightToggle = flag; }
    void SetItemFrames(int flag) { m_bItemFrames = flag; }
    int SetBackImage(const char* path);
    // Null for an index that is not a cell.
    IconSlotCell* GetCell(int index);
    int GetCellCount() const { return int(m_vecCells.size()); }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetSelected() const { return m_nSelected; }

    // First and last page; current page 0.
    void SetPaging(int first, int last);
    IconSlotPaging* GetPaging() { return &m_paging; }
    // Shows the items from page x columns on; 0 when the page is refused.
    int SetPage(int page);

    // Gives the item's cell on the current page the state (after ClearStates).
    void SetCellState(int itemIndex, int state);
    // Appends n empty items and sets the pages; 0 for n <= 0.
    int AddItems(int n);
    int GetItemCount() const { return int(m_vecItems.size()); }
    // Null for an index that is not an item.
    const IconSlotItem* GetItem(int index) const;
    // Null image paths leave those touch images out.
    void SetItem(int index, const char* image1, const char* image2, const char* image3, const char* image4, int count,
                 const char* tip);
    void SetItemTip(int index, const char* tip);
    // Null for an index that is not an item or one never laid out.
    IconSlotTipLayout* GetItemTipLayout(int index);
    // Every frame of the item's first image, for the cursor when the item is
    // picked up; empty for an index that is not a set item.
    std::vector<ekSprite*> GetItemFrames(int index);
    void ClearItem(int index);
    // Every item empty (the list keeps its length) and every cell empty.
    void ClearItems();
    // Every item gone and the pages reset.
    void FreeItems();

    int m_nBackImage = -1;
    int m_nFrames[kFrameCount] = {-1, -1, -1, -1, -1};
    int m_nDigits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nFrameOffsets[kFrameCount][2] = {};

protected:
    // What the list's own DrawBack, DrawItems, DrawFrames and DrawCounts read.
    void AddSlotListKey(ekPictureKey& key);

private:
    bool IsItem(int index) const { return index >= 0 && index < GetItemCount(); }
    bool IsCell(int index) const { return index >= 0 && index < GetCellCount(); }
    bool Under(const IconSlotCell& c, int x, int y) const;
    // Cells off the point lose a passing state; the first cell under it
    // (showing an item when itemsOnly) is the hit, or -1. Disabled cells
    // are passed over.
    int LeftButtonHit(int x, int y, bool itemsOnly);
    // f(cell, item) for every cell that shows a set item.
    template <class F>
    void ForEachShown(F f);
    void LayoutTip(IconSlotItem& item, const char* tip);
    void FillCells(int page);
    void ReleaseItemImages(IconSlotItem& item);
    int StateOf(int cell) const { return IsCell(cell) ? m_vecCells[size_t(cell)].state : -1; }
    void DrawDigit(int digit, int x, int y, ekPixelBuffer* surface);

    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    IconSlotPaging m_paging;
    wsTextLayout m_layout;
    IconSlotHover m_hover;
    int m_nCurrentCell = 0;
    int m_bShowFrames = 1;
    int m_bShowCountText = 1;
    int m_bRightToggle = 1;
    int m_nSelected = -1;
    int m_nLastRightSelected = 0;
    unsigned m_dwTimer = 0;
    int m_bItemFrames = 1;
    std::vector<IconSlotCell> m_vecCells;
    std::vector<IconSlotItem> m_vecItems;
};
