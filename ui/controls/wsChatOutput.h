// The scrolling rich-text output of chat channels, system messages,
// message boxes and help pages. Text is appended in entries (an entry limit
// drops the oldest), laid out with colour, face, link and indent codes,
// rendered into a buffer of its own only when something changed, and
// copied to the screen each frame with black as the transparent colour.
// Links report their clicks, faces animate, a selection made with the
// mouse or Shift and the arrows is copied with Ctrl+C, and a scroll bar
// drives the first visible line.
//
// Text may be appended from another thread while a frame is drawn: what an
// append reads (the limit, auto-scroll, the view) is set under its lock.
//
// Reports: 1 a link was clicked (GetClickedLink).
#pragma once
#include <deque>
#include <string>

#include "include/IGraphicx.h"
#include "platform/Lock.h"
#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"
#include "ui/text/wsRichText.h"

class wsChatOutput : public wsControl, public IScrollTarget {
public:
    enum { kAlignLeft, kAlignCentre, kAlignRight };
    enum { kNotifyLink = 1 };
    enum { kLineGap = 2, kFaceStepMs = 150 };

    wsChatOutput();
    ~wsChatOutput() override;

    // Fails without a font.
    int OnCreate() override;
    int CanFocus() override { return 1; }
    void Draw(ekPixelBuffer* surface) override;
    void AddPictureKey(ekPictureKey& key) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void SetSize(int w, int h) override;
    virtual void SetAlign(int align) { m_nAlign = align; }
    virtual int GetAlign() { return m_nAlign; }

    int GetMaxScrollPos() override;
    int GetPageLines() override { return m_nVisibleLines; }
    void SetScrollPos(int pos) override;
    int GetScrollPos() override { return m_nFirstLine; }
    wsControl* GetOwnerControl() override { return this; }

    // One entry; face names become face codes. Returns 1.
    int AppendText(const char* text);
    // The text on a line of its own, indented as one block.
    int AppendItalicLine(const char* text);
    void Clear();
    std::string GetText();
    // 0: no limit.
    void SetMaxEntries(int n);
    int GetMaxEntries() const { return m_nMaxEntries; }
    void SetAutoScroll(int flag);
    // Pixels between lines (kLineGap unless set).
    void SetLineGap(int pixels);
    // Outlines on the left, right, top and bottom of the glyphs.
    void SetFontEffects(int left, int right, int top, int bottom);
    int GetTextHeight();
    // -1 for none.
    int GetClickedLink() const { return m_nLinkId; }
    std::string GetClickedLinkText();
    // Shows as many of the last lines as fit.
    void ScrollToEnd();
    void CountVisibleLines();
    void Relayout();

    int GetVisibleLines() const { return m_nVisibleLines; }
    int GetLineCount();
    int GetCaret() const { return m_nCaret; }
    int GetSelectionStart() const { return m_nSelStart; }
    int GetSelectionLength() const { return m_nSelLength; }
    void SetSelection(int start, int length);

private:
    void MarkDirty() {
        m_bDirty = 1;
        ++m_nVersion;
    }
    void MakeBuffer();
    void Render();
    // Positions under a point relative to the control; -1 for none.
    int CharPosAt(int x, int y);
    int PrevCharPos(int p);
    int NextCharPos(int p);
    void ClickLinkAt(int x, int y);
    void HoverLinkAt(int x, int y);
    void CopySelection();
    void DropOldest();
    int AppendEntry(const std::string& entry);
    int LinesAtSize(int h) const;

    std::string m_strText;
    wsRichText m_doc;
    int m_nAlign = kAlignLeft;
    ekPixelBuffer* m_pBuffer = nullptr;
    int m_bAutoScroll = 1;
    int m_nLineGap = kLineGap;
    int m_nEffects[4] = {0, 0, 0, 0};
    IGraphicx* m_pGraphicx = nullptr;
    int m_nVisibleLines = 0;
    int m_nFirstLine = 0;
    unsigned m_dwElapsed = 0;
    unsigned m_dwFaceTimer = 0;
    int m_bCaretHidden = 1;
    int m_bLink = 0;
    int m_nLinkId = -1;
    int m_nMaxEntries = 0;
    std::deque<size_t> m_entries;
    int m_bDirty = 0;
    uint64_t m_nVersion = 0;  // counts the changes to what Render draws
    int m_nSelStart = 0;
    int m_nSelLength = 0;
    int m_nCaret = 0;
    int m_bMousePressed = 0;
    platform::RecursiveLock m_lock;
};
