// The opaque and alpha blitters have an AVX2 and an SSE2 form. Both forms
// are checked on runs of every length class the copies and blends treat
// apart, whole and cut on each side, and on bad rows, where the opaque
// draw must behave like ekDrawSprite and the wide walks like the narrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/raster/ekSpriteDraw.h"
#include "engine/raster/ekSpriteWide.h"
#include "tests/engine/SpriteFixture.h"

namespace {

// Restores the machine's own choice after each test.
class SpriteWide : public ::testing::Test {
protected:
    void TearDown() override { ekSpriteUseWide(true); }
    static std::vector<bool> Choices() {
        if (ekSpriteWideAvailable()) return {false, true};
        return {false};
    }
};

std::vector<uint16_t> Ramp(int n, uint16_t base) {
    std::vector<uint16_t> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) p[size_t(i)] = uint16_t(base + 7 * i);
    return p;
}

// Runs of 0 to 300 pixels (over 255 splits into two heads), after skips
// of op 1 and op 3, some rows with a second run or starting with pixels,
// some op-4 runs. The plane is longer than the span the walks check
// run by run, so both the checked and the unchecked stretch are used.
ekSpritePtr LongRunSprite(int width) {
    const int lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 48, 63, 64, 65, 100, 129, 200, 255, 256, 300};
    const int rows = int(sizeof lengths / sizeof lengths[0]);
    ekSpriteBuilder b(width, rows + 3);
    const std::vector<uint16_t> px = Ramp(2 * width, 0x1234);
    std::vector<uint8_t> alpha(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) alpha[size_t(i)] = uint8_t(i * 37 + 11);
    for (int r = 0; r < rows; ++r) {
        const int n = lengths[r], lead = (r * 5) % 11;
        if (lead && r % 4 == 3)
            b.Head(3, uint8_t(lead));
        else
            b.Skip(lead);
        if (r % 5 == 4)
            b.AlphaPixels(px.data() + r, alpha.data(), n);
        else
            b.Pixels(px.data() + r, n);
        if (r % 3 == 1 && lead + n + 6 <= width) {
            b.Skip(2);
            b.Pixels(px.data() + 2 * r, 4);
        }
        b.EndRow();
    }
    b.Pixels(px.data(), width);  // a row that starts with pixels
    b.EndRow();
    b.EndRow();  // an empty row
    b.Skip(width);
    b.EndRow();
    return b.Finish();
}

void ExpectSame(const ekPixelBuffer* want, const ekPixelBuffer* got, const std::string& what) {
    for (int y = 0; y < want->height; ++y)
        for (int x = 0; x < want->width; ++x)
            ASSERT_EQ(want->rows[y][x], got->rows[y][x]) << what << " pixel " << x << "," << y;
}

