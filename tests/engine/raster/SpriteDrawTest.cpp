// Every blitter, on the pixels of small buffers, against a plain per-pixel
// model of the sprite: each placement of a table, inside and clipped on
// every side.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "base/ekPixel565.h"
#include "base/ekSpan565.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/SpriteFixture.h"

namespace {

// What one sprite pixel does to one destination pixel.
using Model = std::function<uint16_t(const Texel&, uint16_t dst)>;
using Blit = std::function<void(int x, int y, const ekSprite*, ekPixelBuffer*)>;

// Scales one colour by a level of 0 to 31, as a span of one pixel on a local copy. ekSpanScale
// takes the level as a byte, so it is shifted back up first: 31 becomes 248.
uint16_t Scale(uint16_t s, int l) {
    uint16_t d = s;
    ekSpanScale(&d, uint8_t(l << 3), 1);
    return d;
}

// The plain draw at a given alpha. Copied pixels (kind 2) are stored as they are at 255 and
// blended at alpha >> 3 below that. Other pixels multiply their own alpha by the draw's: 200 at
// 128 gives 200 * 128 >> 8 = 100, a weight of 12. At 255 their alpha is used unscaled, because
// scaling would lose a step: 8 * 255 >> 8 = 7 would weigh 0 where 8 weighs 1.
Model DrawModel(uint8_t alpha) {
    return [alpha](const Texel& t, uint16_t d) -> uint16_t {
        if (t.kind == 2) return alpha == 255 ? t.colour : ekBlend565(t.colour, d, alpha >> 3);
        const int a = alpha == 255 ? t.alpha : (t.alpha * alpha) >> 8;
        return ekBlend565(t.colour, d, uint32_t(a) >> 3);
    };
}

// One blitter under test: the name goes into the failure message, blit brings the function's own
// argument order to x, y, sprite, buffer, and model gives the pixel it must leave.
struct BlitCase {
    const char* name;
    Blit blit;
    Model model;
};

// A row added here is run at every place of kPlaces. The models are called only for pixels with a
// kind other than 0, so they need not handle see-through ones.
std::vector<BlitCase> Blitters() {
    return {
        {"Opaque", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteOpaque(d, s, y, x); },
         [](const Texel& t, uint16_t) { return t.colour; }},
        {"Draw255", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSprite(x, y, s, d, 255); },
         DrawModel(255)},
        {"Twice", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteTwice(x, y, s, d); },
         [](const Texel& t, uint16_t d) { return DrawModel(255)(t, DrawModel(255)(t, d)); }},
        {"Draw128", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSprite(x, y, s, d, 128); },
         DrawModel(128)},
        {"Draw77", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSprite(x, y, s, d, 77); },
         DrawModel(77)},
        {"Add", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteAdd(x, y, s, d); },
         [](const Texel& t, uint16_t d) { return ekAdd565(t.kind == 2 ? t.colour : Scale(t.colour, t.alpha >> 3), d); }},
        {"Bright40", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBright(x, y, 40, s, d); },
         [](const Texel& t, uint16_t d) {
             // Brightness changes the sprite's colour before the blend and leaves the
             // destination's share as it was.
             const uint16_t b = ekBright565(t.colour, 40);
             return t.kind == 2 ? b : ekBlend565(b, d, t.alpha >> 3);
         }},
        {"BrightDark", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBright(x, y, -20, s, d); },
         [](const Texel& t, uint16_t d) {
             const uint16_t b = ekBright565(t.colour, -20);
             return t.kind == 2 ? b : ekBlend565(b, d, t.alpha >> 3);
         }},
        {"Bright0", [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBright(x, y, 0, s, d); },
         [](const Texel& t, uint16_t d) { return t.kind == 2 ? t.colour : ekBlend565(t.colour, d, t.alpha >> 3); }},
        {"BrightMinus128",
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBright(x, y, -128, s, d); },
         [](const Texel&, uint16_t d) { return d; }},
        // The whole rectangle: the same as the plain draw.
        {"RectWhole",
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteRect(x, y, -5, -5, 99, 99, s, d, 77); },
         DrawModel(77)},
        {"ScaledSameSize",
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) {
             // A target of the sprite's own size maps each pixel to itself, so the plain draw's
             // model holds. This function takes y first and x near the end.
             ekDrawSpriteScaled(y, d, s, {s->width, s->height}, x, 255);
         },
         DrawModel(255)},
        {"ScaledSameSize128",
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) {
             ekDrawSpriteScaled(y, d, s, {s->width, s->height}, x, 128);
         },
         DrawModel(128)},
    };
}

