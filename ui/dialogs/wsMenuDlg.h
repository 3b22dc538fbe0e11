// A pop-up menu window of stacked item buttons over a background made of a
// top, a middle and a bottom image. Items report 1 (mouse entered), 2 (left)
// and 3 (clicked) through the dialog's listener; the menu reports
// kNotifyDeactivated when it loses activation, and owners hide it then.
#pragma once
#include "ui/core/wsDialogBase.h"

class wsButton;

class wsMenuDlg : public wsDialogBase {
public:
    enum { kNotifyDeactivated = 16 };

    ~wsMenuDlg() override;

    void Draw(ekPixelBuffer* surface) override;
    // The item size starts as the dialog's size.
    int OnCreate() override;
    void OnActivate(int active) override;
    // The top image stands for the first item, the bottom image for the
    // last and one middle image for each item between; a single item has
    // the middle image alone.
    virtual void DrawBackground(ekPixelBuffer* surface);

    // Without an item size yet, the middle image's frame size becomes it.
    int SetBackImages(const char* top, const char* middle, const char* bottom);
    void SetItemLayout(int x, int y, int w, int h);
    void SetItemSpacing(int gap) { m_nItemSpacing = gap; }
    // A captioned item button below the others; the dialog grows to hold
    // it unless it has no width. Answers its control id, 0 on failure.
    int AddItem(const char* caption, int id);
    // The hover image also serves as the pressed one. 0 for an unknown id.
    int SetItemImages(int id, const char* normal, const char* hover, const char* disabled);
    void SetItemTip(int id, const char* tip);
    void SetItemOffset(int id, int pixels);
    // The dialog keeps its size.
    int RemoveAllItems();

    int m_nTopImage = -1;
    int m_nMiddleImage = -1;
    int m_nBottomImage = -1;
    int m_nItemX = 0;
    int m_nItemY = 0;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    int m_nItemSpacing = 0;

private:
    wsButton* Item(int id);
};
