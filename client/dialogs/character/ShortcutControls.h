// The shortcut bar's two controls: its slot list, an icon slot list that
// draws a key label on each cell ("Key" 1-6 or "F" 1-6), and its page
// selector, the twin arrows that show the page digit between them (the
// battle desktop has a selector of its own that writes the number).
#pragma once
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsTwinButton.h"

class ShortcutSlotList : public wsIconSlotList {
public:
    enum { kLabels = 6, kNoLabels = 0, kKeyLabels = 1, kFLabels = 2, kLabelOffsetX = 2 };

    ~ShortcutSlotList() override;
    // The grid, the six labels of each kind from "UIGame\UIShortcutBar",
    // the icon size and which labels show; 0 when the grid is refused.
    virtual int CreateGrid(int count, int columns, int rows, int iconWidth, int iconHeight, int labelMode);
    using wsIconSlotList::CreateGrid;
    void FreeImages() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;

    int m_nKeyLabels[kLabels] = {-1, -1, -1, -1, -1, -1};
    int m_nFLabels[kLabels] = {-1, -1, -1, -1, -1, -1};
    int m_nLabelMode = kNoLabels;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
};

class ShortcutPageDigits : public wsTwinButton {
public:
    enum { kPages = 5 };

    ~ShortcutPageDigits() override;
    // The range, then the five page digits "UIGame\UIShortcutBar\1.mgff"
    // to "5.mgff"; 0 without a window manager or when a digit is missing.
    int SetRange(int max, int mode) override;
    void FreeImages() override;
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;

    int m_nDigits[kPages] = {0, 0, 0, 0, 0};
    int m_nDigitX = 0;
    int m_nDigitY = 0;
};
