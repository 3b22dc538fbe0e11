#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/TileFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

using mapdata::TileRecord;

namespace {

const uint16_t kBack = 0x0842;

// Pixel (x, y) of tiled entry e: every pixel of every entry differs.
uint16_t TiledPixel(int e, int x, int y) { return uint16_t(0x1000 * (e + 1) | y << 4 | x); }

Buffer TiledEntry(int e) {
    Buffer b(ekCreatePixelBuffer(4, 8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b->rows[y][x] = TiledPixel(e, x, y);
    return b;
}

class TileImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, image.GetPool()->Create(1 << 20)); }

    // Layer 0 of 3 entries over a 4 x 3 grid (16 x 12 pixels); cell (c, r)
    // shows entry (c + r) % 3, with an unused high byte in one cell, and
    // two cells that show nothing.
    void BuildTiled() {
        ASSERT_EQ(1, image.BuildTiledData(7, 3));
        for (int e = 0; e < 3; ++e) ASSERT_EQ(1, image.SetTiledImage(TiledEntry(e).get(), e));
        ASSERT_EQ(1, image.CreateLayerBuffers(4, 3));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) image.SetCell(0, c, r, uint16_t((c + r) % 3));
        image.SetCell(0, 1, 0, 0x0701);
        image.SetCell(0, 2, 2, 5);  // entry beyond the count
        image.SetCell(0, 3, 2, kTileEmptyCell);
    }

    // What map pixel (mx, my) of the tiled layer shows, or kBack.
    uint16_t Expected(int mx, int my) const {
        if (mx < 0 || my < 0 || mx >= 16 || my >= 12) return kBack;
        const int e = image.GetCell(0, mx / 4, my / 4) & 0xFF;
        return e < 3 ? TiledPixel(e, mx % 4, my % 4) : kBack;
    }

    TileSizeGuard size;
    ekTileImage image;
};

TEST_F(TileImageTest, TiledLayerDrawsFromTheCameraOriginClippedOnAllSides) {
    BuildTiled();
    struct Case {
        int x, y, w, h;
    } cases[] = {
        {0, 0, 16, 12},   // the whole map
        {-3, -2, 20, 16}, // column and row 0 shifted right and down
        {13, 0, 6, 6},    // column 3 drawn at x = -1
        {5, 6, 6, 5},     // tiles cut on every side of a small target
        {10, 7, 9, 9},    // past the map's right and bottom
        {-20, 0, 8, 8},   // wholly left of the map
        {16, 12, 8, 8},   // wholly past it
    };
    for (const Case& c : cases) {
        Buffer dst = Filled(c.w, c.h, kBack);
        image.DrawLayer(c.x, c.y, 0, dst.get());
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(Expected(c.x + x, c.y + y), dst->rows[y][x])
                    << "origin " << c.x << "," << c.y << " pixel " << x << "," << y;
    }
}

