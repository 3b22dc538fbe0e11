/*
 * Checks the parsing helpers beneath text layout with tables of input and expected result. Hex
 * colours and word-letter counts are tested as plain functions, and the caching counter is then
 * compared with the plain count. The last test runs whole strings through the shared parser, which
 * splits them into plain text and a list of codes placed by byte offset in that text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text/wsTextCodes.h"

namespace {

TEST(HexColor, SixDigitsOrNothing) {
    struct Case {
        const char* text;
        // The result packs 5 bits of red, 6 of green and 5 of blue: FF8000 gives 31 << 11 plus 32
        // << 5, which is 0xFC00. A miss is -1 because 0 is black.
        int value;
    } cases[] = {
        {"FF8000", 0xFC00}, {"ff8000", 0xFC00}, {"FFFFFF", 0xFFFF}, {"000000", 0},
        {"0000FF", 0x001F}, {"00FF00", 0x07E0}, {"FF0000xyz", 0xF800},
        {"FF80", -1},       {"FF80G0", -1},     {"", -1},            {"FF800", -1},
        {" FF8000", -1},    {"+F8000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, wsParseHexColor(c.text)) << c.text;
    EXPECT_EQ(-1, wsParseHexColor(nullptr));
}

TEST(WordLetters, LeadingAsciiLettersOnly) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"abc1", 3}, {"1abc", 0}, {"\xB0\xA1" "abc", 0}, {"Zz", 2}, {"", 0}, {"ab cd", 2}, {"a_b", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.count, wsCountWordLetters(c.text)) << c.text;
    EXPECT_EQ(0, wsCountWordLetters(nullptr));
}

TEST(WordLetters, CounterAgreesAtEveryPosition) {
    const std::string text = "ab cdef1\xB0\xA1gh i";
    wsWordLetterCounter counter(text);
    // Forwards, backwards and at random the cached runs give the plain count.
    for (size_t i = 0; i <= text.size() + 1; ++i)
        EXPECT_EQ(i < text.size() ? wsCountWordLetters(text.c_str() + i) : 0, counter.At(i)) << i;
    for (size_t i = text.size(); i-- > 0;)
        EXPECT_EQ(wsCountWordLetters(text.c_str() + i), counter.At(i)) << i;
    // Jumps into the middle of runs: 4 lands on the "d" of "cdef" and must give 3, not the run's
    // full 4.
    for (size_t i : {4u, 1u, 10u, 5u, 0u})
        EXPECT_EQ(wsCountWordLetters(text.c_str() + i), counter.At(i)) << i;
}

struct Code {
    // Kind 0 is a colour and its value; kind 2 is a line break, whose value counts adjacent
    // newlines.
    int kind, position, value;
    bool operator==(const Code& o) const { return kind == o.kind && position == o.position && value == o.value; }
};

// Lets gtest print readable codes when the vectors differ.
std::ostream& operator<<(std::ostream& os, const Code& c) {
    return os << "{" << c.kind << "," << c.position << "," << c.value << "}";
}

TEST(FormattedText, CodesAndPlainText) {
    // A fifth digit is taken only while the value stays within 65535: "#65536" gives 6553 and
    // leaves "6" as text. Of two colours at one position, the later wins.
    struct Case {
        std::string text;
        std::string plain;
        std::vector<Code> codes;
    } cases[] = {
        {"#65535x", "x", {{0, 0, 65535}}},
        {"#99999", "9", {{0, 0, 9999}}},
        {"#65536", "6", {{0, 0, 6553}}},
        {"a#b", "a#b", {}},
        {"a\n\nb", "ab", {{2, 1, 2}}},
        {"#100a#100b", "ab", {{0, 0, 100}}},
        {"#100#200a", "a", {{0, 0, 200}}},
        {"a#100b#200c#100d", "abcd", {{0, 1, 100}, {0, 2, 200}, {0, 3, 100}}},
        {"#1234567", "67", {{0, 0, 12345}}},
        {"x#", "x#", {}},
        {"#", "#", {}},
        {"##12", "#", {{0, 1, 12}}},
        {"\n", "", {{2, 0, 1}}},
        {"a\nb\nc", "abc", {{2, 1, 1}, {2, 2, 1}}},
        {"\xB0\xA1#63488\xB0\xA2\n", "\xB0\xA1\xB0\xA2", {{0, 2, 63488}, {2, 4, 1}}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        wsCodedText out;
        // Leftovers show that Parse replaces the old contents, even for empty input.
        out.plain = "stale";
        out.codes.push_back({0, 9, 9});
        wsGetTextCodeParser().Parse(c.text, out);
        EXPECT_EQ(c.plain, out.plain) << c.text;
        std::vector<Code> codes;
        for (const auto& k : out.codes)
            codes.push_back({k.kind, k.position, k.value});
        EXPECT_EQ(c.codes, codes) << c.text;
    }
}

}  // namespace
