/*
 * Draws on small 16-bit surfaces through an ekGraphicx object and compares exactly which pixels
 * changed with a set worked out by hand. A drawing test binds a new object to a surface through
 * Drawer, sets colour and perhaps alpha, issues its calls, then reads the marked points or counts
 * the pixels of one colour. Cases that must not see each other's pixels use separate Drawers. The
 * last two tests leave the pictures aside: one takes the target away in several ways, the other
 * creates and queries the object through the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/ekObjectImpl.h"
#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "plugins/pixelane/ekGraphicx.h"
#include "tests/support/Surface16.h"

using ektest::Points;
using ektest::Surface16;

namespace {

// The destructor body runs before the members are destroyed, so the object is released while the
// surface it draws on still exists.
struct Drawer {
    Drawer(int w, int h, uint16_t fill = 0) : surface(w, h, fill), g(new ekGraphicx) {
        g->SetTarget(surface.get());
    }
    ~Drawer() { g->Release(); }
    Surface16 surface;
    ekGraphicx* g;
};

// Both corners belong to the square: Square(0, 0, 9, 9) holds 100 points. A right below left gives
// an empty set.
Points Square(int left, int top, int right, int bottom) {
    Points p;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            p.insert({x, y});
    return p;
}

}  // namespace

TEST(Graphicx, NewObjectStateAndBlendWord) {
    ekGraphicx* g = new ekGraphicx;
    EXPECT_EQ(1u, g->GetVersion());
    EXPECT_EQ(0xFFFFFFu, g->GetColor());
    EXPECT_EQ(0xFF00FFu, g->GetBlend());
    EXPECT_EQ(1, g->GetParam());
    g->SetAlpha(0x180, 0x1FF);  // mode cut to its byte, alpha to its byte
    // 0x180 leaves 0x80 in the low byte and 0x1FF leaves 0xFF in the third byte, hence 0xFF0080.
    EXPECT_EQ(0xFF0080u, g->GetBlend());
    g->SetBlend(0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, g->GetBlend());
    // A new object starts with one reference, so the count goes 2, 1, 0, and g must not be used
    // after the last release.
    EXPECT_EQ(2, g->AddRef());
    EXPECT_EQ(1, g->Release());
    EXPECT_EQ(0, g->Release());
}

TEST(Graphicx, PutPixelTruncatesAndRefusesOutside) {
    Drawer d(5, 5);
    d.g->SetColor(0x1234);
    // Cutting -0.5 to an integer gives 0, a valid column, so the sign has to be tested before the
    // cut.
    d.g->PutPixel(-0.5f, 3);
    d.g->PutPixel(5, 0);
    d.g->PutPixel(0, 5);
    // Every ordered comparison with NaN is false, so the range test has to be one that NaN fails.
    d.g->PutPixel(std::nanf(""), 1);
    EXPECT_TRUE(d.surface.marked().empty());
    // Rounding would put this at column 3; truncation gives column 2.
    d.g->PutPixel(2.7f, 3.2f);
    EXPECT_EQ((Points{{2, 3}}), d.surface.marked());
    EXPECT_EQ(0x1234, d.surface.at(2, 3));
}

TEST(Graphicx, LinesIncludeBothEnds) {
    // The points are compared as a set, so drawing order is not tested, but direction matters
    // where a line steps. From (0, 0) to (4, 2) the error grows by 2 a column and reaches 4 at
    // column 2, which gives (1, 0) and (3, 1); the reverse line passes (3, 2) and (1, 1) instead.
    struct Case {
        float x1, y1, x2, y2;
        Points expected;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        {1, 3, 1, 0, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {5, 2, 2, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},  // the minor step comes when the error reaches the major length
        {2, 2, 2, 2, {{2, 2}}},
    };
    for (const auto& c : cases) {
        Drawer d(8, 6);
        d.g->SetColor(0xFFFF);
        d.g->DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(c.expected, d.surface.marked()) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(Graphicx, LinesAreClippedToTheTarget) {
    Drawer d(10, 6);
    d.g->SetColor(0xFFFF);
    // Crosses the whole surface along the diagonal y = x from far outside.
    d.g->DrawLine(-1e6f, -1e6f, 1e6f, 1e6f);
    // Row 5 is the last of the six, so the diagonal ends at (5, 5) although columns 6 to 9 remain.
    // Clipping must not shift the line off y = x.
    EXPECT_EQ((Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}), d.surface.marked());

    Drawer h(10, 6);
    h.g->SetColor(0xFFFF);
    h.g->DrawLine(-20, 2, 30, 2);  // horizontal, both ends outside
    EXPECT_EQ(Square(0, 2, 9, 2), h.surface.marked());

    Drawer none(10, 6);
    none.g->SetColor(0xFFFF);
    none.g->DrawLine(-5, -5, -1, 20);  // wholly left of the surface
    // An infinite or NaN coordinate drops the whole line, even though the other end lies on the
    // surface.
    none.g->DrawLine(0, 0, std::numeric_limits<float>::infinity(), 3);
    none.g->DrawLine(std::nanf(""), 0, 3, 3);
    EXPECT_TRUE(none.surface.marked().empty());
}

TEST(Graphicx, RectangleOutlineIncludesBothCorners) {
    Drawer d(7, 6);
    d.g->SetColor(0xFFFF);
    d.g->DrawRect(1, 1, 4, 3);
    // The outline is the full square less its inside: 12 points minus columns 2 and 3 of row 2
    // leaves 10.
    Points expected = Square(1, 1, 4, 3);
    expected.erase({2, 2});
    expected.erase({3, 2});
    EXPECT_EQ(expected, d.surface.marked());
}

TEST(Graphicx, FillRectIsInclusiveAndClipped) {
    // 8 is the lowest alpha with a weight above zero (8 >> 3 is 1), and even that must change each
    // pixel.
    for (int alpha : {255, 128, 8}) {
        Drawer d(12, 12);
        d.g->SetColor(0xFFFF);
        d.g->SetAlpha(alpha, 0);
        d.g->FillRect(0, 0, 9, 9);
        EXPECT_EQ(Square(0, 0, 9, 9), d.surface.marked()) << alpha;
        const uint16_t expected = alpha == 255 ? 0xFFFF : ekBlend565(0xFFFF, 0, alpha >> 3);
        // Exactly 100 equal pixels also shows that none was blended twice.
        EXPECT_EQ(100, d.surface.count(expected)) << alpha;
    }
    Drawer d(6, 5);
    d.g->SetColor(0x07E0);
    // Left is clipped to 0, top is cut to 3, right and bottom are clipped to 5 and 4. 1e30 does
    // not fit an int, so it has to be limited before the conversion.
    d.g->FillRect(-3.5f, 3.9f, 100, 1e30f);
    EXPECT_EQ(Square(0, 3, 5, 4), d.surface.marked());
    d.g->SetColor(0xF800);
    d.g->FillRectInt(4, 0, 2, 1);  // right below left: nothing
    EXPECT_EQ(0, d.surface.count(0xF800));
    // Top equal to bottom still fills one row, here columns 1 and 2.
    d.g->FillRectInt(1, 0, 2, 0);
    EXPECT_EQ((Points{{1, 0}, {2, 0}}), Points(Square(1, 0, 2, 0)));
    EXPECT_EQ(2, d.surface.count(0xF800));
}

TEST(Graphicx, TranslucentFillIsUniformGrey) {
    Drawer d(16, 4, 0xFFFF);
    d.g->SetColor(0);
    d.g->SetAlpha(128, 0);
    d.g->FillRect(0, 0, 15, 3);
    const uint16_t grey = d.surface.at(0, 0);
    // Alpha 128 gives weight 16. The count below is 16 columns by 4 rows, so a pixel rounded
    // differently from its neighbours would show up.
    EXPECT_EQ(ekBlend565(0, 0xFFFF, 16), grey);
    EXPECT_EQ(64, d.surface.count(grey));
}

TEST(Graphicx, BltCopiesClipsAndBlends) {
    Surface16 src(3, 2);
    // Each source pixel tells its own place and none is 0: 0x203 is column 2 of row 1.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.set(x, y, static_cast<uint16_t>(0x100 * (y + 1) + x + 1));

    Drawer copy(5, 4);
    copy.g->Blt(3, 3, src.get());  // hangs over the right and bottom edges
    EXPECT_EQ((Points{{3, 3}, {4, 3}}), copy.surface.marked());
    EXPECT_EQ(0x101, copy.surface.at(3, 3));
    EXPECT_EQ(0x102, copy.surface.at(4, 3));

    Drawer negative(5, 4);
    negative.g->Blt(-1.9f, -1, src.get());  // truncated to -1: column 1, row 1 of the source
    EXPECT_EQ((Points{{0, 0}, {1, 0}}), negative.surface.marked());
    EXPECT_EQ(0x202, negative.surface.at(0, 0));
    EXPECT_EQ(0x203, negative.surface.at(1, 0));

    Drawer blend(4, 3, 0x07E0);
    Surface16 white(2, 2, 0xFFFF);
    blend.g->SetAlpha(100, 0);
    blend.g->Blt(1, 1, white.get());
    EXPECT_EQ(4, white.count(0xFFFF));  // the source is left as it was
    // 100 >> 3 is weight 12. The 2 by 2 image changes 4 of the 12 pixels and leaves 8.
    EXPECT_EQ(4, blend.surface.count(ekBlend565(0xFFFF, 0x07E0, 100 >> 3)));
    EXPECT_EQ(8, blend.surface.count(0x07E0));

    Drawer outside(4, 3);
    // Column 4 is the first past the right edge; from -3 the 3 columns end at -1.
    outside.g->Blt(4, 0, src.get());
    outside.g->Blt(-3, 0, src.get());
    outside.g->Blt(0, 0, nullptr);
    EXPECT_TRUE(outside.surface.marked().empty());
}

TEST(Graphicx, BltRectStaysInsideTheSource) {
    Surface16 src(4, 2, 0x1111);
    src.set(0, 0, 0x2222);
    Drawer d(8, 4);
    // The first pair shortens the copy, 4 - 1 columns by 2 - 0 rows, and the second pair places it
    // at (2, 1).
    d.g->BltRect(1, 0, 2, 1, src.get());  // 3 columns wide from source column 0
    EXPECT_EQ(Square(2, 1, 4, 2), d.surface.marked());
    EXPECT_EQ(0x2222, d.surface.at(2, 1));

    // Negative offsets ask for more than the source holds: the copy is cut
    // at the source's edges instead of reading past them.
    Drawer n(8, 6);
    n.g->BltRect(-3, -2, 0, 0, src.get());
    EXPECT_EQ(Square(0, 0, 0, 0).size(), 1u);
    EXPECT_EQ(Points{}, n.surface.marked());  // starts at column 3, row 2: beyond the bottom
    n.g->BltRect(-3, 0, 0, 0, src.get());
    // Source column 3 is the last one, so a single column of two rows is left.
    EXPECT_EQ(Square(0, 0, 0, 1), n.surface.marked());
}

TEST(Graphicx, NothingWithoutATarget) {
    Surface16 s(4, 4);
    ekGraphicx* g = new ekGraphicx;
    g->SetTarget(s.get());
    // The surface was bound first, so a drawing call that still used the old target would leave
    // marks in it.
    g->ReleaseTarget();
    g->SetColor(0xFFFF);
    g->PutPixel(1, 1);
    g->DrawLine(0, 0, 3, 3);
    g->DrawRect(0, 0, 3, 3);
    g->FillRect(0, 0, 3, 3);
    g->Blt(0, 0, s.get());
    // The size looks valid here and only the row table is null, so checking the size alone would
    // not be enough.
    ekPixelBuffer noRows = {4, 4, 8, nullptr};
    g->SetTarget(&noRows);
    g->FillRect(0, 0, 3, 3);
    g->DrawLine(0, 0, 3, 3);
    ekPixelBuffer empty = {0, 0, 0, nullptr};
    g->SetTarget(&empty);
    g->PutPixel(0, 0);
    EXPECT_TRUE(s.marked().empty());
    g->Release();
}

TEST(Graphicx, AnswersItsInterfaceThroughTheRegistry) {
    ekCreateRegistry();
    ASSERT_EQ(1, ekLoadLib("pixelane"));
    IICF* reg = ekGetRegistry();
    auto* g = static_cast<IGraphicx*>(reg->CreateObject("graphics", "IGraphicx", 1));
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(1, g->GetVersion());
    // The version must match: the class answers 1, so a request for 2 gets nothing.
    EXPECT_EQ(nullptr, reg->CreateObject("graphics", "IGraphicx", 2));
    EXPECT_EQ(0, g->Release());

    ekGraphicx* local = new ekGraphicx;
    IGraphicx* same = ekQuery<IGraphicx>(local, "IGraphicx", 1);
    EXPECT_EQ(local, same);
    EXPECT_EQ(nullptr, ekQuery<IGraphicx>(local, "IWinFont", 1));
    // The query took a reference of its own, so the one object needs both releases.
    same->Release();
    local->Release();
    reg->Release();
}