// Whether the ground alone paints a view: what lets a frame go uncleared.
// Where it says so, the drawing leaves no pixel of the background.
TEST_F(TileImageTest, TiledLayerCoversAViewOnlyWhereEveryCellShowsAWholeTile) {
    BuildTiled();
    struct Case {
        int x, y, w, h;
        bool covered;
        const char* what;
    } cases[] = {
        {0, 0, 16, 8, true, "the two full rows"},
        {1, 1, 7, 7, true, "tiles cut on every side"},
        {9, 5, 3, 3, true, "inside one tile"},
        {0, 4, 8, 8, true, "the bottom row's shown cells"},
        {0, 0, 16, 12, false, "the bottom row's empty cells"},
        {8, 8, 4, 4, false, "one cell past the entries"},
        {-1, 0, 4, 4, false, "left of the map"},
        {0, -1, 4, 4, false, "above the map"},
        {13, 0, 4, 4, false, "past the right edge"},
        {0, 5, 8, 8, false, "past the bottom edge"},
        {0, 0, 0, 4, false, "an empty view"},
    };
    auto check = [&](const char* when) {
        for (const Case& c : cases) {
            const bool covered = image.CoversView(c.x, c.y, c.w, c.h);
            EXPECT_EQ(c.covered, covered) << when << ": " << c.what;
            if (!covered)
                continue;
            Buffer dst = Filled(c.w, c.h, kBack);
            image.DrawLayer(c.x, c.y, 0, dst.get());
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    ASSERT_NE(kBack, dst->rows[y][x]) << when << ": " << c.what << " pixel " << x << "," << y;
        }
    };
    check("whole tiles");
    // Entry 1 (cells (0, 1), (1, 0), (2, 2)) as a picture narrower than a tile.
    Buffer narrow = Filled(2, 4, 0x1234);
    ASSERT_EQ(1, image.SetTiledImage(narrow.get(), 1));
    for (Case& c : cases)
        c.covered = c.covered && std::string(c.what) == "inside one tile";
    check("a narrow tile");
    EXPECT_FALSE(ekTileImage().CoversView(0, 0, 4, 4)) << "no ground";
}

// A tile size other than the header's is what the drawing steps by.
TEST_F(TileImageTest, DrawingStepsByTheTileSizeInForce) {
    BuildTiled();
    TileSizeGuard wide(8, 4);
    Buffer dst = Filled(16, 4, kBack);
    image.DrawLayer(0, 0, 0, dst.get());
    EXPECT_EQ(TiledPixel(0, 3, 0), dst->rows[0][3]);
    EXPECT_EQ(kBack, dst->rows[0][4]);  // the 4-pixel image leaves a gap
    EXPECT_EQ(TiledPixel(1, 0, 0), dst->rows[0][8]);
}

// 32 frames: pieces 0..13 in 0x0100 x (piece + 1), piece 14 of entry v in
// 0xF000 | v. Piece 13 has a hole and an alpha pixel.
class CarvedLayerTest : public TileImageTest {
protected:
    static uint16_t PieceColour(int p) { return uint16_t(0x0100 * (p + 1)); }
    static uint16_t VariantColour(int v) { return uint16_t(0xF000 | v); }

    ekSpritePtr HolePiece() {
        const uint16_t c = PieceColour(13), a = 0x07FF;
        const uint8_t half = 128;
        ekSpriteBuilder b(4, 4);
        for (int y = 0; y < 4; ++y) {
            b.Pixels(&c, 1);
            b.Skip(2);
            if (y == 0)
                b.AlphaPixels(&a, &half, 1);
            else
                b.Pixels(&c, 1);
            b.EndRow();
        }
        return b.Finish();
    }

    std::string WriteRecord(int frames) {
        TileRecord r;
        for (int f = 0; f < frames; ++f) {
            ekSpritePtr s = f == 13 ? HolePiece()
                                    : SolidSprite(4, 4, f < 14 ? PieceColour(f) : VariantColour(f - 14));
            r.frames.push_back(mapdata::CarvedFrame(s.get()));
        }
        const std::string path = dir.file("carved.tad");
        EXPECT_TRUE(mapdata::WriteTileFile(path, mapdata::kCarvedTag, 4, 4, {TileRecord{}, r}));
        return path;
    }

    void Load(int frames) {
        ekTileFile f;
        ASSERT_EQ(1, f.Open(WriteRecord(frames).c_str()));
        ekFrameSlots* slots = f.LoadTile(1, nullptr);
        ASSERT_NE(nullptr, slots);
        ASSERT_EQ(1, image.BuildCarvedData(2, 1, 18));
        StoreCarved(image, 2, slots);
    }

    ektest::TempDir dir{true};
};

