// The cover pass: the mask's ranges across word ends and frame edges, the
// sprite rows it reads, and a pile of overlapping sprites drawn back to
// front with the covered ones and rows left out, against drawing them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/ekCoverMask.h"
#include "engine/raster/ekSpriteDraw.h"
#include "tests/engine/SpriteFixture.h"

namespace {

TEST(CoverMask, RangesAcrossWordsAndEdges) {
    ekCoverMask m;
    m.Reset(200, 3);
    m.Cover(1, 60, 130);  // three words
    m.Cover(2, -5, 3);    // cut at the left
    m.Cover(2, 198, 260);  // cut at the right
    struct Case {
        int y, x0, x1;
        bool covered;
    };
    const Case cases[] = {
        {1, 60, 130, true}, {1, 64, 128, true}, {1, 59, 70, false}, {1, 120, 131, false}, {1, 63, 65, true},
        {0, 0, 1, false},   {2, -9, 3, true},   {2, 0, 4, false},   {2, 198, 999, true}, {2, 197, 200, false},
        {-1, 0, 200, true}, {3, 0, 200, true},  {0, 50, 50, true},  {0, 220, 300, true}, {1, 129, 131, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.covered, m.Covered(c.y, c.x0, c.x1)) << c.y << ": " << c.x0 << ".." << c.x1;
    m.Reset(200, 3);
    EXPECT_FALSE(m.Covered(1, 60, 130));
}

// The rows' extents and longest copied runs, read from the decoded pixels.
TEST(CoverMask, SpriteRowsFollowTheRuns) {
    ekSpritePtr s = MixedSprite();
    ekSpriteCover cover;
    ASSERT_TRUE(ekBuildSpriteCover(s.get(), &cover));
    ASSERT_EQ(size_t(s->height), cover.rows.size());
    const std::vector<Texel> tex = Decode(s.get());
    for (int y = 0; y < s->height; ++y) {
        int first = s->width, end = 0, best = 0, bestFirst = 0, run = 0;
        for (int x = 0; x < s->width; ++x) {
            const Texel& t = tex[size_t(y * s->width + x)];
            if (t.kind) first = std::min(first, x), end = x + 1;
            run = t.kind == 2 ? run + 1 : 0;
            if (run > best) best = run, bestFirst = x + 1 - run;
        }
        const ekSpriteCover::Row& r = cover.rows[size_t(y)];
        EXPECT_EQ(first < end ? first : 0, r.first) << "row " << y;
        EXPECT_EQ(end, r.end) << "row " << y;
        EXPECT_EQ(best, r.coreEnd - r.coreFirst) << "row " << y;
        if (best) {
            EXPECT_EQ(bestFirst, r.coreFirst) << "row " << y;
        }
    }
}

// A row table entry that does not follow the row before: no cover, so the
// sprite is always drawn whole.
TEST(CoverMask, RowsOutOfTurnGiveNoCover) {
    ekSpritePtr s = SolidSprite(5, 3, 0x1234);
    s->SetRowOffset(ekSprite::kColourPlane, 2, s->RowOffset(ekSprite::kColourPlane, 1));
    ekSpriteCover cover;
    EXPECT_FALSE(ekBuildSpriteCover(s.get(), &cover));
    EXPECT_TRUE(cover.rows.empty());
    EXPECT_FALSE(ekBuildSpriteCover(nullptr, &cover));
}

// Sprites of copied, blended and see-through pixels piled at overlapping
// places, some past the frame's edges: drawn twice over each, front to
// back, against the cover pass leaving out what later ones hide.
TEST(CoverMask, LeavingOutCoveredDrawsKeepsThePixels) {
    std::vector<ekSpritePtr> kinds;
    kinds.push_back(SolidSprite(9, 7, 0x7BEF));
    kinds.push_back(MixedSprite());
    kinds.push_back(SolidSprite(20, 3, 0xF81F));
    kinds.push_back(SolidSprite(3, 12, 0x07FF));
    std::vector<ekSpriteCover> covers(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) ASSERT_TRUE(ekBuildSpriteCover(kinds[k].get(), &covers[k]));
    struct Item {
        size_t kind;
        int x, y;
    };
    std::vector<Item> pile;
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pile.push_back({(seed >> 4) % kinds.size(), int((seed >> 9) % 46) - 8, int((seed >> 17) % 34) - 6});
    }
    Buffer backdrop = Backdrop(40, 30);
    Buffer all = Clone(backdrop.get()), culled = Clone(backdrop.get());
    for (const Item& it : pile) ekDrawSpriteTwice(it.x, it.y, kinds[it.kind].get(), all.get());
    ekCoverMask mask;
    mask.Reset(culled->width, culled->height);
    std::vector<std::pair<int, int>> rows(pile.size(), {0, 0});
    int left = 0;
    for (size_t i = pile.size(); i-- > 0;) {
        const Item& it = pile[i];
        if (ekCoverBySprite(covers[it.kind], it.x, it.y, &mask, &rows[i].first, &rows[i].second)) ++left;
    }
    EXPECT_LT(left, 150) << "most of the pile lies under later sprites";
    for (size_t i = 0; i < pile.size(); ++i)
        ekDrawSpriteTwiceRows(pile[i].x, pile[i].y, rows[i].first, rows[i].second, kinds[pile[i].kind].get(),
                              culled.get());
    for (int y = 0; y < all->height; ++y)
        for (int x = 0; x < all->width; ++x) ASSERT_EQ(all->rows[y][x], culled->rows[y][x]) << x << "," << y;
}

}  // namespace
