/*
 * Turns a text into positioned items in one pass with a pen that moves right and wraps down.
 * SetText clears the old result and hands the whole text to LayoutRange, which appends items and
 * calls NewLine at breaks and overflows. Metrics and wrap width must be set before that, since
 * items keep the positions computed then.
 */
#include "ui/text/wsTextLayout.h"

#include <algorithm>

#include "ui/core/wsObject.h"
#include "ui/text/wsTextCodes.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A colour code reads at most five digits: a sixth is text again.
constexpr int kColorDigits = 5;

}  // namespace

int wsTextLayout::InitDefaults() {
    const int size = wsGetDefaultFontSize();
    m_metrics = {size, size};
    m_wrap = {16 * size, 4};
    return 1;
}

void wsTextLayout::Reset() {
    m_metrics = {0, 0};
    m_wrap = {0, 0};
    m_extent = {0, 0};
    m_line = m_penX = m_penY = 0;
}

// Metrics and wrap settings survive, so the next text is laid out with them.
void wsTextLayout::Clear() {
    m_text.clear();
    m_items.clear();
    m_extent = {0, 0};
    m_line = m_penX = m_penY = 0;
}

void wsTextLayout::SetText(const char* text) {
    if (!text)
        return;
    Clear();
    m_text = text;
    LayoutRange(int(m_text.size()), 0);
}

void wsTextLayout::NewLine() {
    // The finished line's width must be taken before the pen returns to 0.
    m_extent.widest = std::max(m_extent.widest, m_penX);
    ++m_line;
    m_penX = 0;
    m_penY += m_wrap.lineSpacing + m_metrics.lineHeight;
}

void wsTextLayout::LayoutRange(int end, int start) {
    if (start < 0 || start > end || end > int(m_text.size()))
        return;
    const int w = m_metrics.charWidth, half = w / 2, wrap = m_wrap.width;
    // Refers to m_text, which must stay unchanged during the loop.
    wsWordLetterCounter letters(m_text);
    int p = start;
    while (p < end) {
        const char c = m_text[size_t(p)];
        if (c == '#' && p + 1 < end && IsDigit(m_text[size_t(p) + 1])) {
            int value = 0, q = p + 1;
            // "#123456" gives colour 12345 and leaves "6" as text.
            while (q < end && q <= p + kColorDigits && IsDigit(m_text[size_t(q)]))
                value = value * 10 + (m_text[size_t(q++)] - '0');
            m_items.push_back({wsTextLayoutItem::kColor, std::string(), value, m_penX, m_penY, m_line});
            p = q;
        } else if (c == '\n') {
            m_items.push_back({wsTextLayoutItem::kBreak, std::string(), 0, m_penX, m_penY, m_line});
            NewLine();
            ++p;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            // A lead byte at the end of the range stands alone.
            const int n = p + 1 < end ? 2 : 1;
            if (m_penX + w > wrap)
                NewLine();
            m_items.push_back({wsTextLayoutItem::kDoubleChar, m_text.substr(size_t(p), size_t(n)), 0, m_penX, m_penY,
                               m_line});
            m_penX += w;
            p += n;
        } else {
            // Letters beyond the range do not count towards the word.
            const int word = std::min(letters.At(size_t(p) + 1), end - p - 1);
            // With wrap 192 and half 6, a space at 180 before a two-letter word would reach 198,
            // so it starts the next line.
            if (m_penX + half > wrap || (word > 0 && m_penX + half * (word + 1) > wrap))
                NewLine();
            m_items.push_back({wsTextLayoutItem::kChar, std::string(1, c), 0, m_penX, m_penY, m_line});
            m_penX += half;
            ++p;
        }
    }
    // The cursor stays on its line, so a later range continues it.
    m_extent.widest = std::max(m_extent.widest, m_penX);
    m_extent.lines = m_line + 1;
}