TEST_F(CarvedLayerTest, ThirtyTwoFramesShareFourteenPiecesAcrossEighteenVariants) {
    Load(32);
    for (int v = 0; v < 18; ++v) {
        for (int p = 0; p < kTileSharedPieces; ++p)
            ASSERT_EQ(image.GetCarvedImage(2, 0, p), image.GetCarvedImage(2, v, p)) << v << "/" << p;
        ASSERT_NE(nullptr, image.GetCarvedImage(2, v, 14));
        if (v) {
            EXPECT_NE(image.GetCarvedImage(2, 0, 14), image.GetCarvedImage(2, v, 14));
        }
    }
    // Only the colour plane is kept.
    const ekSprite* hole = image.GetCarvedImage(2, 0, 13);
    EXPECT_EQ(uint32_t(kSpriteColour), hole->flags);
    EXPECT_FALSE(hole->HasTable(ekSprite::kAlphaPlane));

    BuildTiled();
    const uint16_t cells[2][4] = {{0x0305, 0x0E05, 0x0E11, 0x0F00}, {0x0012, kTileEmptyCell, 0x0D04, 0x0E00}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) image.SetCell(2, c, r, cells[r][c]);
    Buffer dst = Filled(16, 8, kBack);
    image.DrawLayer(0, 0, 0, dst.get());
    Buffer ground = Clone(dst.get());
    image.DrawLayer(0, 0, 2, dst.get());

    EXPECT_EQ(PieceColour(3), dst->rows[1][1]);      // entry 5, shared piece 3
    EXPECT_EQ(VariantColour(5), dst->rows[1][5]);    // entry 5, piece 14
    EXPECT_EQ(VariantColour(17), dst->rows[3][11]);  // entry 17, piece 14
    EXPECT_EQ(VariantColour(0), dst->rows[7][15]);   // entry 0, piece 14
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Piece 15, entry 18 (the count) and the empty cell show the ground.
            EXPECT_EQ(ground->rows[y][12 + x], dst->rows[y][12 + x]);
            EXPECT_EQ(ground->rows[4 + y][x], dst->rows[4 + y][x]);
            EXPECT_EQ(ground->rows[4 + y][4 + x], dst->rows[4 + y][4 + x]);
        }
    // Piece 13: the hole shows the ground, the alpha pixel is copied.
    EXPECT_EQ(PieceColour(13), dst->rows[4][8]);
    EXPECT_EQ(ground->rows[4][9], dst->rows[4][9]);
    EXPECT_EQ(0x07FF, dst->rows[4][11]);
    EXPECT_EQ(PieceColour(13), dst->rows[5][11]);
}

// A loaded block whose copy would be the same bytes goes into the pool
// itself, counted as the copy; one with more than a colour plane, a
// shared or unknown piece, or one past the budget stays its owner's.
TEST_F(CarvedLayerTest, PiecesTakenWholeAreTheBytesTheirCopiesWouldBe) {
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteRecord(32).c_str()));
    ekFrameSlots* slots = f.LoadTile(1, nullptr);
    ASSERT_NE(nullptr, slots);
    ekTileImage copies;
    ASSERT_EQ(1, copies.GetPool()->Create(1 << 20));
    ASSERT_EQ(1, copies.BuildCarvedData(2, 1, 18));
    StoreCarved(copies, 2, slots);
    ASSERT_EQ(1, image.BuildCarvedData(2, 1, 18));
    const uint64_t tables = image.GetPool()->GetUsedSize();

    ekSprite* solid = slots->Get(3)->Sprite();
    EXPECT_EQ(0, image.TakeCarvedImage(1, 2, 3, solid));
    EXPECT_EQ(0, image.TakeCarvedImage(18, 2, 14, solid));
    EXPECT_EQ(0, image.TakeCarvedImage(0, 1, 3, solid));
    EXPECT_EQ(0, image.TakeCarvedImage(0, 2, 13, slots->Get(13)->Sprite()));
    ekTileImage full;
    ASSERT_EQ(1, full.GetPool()->Create(18 * 15 * sizeof(void*)));
    ASSERT_EQ(1, full.BuildCarvedData(2, 1, 18));
    EXPECT_EQ(0, full.TakeCarvedImage(0, 2, 3, solid));
    EXPECT_EQ(tables, image.GetPool()->GetUsedSize());

    ASSERT_EQ(1, image.TakeCarvedImage(0, 2, 3, solid));
    slots->Get(3)->data = nullptr;
    EXPECT_EQ(solid, image.GetCarvedImage(2, 0, 3));
    const ekSprite* copy = copies.GetCarvedImage(2, 0, 3);
    const size_t bytes = ekSprite::GetColorPlaneSize(copy);
    ASSERT_EQ(bytes, ekSprite::GetColorPlaneSize(solid));
    EXPECT_EQ(0, std::memcmp(copy, solid, bytes));
    EXPECT_EQ(tables + ((bytes + 3) & ~size_t(3)), image.GetPool()->GetUsedSize());
}

