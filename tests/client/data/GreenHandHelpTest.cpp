/*
 * Checks the beginner tips: reading them from a file, and the flags that say which have been seen.
 * The flags come in as 7 bytes through SetShownFlags and go out as 8 through GetShownBits. Between
 * the two, tips wait in a queue, from which PopNext takes them in order. Taking the bits also
 * empties that queue, so the order of calls matters in these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/GreenHandHelp.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/helpdata/HelpWriter.h"

namespace {

const char* const kFile = "ResLib\\GreenHand.csv";

std::vector<uint8_t> ShownBits(GreenHandHelp& help) {
    // Filled with 0xEE so that a byte GetShownBits leaves unwritten shows up in the comparison.
    std::vector<uint8_t> out(GreenHandHelp::kShownBitsSize, 0xEE);
    help.GetShownBits(out.data());
    return out;
}

TEST(GreenHandHelp, LoadsTipsInFileOrder) {
    ektest::TempDir dir(true);
    ektest::ReportCapture report;
    dir.write("ResLib/GreenHand.csv",
              helpdata::BuildGreenHandFile({{"Walking", {"Click the ground ", "to walk."}},
                                            {"Single", {}},
                                            {"Talking", {"Say {hello}."}}}));
    GreenHandHelp help;
    ASSERT_EQ(1, help.Load(kFile));
    // Three entries are written, but "Single" has no text line and is reported and left out, so
    // "Talking" becomes entry 1.
    ASSERT_EQ(2, help.GetEntryCount());
    ASSERT_NE(nullptr, help.GetEntry(0));
    EXPECT_EQ("Walking", help.GetEntry(0)->m_strTitle);
    EXPECT_EQ("Click the ground to walk.", help.GetEntry(0)->m_strText);
    EXPECT_EQ("Say \"hello\".", help.GetEntry(1)->m_strText);
    EXPECT_EQ(nullptr, help.GetEntry(-1));
    EXPECT_EQ(nullptr, help.GetEntry(2));
    EXPECT_TRUE(report.has("帮助文件出现单行的项: Single"));

    // A second load replaces the tips; a missing file leaves none.
    dir.write("ResLib/GreenHand.csv", helpdata::BuildGreenHandFile({{"Only", {"one"}}}));
    ASSERT_EQ(1, help.Load(kFile));
    EXPECT_EQ(1, help.GetEntryCount());
    EXPECT_EQ(0, help.Load("ResLib\\Missing.csv"));
    EXPECT_EQ(0, help.GetEntryCount());
    EXPECT_TRUE(report.has("加载新手帮助文件失败"));
}

TEST(GreenHandHelp, SeenFlagsTravelAsBits) {
    // Flag n is bit n % 8 of byte n / 8: 46 is bit 6 of byte 5 (0x40), and 48 is bit 0 of byte 6.
    struct Case {
        std::vector<uint8_t> in;  // 7 bytes from the server
        std::vector<uint8_t> out;
        std::vector<int> shown;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0x01}, {0, 0, 0, 0, 0, 0, 0x01, 0}, {48}},
        // Only bit 0 of byte 6 carries a flag.
        {{0x81, 0, 0, 0, 0, 0x40, 0xFE}, {0x81, 0, 0, 0, 0, 0x40, 0, 0}, {0, 7, 46}},
    };
    for (const Case& c : cases) {
        GreenHandHelp help;
        help.SetShownFlags(c.in.data());
        for (int n = 0; n < GreenHandHelp::kFlagCount; ++n) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), n) != c.shown.end();
            EXPECT_EQ(expected ? 1 : 0, help.IsShown(n)) << n;
        }
        EXPECT_EQ(c.out, ShownBits(help));
    }
}

TEST(GreenHandHelp, QueuedTipsReturnToUnseenWhenTheBitsAreTaken) {
    GreenHandHelp help;
    const uint8_t seen[7] = {0x02, 0, 0, 0, 0, 0, 0};  // tip 1 seen
    help.SetShownFlags(seen);
    help.QueueTip(3);
    help.QueueTip(5);
    // Marks the waiting tips as seen but leaves them in the queue.
    help.MarkQueued(1);
    EXPECT_EQ(1, help.IsShown(3));
    EXPECT_EQ(1, help.IsShown(5));
    // With tips 3 and 5 the first byte would be 0x2A. They were never taken from the queue, so
    // only tip 1 is sent and both become unseen again.
    EXPECT_EQ((std::vector<uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0}), ShownBits(help));
    EXPECT_EQ(0u, help.GetQueueSize());
    EXPECT_EQ(0, help.IsShown(3));
    EXPECT_EQ(-1, help.PopNext());
}

TEST(GreenHandHelp, PopNextSetsTheChangedFlagOnlyWhenItTakesATip) {
    GreenHandHelp help;
    EXPECT_EQ(-1, help.PopNext());
    EXPECT_EQ(0, help.IsChanged());
    help.QueueTip(7);
    help.QueueTip(2);
    EXPECT_EQ(7, help.PopNext());
    EXPECT_EQ(1, help.IsChanged());
    EXPECT_EQ(2, help.PopNext());
    EXPECT_EQ(-1, help.PopNext());
    EXPECT_EQ(1, help.IsChanged());
    const uint8_t none[7] = {};
    // Fresh flags also reset the changed mark.
    help.SetShownFlags(none);
    EXPECT_EQ(0, help.IsChanged());
}

TEST(GreenHandHelp, NumbersWithoutAFlagAreNotQueued) {
    GreenHandHelp help;
    // 48 is the last number with a flag. It comes after the refused ones to show that they do not
    // block the queue.
    for (int n : {-1, 49, 1000, 48})
        help.QueueTip(n);
    ASSERT_EQ(1u, help.GetQueueSize());
    help.MarkQueued(1);
    EXPECT_EQ(1, help.IsShown(48));
    EXPECT_EQ(0, help.IsShown(49));
    EXPECT_EQ(48, help.PopNext());
    EXPECT_EQ(-1, help.PopNext());
}

}  // namespace
