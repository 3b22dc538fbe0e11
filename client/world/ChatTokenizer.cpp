/*
 * Cuts chat text into typed tokens with one regular expression and turns a colour token into an
 * RGB565 value. Tokenize searches on from the end of the last match, and the capture group that
 * matched decides the token's kind. What lies between matches becomes plain text. The group order
 * in BuildPattern and the order of kGroupKinds must stay in step.
 */
#include "client/world/ChatTokenizer.h"

#include <boost/regex.hpp>

#include "ui/text/ChatFaceCache.h"

namespace {

// Group numbers to token kinds; group 1 and 2 are the escapes.
const int kGroupKinds[] = {ChatToken::kText, ChatToken::kText, ChatToken::kFaceNumber, ChatToken::kColour,
                           ChatToken::kDbcsText, ChatToken::kFaceName};

const boost::regex& Pattern() {
    // Perl syntax; compiled once, on first use.
    static const boost::regex pattern(ChatTokenizer::BuildPattern(), boost::regex::perl);
    return pattern;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Earlier alternatives win at the same position: "##00FF00#" is read as the escape "##" first, not
// as a colour.
std::string ChatTokenizer::BuildPattern() {
    // The byte escapes name the high bytes themselves; with a signed char a
    // literal range would split GBK characters into single bytes.
    std::string p = "(\\$\\$)|(##)|(\\$[0-9]{1,3})|(#[0-9a-fA-F]{6}#)|((?:[\\x80-\\xff][\\x00-\\xff])+)|(";
    const int count = ChatFaceCache::kFaceTotal;
    for (int i = 0; i < count; ++i) {
        if (i) p += "|";
        // Non-capturing, so that the names together stay group 6 however many there are.
        p += "(?:";
        p += ChatFaceCache::GetFaceName(i);
        p += ")";
    }
    p += ")";
    return p;
}

// Appends to out without clearing it. "hi$5" gives the text "hi" and the face number "$5".
void ChatTokenizer::Tokenize(const std::string& text, std::vector<ChatToken>& out) {
    const boost::regex& re = Pattern();
    auto begin = text.cbegin();
    const auto end = text.cend();
    boost::smatch m;
    while (begin != end && boost::regex_search(begin, end, m, re)) {
        if (m[0].first != begin) out.push_back({ChatToken::kText, std::string(begin, m[0].first)});
        for (int g = 1; g <= 6; ++g) {
            if (!m[g].matched) continue;
            if (g == 1)
                out.push_back({ChatToken::kText, "$"});
            else if (g == 2)
                out.push_back({ChatToken::kText, "#"});
            else
                out.push_back({kGroupKinds[g - 1], m[g].str()});
            break;
        }
        if (m[0].second == m[0].first) break;  // the pattern never matches empty; guard anyway
        begin = m[0].second;
    }
    if (begin != end) out.push_back({ChatToken::kText, std::string(begin, end)});
}

// "#00FF00#" gives r 0, g 255 and b 0, and 63 << 5 is 0x07E0.
uint16_t ChatTokenizer::ParseColour(const std::string& text) {
    size_t from = 0;
    if (text.size() == 8) {
        if (text.front() != '#' || text.back() != '#') return 0xFFFF;
        from = 1;
    } else if (text.size() < 6) {
        return 0xFFFF;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = HexDigit(text[from + i]);
        if (v[i] < 0) return 0xFFFF;
    }
    const int r = v[0] * 16 + v[1], g = v[2] * 16 + v[3], b = v[4] * 16 + v[5];
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
