// The floating description of an item (bag, shops, trade, shortcut bar):
// the items of a text layout drawn inside a frame of 16 x 16 tiles, next
// to the point that asked for it and flipped to the other side when it
// would leave the screen. Owners create it ("ItemDesc"), call Init, then
// SetContent with a layout's items and show or hide it.
#pragma once
#include <vector>

#include "ui/core/wsDialogBase.h"
#include "ui/text/wsTextLayout.h"

class ItemDescDlg : public wsDialogBase, public wsLayoutTipWindow {
public:
    static constexpr const char* kFrameImage = "UIGame\\AssembleDlgBK.mgff";
    enum { kTile = 16, kFrameCount = 9, kAnchorGap = 20 };

    ~ItemDescDlg() override;

    // 1 with the font and a frame image of exactly nine frames; else 0 and
    // nothing held.
    int Init();
    // Every input is required (0 otherwise); the window's top-left moves
    // to (x, y).
    int SetContent(const std::vector<wsTextLayoutItem>* items, const wsTextExtent* extent,
                   const wsTextMetrics* metrics, const wsTextWrap* wrap, int x, int y);
    void ClearContent();
    // Releases the font and forgets the frames and the content.
    void Reset();
    void SetLayout(const wsTextLayout& layout, int x, int y) override;

    void Draw(ekPixelBuffer* surface) override;
    // Flips the window to the left of and above its anchor where it would
    // cross the right or bottom edge.
    void KeepOnScreen(int width, int height);

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    bool HasContent() const { return !m_vecItems.empty(); }

private:
    struct FrameRecord {
        ekSprite* sprite = nullptr;
        int x = 0;  // drawing offset
        int y = 0;
    };
    void DrawFrame(int frame, int x, int y, ekPixelBuffer* surface, uint8_t alpha) const;

    FrameRecord m_frames[kFrameCount];
    wsTextExtent m_extent{0, 0};
    wsTextWrap m_wrap{0, 0};
    wsTextMetrics m_metrics{0, 0};
    std::vector<wsTextLayoutItem> m_vecItems;
    int m_nColumns = 0;
    int m_nRows = 0;
};
