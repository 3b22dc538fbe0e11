// The list of the title drop-down: six rows of 17 px, a selection bar
// under the hovered row, the wheel and a scroll bar move the first row. A
// click on an item selects it and reports code 1.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"

class wsTitleList : public wsControl, public IScrollTarget {
public:
    enum { kNotifySelected = 1, kVisibleRows = 6, kRowHeight = 17 };
    enum { kHoverNone = 0, kHoverOn = 3 };

    ~wsTitleList() override;

    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // Takes the font; false when there is none.
    bool LoadFont();
    // -1 when the image does not load; the list then draws no bar.
    int LoadSelectionBar(const char* path);
    void SetItems(const std::vector<std::string>& items);
    // Copies the item's text and reports it; nothing for an index outside
    // the items.
    void SetSelected(int index);

    int GetMaxFirstRow() const;
    int GetVisibleRows() const { return kVisibleRows; }
    // Any row from 0 to the item count, while there are items.
    bool SetFirstRow(int row);
    int GetFirstRow() const { return m_nFirstRow; }

    // The scroll bar's view of the same rows.
    int GetMaxScrollPos() override { return GetMaxFirstRow(); }
    int GetPageLines() override { return GetVisibleRows(); }
    void SetScrollPos(int pos) override { SetFirstRow(pos); }
    int GetScrollPos() override { return GetFirstRow(); }
    wsControl* GetOwnerControl() override { return this; }

    std::vector<std::string> m_Items;
    std::string m_strSelected;
    int m_nSelected = -1;
    int m_nFirstRow = 0;
    int m_nHoverRow = -1;
    int m_nHoverState = kHoverNone;
    int m_nBarImage = -1;

private:
    // The row under y, -1 above the list.
    int RowAt(int y) const;
    bool HoldsItem(int row) const { return row >= 0 && row < int(m_Items.size()) - m_nFirstRow; }
};