// 6 x 4 sprite on an 8 x 6 buffer: inside, touching every edge, one past
// the right edge, clipped on each side and corner, wholly outside.
const Place kPlaces[] = {{1, 1}, {0, 0}, {2, 2}, {3, 2},  {-3, 0}, {-1, 1}, {4, 1},  {1, -2}, {1, 4}, {-2, -3},
                         {5, 4}, {-5, 2}, {7, 5}, {-6, 0}, {8, 0},  {0, -4}, {0, 6},  {-40, -40}};

// Builds the wanted picture on a copy of the backdrop: each sprite pixel that is not see-through
// and falls inside the buffer goes through the model once. The backdrop itself is not changed, so
// a result can serve as the backdrop of a further call.
Buffer Expected(const ekPixelBuffer* backdrop, const ekSprite* s, int px, int py, const Model& model) {
    Buffer want = Clone(backdrop);
    const std::vector<Texel> tex = Decode(s);
    for (int sy = 0; sy < s->height; ++sy)
        for (int sx = 0; sx < s->width; ++sx) {
            const Texel& t = tex[size_t(sy * s->width + sx)];
            const int x = px + sx, y = py + sy;
            if (t.kind && x >= 0 && y >= 0 && x < want->width && y < want->height)
                want->rows[y][x] = model(t, want->rows[y][x]);
        }
    return want;
}

// ASSERT_EQ leaves only this function, so a comparison reports its first wrong pixel and the
// calling test goes on with its next case.
void ExpectSame(const ekPixelBuffer* want, const ekPixelBuffer* got, const std::string& what) {
    for (int y = 0; y < want->height; ++y)
        for (int x = 0; x < want->width; ++x)
            ASSERT_EQ(want->rows[y][x], got->rows[y][x]) << what << " pixel " << x << "," << y;
}

TEST(SpriteDraw, EveryBlitterAtEveryPlacement) {
    ekSpritePtr s = MixedSprite();
    Buffer backdrop = Backdrop(8, 6);
    for (const BlitCase& c : Blitters())
        for (const Place& p : kPlaces) {
            // A fresh copy for each case, since blends depend on what lies below.
            Buffer got = Clone(backdrop.get());
            c.blit(p.x, p.y, s.get(), got.get());
            Buffer want = Expected(backdrop.get(), s.get(), p.x, p.y, c.model);
            ExpectSame(want.get(), got.get(), std::string(c.name) + " at " + std::to_string(p.x) + "," +
                                                  std::to_string(p.y));
        }
}

TEST(SpriteDraw, FastAndClippedFormsAgreeInside) {
    ekSpritePtr s = MixedSprite();
    Buffer backdrop = Backdrop(8, 6);
    using Pair = std::pair<Blit, Blit>;
    // The fast form comes first and the clipped one second; the refusal check below relies on that
    // order.
    const Pair pairs[] = {
        {[](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteOpaqueFast(d, s, y, x); },
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteOpaqueClipped(d, s, y, x); }},
        {[](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteFast(x, y, s, d, 90); },
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteClipped(x, y, s, d, 90); }},
        {[](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteAddFast(x, y, s, d); },
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteAddClipped(x, y, s, d); }},
        {[](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBrightFast(x, y, 9, s, d); },
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteBrightClipped(x, y, 9, s, d); }},
        {[](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteScaledFast(y, d, s, {6, 4}, x, 255); },
         [](int x, int y, const ekSprite* s, ekPixelBuffer* d) { ekDrawSpriteScaledClipped(y, d, s, {6, 4}, x, 255); }},
    };
    for (const Pair& p : pairs) {
        Buffer fast = Clone(backdrop.get()), clipped = Clone(backdrop.get());
        // At (2, 1) the 6 x 4 sprite ends exactly at the right edge of the 8 wide buffer, as far
        // right as it still fits.
        p.first(2, 1, s.get(), fast.get());
        p.second(2, 1, s.get(), clipped.get());
        ExpectSame(clipped.get(), fast.get(), "fast vs clipped");
        // A fast form handed a sprite that is not wholly inside draws nothing.
        Buffer refused = Clone(backdrop.get());
        // One column further right, the last sprite column falls outside.
        p.first(3, 1, s.get(), refused.get());
        ExpectSame(backdrop.get(), refused.get(), "fast form outside");
    }
}

