/*
 * Breaks text up by bytes while keeping double-byte characters whole. SplitConsoleLine walks the
 * line once, taking the command word by simple rules and the rest by the quote and backslash
 * rules; CutConsoleText only measures, and the caller applies the lengths to its own text. Both
 * lean on IsPair, which needs a readable byte after a lead byte.
 */
#include "client/shell/core/ConsoleText.h"

#include "base/ekDBCS.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A double-byte character: a lead byte and a second byte of 0x40 or more.
bool IsPair(const char* p) {
    // A lead byte just before the terminating zero is no pair, so a step of two cannot pass the
    // end.
    return ekIsDBCSLead(static_cast<unsigned char>(p[0])) && static_cast<unsigned char>(p[1]) >= 0x40;
}

}  // namespace

std::vector<std::string> SplitConsoleLine(const char* line) {
    std::vector<std::string> words;
    if (!line)
        return words;
    const char* p = line;
    std::string word;
    if (*p == '"') {
        for (++p; *p && *p != '"';)
            word += *p++;
        if (*p == '"')
            ++p;
    } else {
        while (*p && !IsBlank(*p)) {
            if (IsPair(p))
                word += *p++;
            word += *p++;
        }
    }
    // Pushed even when empty, so a line that is not null has a first word; a leading blank makes
    // that word empty.
    words.push_back(word);

    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        std::string arg;
        bool grouped = false;
        while (*p && (grouped || !IsBlank(*p))) {
            if (IsPair(p)) {
                arg += *p++;
                arg += *p++;
            } else if (*p == '\\') {
                size_t n = 0;
                while (p[n] == '\\')
                    ++n;
                if (p[n] != '"') {
                    arg.append(n, '\\');
                    p += n;
                    continue;
                }
                // Three backslashes and a quote give one backslash and a literal quote; two give
                // one backslash and leave the quote for the next turn, which toggles grouping.
                arg.append(n / 2, '\\');
                p += n;
                if (n % 2) {
                    arg += '"';
                    ++p;
                }
            } else if (*p == '"') {
                if (grouped && p[1] == '"') {
                    arg += '"';
                    p += 2;
                } else {
                    grouped = !grouped;
                    ++p;
                }
            } else {
                arg += *p++;
            }
        }
        words.push_back(arg);
    }
    return words;
}

std::vector<size_t> CutConsoleText(const char* text, size_t length, size_t width) {
    std::vector<size_t> pieces;
    if (!text || !length)
        return pieces;
    if (width < 1)
        width = 1;
    size_t at = 0;
    while (length - at > width) {
        const unsigned char* rest = reinterpret_cast<const unsigned char*>(text + at);
        size_t i = 0;
        // At least one character, so a width of 1 still moves on.
        do {
            // With a width of 10 the steps stop at 9 or, when a pair starts at 8, at 10.
            i += IsPair(reinterpret_cast<const char*>(rest + i)) ? 2 : 1;
        } while (i < width - 1);
        pieces.push_back(i);
        at += i;
    }
    // Characters wider than a line of 1 can use the text up.
    if (at < length)
        pieces.push_back(length - at);
    return pieces;
}
