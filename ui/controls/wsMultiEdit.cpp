/*
 * Keeps a byte string, cuts it into lines of coloured items, and draws, edits and selects on top
 * of that layout. m_strText is the source; Relayout rebuilds m_lines from it, and caret movement,
 * hit testing and drawing read m_lines, so an edit has to be followed by Relayout before they run.
 * Typed characters come in through OnWinMessage, the mouse and the movement keys through OnEvent.
 * Caret, selection and sideways scroll are byte offsets into the text, while m_nFirstLine is an
 * index into m_lines. The parent hears of text changes through Changed.
 */
#include "ui/controls/wsMultiEdit.h"

#include <algorithm>

#include "base/ekDBCS.h"
#include "base/ekRegistry.h"
#include "include/IWinFont.h"
#include "platform/window/Clipboard.h"
#include "platform/window/InputMethod.h"
#include "platform/window/WinMessage.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/controls/wsTextSelection.h"
#include "ui/core/wsImeContext.h"
#include "ui/core/wsInput.h"
#include "ui/text/wsTextCodes.h"

namespace {


// The longest start of text that fits in room bytes without splitting a
// double-byte character.
size_t WholeCharsIn(const std::string& text, size_t room) {
    // With a double-byte character, "a" and another double-byte character (5 bytes) and room for
    // 4, i goes 0, 2, 3 and stops, as 3 + 2 passes 4; the result is 3.
    size_t i = 0;
    while (i < text.size()) {
        const size_t step = ekIsDBCSLead(uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > room)
            break;
        i += step;
    }
    return i;
}

// Whether byte p of the text is the second byte of a character, found by
// stepping from a line start known to be a character start.
bool IsTrailFrom(const std::string& text, int from, int p) {
    // ++i runs only after a lead byte with a byte behind it, so it both tests the second byte
    // against p and steps over it. With a double-byte character at 0, p = 1 gives true and p = 2
    // gives false.
    for (int i = from; i < p; ++i)
        if (ekIsDBCSLead(uint8_t(text[size_t(i)])) && i + 1 < int(text.size()) && ++i == p)
            return true;
    return false;
}

}  // namespace

wsMultiEdit::wsMultiEdit() {
    ekLoadLib("pixelane");
    ekLoadLib("glyphora");
    m_pGraphicx = wsQueryGraphicx();
    m_pFont = wsQueryFont();
    // Both metrics stand in as the text size until SetFontSize reads the real ones from the font.
    m_nCharHeight = m_nCharWidth = m_nTextSize;
    m_dwTextColor = 0xFFFF;
}

wsMultiEdit::~wsMultiEdit() {
    if (m_pGraphicx)
        m_pGraphicx->Release();
    if (m_pFont)
        m_pFont->Release();
}

int wsMultiEdit::OnCreate() {
    SetLineHeight(0);
    Relayout();
    return 1;
}

uint16_t wsMultiEdit::SetTextColor(uint16_t colour) {
    const uint16_t old = wsObject::SetTextColor(colour);
    if (m_pFont)
        m_pFont->SetTextColor(colour);
    return old;
}

void wsMultiEdit::SetLineHeight(int h) {
    // A height of 100 with h = 20 gives 5 lines to a page. The page never drops below 1, which
    // keeps the page keys moving in a control lower than one line.
    m_nLineHeight = h > 0 ? h : m_nCharHeight;
    m_nPageLines = m_nLineHeight > 0 ? std::max(1, Height() / m_nLineHeight) : 1;
}

void wsMultiEdit::SetFontSize(int size) {
    if (!m_pFont)
        return;
    // The lines are not laid out again here: their breaks and heights follow the old metrics until
    // the next Relayout.
    m_nTextSize = size;
    m_pFont->SetFontSize(size);
    m_nCharHeight = m_pFont->GetCharHeight();
    m_nCharWidth = m_pFont->GetCharWidth();
}

void wsMultiEdit::EnableIme(int flag) {
    m_bImeEnabled = flag;
    wsImeContext::SetEnabled(flag);
}

