/*
 * Lays a chat text out into lines of positioned items, then draws those lines, finds the item
 * under a point, steps the face animations and maps caret positions back to text bytes. SetText
 * runs Layout, which rebuilds lines, links and extents in one forward pass; the wrap width,
 * character size, line gap and indent must be set before it, since changing them lays nothing out.
 * Two measures run side by side: caret positions (the sum of item counts) and bytes (offset and
 * length). DrawLines and ItemAt work out an item's place alike and must stay in step.
 * EncodeFaceNames works on a bare string and touches no document.
 */
#include "ui/text/wsRichText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/core/wsObject.h"
#include "ui/text/ChatFaceCache.h"
#include "ui/text/wsTextCodes.h"

namespace {

// GetLink returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoLink;
const uint16_t kHoverColor = 0xFFE0;
const uint16_t kSelectionColor = 0x4B53;  // RGB (73, 104, 154)

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads the chat grammar over one text; the document's line state lives in
// Layout, this only knows where codes start and end.
class ChatReader {
public:
    explicit ChatReader(const std::string& text) : m_text(text) {}
    size_t size() const { return m_text.size(); }
    // The byte at i, 0 past the end: look-ahead never leaves the text.
    unsigned char at(size_t i) const { return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : 0; }
    // g must not lie past the end: size() - g is unsigned and would wrap to a huge length.
    bool startsWith(size_t g, const char* code) const {
        const size_t n = std::strlen(code);
        return m_text.size() - g >= n && m_text.compare(g, n, code) == 0;
    }
    // The colour of "#RRGGBB#" at g, or -1.
    int colorAt(size_t g) const {
        // Eight bytes must remain before the "#" at g + 7 may be read. wsParseHexColor then reads
        // just the six between the two marks.
        if (m_text.size() - g < 8 || m_text[g] != '#' || m_text[g + 7] != '#')
            return -1;
        return wsParseHexColor(m_text.c_str() + g + 1);
    }

private:
    // A reference, not a copy: the text must outlive the reader and stay unchanged while it is in
    // use.
    const std::string& m_text;
};

}  // namespace

void wsRichText::SetText(const char* text) {
    if (!text)
        text = "";
    // An empty text given to a new document stops here too, so m_lines can be empty and readers
    // must allow for having no first line.
    if (m_text == text)
        return;
    m_text = text;
    Layout();
}

const std::string& wsRichText::GetLink(int index) const {
    return index >= 0 && index < static_cast<int>(m_links.size()) ? m_links[index] : kNoLink;
}

