#include <gtest/gtest.h>

#include "base/ekDBCS.h"

TEST(DBCS, TrailBytesOfGbkText) {
    // "\xD6\xD0" is one GBK character; 'a' is ASCII.
    const char* text = "\xD6\xD0" "a\xB9\xFA";
    struct {
        int position;
        int trail;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {-1, 0}, {100, 0}};
    for (auto& c : cases) EXPECT_EQ(c.trail, ekIsDBCSTrail(c.position, text)) << c.position;
    EXPECT_EQ(0, ekIsDBCSTrail(1, nullptr));
    EXPECT_EQ(0, ekIsDBCSTrail(1, ""));
    // A lead byte at the very end swallows nothing.
    EXPECT_EQ(0, ekIsDBCSTrail(1, "a\xD6"));
    EXPECT_EQ(0, ekIsDBCSTrail(2, "a\xD6"));
}

TEST(DBCS, FitKeepsWholeCharacters) {
    struct {
        const char* text;
        size_t length, limit, fit;
    } cases[] = {
        {"a\xB5\xC7\xB5\xC7", 5, 9, 5},
        {"a\xB5\xC7\xB5\xC7", 5, 4, 3},  // the second pair would not fit
        {"a\xB5\xC7\xB5\xC7", 4, 9, 3},  // nor its trail within the length
        {"a\xB5", 2, 9, 1},                 // a lead byte without its trail
        {"ab\0cd", 5, 9, 2},                // the NUL ends the text
        {"a\x80" "b", 3, 9, 3},             // 0x80 and 0xFF are single bytes,
        {"a\xFF" "b", 3, 2, 2},             // so a cut after them stands
        {"\xFE\x40", 2, 2, 2},
        {"", 0, 9, 0},
    };
    for (auto& c : cases) EXPECT_EQ(c.fit, ekDBCSFit(c.text, c.length, c.limit)) << c.text;
    EXPECT_EQ(0u, ekDBCSFit(nullptr, 4, 4));
}
