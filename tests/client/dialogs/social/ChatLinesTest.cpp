// What the chat keeps of its lines without any window: the tab filter
// rule, the history's limits, the formatted line and its cut, the quota.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "client/dialogs/social/ChatInput.h"
#include "client/dialogs/social/ChatLines.h"

namespace {

// The tests check the chat's rules on plain objects: which channels a tab lets through, which
// lines the history drops, how a line is built and cut, and when a send is allowed. This helper
// builds a filter for one channel with all flags unset, so a test sees the channel's default first
// and then lays single flags over it. The quota takes its clock as an argument, so no test has to
// wait. Each test makes its own objects and depends on no other.
ChatTabFilter Tab(int channel) {
    ChatTabFilter t;
    t.channel = channel;
    t.flags.assign(kChatChannels, ChatTabFilter::kUnset);
    return t;
}

TEST(ChatLinesTest, AFreshTabShowsItsChannelAndTheFirstTabShowsAll) {
    const ChatTabFilter all = Tab(ChatTabFilter::kAll), family = Tab(2), team = Tab(0);
    for (int c = 0; c < kChatChannels; ++c) {
        EXPECT_TRUE(all.Passes(c)) << c;
        EXPECT_EQ(c == 2, family.Passes(c)) << c;
    }
    EXPECT_FALSE(team.Passes(9)) << "a prompt shows only in the first tab";
    // The flags have one entry per channel, so a number outside them is refused even by the tab
    // that shows all.
    EXPECT_FALSE(all.Passes(10));
    EXPECT_FALSE(all.Passes(-1));

    ChatTabFilter noWorld = Tab(ChatTabFilter::kAll);
    noWorld.flags[4] = ChatTabFilter::kHidden;
    EXPECT_FALSE(noWorld.Passes(4)) << "a hidden flag removes a channel even from the first tab";
    ChatTabFilter teamAndSystem = Tab(1);
    // A shown flag adds a channel and leaves the tab's own one in place.
    teamAndSystem.flags[7] = ChatTabFilter::kShown;
    EXPECT_TRUE(teamAndSystem.Passes(7));
    EXPECT_TRUE(teamAndSystem.Passes(1));
    EXPECT_FALSE(teamAndSystem.Passes(0));
}

TEST(ChatLinesTest, TheHistoryKeepsAHundredLinesAChannelAndFiveHundredInAll) {
    ChatHistory h;
    for (int i = 0; i < 101; ++i) h.AddLine(3, std::to_string(i));
    EXPECT_EQ(100, h.CountOf(3));
    EXPECT_EQ("1", h.Lines().front().text) << "the oldest of the channel went";
    EXPECT_EQ("100", h.Lines().back().text);

    h.Clear();
    // Five channels at exactly 100 each reach the total of 500 without breaking their own limits.
    // The line for the empty channel 6 can therefore push one out through the total alone.
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < 100; ++i) h.AddLine(c, std::to_string(c) + ":" + std::to_string(i));
    h.AddLine(6, "new");
    EXPECT_EQ(500u, h.Lines().size());
    EXPECT_EQ("0:1", h.Lines().front().text) << "the oldest of all went";
    EXPECT_EQ(99, h.CountOf(0));
    // A line for channel -1 is not kept, so the last one is still the line before.
    h.AddLine(-1, "nowhere");
    EXPECT_EQ("new", h.Lines().back().text);
}

TEST(ChatLinesTest, LinesCarryTheColourAndNameAndAreCutBetweenCharacters) {
    ChatChannel area;
    SetChannelName(&area, "cur");
    area.colour = 0xFFFFFF;
    EXPECT_EQ("#ffffff#[cur]hi", FormatChannelLine(area, "hi"));
    // No colour is set here, and the head has capital letters, whereas a colour set to 0xFFFFFF is
    // printed in small ones.
    ChatChannel prompt;
    SetChannelName(&prompt, std::string(40, 'n').c_str());
    EXPECT_EQ(std::string(30, 'n'), prompt.name) << "names keep 30 characters";
    EXPECT_EQ("#FFFFFF#[" + std::string(30, 'n') + "]x", FormatChannelLine(prompt, "x"));

    // The head takes 13 of the 5151 bytes. With 5137 letters after it, a pair would fill bytes
    // 5151 and 5152, so the line stops at 5150. With 5136 the pair ends exactly at 5151 and stays.
    const std::string head = "#ffffff#[cur]";
    struct Case {
        const char* what;
        std::string text;
        size_t length;
    } cases[] = {
        {"single bytes to the end of the buffer", std::string(6000, 'a'), 5151},
        {"a double-byte character across the end is left out",
         std::string(5151 - head.size() - 1, 'a') + "\xB0\xA1" + "tail", 5150},
        {"one that ends at the end stays", std::string(5151 - head.size() - 2, 'a') + "\xB0\xA1" + "tail", 5151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = FormatChannelLine(area, c.text.c_str());
        EXPECT_EQ(c.length, line.size());
        // A fit equal to the full length shows that the line does not end in half a character.
        EXPECT_EQ(line.size(), GbkFitLength(line.data(), line.size(), line.size()));
    }
    EXPECT_EQ(3u, GbkFitLength("a\xB0\xA1", 3, 3));
    EXPECT_EQ(1u, GbkFitLength("a\xB0\xA1", 3, 2));
}

TEST(ChatLinesTest, TheFirstCheckCountsTheWholeClockAndRefillsEveryQuota) {
    ChatSendQuota q;
    // With all quotas at 0, the first check can pass only by refilling them.
    for (int& n : q.quota) n = 0;
    EXPECT_EQ(1, q.Check(4, 30001)) << "the last check was at 0";
    // The entry left at 0 was refilled and then spent by this check, which is why channel 4 is
    // refused a millisecond later.
    EXPECT_EQ((std::vector<int>{3, 1, 5, 0, 3}), std::vector<int>(std::begin(q.quota), std::end(q.quota)));
    EXPECT_EQ(0, q.Check(4, 30002));
    EXPECT_EQ(1, q.Check(1, 30003)) << "team";
    EXPECT_EQ(1, q.Check(5, 30004)) << "fight";
}

}  // namespace