void wsMultiEdit::Changed() { wsNotifyParent(this, kNotifyChange); }

void wsMultiEdit::Clear() {
    // Relayout leaves at least one line even for an empty text, so this is false only before the
    // first layout or after another Clear. The methods that index m_lines therefore check for an
    // empty list first.
    const bool had = !m_lines.empty();
    m_strText.clear();
    m_lines.clear();
    m_nCaret = m_nSelStart = m_nSelLength = m_nFirstLine = m_nHStart = 0;
    if (had)
        Changed();
}

void wsMultiEdit::SetMultiLine(int flag) {
    if (flag == m_bMultiLine)
        return;
    m_bMultiLine = flag;
    if (!flag)
        m_nFirstLine = 0;
    Relayout();
    Changed();
}

void wsMultiEdit::AppendText(const char* text, int n) {
    // Only the length before the append is tested, and the text then goes in whole, so the result
    // may be longer than m_nMaxLength.
    if (!text || Length() >= m_nMaxLength)
        return;
    m_strText += text;
    Relayout();
    Changed();
    // n is the caller's and need not match the text, so the caret is clamped and, if it lands on
    // the second byte of a character, moved behind it. The scan starts at a line start because
    // Relayout begins lines only between characters.
    m_nCaret = std::min(std::max(0, m_nCaret + n), Length());
    if (!m_lines.empty() && IsTrailFrom(m_strText, m_lines[size_t(LineOfCaret(m_nCaret))].start, m_nCaret))
        ++m_nCaret;
}

void wsMultiEdit::AppendString(const char* text) {
    if (text)
        AppendText(text, int(std::char_traits<char>::length(text)));
}

int wsMultiEdit::ItemWidth(const SEditItem& item) const {
    // Each byte takes half a character width: with m_nCharWidth 12 a single byte is 6 pixels wide
    // and a double-byte character 12. Line breaks take no width but still count as bytes.
    return item.kind == SEditItem::kLineFeed || item.kind == SEditItem::kReturn ? 0 : m_nCharWidth / 2 * item.length;
}

// One pass over the text, carrying the pen x and the current colour from line to line. It neither
// notifies the parent nor touches the caret, the selection or the scroll positions.
void wsMultiEdit::Relayout() {
    m_lines.clear();
    // The first line exists before any character is read, so an empty text still has a line for
    // the caret.
    m_lines.push_back({0, 0, 0, 0, {}});
    m_nPageLines = std::max(1, m_nCharHeight > 0 ? Height() / m_nCharHeight : 1);
    uint16_t colour = 0xFFFF;
    int x = 0;
    const std::string& t = m_strText;
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        const uint8_t c = uint8_t(t[i]);
        SEditItem item{};
        if (ekIsDBCSLead(c) && i + 1 < n) {
            item = {SEditItem::kDoubleChar, 2, 0, {char(c), t[i + 1], 0}};
        } else if (ekIsDBCSLead(c)) {
            item = {SEditItem::kChar, 1, 0, {'?', 0, 0}};
        } else {
            const uint8_t kind = c == '\n' ? SEditItem::kLineFeed : c == '\r' ? SEditItem::kReturn : SEditItem::kChar;
            item = {kind, 1, 0, {char(c), 0, 0}};
        }
        // The eighth byte must be "#" as well, and i + 7 < n keeps the test inside the text. A
        // value below 0 leaves the colour as it was. The closing "#" is tested in its turn and may
        // open the next code.
        if (c == '#' && i + 7 < n && t[i + 7] == '#') {
            const int value = wsParseHexColor(t.c_str() + i + 1);
            if (value >= 0)
                colour = uint16_t(value);
        }
        const int width = ItemWidth(item);
        // A line that already holds something breaks before what passes
        // the edge; an empty one takes it whatever its width.
        if (m_bMultiLine && x > 0 && x + width > Width()) {
            m_lines.push_back({0, int(i), 0, 0, {}});
            x = 0;
        }
        item.colour = colour;
        // Taken only after the push_back above, which may move the lines in memory; the one below
        // ends its use for the same reason.
        SEditLine& line = m_lines.back();
        line.height = std::max(line.height, m_nCharHeight);
        line.count += item.length;
        line.items.push_back(item);
        x += width;
        i += item.length;
        // Only a line feed starts a new line; a carriage return stays as an item of its line. A
        // text that ends in a line feed gets an empty last line starting at the text's length,
        // where the caret can stand.
        if (m_bMultiLine && item.kind == SEditItem::kLineFeed) {
            m_lines.push_back({0, int(i), 0, 0, {}});
            x = 0;
        }
    }
}

