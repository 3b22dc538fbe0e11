/*
 * Draws the laid-out text of an item inside a frame of tiles that grows with the text. Init must
 * first gather the font and the nine frame sprites; SetContent then copies the layout's data and
 * turns its extent into column and row counts. Those two counts drive both the flip in
 * KeepOnScreen and the tiling in Draw, so they must change together with the content. Draw moves
 * the window first, then paints the frame, then the text.
 */
#include "ui/dialogs/ItemDescDlg.h"

#include "engine/raster/ekSpriteDraw.h"
#include "include/IWinFont.h"
#include "ui/core/wsImageSource.h"

namespace {

// Rounds up so that a partly filled tile still counts: 33 pixels give (33 + 15) / 16 = 3 tiles.
// Zero or less gives none.
int TilesFor(int pixels) { return pixels > 0 ? (pixels + ItemDescDlg::kTile - 1) / ItemDescDlg::kTile : 0; }

}  // namespace

ItemDescDlg::~ItemDescDlg() { Reset(); }

int ItemDescDlg::Init() {
    if (!m_pFont)
        m_pFont = wsQueryFont();
    if (!m_pFont || !m_pImageSource || !SetBackImage(kFrameImage) ||
        m_pImageSource->GetFrameCount(m_nBackImage) != kFrameCount) {
        // Reset lets go of the font, frames and content but not the back image, so that is
        // released here and its id set back to -1.
        Reset();
        if (m_pImageSource)
            m_pImageSource->ReleaseImage(m_nBackImage);
        m_nBackImage = -1;
        return 0;
    }
    for (int i = 0; i < kFrameCount; ++i) {
        // GetFrame takes no index, so the frame has to be selected before its sprite and offset
        // are read.
        m_pImageSource->SetFrame(m_nBackImage, i);
        m_frames[i].sprite = m_pImageSource->GetFrame(m_nBackImage);
        m_pImageSource->GetFrameOffset(m_nBackImage, &m_frames[i].x, &m_frames[i].y);
    }
    return 1;
}

void ItemDescDlg::Reset() {
    if (m_pFont)
        m_pFont->Release();
    m_pFont = nullptr;
    for (FrameRecord& f : m_frames)
        f = FrameRecord();
    ClearContent();
}

void ItemDescDlg::ClearContent() {
    m_vecItems.clear();
    m_extent = {0, 0};
    m_wrap = {0, 0};
    m_metrics = {0, 0};
    m_nColumns = m_nRows = 0;
}

int ItemDescDlg::SetContent(const std::vector<wsTextLayoutItem>* items, const wsTextExtent* extent,
                            const wsTextMetrics* metrics, const wsTextWrap* wrap, int x, int y) {
    if (!items || !extent || !metrics || !wrap)
        return 0;
    ClearContent();
    m_vecItems = *items;
    m_extent = *extent;
    m_metrics = *metrics;
    m_wrap = *wrap;
    m_nColumns = TilesFor(m_extent.widest);
    // Spacing is counted for the last line too: spacing 4, line height 12 and 3 lines make 48
    // pixels, which is 3 rows.
    m_nRows = TilesFor((m_wrap.lineSpacing + m_metrics.lineHeight) * m_extent.lines);
    // MoveBy takes a distance, hence the subtraction of the present position.
    MoveBy(x - m_tWndRect.left, y - m_tWndRect.top);
    return 1;
}

void ItemDescDlg::SetLayout(const wsTextLayout& layout, int x, int y) {
    SetContent(&layout.GetItems(), &layout.GetExtent(), &layout.GetFontMetrics(), &layout.GetWrapInfo(), x, y);
}

void ItemDescDlg::KeepOnScreen(int width, int height) {
    const int left = m_tWndRect.left, top = m_tWndRect.top;
    // The whole frame: the text's tiles and a border tile on each side.
    const int w = (m_nColumns + 2) * kTile, h = (m_nRows + 2) * kTile;
    // Each axis flips if the other side has room or, failing that, is the larger side. With left
    // 700, w 160 and width 800, 860 crosses the edge and 700 - 160 - 20 = 520 fits, so x becomes
    // 520. The flipped window ends 20 pixels before the old anchor, so the call in the next Draw
    // leaves an on-screen anchor's window where it is.
    int x = left, y = top;
    if (left + w > width && (left - w - kAnchorGap >= 0 || width - left < left))
        x = left - w - kAnchorGap;
    if (top + h > height && (top - h - kAnchorGap >= 0 || height - top < top))
        y = top - h - kAnchorGap;
    MoveBy(x - left, y - top);
}

void ItemDescDlg::DrawFrame(int frame, int x, int y, ekPixelBuffer* surface, uint8_t alpha) const {
    const FrameRecord& f = m_frames[frame];
    if (f.sprite)
        ekDrawSprite(m_tWndRect.left + f.x + x, m_tWndRect.top + f.y + y, f.sprite, surface, alpha);
}

void ItemDescDlg::Draw(ekPixelBuffer* surface) {
    if (!HasContent() || !surface)
        return;
    KeepOnScreen(surface->width, surface->height);
    int a = m_pImageSource ? m_pImageSource->GetAlpha() : -1;
    // With no image source, or an alpha outside 0 to 255, the frame is drawn opaque.
    const uint8_t alpha = uint8_t(a < 0 || a > 255 ? 255 : a);
    const int c = m_nColumns, r = m_nRows, right = kTile + kTile * c, bottom = kTile + kTile * r;
    // Frames 1 to 3 are the top row, 4, 0 and 5 the left edge, filling and right edge, and 6 to 8
    // the bottom row.
    DrawFrame(1, 0, 0, surface, alpha);
    for (int i = 0; i < c; ++i)
        DrawFrame(2, kTile + kTile * i, 0, surface, alpha);
    DrawFrame(3, right, 0, surface, alpha);
    for (int i = 0; i < r; ++i) {
        DrawFrame(4, 0, kTile + kTile * i, surface, alpha);
        for (int j = 0; j < c; ++j)
            DrawFrame(0, kTile + kTile * j, kTile + kTile * i, surface, alpha);
        DrawFrame(5, right, kTile + kTile * i, surface, alpha);
    }
    DrawFrame(6, 0, bottom, surface, alpha);
    for (int i = 0; i < c; ++i)
        DrawFrame(7, kTile + kTile * i, bottom, surface, alpha);
    DrawFrame(8, right, bottom, surface, alpha);
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTransparent(m_nTextMode);
    // Set on every draw, because colour items in the previous pass left their own colour in the
    // font.
    m_pFont->SetTextColor(0xFFFF);
    m_pFont->SetFontSize(m_metrics.charWidth);
    // List order matters: a colour item holds for the text after it until the next one. Text is
    // shifted by one tile to clear the border.
    for (const wsTextLayoutItem& item : m_vecItems) {
        if (item.kind == wsTextLayoutItem::kColor)
            m_pFont->SetTextColor(item.color);
        else if (item.kind == wsTextLayoutItem::kChar || item.kind == wsTextLayoutItem::kDoubleChar)
            m_pFont->DrawText(m_tWndRect.left + item.x + kTile, m_tWndRect.top + item.y + kTile,
                              item.text.c_str(), 0);
    }
    m_pFont->ReleaseTarget();
}
