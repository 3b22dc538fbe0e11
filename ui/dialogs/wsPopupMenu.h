// An image pop-up menu: rows of images between a top and a bottom border.
// Hovering lights a row; a click reports kNotifyClick with the row's id as
// the control id and hides the menu. Hidden items take no row.
#pragma once
#include <vector>

#include "ui/core/wsDialogBase.h"

struct wsPopupItem {
    enum { kNormal, kHover, kPressed, kHidden };
    int state = kNormal;
    int hidden = 0;
    int id = 0;
    int images[4] = {-1, -1, -1, -1};  // by state
};

class wsPopupMenu : public wsDialogBase {
public:
    enum { kNotifyClick = 1 };
    // kStyleOwnImages: each item has its state images; kStyleOverlay: the
    // rows share the highlight and press images.
    enum { kStyleOwnImages = 1, kStyleOverlay = 2 };
    // Room PopupAt keeps free above the desktop's bottom edge.
    enum { kBottomMargin = 60 };

    ~wsPopupMenu() override;

    void Draw(ekPixelBuffer* surface) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    int HitTest(int x, int y) override;

    // firstRow is relative to the menu: its left and top place the rows,
    // its height is every row's. Fails (and frees the items) without a
    // style, items or a row.
    int CreateItems(int style, int count, const ekRect* firstRow);
    void SetItem(int index, int id, const char* normal, const char* hover, const char* pressed,
                 const char* hiddenImage, int hidden);
    void SetItemHidden(int index, int flag);
    // The rows start below the top border.
    int SetBackImages(const char* top, const char* bottom);
    // (x, y) from the desktop's top-left, moved back onto the desktop.
    void PopupAt(int x, int y);
    void ShowMenu(int flag);
    void FreeItems();

    int GetItemCount() const { return int(m_vecItems.size()); }
    const wsPopupItem* GetItem(int index) const;
    // The item under a point, or -1.
    int ItemAt(int x, int y) const;

    int m_nStyle = 0;
    int m_nHighlightImage = -1;  // set by the owner for kStyleOverlay
    int m_nPressImage = -1;
    std::vector<wsPopupItem> m_vecItems;
    int m_nLastClicked = -1;
    int m_nItemTop = 0;
    int m_nItemLeft = 0;
    int m_nRowHeight = 0;
    int m_nTopBorder = -1;
    int m_nBottomBorder = -1;

private:
    bool IsItem(int index) const { return index >= 0 && index < GetItemCount(); }
    void ReleaseItemImages();
    void Release(int* id);
};
