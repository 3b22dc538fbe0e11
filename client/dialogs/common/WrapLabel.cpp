#include "client/dialogs/common/WrapLabel.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsLetterOrDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::vector<std::string> WrapGbkLines(const char* text, size_t length, int lineChars) {
    std::vector<std::string> lines;
    if (!text)
        return lines;
    const size_t chars = size_t(std::max(lineChars, 1));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t at = 0, remaining = length;
    size_t w = std::min(chars, remaining);
    while (w > 0) {
        std::string line;
        size_t k = 0;
        while (k < w && at < length) {
            if (bytes[at] & 0x80) {
                // A lead byte with nothing after it stands alone.
                const size_t n = at + 1 < length ? 2 : 1;
                line.append(text + at, n);
                at += n;
                k += n;
                continue;
            }
            // The letters and digits from here: does the run end within
            // the room left on the line (offsets 0 to n)?
            const size_t n = w - k + 1;
            size_t stop = 0;
            while (stop <= n && at + stop < length && IsLetterOrDigit(bytes[at + stop]))
                ++stop;
            if (stop > n && k != 2) {
                if (k > 0)
                    break;  // the run starts the next line
                // A run longer than a whole line: split at the line width.
                line.append(text + at, w);
                at += w;
                k += w;
                break;
            }
            // The run and the single-byte character that ended it; a
            // double-byte one is left for the next step.
            size_t take = stop;
            if (at + take < length && !(bytes[at + take] & 0x80))
                ++take;
            take = std::max<size_t>(take, 1);
            line.append(text + at, take);
            at += take;
            k += take;
        }
        remaining -= k;
        w = std::min(chars, remaining);
        lines.push_back(std::move(line));
    }
    return lines;
}

void WrapLabel::SetText(const char* text) {
    if (!text)
        return;
    const size_t length = std::strlen(text);
    m_nLongestText = std::max(m_nLongestText, int(length));
    if (m_nLineChars < 1)
        m_nLineChars = 1;
    if (!m_bWrap) {
        AddLine(text);
        return;
    }
    for (const std::string& line : WrapGbkLines(text, length, m_nLineChars))
        AddLine(line.c_str());
}
