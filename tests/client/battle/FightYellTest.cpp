/*
 * Checks the speech bubbles over shouting fighters: who gets one, where it sits, how it wraps and
 * how long it lasts. A shout names its fighter by the two halves of a 64-bit id, and the bubble is
 * then kept by fight position. Yell creates it, Update takes time off it and Draw paints it while
 * time is left. Each tile of the bubble frame has its own colour, so one pixel tells which part of
 * the frame was drawn there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/CFightYell.h"
#include "tests/client/battle/fighters/FighterFixture.h"
#include "tests/support/ReportCapture.h"

namespace {

// Tile colours of the bubble frame: 0 centre, 1 top-left, 2 top, 3
// top-right, 4 left, 5 right, 6 bottom-left, 7 bottom, 8 bottom-right.
uint16_t Tile(int i) { return uint16_t(0x3000 + i * 0x100); }

class FightYellTest : public fightertest::FighterFixture {
protected:
    void SetUp() override {
        FighterFixture::SetUp();
        std::vector<uint16_t> tiles;
        for (int i = 0; i < 9; ++i) tiles.push_back(Tile(i));
        ImageAt("UIGame/AssembleDlgBK.mgff", "bubble", 16, 16, tiles);
        ASSERT_EQ(1, yell.Init(&slots, &mgr()));
        // The id is 4294967301, with 1 in the high word and 5 in the low one, so a shout finds
        // this fighter only if both words match.
        Player(12, 0, int64_t(1) << 32 | 5, 50);  // at (472, 376)
        Player(0, 3, 9, 50);                       // at (361, 115)
        // A pet and an NPC with ids of their own, which can be found but must not shout.
        Unit(13, 2, 77, 50);
        Unit(3, 1, 78, 50);
    }
    void TearDown() override {
        yell.Release();
        FighterFixture::TearDown();
    }
    // Render comes first because the bubbles are painted onto the frame it leaves.
    void Show() {
        Render(0);
        yell.Draw(frame());
    }

    CFightYell yell;
};

TEST_F(FightYellTest, AShortLineSitsOneTileInAHundredPixelsAboveTheFighter) {
    yell.Yell(5, 1, "hi");
    const CFightYell::Bubble* b = yell.GetBubble(12);
    ASSERT_NE(nullptr, b);
    // "hi" is 12 x 12: one inner tile, a frame of three by three.
    EXPECT_EQ(48, b->frame.GetWidth());
    EXPECT_EQ(48, b->frame.GetHeight());
    // Centred over the fighter: 472 less half of 48 gives 448. The height of 48 and a gap of 100
    // taken from 376 give 228.
    EXPECT_EQ(472 - 24, b->x);
    EXPECT_EQ(376 - 48 - 100, b->y);
    EXPECT_EQ(3000, b->remaining);
    Show();
    EXPECT_EQ(Tile(1), Pixel(448, 228));
    EXPECT_EQ(Tile(3), Pixel(448 + 47, 228));
    EXPECT_EQ(Tile(8), Pixel(448 + 47, 228 + 47));
    EXPECT_EQ(Tile(0), Pixel(448 + 30, 228 + 30));
    // The first column right of the bubble, still untouched.
    EXPECT_EQ(0, Pixel(448 + 48, 228));
    // The text starts one tile in.
    EXPECT_GT(Bounds({464, 244, 480, 260}, 0xFFFF).right, 0);
    EXPECT_EQ(0, Bounds({448, 228, 464, 244}, 0xFFFF).right);
}

TEST_F(FightYellTest, ALongLineWrapsAtTheBubbleWidth) {
    yell.Yell(9, 0, "one two three four five six seven eight nine ten");
    const CFightYell::Bubble* b = yell.GetBubble(0);
    ASSERT_NE(nullptr, b);
    EXPECT_GT(b->text.GetHeight() - 32, int(ChatTextElement::kLineHeight)) << "more than one line";
    // Nine inner tiles of 16 make 144, and a border tile on each side makes 176. Half of that, 88,
    // is taken from 361.
    EXPECT_EQ(144 + 32, b->frame.GetWidth());
    EXPECT_EQ(361 - 88, b->x);
    // Near the top of the screen the bubble starts above it, unclamped.
    EXPECT_EQ(115 - b->frame.GetHeight() - 100, b->y);
    EXPECT_LT(b->y, 0);
    Show();
    // The top row is off the screen, so the bottom corners are probed. Their row is 115 - 100 - 1
    // = 14 whatever the height of the text.
    EXPECT_EQ(Tile(6), Pixel(361 - 88, b->y + b->frame.GetHeight() - 1));
    EXPECT_EQ(Tile(8), Pixel(361 - 88 + 175, b->y + b->frame.GetHeight() - 1));
}

TEST_F(FightYellTest, ABubbleLastsThreeSecondsAndASecondShoutStartsThemAgain) {
    yell.Yell(5, 1, "hi");
    yell.Update(2000);
    yell.Yell(5, 1, "again");
    EXPECT_EQ(3000, yell.GetBubble(12)->remaining);
    // One millisecond is left and the bubble is still drawn; the next Update takes it to zero. The
    // bubble itself can still be fetched after that, it is just no longer painted.
    yell.Update(2999);
    Show();
    EXPECT_EQ(Tile(1), Pixel(yell.GetBubble(12)->x, 228));
    yell.Update(1);
    Show();
    EXPECT_EQ(0, Pixel(yell.GetBubble(12)->x, 228));
}

TEST_F(FightYellTest, OnlyPlayerFightersShout) {
    const struct {
        const char* who;
        uint32_t low;
        int32_t high;
    } quiet[] = {
        {"a pet", 77, 0}, {"an NPC", 78, 0}, {"nobody", 6, 0}, {"the low word alone", 5, 0}, {"a negative id", 5, -1},
    };
    // The last two share the low word 5 with the player at 12 and differ only in the high word.
    for (const auto& q : quiet) yell.Yell(q.low, q.high, "x");
    for (int pos = 0; pos < kFightPositionCount; ++pos) EXPECT_EQ(nullptr, yell.GetBubble(pos)) << pos;
    // The id belongs to a player, so here it is the null text alone that prevents the bubble.
    yell.Yell(9, 0, nullptr);
    EXPECT_EQ(nullptr, yell.GetBubble(0));
    Show();
    EXPECT_TRUE(Bounds({0, 0, 800, 600}, Tile(1)).right == 0);
}

TEST(FightYellInit, WithoutAFontItSaysSo) {
    ektest::ReportCapture log;
    FighterSlotTable slots;
    CFightYell yell;
    // Without a window manager there is no font to be had, so Init logs the failure and returns 0.
    EXPECT_EQ(0, yell.Init(&slots, nullptr));
    EXPECT_TRUE(log.has("Error: 创建字体接口失败 CFightYell::Init"));
}

}  // namespace
