// HSL recolouring: the conversions and which hues each mode touches.
#include <gtest/gtest.h>

#include "base/ekPixel565.h"
#include "engine/raster/ekRecolor.h"

namespace {

TEST(Recolor, RgbToHslOfPrimaries) {
    struct {
        uint8_t r, g, b;
        float h, s, l;
    } cases[] = {
        {255, 0, 0, 360.0f, 1.0f, 0.5f},  // pure red stays at 360, not 0
        {0, 255, 0, 120.0f, 1.0f, 0.5f},   {0, 0, 255, 240.0f, 1.0f, 0.5f},
        {255, 255, 0, 60.0f, 1.0f, 0.5f},  // the later maximum (green) wins
        {128, 128, 128, 0.0f, 0.0f, 256 * 0.0019607844f},
    };
    for (auto& c : cases) {
        ekHsl hsl;
        ekRgbToHsl(c.r, c.g, c.b, &hsl);
        EXPECT_FLOAT_EQ(c.h, hsl.hue) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_FLOAT_EQ(c.s, hsl.saturation);
        EXPECT_FLOAT_EQ(c.l, hsl.lightness);
    }
}

TEST(Recolor, HslBackToRgb565) {
    EXPECT_EQ(0xF800, ekHslToRgb565({360.0f, 1.0f, 0.5f}));
    EXPECT_EQ(0x07E0, ekHslToRgb565({120.0f, 1.0f, 0.5f}));
    EXPECT_EQ(0xFFFF, ekHslToRgb565({0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(255, ekHueToChannel(0.0f, 1.0f, 120.0f));
    EXPECT_EQ(0, ekHueToChannel(0.0f, 1.0f, 300.0f));
    EXPECT_EQ(127, ekHueToChannel(0.0f, 1.0f, 30.0f));
    EXPECT_EQ(127, ekHueToChannel(0.0f, 1.0f, 390.0f));  // wraps
}

// Each mode against a pixel of each hue family: untouched pixels come back
// exactly, touched ones are turned by 120 degrees.
TEST(Recolor, ModesTouchOnlyTheirHues) {
    const ekRecolorKey turn{120, 0, 0};
    const uint16_t red = 0xF800, green = 0x07E0, blue = 0x001F, yellow = 0xFFE0;
    // Red's channels are 248: turned to green it keeps 248, so green is 62, not 63.
    const uint16_t redTurned = 0x07C0;
    struct {
        int mode;
        uint16_t pixel;
        uint16_t out;
    } cases[] = {
        {0, red, redTurned},    {0, green, blue},   {0, blue, red},      {0, yellow, 0x07FF},
        {1, red, redTurned},    {1, green, green},  {1, blue, blue},     {1, yellow, yellow},
        {2, red, red},      {2, green, blue},   {2, blue, blue},     {2, yellow, yellow},
        {3, red, red},      {3, green, green},  {3, blue, red},      {3, yellow, yellow},
        {7, red, redTurned},  // unknown modes act like 0
    };
    for (auto& c : cases)
        EXPECT_EQ(c.out, ekRecolorPixel565(c.pixel, turn, c.mode)) << "mode " << c.mode << " pixel " << std::hex << c.pixel;
}

// Over every RGB565 pixel: a mode touches exactly the pixels whose hue lies
// in its range (ends included) and leaves the others as they were.
TEST(Recolor, ModeRangesFollowTheHue) {
    const ekRecolorKey key{100, 20, -10};
    struct Range {
        int mode;
        bool (*touches)(float hue);
    } ranges[] = {
        {1, [](float h) { return h <= 45.0f || h >= 315.0f; }},
        {2, [](float h) { return h >= 75.0f && h <= 165.0f; }},
        {3, [](float h) { return h >= 195.0f && h <= 285.0f; }},
    };
    int touched[4] = {};
    for (uint32_t p = 0; p <= 0xFFFF; ++p) {
        const uint8_t r = uint8_t((p >> 8) & 0xF8), g = uint8_t((p >> 3) & 0xFC), b = uint8_t((p << 3) & 0xFF);
        ekHsl hsl;
        ekRgbToHsl(r, g, b, &hsl);
        const uint16_t all = ekRecolorPixel(r, g, b, key, 0);
        for (const Range& range : ranges) {
            const bool touches = range.touches(hsl.hue);
            touched[range.mode] += touches;
            ASSERT_EQ(touches ? all : uint16_t(p), ekRecolorPixel(r, g, b, key, range.mode))
                << "mode " << range.mode << " pixel " << std::hex << p << " hue " << hsl.hue;
        }
    }
    for (int mode = 1; mode <= 3; ++mode) {
        EXPECT_GT(touched[mode], 0) << mode;
        EXPECT_LT(touched[mode], 0x10000) << mode;
    }
}

TEST(Recolor, KeysShiftHueLightnessAndSaturation) {
    // Through HSL and back with no shift: black survives.
    EXPECT_EQ(0x0000, ekRecolorPixel(0, 0, 0, {0, 0, 0}, 0));
    // Grey: the hue shift does nothing, lightness does.
    EXPECT_EQ(ekRecolorPixel(128, 128, 128, {0, 0, 0}, 0), ekRecolorPixel(128, 128, 128, {200, 0, 0}, 0));
    EXPECT_NE(ekRecolorPixel(128, 128, 128, {0, 0, 0}, 0), ekRecolorPixel(128, 128, 128, {0, 0, 40}, 0));
    // Full lightness deltas give white and black.
    const uint8_t samples[][3] = {{255, 0, 0}, {10, 200, 30}, {128, 128, 128}, {0, 0, 0}};
    for (auto& s : samples) {
        EXPECT_EQ(0xFFFF, ekRecolorPixel(s[0], s[1], s[2], {33, 10, 255}, 0));
        EXPECT_EQ(0x0000, ekRecolorPixel(s[0], s[1], s[2], {33, 10, -255}, 0));
        // -120 and 240 are the same turn; so are 30 and 390.
        EXPECT_EQ(ekRecolorPixel(s[0], s[1], s[2], {-120, 0, 0}, 0), ekRecolorPixel(s[0], s[1], s[2], {240, 0, 0}, 0));
        EXPECT_EQ(ekRecolorPixel(s[0], s[1], s[2], {30, 0, 0}, 0), ekRecolorPixel(s[0], s[1], s[2], {390, 0, 0}, 0));
    }
    // Saturation -255 turns any colour grey.
    const uint16_t grey = ekRecolorPixel(10, 200, 30, {0, -255, 0}, 0);
    EXPECT_EQ((grey >> 11) << 1, (grey >> 5) & 0x3E);
    // Extreme hue shifts do not overflow.
    EXPECT_EQ(ekRecolorPixel(255, 0, 0, {INT32_MAX, 0, 0}, 0), ekRecolorPixel(255, 0, 0, {INT32_MAX % 360, 0, 0}, 0));
}

}  // namespace
