/*
 * Splits formatted text into plain bytes and a list of codes, and holds the hex colour and word
 * length helpers that the layouts share. A code's position counts bytes of the plain text, not of
 * the input, and codes are listed in rising order of position.
 */
#include "ui/text/wsTextCodes.h"

#include <algorithm>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Packs six hex digits into 16 bits, 5 for red, 6 for green and 5 for blue: "FF8000" gives 31 <<
// 11 | 32 << 5 | 0 = 0xFC00. Results lie in 0 to 65535, so -1 is free to mean failure.
int wsParseHexColor(const char* text) {
    if (!text)
        return -1;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        // A NUL is no digit, so a short text stops here before its end.
        const int hi = HexDigit(text[2 * i]);
        if (hi < 0)
            return -1;
        const int lo = HexDigit(text[2 * i + 1]);
        if (lo < 0)
            return -1;
        channel[i] = hi << 4 | lo;
    }
    return (channel[0] >> 3) << 11 | (channel[1] >> 2) << 5 | channel[2] >> 3;
}

int wsCountWordLetters(const char* text) {
    int n = 0;
    if (text)
        while (IsLetter(text[n]))
            ++n;
    return n;
}

int wsWordLetterCounter::At(size_t pos) {
    if (pos >= m_text.size() || !IsLetter(m_text[pos]))
        return 0;
    // Remembers the last run of letters, so asking for each position in turn scans a word once:
    // for "hello" position 0 scans and gives 5, position 1 gives 4 from the stored end.
    if (pos < m_runStart || pos >= m_runEnd) {
        m_runStart = pos;
        m_runEnd = pos;
        while (m_runEnd < m_text.size() && IsLetter(m_text[m_runEnd]))
            ++m_runEnd;
    }
    return static_cast<int>(m_runEnd - pos);
}

// Empties the result first, so text must not be result.plain itself. From b on the bytes are not
// yet in plain; p is the read position.
void wsParseTextCodes(const std::string& text, wsCodedText& result) {
    result.codes.clear();
    result.plain.clear();
    const size_t size = text.size();
    // Indices rather than pointers, since push_back may move the codes.
    int lastColor = -1, lastBreak = -1;  // indices into result.codes
    size_t b = 0, p = 0;
    while (p < size) {
        const char c = text[p];
        if (c == '#') {
            const size_t n = std::min<size_t>(size - p - 1, 5);
            if (n == 0 || !IsDigit(text[p + 1])) {
                // A "#" without a digit behind it stays in the plain text, as b does not move.
                ++p;
                continue;
            }
            result.plain.append(text, b, p - b);
            int32_t value = text[p + 1] - '0';
            size_t q = p + 2;
            while (q < p + 1 + n && IsDigit(text[q])) {
                const int32_t next = value * 10 + (text[q] - '0');
                // Stops before the value leaves 16 bits: "#70000" gives colour 7000, and the last
                // "0" is text.
                if (next > 65535)
                    break;
                value = next;
                ++q;
            }
            const int32_t at = static_cast<int32_t>(result.plain.size());
            if (lastColor >= 0 && result.codes[lastColor].value == value) {
                // same colour again: nothing changes
            } else if (lastColor >= 0 && result.codes[lastColor].position == at) {
                // No text lies between the two colours, so the later one replaces the earlier:
                // "#1#2a" yields a single code of value 2.
                result.codes[lastColor].value = value;
            } else {
                result.codes.push_back({STextCode::kColor, at, value});
                lastColor = static_cast<int>(result.codes.size()) - 1;
            }
            b = p = q;
        } else if (c == '\n') {
            result.plain.append(text, b, p - b);
            const int32_t at = static_cast<int32_t>(result.plain.size());
            // Breaks with no text between them share one code, even when a colour code stands
            // between them.
            if (lastBreak >= 0 && result.codes[lastBreak].position == at) {
                ++result.codes[lastBreak].value;
            } else {
                result.codes.push_back({STextCode::kBreaks, at, 1});
                lastBreak = static_cast<int>(result.codes.size()) - 1;
            }
            b = ++p;
        } else {
            ++p;
        }
    }
    if (b < size)
        result.plain.append(text, b, size - b);
}

void wsTextCodeParser::Parse(const std::string& text, wsCodedText& result) const { wsParseTextCodes(text, result); }

const wsTextCodeParser& wsGetTextCodeParser() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const wsTextCodeParser parser;
    return parser;
}
