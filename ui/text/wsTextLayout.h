// A short text broken into positioned items for owners that draw it
// themselves (item grids, slot lists, select lists, item descriptions).
// "#" and decimal digits are a colour code (an RGB565 value), "\n" breaks
// the line, double-byte characters stay whole and Latin words move to the
// next line together with the character before them. It does not draw.
#pragma once
#include <string>
#include <vector>

struct wsTextLayoutItem {
    enum Kind : int { kColor = 1, kChar = 2, kDoubleChar = 3, kBreak = 4 };
    int kind;
    std::string text;  // one or two bytes for characters
    int color;         // kColor only
    int x;
    int y;
    int line;
};

struct wsTextMetrics {
    int charWidth;   // a double-byte character; a single byte is half of it
    int lineHeight;
};

struct wsTextWrap {
    int width;  // pixels
    int lineSpacing;
};

struct wsTextExtent {
    int widest;
    int lines;
};

class wsTextLayout {
public:
    // Character width and line height the UI default font size, a wrap
    // width of 16 characters and a spacing of 4; answers 1.
    int InitDefaults();
    // Metrics, wrap settings, extent and cursor to 0; items and text stay.
    void Reset();
    // Null is ignored; otherwise replaces the text and lays all of it out.
    void SetText(const char* text);
    // Lays out bytes [start, end) after what is there and completes the
    // extent; nothing unless start <= end <= the text's length.
    void LayoutRange(int end, int start);
    void Clear();

    wsTextMetrics& GetFontMetrics() { return m_metrics; }
    wsTextWrap& GetWrapInfo() { return m_wrap; }
    wsTextExtent& GetExtent() { return m_extent; }
    const wsTextMetrics& GetFontMetrics() const { return m_metrics; }
    const wsTextWrap& GetWrapInfo() const { return m_wrap; }
    const wsTextExtent& GetExtent() const { return m_extent; }
    const std::vector<wsTextLayoutItem>& GetItems() const { return m_items; }
    const std::string& GetText() const { return m_text; }

private:
    void NewLine();

    std::string m_text;
    std::vector<wsTextLayoutItem> m_items;
    wsTextMetrics m_metrics{0, 0};
    wsTextWrap m_wrap{0, 0};
    wsTextExtent m_extent{0, 0};
    int m_line = 0;
    int m_penX = 0;
    int m_penY = 0;
};

// A tip window that draws a laid-out text itself; the grid tip helpers hand
// it the hovered item's layout in place of plain text.
class wsLayoutTipWindow {
public:
    virtual void SetLayout(const wsTextLayout& layout, int x, int y) = 0;

protected:
    ~wsLayoutTipWindow() = default;
};
