/*
 * Checks the formatter, whose arguments carry their own type, so a conversion that disagrees with
 * its argument gives odd text instead of undefined behaviour. Tables of format, arguments and
 * expected text run through ekFormatList; the remaining checks call ekFormat for size limits and
 * ekFormatTo for fixed buffers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ekFormat.h"

namespace {

struct Case {
    const char* format;
    std::vector<ekFormatArg> args;
    std::string text;
};

std::string Formatted(const Case& c) { return ekFormatList(c.format, c.args.data(), c.args.size()); }

TEST(Format, ConversionsMatchingTheirArguments) {
    const std::string held = "held";
    // The argument's own width counts: %x of a 64-bit -1 gives sixteen digits, while %u of an int
    // -1 gives 4294967295. The h sizes cut the value: 70000 - 65536 is 4464, and 257 becomes 1.
    const Case cases[] = {
        {"%d gold, %s", {12, "Tom"}, "12 gold, Tom"},
        {"[%5d|%-5d|%05d|%+d]", {42, 42, 42, 42}, "[   42|42   |00042|+42]"},
        {"%I64d", {int64_t(1234567890123)}, "1234567890123"},
        {"%I64d", {-7}, "-7"},
        {"%lld %ld %I32d", {int64_t(-5), 6, 7}, "-5 6 7"},
        {"%u %x %X", {-1, 255, 255}, "4294967295 ff FF"},
        {"%x", {int64_t(-1)}, "ffffffffffffffff"},
        {"%hd %hhu", {70000, 257}, "4464 1"},
        {"%d", {uint32_t(0xFFFFFFFFu)}, "-1"},
        {"%.2f %e", {3.14159, 1.0}, "3.14 1.000000e+00"},
        {"%c%c", {'o', 'k'}, "ok"},
        {"%C%C|%3C", {'o', 0xC8, 'k'}, "o\xC8|  k"},  // as %c: one byte each
        {"%.3s|%6s|%-6s|", {"abcdef", "ab", "ab"}, "abc|    ab|ab    |"},
        {"%*d|%-*d|%.*s", {4, 7, 3, 8, 2, "xyz"}, "   7|8  |xy"},
        {"100%% sure", {}, "100% sure"},
        {"%s", {held}, "held"},
        {"%s", {"%d"}, "%d"},  // a text argument is never read as a format
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Formatted(c)) << c.format;
}

TEST(Format, BadFormatsGiveWrongTextNeverACrash) {
    // Typed as a text pointer, so the argument is a null text.
    const char* none = nullptr;
    // On a mismatch the argument decides: %s prints 42 and %d prints "abc". %n uses up its
    // argument, so the %d after it takes the 2. Infinity is held to the largest 64-bit integer.
    const Case cases[] = {
        {"a %d b %s", {1}, "a 1 b %s"},              // missing argument: written as it stands
        {"%s %s %s", {}, "%s %s %s"},
        {"%*d", {}, "%*d"},
        {"only %d", {1, "extra", 2.5}, "only 1"},    // extra arguments are ignored
        {"%s|%d|%f|%d", {42, "abc", 3, 2.9}, "42|abc|3.000000|2"},
        {"%s", {none}, "(null)"},
        {"%n%d", {1, 2}, "2"},                       // %n writes nothing, and nothing
        {"%y %", {1}, "%y %"},
        {"%-#s %+c", {"t", 'c'}, "t c"},             // flags a conversion does not take
        {"%5", {1}, "%5"},
        {"%l", {1}, "%l"},
        {"%c", {""}, ""},
        {"%d", {1.0 / 0.0}, "9223372036854775807"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Formatted(c)) << c.format;

    // A width from the data cannot ask for unbounded text.
    EXPECT_EQ(size_t(kMaxField), ekFormat("%999999999999d", 1).size());
    EXPECT_EQ(size_t(kMaxField), ekFormat("%*s", 1 << 30, "x").size());
    // INT64_MIN has no positive counterpart in 64 bits, so the width must be limited without
    // simply negating it.
    const std::string widest = ekFormat("%*d|", INT64_MIN, 5);  // left-aligned, as every negative width
    EXPECT_EQ(size_t(kMaxField) + 1, widest.size());
    EXPECT_EQ("5 ", widest.substr(0, 2));
    EXPECT_LT(ekFormat("%.99999999f", 1.0).size(), size_t(2 * kMaxField));
    EXPECT_EQ("", ekFormat(nullptr, 1));
}

TEST(Format, BufferIsCutWholeCharacters) {
    char buffer[8];
    const char* text = "a\xB0\xA1\xB0\xA1";  // "a" and two double-byte characters
    // Three bytes leave two for text, enough for "a" and half a character, so only "a" is written.
    // The result is the length written, not the length needed.
    EXPECT_EQ(1u, ekFormatTo(buffer, 3, "%s", text));
    EXPECT_STREQ("a", buffer);
    EXPECT_EQ(3u, ekFormatTo(buffer, 4, "%s", text));
    EXPECT_STREQ("a\xB0\xA1", buffer);
    EXPECT_EQ(5u, ekFormatTo(buffer, sizeof buffer, "%s", text));
    EXPECT_STREQ(text, buffer);
    // A single byte has room only for the terminator.
    EXPECT_EQ(0u, ekFormatTo(buffer, 1, "%d", 5));
    EXPECT_STREQ("", buffer);
}

}  // namespace
