// The list of the skill book: a fixed number of cells stacked one under the
// other, each showing an entry's icon and two short texts (name and level),
// over a longer list of entries that scrolls one entry at a time. Entries
// carry four icon images and a tip laid out in advance; cells show hover,
// pressed, selected and right-selected frames.
//
// Reports: 1 left click on a cell (only while there is a selected-frame
// image), 2 right click on a cell, 3 mouse over a cell (every move), 4 the
// mouse left the control. The click and hover records say where.
#pragma once
#include <vector>

#include "ui/controls/wsIconSlotList.h"
#include "ui/core/wsControl.h"
#include "ui/text/wsTextLayout.h"

struct ekSprite;

struct SkillGridCell {
    enum Touch { kTouchNone = 0, kTouchOver = 1, kTouchPressed = 2 };
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kSelected = 4, kRightSelected = 5 };
    int32_t kind = -1;   // -1 empty, 1 shows an entry
    int32_t entry = -1;
    int32_t touch = 0;   // which of the entry's images shows
    int32_t state = 0;   // which frame shows; 4 and 5 stay through mouse moves
    ekRect icon{0, 0, 0, 0};  // relative to the control
    ekRect text1{0, 0, 0, 0};
    ekRect text2{0, 0, 0, 0};
};

struct SkillGridEntry {
    enum { kTextSize = 17, kTipSize = 257 };
    int kind = -1;  // -1 empty, 1 set
    int images[4] = {-1, -1, -1, -1};
    char text1[kTextSize] = {};
    char text2[kTextSize] = {};
    char tip[kTipSize] = {};
    IconSlotTipLayout tipLayout;
};

// A page is an entry offset: page p shows the entries from p on.
using SkillGridPaging = IconSlotPaging;

struct SkillGridClick {
    int cell = 0;
    int entry = 0;
};

struct SkillGridHover {
    int cell = 0;
    int entry = 0;  // -1 over an empty cell
    int tipX = 0;
    int tipY = 0;
};

class wsSkillGrid : public wsControl {
public:
    enum { kNotifyClick = 1, kNotifyRightClick = 2, kNotifyHover = 3, kNotifyLeave = 4 };
    enum { kFrameHover, kFramePressed, kFrameSelected, kFrameRightSelected, kFrameCount };

    ~wsSkillGrid() override;

    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // rects: the icon, first and second text rectangles of cell 0; gaps:
    // the vertical gap after each. Cell i has each rectangle moved down by
    // i x (its height + its gap). 0 unless count > 0 and both are given, or
    // when the font or the tip layout is missing.
    int Create(int count, const ekRect* rects, const int* gaps);
    // Null paths leave a frame out.
    void SetFrameImages(const char* hover, const char* pressed, const char* selected, const char* rightSelected);
    void EnableFrames(int flag) { m_bFrames = flag; }
    // Texts are kept to 16 bytes, the tip to 256, never splitting a
    // double-byte character.
    void AddEntry(const char* image1, const char* image2, const char* image3, const char* image4, const char* text1,
                  const char* text2, const char* tip);
    void ClearEntries();
    void SetPageRange(int a, int b);
    SkillGridPaging* GetPaging() { return &m_paging; }
    // Ignored outside the page range or with a single page.
    void SetPage(int page);
    // Every state 0 and nothing selected.
    void ClearStates();
    SkillGridClick* GetClickInfo() { return &m_click; }
    SkillGridHover* GetHoverInfo() { return &m_hover; }
    // Null for an index that is not an entry or one without a tip.
    IconSlotTipLayout* GetEntryTipLayout(int index);
    // Every frame of the entry's first image (for the cursor while it is
    // dragged); empty for an index that is not a set entry.
    std::vector<ekSprite*> GetEntryFrames(int index);
    void FreeImages();

    int GetCellCount() const { return int(m_cells.size()); }
    const SkillGridCell* GetCell(int index) const {
        return index >= 0 && index < GetCellCount() ? &m_cells[size_t(index)] : nullptr;
    }
    int GetEntryCount() const { return int(m_entries.size()); }
    const SkillGridEntry* GetEntry(int index) const {
        return index >= 0 && index < GetEntryCount() ? &m_entries[size_t(index)] : nullptr;
    }
    int GetSelected() const { return m_nSelected; }

    int m_nFrames[kFrameCount] = {-1, -1, -1, -1};
    int m_bFrames = 1;

private:
    // Selected states survive mouse moves and presses.
    static bool Sticky(const SkillGridCell& c) {
        return c.state == SkillGridCell::kSelected || c.state == SkillGridCell::kRightSelected;
    }
    // Whether a press or click may change the cell's state: nothing is
    // selected, or neither the selected cell nor this one is selected.
    bool MayChange(const SkillGridCell& c) const;
    bool Under(const SkillGridCell& c, int x, int y) const;
    // The first non-empty cell under the point; -1 for none.
    int CellAt(int x, int y) const;
    void ReleaseEntryImages(SkillGridEntry& e);

    std::vector<SkillGridCell> m_cells;
    SkillGridPaging m_paging;
    SkillGridClick m_click;
    SkillGridHover m_hover;
    std::vector<SkillGridEntry> m_entries;
    wsTextLayout m_tipLayout;
    int m_nSelected = 0;
};
