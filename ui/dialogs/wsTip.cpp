/*
 * Lays a tip text out, sizes a box around it, places the box by the cursor and paints it. SetText
 * does the layout only for a changed text but ends in PlaceNearCursor either way; Draw uses the
 * stored position and size, so it does not follow the mouse by itself. For an image border
 * DrawBorder chooses the rows and DrawRow the tiles of one row, and both pass over what lies
 * outside the surface.
 */
#include "ui/dialogs/wsTip.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/ekRegistry.h"
#include "base/ekReport.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "include/IWinFont.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/core/wsImageSource.h"
#include "ui/core/wsWndMgr.h"

wsTip::wsTip() {
    m_doc.lineGap = kLineGap;
    ekLoadLib("pixelane");
    m_pGraphicx = wsQueryGraphicx();
}

wsTip::~wsTip() {
    if (m_pImageSource)
        m_pImageSource->ReleaseImage(m_nBorder);
    if (m_pGraphicx)
        m_pGraphicx->Release();
}

void wsTip::SetBorder(const char* path) {
    if (!m_pImageSource)
        return;
    // The old border goes first, so a failed load leaves the plain box, not the previous border.
    m_pImageSource->ReleaseImage(m_nBorder);
    m_nBorder = m_pImageSource->LoadImage(path, nullptr);
    if (m_nBorder <= 0) {
        m_nBorder = -1;
        ekReport(50, "Can't Open Border Image [%s] in wsTip::SetBorder", path ? path : "");
        return;
    }
    if (m_pImageSource->GetFrameCount(m_nBorder) != kBorderFrames) {
        m_pImageSource->ReleaseImage(m_nBorder);
        m_nBorder = -1;
        ekReport(50, "传入图像格式不符合,必须是9帧图像格式");
    }
}

void wsTip::SetText(const char* text) {
    if (!text)
        return;
    // Text size and wrap width are read only when the text differs, so they must be set before a
    // new text. A layout of 100 by 16 gives a tip of 110 by 26.
    if (m_strText != text) {
        m_strText = text;
        m_doc.SetLineHeight(m_nTextSize);
        m_doc.SetWidth(m_nWrapWidth);
        m_doc.SetText(text);
        m_nTipWidth = m_doc.GetWidth() + kPadding;
        m_nTipHeight = m_doc.GetHeight() + kPadding;
    }
    PlaceNearCursor();
}

void wsTip::PlaceNearCursor() {
    if (!m_pManager)
        return;
    const ekRect& desktop = m_pManager->GetDesktopRect();
    m_nDesktopWidth = desktop.right - desktop.left;
    m_nDesktopHeight = desktop.bottom - desktop.top;
    // With a desktop of 800 by 600, a tip of 110 by 30 and the cursor at (100, 580), 580 + 30 + 28
    // passes 600, so y becomes 550, while x is 100 + 28 = 128.
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    // Below and right of the cursor, or above and left where that would
    // leave the desktop.
    m_nTipY = m_nDesktopHeight < y + m_nTipHeight + kCursorGap ? y - m_nTipHeight : y + kCursorGap;
    const int textWidth = m_doc.GetWidth();
    m_nTipX = m_nDesktopWidth < x + textWidth + kPadding + kCursorGap ? x - textWidth - kPadding : x + kCursorGap;
}

// A row is the left tile, columns - 1 middle tiles and the right tile. With one column or fewer
// the middle is skipped and the left tile gives the row's height.
int wsTip::DrawRow(int left, int middle, int right, int columns, int x, int y, ekPixelBuffer* surface) {
    auto size = [&](int frame, int* w, int* h) {
        *w = *h = 0;
        // The size is that of the image's current frame, so the frame is chosen before measuring.
        m_pImageSource->SetFrame(m_nBorder, frame);
        m_pImageSource->GetFrameSize(m_nBorder, w, h);
    };
    // Only tiles that reach into the surface are drawn: a tip may be far
    // larger than the screen.
    const int clipW = surface ? surface->width : INT_MAX, clipH = surface ? surface->height : INT_MAX;
    auto draw = [&](int frame, int at, int w, int h) {
        if (at < clipW && at + w > 0 && y < clipH && y + h > 0) {
            m_pImageSource->SetFrame(m_nBorder, frame);
            m_pImageSource->DrawImage(m_nBorder, at, y, surface);
        }
    };
    int lw, lh, mw = 0, mh = 0, rw, rh;
    size(left, &lw, &lh);
    if (columns > 1)
        size(middle, &mw, &mh);
    size(right, &rw, &rh);
    draw(left, x, lw, lh);
    int64_t at = int64_t(x) + lw;
    if (columns > 1) {
        int first = 0, count = columns - 1;
        if (mw > 0) {
            // Past the tiles wholly left of the surface, up to its right edge.
            if (at + mw <= 0)
                first = int(std::min<int64_t>(count, (-at) / mw));
            // With at = -100, tiles 30 wide and a surface 50 wide, first is 3, whose tile starts
            // at -10; (50 + 10 + 29) / 30 gives 2, so the tiles at -10 and 20 are drawn.
            const int64_t visible = (int64_t(clipW) - (at + int64_t(first) * mw) + mw - 1) / mw;
            const int last = int(std::min<int64_t>(count, first + std::max<int64_t>(0, visible)));
            for (int i = first; i < last; ++i)
                draw(middle, int(at + int64_t(i) * mw), mw, mh);
        }
        at += int64_t(count) * mw;
    }
    if (at < clipW)
        draw(right, int(at), rw, rh);
    return columns > 1 ? mh : lh;
}