TEST(SpriteDraw, NegativeXDrawsTheTailOfTheFirstRun) {
    const uint16_t p[] = {1, 2, 3, 4, 5};
    ekSpriteBuilder b(5, 1);
    b.Pixels(p, 5);
    b.EndRow();
    ekSpritePtr s = b.Finish();
    Buffer d = Backdrop(4, 1);
    // Kept from before the draw, to show that the run stops after its last pixel.
    const uint16_t untouched = d->rows[0][2];
    // Three of the five pixels are cut off, so the run must be entered at its fourth: 4 and 5 land
    // at columns 0 and 1.
    ekDrawSprite(-3, 0, s.get(), d.get(), 255);
    EXPECT_EQ(4, d->rows[0][0]);
    EXPECT_EQ(5, d->rows[0][1]);
    EXPECT_EQ(untouched, d->rows[0][2]);
}

TEST(SpriteDraw, AlphaByte255StillKeepsADestinationShare) {
    const uint16_t white[] = {0xFFFF, 0xFFFF};
    const uint8_t a[] = {255};
    ekSpriteBuilder b(2, 1);
    // Both pixels are white, the first in a copied run and the second with an alpha byte of 255,
    // so any difference comes from the kind of run. The second weighs 255 >> 3 = 31 of 32 and
    // gives 30, 61, 30 over black.
    b.Pixels(white, 1);
    b.AlphaPixels(white + 1, a, 1);
    b.EndRow();
    ekSpritePtr s = b.Finish();
    Buffer d(ekCreatePixelBuffer(2, 4, 1));
    d->rows[0][0] = d->rows[0][1] = 0;
    ekDrawSprite(0, 0, s.get(), d.get(), 255);
    EXPECT_EQ(0xFFFF, d->rows[0][0]);
    EXPECT_EQ(uint16_t(30 << 11 | 61 << 5 | 30), d->rows[0][1]);
}

// Rectangles of the sprite at several placements against the model
// restricted to the rectangle.
TEST(SpriteDraw, RectDrawsOnlyThePartInside) {
    ekSpritePtr s = MixedSprite();
    Buffer backdrop = Backdrop(8, 6);
    // Inside, over the left, top and bottom edges, the right part, the last row only, starting on
    // the right edge, right before left, past the right edge, and ending before the left edge.
    // From the fifth on, no pixel may be drawn.
    const ekRect rects[] = {{1, 1, 4, 3}, {-2, -1, 3, 9}, {2, 0, 6, 4}, {0, 3, 6, 4}, {6, 0, 9, 4}, {3, 3, 2, 4},
                            {7, 0, 9, 4}, {0, 0, -1, 4}};
    const Place places[] = {{0, 0}, {-2, 1}, {6, -1}, {3, 4}, {-9, 0}};
    // Recoloured straight (1), and through one memo (2) whose key changes
    // from draw to draw.
    const ekRecolorKey keys[] = {{90, 10, -20}, {-30, 0, 15}};
    // Lives across all the draws, so results kept for one key are still there when the next draw
    // brings another.
    ekRecolorMemo memo;
    int draws = 0;
    for (const ekRect& r : rects)
        for (const Place& p : places)
            for (int recolor = 0; recolor < 3; ++recolor) {
                // Draws through the memo alternate between the two keys, starting with keys[1];
                // colours left over from the other key would show as wrong pixels.
                const ekRecolorKey& key = keys[recolor == 2 ? ++draws % 2 : 0];
                Buffer got = Clone(backdrop.get());
                if (recolor)
                    ekDrawSpriteRectRecolor(p.x, p.y, r.left, r.top, r.right, r.bottom, s.get(), got.get(), key, 0, 100,
                                            recolor == 2 ? &memo : nullptr);
                else
                    ekDrawSpriteRect(p.x, p.y, r.left, r.top, r.right, r.bottom, s.get(), got.get(), 100);
                Buffer want = Clone(backdrop.get());
                const std::vector<Texel> tex = Decode(s.get());
                const bool drawn = r.left <= s->width && r.top <= s->height && r.right >= 0 && r.bottom >= 0;
                for (int sy = std::max(r.top, 0); drawn && sy < std::min(r.bottom, s->height); ++sy)
                    for (int sx = std::max(r.left, 0); sx < std::min(r.right, s->width); ++sx) {
                        Texel t = tex[size_t(sy * s->width + sx)];
                        // The clipped rectangle's corner lands on p: for a left of -2, source
                        // column 0 is drawn at p.x and not at p.x + 2.
                        const int x = p.x + sx - std::max(r.left, 0), y = p.y + sy - std::max(r.top, 0);
                        // 8 and 6 are the backdrop's size; change them together.
                        if (!t.kind || x < 0 || y < 0 || x >= 8 || y >= 6) continue;
                        uint16_t& d = want->rows[y][x];
                        if (!recolor) {
                            d = DrawModel(100)(t, d);
                            continue;
                        }
                        // The colour is turned first and blended after, so the destination's own
                        // colour is never turned. Mode 0 applies to every hue.
                        const uint16_t c = ekRecolorPixel565(t.colour, key, 0);
                        // Copied pixels take the draw's alpha of 100, others their share of it:
                        // 200 gives 200 * 100 / 256 = 78. ekBlendPixel565 is given this byte
                        // unshifted, unlike ekBlend565 in DrawModel.
                        const int a = t.kind == 2 ? 100 : (t.alpha * 100) / 256;
                        ekBlendPixel565(&c, &d, a);
                    }
                ExpectSame(want.get(), got.get(),
                           "rect " + std::to_string(r.left) + "," + std::to_string(r.top) + " at " +
                               std::to_string(p.x) + "," + std::to_string(p.y) + (recolor ? " recoloured" : ""));
            }
}