// A loaded ground frame goes into the pool itself, counted as its copy
// and holding the same pixels; a buffer of another layout, an entry
// outside the table or a block past the budget stays its owner's.
TEST_F(CarvedLayerTest, GroundFramesTakenWholeAreTheBytesTheirCopiesWouldBe) {
    std::vector<uint16_t> ramp(16);
    for (int i = 0; i < 16; ++i) ramp[size_t(i)] = uint16_t(0x2000 + 3 * i);
    TileRecord r;
    r.frames = {mapdata::TiledFrame(4, 4, ramp), mapdata::TiledFrame(4, 4, std::vector<uint16_t>(16, 0x07E0))};
    const std::string path = dir.file("tiled.tad");
    ASSERT_TRUE(mapdata::WriteTileFile(path, mapdata::kTiledTag, 4, 4, {r}));
    ekTileFile f;
    ASSERT_EQ(1, f.Open(path.c_str()));
    ekFrameSlots* slots = f.LoadTile(0, nullptr);
    ASSERT_NE(nullptr, slots);
    ASSERT_EQ(ekFrameSlot::kBufferBlock, slots->Get(0)->type);
    ekTileImage copies;
    ASSERT_EQ(1, copies.GetPool()->Create(1 << 20));
    ASSERT_EQ(1, copies.BuildTiledData(0, 2));
    StoreTiled(copies, slots);
    ASSERT_EQ(1, image.BuildTiledData(0, 2));
    const uint64_t tables = image.GetPool()->GetUsedSize();

    ekPixelBuffer* frame = slots->Get(0)->Buffer();
    EXPECT_EQ(0, image.TakeTiledImage(frame, 2));
    EXPECT_EQ(0, image.TakeTiledImage(frame, -1));
    Buffer apart = TiledEntry(0);  // descriptor, rows and pixels apart
    EXPECT_EQ(0, image.TakeTiledImage(apart.get(), 0));
    ekTileImage full;
    ASSERT_EQ(1, full.GetPool()->Create(2 * 15 * sizeof(void*)));
    ASSERT_EQ(1, full.BuildTiledData(0, 2));
    EXPECT_EQ(0, full.TakeTiledImage(frame, 0));
    EXPECT_EQ(tables, image.GetPool()->GetUsedSize());
    EXPECT_EQ(nullptr, image.GetTiledImage(0));

    for (int e = 0; e < 2; ++e) {
        ekPixelBuffer* own = slots->Get(e)->Buffer();
        ASSERT_EQ(1, image.TakeTiledImage(own, e));
        slots->Get(e)->data = nullptr;
        EXPECT_EQ(own, image.GetTiledImage(e));
        EXPECT_EQ(Pixels(copies.GetTiledImage(e)), Pixels(image.GetTiledImage(e)));
    }
    EXPECT_EQ(ramp, Pixels(image.GetTiledImage(0)));
    EXPECT_EQ(copies.GetPool()->GetUsedSize(), image.GetPool()->GetUsedSize());
}

