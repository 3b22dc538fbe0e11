// The sprite block: sizes, copies, validation, the run rules and hit tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/SpriteFixture.h"

namespace {

// MixedSprite with a third and fourth plane of 3 and 5 bytes.
ekSpritePtr FourPlanes() {
    const uint16_t p[] = {0x1111, 0x2222, 0x3333};
    const uint8_t a[] = {40, 80};
    // Row 0 takes 12 colour bytes: a 2-byte head, one pixel, a second head, two pixels and the end
    // head. Row 1 takes 10: a skip head, a pixel head, two pixels and the end head. The validation
    // cases damage the sprite at offsets that follow from this layout.
    ekSpriteBuilder b(3, 2);
    b.Pixels(p, 1);
    b.AlphaPixels(p + 1, a, 2);
    b.EndRow();
    b.Skip(1);
    b.Pixels(p, 2);
    b.EndRow();
    // Planes count from 0 here, so index 2 fills the plane3 fields and index 3 the plane4 fields.
    // Each gets bytes in one row only.
    b.ExtraRow(2, 0, {1, 2, 3});
    b.ExtraRow(3, 1, {4, 5, 6, 7, 8});
    return b.Finish();
}

// Adds the 52-byte header, four tables of one 4-byte offset per row, and the plane sizes. It
// ignores the flags, so it still gives the full size after a test has cleared some of them.
size_t BuiltSize(const ekSprite* s) {
    return 52 + 4 * size_t(s->height) * 4 + s->colourSize + s->alphaSize + s->plane3Size + s->plane4Size;
}

TEST(Sprite, SizesFollowTheFlaggedPlanes) {
    ekSpritePtr s = FourPlanes();
    EXPECT_EQ(kSpriteTag, s->tag);
    EXPECT_EQ(0xF0u, s->flags);
    EXPECT_EQ(52u, s->colourRows);
    EXPECT_EQ(3u, s->plane3Size);
    EXPECT_EQ(BuiltSize(s.get()), ekSprite::GetSize(s.get()));
    EXPECT_EQ(52 + 8 + s->colourSize, ekSprite::GetColorPlaneSize(s.get()));
    // Dropping one flag takes away that plane's table, 2 rows of 4 bytes, and its 5 data bytes.
    // The size fields themselves stay as they were.
    s->flags &= ~uint32_t(kSpritePlane4);
    EXPECT_EQ(BuiltSize(s.get()) - 8 - 5, ekSprite::GetSize(s.get()));
    s->flags = 0;
    EXPECT_EQ(52u, ekSprite::GetColorPlaneSize(s.get()));
    EXPECT_EQ(0u, ekSprite::GetSize(nullptr));
    // A fresh sprite is needed because s has lost its flags by now, while BuiltSize still counts
    // all four planes of s.
    EXPECT_TRUE(ekSprite::Validate(FourPlanes().get(), BuiltSize(s.get())));
}

// Takes row 0 as the start of the plane, so it suits only sprites whose first row entry points at
// the first byte.
std::vector<uint8_t> PlaneBytes(const ekSprite* s, int plane) {
    const uint8_t* first = s->Row(plane, 0);
    return std::vector<uint8_t>(first, first + s->PlaneSize(plane));
}

TEST(Sprite, CopyRebasesEveryPlane) {
    ekSpritePtr src = FourPlanes();
    // The 16 spare bytes show that a target larger than needed is accepted.
    const size_t size = ekSprite::GetSize(src.get()) + 16;
    std::vector<uint8_t> block(size + 8, 0xEE);
    void* target = block.data() + 4;  // any 4-byte-aligned place
    // CopyTo compares the target's height and reserved field with the source, so the header has to
    // be in place first. The source tag is changed only afterwards, so an old tag in the target
    // could only come from the copy.
    std::memcpy(target, src.get(), 52);
    src->tag = 0x10000002;  // a file's older tag is not carried over
    ASSERT_EQ(1, ekSprite::CopyTo(target, src.get(), size));
    const ekSprite* t = static_cast<const ekSprite*>(target);
    EXPECT_EQ(kSpriteTag, t->tag);
    for (int p = 0; p < ekSprite::kPlaneCount; ++p) {
        EXPECT_EQ(PlaneBytes(src.get(), p), PlaneBytes(t, p)) << p;
        // Offsets are compared relative to row 0, since a plane may start elsewhere in the target
        // while the spacing of its rows must stay the same.
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(src->RowOffset(p, r) - src->RowOffset(p, 0), t->RowOffset(p, r) - t->RowOffset(p, 0));
    }
    EXPECT_TRUE(ekSprite::Validate(t, size));
    EXPECT_EQ(0xEE, block[size + 4]);  // nothing past the block

    // The target must already hold the source's height and reserved field,
    // and the copy must fit.
    struct {
        const char* name;
        std::function<void(ekSprite*)> prepare;
        size_t size;
    } refused[] = {{"height", [](ekSprite* h) { h->height = 3; }, size},
                   {"reserved", [](ekSprite* h) { h->reserved = 1; }, size},
                   {"too small", [](ekSprite*) {}, ekSprite::GetSize(src.get()) - 1},
                   {"size 0", [](ekSprite*) {}, 0}};
    for (auto& c : refused) {
        std::vector<uint8_t> other(size, 0);
        // With a matching header in place, each case differs from a good copy in just the one
        // thing it names.
        std::memcpy(other.data(), src.get(), 52);
        c.prepare(reinterpret_cast<ekSprite*>(other.data()));
        // Taken after prepare, so the comparison shows that a refused copy writes nothing at all,
        // not even part of the header.
        const std::vector<uint8_t> before = other;
        EXPECT_EQ(0, ekSprite::CopyTo(other.data(), src.get(), c.size)) << c.name;
        EXPECT_EQ(before, other) << c.name;
    }
    EXPECT_EQ(0, ekSprite::CopyTo(nullptr, src.get(), size));
}

TEST(Sprite, CopyColorPlaneDropsTheOthers) {
    ekSpritePtr src = FourPlanes();
    const size_t size = ekSprite::GetColorPlaneSize(src.get());
    std::vector<uint8_t> block(size, 0xCC);
    // The copied header still names all four planes, so the zero fields checked below must have
    // been cleared by the copy.
    std::memcpy(block.data(), src.get(), 52);
    // Source comes first here, while CopyTo takes the target first.
    ASSERT_EQ(1, ekSprite::CopyColorPlaneTo(src.get(), block.data(), size));
    const ekSprite* t = reinterpret_cast<const ekSprite*>(block.data());
    EXPECT_EQ(uint32_t(kSpriteColour), t->flags);
    EXPECT_EQ(0u, t->alphaSize + t->alphaRows + t->plane3Rows + t->plane4Size);
    EXPECT_EQ(52u, t->colourRows);
    EXPECT_EQ(PlaneBytes(src.get(), 0), PlaneBytes(t, 0));
    EXPECT_TRUE(ekSprite::Validate(t, size));
    // Its op-4 runs are drawn by the opaque blitter only.
    Buffer want = Backdrop(3, 2), got = Clone(want.get());
    ekDrawSpriteOpaque(want.get(), src.get(), 0, 0);
    ekDrawSpriteOpaque(got.get(), t, 0, 0);
    // Row 0 is enough, as it holds the op-4 run, at x 1 and 2.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(want->rows[0][x], got->rows[0][x]);
    EXPECT_EQ(0, ekSprite::CopyColorPlaneTo(src.get(), block.data(), size - 1));
}

// Faults a loader must catch before anything trusts the block.
TEST(Sprite, ValidateRefusesBlocksThatDoNotHoldTheirPlanes) {
    ekSpritePtr good = FourPlanes();
    const size_t size = ekSprite::GetSize(good.get());
    ASSERT_TRUE(ekSprite::Validate(good.get(), size));
    struct {
        const char* name;
        std::function<void(ekSprite*)> damage;
        size_t size;
    } cases[] = {
        {"short block", [](ekSprite*) {}, size - 1},
        {"no header", [](ekSprite*) {}, 51},
        {"negative height", [](ekSprite* s) { s->height = -1; }, size},
        {"table past the block", [&](ekSprite* s) { s->plane4Rows = uint32_t(size - 4); }, size},
        {"table inside the header", [](ekSprite* s) { s->alphaRows = 8; }, size},
        {"table without its flag", [](ekSprite* s) { s->flags &= ~uint32_t(kSpriteAlpha); }, size},
        {"plane past the block", [](ekSprite* s) { s->plane3Size += 100; }, size},
        {"sizes past the block without rows",
         [](ekSprite* s) {
             // With no rows there are no offsets or runs to check, so the oversized plane itself
             // has to be noticed.
             s->height = 0;
             s->alphaSize = 0xFFFFFF00u;
         },
         size},
        {"row outside its plane", [](ekSprite* s) { s->SetRowOffset(0, 1, s->RowOffset(0, 0) + s->colourSize + 2); },
         size},
        {"plane over the tables", [](ekSprite* s) { s->SetRowOffset(2, 0, 60); }, size},
        {"run past the plane", [](ekSprite* s) { s->colourSize -= 4; }, size},
        {"alpha past the plane", [](ekSprite* s) { s->alphaSize = 1; }, size},
        {"row without op 8", [](ekSprite* s) { s->Block()[s->RowOffset(0, 1) + 2 + 2 + 4] = 2; }, size},
        {"rows out of order", [](ekSprite* s) { s->SetRowOffset(0, 1, s->RowOffset(0, 0) + 2); }, size},
    };
    for (auto& c : cases) {
        // Each case damages a new sprite, so faults do not add up and a refusal belongs to the
        // named one.
        ekSpritePtr s = FourPlanes();
        c.damage(s.get());
        EXPECT_FALSE(ekSprite::Validate(s.get(), c.size)) << c.name;
    }
    EXPECT_FALSE(ekSprite::Validate(nullptr, size));
}

// Bad runs are drawn clipped to the frame, bad rows are passed over, and
// nothing is read past the plane ends.
TEST(Sprite, BlittersClipBadRunsToTheFrame) {
    uint16_t long_run[12];
    for (int i = 0; i < 12; ++i) long_run[i] = uint16_t(0x1000 + i);
    ekSpriteBuilder b(4, 2);
    b.Pixels(long_run, 10);  // wider than the frame
    b.EndRow();
    b.Skip(200);  // a skip far past the frame, then pixels
    b.Pixels(long_run, 2);
    b.EndRow();
    ekSpritePtr s = b.Finish();
    // Validation accepts runs wider than the frame: it guards the memory of the block, and the
    // blitters do the clipping.
    ASSERT_TRUE(ekSprite::Validate(s.get(), ekSprite::GetSize(s.get())));
    const Place places[] = {{0, 0}, {2, 1}, {-1, 0}};
    for (const Place& p : places) {
        for (int scaled = 0; scaled < 2; ++scaled) {
            Buffer backdrop = Backdrop(10, 4), d = Clone(backdrop.get());
            // Scaling to the sprite's own 4 by 2 size at alpha 255 must give the plain draw's
            // pixels. Mind the argument order: y comes first and x near the end.
            if (scaled)
                ekDrawSpriteScaled(p.y, d.get(), s.get(), {4, 2}, p.x, 255);
            else
                ekDrawSprite(p.x, p.y, s.get(), d.get(), 255);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 10; ++x) {
                    const int sx = x - p.x, sy = y - p.y;
                    const bool run = sy == 0 && sx >= 0 && sx < 4;
                    EXPECT_EQ(run ? long_run[sx] : backdrop->rows[y][x], d->rows[y][x])
                        << (scaled ? "scaled " : "") << p.x << "," << p.y << " pixel " << x << "," << y;
                }
        }
    }
    // A plane cut short mid-run: the run is not drawn, nothing beyond is read.
    const uint32_t colourSize = s->colourSize;
    // Leaves the head and 4 of the 10 pixels. That would fill the frame, yet the incomplete run
    // must be left out entirely.
    s->colourSize = 2 + 8;
    Buffer d = Backdrop(4, 2), before = Clone(d.get());
    ekDrawSprite(0, 0, s.get(), d.get(), 255);
    ekDrawSprite(0, -1, s.get(), d.get(), 255);
    EXPECT_EQ(before->rows[0][0], d->rows[0][0]);
    // A row table entry outside the plane: that row is passed over.
    s->colourSize = colourSize;
    s->SetRowOffset(0, 1, 0xFFFFFF00u);
    ekDrawSpriteClipped(0, 0, s.get(), d.get(), 255);
    EXPECT_EQ(before->rows[1][0], d->rows[1][0]);
}

