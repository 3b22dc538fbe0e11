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