TEST_F(CarvedLayerTest, MissingFramesLeaveTheirPiecesEmpty) {
    Load(15);
    EXPECT_NE(nullptr, image.GetCarvedImage(2, 0, 14));
    ASSERT_EQ(1, image.CreateLayerBuffers(2, 1));
    image.SetCell(2, 0, 0, 0x0203);  // entry 3, shared piece 2
    image.SetCell(2, 1, 0, 0x0E03);  // entry 3, piece 14: frame 17 is missing
    EXPECT_EQ(nullptr, image.GetCarvedImage(2, 3, 14));
    Buffer dst = Filled(8, 4, kBack);
    image.DrawLayer(0, 0, 2, dst.get());
    EXPECT_EQ(PieceColour(2), dst->rows[2][2]);
    EXPECT_EQ(kBack, dst->rows[2][6]);
}

TEST_F(TileImageTest, RefusesIndicesOutsideItsTables) {
    Buffer tile = TiledEntry(0);
    ekSpritePtr s = SolidSprite(4, 4, 0x1234);
    EXPECT_EQ(0, image.SetTiledImage(tile.get(), 0));  // no table yet
    EXPECT_EQ(0, image.BuildTiledData(-1, 18));
    EXPECT_EQ(0, image.BuildTiledData(0, 0));
    ASSERT_EQ(1, image.BuildTiledData(0, 3));
    EXPECT_EQ(0, image.SetTiledImage(tile.get(), -1));
    EXPECT_EQ(0, image.SetTiledImage(tile.get(), 3));
    EXPECT_EQ(0, image.SetTiledImage(nullptr, 0));

    EXPECT_EQ(0, image.BuildCarvedData(0, 0, 18));
    EXPECT_EQ(0, image.BuildCarvedData(10, 0, 18));
    EXPECT_EQ(0, image.BuildCarvedData(1, 0, 0));
    ASSERT_EQ(1, image.BuildCarvedData(1, 0, 2));
    EXPECT_EQ(0, image.SetCarvedImage(-1, 1, 0, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(2, 1, 0, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(0, 1, 15, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(0, 1, -1, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(0, 0, 0, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(0, 10, 0, s.get()));
    EXPECT_EQ(0, image.SetCarvedImage(0, 1, 0, nullptr));
    EXPECT_EQ(0, image.SetCarvedImage(0, 3, 0, s.get()));  // layer without a table

    EXPECT_EQ(0, image.CreateLayerBuffers(0, 3));
    EXPECT_EQ(0, image.CreateLayerBuffers(3, -1));
    EXPECT_EQ(nullptr, image.GetLayerGrid(0));
    ASSERT_EQ(1, image.CreateLayerBuffers(2, 2));
    EXPECT_EQ(kTileEmptyCell, image.GetCell(0, 1, 1));
    EXPECT_EQ(0, image.SetCell(0, 2, 0, 0));
    EXPECT_EQ(0, image.SetCell(10, 0, 0, 0));
    EXPECT_EQ(kTileEmptyCell, image.GetCell(0, -1, 0));

    Buffer dst = Filled(8, 8, kBack);
    image.DrawLayer(0, 0, -1, dst.get());
    image.DrawLayer(0, 0, 10, dst.get());
    image.DrawLayer(0, 0, 5, dst.get());  // a grid without images
    image.DrawLayer(0, 0, 0, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(64, kBack), Pixels(dst.get()));
}

TEST_F(TileImageTest, PoolExhaustionLeavesTheEntryEmptyAndSaysSo) {
    ektest::ReportCapture report;
    ASSERT_EQ(1, image.GetPool()->Create(64));
    EXPECT_EQ(0, image.BuildTiledData(0, 18));
    EXPECT_TRUE(report.has("ekTileImage::BuildTiledData(0,18) failed! No avaliable memory!"));
    EXPECT_EQ(0, image.BuildCarvedData(4, 2, 18));
    EXPECT_TRUE(report.has("ekTileImage::BuildCarvedData(4,2,18) failed! No avaliable memory!"));

    // Room for two tables of 2 x 15 pointers and ten 1 x 1 grids (a
    // descriptor, one row pointer and a cell, rounded to 36), nothing more.
    ASSERT_EQ(1, image.GetPool()->Create(2 * (2 * 15 * 8) + 10 * 36));
    ASSERT_EQ(1, image.BuildTiledData(0, 2));
    ASSERT_EQ(1, image.BuildCarvedData(1, 0, 2));
    ASSERT_EQ(1, image.CreateLayerBuffers(1, 1));
    report.clear();
    EXPECT_EQ(0, image.SetTiledImage(TiledEntry(0).get(), 1));
    EXPECT_TRUE(report.has("ekTileImage::SetTiledImage(1,"));
    ekSpritePtr s = SolidSprite(4, 4, 0x1234);
    EXPECT_EQ(0, image.SetCarvedImage(0, 1, 14, s.get()));
    EXPECT_TRUE(report.has("ekTileImage::SetCarvedImage(1,14,0,"));
    image.SetCell(0, 0, 0, 1);
    image.SetCell(1, 0, 0, 0x0E00);
    Buffer dst = Filled(4, 4, kBack);
    image.DrawLayer(0, 0, 0, dst.get());
    image.DrawLayer(0, 0, 1, dst.get());
    EXPECT_EQ(std::vector<uint16_t>(16, kBack), Pixels(dst.get()));

    EXPECT_EQ(0, image.CreateLayerBuffers(64, 64));
}

TEST_F(CarvedLayerTest, DeepCopyDrawsTheSameAndKeepsPiecesShared) {
    Load(32);
    BuildTiled();
    image.SetCell(2, 1, 1, 0x0E07);
    image.SetCell(2, 2, 1, 0x0D07);
    Buffer want = Filled(16, 12, kBack);
    image.DrawLayer(0, 0, 0, want.get());
    image.DrawLayer(0, 0, 2, want.get());

    ekTileImage copy;
    ASSERT_EQ(1, copy.GetPool()->Create(1 << 20));
    ASSERT_EQ(1, copy.CopyFrom(image));
    EXPECT_EQ(7, copy.GetLayerImages(0)->tileIndex);
    EXPECT_EQ(1, copy.GetLayerImages(2)->tileIndex);
    EXPECT_EQ(-1, copy.GetLayerImages(3)->tileIndex);
    EXPECT_EQ(copy.GetCarvedImage(2, 0, 5), copy.GetCarvedImage(2, 9, 5));
    EXPECT_NE(image.GetCarvedImage(2, 0, 5), copy.GetCarvedImage(2, 0, 5));
    image.Clear();

    Buffer got = Filled(16, 12, kBack);
    copy.DrawLayer(0, 0, 0, got.get());
    copy.DrawLayer(0, 0, 2, got.get());
    EXPECT_EQ(Pixels(want.get()), Pixels(got.get()));
}

TEST_F(TileImageTest, ClearEmptiesEverything) {
    BuildTiled();
    image.Clear();
    EXPECT_EQ(0u, image.GetPool()->GetUsedSize());
    EXPECT_EQ(-1, image.GetLayerImages(0)->tileIndex);
    EXPECT_EQ(0, image.GetLayerImages(0)->count);
    EXPECT_EQ(nullptr, image.GetLayerGrid(0));
    Buffer dst = Filled(4, 4, kBack);
    image.DrawLayer(0, 0, 0, dst.get());
    EXPECT_EQ(std::vector<uint16_t>(16, kBack), Pixels(dst.get()));
    // Building needs the pool again.
    EXPECT_EQ(0, image.BuildTiledData(0, 3));
    ASSERT_EQ(1, image.GetPool()->Create(1 << 16));
    EXPECT_EQ(1, image.BuildTiledData(0, 3));
}

}  // namespace
