#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "plugins/glyphora/FreeTypeGlyphSource.h"
#include "plugins/glyphora/LinePictures.h"
#include "plugins/glyphora/ekFont.h"
#include "plugins/glyphora/ekFontCell.h"
#include "tests/plugins/glyphora/FakeGlyphs.h"
#include "tests/support/Surface16.h"

using ektest::FakeGlyphFactory;
using ektest::Points;
using ektest::Surface16;

namespace {

const char kZhong[] = "\xD6\xD0";  // 中 in GBK
const uint16_t kZhongCode = 0xD6D0;

Points Box(int left, int top, int width, int height) {
    Points p;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            p.insert({x, y});
    return p;
}

class Font : public ::testing::Test {
protected:
    void SetUp() override {
        font = new ekFont(glyphs);
        ASSERT_EQ(1, font->CreateFont(134, 700, nullptr));
    }
    void TearDown() override { font->Release(); }
    // Draws text at size onto a fresh surface and returns it.
    Surface16 Draw(const char* text, int size, int x = 0, int y = 0, int w = 64, int h = 24) {
        Surface16 s(w, h);
        EXPECT_NE(0, font->SetFontSize(size));
        font->SetTarget(s.get());
        font->DrawText(x, y, text, 0);
        font->ReleaseTarget();
        return s;
    }
    FakeGlyphFactory glyphs;
    ekFont* font = nullptr;
};

}  // namespace

TEST_F(Font, DoubleByteCharactersAdvanceTheSizeAndSingleBytesHalf) {
    struct Case {
        const char* text;
        int size;
        int width;  // columns covered from the pen's start
    } cases[] = {
        {"AB", 12, 12},
        {kZhong, 12, 12},
        {"A\xD6\xD0" "B", 12, 24},
        {"AB", 13, 12},                 // 13 / 2 rounds down
        {"A\xD6", 12, 12},              // a lone lead byte at the end is half width
        {"\xD6\x30", 12, 12},           // a trail below 0x40 still makes a pair
    };
    for (const auto& c : cases) {
        Surface16 s = Draw(c.text, c.size, 3, 2);
        EXPECT_EQ(Box(3, 2, c.width, c.size), s.marked()) << c.text << " at " << c.size;
    }
    EXPECT_EQ(12, font->GetCharWidth());  // the last size set
    EXPECT_EQ(1, glyphs.log.renders[0xD600]);  // the lone lead byte, as code lead x 256
}

TEST_F(Font, TheLeftmostPixelOfARowIsBit31) {
    glyphs.patterns['A' << 8] = [](int r, int c) { return r == 1 && c == 0; };
    glyphs.patterns['B' << 8] = [](int r, int c) { return r == 0 && c == 5; };
    Surface16 s = Draw("AB", 12, 10, 4);
    EXPECT_EQ((Points{{10, 5}, {21, 4}}), s.marked());

    // Packing a 1-bit DIB row: its first byte's high bit becomes bit 31.
    const uint8_t dib[8] = {0x80, 0x00, 0x00, 0x01, 0xA0, 0, 0, 0};
    uint32_t words[2] = {};
    ekPackGlyphRows(dib, 4, 2, words, 1);
    EXPECT_EQ(0x80000001u, words[0]);
    EXPECT_EQ(0xA0000000u, words[1]);
}

TEST_F(Font, StylesOtherThanPlainAlphaAndOutlineDrawNothing) {
    for (int style : {4, 6, 8, 12}) {
        font->AddStyle(style);
        EXPECT_TRUE(Draw("A\xD6\xD0", 12).marked().empty()) << style;
        font->RemoveStyle(style);
    }
    EXPECT_FALSE(Draw("A", 12).marked().empty());
}

