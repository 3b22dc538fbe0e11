// The frame dump: nothing without TARNWICK_DUMP_DIR, a PNG that reads back
// with full-range channels with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/FrameDump.h"
#include "tests/support/PngPixels.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FrameDump, WritesOnlyIntoTheNamedFolder) {
    ektest::Surface16 frame(3, 2);
    frame.set(0, 0, 0xFFFF);
    frame.set(1, 0, 0xF800);
    frame.set(2, 1, 0x0410);  // mid green, mid blue

    // Cleared first because the environment of the test run may already name a folder, and then
    // the empty path expected here would not come back.
    unsetenv("TARNWICK_DUMP_DIR");
    EXPECT_EQ("", ektest::DumpFrame(frame.buffer, "off"));

    ektest::TempDir dir;
    setenv("TARNWICK_DUMP_DIR", dir.path().c_str(), 1);
    const std::string path = ektest::DumpFrame(frame.buffer, "Suite.Case/1");
    // Cleared before the checks, so that a failing ASSERT cannot leave the variable set for later
    // tests in the process.
    unsetenv("TARNWICK_DUMP_DIR");
    // The slash in the dump name becomes an underscore, which keeps the file directly inside the
    // folder.
    EXPECT_EQ(dir.file("Suite.Case_1.png"), path);
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ektest::ReadPngRgb(path, &w, &h);
    ASSERT_EQ(3, w);
    ASSERT_EQ(2, h);
    ASSERT_EQ(18u, rgb.size()) << "8-bit RGB";
    auto at = [&](int x, int y, int c) { return int(rgb[(size_t(y) * 3 + size_t(x)) * 3 + size_t(c)]); };
    EXPECT_EQ(255, at(0, 0, 0));
    EXPECT_EQ(255, at(0, 0, 1));
    EXPECT_EQ(255, at(0, 0, 2));
    EXPECT_EQ(255, at(1, 0, 0));
    EXPECT_EQ(0, at(1, 0, 1));
    EXPECT_EQ(0, at(2, 1, 0));
    // 32 * 255 / 63 is about 129.5 and 16 * 255 / 31 about 131.6.
    EXPECT_EQ(130, at(2, 1, 1));  // 32 of 63
    EXPECT_EQ(132, at(2, 1, 2));  // 16 of 31
    // The folder "none" was never created, so the write reports failure.
    EXPECT_FALSE(ektest::WritePng565(dir.file("none/x.png"), frame.buffer));
}

}  // namespace
