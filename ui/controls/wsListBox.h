// A vertical list of at most 200 text items, one per row, the selected one
// on a highlight image. Up and Down move the selection while it has the
// focus (a click gives it; Tab passes the list over) and scroll when it
// leaves the visible rows.
//
// Reports: 1 selection changed, 2 scrolled by the keyboard, 3 item double-
// clicked; after a click or a double click also the raw mouse code.
#pragma once
#include <string>
#include <vector>

#include "ui/core/wsControl.h"

class wsListBox : public wsControl {
public:
    enum { kMaxItems = 200, kAppend = 200 };
    enum { kNotifySelect = 1, kNotifyScroll = 2, kNotifyDoubleClick = 3 };

    wsListBox();
    ~wsListBox() override;

    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    // Also recounts the visible rows.
    void SetSize(int w, int h) override;

    // Null or empty text is ignored; position kAppend appends, any other
    // inserts before that index (at the end when past it).
    void InsertItem(const char* text, int position);
    void DeleteItem(int index);
    void ResetContent();
    int GetCount() const { return int(m_vecItems.size()); }
    void SetCurSel(int index);
    int GetCurSel() const { return m_nSelection; }
    // "" when the selection is not an item.
    const char* GetCurSelText() const;
    // Heights below 1 are refused.
    void SetItemHeight(int h);
    int GetItemHeight() const { return m_nItemHeight; }
    int SetSelectImage(const char* path);
    void SetTopIndex(int index);
    int GetTopIndex() const { return m_nTopItem; }
    int GetVisibleRows() const { return m_nVisibleRows; }

    std::vector<std::string> m_vecItems;
    int m_nItemHeight;
    int m_nBackImage = -1;
    int m_nSelectImage = -1;
    int m_nTopItem = 0;
    int m_nVisibleRows = 1;
    int m_nSelection = 0;
    int m_bHoverSelect = 0;          // set by the owner
    uint16_t m_wSelectColor = 0xFFFF;  // set by the owner

private:
    int RowAt(int y) const;
    bool IsItem(int row) const { return row >= 0 && row < GetCount(); }
};
