// The tool-tip window: shows the tip text of the control under the mouse,
// laid out as chat text, in a box sized to the text beside the cursor and
// kept on the desktop. The window manager sets the text through SetName
// after its delay and hides the tip when the mouse leaves the control.
//
// The box is a nine-frame border image (0 centre, 1 top-left, 2 top edge,
// 3 top-right, 4 left edge, 5 right edge, 6 bottom-left, 7 bottom edge,
// 8 bottom-right) or, without one, black at alpha 80 in a white outline.
#pragma once
#include <string>

#include "include/IGraphicx.h"
#include "ui/core/wsDialogBase.h"
#include "ui/text/wsRichText.h"

class wsTip : public wsDialogBase {
public:
    enum { kBorderFrames = 9, kPadding = 10, kCursorGap = 28, kLineGap = 2 };

    wsTip();
    ~wsTip() override;

    void SetName(const char* text) override { SetText(text); }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    int OnEvent(uint32_t, uint32_t, uint32_t) override { return 0; }
    int OnWinMessage(wsHwnd, uint32_t, uintptr_t, intptr_t) override { return 0; }

    // A missing image or one without exactly nine frames leaves no border
    // (with a log line).
    void SetBorder(const char* path);
    int GetBorder() const { return m_nBorder; }
    // The width the text wraps at.
    void SetMaxWidth(int width) { m_nWrapWidth = width; }
    int GetMaxWidth() const { return m_nWrapWidth; }
    // Lays a new text out and moves the tip to the mouse; null is ignored.
    void SetText(const char* text);
    void PlaceNearCursor();

    const std::string& GetText() const { return m_strText; }
    const wsRichText& GetDocument() const { return m_doc; }
    int GetTipX() const { return m_nTipX; }
    int GetTipY() const { return m_nTipY; }
    int GetTipWidth() const { return m_nTipWidth; }
    int GetTipHeight() const { return m_nTipHeight; }

private:
    void DrawBorder(ekPixelBuffer* surface);
    // One row of tiles from (x, y); returns how far the next row is down.
    int DrawRow(int left, int middle, int right, int columns, int x, int y, ekPixelBuffer* surface);

    std::string m_strText;
    wsRichText m_doc;
    int m_nTipWidth = 0;
    int m_nTipHeight = 0;
    int m_nWrapWidth = 0;
    int m_nTipX = 0;
    int m_nTipY = 0;
    int m_nDesktopWidth = 0;
    int m_nDesktopHeight = 0;
    int m_nBorder = -1;
    IGraphicx* m_pGraphicx = nullptr;
};