// Integer enlargement maps every target pixel to source pixel (x / k, y / k),
// in the unclipped and the clipped form.
TEST(SpriteDraw, ScaledEnlargesByNearestPixel) {
    ekSpritePtr s = MixedSprite();
    const std::vector<Texel> tex = Decode(s.get());
    // On the 16 x 12 buffer the 12 x 8 target is wholly inside at (1, 2), cut at the left and top
    // at (-3, -1), and cut at the right and bottom at (10, 6).
    const Place places[] = {{1, 2}, {-3, -1}, {10, 6}};
    for (const Place& p : places) {
        Buffer backdrop = Backdrop(16, 12);
        Buffer got = Clone(backdrop.get());
        ekDrawSpriteScaled(p.y, got.get(), s.get(), {12, 8}, p.x, 255);
        Buffer want = Clone(backdrop.get());
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 12; ++tx) {
                // Each source pixel fills a 2 x 2 block, and 6 is the sprite's width: target (5,
                // 3) reads source (2, 1), index 8.
                const Texel& t = tex[size_t((ty / 2) * 6 + tx / 2)];
                const int x = p.x + tx, y = p.y + ty;
                if (t.kind && x >= 0 && y >= 0 && x < 16 && y < 12) want->rows[y][x] = DrawModel(255)(t, want->rows[y][x]);
            }
        ExpectSame(want.get(), got.get(), "scaled at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
}

TEST(SpriteDraw, ScaledRefusesOutOfRangeSizes) {
    ekSpritePtr s = MixedSprite();
    Buffer backdrop = Backdrop(8, 6);
    const ekSize sizes[] = {{0, 4}, {6, 0}, {-6, 4}, {38, 4}};  // 38: ratio 6/38 below 255/1600
    for (const ekSize& z : sizes) {
        Buffer got = Clone(backdrop.get());
        ekDrawSpriteScaled(-1, got.get(), s.get(), z, -1, 255);
        ExpectSame(backdrop.get(), got.get(), "size " + std::to_string(z.width));
    }
    // The buffer is wider than the target, so the target lies wholly inside and only its width of
    // 1600 can be the reason for drawing nothing.
    Buffer wide = Backdrop(1700, 2), wideCopy = Clone(wide.get());
    ekDrawSpriteScaledFast(0, wide.get(), s.get(), {1600, 2}, 0, 255);
    ExpectSame(wideCopy.get(), wide.get(), "1600 wide");

    // Both forms refuse a 1600-wide target or sprite; the clipped one used
    // to build its column map from the huge ratio of a very wide sprite.
    ekSpritePtr broad = SolidSprite(40000, 1, 0x1234), edge = SolidSprite(1599, 1, 0x1234);
    // 1599 is the widest sprite still drawn. At x = -1 the target is cut at the left edge, at x =
    // 1 it lies inside.
    struct Case {
        const ekSprite* sprite;
        ekSize size;
        int x;
        bool drawn;
    } cases[] = {
        {broad.get(), {4, 1}, -1, false}, {broad.get(), {4, 1}, 1, false}, {s.get(), {1600, 2}, -5, false},
        {edge.get(), {4, 1}, -1, true},   {edge.get(), {4, 1}, 1, true},
    };
    for (const Case& c : cases) {
        Buffer got = Clone(backdrop.get());
        ekDrawSpriteScaled(0, got.get(), c.sprite, c.size, c.x, 255);
        // Draws onto the same buffer as the call above, so a refused case needs both calls to
        // leave the pixel alone.
        ekDrawSpriteScaledClipped(0, got.get(), c.sprite, c.size, c.x, 255);
        // Column 2 lies inside the target at each x of the table: columns -1 to 2, 1 to 4, and -5
        // to 1594.
        EXPECT_EQ(c.drawn, got->rows[0][2] == 0x1234) << c.sprite->width << " wide to " << c.size.width << " at " << c.x;
    }
}

TEST(SpriteDraw, AlongLineStampsOneStepApart) {
    const uint16_t dot[] = {0xFFFF};
    ekSpriteBuilder b(1, 1);
    b.Pixels(dot, 1);
    b.EndRow();
    ekSpritePtr s = b.Finish();
    // The start point gets no stamp; the first lies one step on. From (0, 0) to (6, 8) the length
    // is 10, so a step of 5 gives (3, 4) and (6, 8). A line of no length and a step of 0 draw
    // nothing. In the last case 1e30 / 1e-30 is more than a float can hold, and the call must
    // still return without drawing.
    struct {
        ekPointF from, to;
        float step;
        std::vector<Place> stamps;
    } cases[] = {
        {{0, 0}, {10, 0}, 5, {{5, 0}, {10, 0}}},
        {{2, 9}, {2, 1}, 4, {{2, 5}, {2, 1}}},
        {{0, 0}, {6, 8}, 5, {{3, 4}, {6, 8}}},
        {{3, 3}, {3, 3}, 1, {}},
        {{0, 0}, {10, 0}, 0, {}},
        {{0, 0}, {1e30f, 0}, 1e-30f, {}},
    };
    for (auto& c : cases) {
        Buffer d(ekCreatePixelBuffer(12, 24, 12));
        ekClearPixelBuffer(d.get());
        ekDrawSpriteAlongLine(c.from, c.to, c.step, s.get(), d.get(), 255);
        Buffer want(ekCreatePixelBuffer(12, 24, 12));
        ekClearPixelBuffer(want.get());
        // The sprite is a single white pixel, so each stamp marks exactly one place.
        for (const Place& p : c.stamps) want->rows[p.y][p.x] = 0xFFFF;
        ExpectSame(want.get(), d.get(), "line to " + std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    }
}

// Stamps that cross each edge of the buffer are clipped like single draws;
// later stamps blend over earlier ones.
TEST(SpriteDraw, AlongLineClipsEveryStamp) {
    ekSpritePtr s = MixedSprite();
    // Some stamps miss the buffer altogether: at x = -6 the 6 wide sprite covers columns -6 to -1,
    // and x = 9 is past the last column. They must not end the walk, as later stamps after the
    // first ones do show.
    struct {
        ekPointF from, to;
        float step;
        std::vector<Place> stamps;
    } cases[] = {
        {{-9, 1}, {9, 1}, 3, {{-6, 1}, {-3, 1}, {0, 1}, {3, 1}, {6, 1}, {9, 1}}},
        {{1, -10}, {1, 8}, 3, {{1, -7}, {1, -4}, {1, -1}, {1, 2}, {1, 5}, {1, 8}}},
    };
    Buffer backdrop = Backdrop(8, 6);
    for (auto& c : cases) {
        Buffer got = Clone(backdrop.get());
        ekDrawSpriteAlongLine(c.from, c.to, c.step, s.get(), got.get(), 128);
        Buffer want = Clone(backdrop.get());
        // Each stamp is drawn over the result of the one before. The stamps are 3 apart and the
        // sprite is 6 x 4, so neighbours overlap and the order matters at alpha 128. The old
        // buffer is freed only once the new one has been returned, so passing want.get() here is
        // fine.
        for (const Place& p : c.stamps) want = Expected(want.get(), s.get(), p.x, p.y, DrawModel(128));
        ExpectSame(want.get(), got.get(), "line from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y));
    }
}

}  // namespace
