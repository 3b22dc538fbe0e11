/*
 * Parses help markup with wsColorText and compares the runs it yields. Codes sit between "#"
 * signs: colour and size carry over to later runs, while a picture code makes a run of its own
 * holding the file name. Parse() returns 0 at a malformed code but keeps the runs read before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text/wsColorText.h"

namespace {

struct MarkupRun {
    std::string text;
    int picture;
    int color;
    int size;
    bool operator==(const MarkupRun& o) const {
        return text == o.text && picture == o.picture && color == o.color && size == o.size;
    }
};

std::ostream& operator<<(std::ostream& os, const MarkupRun& r) {
    // std::hex sticks to the stream, so without std::dec a size of 16 would print as 10.
    return os << "{\"" << r.text << "\"," << r.picture << "," << std::hex << r.color << std::dec << "," << r.size
              << "}";
}

const int D = 0xFFB2;  // colour before any code

TEST(HelpMarkup, Runs) {
    // Colours become RGB565: FF8000 gives 0xFC00. Sizes take the leading number, so " 12px" is 12,
    // "abc" fails and an overflowing one ends at 2147483647.
    struct Case {
        std::string markup;
        int result;
        std::vector<MarkupRun> runs;
    } cases[] = {
        {"#cFF0000#Red#n#Also#n#", 1, {{"Red", 0, 0xF800, 12}, {"Also", 0, 0xF800, 12}}},
        {"a#b", 0, {{"a", 0, D, 12}}},
        {"##", 1, {{"#", 0, D, 12}}},
        {"x##y", 1, {{"x", 0, D, 12}, {"#", 0, D, 12}, {"y", 0, D, 12}}},
        {"#s16#big#pface.tga#z", 1, {{"big", 0, D, 16}, {"face.tga", 1, D, 16}, {"z", 0, D, 16}}},
        {"#s 12px#a", 1, {{"a", 0, D, 12}}},
        {"#s-3#a", 1, {{"a", 0, D, -3}}},
        {"#s99999999999#a", 1, {{"a", 0, D, 2147483647}}},
        // The run after the last "#" reaches the very end of the text.
        {"#cFF8000#ab", 1, {{"ab", 0, 0xFC00, 12}}},
        {"#n#x", 1, {{"x", 0, D, 12}}},
        // Malformed codes stop the parse; what was read stays.
        {"lead#cFF80#x", 0, {{"lead", 0, D, 12}}},
        {"#cFF80G0#x", 0, {}},
        {"#p#x", 0, {}},
        {"#s#x", 0, {}},
        {"#sabc#x", 0, {}},
        {"#q1#x", 0, {}},
        {"#C00FF00#x", 0, {}},
        {"#", 0, {}},
    };
    for (const auto& c : cases) {
        wsColorText t;
        EXPECT_EQ(c.result, t.Parse(c.markup)) << c.markup;
        std::vector<MarkupRun> runs;
        for (const auto& r : t.runs()) {
            EXPECT_EQ(0, r.plain);
            // Runs hold offsets with an exclusive end, so their text must be cut from the same
            // string that was parsed.
            runs.push_back({c.markup.substr(r.start, r.end - r.start), r.picture, r.color, r.size});
        }
        EXPECT_EQ(c.runs, runs) << c.markup;
    }
}

TEST(HelpMarkup, PlainAndEmpty) {
    wsColorText t;
    EXPECT_EQ(1, t.Parse("Hello"));
    ASSERT_EQ(1u, t.runs().size());
    EXPECT_EQ(0, t.runs()[0].start);
    EXPECT_EQ(5, t.runs()[0].end);
    EXPECT_EQ(1, t.runs()[0].plain);
    EXPECT_EQ(0xFFB2, t.runs()[0].color);

    // Parsing again with the same object drops the "Hello" run.
    EXPECT_EQ(1, t.Parse(""));
    EXPECT_TRUE(t.runs().empty());
}

}  // namespace