int wsMultiEdit::LineOfCaret(int p) const {
    if (m_lines.empty())
        return 0;
    for (size_t l = 0; l < m_lines.size(); ++l)
        if (m_lines[l].start > p)
            return l == 0 ? 0 : int(l) - 1;
    return int(m_lines.size()) - 1;
}

int wsMultiEdit::LineStart(int p) const { return m_lines.empty() ? 0 : m_lines[size_t(LineOfCaret(p))].start; }

int wsMultiEdit::LineEnd(int p) const {
    if (m_lines.empty())
        return 0;
    const SEditLine& line = m_lines[size_t(LineOfCaret(p))];
    // For "ab\r\n" starting at 0 the count is 4, and dropping both break items gives 2.
    int end = line.start + line.count;
    // Before the line break, not on the next line.
    for (size_t i = line.items.size(); i-- > 0;) {
        const uint8_t kind = line.items[i].kind;
        if (kind != SEditItem::kLineFeed && kind != SEditItem::kReturn)
            break;
        end -= line.items[i].length;
    }
    return end;
}

int wsMultiEdit::NextCharPos(int p) const {
    const int n = Length();
    if (p >= n)
        return p;
    auto charLength = [&](int at) {
        return at + 1 < n && ekIsDBCSLead(uint8_t(m_strText[size_t(at)])) ? 2 : 1;
    };
    int next = p + charLength(p);
    // Byte 7 and the character after it are passed in one step: from 0 in "\aab" the result is 2.
    if (m_strText[size_t(p)] == 7 && next < n)
        next += charLength(next);
    return std::min(next, n);
}

int wsMultiEdit::PrevCharPos(int p) const {
    if (p <= 1 || m_lines.empty())
        return 0;
    size_t l = size_t(LineOfCaret(p));
    if (p == m_lines[l].start && l > 0)
        --l;
    // The start of the item before p, line breaks included: the caret
    // steps onto a line's end before it leaves the line.
    int q = m_lines[l].start, last = -1;
    for (const SEditItem& item : m_lines[l].items) {
        if (q >= p)
            break;
        last = q;
        q += item.length;
    }
    return last == -1 ? p : last;
}

void wsMultiEdit::EnsureCaretVisible() {
    const int line = LineOfCaret(m_nCaret);
    if (line < m_nFirstLine)
        m_nFirstLine = line;
    else if (line > m_nFirstLine + m_nPageLines - 1)
        m_nFirstLine = line - m_nPageLines + 1;
    if (m_bMultiLine)
        return;
    // W is the number of single-byte columns that fit; as a byte takes one column, it compares
    // directly with byte offsets. Width 60 and character width 12 give W = 10, so a caret at 25
    // scrolls the start from 0 to 15.
    const int W = Width() / std::max(1, m_nCharWidth / 2);
    if (m_nCaret < m_nHStart) {
        m_nHStart = m_nCaret;
    } else if (m_nCaret > m_nHStart + W) {
        m_nHStart = m_nCaret - W;
        // The view must not begin inside a character. Moving one byte on, not back, keeps the
        // caret within W columns.
        if (ekIsDBCSTrail(m_nHStart, m_strText.c_str()))
            ++m_nHStart;
    }
}