TEST_F(Font, OpaqueTextFillsTheCellWithTheBackground) {
    glyphs.patterns[kZhongCode] = [](int r, int c) { return r == c; };
    font->SetTextColor(0x7FFF1234);  // only the low 16 bits are drawn
    font->SetBkColor(0x00F800);
    EXPECT_EQ(0, font->SetTransparent(0));
    Surface16 s = Draw(kZhong, 8, 1, 1, 12, 12);
    EXPECT_EQ(Box(1, 1, 8, 8), s.marked());
    EXPECT_EQ(8, s.count(0x1234));
    EXPECT_EQ(56, s.count(0xF800));
    EXPECT_EQ(0x1234, s.at(4, 4));

    EXPECT_EQ(1, font->SetTransparent(5));
    Surface16 t = Draw(kZhong, 8, 1, 1, 12, 12);
    EXPECT_EQ(8u, t.marked().size());
}

TEST_F(Font, AlphaStyleBlendsTextAndBackground) {
    glyphs.patterns['A' << 8] = [](int, int c) { return c == 0; };
    font->SetTextColor(0xFFFF);
    font->SetBkColor(0x001F);
    font->SetTransparent(0);
    font->AddStyle(2);
    for (int alpha : {255, 128}) {
        font->SetStyleParam(2, alpha, 0);
        Surface16 s(8, 8, 0x07E0);
        font->SetFontSize(4);
        font->SetTarget(s.get());
        font->DrawText(0, 0, "A", 0);
        EXPECT_EQ(ekBlend565(0xFFFF, 0x07E0, alpha >> 3), s.at(0, 0)) << alpha;
        EXPECT_EQ(ekBlend565(0x001F, 0x07E0, alpha >> 3), s.at(1, 3)) << alpha;
        EXPECT_EQ(0x07E0, s.at(2, 0)) << alpha;  // span 2 at size 4
    }
    EXPECT_NE(0xFFFF, ekBlend565(0xFFFF, 0x07E0, 255 >> 3));  // 31/32, not a copy
}

TEST_F(Font, OutlineSurroundsEveryStroke) {
    const uint16_t text = 0xFFFF, outline = 0x001F;
    font->SetTextColor(text);
    font->AddStyle(1);
    font->SetStyleParam(1, 255, 0x10000 | outline);

    // One pixel inside the cell: an outline on each of its four sides.
    glyphs.patterns[kZhongCode] = [](int r, int c) { return r == 2 && c == 3; };
    Surface16 dot = Draw(kZhong, 8, 10, 10, 30, 30);
    EXPECT_EQ((Points{{13, 12}, {12, 12}, {14, 12}, {13, 11}, {13, 13}}), dot.marked());
    EXPECT_EQ(text, dot.at(13, 12));
    EXPECT_EQ(4, dot.count(outline));

    // A full cell: the outline lies one pixel outside the glyph box.
    glyphs.patterns.erase(kZhongCode);
    Surface16 box = Draw(kZhong, 4, 5, 5, 20, 20);
    Points expected = Box(5, 5, 4, 4);
    for (int i = 0; i < 4; ++i)
        expected.insert({{4, 5 + i}, {9, 5 + i}, {5 + i, 4}, {5 + i, 9}});
    EXPECT_EQ(expected, box.marked());
    EXPECT_EQ(16, box.count(outline));

    // At the surface's edges nothing is put outside it.
    Surface16 corner = Draw(kZhong, 4, 0, 0, 4, 4);
    EXPECT_EQ(Box(0, 0, 4, 4), corner.marked());
    EXPECT_EQ(16, corner.count(text));
}