// x and y are the pen, p the caret position reached, h the height of the current line so far. Each
// turn of the loop reads one code or character at g, places its item and then moves g on.
void wsRichText::Layout() {
    m_lines.clear();
    m_links.clear();
    m_width = m_height = 0;

    const ChatReader r(m_text);
    wsWordLetterCounter letters(m_text);
    // With an odd size the half is rounded down: 13 gives 6 for a single-byte character and 13 for
    // a double-byte one.
    const int32_t S = m_charSize, half = S / 2, W = m_wrapWidth;
    const int faceCount = ChatFaceCache::GetFaceCount();
    int32_t x = 0, y = 0, p = 0, h = S;
    // link is the index the open link will get in m_links. closedLinks grows with each push there,
    // so the number given out at "[URL]" is the right one once the link closes.
    int32_t color = 0xFFFFFF, link = -1, closedLinks = 0;
    bool inLink = false, indented = false;
    size_t linkStart = 0;
    // There is a line from the start, so m_lines.back() is valid in all the helpers below.
    m_lines.push_back({0, 0, 0, 0, {}});

    auto newLine = [&] {
        SRichLine& line = m_lines.back();
        line.positionCount = p - line.firstPosition;
        line.height = h;
        y += h + lineGap;
        // Lines of a chat text tend to be alike: room for as many items as
        // the last one saves the small steps of growth, and stays bounded
        // by the text itself.
        const size_t room = line.items.size();
        // This may move the vector's storage and leave the reference "line" dangling, which is why
        // room is read first.
        m_lines.push_back({y, 0, p, 0, {}});
        m_lines.back().items.reserve(room);
        h = S;
        // The indent is applied only when a line starts, so the line that holds "[I]" keeps its
        // own start and the following ones move in.
        x = indented ? indent : 0;
    };
    size_t g = 0;
    // Items are made in place: built on the stack and copied, their mixed
    // field stores stall the copy.
    auto place = [&](int32_t kind, int32_t width, int32_t height, int32_t count) -> SRichItem& {
        // emplace_back() without arguments zeroes the item, so data.text is NUL-terminated after
        // one or two bytes are written. The reference returned holds only until the next item is
        // placed.
        SRichItem& item = m_lines.back().items.emplace_back();
        item.kind = kind;
        item.link = link;
        item.color = color;
        item.x = x;
        item.width = width;
        item.height = height;
        item.count = count;
        // Taken from g as it stands, so place must be called before g moves past the code. The
        // length equals the count unless the caller corrects it, as for "##".
        item.offset = uint32_t(g);
        item.length = uint32_t(count);
        x += width;
        m_width = std::max(m_width, x);
        h = std::max(h, height);
        p += count;
        return item;
    };
    // Stores the raw bytes since "[URL]", any codes among them included.
    auto endLink = [&](size_t g) {
        link = -1;
        inLink = false;
        m_links.push_back(m_text.substr(linkStart, g - linkStart));
        ++closedLinks;
    };
    auto singleChar = [&](unsigned char c) -> SRichItem& {
        SRichItem& item = place(SRichItem::kChar, half, S, 1);
        item.data.text[0] = static_cast<char>(c);
        return item;
    };

    while (g < r.size()) {
        const unsigned char c = r.at(g);
        if (c == '#' && r.at(g + 1) == '#') {
            if (W && x + half > W)
                newLine();
            // One caret position but two bytes of text, so the length set by place is corrected.
            singleChar('#').length = 2;
            g += 2;
            continue;
        }
        if (c == '#') {
            const int value = r.colorAt(g);
            if (value >= 0) {
                color = value;
                // Draws nothing, yet covers eight caret positions, one per byte of the code. A "#"
                // that starts no colour falls through and is shown as a character.
                place(SRichItem::kColor, 0, 0, 8).data.color = value;
                g += 8;
                continue;
            }
        }
        if (c == '$' && IsDigit(r.at(g + 1))) {
            // At most three digits are read: "$0123" is face 12 followed by the character "3".
            // There is no second try with fewer digits, so with 100 faces "$999" shows 999, not
            // face 99 and a 9.
            int digits = 1, number = r.at(g + 1) - '0';
            while (digits < 3 && IsDigit(r.at(g + 1 + digits)))
                number = number * 10 + (r.at(g + 1 + digits++) - '0');
            if (number < faceCount) {
                int32_t fw = 0, fh = 0;
                ChatFaceCache::GetFaceSize(number, &fw, &fh);
                if (W && x + fw > W)
                    newLine();
                place(SRichItem::kFace, fw, fh, 1 + digits).data.face = {
                    number, 0, ChatFaceCache::GetFaceFrameCount(number)};
                g += 1 + digits;
            } else {
                // The "$" gets no item and no caret position, so from here on positions lag behind
                // bytes.
                ++g;  // not a face: the digits show as they are
            }
            continue;
        }
        const size_t rest = r.size() - g;
        if (c == '\n') {
            // A line break ends an open link when at least six bytes remain, the break included.
            // Nearer the end the link stays open, its text is not stored, and GetLink answers ""
            // for its index.
            if (inLink && rest >= 6)
                endLink(g);
            // Placed before newLine so that the break and its caret position belong to the line it
            // ends.
            place(SRichItem::kBreak, 0, 0, 1);
            newLine();
            ++g;
            continue;
        }
        if (c == '[') {
            // Inside an open link a further "[URL]" is shown as plain characters, unless it is the
            // very end of the text.
            if (r.startsWith(g, "[URL]") && (!inLink || rest == 5)) {
                place(SRichItem::kLinkMark, 0, 0, 5);
                link = closedLinks;
                inLink = true;
                linkStart = g + 5;
                g += 5;
                continue;
            }
            if (inLink && rest >= 6 && r.startsWith(g, "[/URL]")) {
                // The link is closed before the mark is placed, so the closing mark does not
                // belong to it. The opening mark is likewise placed before link is set.
                endLink(g);
                place(SRichItem::kLinkMark, 0, 0, 6);
                g += 6;
                continue;
            }
            if (indented && r.startsWith(g, "[/I]")) {
                place(SRichItem::kIndentMark, 0, 0, 4);
                indented = false;
                g += 4;
                continue;
            }
            if (!indented && r.startsWith(g, "[I]")) {
                place(SRichItem::kIndentMark, 0, 0, 3);
                indented = true;
                g += 3;
                continue;
            }
        }
        if (c >= 0x80) {
            // A lead byte that ends the text stands alone; no trail is read.
            const bool pair = g + 1 < r.size();
            if (W && x + S > W && r.at(g + 1) != '\n')
                newLine();
            SRichItem& item = place(SRichItem::kDoubleChar, S, S, pair ? 2 : 1);
            item.data.text[0] = static_cast<char>(c);
            if (pair)
                item.data.text[1] = static_cast<char>(r.at(g + 1));
            g += pair ? 2 : 1;
            continue;
        }
        if (W) {
            // k counts the letters right after this byte, so a space is measured together with the
            // word behind it. With a width of 60, half 6 and x 42, a space before a three-letter
            // word needs 42 + 6 * 4 = 66 and moves to the next line along with the word.
            const int k = letters.At(g + 1);
            if (x + half * (k + 1) > W && r.at(g + 1 + k) != '\n')
                newLine();
            // When a line break follows the word, the test above does not apply and only this
            // character's own width counts.
            if (x + half > W && r.at(g + 1) != '\n')
                newLine();
        }
        singleChar(c);
        ++g;
    }
    // The last line is closed by hand, because newLine would open another one. The total height
    // therefore has no line gap after it.
    SRichLine& last = m_lines.back();
    last.positionCount = p - last.firstPosition;
    last.height = h;
    m_height = last.y + h;
}