void wsMultiEdit::CaretFromPoint(int x, int y) {
    const ekRect& r = m_tWndRect;
    if (y < r.top || y > r.bottom || m_nLineHeight <= 0)
        return;
    const int line = (y - r.top) / m_nLineHeight + m_nFirstLine;
    // A point below the last line leaves the caret where it was.
    if (line - m_nFirstLine >= m_nPageLines || line < 0 || size_t(line) >= m_lines.size())
        return;
    const SEditLine& l = m_lines[size_t(line)];
    int pen = 0, pos = l.start;
    for (const SEditItem& item : l.items) {
        // Items scrolled off to the left take no pen width, just as in DrawText, so the point
        // matches what is on screen.
        if (pos < m_nHStart) {
            pos += item.length;
            continue;
        }
        // The caret goes before the item under the point: with 6-pixel bytes, x 15 pixels in stops
        // at the third item (12 + 6 > 15). A line feed has no width and needs its own test, or a
        // click right of the text would put the caret behind it, on the next line.
        if (item.kind == SEditItem::kLineFeed || pen + ItemWidth(item) > x - r.left) {
            m_nCaret = pos;
            return;
        }
        pen += ItemWidth(item);
        pos += item.length;
    }
    m_nCaret = l.start + l.count;
}

void wsMultiEdit::MoveLines(int n) {
    // Single-line mode has just one line, so the page keys, which OnEvent does not hold back
    // there, do nothing.
    if (m_lines.size() < 2)
        return;
    const int from = LineOfCaret(m_nCaret);
    const int to = std::min(std::max(from + n, 0), int(m_lines.size()) - 1);
    // The column is kept in pixels, not bytes. A caret after three 6-pixel bytes has offset 18; on
    // a line of 12-pixel characters it lands after the first, since 24 would pass 18.
    int offset = 0, pos = m_lines[size_t(from)].start;
    for (const SEditItem& item : m_lines[size_t(from)].items) {
        if (pos >= m_nCaret)
            break;
        offset += ItemWidth(item);
        pos += item.length;
    }
    const SEditLine& target = m_lines[size_t(to)];
    int used = 0;
    pos = target.start;
    for (const SEditItem& item : target.items) {
        if (item.kind == SEditItem::kLineFeed || used + ItemWidth(item) > offset)
            break;
        used += ItemWidth(item);
        pos += item.length;
    }
    m_nCaret = std::min(pos, Length());
}

bool wsMultiEdit::HasSelection() const { return m_nSelLength > 0 && m_nSelStart >= 0 && m_nSelStart < Length(); }

// Changes only the text, caret and selection: the caller must call Relayout and Changed. For a
// selection of bytes 2 to 4, a caret at 7 moves to 4, one at 3 moves to 2 and one at 1 stays.
bool wsMultiEdit::DeleteSelection() {
    if (!HasSelection()) {
        m_nSelLength = 0;
        return false;
    }
    const int start = m_nSelStart, end = std::min(Length(), m_nSelStart + m_nSelLength);
    m_strText.erase(size_t(start), size_t(end - start));
    if (m_nCaret >= end)
        m_nCaret -= end - start;
    else if (m_nCaret > start)
        m_nCaret = start;
    m_nSelLength = 0;
    return true;
}

void wsMultiEdit::Copy() {
    if (!HasSelection())
        return;
    // The selection is not adjusted by every edit, so its end is cut to the text; HasSelection has
    // already checked its start.
    const int end = std::min(Length(), m_nSelStart + m_nSelLength);
    platform::SetClipboardText(std::string_view(m_strText).substr(size_t(m_nSelStart), size_t(end - m_nSelStart)));
}

void wsMultiEdit::Paste() {
    std::string text = platform::GetClipboardText();
    // The selection goes first so that its bytes count as room: with a limit of 10, 8 bytes of
    // text and 3 selected, 5 bytes can be pasted. The max with 0 below covers a text already over
    // the limit.
    const bool deleted = DeleteSelection();
    // What does not fit stays out, and the text already there stays whole.
    const size_t room = size_t(std::max(0, m_nMaxLength - Length()));
    text.resize(WholeCharsIn(text, room));
    m_nCaret = std::min(std::max(m_nCaret, 0), Length());
    m_strText.insert(size_t(m_nCaret), text);
    m_nCaret = std::min(m_nCaret + int(text.size()), Length());
    Relayout();
    EnsureCaretVisible();
    if (deleted || !text.empty())
        Changed();
}

