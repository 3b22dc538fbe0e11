// A flowing grid of icons, each with a short label to its right and a tip,
// laid out left to right in cells of a fixed size and wrapped into rows;
// it scrolls by rows through a scroll bar or the wheel. It reports
// nothing: a press only lights an icon, and hovering one sets the
// control's tip text. Only the icons count as the control: the mouse over
// the room between them is not on it.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"

struct IconListItem {
    std::string name;
    std::string label;
    int image = -1;
    int image2 = -1;  // loaded, not drawn
    std::string tip;
    int value = 1;  // the owner's
    int state = 0;  // 0 normal, 2 pressed
    int start = 0;  // 1 on the first icon of the first row shown
    ekRect rect{0, 0, 0, 0};  // where it was drawn last; empty when it was not
};

class wsIconList : public wsControl, public IScrollTarget {
public:
    enum { kStatePressed = 2 };
    enum { kLabelChars = 9, kLabelBytes = 10 };
    enum { kMinWidth = 40, kMinHeight = 50 };

    ~wsIconList() override;

    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned) override {}
    // Never reports an event as consumed.
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int PtInCtrl(int x, int y) override;

    int GetMaxScrollPos() override;
    int GetPageLines() override;
    // Ignored outside 0 .. GetMaxScrollPos.
    void SetScrollPos(int pos) override;
    int GetScrollPos() override { return m_nFirstRow; }
    wsControl* GetOwnerControl() override { return this; }

    // Nothing without a name and both images; label and tip may be null.
    void AddIcon(const char* name, const char* image1, const char* image2, const char* label, const char* tip,
                 int value);
    // a, b and c are kept for the owner.
    void SetLayout(int rowHeight, int cellWidth, int a, int labelX, int b, int c);
    void RemoveAll();

    int GetIconCount() const { return int(m_vecIcons.size()); }
    const IconListItem* GetIcon(int index) const;
    // The text an icon shows: its label cut to kLabelChars, else its name
    // without folders and extension.
    static std::string ShownText(const IconListItem& icon);
    // At most bytes bytes, never half a double-byte character.
    static std::string FitBytes(const std::string& text, size_t bytes);

    std::vector<IconListItem> m_vecIcons;
    int m_nBackImage = -1;
    int m_nIconCount = 0;
    int m_nRowHeight = 50;
    int m_nCellWidth = 100;
    int m_nLabelX = 40;
    int m_nPerRow = 0;
    int m_nFirstRow = 0;
    int m_bShowLabels = 1;
    int m_bPressLight = 1;
    int m_bActive = 1;
    int m_nLayoutA = 0;
    int m_nLayoutB = 0;
    int m_nLayoutC = 0;

private:
    void CountPerRow() { m_nPerRow = m_nCellWidth > 0 ? Width() / m_nCellWidth : 0; }
    int IconAt(int x, int y) const;
};
