/*
 * Edits and draws one line of bytes in which a double-byte character takes two. The caret is not
 * stored: it is the sum of m_nScroll, the first byte shown, and m_nColumn, the bytes between there
 * and the caret, so code that shifts one must adjust the other. Character messages bring text,
 * Enter and Backspace through OnWinMessage, while OnEvent handles the mouse and the moving keys.
 * Steps work on single bytes first, and KeepWhole then puts scroll and caret back on character
 * starts. m_nLength mirrors the size of m_strText and is set again after each change.
 */
#include "ui/controls/wsEdit.h"

#include <algorithm>
#include <climits>

#include "base/ekDBCS.h"
#include "include/IWinFont.h"
#include "platform/MessageBox.h"
#include "platform/window/InputMethod.h"
#include "platform/window/WinMessage.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsGraphicx.h"
#include "ui/core/wsImeContext.h"
#include "ui/core/wsInput.h"

namespace {


bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// atoi's reading of a number, saturated at the int range: a long run of
// digits gives a large number, never an overflow.
long long ReadNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The cap is 2147483648, one above INT_MAX, so a capped value still compares greater than an
    // int limit, and ten times it fits a long long. Reading stops at the first other character:
    // "12.5" gives 12.
    for (; i < text.size() && IsDigit(uint8_t(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    return negative ? -value : value;
}

bool IsUpOrDown(uint32_t code) {
    for (uint8_t scan : {kScanUp, kScanDown})
        if (code == wsKeyDown(scan) || code == wsKeyUp(scan) || code == wsKeyPress(scan))
            return true;
    return false;
}

}  // namespace

wsEdit::wsEdit() {
    m_pFont = wsQueryFont();
    m_pGraphicx = wsQueryGraphicx();
}

wsEdit::~wsEdit() {
    if (m_pFont)
        m_pFont->Release();
    if (m_pGraphicx)
        m_pGraphicx->Release();
}

void wsEdit::UpdateVisibleWidth() {
    // One column is one byte, half the text size wide: a width of 120 at size 12 gives 20 columns.
    // The fallback below keeps CaretToEnd and SetMaxLength from dividing by zero.
    m_nVisibleWidth = m_nTextSize > 0 ? 2 * Width() / m_nTextSize : 0;
    if (m_nVisibleWidth <= 0)
        m_nVisibleWidth = 2;
}

int wsEdit::OnCreate() {
    UpdateVisibleWidth();
    return 1;
}

bool wsEdit::IsTrail(int pos) const { return ekIsDBCSTrail(pos, m_strText.c_str()) != 0; }

// The column counts from m_nScroll, not from the start of the text; the range check keeps the
// pointer inside the string.
bool wsEdit::IsVisibleTrail(int column) const {
    return m_nScroll >= 0 && m_nScroll <= m_nLength && ekIsDBCSTrail(column, m_strText.c_str() + m_nScroll) != 0;
}

int wsEdit::CutPoint(int n) const {
    if (n >= m_nLength)
        return m_nLength;
    // With a single byte followed by a double-byte character, a cut at 2 would split the pair, so
    // it becomes 1.
    return IsTrail(n) ? n - 1 : n;
}

void wsEdit::Changed() { wsNotifyParent(this, kNotifyChange); }

void wsEdit::SetTextRect(int x, int y, int w, int h) { m_tTextRect = ekRect{x, y, x + w, y + h}; }

void wsEdit::KeepWhole(bool forward) {
    int caret = std::min(std::max(m_nScroll + m_nColumn, 0), m_nLength);
    if (IsTrail(caret))
        caret += forward ? 1 : -1;
    // The caret is settled first because it bounds the scroll. As it no longer stands on a trail
    // byte, moving the scroll off one cannot carry it past the caret.
    int scroll = std::min(std::max(m_nScroll, 0), caret);
    if (IsTrail(scroll))
        ++scroll;
    // With 10 columns, caret 15 and scroll 2, the scroll becomes 5 and the column 10. If byte 5 is
    // a trail, they become 6 and 9.
    if (caret - scroll > m_nVisibleWidth) {
        scroll = caret - m_nVisibleWidth;
        if (IsTrail(scroll))
            ++scroll;
    }
    m_nScroll = scroll;
    m_nColumn = caret - scroll;
}

// Moves the scroll off a trail byte without moving the caret, then steps the caret over one. At
// the last column the caret cannot step further and may still stand on a trail, so both callers go
// on to KeepWhole.
void wsEdit::FixRightEdge() {
    if (IsTrail(m_nScroll)) {
        --m_nColumn;
        ++m_nScroll;
    }
    if (IsVisibleTrail(m_nColumn))
        m_nColumn = std::min(m_nVisibleWidth, m_nColumn + 1);
    m_bCaretLit = 1;
}

void wsEdit::CaretToEnd() {
    const int L = m_nLength, V = m_nVisibleWidth;
    if (L < V) {
        m_nScroll = 0;
        m_nColumn = L;
    } else {
        // A longer text is paged in whole widths: 23 bytes in 10 columns give scroll 20 and column
        // 3.
        m_nColumn = L % V;
        m_nScroll = L - m_nColumn;
    }
    FixRightEdge();
    KeepWhole(true);
}

void wsEdit::SetText(const char* text) {
    m_strText = text ? text : "";
    // CutPoint compares with m_nLength, so the length must be that of the new text before the cut
    // and is taken again after it.
    m_nLength = int(m_strText.size());
    m_strText.resize(size_t(CutPoint(m_nMaxLength)));
    m_nLength = int(m_strText.size());
    UpdateVisibleWidth();
    CaretToEnd();
    m_bCaretLit = 1;
    m_dwBlinkTimer = 0;
    m_pairing.Reset();
    Changed();
}

void wsEdit::SetMaxLength(int n) {
    if (n < 0)
        return;
    m_nMaxLength = n;
    if (m_nLength > n) {
        m_strText.resize(size_t(CutPoint(n)));
        m_nLength = int(m_strText.size());
        Changed();
    }
    UpdateVisibleWidth();
    m_nColumn = m_nLength % m_nVisibleWidth;
    m_nScroll = m_nLength - m_nColumn;
    m_bCaretLit = 1;
    KeepWhole(true);
}

int wsEdit::SetFocus(int flag) { return wsEditSetFocus(this, m_pairing, flag, !m_bPassword); }

void wsEdit::Update(unsigned ms) {
    // Worked out again on each update, so a change of the control's width or text size reaches the
    // scrolling without a call of its own.
    UpdateVisibleWidth();
    wsBlinkCaret(ms, kBlinkMs, &m_dwBlinkTimer, &m_bCaretLit);
}

void wsEdit::Home() {
    m_nScroll = m_nColumn = 0;
    m_bCaretLit = 1;
}

// Steps back one byte, then one more if that lands on a trail: from caret 3, behind a pair at 1
// and 2, it goes to 2 and then to 1. At column 0 the scroll moves instead.
void wsEdit::Left() {
    if (--m_nColumn < 0) {
        m_nColumn = 0;
        m_nScroll = std::max(0, m_nScroll - 1);
    }
    if (m_nScroll + m_nColumn < m_nLength) {
        if (IsTrail(m_nScroll))
            --m_nScroll;
        if (IsVisibleTrail(m_nColumn))
            --m_nColumn;
    } else {
        m_nColumn = m_nLength - m_nScroll;
    }
    m_bCaretLit = 1;
    KeepWhole(false);
}

// The caller checks that the caret is before the end. With 10 columns, scroll 0 and a pair at
// bytes 10 and 11, a step from column 10 reaches byte 11; KeepWhole moves the caret to 12 and the
// scroll to 2.
void wsEdit::Right() {
    if (m_nColumn < m_nVisibleWidth) {
        ++m_nColumn;
    } else {
        m_nColumn = m_nVisibleWidth;
        ++m_nScroll;
    }
    FixRightEdge();
    KeepWhole(true);
}

void wsEdit::Delete() {
    const int at = GetCaret();
    const int n = m_nLength - at >= 2 && ekIsDBCSLead(uint8_t(m_strText[size_t(at)])) ? 2 : 1;
    m_strText.erase(size_t(at), size_t(n));
    m_nLength = int(m_strText.size());
    Changed();
    m_bCaretLit = 1;
}

void wsEdit::Backspace() {
    const int at = GetCaret();
    if (at <= 0) {
        platform::messageBeep(0);
        return;
    }
    // The whole character before the caret.
    const int n = at >= 2 && IsTrail(at - 1) ? 2 : 1;
    m_strText.erase(size_t(at - n), size_t(n));
    m_nLength = int(m_strText.size());
    // The caret must fall by n in total. From column 1 with a pair removed, the column goes to 0
    // and the scroll takes the remaining byte.
    if (m_nColumn == 0) {
        m_nScroll = std::max(0, m_nScroll - n);
    } else {
        m_nColumn -= n;
        if (m_nColumn < 0) {
            m_nColumn = 0;
            m_nScroll = std::max(0, m_nScroll - 1);
        }
    }
    Changed();
    m_bCaretLit = 1;
    KeepWhole(false);
}

void wsEdit::Insert(unsigned char c) {
    m_strText.insert(size_t(GetCaret()), 1, char(c));
    m_nLength = int(m_strText.size());
    if (m_nColumn < m_nVisibleWidth)
        ++m_nColumn;
    else
        ++m_nScroll;
    // The scroll has moved onto the second half of a character; both values change so that their
    // sum, the caret, stays.
    if (IsTrail(m_nScroll)) {
        ++m_nScroll;
        --m_nColumn;
    }
}

int wsEdit::OnCharacter(unsigned char c) {
    switch (m_pairing.Next(c)) {
    case wsCharPairing::kTrailOfRefused:
        return 1;
    case wsCharPairing::kTrailOfTaken:
        // No length check here: the room was reserved when the lead was taken.
        Insert(c);
        KeepWhole(true);
        Changed();
        return 1;
    // With a maximum of 16, a lead is taken up to length 13, so the pair ends at 15, the same
    // limit as for single bytes. A refused lead is still recorded, so that its trail is swallowed
    // and not typed as a character of its own.
    case wsCharPairing::kLead:
        if (!m_bAllowDbcs || m_bPassword || m_bDigitsOnly) {
            m_pairing.LeadTaken(false);
            return 1;
        }
        // Both bytes or neither.
        if (m_nLength >= m_nMaxLength - 2) {
            platform::messageBeep(0);
            m_pairing.LeadTaken(false);
            return 1;
        }
        // KeepWhole and Changed wait for the trail byte. Until then the lead could pair with the
        // byte behind the caret, and the parent would be told of half a character.
        Insert(c);
        m_pairing.LeadTaken(true);
        return 1;
    case wsCharPairing::kSingle:
        break;
    }
    if (m_bDigitsOnly && !IsDigit(c) && c != '.')
        return 1;
    if (m_nLength >= m_nMaxLength - 1) {
        platform::messageBeep(0);
        return 1;
    }
    // Tests the text as it would become, since the digit may go in anywhere: with a limit of 500
    // and "50", a 1 at the end makes 501 and is refused, but in front it makes 150 and is
    // accepted.
    if (m_bDigitsOnly && m_nMaxValue) {
        std::string with = m_strText;
        with.insert(size_t(GetCaret()), 1, char(c));
        if (ReadNumber(with) > m_nMaxValue)
            return 1;
    }
    Insert(c);
    KeepWhole(true);
    Changed();
    return 1;
}

int wsEdit::OnWinMessage(wsHwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!m_bFocus)
        return 0;
    if (platform::CurrentInputMethod().IsIme() && wsImeContext::HandleMessage(hwnd, message, wParam, lParam))
        return 1;
    if (message != platform::kWmChar)
        return 0;
    const unsigned char c = uint8_t(wParam);
    if (c >= 32)
        return OnCharacter(c);
    m_pairing.Reset();
    if (c == 13) {
        if (m_bFocus)
            wsNotifyParent(this, kNotifyEnter);
        return 1;
    }
    if (c == 8) {
        Backspace();
        return 1;
    }
    return 0;
}

int wsEdit::OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) {
    if (code == kLButtonDown) {
        if (!wsInRect(m_tWndRect, wsEventX(data), wsEventY(data)))
            return 0;
        wsFocusSelf(this);
        m_bCaretLit = 1;
        m_dwBlinkTimer = 0;
        return 1;
    }
    if (code == wsKeyDown(kScanEnter) || code == wsKeyDown(kScanPadEnter))
        return 1;  // the character message reports it
    if (!wsIsKeyEvent(code) || !m_bFocus)
        return 0;
    // While a composition is open the editing keys belong to the input method, so they are taken
    // here without moving the caret or changing the text.
    const int composing = wsImeContext::IsComposing();
    switch (code) {
    case wsKeyDown(kScanHome):
        if (!composing)
            Home();
        return 1;
    case wsKeyDown(kScanEnd):
        if (!composing)
            CaretToEnd();
        return 1;
    case wsKeyPress(kScanLeft):
        if (!composing)
            Left();
        return 1;
    case wsKeyPress(kScanRight):
        if (composing)
            return 1;
        if (GetCaret() < m_nLength) {
            Right();
            return 1;
        }
        break;
    case wsKeyPress(kScanDelete):
        if (composing)
            return 1;
        if (GetCaret() < m_nLength) {
            Delete();
            return 1;
        }
        platform::messageBeep(0);
        break;
    default:
        // Taken whatever the modifiers; the filter below would let arrows through with a modifier
        // other than Shift.
        if (IsUpOrDown(code) && composing)
            return 1;
        break;
    }
    return wsEditKeyFilter(code, modifiers, composing);
}

