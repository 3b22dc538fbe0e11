#include "ui/dialogs/wsTip.h"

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
    int x = 0, y = 0;
    m_pManager->GetCursorPos(&x, &y);
    // Below and right of the cursor, or above and left where that would
    // leave the desktop.
    m_nTipY = m_nDesktopHeight < y + m_nTipHeight + kCursorGap ? y - m_nTipHeight : y + kCursorGap;
    const int textWidth = m_doc.GetWidth();
    m_nTipX = m_nDesktopWidth < x + textWidth + kPadding + kCursorGap ? x - textWidth - kPadding : x + kCursorGap;
}

int wsTip::DrawRow(int left, int middle, int right, int columns, int x, int y, ekPixelBuffer* surface) {
    int rowHeight = 0;
    auto tile = [&](int frame) {
        int w = 0, h = 0;
        m_pImageSource->SetFrame(m_nBorder, frame);
        m_pImageSource->GetFrameSize(m_nBorder, &w, &h);
        m_pImageSource->DrawImage(m_nBorder, x, y, surface);
        x += w;
        rowHeight = h;
    };
    tile(left);
    for (int i = 0; i < columns - 1; ++i)
        tile(middle);
    const int height = rowHeight;
    tile(right);
    return height;
}

void wsTip::DrawBorder(ekPixelBuffer* surface) {
    int fw = 0, fh = 0;
    m_pImageSource->SetFrame(m_nBorder, 0);
    m_pImageSource->GetFrameSize(m_nBorder, &fw, &fh);
    if (fw <= 0 || fh <= 0)
        return;
    const int n = (m_nTipWidth + 21) / fw, m = (m_nTipHeight + 21) / fh;
    int y = m_nTipY;
    y += DrawRow(1, 2, 3, n, m_nTipX, y, surface);
    for (int row = 0; row < m - 1; ++row)
        y += DrawRow(4, 0, 5, n, m_nTipX, y, surface);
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
