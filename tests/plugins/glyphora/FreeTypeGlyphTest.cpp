// The real glyph source: fontconfig finds a Chinese face for "宋体" and
// FreeType draws its glyphs into the cell. Shapes belong to the face; the
// tests look at where the pixels fall.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "platform/font/FontFace.h"
#include "plugins/glyphora/ekFont.h"
#include "tests/support/Surface16.h"

using ektest::Surface16;

namespace {

struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
Bounds Measure(const Surface16& s) {
    Bounds b;
    for (auto [x, y] : s.marked()) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
        ++b.count;
    }
    return b;
}

}  // namespace

TEST(FontFace, SongFaceNameFindsAChineseFace) {
    auto face = platform::FontFace::Open(platform::GbkToUtf8("\xCB\xCE\xCC\xE5"), 12, 400);
    ASSERT_NE(nullptr, face) << "no font installed";
    EXPECT_FALSE(face->Family().empty());
    EXPECT_NE(0u, face->GlyphIndex(U'\u4E2D')) << face->Family();
    EXPECT_NE(0u, face->GlyphIndex(U'A'));
    EXPECT_EQ(nullptr, platform::FontFace::Open("x", 0, 400));

    // An unknown name falls back to a Chinese face as well.
    auto other = platform::FontFace::Open("No Such Face Anywhere", 16, 400);
    ASSERT_NE(nullptr, other);
    EXPECT_NE(0u, other->GlyphIndex(U'\u4E2D'));
}

TEST(FontFace, GlyphsFallInsideTheCellFromItsTopLeft) {
    ekFont* font = new ekFont;
    ASSERT_EQ(1, font->CreateFont(134, 400, nullptr));
    for (int size : {12, 16, 20}) {
        ASSERT_NE(0, font->SetFontSize(size));
        Surface16 s(3 * size, 3 * size);
        font->SetTarget(s.get());
        font->DrawText(size, size, "\xD6\xD0", 0);  // 中
        Bounds b = Measure(s);
        EXPECT_GT(b.count, size) << size;
        EXPECT_GE(b.left, size);
        EXPECT_GE(b.top, size);
        EXPECT_LT(b.right, 2 * size);
        EXPECT_LT(b.bottom, 2 * size);
        // The vertical stroke of 中 crosses most of the cell's height.
        EXPECT_GE(b.bottom - b.top + 1, size / 2) << size;

        Surface16 a(3 * size, 3 * size);
        font->SetTarget(a.get());
        font->DrawText(size, size, "l", 0);
        Bounds l = Measure(a);
        EXPECT_GT(l.count, 0) << size;
        EXPECT_GE(l.left, size);
        EXPECT_LT(l.right, size + size / 2);  // inside the half-width cell
        EXPECT_LT(l.bottom, 2 * size);
        font->ReleaseTarget();
    }
    font->Release();
}

TEST(FontFace, SpacesDrawNothingAndStrayBytesAreSafe) {
    ekFont* font = new ekFont;
    ASSERT_EQ(1, font->CreateFont(134, 400, nullptr));
    Surface16 s(40, 20);
    font->SetTarget(s.get());
    font->DrawText(0, 0, " \xFF\xFF", 0);  // a space and bytes that are no GBK character
    Surface16 space(40, 20);
    font->SetTarget(space.get());
    font->DrawText(0, 0, " ", 0);
    EXPECT_TRUE(space.marked().empty());
    font->Release();
}