void wsEdit::Draw(ekPixelBuffer* surface) {
    if (!m_pFont)
        return;
    m_pFont->SetTarget(surface);
    if (m_pGraphicx)
        m_pGraphicx->SetTarget(surface);
    if (m_bFocus)
        wsDrawImeComposition(m_tWndRect.left, m_tWndRect.top, m_nImeCharWidth, m_nImeCharHeight, m_pFont, m_pGraphicx,
                             surface);
    const int s = m_nTextSize, V = m_nVisibleWidth;
    // Set after the composition is drawn, because that leaves its own size and colour in the font.
    m_pFont->SetTransparent(1);
    m_pFont->SetFontSize(s);
    m_pFont->SetTextColor(int(m_dwTextColor & 0xFFFF));
    const int x = m_tWndRect.left + m_tTextRect.left, y = m_tWndRect.top + m_tTextRect.top;
    const int scroll = std::min(std::max(m_nScroll, 0), m_nLength);
    const int rest = m_nLength - scroll;
    int caretColumn = m_nColumn;
    if (m_bPassword) {
        for (int i = 0; i < std::min(rest, V); ++i)
            m_pFont->DrawText(x + i * (s / 2), y, "*", 0);
    } else if (rest < V) {
        m_pFont->DrawText(x, y, m_strText.c_str() + scroll, 0);
    } else {
        int n = V;
        // Half a character is not drawn; a caret behind it stands before it.
        if (IsVisibleTrail(V)) {
            n = V - 1;
            if (caretColumn == V)
                caretColumn = V - 1;
        }
        m_pFont->DrawText(x, y, m_strText.substr(size_t(scroll), size_t(n)).c_str(), 0);
    }
    if (m_bFocus && m_bCaretLit && m_pGraphicx) {
        const int cx = x + caretColumn * s / 2;
        m_pGraphicx->SetColor(m_wCaretColor);
        m_pGraphicx->FillRectInt(cx, y, cx, y + m_pFont->GetCharHeight() - 1);
    }
    if (m_pGraphicx)
        m_pGraphicx->ReleaseTarget();
    m_pFont->ReleaseTarget();
}

void wsEdit::AddPictureKey(ekPictureKey& key) {
    // The composition is drawn from the input method's state, which the key does not hold, so a
    // focused edit that may show one cannot be keyed.
    if (!KeyedAs(this) || (m_bFocus && wsImeMayCompose())) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    key.Add(m_pGraphicx);
    key.AddText(m_strText);
    key.Add(m_nLength);
    key.Add(m_nVisibleWidth);
    key.Add(m_wCaretColor);
    key.Add(m_tTextRect);
    key.Add(m_nScroll);
    key.Add(m_nColumn);
    key.Add(m_bCaretLit);
    key.Add(m_bPassword);
}