void wsMultiEdit::DeleteAtCaret() {
    bool deleted = DeleteSelection();
    if (!deleted && m_nCaret >= 0 && m_nCaret < Length()) {
        // The length is read from the text itself, as the lines may be out of date here. A lead
        // byte with nothing behind it is deleted as one byte.
        const int n = Length() - m_nCaret >= 2 && ekIsDBCSLead(uint8_t(m_strText[size_t(m_nCaret)])) ? 2 : 1;
        m_strText.erase(size_t(m_nCaret), size_t(n));
        deleted = true;
    }
    if (deleted)
        Changed();
    m_nCaret = std::min(m_nCaret, Length());
    Relayout();
    EnsureCaretVisible();
}

int wsMultiEdit::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    const int x = wsEventX(data), y = wsEventY(data);
    // Kept so that the common end of the method can compare the caret before and after the event
    // and update the selection from the move.
    const int oldCaret = m_nCaret;
    bool shift = wsShiftHeld(modifiers);
    switch (code) {
    case kLButtonDrag:
        // A drag is handled as a press with Shift held, so the caret's move extends the selection.
        shift = true;
        [[fallthrough]];
    case kLButtonDown:
        if (wsInRect(m_tWndRect, x, y)) {
            wsFocusSelf(this);
            CaretFromPoint(x, y);
        }
        break;
    case wsKeyDown(kScanC):
        if (modifiers & kModifierCtrl)
            Copy();
        break;
    case wsKeyDown(kScanV):
        if ((modifiers & kModifierCtrl) && !m_bReadOnly && platform::HasClipboardText()) {
            Paste();
            // Returning here skips the selection step below, which would otherwise take the
            // caret's jump over the pasted text for a move.
            return 1;
        }
        break;
    case wsKeyPress(kScanHome):
        m_nCaret = LineStart(m_nCaret);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanEnd):
        m_nCaret = LineEnd(m_nCaret);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanLeft):
        m_nCaret = PrevCharPos(m_nCaret);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanRight):
        m_nCaret = NextCharPos(m_nCaret);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanUp):
    case wsKeyPress(kScanDown):
        if (!m_bMultiLine)
            return 0;
        MoveLines(code == wsKeyPress(kScanUp) ? -1 : 1);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanPageUp):
    case wsKeyPress(kScanPageDown):
        MoveLines(code == wsKeyPress(kScanPageUp) ? -m_nPageLines : m_nPageLines);
        EnsureCaretVisible();
        break;
    case wsKeyPress(kScanDelete):
        // The caret follows the text here: no selection grows from it.
        if (!m_bReadOnly)
            DeleteAtCaret();
        return m_bFocus && !m_bReadOnly ? wsEditKeyFilter(code, modifiers, wsImeContext::IsComposing()) : 0;
    default:
        break;
    }
    if (wsSelectionAfterMove(oldCaret, m_nCaret, shift, &m_nSelStart, &m_nSelLength))
        return 1;
    if (m_bFocus && !m_bReadOnly)
        return wsEditKeyFilter(code, modifiers, wsImeContext::IsComposing());
    return 0;
}

// Inserts one byte, so a double-byte character takes two calls, and in between the text holds half
// a character. That is why OnCharacter does not report a lead byte's insertion and leaves the
// report to the second byte.
void wsMultiEdit::InsertAtCaret(char c) {
    m_nCaret = std::min(std::max(m_nCaret, 0), Length());
    m_strText.insert(size_t(m_nCaret), 1, c);
    ++m_nCaret;
    Relayout();
}