// Items are taken whole, by their first position. In "#FF0000#ab" the code covers positions 0 to
// 7: start 0, length 1 gives the full code, while start 1, length 8 gives just "a".
std::string wsRichText::TextOfPositions(int start, int length) const {
    std::string out;
    if (start < 0 || length <= 0)
        return out;
    // Added in 64 bits, as start + length may overflow an int.
    const int64_t end = int64_t(start) + length;
    int64_t q = 0;
    for (const SRichLine& line : m_lines)
        for (const SRichItem& item : line.items) {
            if (q >= start && q < end && size_t(item.offset) + item.length <= m_text.size())
                out.append(m_text, item.offset, item.length);
            q += item.count;
        }
    return out;
}

namespace {

// Neighbouring characters of one colour, outside links and away from the
// caret, go to the font in one DrawText: the same pixels as one call per
// character, at a fraction of the calls.
class TextBatch {
public:
    TextBatch(IWinFont* font, bool enabled) : m_font(font), m_enabled(enabled) {}
    // Characters still waiting are drawn when the batch goes out of scope.
    ~TextBatch() { Flush(); }
    // false when the item must be drawn on its own.
    bool Add(const SRichItem& item, int x, int y) {
        if (!m_enabled)
            return false;
        const size_t n = std::strlen(item.data.text);
        // A character joins only if it starts exactly where the last one ended, on the same row
        // and in the same colour. One byte stays free for the NUL, so a batch holds up to 255
        // bytes.
        if (m_length && (x != m_nextX || y != m_y || item.color != m_color || m_length + n >= sizeof m_text))
            Flush();
        if (!m_length) {
            m_x = x;
            m_y = y;
            m_color = item.color;
        }
        std::memcpy(m_text + m_length, item.data.text, n);
        m_length += n;
        m_nextX = x + item.width;
        return true;
    }
    void Flush() {
        if (!m_length)
            return;
        m_text[m_length] = 0;
        // Set at drawing time, since other items may have changed the font's colour after the
        // batch was begun.
        m_font->SetTextColor(m_color);
        m_font->DrawText(m_x, m_y, m_text, 0);
        m_length = 0;
    }

private:
    IWinFont* m_font;
    bool m_enabled;
    char m_text[256];
    size_t m_length = 0;
    int m_x = 0, m_y = 0, m_nextX = 0, m_color = 0;
};

}  // namespace