TEST_F(SpriteWide, LongRunsOnBothWalksMatchTheModel) {
    const int width = 310;
    ekSpritePtr s = LongRunSprite(width);
    const std::vector<Texel> tex = Decode(s.get());
    Buffer backdrop = Backdrop(width + 40, s->height + 10);
    // Inside; cut on the left, right, top, bottom and corners.
    const Place places[] = {{0, 0}, {40, 10}, {17, 3}, {-1, 0}, {-23, 4}, {-150, 2}, {41, 0},
                            {200, 6}, {3, -5}, {9, 12}, {-30, -7}, {250, 20}, {-301, 0}};
    for (bool wide : Choices()) {
        ekSpriteUseWide(wide);
        for (const Place& p : places) {
            Buffer got = Clone(backdrop.get()), want = Clone(backdrop.get());
            ekDrawSpriteOpaque(got.get(), s.get(), p.y, p.x);
            for (int sy = 0; sy < s->height; ++sy)
                for (int sx = 0; sx < width; ++sx) {
                    const Texel& t = tex[size_t(sy * width + sx)];
                    const int x = p.x + sx, y = p.y + sy;
                    if (t.kind && x >= 0 && y >= 0 && x < want->width && y < want->height) want->rows[y][x] = t.colour;
                }
            ExpectSame(want.get(), got.get(),
                       std::string(wide ? "wide" : "narrow") + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
    }
}

// The wide blends against the span routines of the narrow walk, at 255
// (copies and op-4 blends), at 128..135 (the halving blend) and at other
// alphas, on runs of every length class.
TEST_F(SpriteWide, AlphaDrawsOnBothWalksAgree) {
    if (!ekSpriteWideAvailable()) GTEST_SKIP() << "no AVX2 here";
    const int width = 310;
    ekSpritePtr s = LongRunSprite(width);
    Buffer backdrop = Backdrop(width + 40, s->height + 10);
    const Place places[] = {{0, 0}, {40, 10}, {-1, 0}, {-23, 4}, {41, 0}, {200, 6}, {3, -5}, {-30, -7}, {250, 20}};
    for (int alpha : {255, 128, 135, 136, 77, 8, 0})
        for (const Place& p : places) {
            Buffer wide = Clone(backdrop.get()), narrow = Clone(backdrop.get());
            ekSpriteUseWide(true);
            ekDrawSprite(p.x, p.y, s.get(), wide.get(), uint8_t(alpha));
            ekSpriteUseWide(false);
            ekDrawSprite(p.x, p.y, s.get(), narrow.get(), uint8_t(alpha));
            ExpectSame(narrow.get(), wide.get(),
                       "alpha " + std::to_string(alpha) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
}

// The draw twice over in one walk against two full draws, on both walks,
// inside and cut on every side.
TEST_F(SpriteWide, TwiceEqualsTwoDrawsOnBothWalks) {
    const int width = 310;
    ekSpritePtr s = LongRunSprite(width);
    Buffer backdrop = Backdrop(width + 40, s->height + 10);
    const Place places[] = {{0, 0}, {40, 10}, {-1, 0}, {-23, 4}, {41, 0}, {200, 6}, {3, -5}, {-30, -7}, {250, 20}};
    for (bool wide : Choices()) {
        ekSpriteUseWide(wide);
        for (const Place& p : places) {
            Buffer once = Clone(backdrop.get()), twice = Clone(backdrop.get());
            ekDrawSpriteTwice(p.x, p.y, s.get(), once.get());
            ekDrawSprite(p.x, p.y, s.get(), twice.get(), 255);
            ekDrawSprite(p.x, p.y, s.get(), twice.get(), 255);
            ExpectSame(twice.get(), once.get(),
                       std::string(wide ? "wide" : "narrow") + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        }
    }
}

// Without op-4 runs the opaque draw and ekDrawSprite at 255 give the same
// pixels, whatever the rows hold; the wide and the narrow forms of each
// draw do too.
TEST_F(SpriteWide, BadRowsAreTreatedLikeTheSharedWalk) {
    const std::vector<uint16_t> px = Ramp(600, 0x0800);
    std::vector<std::pair<const char*, ekSpritePtr>> sprites;
    {
        ekSpriteBuilder b(12, 6);
        b.Skip(3);
        b.Pixels(px.data(), 40);  // past the width after a skip
        b.EndRow();
        b.Pixels(px.data(), 30);  // past the width from the start
        b.Pixels(px.data(), 3);
        b.EndRow();
        b.Skip(20);  // a skip past the width, then pixels
        b.Pixels(px.data(), 5);
        b.EndRow();
        b.Skip(12);
        b.Pixels(px.data(), 0);
        b.EndRow();
        b.Skip(5);
        b.Pixels(px.data(), 7);  // ends exactly at the width, more follows
        b.Skip(1);
        b.Pixels(px.data(), 2);
        b.EndRow();
        b.Pixels(px.data(), 4);
        b.EndRow();
        sprites.emplace_back("runs past the width", b.Finish());
    }
    {
        // Large enough that the first rows lie in the unchecked stretch.
        ekSpriteBuilder b(12, 8);
        for (int r = 0; r < 8; ++r) {
            b.Skip(r);
            b.Pixels(px.data() + r, 255);
            if (r == 4) b.Head(9, 0);  // end marker mid-row
            b.EndRow();
        }
        sprites.emplace_back("long rows and an end marker", b.Finish());
    }
    {
        ekSpriteBuilder b(12, 4);
        for (int r = 0; r < 4; ++r) {
            b.Skip(2);
            b.Pixels(px.data() + r, 6);
            b.EndRow();
        }
        ekSpritePtr s = b.Finish();
        s->SetRowOffset(ekSprite::kColourPlane, 2, 0xFFFFFF00u);  // a row outside the plane
        sprites.emplace_back("row outside the plane", std::move(s));
    }
    {
        ekSpriteBuilder b(12, 3);
        for (int r = 0; r < 3; ++r) {
            b.Skip(1);
            b.Pixels(px.data(), 10);
            b.EndRow();
        }
        ekSpritePtr s = b.Finish();
        s->colourSize -= 2 + 4;  // cut inside the last row's pixels
        sprites.emplace_back("plane cut mid-run", std::move(s));
    }
    {
        // The middle row's entry names the last row, whose end head is cut
        // in half: the row after it is still drawn.
        ekSpriteBuilder b(12, 3);
        for (int r = 0; r < 3; ++r) {
            b.Skip(1 + r);
            b.Pixels(px.data() + 9 * r, 3);
            b.EndRow();
        }
        ekSpritePtr s = b.Finish();
        s->colourSize -= 1;
        s->SetRowOffset(ekSprite::kColourPlane, 1, s->RowOffset(ekSprite::kColourPlane, 2));
        sprites.emplace_back("plane ends inside a head", std::move(s));
    }
    {
        // Rows past the height are not drawn.
        ekSpriteBuilder b(12, 2);
        for (int r = 0; r < 4; ++r) {
            b.Skip(r);
            b.Pixels(px.data() + r, 5);
            b.EndRow();
        }
        sprites.emplace_back("more rows than the height", b.Finish());
    }
    const Place places[] = {{0, 0}, {3, 1}, {-2, 0}, {-7, 1}, {6, 0}, {1, -2}, {0, 5}, {-4, -1}};
    for (const auto& sp : sprites)
        for (const Place& p : places) {
            const std::string where = std::string(sp.first) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
            Buffer backdrop = Backdrop(18, 10);
            std::vector<Buffer> halves;
            for (bool wide : Choices()) {
                ekSpriteUseWide(wide);
                Buffer got = Clone(backdrop.get()), want = Clone(backdrop.get()), half = Clone(backdrop.get());
                ekDrawSpriteOpaque(got.get(), sp.second.get(), p.y, p.x);
                ekDrawSprite(p.x, p.y, sp.second.get(), want.get(), 255);
                ExpectSame(want.get(), got.get(), where + (wide ? " wide" : " narrow"));
                ekDrawSprite(p.x, p.y, sp.second.get(), half.get(), 128);
                halves.push_back(std::move(half));
            }
            if (halves.size() == 2) ExpectSame(halves[0].get(), halves[1].get(), where + " at 50%");
        }
}

}  // namespace
