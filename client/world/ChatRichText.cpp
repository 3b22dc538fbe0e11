/*
 * Lays out a chat string as text and face elements and draws them. Build turns the tokens into
 * elements, flows their widths over lines to find where each starts and ends, and then lets each
 * element lay itself out between those points. A y position is the bottom of a line, known only
 * once the tallest element on it is, so Layout must wait until the lines are closed. Draw and
 * Update then just pass through the elements, which the ChatRichText owns.
 */
#include "client/world/ChatRichText.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "client/world/ChatTokenizer.h"
#include "include/IWinFont.h"
#include "ui/text/ChatFaceCache.h"

// A byte counts as half the font size: six bytes at size 12 are 36 pixels wide. The product is
// made in 64 bits and capped before it is stored as an int.
ChatTextElement::ChatTextElement(IWinFont* font, uint16_t size, uint16_t colour, std::string text, bool dbcs)
    : m_pFont(font),
      m_Text(std::move(text)),
      m_nColour(colour),
      m_nSize(size),
      m_nWidth(int(std::min<int64_t>(int64_t(size) * int64_t(m_Text.size()) / 2, 1 << 28))),
      m_nUnitWidth(dbcs ? size : size / 2),
      m_bDbcs(dbcs) {}

// Repeats the line breaks that Build found, cutting the text into byte ranges. The end x is not
// needed, as the widths give it.
void ChatTextElement::Layout(int startX, int startY, int, int endY, const ChatLayout& p) {
    m_Pieces.clear();
    const uint32_t length = uint32_t(m_Text.size());
    const int limit = p.maxWidth - p.rightMargin;
    if (p.maxWidth == -1 || startX + m_nWidth <= limit) {
        m_Pieces.push_back({startX, startY, 0, length});
        return;
    }
    const uint32_t step = m_bDbcs ? 2 : 1;
    const int charWidth = m_nUnitWidth;
    Piece piece{startX, startY, 0, 0};
    int x = startX;
    for (uint32_t i = 0; i < length; i += step) {
        // Breaks before the character that would pass the limit, but never leaves a piece empty.
        if (x + charWidth > limit && i > piece.first) {
            piece.end = i;
            m_Pieces.push_back(piece);
            // When the rest fits on one line, that is the last line and takes Build's endY, which
            // allows for a taller face there. With 15 single bytes at size 12 and a limit of 60,
            // ten fit and the other 30 pixels go to endY.
            const int64_t rest = int64_t(m_nSize) * (length - i) / 2;
            piece = {p.lineStartX, piece.y + kLineHeight, i, 0};
            if (p.lineStartX + rest <= limit)
                piece.y = endY;
            x = p.lineStartX;
        }
        x += charWidth;
    }
    piece.end = length;
    if (piece.end > piece.first)
        m_Pieces.push_back(piece);
}

void ChatTextElement::Draw(int x, int y, ekPixelBuffer* surface) const {
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    m_pFont->SetFontSize(m_nSize);
    m_pFont->SetTextColor(m_nColour);
    // Each piece straight from its byte range: an unwrapped piece may be
    // of any length.
    std::string bytes;
    for (const Piece& piece : m_Pieces) {
        bytes.assign(m_Text, piece.first, piece.end - piece.first);
        // Piece positions are line bottoms, while the text is drawn from its top.
        m_pFont->DrawText(x + piece.x, y + piece.y - kLineHeight, bytes.c_str(), 0);
    }
}

ChatFaceElement::ChatFaceElement(int face) : m_nFace(face) {
    ChatFaceCache::GetFaceSize(uint32_t(face), &m_nWidth, &m_nHeight);
}

// At most one frame is advanced per call and the surplus time is dropped: 250 ms moves on by one
// frame.
void ChatFaceElement::Update(int elapsedMs) {
    m_nElapsed += elapsedMs;
    if (m_nElapsed < kFramePeriod)
        return;
    if (++m_nFrame >= ChatFaceCache::GetFaceFrameCount(uint32_t(m_nFace)))
        m_nFrame = 0;
    m_nElapsed = 0;
}

void ChatFaceElement::Draw(int x, int y, ekPixelBuffer* surface) const {
    const int image = ChatFaceCache::GetFaceImage(uint32_t(m_nFace));
    if (image == -1)
        return;
    // Setting a face's frame steps it back once: set the one after ours.
    const int count = ChatFaceCache::GetFaceFrameCount(uint32_t(m_nFace));
    // The count is checked first to avoid a modulo by zero. Frame 3 of 4 sets 0.
    ChatFaceCache::SetFaceFrame(uint32_t(m_nFace), count > 0 ? (m_nFrame + 1) % count : 0);
    ChatFaceCache::DrawFaceImage(x + m_nX, y + m_nY - m_nHeight, image, surface);
}

namespace {

// An element with its start and end points. Their y values hold the line's top until the line is
// closed, then its bottom.
struct Placed {
    CChatElement* element;
    int sx = 0, sy = 0, ex = 0, ey = 0;
};

}  // namespace

