/*
 * Draws a player HP bar from solid-colour images into a small 16-bit surface and checks single
 * pixels, so a pixel's colour tells which image covered it. The fixture writes the image files,
 * starts the image store, then hands that store and a recording font to the bar. Texts are checked
 * through the font's record of calls rather than through pixels. The width arithmetic is tested by
 * itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/character/PlayerHpBar.h"
#include "engine/image/ekMGFF.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/RecordingFont.h"
#include "tests/support/ui/UiFixture.h"
#include "tools/mgff/MgffWriter.h"

namespace {

// All the colours are distinct and non-zero, because Draw() clears the frame to 0 and the tests
// read 0 as an untouched pixel.
const uint16_t kPlate = 0x2945, kHp = 0xF800, kOwn = 0xFFE0, kTeam = 0x041F, kCatch = 0x07E0, kCatchDis = 0x8410;

class PlayerHpBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Background", 80, 16, kPlate);
        Write("Hp", 60, 4, kHp);
        Write("Playerprem", 50, 3, kOwn);
        Write("PlayerTeamprem", 62, 3, kTeam);
        Write("IsBeCatch", 16, 16, kCatch);
        Write("IsBeCatchDis", 16, 16, kCatchDis);
        ASSERT_EQ(1, images.Init(1 << 20, 16));
        ASSERT_EQ(1, bar.Init(&images, &font));
        bar.m_bShown = 1;
    }
    void TearDown() override { bar.Release(); }
    // The frame keeps only a raw pointer to the sprite, so the local smart pointer has to live
    // until BuildMgff() has produced the bytes.
    void Write(const std::string& name, int w, int h, uint16_t colour) {
        const ekSpritePtr sprite = uitest::SolidSprite(w, h, colour);
        mgff::Frame f;
        f.sprite = sprite.get();
        std::string bytes;
        ASSERT_TRUE(mgff::BuildMgff({f}, mgff::Options(), &bytes));
        dir.write("UIGame/UIPlayerHp/" + name + ".mgff", bytes);
    }
    // Frame and font record are both emptied first, so one test can draw several states and each
    // check sees the latest draw only.
    void Draw(const std::string& name) {
        frame.fill(0);
        font.drawn.clear();
        bar.Draw(100, 50, frame.get());
        ektest::DumpFrame(frame.buffer, "PlayerHpBar-" + name);
    }

    ektest::TempDir dir{true};
    ektest::RecordingFont font;
    ekMGFF images;
    PlayerHpBar bar;
    ektest::Surface16 frame{240, 120};
};

TEST(PlayerHpBarWidth, BarsFollowTheShareAndStayInsideTheirImage) {
    // The share is value * width / maximum, rounded down: 2 of 3 over 62 pixels gives 41. Values
    // outside the range are held to an empty or full bar, and a zero or negative maximum gives 0.
    const struct {
        int value, maximum, width, bar;
    } cases[] = {
        {50, 100, 60, 30}, {0, 100, 60, 0}, {150, 100, 60, 60}, {-5, 100, 60, 0},
        {5, 0, 60, 0},     {1, 3, 60, 20},  {2, 3, 62, 41},     {5, -10, 60, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bar, PlayerHpBar::BarWidth(c.value, c.maximum, c.width)) << c.value << "/" << c.maximum;
}

TEST_F(PlayerHpBarTest, NamesKeepSixteenBytesOfWholeCharacters) {
    bar.SetName("abcdefghijklmnopqrst");
    EXPECT_STREQ("abcdefghijklmnop", bar.m_szName);
    bar.SetName(nullptr);
    EXPECT_STREQ("abcdefghijklmnop", bar.m_szName);
    // Seven letters and five double-byte characters: the sixth would end
    // at byte 17.
    bar.SetName("abcdefg\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5");
    EXPECT_EQ(15u, std::string(bar.m_szName).size());
    EXPECT_EQ(2, font.refs);  // the plate holds one
    EXPECT_EQ(0, PlayerHpBar().Init(nullptr, &font));
    EXPECT_EQ(0, PlayerHpBar().Init(&images, nullptr));
}

TEST_F(PlayerHpBarTest, PlateBarsTextAndCatchSignStandAtTheirOffsets) {
    bar.SetName("abcd");
    bar.m_nNameColor = 0x1234;
    bar.m_nMaxHp = 200;
    bar.m_nHp = 50;
    bar.m_nMaxValue = 4;
    bar.m_nValue = 2;
    std::memcpy(bar.m_szText, "5", 2);
    bar.m_bCatchSign = 1;
    Draw("team");
    // The name centred on x + 35 at size 14, the text in its own colour.
    ASSERT_EQ(2u, font.drawn.size());
    // Four characters at size 14 take off 4 * 14 / 4 = 14, so the name starts at 121.
    EXPECT_EQ(100 + 35 - 4 * 14 / 4, font.drawn[0].x);
    EXPECT_EQ(40, font.drawn[0].y);
    EXPECT_EQ(0x1234, font.drawn[0].color);
    EXPECT_EQ(14, font.drawn[0].size);
    EXPECT_EQ(106, font.drawn[1].x);
    EXPECT_EQ(64, font.drawn[1].y);
    EXPECT_EQ(0x06FF, font.drawn[1].color);
    EXPECT_EQ(nullptr, font.target);

    EXPECT_EQ(kPlate, frame.at(179, 60));
    EXPECT_EQ(0, frame.at(100, 59));
    // HP a quarter of 60 pixels from (x + 18, y + 16).
    EXPECT_EQ(kHp, frame.at(118, 66));
    // A quarter of 60 is 15 pixels, columns 118 to 132, so 133 shows the plate again.
    EXPECT_EQ(kHp, frame.at(132, 69));
    EXPECT_EQ(kPlate, frame.at(133, 66));
    // The second bar half of the team bar's 62 from (x + 17, y + 22).
    EXPECT_EQ(kTeam, frame.at(117 + 30, 72));
    EXPECT_EQ(kPlate, frame.at(117 + 31, 72));
    // Not caught: the dim sign at (x - 20, y + 12).
    EXPECT_EQ(kCatchDis, frame.at(80, 62));
    EXPECT_EQ(0, frame.at(80, 61));

    bar.m_bOwn = 1;
    bar.m_bCaught = 1;
    bar.m_szName[0] = 0;
    Draw("own");
    ASSERT_EQ(1u, font.drawn.size());
    // The own bar keeps the team bar's width as its source.
    EXPECT_EQ(kOwn, frame.at(117 + 30, 72));
    EXPECT_EQ(kCatch, frame.at(80, 65));
    EXPECT_EQ(0, frame.at(80, 64));

    bar.m_bShown = 0;
    Draw("hidden");
    EXPECT_TRUE(frame.marked().empty());
    EXPECT_TRUE(font.drawn.empty());
}

}  // namespace