// Walks the items from firstLine on and keeps q, the caret position of the current item, in step.
// Text can wait in the batch, so it is flushed before anything that changes the background or must
// be drawn after it.
void wsRichText::DrawLines(IWinFont* font, const wsRichText& doc, int x0, int y0, int size, int margin,
                           ekPixelBuffer* surface, uint32_t firstLine, int, IGraphicx* drawer, int hover, int caret,
                           int selStart, int selLength) {
    if (!font)
        return;
    if (size == -1)
        size = wsGetDefaultFontSize();
    font->SetFontSize(size);
    const auto& lines = doc.m_lines;
    if (firstLine >= lines.size())
        return;
    const int32_t top = lines[firstLine].y;
    // Starts at the line's own first position, so caret and selection count from the start of the
    // document, however far it is scrolled.
    int64_t q = lines[firstLine].firstPosition;
    const bool selecting = selStart != -1 && selLength > 0;
    // The font advances as the layout placed the characters only at its size.
    TextBatch batch(font, size == doc.m_charSize);
    int selected = -1;  // the selection state in force: -1 none yet
    for (size_t l = firstLine; l < lines.size(); ++l) {
        const SRichLine& line = lines[l];
        for (const SRichItem& item : line.items) {
            const int X = x0 + margin + item.x;
            const int Y = y0 + margin + (line.y - top) + line.height - item.height;
            if (surface && Y > surface->height) {
                // Flushed by hand here: the destructor would draw the waiting text only after the
                // background mode has been reset.
                batch.Flush();
                font->SetTransparent(1);
                return;
            }
            const bool caretHere = caret != -1 && drawer && q <= caret && caret < q + item.count;
            if (caretHere) {
                batch.Flush();
                drawer->SetColor(0xFFFF);
                drawer->FillRectInt(X, Y, X + 1, Y + item.height);
            }
            if (selecting) {
                // An item counts as selected by its first position, the same rule as in
                // TextOfPositions, so the highlight matches the text that method returns.
                const int inside = selStart <= q && q < int64_t(selStart) + selLength;
                // The starting value -1 differs from both 0 and 1, so the first item sets the
                // background mode in either case.
                if (inside != selected) {
                    batch.Flush();
                    selected = inside;
                    if (inside)
                        font->SetBkColor(kSelectionColor);
                    font->SetTransparent(!inside);
                }
            }
            switch (item.kind) {
            case SRichItem::kColor:
                batch.Flush();
                font->SetTextColor(item.data.color);
                break;
            case SRichItem::kChar:
            case SRichItem::kDoubleChar:
                // Link characters and the one at the caret are drawn singly: the underline and the
                // caret bar are drawn around them in turn, and a batch would paint its text later.
                if (item.link != -1 || caretHere || !batch.Add(item, X, Y)) {
                    batch.Flush();
                    // hover must be tested against -1 first, because characters outside links have
                    // link -1 and would match it.
                    font->SetTextColor(hover != -1 && item.link == hover ? kHoverColor : item.color);
                    font->DrawText(X, Y, item.data.text, 0);
                }
                break;
            case SRichItem::kFace:
                if (surface) {
                    batch.Flush();
                    ChatFaceCache::SetFaceFrame(item.data.face.number, item.data.face.frame);
                    ChatFaceCache::DrawFaceImage(X, Y, ChatFaceCache::GetFaceImage(item.data.face.number), surface);
                }
                break;
            default:
                break;
            }
            if (item.link != -1 && drawer) {
                drawer->SetColor(item.link == hover ? kHoverColor : static_cast<uint32_t>(item.color));
                const int row = Y + item.height - 1;
                drawer->FillRectInt(X, row, X + item.width, row);
            }
            // Reached for marks, breaks and skipped faces as well; otherwise later items would
            // lose their caret positions.
            q += item.count;
        }
    }
    batch.Flush();
    font->SetTransparent(1);
}