void ChatRichText::Build(const std::string& text, ChatRichText& out, const ChatLayout& p) {
    Clear(out);
    std::vector<ChatToken> tokens;
    ChatTokenizer::Tokenize(text, tokens);
    const int lastFace = ChatFaceCache::kFaceTotal - 1;
    // A colour token adds no element; it holds for the text after it until the next one.
    uint16_t colour = p.colour;
    std::vector<Placed> placed;
    for (const ChatToken& t : tokens) {
        switch (t.kind) {
        case ChatToken::kText:
            placed.push_back({new ChatTextElement(p.font, p.fontSize, colour, t.text, false)});
            break;
        case ChatToken::kDbcsText:
            placed.push_back({new ChatDbcsTextElement(p.font, p.fontSize, colour, t.text)});
            break;
        case ChatToken::kFaceNumber:
            placed.push_back({new ChatFaceElement(std::min(std::atoi(t.text.c_str() + 1), lastFace))});
            break;
        case ChatToken::kFaceName:
            // A lookup result below zero is shown as face 0.
            placed.push_back({new ChatFaceElement(std::clamp(ChatFaceCache::FindFace(t.text.c_str()), 0, lastFace))});
            break;
        case ChatToken::kColour:
            colour = ChatTokenizer::ParseColour(t.text);
            break;
        default:
            break;
        }
    }

    const bool wrap = p.maxWidth != -1;
    const int limit = p.maxWidth - p.rightMargin;
    int x = p.lineStartX, y = p.topMargin, lineHeight = 0, lines = 0;
    std::vector<int*> onLine;  // the points' y of the open line
    // Moves the points on the line from its top to its bottom, then opens the next line. Only
    // breaks caused by wrapping are counted.
    auto closeLine = [&](bool count) {
        for (int* py : onLine) *py += lineHeight;
        onLine.clear();
        out.m_nHeight += lineHeight;
        if (count)
            ++lines;
        x = p.lineStartX;
        y += lineHeight;
        lineHeight = 0;
    };
    std::vector<Placed> kept;
    kept.reserve(placed.size());
    for (Placed& e : placed) {
        const int unit = std::max(1, e.element->GetUnitWidth());
        // A line that cannot take one unit even when empty would never end.
        if (wrap && (p.maxWidth < e.element->GetUnitWidth() || limit - p.lineStartX < unit)) {
            // Not yet handed to out, so it has to be freed here.
            delete e.element;
            continue;
        }
        kept.push_back(e);
    }
    // From here on out owns the elements and Clear frees them.
    out.m_Elements.reserve(kept.size());
    for (Placed& e : kept) out.m_Elements.push_back(e.element);
    // Pointers into kept stay valid: it no longer grows.
    for (Placed& e : kept) {
        const int width = e.element->GetWidth();
        const int unit = std::max(1, e.element->GetUnitWidth());
        out.m_nWidth += width;
        int remaining = width;
        bool started = false;
        for (;;) {
            if (!wrap || limit - x >= unit) {
                if (!started) {
                    e.sx = x;
                    e.sy = y;
                    onLine.push_back(&e.sy);
                    started = true;
                }
                lineHeight = std::max(lineHeight, e.element->GetHeight());
            } else {
                // Not even one unit fits: start a new line and try the same element again. The
                // filter above guarantees that an empty line takes it.
                closeLine(true);
                continue;
            }
            if (!wrap || x + remaining <= limit) {
                e.ex = x + remaining;
                e.ey = y;
                onLine.push_back(&e.ey);
                x = e.ex;
                break;
            }
            // Only whole units stay on the line. With x 20, limit 60 and unit 6, six units or 36
            // pixels are used and 4 are left empty.
            remaining -= (limit - x) / unit * unit;
            closeLine(true);
        }
    }
    // The last line adds its height but is no wrap, so unwrapped text keeps its summed width
    // below.
    closeLine(false);
    out.m_nHeight += p.bottomMargin + p.topMargin;
    if (lines > 0)
        out.m_nWidth = p.maxWidth;
    for (Placed& e : kept) e.element->Layout(e.sx, e.sy, e.ex, e.ey, p);
}

// Element positions are relative to x and y, so a text can be moved without a new layout.
void ChatRichText::Draw(const ChatRichText& rt, int x, int y, ekPixelBuffer* surface) {
    for (const CChatElement* e : rt.m_Elements) e->Draw(x, y, surface);
}

void ChatRichText::Update(int elapsedMs, ChatRichText& rt) {
    for (CChatElement* e : rt.m_Elements) e->Update(elapsedMs);
}

// Build calls this first, so the same object can be built again without leaking elements.
void ChatRichText::Clear(ChatRichText& rt) {
    for (CChatElement* e : rt.m_Elements) delete e;
    rt.m_Elements.clear();
    rt.m_nHeight = 0;
    rt.m_nWidth = 0;
}