TEST_F(Font, OutlineShowsOnAnOpaqueBackgroundAndNeverCoversAStroke) {
    // Strokes at the left and right edge of row 2; two glyphs side by side,
    // so each one's outside outline falls on the other's edge stroke.
    glyphs.patterns[kZhongCode] = [](int r, int c) { return r == 2 && (c == 0 || c == 7); };
    const uint16_t text = 0xFFFF, outline = 0x001F, ground = 0x07E0;
    font->SetTextColor(text);
    font->SetBkColor(ground);
    font->SetTransparent(0);
    font->AddStyle(1);
    font->SetStyleParam(1, 255, outline);
    const std::string two = std::string(kZhong) + kZhong;
    Surface16 s = Draw(two.c_str(), 8, 10, 10, 40, 30);
    const struct {
        int x, y;
        uint16_t colour;
    } pixels[] = {
        {9, 12, outline},  {10, 12, text},    {11, 12, outline}, {12, 12, ground},  {16, 12, outline},
        {17, 12, text},    {18, 12, text},    {19, 12, outline}, {24, 12, outline}, {25, 12, text},
        {26, 12, outline}, {10, 11, outline}, {10, 13, outline}, {17, 11, outline}, {12, 11, ground},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(p.colour, s.at(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(2 * 8 * 8 - 4 - 4 * 3, s.count(ground));  // the rest of both boxes
}

TEST_F(Font, OutlineWithAlphaBlendsEachSatisfiedTest) {
    // Glyph pixels at (0, 1) and (1, 0): the background pixel (1, 1) has
    // one to its left and one above, so the outline is blended twice.
    glyphs.patterns[kZhongCode] = [](int r, int c) { return (r == 0 && c == 1) || (r == 1 && c == 0); };
    const uint16_t ground = 0xFFFF, outline = 0xF800;
    font->SetTextColor(0x07E0);
    font->SetStyleParam(1, 15, outline);
    font->SetStyleParam(2, 128, 0);
    font->AddStyle(3);
    Surface16 s(10, 10, ground);
    font->SetFontSize(4);
    font->SetTarget(s.get());
    font->DrawText(2, 2, kZhong, 0);
    const uint16_t once = ekBlend565(outline, ground, 16);
    EXPECT_EQ(ekBlend565(outline, once, 16), s.at(3, 3));
    EXPECT_EQ(ekBlend565(0x07E0, ground, 16), s.at(3, 2));
    EXPECT_EQ(once, s.at(1, 3));  // left of the box, from the glyph pixel at column 0
}

TEST_F(Font, GlyphsAreClippedPixelByPixel) {
    struct Case {
        int x, y;
        Points expected;
    } cases[] = {
        {-3, -2, Box(0, 0, 9, 10)},          // 中 at 12 from (-3, -2)
        {10, 5, Box(10, 5, 6, 7)},           // past the right and bottom edges
        {INT_MIN, 0, {}},
        {INT_MAX, 0, {}},
        {0, INT_MIN, {}},
        {0, INT_MAX, {}},
    };
    for (const auto& c : cases) {
        Surface16 s = Draw(kZhong, 12, c.x, c.y, 16, 12);
        EXPECT_EQ(c.expected, s.marked()) << c.x << "," << c.y;
    }
}

TEST_F(Font, CacheKeyLeavesOutTheCodePage) {
    Draw(kZhong, 12);
    Surface16 s(20, 20);
    font->SetTarget(s.get());
    font->DrawText(0, 0, kZhong, 950);
    font->DrawText(0, 0, kZhong, 936);
    EXPECT_EQ(1, glyphs.log.renders[kZhongCode]);
    EXPECT_EQ(936, glyphs.log.codePages[kZhongCode]);  // the font's, from charset 134
    EXPECT_EQ(Box(0, 0, 12, 12), s.marked());
}

TEST_F(Font, CellsAreMadeOncePerSizeAndKeptSorted) {
    EXPECT_EQ((std::vector<int>{12}), glyphs.log.sizesMade);
    EXPECT_NE(0, font->SetFontSize(16));
    EXPECT_NE(0, font->SetFontSize(10));
    EXPECT_NE(0, font->SetFontSize(16));
    EXPECT_NE(0, font->SetFontSize(12));
    EXPECT_EQ((std::vector<int>{12, 16, 10}), glyphs.log.sizesMade);
    std::vector<int> order;
    for (const auto& cell : font->cells())
        order.push_back(cell->size());
    EXPECT_EQ((std::vector<int>{10, 12, 16}), order);
    EXPECT_EQ(12, font->currentCell()->size());

    glyphs.refuse = true;
    EXPECT_EQ(0, font->SetFontSize(20));
    EXPECT_EQ(12, font->GetCharHeight());
    EXPECT_EQ(12, font->currentCell()->size());
    EXPECT_EQ(0, font->SetFontSize(0));
}

TEST_F(Font, CreateFontSettingsAndFaces) {
    EXPECT_EQ(134, font->GetCharset());
    EXPECT_EQ(936, font->GetCodePage());
    EXPECT_STREQ("\xCB\xCE\xCC\xE5", font->faceName());  // 宋体 in GBK
    EXPECT_EQ(700, glyphs.log.weightsMade.back());

    font->SetFontSize(16);
    std::string longFace(300, 'f');
    EXPECT_EQ(1, font->CreateFont(-1, 400, longFace.c_str()));
    EXPECT_EQ(1, font->GetCharset());
    EXPECT_EQ(0, font->GetCodePage());
    EXPECT_EQ(259u, std::strlen(font->faceName()));
    EXPECT_EQ(16, font->GetCharWidth());  // CreateFont leaves the size alone
    EXPECT_EQ(3u, font->cells().size());  // another 12 cell; the old ones stay
    EXPECT_EQ(16, font->currentCell()->size());  // the largest is current

    EXPECT_EQ(1, font->CreateFont(0, 400, nullptr));  // keeps the face it had
    EXPECT_EQ(1252, font->GetCodePage());
    EXPECT_EQ(259u, std::strlen(font->faceName()));

    glyphs.refuse = true;
    EXPECT_EQ(0, font->CreateFont(134, 400, "x"));
}

TEST_F(Font, DefaultsAndStyleParameters) {
    ekFont* fresh = new ekFont(glyphs);
    EXPECT_EQ(-1, fresh->GetTextColor());
    EXPECT_EQ(0, fresh->GetBkColor());
    EXPECT_EQ(1, fresh->IsTransparent());
    EXPECT_EQ(12, fresh->GetCharWidth());
    EXPECT_EQ(1, fresh->GetCharset());
    EXPECT_EQ(2, fresh->GetVersion());
    Surface16 s(8, 8);
    fresh->SetTarget(s.get());
    fresh->DrawText(0, 0, "A", 0);  // no cell yet: nothing
    EXPECT_TRUE(s.marked().empty());
    EXPECT_EQ(0, fresh->Release());

    // Kind 3 is ignored: the outline stays as it was.
    glyphs.patterns['A' << 8] = [](int r, int c) { return r == 1 && c == 1; };
    font->SetStyleParam(1, 255, 0x001F);
    font->SetStyleParam(3, 0, 0xF800);
    font->AddStyle(1);
    Surface16 o = Draw("A", 4, 0, 0, 8, 8);
    EXPECT_EQ(4, o.count(0x001F));
}

// A line drawn again comes from its kept picture: the same pixels as
// painting it, over any background, in every style that puts fixed
// colours; blended, clipped and changed lines are painted (or kept anew).
TEST_F(Font, ALineDrawnAgainPutsTheSamePixelsFromItsPicture) {
    glyphs.patterns[kZhongCode] = [](int r, int c) { return (r + c) % 3 == 0 || c == 0; };
    const std::string text = std::string(kZhong) + "Ab" + kZhong;
    auto patterned = [] {
        Surface16 s(48, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                s.set(x, y, uint16_t(x * 977 + y * 131));
        return s;
    };
    auto draw = [&](bool keep, int x, int y) {
        font->SetOption(kFontOptionKeepLines, keep ? 1 : 0);
        Surface16 s = patterned();
        font->SetFontSize(8);
        font->SetTarget(s.get());
        font->DrawText(x, y, text.c_str(), 0);
        font->ReleaseTarget();
        return s;
    };
    const struct {
        int style, transparent;
        int sides;
        size_t kept;  // pictures after three draws inside the surface
    } cases[] = {
        {0, 1, 255, 1}, {0, 0, 255, 1}, {1, 1, 255, 1}, {1, 0, 255, 1}, {1, 1, 5, 1}, {2, 1, 255, 0}, {3, 1, 255, 0},
    };
    for (const auto& c : cases) {
        font->RemoveStyle(~0);
        font->AddStyle(c.style);
        font->SetTransparent(c.transparent);
        font->SetTextColor(0xF81F);
        font->SetBkColor(0x07E0);
        font->SetStyleParam(kFontParamOutline, c.sides, 0x001F);
        font->SetStyleParam(kFontParamAlpha, 128, 0);
        for (const auto& [x, y] : {std::pair{5, 6}, {-3, 6}, {40, 6}, {5, -2}, {0, 0}, {30, 15}}) {
            const Surface16 painted = draw(false, x, y);
            for (int again = 0; again < 3; ++again) {
                const Surface16 kept = draw(true, x, y);
                for (int py = 0; py < 24; ++py)
                    for (int px = 0; px < 48; ++px)
                        ASSERT_EQ(painted.at(px, py), kept.at(px, py))
                            << "style " << c.style << " at " << x << "," << y << " pixel " << px << "," << py;
            }
            // Only a line whose picture lies wholly inside is kept.
            const bool inside = x >= 1 && y >= 1 && x + 8 * 3 + 1 <= 48 && y + 8 + 1 <= 24;
            EXPECT_EQ(inside ? c.kept : 0, font->linePictures().PictureCount()) << c.style << " " << x << "," << y;
        }
    }
    // A change of colour is another line; the first stays until swept.
    font->RemoveStyle(~0);
    const uint16_t colours[2] = {0xF81F, 0x001F};
    Surface16 painted[2] = {Surface16(1, 1), Surface16(1, 1)};
    for (int k = 0; k < 2; ++k) {
        font->SetTextColor(colours[k]);
        painted[k] = draw(false, 5, 6);
    }
    for (int k = 0; k < 2; ++k) {
        font->SetTextColor(colours[k]);
        draw(true, 5, 6);
        const Surface16 kept = draw(true, 5, 6);
        for (int py = 0; py < 24; ++py)
            for (int px = 0; px < 48; ++px)
                ASSERT_EQ(painted[k].at(px, py), kept.at(px, py)) << k << " " << px << "," << py;
    }
    EXPECT_EQ(2u, font->linePictures().PictureCount());
}

TEST(LinePictures, KeepsALineFromItsSecondDrawingAndDropsItOnceUnused) {
    int paints = 0;
    const LinePictures::Paint paint = [&](const ekPixelBuffer& s, int x, int y) {
        ++paints;
        s.rows[y][x] = 0x1234;
        s.rows[y + 1][x + 2] = 0x4321;
    };
    LinePictures lines;
    Surface16 s(16, 8, 7);
    lines.Draw("a", 3, 2, *s.get(), 4, 3, 1000, paint);
    lines.Draw("a", 3, 2, *s.get(), 4, 3, 1016, paint);  // its picture is made
    EXPECT_EQ(3, paints);
    s.fill(7);
    lines.Draw("a", 3, 2, *s.get(), 5, 2, 1032, paint);  // from the picture, anywhere inside
    EXPECT_EQ(3, paints);
    EXPECT_EQ((Points{{5, 2}, {7, 3}}), s.marked(7));
    EXPECT_EQ(0x4321, s.at(7, 3));
    lines.Draw("b", 3, 2, *s.get(), 4, 3, 1032 + LinePictures::kSweepMs, paint);
    EXPECT_EQ(1u, lines.Count());  // "a" was not drawn for a sweep period
    EXPECT_EQ(0u, lines.PictureCount());
}

// A kept picture stands for the pixels a line leaves with a colour it does
// not put: lines that put the likely keys, gaps inside rows, or every colour
// there is, copy back exactly what painting puts.
TEST(LinePictures, CopiesBackExactlyWhateverColoursTheLinePuts) {
    const struct {
        const char* what;
        int width, height;
        std::function<void(const ekPixelBuffer&, int, int)> paint;
    } cases[] = {
        {"the lowest colours, with gaps", 6, 3,
         [](const ekPixelBuffer& s, int x, int y) {
             s.rows[y][x] = 0x0000;
             s.rows[y][x + 3] = 0x0001;
             s.rows[y + 2][x - 1] = 0x0002;  // the outline's pixel
             s.rows[y + 2][x + 6] = 0xFFFF;
         }},
        {"every colour", 255, 255,
         [](const ekPixelBuffer& s, int x, int y) {
             for (int i = 0; i < 65536; ++i) s.rows[y - 1 + i / 257][x - 1 + i % 257] = uint16_t(i);
         }},
    };
    for (const auto& c : cases) {
        int paints = 0;
        const LinePictures::Paint paint = [&](const ekPixelBuffer& s, int x, int y) {
            ++paints;
            c.paint(s, x, y);
        };
        Surface16 painted(c.width + 8, c.height + 8, 7);
        c.paint(*painted.get(), 3, 4);
        LinePictures lines;
        for (int n = 0; n < 3; ++n) {
            Surface16 s(c.width + 8, c.height + 8, 7);
            lines.Draw("a", c.width, c.height, *s.get(), 3, 4, 1000, paint);
            for (int y = 0; y < c.height + 8; ++y)
                for (int x = 0; x < c.width + 8; ++x)
                    ASSERT_EQ(painted.at(x, y), s.at(x, y)) << c.what << " draw " << n << " at " << x << "," << y;
        }
        // Painted, then twice to make the picture and the third from it;
        // with no colour left for the key each draw paints.
        EXPECT_EQ(c.width == 255 ? 5 : 3, paints) << c.what;
    }
}

TEST(FontCell, PurgesOnlyABigCacheAfterTenHours) {
    ektest::FakeGlyphLog log;
    std::map<uint16_t, ektest::GlyphPattern> patterns;
    ekFontCell cell(12, 400, std::make_unique<ektest::FakeGlyphSource>(12, log, patterns));
    uint32_t lastPurge = 1000;
    for (uint32_t code = 0; code < 4096; ++code)
        cell.GetGlyph(0, static_cast<uint16_t>(code), 2000, lastPurge);
    // 4096 glyphs are not "more than 4096": nothing is purged however old.
    cell.GetGlyph(0, 0, 1000 + 36000001, lastPurge);
    EXPECT_EQ(4096u, cell.cachedGlyphs());
    cell.GetGlyph(0, 5000, 2000, lastPurge);
    EXPECT_EQ(4097u, cell.cachedGlyphs());
    cell.GetGlyph(0, 5001, 1000 + 36000000, lastPurge);  // exactly 10 hours: kept
    EXPECT_EQ(4098u, cell.cachedGlyphs());
    EXPECT_EQ(1000u, lastPurge);
    const uint32_t* glyph = cell.GetGlyph(0, 7, 1000 + 36000001, lastPurge);
    EXPECT_EQ(1u, cell.cachedGlyphs());
    EXPECT_EQ(1000u + 36000001u, lastPurge);
    EXPECT_EQ(2, log.renders[7]);  // rendered again after the purge
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(0xFFF00000u, glyph[0]);  // a full 12-pixel row
}

TEST(FontModule, AnswersItsInterfaceThroughTheRegistry) {
    ekCreateRegistry();
    ASSERT_EQ(1, ekLoadLib("glyphora"));
    IICF* reg = ekGetRegistry();
    auto* f = static_cast<IWinFont*>(reg->CreateObject("font", "IWinFont", 2));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(2, f->GetVersion());
    EXPECT_EQ(nullptr, reg->CreateObject("font", "IWinFont", 1));
    EXPECT_EQ(0, f->Release());
    reg->Release();
}
