// A chat text laid out into lines of positioned items: characters, colour
// changes, faces, link and indent marks. Chat text comes from other players,
// so every code is read within the text's bounds and layout stays linear in
// its length; links are only collected as text, never opened here.
//
// Codes: "#RRGGBB#" colour, "##" a literal "#", "$" + up to three digits a
// face, "[URL]" ... "[/URL]" a link, "[I]" ... "[/I]" a hanging indent, "\n".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/IGraphicx.h"
#include "include/IWinFont.h"
#include "include/ekPixelBuffer.h"

struct SRichItem {
    enum Kind : int32_t {
        kColor = 1,
        kChar = 2,
        kDoubleChar = 3,
        kBreak = 4,
        kFace = 5,
        kLinkMark = 6,
        kIndentMark = 7,
    };
    struct Face {
        int32_t number;
        int32_t frame;
        int32_t frameCount;
    };
    int32_t kind;
    union {
        char text[12];  // kinds 2 and 3, NUL-terminated
        int32_t color;  // kind 1
        Face face;      // kind 5
    } data;
    int32_t link;   // index of the link the item belongs to, -1 for none
    int32_t color;  // text colour in force when the item was made
    int32_t x;
    int32_t width;
    int32_t height;
    int32_t count;  // caret positions the item covers
    // The bytes of the document's text the item was made from: positions
    // and bytes part at "##" and at a "$" that is no face.
    uint32_t offset;
    uint32_t length;
};

struct SRichLine {
    int32_t y;
    int32_t height;
    int32_t firstPosition;
    int32_t positionCount;
    std::vector<SRichItem> items;
};

class wsRichText {
public:
    void SetWidth(int pixels) { m_wrapWidth = pixels; }
    void SetLineHeight(int pixels) { m_charSize = pixels; }
    // Lays the text out again only when it differs from the last one.
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    const std::vector<SRichLine>& GetLines() const { return m_lines; }
    // "" for an index outside the list (also a link never closed).
    const std::string& GetLink(int index) const;
    int GetLinkCount() const { return static_cast<int>(m_links.size()); }
    // The text bytes of the items whose first position lies in
    // [start, start + length), codes in the form they have in the text; a
    // "$" dropped from the view is not among them. "" for none.
    std::string TextOfPositions(int start, int length) const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Draws from line firstLine on with each line's items on its bottom.
    // size -1: the default font size. The font (and the drawer, when given)
    // must target the surface already; without a surface faces are skipped
    // and nothing stops at the bottom. caret and selStart -1: none.
    static void DrawLines(IWinFont* font, const wsRichText& doc, int x0, int y0, int size, int margin,
                          ekPixelBuffer* surface, uint32_t firstLine, int unused, IGraphicx* drawer, int hover,
                          int caret, int selStart, int selLength);
    // The character or face under (x, y), counted from line firstLine's top;
    // null for none. Edges count as inside.
    static const SRichItem* ItemAt(const wsRichText& doc, int x, int y, uint32_t firstLine);
    // Every face from line firstLine on moves to its next frame; true when
    // one of them shows another frame now.
    static bool AnimateFaces(wsRichText& doc, uint32_t firstLine);
    // Face names typed by players ("#Tongue") become face codes ("$000").
    static std::string& EncodeFaceNames(std::string& text);

    int lineGap = 0;  // extra pixels between lines
    int indent = 12;  // where lines start inside "[I]" ... "[/I]"

private:
    void Layout();

    std::vector<SRichLine> m_lines;
    std::string m_text;
    int32_t m_wrapWidth = 0;  // 0: no wrapping
    int32_t m_charSize = 12;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<std::string> m_links;
};