TEST(Sprite, UnknownOpEndsTheDraw) {
    const uint16_t p[] = {0xAAAA, 0xBBBB, 0xCCCC};
    ekSpriteBuilder b(2, 3);
    b.Pixels(p, 1);
    b.EndRow();
    // Op 5 has no meaning to the blitters. The pixel after it would land at x 0 if the op were
    // merely ignored.
    b.Head(5, 0);
    b.Pixels(p + 1, 1);
    b.EndRow();
    b.Pixels(p + 1, 2);
    b.EndRow();
    ekSpritePtr s = b.Finish();
    for (int clipped = 0; clipped < 2; ++clipped) {
        Buffer d = Backdrop(2, 3), before = Clone(d.get());
        if (clipped)
            ekDrawSpriteClipped(0, 0, s.get(), d.get(), 255);
        else
            ekDrawSpriteFast(0, 0, s.get(), d.get(), 255);
        EXPECT_EQ(0xAAAA, d->rows[0][0]);
        EXPECT_EQ(before->rows[1][0], d->rows[1][0]);
        // Row 2 is well formed, so its absence shows that the whole draw stops, unlike a bad row
        // offset, which costs only its own row.
        EXPECT_EQ(before->rows[2][0], d->rows[2][0]);
    }
}

TEST(Sprite, HitTestAnswersForPixelRunsOnly) {
    ekSpritePtr s = MixedSprite();
    struct {
        int x, y, hit;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 0, 1} /* alpha 0 */, {5, 0, 1}, {0, 1, 1}, {1, 2, 0} /* op 3 */,
                 {2, 2, 1}, {5, 2, 0}, {3, 3, 0} /* past the row's runs */, {-1, 0, 0}, {6, 0, 0}, {0, 4, 0}};
    // A hit depends on the kind of run, not on opacity, so a pixel with alpha 0 still counts.
    // Points beyond each edge give 0.
    for (auto& c : cases) EXPECT_EQ(c.hit, ekSpriteHitTest(s.get(), c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(0, ekSpriteHitTest(nullptr, 0, 0));
}

TEST(Sprite, RecolorSpriteChangesOnlyPixels) {
    ekSpritePtr s = MixedSprite();
    // Recolouring works in place, so the decoded pixels and alpha bytes are saved first.
    const std::vector<Texel> before = Decode(s.get());
    const std::vector<uint8_t> alpha = PlaneBytes(s.get(), 1);
    const ekRecolorKey key{120, 0, 0};
    ekRecolorSprite(s.get(), key, 0);
    const std::vector<Texel> after = Decode(s.get());
    for (size_t i = 0; i < before.size(); ++i) {
        // Equal kinds show that the runs kept their places; kind 0 has no pixel whose colour could
        // be compared.
        EXPECT_EQ(before[i].kind, after[i].kind);
        if (before[i].kind) {
            EXPECT_EQ(ekRecolorPixel565(before[i].colour, key, 0), after[i].colour) << i;
        }
    }
    EXPECT_EQ(alpha, PlaneBytes(s.get(), 1));
}

}  // namespace
