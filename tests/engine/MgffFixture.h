// MGFF files for the image-cache tests: sprites with every kind of run,
// written with the MGFF writer into a temporary folder that is the
// current directory, so paths like "UIGame\a.mgff" open from it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/SpriteFixture.h"
#include "tests/support/TempDir.h"
#include "tools/mgff/MgffWriter.h"

namespace mgfftest {

// 4 x 3 with opaque runs, an alpha run and skips, in few colours.
inline ekSpritePtr SmallSprite(uint16_t base = 0xF800) {
    const uint16_t p[] = {base, 0x07E0, 0x001F, base, 0xFFFF, 0x07E0};
    const uint8_t a[] = {200, 40};
    ekSpriteBuilder b(4, 3);
    b.Pixels(p, 3);
    b.EndRow();
    b.Skip(1);
    b.AlphaPixels(p + 3, a, 2);
    b.EndRow();
    b.Pixels(p + 5, 1);
    b.Skip(3);
    b.EndRow();
    return b.Finish();
}

inline std::string Bytes(const std::vector<mgff::Frame>& frames, const mgff::Options& o,
                         std::vector<size_t>* starts = nullptr) {
    std::string out;
    EXPECT_TRUE(mgff::BuildMgff(frames, o, &out, starts));
    return out;
}

// One frame of SmallSprite with the given anchor and offset.
inline std::string OneFrame(uint32_t version, int ax = 0, int ay = 0, int left = 0, int top = 0) {
    static ekSpritePtr s = SmallSprite();
    mgff::Frame f;
    f.anchorX = ax;
    f.anchorY = ay;
    f.left = left;
    f.top = top;
    f.sprite = s.get();
    mgff::Options o;
    o.version = version;
    return Bytes({f}, o);
}

inline void Put32(std::string* s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*s)[at + size_t(i)] = char(v >> (8 * i));
}

}  // namespace mgfftest