int wsMultiEdit::OnCharacter(unsigned char c) {
    switch (m_pairing.Next(c)) {
    case wsCharPairing::kTrailOfRefused:
        return 1;
    case wsCharPairing::kTrailOfTaken:
        InsertAtCaret(char(c));
        Changed();
        break;
    case wsCharPairing::kLead: {
        const bool deleted = DeleteSelection();
        // Room for both bytes is required at the lead, so that the second byte needs no check of
        // its own. At 9 bytes of 10 a single byte still fits, but a double-byte character is
        // refused whole.
        const bool room = Length() + 2 <= m_nMaxLength;
        if (room)
            InsertAtCaret(char(c));
        else if (deleted)
            Relayout();
        if (deleted)
            Changed();
        // Tells the pairing what became of the lead, so that the second byte is inserted or
        // dropped along with it.
        m_pairing.LeadTaken(room);
        break;
    }
    case wsCharPairing::kSingle: {
        const bool deleted = DeleteSelection();
        const bool room = Length() < m_nMaxLength;
        if (room)
            InsertAtCaret(char(c));
        else if (deleted)
            Relayout();
        if (deleted || room)
            Changed();
        break;
    }
    }
    EnsureCaretVisible();
    return 1;
}

int wsMultiEdit::OnChar(unsigned char c) {
    // Enter only reports to the parent; no line break goes into the text.
    if (c == 13) {
        if (m_bFocus)
            wsNotifyParent(this, kNotifyEnter);
    } else if (c == 8) {
        if (DeleteSelection()) {
            Changed();
        } else if (m_nCaret > 0 && m_nCaret <= Length()) {
            // PrevCharPos gives the start of the character before the caret, so a double-byte
            // character loses 2 bytes. It returns its argument when it finds no item, and the max
            // with 1 then still deletes a byte.
            const int n = std::min(std::max(m_nCaret - PrevCharPos(m_nCaret), 1), 2);
            m_strText.erase(size_t(m_nCaret - n), size_t(n));
            m_nCaret -= n;
            Changed();
        }
    }
    m_nCaret = std::min(m_nCaret, Length());
    Relayout();
    EnsureCaretVisible();
    return 1;
}

int wsMultiEdit::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_bFocus || m_bReadOnly)
        return 0;
    // The input method sees the message first; what it handles must not be inserted a second time
    // as a plain character.
    if (platform::CurrentInputMethod().IsIme() && wsImeContext::HandleMessage(hwnd, message, wParam, lParam))
        return 1;
    if (message != platform::kWmChar)
        return 0;
    const unsigned char c = uint8_t(wParam);
    if (c < 32) {
        // A control character ends any half-received character, so the next byte is not taken for
        // its second half.
        m_pairing.Reset();
        return OnChar(c);
    }
    return OnCharacter(c);
}

int wsMultiEdit::SetFocus(int flag) { return wsEditSetFocus(this, m_pairing, flag, 1); }

void wsMultiEdit::Update(unsigned ms) {
    wsBlinkCaret(ms, kBlinkMs, &m_dwBlinkTimer, &m_bCaretLit);
}