void wsTip::DrawBorder(ekPixelBuffer* surface) {
    int fw = 0, fh = 0;
    m_pImageSource->SetFrame(m_nBorder, 0);
    m_pImageSource->GetFrameSize(m_nBorder, &fw, &fh);
    if (fw <= 0 || fh <= 0)
        return;
    const int clipH = surface ? surface->height : INT_MAX;
    // With frames of 16 by 16 a tip of 110 by 26 gives n = 131 / 16 = 8 and m = 47 / 16 = 2: seven
    // middle tiles across and one middle row.
    const int n = (m_nTipWidth + 21) / fw, m = (m_nTipHeight + 21) / fh;
    int y = m_nTipY;
    y += DrawRow(1, 2, 3, n, m_nTipX, y, surface);
    for (int row = 0; row < m - 1 && y < clipH; ++row) {
        const int h = DrawRow(4, 0, 5, n, m_nTipX, y, surface);
        // Rows wholly above the surface are passed over in one step.
        if (h > 0 && y + h <= 0) {
            // At y = -100 with h = 30 three rows end above the surface. This one is already
            // handled, so two more are skipped and y reaches -10 after the step below. The first
            // bound keeps the skip within the middle rows.
            const int skip = std::min(m - 2 - row, (-y) / h - 1);
            if (skip > 0) {
                row += skip;
                y += skip * h;
            }
        }
        y += h;
    }
    if (y < clipH)
        DrawRow(6, 7, 8, n, m_nTipX, y, surface);
    m_pImageSource->SetFrame(m_nBorder, 0);
}

void wsTip::Draw(ekPixelBuffer* surface) {
    const int X = m_nTipX, Y = m_nTipY, W = m_nTipWidth, H = m_nTipHeight;
    int inset = 5;
    if (m_nBorder > 0 && m_pImageSource) {
        DrawBorder(surface);
        inset = 4;
    } else {
        ekFillRect(X, Y, W, H, 0, surface, 80);
        if (m_pGraphicx) {
            m_pGraphicx->SetTarget(surface);
            m_pGraphicx->SetColor(0xFFFF);
            m_pGraphicx->DrawRect(float(X), float(Y), float(X + W), float(Y + H));
            m_pGraphicx->ReleaseTarget();
        }
    }
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    m_pFont->SetTransparent(m_nTextMode);
    m_pFont->SetFontSize(m_nTextSize);
    if (m_pGraphicx)
        m_pGraphicx->SetTarget(surface);
    wsRichText::DrawLines(m_pFont, m_doc, X + inset, Y + inset, m_nTextSize, 5, surface, 0, -1, m_pGraphicx, -1, -1,
                          -1, 0);
    if (m_pGraphicx)
        m_pGraphicx->ReleaseTarget();
    m_pFont->ReleaseTarget();
}

// The key gathers tip state that Draw depends on, so a new field that alters the picture belongs
// here too. Where KeyedAs says no, the key is only marked unknown.
void wsTip::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddObjectKey(key);
    key.Add(m_pFont);
    key.Add(m_pGraphicx);
    key.Add(m_nBorder);
    if (m_nBorder > 0)
        AddImageKey(key, m_nBorder);
    key.Add(m_nTipX);
    key.Add(m_nTipY);
    key.Add(m_nTipWidth);
    key.Add(m_nTipHeight);
    // The laid-out text follows from these alone.
    key.AddText(m_strText);
    key.Add(m_nWrapWidth);
}
