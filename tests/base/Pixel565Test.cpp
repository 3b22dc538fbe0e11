// RGB565 packing, the one-pixel blend and every span routine, checked
// against the per-channel rules written out plainly.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "base/ekPixel565.h"
#include "base/ekSpan565.h"

namespace {

// Channel values at their stored widths: r and b run 0..31, g runs 0..63. They are ints so that
// products and sums in the rules below cannot overflow before the shift or clamp.
struct Ch {
    int r, g, b;
};
Ch Split(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
// Nothing is masked here, so every rule has to hand over channels already in range; a green of 64
// would spill into red.
uint16_t Join(Ch c) { return uint16_t(c.r << 11 | c.g << 5 | c.b); }

// The weights a and 32 - a add up to 32, and a is 0..31, so some of d remains even at the top
// step: 31 over 0 at a = 31 gives 961 >> 5 = 30. The shift comes once, after the sum, so equal
// source and destination channels come back unchanged at any a.
uint16_t RefBlend(uint16_t s, uint16_t d, int a) {
    Ch S = Split(s), D = Split(d);
    return Join({(S.r * a + D.r * (32 - a)) >> 5, (S.g * a + D.g * (32 - a)) >> 5, (S.b * a + D.b * (32 - a)) >> 5});
}
// Each channel stops at its own maximum, so an overflowing green never carries into red.
uint16_t RefAdd(uint16_t s, uint16_t d) {
    Ch S = Split(s), D = Split(d);
    return Join({std::min(31, S.r + D.r), std::min(63, S.g + D.g), std::min(31, S.b + D.b)});
}
// l is 0..31 but the divisor is 32, so the top step still darkens: 31 * 31 >> 5 = 30.
uint16_t RefScale(uint16_t s, int l) {
    Ch S = Split(s);
    return Join({(S.r * l) >> 5, (S.g * l) >> 5, (S.b * l) >> 5});
}
// The level is doubled and applied to channels widened to 8 bits, then cut back to their stored
// width. Level 4 on black gives v = 8, so red is 8 >> 3 = 1 and green 8 >> 2 = 2. Level -128
// doubles to 256, which the mask turns into 0, so the pixel stays as it was.
uint16_t RefBright(uint16_t s, int level) {
    Ch S = Split(s);
    int v = (2 * std::abs(level)) & 0xFF;
    auto f = [&](int c8) { return level >= 0 ? std::min(255, c8 + v) : std::max(0, c8 - v); };
    return Join({f(S.r << 3) >> 3, f(S.g << 2) >> 2, f(S.b << 3) >> 3});
}

TEST(Pixel565, PackAndUnpack) {
    EXPECT_EQ(0xF800, ekRgb888To565(0xFF0000));
    EXPECT_EQ(0x07E0, ekRgb888To565(0x00FF00));
    EXPECT_EQ(0x001F, ekRgb888To565(0x0000FF));
    // Low bits are cut, not rounded: 0x87 >> 3 = 16 and 0x83 >> 2 = 32, which pack to 0x8000 +
    // 0x0400 + 0x0010.
    EXPECT_EQ(0x8410, ekRgbTo565(0x87, 0x83, 0x87));
    // No bit replication: full white comes back as 0xF8FCF8.
    EXPECT_EQ(0xF8FCF8u, ek565ToRgb888(0xFFFF));
    // The green field holds 2 here, and 2 << 2 = 8 lands in the middle byte.
    EXPECT_EQ(0x000800u, ek565ToRgb888(0x0040));
}

TEST(Pixel565, BlendPixelMatchesChannelRule) {
    // Alpha 254 white on black keeps 1/32 of black: red 30, not 31.
    uint16_t white = 0xFFFF, d = 0x0000;
    // 254 >> 3 = 31, so green becomes 63 * 31 >> 5 = 61 and red and blue become 30.
    ekBlendPixel565(&white, &d, 254);
    EXPECT_EQ(Join({30, 61, 30}), d);
    // The fixed seed makes a failure repeatable, and the assertion prints the three inputs that
    // led to it.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        uint16_t s = uint16_t(rng()), dst = uint16_t(rng());
        int alpha = int(rng() & 0xFF);
        // The blend overwrites its destination, so dst keeps the old value for the reference rule.
        uint16_t out = dst;
        ekBlendPixel565(&s, &out, alpha);
        ASSERT_EQ(RefBlend(s, dst, alpha >> 3), out) << s << " " << dst << " " << alpha;
    }
}

TEST(Pixel565, AddAndBrightnessCases) {
    struct {
        // The rows cover all channels clamping, red alone clamping while green and blue add up
        // (0x0821 holds 1 in each channel), a black source, and a full green that must not carry
        // into red.
        uint16_t s, d, sum;
    } adds[] = {{0xFFFF, 0x1234, 0xFFFF}, {0x0821, 0xF800, 0xF821}, {0x0000, 0xABCD, 0xABCD}, {0x07E0, 0x0020, 0x07E0}};
    for (auto& c : adds) {
        uint16_t d = c.d;
        ekSpanAdd(&d, &c.s, 1);
        EXPECT_EQ(c.sum, d) << std::hex << c.s << " + " << c.d;
    }
    struct {
        uint16_t s;
        int8_t level;
        // Besides the clamps at both ends, the rows pin the two levels that change nothing, 0 and
        // -128. White at -4 loses 8 per widened channel: 248 - 8 = 240, >> 3 = 30, and 252 - 8 =
        // 244, >> 2 = 61.
        uint16_t out;
    } brights[] = {{0x1234, 0, 0x1234}, {0x1234, -128, 0x1234}, {0xFFFF, 127, 0xFFFF}, {0x0000, -1, 0x0000},
                   {0x0000, 4, Join({1, 2, 1})}, {0xFFFF, -4, Join({30, 61, 30})}};
    for (auto& c : brights) {
        // The result must depend on the source alone, so the destination starts with an unrelated
        // value.
        uint16_t d = 0x5555;
        ekSpanBrightness(&d, &c.s, 1, c.level);
        EXPECT_EQ(c.out, d) << std::hex << c.s << " level " << std::dec << int(c.level);
    }
}

// Each span against its rule over runs of 0..40 pixels (the wide and the
// narrow paths), with guard pixels on both sides that must stay untouched.
TEST(Pixel565, SpansMatchTheirRulesAndWriteExactlyCount) {
    using Span = std::function<void(uint16_t*, const uint16_t*, const uint8_t*, int)>;
    using Ref = std::function<uint16_t(uint16_t s, uint16_t d, uint8_t a)>;
    // 201 >> 3 = 25, a middle blend step. The levels shift widened channels by 74 up and 90 down,
    // enough to clamp some random channels and not others.
    const uint8_t kAlpha = 201;
    const int8_t kLevel = 37, kDark = -45;
    // Each row wraps a routine and its rule in common signatures; unnamed parameters are inputs
    // that routine does not use. With plane and constant alpha together the product is cut to 8
    // bits first: 255 * 201 >> 8 = 200, then 200 >> 3 = 25. The set routine takes a size_t, so its
    // wrapper clamps n, because -1 would turn into a huge count.
    struct Case {
        const char* name;
        Span span;
        Ref ref;
    } cases[] = {
        {"Copy", [](uint16_t* d, const uint16_t* s, const uint8_t*, int n) { ekSpanCopy(d, s, n); },
         [](uint16_t s, uint16_t, uint8_t) { return s; }},
        {"BlendAlpha", [&](uint16_t* d, const uint16_t* s, const uint8_t*, int n) { ekSpanBlendAlpha(d, s, kAlpha, n); },
         [&](uint16_t s, uint16_t d, uint8_t) { return RefBlend(s, d, kAlpha >> 3); }},
        {"BlendAlphaPlane", [](uint16_t* d, const uint16_t* s, const uint8_t* a, int n) { ekSpanBlendAlphaPlane(d, s, a, n); },
         [](uint16_t s, uint16_t d, uint8_t a) { return RefBlend(s, d, a >> 3); }},
        {"BlendAlphaPlaneAlpha",
         [&](uint16_t* d, const uint16_t* s, const uint8_t* a, int n) { ekSpanBlendAlphaPlaneAlpha(d, s, a, kAlpha, n); },
         [&](uint16_t s, uint16_t d, uint8_t a) { return RefBlend(s, d, ((a * kAlpha) >> 8) >> 3); }},
        {"Fill", [&](uint16_t* d, const uint16_t*, const uint8_t*, int n) { ekSpanFill(d, 0xA5C3, kAlpha, n); },
         [&](uint16_t, uint16_t d, uint8_t) { return RefBlend(0xA5C3, d, kAlpha >> 3); }},
        // A colour of two unlike bytes (pairs of pixels, a lone first and
        // last pixel at odd ends) and one of two like bytes (bytes).
        {"Set", [](uint16_t* d, const uint16_t*, const uint8_t*, int n) { ekSpanSet(d, 0xA5C3, size_t(std::max(n, 0))); },
         [](uint16_t, uint16_t, uint8_t) { return uint16_t(0xA5C3); }},
        {"SetLikeBytes", [](uint16_t* d, const uint16_t*, const uint8_t*, int n) { ekSpanSet(d, 0x4242, size_t(std::max(n, 0))); },
         [](uint16_t, uint16_t, uint8_t) { return uint16_t(0x4242); }},
        {"Scale", [&](uint16_t* d, const uint16_t*, const uint8_t*, int n) { ekSpanScale(d, kAlpha, n); },
         [&](uint16_t, uint16_t d, uint8_t) { return RefScale(d, kAlpha >> 3); }},
        {"Add", [](uint16_t* d, const uint16_t* s, const uint8_t*, int n) { ekSpanAdd(d, s, n); },
         [](uint16_t s, uint16_t d, uint8_t) { return RefAdd(s, d); }},
        {"AddAlphaPlane", [](uint16_t* d, const uint16_t* s, const uint8_t* a, int n) { ekSpanAddAlphaPlane(d, s, a, n); },
         [](uint16_t s, uint16_t d, uint8_t a) { return RefAdd(RefScale(s, a >> 3), d); }},
        {"BrightnessUp", [&](uint16_t* d, const uint16_t* s, const uint8_t*, int n) { ekSpanBrightness(d, s, n, kLevel); },
         [&](uint16_t s, uint16_t, uint8_t) { return RefBright(s, kLevel); }},
        {"BrightnessDown", [&](uint16_t* d, const uint16_t* s, const uint8_t*, int n) { ekSpanBrightness(d, s, n, kDark); },
         [&](uint16_t s, uint16_t, uint8_t) { return RefBright(s, kDark); }},
        {"BrightnessAlphaPlane",
         [&](uint16_t* d, const uint16_t* s, const uint8_t* a, int n) { ekSpanBrightnessAlphaPlane(d, s, a, n, kLevel); },
         [&](uint16_t s, uint16_t d, uint8_t a) { return RefBlend(RefBright(s, kLevel), d, a >> 3); }},
    };
    std::mt19937 rng(11);
    // Lengths go one by one up to 40 and then in steps of 37 up to 299, so long runs are covered
    // without testing every length.
    for (const Case& c : cases) {
        // The run starts on a 4-byte boundary or between two.
        for (size_t at : {size_t(1), size_t(2)})
        for (int n = -1; n <= 300; n += (n < 40 ? 1 : 37)) {
            // The routine still receives the raw n; for -1 nothing may be written, and the two
            // guards then lie side by side.
            const int len = std::max(n, 0);
            // The destination has at pixels before the run and one after it. The spare source and
            // alpha entries keep those buffers from being empty when n is 0 or less.
            std::vector<uint16_t> src(size_t(len) + 1), dst(size_t(len) + at + 1);
            std::vector<uint8_t> alpha(size_t(len) + 1);
            for (auto& p : src) p = uint16_t(rng());
            for (auto& p : dst) p = uint16_t(rng());
            for (auto& a : alpha) a = uint8_t(rng());
            // The old destination serves twice, as input to the rules that mix with it and as the
            // expected value of the guards.
            std::vector<uint16_t> before = dst;
            // Sources off 2-byte alignment, as pixel data at an odd offset of a
            // sprite block would be.
            std::vector<uint8_t> bytes(2 * src.size() + 1);
            std::memcpy(bytes.data() + 1, src.data(), 2 * src.size());
            c.span(dst.data() + at, reinterpret_cast<const uint16_t*>(bytes.data() + 1), alpha.data(), n);
            ASSERT_EQ(before[at - 1], dst[at - 1]) << c.name << " n=" << n;
            ASSERT_EQ(before.back(), dst.back()) << c.name << " n=" << n;
            for (int i = 0; i < len; ++i)
                ASSERT_EQ(c.ref(src[size_t(i)], before[size_t(i) + at], alpha[size_t(i)]), dst[size_t(i) + at])
                    << c.name << " n=" << n << " i=" << i << " at=" << at;
        }
    }
}

// Key pixels alone, in runs of every length and at every place in a group
// of eight, leave the destination; the rest is copied.
TEST(Pixel565, KeyedCopySkipsOnlyTheKey) {
    const uint16_t kKey = 0xF81F;
    std::mt19937 rng(5);
    // Density 0 plants no keys and density 4 makes every source pixel a key, since rng() % 4 is
    // always below 4.
    for (int density : {0, 1, 2, 3, 4})  // quarters of key pixels
        for (int n = 0; n <= 70; ++n) {
            std::vector<uint16_t> src(size_t(n) + 1), dst(size_t(n) + 2);
            // The key is odd, so a random odd pixel may equal it by chance; the check below
            // compares pixel values and therefore treats that one as a key too.
            for (auto& p : src) p = int(rng() % 4) < density ? kKey : uint16_t(rng() | 1);
            for (auto& p : dst) p = uint16_t(rng());
            const std::vector<uint16_t> before = dst;
            // The run starts at dst[1], which leaves the first and last pixel as guards even when
            // n is 0.
            ekSpanCopyKeyed(dst.data() + 1, src.data(), kKey, n);
            ASSERT_EQ(before.front(), dst.front()) << "n=" << n;
            ASSERT_EQ(before.back(), dst.back()) << "n=" << n;
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(src[size_t(i)] == kKey ? before[size_t(i) + 1] : src[size_t(i)], dst[size_t(i) + 1])
                    << "density=" << density << " n=" << n << " i=" << i;
        }
}

TEST(Pixel565, SpansIgnoreNullPointers) {
    // White at full alpha would visibly change 0x1234, so a routine that wrote despite a null
    // input shows up in the final check. The calls with a null destination only have to return.
    uint16_t d = 0x1234, s = 0xFFFF;
    uint8_t a = 255;
    ekSpanBlendAlphaPlane(&d, &s, nullptr, 1);
    ekSpanBlendAlphaPlane(&d, nullptr, &a, 1);
    ekSpanAdd(&d, nullptr, 1);
    ekSpanBrightness(nullptr, &s, 1, 5);
    ekSpanFill(nullptr, 0, 0, 1);
    EXPECT_EQ(0x1234, d);
}

}  // namespace
