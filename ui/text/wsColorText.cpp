/*
 * Splits marked-up text into runs, each a range of byte offsets into the markup with a colour and
 * size, so the runs are good only with that same string. A code stands between two "#": c sets the
 * colour, s the size, p makes a picture run and n adds no run. Parse finds the signs first and
 * then takes them in pairs. When it returns 0, the runs made before the fault remain.
 */
#include "ui/text/wsColorText.h"

#include <algorithm>
#include <cstdint>

#include "ui/core/wsObject.h"
#include "ui/text/wsTextCodes.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal integer after optional blanks and a sign, read up to the first
// byte that is not a digit ("12px" is 12), saturated to 32 bits. False when
// no digit comes.
bool ReadNumber(const std::string& text, size_t from, size_t to, int32_t& out) {
    size_t i = from;
    while (i < to && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < to && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= to || text[i] < '0' || text[i] > '9')
        return false;
    int64_t value = 0;
    // Stopping at 2147483648 keeps value * 10 well inside 64 bits and still lets a minus sign
    // reach INT32_MIN; a positive number is cut to 2147483647 below.
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : value;
    out = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
    return true;
}

}  // namespace

int wsColorText::Parse(const std::string& markup) {
    m_runs.clear();
    if (markup.empty())
        return 1;
    std::vector<size_t> marks;
    for (size_t i = 0; i < markup.size(); ++i)
        if (markup[i] == '#')
            marks.push_back(i);
    const int32_t defaultSize = wsGetDefaultFontSize();
    if (marks.empty()) {
        m_runs.push_back({0, static_cast<int32_t>(markup.size()), 0, 1, kDefaultColor, defaultSize});
        return 1;
    }
    uint16_t color = kDefaultColor;
    int32_t size = defaultSize;
    // Colour and size are captured by reference, so a run takes the values in force when it is
    // added. In "#cFF0000#Hi#s16#yo" both runs have the colour, but only "yo", 16 to 18, gets its
    // size from the code.
    auto add = [&](size_t start, size_t end, int32_t picture) {
        m_runs.push_back({static_cast<int32_t>(start), static_cast<int32_t>(end), picture, 0, color, size});
    };
    if (marks[0] > 0)
        add(0, marks[0], 0);
    if (marks.size() % 2)
        return 0;
    for (size_t m = 0; m < marks.size(); m += 2) {
        const size_t d = marks[m], c = marks[m + 1];
        // "##" stands for one "#" as text: the run covers the first sign, so "a##b" gives 0 to 1,
        // 1 to 2 and 3 to 4.
        if (c == d + 1) {
            add(d, d + 1, 0);
        } else {
            const char letter = markup[d + 1];
            const size_t from = d + 2, length = c - from;
            if (letter == 'c') {
                if (length != 6)
                    return 0;
                const int value = wsParseHexColor(markup.c_str() + from);
                if (value < 0)
                    return 0;
                color = static_cast<uint16_t>(value);
            } else if (letter == 'p') {
                if (length == 0)
                    return 0;
                add(from, c, 1);
            } else if (letter == 's') {
                int32_t value;
                if (length == 0 || !ReadNumber(markup, from, c, value))
                    return 0;
                size = value;
            } else if (letter != 'n') {
                return 0;
            }
        }
        // Text up to the next code; codes that touch leave no empty run.
        if (m + 2 < marks.size() && marks[m + 2] > c + 1)
            add(c + 1, marks[m + 2], 0);
    }
    // Everything after the last "#" is the last run, up to the very end.
    if (marks.back() + 1 < markup.size())
        add(marks.back() + 1, markup.size(), 0);
    return 1;
}
