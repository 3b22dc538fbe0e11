// Formatted text (wsCodedText) laid out into lines of small items: text
// runs, colour changes and size changes, wrapped at a fixed width with Latin
// words kept whole where they fit. The tip dialog sizes its frame from the
// widest line and the total height.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include/IWinFont.h"
#include "ui/text/wsTextCodes.h"

struct STextDrawContext {
    IWinFont* font;
    int32_t x;
    int32_t y;
};

class wsTextItem {
public:
    virtual ~wsTextItem() = default;
    virtual void Draw(STextDrawContext& context) const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual std::unique_ptr<wsTextItem> Clone() const = 0;
};

// Bytes [offset, offset + length) of a coded text's plain string, which
// must stay unchanged while the item is held.
class wsTextRunItem : public wsTextItem {
public:
    wsTextRunItem(int32_t fontSize, const std::string* source, int32_t offset, int32_t length)
        : m_fontSize(fontSize), m_source(source), m_offset(offset), m_length(length) {}
    void Draw(STextDrawContext& context) const override;
    int32_t GetWidth() const override { return m_length * m_fontSize / 2; }
    int32_t GetHeight() const override { return m_fontSize; }
    std::unique_ptr<wsTextItem> Clone() const override { return std::make_unique<wsTextRunItem>(*this); }
    int32_t offset() const { return m_offset; }
    int32_t length() const { return m_length; }

private:
    int32_t m_fontSize;
    const std::string* m_source;
    int32_t m_offset;
    int32_t m_length;
};

class wsTextColorItem : public wsTextItem {
public:
    explicit wsTextColorItem(int32_t color) : m_color(color) {}
    void Draw(STextDrawContext& context) const override { context.font->SetTextColor(m_color); }
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    std::unique_ptr<wsTextItem> Clone() const override { return std::make_unique<wsTextColorItem>(*this); }
    int32_t color() const { return m_color; }

private:
    int32_t m_color;
};

class wsFontSizeItem : public wsTextItem {
public:
    explicit wsFontSizeItem(int32_t size) : m_size(size) {}
    void Draw(STextDrawContext& context) const override { context.font->SetFontSize(m_size); }
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    std::unique_ptr<wsTextItem> Clone() const override { return std::make_unique<wsFontSizeItem>(*this); }
    int32_t size() const { return m_size; }

private:
    int32_t m_size;
};

struct wsTextLine {
    std::vector<std::unique_ptr<wsTextItem>> items;
    int32_t height = 0;  // the tallest item, or what the line was made with
    int32_t width = 0;   // the sum of the items' widths

    void Add(std::unique_ptr<wsTextItem> item);
};

class wsTextBlock {
public:
    wsTextBlock();

    // Drops every line; the gap and the wrap width stay.
    void Reset();
    // Continues after what is laid out already.
    void AddCodedText(const wsCodedText& text);
    // The font must target the surface already.
    void Draw(STextDrawContext& context) const;

    const std::vector<wsTextLine>& lines() const { return m_lines; }

    int32_t width = 0;      // widest line
    int32_t height = 0;     // sum of line gap + line height
    int32_t lineGap = 0;
    int32_t wrapWidth = 0;
    int32_t fontSize;       // size of the text added next
    int32_t color = 0xFFFF; // colour of the text added next

private:
    // Returns where the layout stopped: one past the range when its last
    // double-byte character reaches over the end.
    size_t LayoutRange(const std::string& plain, size_t start, size_t count, wsWordLetterCounter& letters);
    void UpdateExtent();

    std::vector<wsTextLine> m_lines;
};
