// A scrolling list of rows, one entry each: an icon with four state images
// and a multi-line text laid out in advance with its own colours. The
// selected entry shows a mask, the hovered and pressed ones highlight
// frames; the owner keeps data of its own with each entry (the skill
// study list).
//
// Reports: 1 an entry was selected by a left click, 3 the mouse moved over
// an entry (the hover record says which), 4 the mouse left the control.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/controls/wsIconSlotList.h"
#include "ui/core/wsControl.h"
#include "ui/text/wsTextLayout.h"

struct SelectListEntry {
    enum State { kNormal = 0, kActive = 1, kPressed = 2, kDisabled = 3 };
    enum { kTextSize = 257 };
    int x = 0;  // the icon's place in its row
    int y = 0;
    int images[4] = {-1, -1, -1, -1};  // by state
    std::vector<int32_t> data;         // the owner's
    char text[kTextSize] = {};
    IconSlotTipLayout layout;  // the block the slot lists keep their tips in
    int state = kNormal;  // a disabled entry keeps its state through the mouse
};

struct SelectListHover {
    int entry = 0;
    int tipX = 0;
    int tipY = 0;
};

class wsSelectList : public wsControl {
public:
    enum { kNotifySelect = 1, kNotifyHover = 3, kNotifyLeave = 4 };
    static constexpr const char* kActiveImage = "UIGame\\selectActive.mgff";
    static constexpr const char* kPressedImage = "UIGame\\selectPressed.mgff";
    static constexpr const char* kMaskImage = "UIGame\\UIStudy\\Mask.mgff";

    ~wsSelectList() override;

    void OnMouseLeave() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    // Nothing is reported as handled: the dialog goes on offering it.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Empties the list and loads the highlight images and the font; 0
    // without the font or the text layout.
    int Init(int visibleRows, int rowHeight, int selected);
    // The new entry's data array, for the owner to fill.
    std::vector<int32_t>* AddEntry(const char* image1, const char* image2, const char* image3, const char* image4,
                                   int x, int y, const char* text);
    void RemoveEntry(int index);
    // An empty or null text leaves the entry without a layout.
    void SetEntryText(int index, const char* text);
    void SetEntryState(int index, int state);
    IconSlotTipLayout* GetEntryLayout(int index);
    std::vector<int32_t>* GetEntryData(int index);
    // -1 or an entry; anything else is ignored.
    void SetSel(int index);
    int GetSel() const { return m_nSelected; }
    // Kept so that the last row shows the last entry, never below 0.
    void SetTopIndex(int index);
    int GetTopIndex() const { return m_nTopIndex; }
    void FreeAll();

    int GetCount() const { return int(m_entries.size()); }
    const SelectListEntry* GetEntry(int index) const { return Valid(index) ? m_entries[size_t(index)].get() : nullptr; }
    const SelectListHover& GetHover() const { return m_hover; }

    int m_nVisibleRows = 0;
    int m_nRowHeight = 0;
    int m_nActiveImage = -1;
    int m_nPressedImage = -1;
    int m_nMaskImage = -1;

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    // The row under the point, -1 outside the rows.
    int RowAt(int x, int y) const;
    // The entry shown in a row, -1 for none.
    int EntryOfRow(int row) const;
    void ReleaseImages(SelectListEntry& e);
    // Every entry and the three list images.
    void ReleaseAll();
    void DrawIcon(int image, int x, int y, ekPixelBuffer* surface);

    // Held by pointer: adding and removing never move the other entries.
    std::vector<std::unique_ptr<SelectListEntry>> m_entries;
    int m_nSelected = -1;
    int m_nTopIndex = 0;
    wsTextLayout m_layout;
    SelectListHover m_hover;
};