// Uses the placing of DrawLines without its origin and margin, which the caller takes off x and y
// first. The pointer is valid until the next layout.
const SRichItem* wsRichText::ItemAt(const wsRichText& doc, int x, int y, uint32_t firstLine) {
    const auto& lines = doc.m_lines;
    if (firstLine >= lines.size())
        return nullptr;
    const int32_t top = lines[firstLine].y;
    for (size_t l = firstLine; l < lines.size(); ++l) {
        const SRichLine& line = lines[l];
        // Lines only go down: below the point nothing can hold it.
        if (doc.lineGap >= 0 && doc.m_charSize >= 0 && line.y - top > y)
            return nullptr;
        for (const SRichItem& item : line.items) {
            if (item.kind != SRichItem::kChar && item.kind != SRichItem::kDoubleChar && item.kind != SRichItem::kFace)
                continue;
            const int32_t T = line.y - top + line.height - item.height;
            if (x < item.x) {
                // Items further along the line lie further right and later lines lie lower, so a
                // point left of this item and above its top can hit nothing more.
                if (y < T)
                    return nullptr;
                continue;
            }
            // Where two characters touch, the earlier one wins: with items at 0 to 6 and 6 to 12,
            // x = 6 gives the first.
            if (T <= y && y <= T + item.height && x <= item.x + item.width)
                return &item;
        }
    }
    return nullptr;
}

bool wsRichText::AnimateFaces(wsRichText& doc, uint32_t firstLine) {
    bool moved = false;
    for (size_t l = firstLine; l < doc.m_lines.size(); ++l)
        for (SRichItem& item : doc.m_lines[l].items)
            if (item.kind == SRichItem::kFace) {
                SRichItem::Face& f = item.data.face;
                const int32_t before = f.frame;
                // Three frames run 0, 1, 2, 0. A face with one frame or none stays at 0 and does
                // not count as moved.
                f.frame = f.frame >= f.frameCount - 1 ? 0 : f.frame + 1;
                // Joined with |= so that a face that has already moved does not keep the later
                // ones from advancing.
                moved |= f.frame != before;
            }
    return moved;
}

// Rewrites the caller's string and returns that same string. Colour codes and "##" are stepped
// over, so a "#" inside them starts no name.
std::string& wsRichText::EncodeFaceNames(std::string& text) {
    // Built into a new string: a rewrite in place would move the tail once
    // per name and grow with the square of the text.
    const ChatReader r(text);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;  // text[copied..) is not in out yet
    // The byte at i of the text as rewritten so far.
    auto rewritten = [&](size_t i) -> char {
        // Treats out followed by the uncopied rest of the text as one string, without building it.
        return i < out.size() ? out[i] : text[copied + (i - out.size())];
    };
    size_t pos = 0, a;
    while ((a = text.find('#', pos)) != std::string::npos) {
        if (r.colorAt(a) >= 0) {
            pos = a + 8;
            continue;
        }
        if (r.at(a + 1) == '#') {
            pos = a + 2;
            continue;
        }
        // Moved on before the checks below, so each "continue" resumes after this "#" and the
        // search cannot stall.
        pos = a + 1;
        // The closing "#" of a colour code behind it starts no name.
        const size_t here = out.size() + (a - copied);
        // In "##FF0000#Tongue" the search steps over "##" and stops at the last "#". Seven bytes
        // before it stands a "#" with six hex digits between, so the name is left alone.
        if (here >= 7 && rewritten(here - 7) == '#') {
            char hex[7];
            for (int i = 0; i < 6; ++i)
                hex[i] = rewritten(here - 6 + i);
            hex[6] = 0;
            if (wsParseHexColor(hex) >= 0)
                continue;
        }
        const size_t most = std::min<size_t>(16, text.size() - a - 1);
        std::string candidate = "#";
        // The candidate grows byte by byte and the first match ends the search, so the shortest
        // matching name wins.
        for (size_t n = 1; n <= most; ++n) {
            candidate += text[a + n];
            const int face = ChatFaceCache::FindFace(candidate.c_str());
            if (face < 0)
                continue;
            char code[16];
            // Padded to three digits because Layout reads up to three: face 5 followed by a typed
            // "1" becomes "$0051", which reads as face 5 and a "1", while "$51" would be face 51.
            std::snprintf(code, sizeof code, "$%03d", face);
            out.append(text, copied, a - copied);
            out += code;
            copied = pos = a + 1 + n;
            break;
        }
    }
    // A replacement leaves copied at 2 or more, so 0 means that no name was found and the text is
    // unchanged.
    if (copied == 0)
        return text;
    out.append(text, copied, std::string::npos);
    text.swap(out);
    return text;
}
