// The notice strip: 12 pixels a second from the right edge of its 308 x 16
// pixels, starting again once the whole text has left, a dark band under
// the text and nothing at all without text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "client/world/clGameBulletin.h"
#include "tests/support/ui/UiFixture.h"

namespace {

using namespace uitest;

class GameBulletinTest : public UiFixture {
protected:
    static constexpr int kX = 100, kY = 300;
    static constexpr uint16_t kBackground = 0x8410;

    void SetUp() override {
        UiFixture::SetUp();
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 8, 8, std::vector<uint16_t>(9, kGrey));
        ASSERT_EQ(1, strip.Init());
    }
    void TearDown() override {
        m_pStrip.reset();
        UiFixture::TearDown();
    }
    void Draw() {
        ekPixelBuffer* f = frame();
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) f->rows[y][x] = kBackground;
        strip.Draw(kX, kY, f);
    }
    // The columns of the strip holding white text pixels: first and last.
    std::pair<int, int> TextColumns() {
        int first = -1, last = -1;
        for (int x = kX; x < kX + clGameBulletin::kWidth; ++x)
            for (int y = kY; y < kY + clGameBulletin::kHeight; ++y)
                if (frame()->rows[y][x] == kWhite) {
                    if (first < 0)
                        first = x - kX;
                    last = x - kX;
                }
        return {first, last};
    }
    bool Untouched() {
        for (int y = kY - 1; y <= kY + clGameBulletin::kHeight; ++y)
            for (int x = kX - 1; x <= kX + clGameBulletin::kWidth; ++x)
                if (frame()->rows[y][x] != kBackground)
                    return false;
        return true;
    }

    std::unique_ptr<clGameBulletin> m_pStrip = std::make_unique<clGameBulletin>();
    clGameBulletin& strip = *m_pStrip;
};

TEST_F(GameBulletinTest, WithoutTextNothingIsDrawn) {
    Draw();
    EXPECT_TRUE(Untouched()) << "not even the band";
    strip.ShowText("AB");
    strip.m_bEnabled = 0;
    Draw();
    EXPECT_TRUE(Untouched()) << "switched off";
}

// "AB" is 14 pixels wide; a second moves it 12 pixels in from the right,
// over a dark band.
TEST_F(GameBulletinTest, TheTextRunsInFromTheRightOverADarkBand) {
    strip.ShowText("AB");
    EXPECT_EQ(14, strip.GetTotalWidth());
    strip.Update(1000);
    EXPECT_DOUBLE_EQ(12.0, strip.GetScroll());
    Draw();
    const auto columns = TextColumns();
    EXPECT_GE(columns.first, clGameBulletin::kWidth - 12);
    EXPECT_LT(columns.second, clGameBulletin::kWidth);
    EXPECT_NE(kBackground, frame()->rows[kY + 1][kX + 1]);
    EXPECT_LT(frame()->rows[kY + 1][kX + 1] & 0x1F, kBackground & 0x1F) << "darker";
    EXPECT_EQ(kBackground, frame()->rows[kY - 1][kX]);
    EXPECT_EQ(kBackground, frame()->rows[kY][kX + clGameBulletin::kWidth]);
}

// Once the whole text (width + 308 pixels) has gone by, it starts again at
// the right edge.
TEST_F(GameBulletinTest, TheCycleStartsAgainAtWidthPlusTheStrip) {
    strip.ShowText("AB");
    const int cycleMs = int(std::ceil((14 + 308) / clGameBulletin::kPixelsPerMs));
    strip.Update(cycleMs - 1);
    EXPECT_GT(strip.GetScroll(), 321.0);
    strip.Update(1);
    EXPECT_EQ(0.0, strip.GetScroll());
    // The 101st text drops the oldest, and the cycle shortens by its width.
    strip.ShowText("ABCD");
    for (int i = 0; i < 98; ++i) strip.ShowText("A");
    EXPECT_EQ(100, strip.GetLineCount());
    EXPECT_EQ(14 + 28 + 98 * 7, strip.GetTotalWidth());
    strip.ShowText("A");
    EXPECT_EQ(100, strip.GetLineCount());
    EXPECT_EQ(28 + 99 * 7, strip.GetTotalWidth());
    strip.Clear();
    EXPECT_EQ(0, strip.GetLineCount());
    Draw();
    EXPECT_TRUE(Untouched());
}

}  // namespace
