// 16 x 16 icon bitmaps through the fixed palette, and the list by id.
#include <gtest/gtest.h>

#include "engine/image/ekIconList.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/icons/IconWriter.h"

namespace {

using icondata::IconBitmap;

// Each pixel gets its own index, so a flipped or shifted bitmap shows at once: (4, 13) holds 13 *
// 16 + 4 = 212.
int Gradient(int x, int y) { return y * 16 + x; }
int Red(int, int) { return 249; }

TEST(IconListTest, LoadsThroughTheFixedPalette) {
    ektest::TempDir dir(true);
    dir.write("family/1.bmp", IconBitmap(Gradient));
    const uint8_t* idx = ekLoadIcon16("family\\1.bmp");
    ASSERT_NE(idx, nullptr);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(idx[i], i) << "top row first";

    ekPixelBuffer* icon = ekIconToPixelBuffer(nullptr, idx);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
    EXPECT_EQ(icon->pitch, 32);
    // Each colour is what the fixed palette gives for index y * 16 + x: (8, 0) tests index 8, (0,
    // 12) tests index 192 and (9, 15) tests index 249, the red used by the other cases.
    struct Case {
        int x, y;
        uint16_t colour;
    } cases[] = {{0, 0, 0x0000}, {8, 0, 0xC6F8}, {4, 13, 0xCE7F}, {9, 15, 0xF800}, {15, 15, 0xFFFF}, {0, 12, 0xFAF5}};
    for (const Case& c : cases) EXPECT_EQ(icon->rows[c.y][c.x], c.colour) << c.x << "," << c.y;

    // Index 249 is red whatever the file's own palette says; the height is
    // not looked at.
    dir.write("red.bmp", IconBitmap(Red, 16, 8, uint32_t(-16)));
    ASSERT_NE(idx = ekLoadIcon16("red.bmp"), nullptr);
    // Given an existing buffer, the call converts into it and returns it, so the single free below
    // is enough for both icons.
    EXPECT_EQ(ekIconToPixelBuffer(icon, idx), icon);
    EXPECT_EQ(icon->rows[7][7], 0xF800);
    ekFreePixelBuffer(&icon);
}

TEST(IconListTest, RefusesWhatIsNotA16PixelEightBitBmp) {
    ektest::TempDir dir(true);
    ektest::ReportCapture report;
    EXPECT_EQ(ekLoadIcon16("missing.bmp"), nullptr);
    EXPECT_TRUE(report.has("图标: missing.bmp　不存在"));

    std::string notBm = IconBitmap(Red);
    notBm[0] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
    } bad[] = {{"four.bmp", IconBitmap(Red, 16, 4)}, {"wide.bmp", IconBitmap(Red, 32)}, {"notbm.bmp", notBm}};
    for (const Case& c : bad) {
        dir.write(c.name, c.bytes);
        report.clear();
        EXPECT_EQ(ekLoadIcon16(c.name), nullptr) << c.name;
        EXPECT_TRUE(report.has(std::string("图标: ") + c.name + " 格式不对")) << c.name;
    }
    // With headers of 14 and 40 bytes, 256 palette entries of 4 bytes and 256 pixels, a whole file
    // takes 1334 bytes; this one lacks only the last.
    dir.write("short.bmp", IconBitmap(Red).substr(0, 1333));
    EXPECT_EQ(ekLoadIcon16("short.bmp"), nullptr);
}

TEST(IconListTest, ListKeepsOneBufferPerId) {
    uint8_t red[256], gradient[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = 249;
        gradient[i] = uint8_t(i);
    }
    ekIconList list;
    ekPixelBuffer* a = list.Set(7, red);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(list.Set(7, gradient), a) << "converted into the same buffer";
    EXPECT_EQ(a->rows[15][15], 0xFFFF);
    // A null icon gives no buffer, and the id then reads as absent.
    EXPECT_EQ(list.Set(8, nullptr), nullptr);
    EXPECT_EQ(list.Get(8), nullptr);
    list.Set(9, red);
    EXPECT_EQ(list.Get(9)->rows[0][0], 0xF800);
    list.Remove(7);
    EXPECT_EQ(list.Get(7), nullptr);
    // Removing an id that is already gone must do nothing; id 9 stays listed until Clear.
    list.Remove(7);
    list.Clear();
    EXPECT_EQ(list.Get(9), nullptr);
}

}  // namespace
