// A chat text laid out into elements: single-byte text, double-byte text
// and animated faces, broken into lines of a given width. The notice
// strip, the map's speech bubbles and the battle's yells draw with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/ekPixelBuffer.h"

class IWinFont;

// Measures for one Build. x runs from lineStartX to maxWidth - rightMargin, so a width of 200 with
// start 10 and right margin 20 leaves 170 pixels for a line.
struct ChatLayout {
    IWinFont* font = nullptr;
    int maxWidth = -1;  // -1: no wrapping
    int lineStartX = 0;
    int rightMargin = 0;  // taken off the width when deciding what fits
    int topMargin = 0;
    int bottomMargin = 0;
    // Used until the first colour token in the text.
    uint16_t colour = 0xFFFF;
    uint16_t fontSize = 12;
};

// One piece of a laid out text. Width, height and unit width must be known before Layout, because
// Build breaks the lines from them.
class CChatElement {
public:
    // Virtual because Clear deletes the elements through this base.
    virtual ~CChatElement() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The smallest width that cannot be split over two lines; an element whose unit is wider than
    // a line is left out.
    virtual int GetUnitWidth() const = 0;
    // Both points lie on the bottom of their lines, relative to the position later given to Draw.
    virtual void Layout(int startX, int startY, int endX, int endY, const ChatLayout& p) = 0;
    virtual void Update(int elapsedMs) = 0;
    virtual void Draw(int x, int y, ekPixelBuffer* surface) const = 0;
};

class ChatTextElement : public CChatElement {
public:
    // The line step is fixed and does not follow the font size.
    enum { kLineHeight = 15 };
    struct Piece {
        int x = 0, y = 0;
        // The end is exclusive, so end - first is the length.
        uint32_t first = 0, end = 0;  // byte range of the text
    };
    ChatTextElement(IWinFont* font, uint16_t size, uint16_t colour, std::string text, bool dbcs);
    int GetWidth() const override { return m_nWidth; }
    int GetHeight() const override { return m_nHeight; }
    int GetUnitWidth() const override { return m_nUnitWidth; }
    void Layout(int startX, int startY, int endX, int endY, const ChatLayout& p) override;
    void Update(int) override {}
    void Draw(int x, int y, ekPixelBuffer* surface) const override;

    const std::string& GetText() const { return m_Text; }
    uint16_t GetColour() const { return m_nColour; }
    bool IsDbcs() const { return m_bDbcs; }
    const std::vector<Piece>& GetPieces() const { return m_Pieces; }

private:
    IWinFont* m_pFont;
    // Must stay declared before m_nWidth: the constructor moves the text in here and then takes
    // its size from this member.
    std::string m_Text;
    uint16_t m_nColour;
    uint16_t m_nSize;
    int m_nWidth;
    int m_nHeight = kLineHeight;
    int m_nUnitWidth;
    bool m_bDbcs;
    std::vector<Piece> m_Pieces;
};

// Double-byte text: the same record, two bytes a step.
class ChatDbcsTextElement : public ChatTextElement {
public:
    // The flag makes the unit a full font size instead of half, so a break cannot fall inside a
    // byte pair.
    ChatDbcsTextElement(IWinFont* font, uint16_t size, uint16_t colour, std::string text)
        : ChatTextElement(font, size, colour, std::move(text), true) {}
};

class ChatFaceElement : public CChatElement {
public:
    enum { kFramePeriod = 100 };
    explicit ChatFaceElement(int face);
    int GetWidth() const override { return m_nWidth; }
    int GetHeight() const override { return m_nHeight; }
    // The unit is the whole width, so a face moves to the next line in one piece.
    int GetUnitWidth() const override { return m_nWidth; }
    // The end point is ignored, since a face starts and ends on the same line.
    void Layout(int startX, int startY, int, int, const ChatLayout&) override {
        m_nX = startX;
        m_nY = startY;
    }
    void Update(int elapsedMs) override;
    void Draw(int x, int y, ekPixelBuffer* surface) const override;

    int GetFace() const { return m_nFace; }
    int GetFrame() const { return m_nFrame; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    int m_nWidth = 0, m_nHeight = 0;
    int m_nX = 0, m_nY = 0;
    int m_nFace;
    int m_nElapsed = 0;
    int m_nFrame = 0;
};

// Owns its elements as raw pointers, which is why copying is deleted: two copies would free them
// twice.
class ChatRichText {
public:
    ChatRichText() = default;
    ~ChatRichText() { Clear(*this); }
    ChatRichText(const ChatRichText&) = delete;
    ChatRichText& operator=(const ChatRichText&) = delete;

    static void Build(const std::string& text, ChatRichText& out, const ChatLayout& p);
    static void Draw(const ChatRichText& rt, int x, int y, ekPixelBuffer* surface);
    static void Update(int elapsedMs, ChatRichText& rt);
    static void Clear(ChatRichText& rt);

    // The pointers hold only until the next Build or Clear.
    const std::vector<CChatElement*>& GetElements() const { return m_Elements; }
    // Includes the top and bottom margins, even for a text without elements.
    int GetHeight() const { return m_nHeight; }
    // The summed element widths, or maxWidth once a line was wrapped.
    int GetWidth() const { return m_nWidth; }
    bool Empty() const { return m_Elements.empty(); }

private:
    std::vector<CChatElement*> m_Elements;
    int m_nHeight = 0;
    int m_nWidth = 0;
};