// Needs m_pFont, which Draw checks, and the targets Draw has set.
void wsMultiEdit::DrawText(ekPixelBuffer*) {
    const ekRect& r = m_tWndRect;
    const bool caretShown = m_bFocus && m_bCaretLit && m_pGraphicx;
    auto caretAt = [&](int x, int y) {
        if (!caretShown)
            return;
        m_pGraphicx->SetColor(m_wCaretColor);
        // Text and caret stand on the bottom of the line: with line height 20 and character height
        // 14 both start 6 pixels down, and the caret, one pixel wide, ends at row 19.
        m_pGraphicx->FillRectInt(r.left + x, y + m_nLineHeight - m_nCharHeight, r.left + x, y + m_nLineHeight - 1);
    };
    const int end = Length();
    int drawn = 0, penX = 0, penY = r.top;
    bool lastShown = false;  // the caret at the end stands after the last line
    // Only lines that fit whole are drawn; one that would pass the bottom edge ends the loop.
    for (size_t l = size_t(std::max(0, m_nFirstLine)); l < m_lines.size() && r.bottom >= r.top + drawn + m_nLineHeight;
         ++l) {
        const SEditLine& line = m_lines[l];
        const int y = r.top + drawn;
        int x = 0, pos = line.start;
        for (const SEditItem& item : line.items) {
            if (pos < m_nHStart) {
                pos += item.length;
                continue;
            }
            const int w = ItemWidth(item);
            if (x + w > Width()) {
                // The first item that does not fit is not drawn, but a caret standing before it
                // still is.
                if (m_nCaret == pos)
                    caretAt(x, y);
                break;
            }
            if (m_nCaret == pos)
                caretAt(x, y);
            if (item.kind == SEditItem::kChar || item.kind == SEditItem::kDoubleChar) {
                const bool selected = m_nSelLength > 0 && pos >= m_nSelStart && pos < m_nSelStart + m_nSelLength;
                m_pFont->SetTextColor(item.colour);
                if (selected)
                    m_pFont->SetBkColor(kSelectionColour);
                m_pFont->SetTransparent(selected ? 0 : 1);
                m_pFont->DrawText(r.left + x, y + m_nLineHeight - m_nCharHeight, item.bytes, 0);
                x += w;
            }
            pos += item.length;
        }
        penX = x;
        penY = y;
        lastShown = l + 1 == m_lines.size();
        drawn += line.height;
    }
    // The caret is drawn in front of an item, and at the end of the text there is none: in "abc"
    // with the caret at 3 no item starts at 3, so it goes where the pen stopped.
    if (lastShown && m_nCaret == end)
        caretAt(penX, penY);
    m_pFont->SetTransparent(1);
}

void wsMultiEdit::Draw(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    // The font and graphics targets are set for this call only; a return added between here and
    // the releases would leave them set.
    m_pFont->SetTarget(surface);
    if (m_pGraphicx)
        m_pGraphicx->SetTarget(surface);
    m_pFont->SetFontSize(m_nTextSize);
    m_pFont->SetTransparent(m_nTextMode);
    DrawText(surface);
    if (m_bFocus && m_bImeEnabled && !m_bReadOnly)
        wsDrawImeComposition(m_tWndRect.left, m_tWndRect.top, m_nCharWidth, m_nCharHeight, m_pFont, m_pGraphicx,
                             surface);
    if (m_pGraphicx)
        m_pGraphicx->ReleaseTarget();
    m_pFont->ReleaseTarget();
}

void wsMultiEdit::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddMultiEditKey(key);
}

// An input method's composition is drawn from what the control cannot see.
void wsMultiEdit::AddMultiEditKey(ekPictureKey& key) {
    if (m_bFocus && m_bImeEnabled && !m_bReadOnly && wsImeMayCompose()) {
        key.MarkUnknown();
        return;
    }
    // The key must change whenever the drawn picture would, so state that DrawText newly reads has
    // to be added here too. Counts go in ahead of their elements to keep different splits into
    // lines apart.
    AddControlKey(key);
    key.Add(m_pGraphicx);
    key.AddText(m_strText);
    key.Add(m_lines.size());
    for (const SEditLine& line : m_lines) {
        key.Add(line.start);
        key.Add(line.count);
        key.Add(line.height);
        key.Add(line.items.size());
        for (const SEditItem& item : line.items) {
            key.Add(item.kind);
            key.Add(item.length);
            key.Add(item.colour);
            key.AddBytes(item.bytes, sizeof item.bytes);
        }
    }
    key.Add(m_nLineHeight);
    key.Add(m_nCharHeight);
    key.Add(m_nCharWidth);
    key.Add(m_bCaretLit);
    key.Add(m_wCaretColor);
    key.Add(m_nCaret);
    key.Add(m_nFirstLine);
    key.Add(m_nSelStart);
    key.Add(m_nSelLength);
    key.Add(m_nHStart);
}
