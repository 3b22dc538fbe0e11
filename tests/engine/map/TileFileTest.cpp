/*
 * Checks how a tile file object opens, seeks and loads records, and how the global tile size
 * accepts or refuses values. The tests build file bytes in memory with the mapdata helpers,
 * sometimes patch single fields, write them to a temporary directory, then open and load them.
 * Open judges the file header, while damage in the records shows up as a null result from
 * LoadTile, so many tests expect Open to succeed on a broken file. Tiled frames come back as pixel
 * buffers and carved frames as sprites. Loading also depends on the global tile size, which the
 * fixture's guard controls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/TileFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

using mapdata::TileFrame;
using mapdata::TileRecord;

namespace {

// Overwrites four bytes in place, lowest byte first: 0x01020304 is stored as 04 03 02 01. The
// vector isn't grown, so at + 4 must not exceed its size.
void PutU32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

class TileFileTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes, const char* name = "tiled.tad") {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
        return dir.file(name);
    }
    // The width and height go into the file header alone. Each frame carries its own size, so a
    // test can make the two disagree.
    std::string WriteTiled(const std::vector<TileRecord>& records, int w = 4, int h = 4) {
        return Write(mapdata::BuildTileFile(mapdata::kTiledTag, w, h, records));
    }
    std::string WriteCarved(const std::vector<TileRecord>& records) {
        return Write(mapdata::BuildTileFile(mapdata::kCarvedTag, 4, 4, records), "carved.tad");
    }

    TileSizeGuard size;
    ektest::TempDir dir{true};
};

TEST(TileSizeTest, RefusesOddAndEmptySizes) {
    TileSizeGuard guard(64, 64);
    struct Case {
        int w, h;
        bool ok;
    } cases[] = {{63, 64, false}, {64, 63, false}, {0, 64, false}, {64, 0, false},
                 {-2, 64, false}, {64, -64, false}, {64, 48, true}, {2, 2, true}};
    // The sizes -2 and -64 are even, so those cases show that the sign is checked as well as the
    // parity.
    for (const Case& c : cases) {
        // Starts each case from a known size, so a refused call can be seen to leave 64 x 64 in
        // place whatever the case before it set.
        ekSetTileSize({64, 64});
        EXPECT_EQ(c.ok, ekSetTileSize({c.w, c.h})) << c.w << "x" << c.h;
        const ekTileSize now = ekGetTileSize();
        EXPECT_EQ(c.ok ? c.w : 64, now.width);
        EXPECT_EQ(c.ok ? c.h : 64, now.height);
    }
}

TEST_F(TileFileTest, OpensBothTagsAndReadsTheHeader) {
    std::vector<uint8_t> bytes = mapdata::BuildTileFile(mapdata::kTiledTag, 32, 16, {TileRecord{}, TileRecord{}});
    // Pins the byte layout separately from the reader: tag, version 1, width 0x20 and height 0x10,
    // four bytes each, then the low byte of the record count at offset 16.
    ASSERT_EQ(0, std::memcmp(bytes.data(), "DLIT\x01\x00\x00\x00\x20\x00\x00\x00\x10\x00\x00\x00\x02", 17));
    ekTileFile f;
    EXPECT_EQ(-1, f.GetCurrentTile());
    ASSERT_EQ(1, f.Open(Write(bytes).c_str()));
    EXPECT_EQ(0x54494C44u, f.GetTag());
    EXPECT_EQ(32, f.GetTileWidth());
    EXPECT_EQ(16, f.GetTileHeight());
    EXPECT_EQ(2, f.GetTileCount());
    EXPECT_EQ(0, f.GetCurrentTile());

    // A file with no records is still valid to open. The same object is opened again without a
    // Close, so Open has to replace the earlier file's state.
    bytes = mapdata::BuildTileFile(mapdata::kCarvedTag, 64, 64, {});
    ASSERT_EQ(0, std::memcmp(bytes.data(), "CLIT", 4));
    ASSERT_EQ(1, f.Open(Write(bytes).c_str()));
    EXPECT_EQ(0x54494C43u, f.GetTag());
    f.Close();
    EXPECT_EQ(-1, f.GetCurrentTile());
    EXPECT_EQ(0, f.GetTileCount());
}

TEST_F(TileFileTest, RefusesBadHeaders) {
    struct Case {
        const char* what;
        uint32_t tag, version;
        int w, h;
        size_t cut;
    } cases[] = {
        {"other tag", 0x54494C45, 1, 64, 64, 0}, {"version 2", mapdata::kTiledTag, 2, 64, 64, 0},
        {"short header", mapdata::kTiledTag, 1, 64, 64, 1}, {"zero width", mapdata::kTiledTag, 1, 0, 64, 0},
        {"negative height", mapdata::kCarvedTag, 1, 64, -64, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = mapdata::BuildTileFile(c.tag, c.w, c.h, {}, c.version);
        // With no records the file is just its 20-byte header, so a cut of 1 leaves 19 bytes.
        bytes.resize(bytes.size() - c.cut);
        ekTileFile f;
        EXPECT_EQ(0, f.Open(Write(bytes).c_str())) << c.what;
        EXPECT_EQ(0, f.GetTag()) << c.what;
        EXPECT_EQ(0, f.IsOpen()) << c.what;
    }
    ekTileFile f;
    EXPECT_EQ(0, f.Open(dir.file("missing.tad").c_str()));
}

TEST_F(TileFileTest, LoadsTiledFramesOfTheRecordAsked) {
    std::vector<uint16_t> ramp(16);
    // Each pixel gets its own value, 0x1000 to 0x100F, so swapped rows or columns would fail the
    // comparison.
    for (int i = 0; i < 16; ++i) ramp[size_t(i)] = uint16_t(0x1000 + i);
    TileRecord first, second;
    first.frames = {mapdata::TiledFrame(4, 4, uint16_t(0x1111))};
    second.frames = {mapdata::TiledFrame(4, 4, ramp), mapdata::TiledFrame(4, 4, uint16_t(0xF800))};
    second.reserved = 0xDEADBEEF;  // not read
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteTiled({first, second}).c_str()));
    ekFrameSlots* slots = f.LoadTile(1, nullptr);
    ASSERT_NE(nullptr, slots);
    EXPECT_EQ(1, f.GetCurrentTile());
    ASSERT_EQ(2, slots->count);
    ASSERT_NE(nullptr, slots->Get(0)->Buffer());
    EXPECT_EQ(ramp, Pixels(slots->Get(0)->Buffer()));
    EXPECT_EQ(std::vector<uint16_t>(16, 0xF800), Pixels(slots->Get(1)->Buffer()));

    // Going back to an earlier record must work too, as loading isn't limited to moving forward.
    // The first result has been fully read by this point, and nothing here uses it after the next
    // load.
    slots = f.LoadTile(0, nullptr);
    ASSERT_NE(nullptr, slots);
    ASSERT_EQ(1, slots->count);
    EXPECT_EQ(std::vector<uint16_t>(16, 0x1111), Pixels(slots->Get(0)->Buffer()));

    EXPECT_EQ(1, f.SeekTile(1));
    EXPECT_EQ(0, f.SeekTile(2));  // the record count
    EXPECT_EQ(0, f.SeekTile(-1));
    EXPECT_EQ(nullptr, f.LoadTile(2, nullptr));
}

TEST_F(TileFileTest, RecoloursTiledFramesOnlyForANonZeroKey) {
    TileRecord r;
    r.frames = {mapdata::TiledFrame(4, 4, uint16_t(0x1234))};
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteTiled({r}).c_str()));
    // A zero key would still change this pixel through the HSL round trip.
    const ekRecolorKey none = {0, 0, 0}, white = {0, 0, 255};
    // Guards the test itself: if a zero key left 0x1234 alone, the check below would pass even
    // when the loader did recolour.
    ASSERT_NE(0x1234, ekRecolorPixel565(0x1234, none, kRecolorAll));
    ekFrameSlots* slots = f.LoadTile(0, &none);
    ASSERT_NE(nullptr, slots);
    EXPECT_EQ(0x1234, slots->Get(0)->Buffer()->rows[3][3]);
    slots = f.LoadTile(0, &white);
    ASSERT_NE(nullptr, slots);
    EXPECT_EQ(std::vector<uint16_t>(16, 0xFFFF), Pixels(slots->Get(0)->Buffer()));
}

// The frame size is checked against the tile size in force, not the header.
TEST_F(TileFileTest, RefusesTiledFramesOfAnotherSize) {
    TileRecord r;
    // The 2 x 2 frame agrees with the header but not with the 4 x 4 size in force. It comes
    // second, so one bad frame fails the whole load even after a good one.
    r.frames = {mapdata::TiledFrame(4, 4, uint16_t(1)), mapdata::TiledFrame(2, 2, uint16_t(2))};
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteTiled({r}, 2, 2).c_str()));
    EXPECT_EQ(nullptr, f.LoadTile(0, nullptr));
    r.frames.pop_back();
    ASSERT_EQ(1, f.Open(WriteTiled({r}, 2, 2).c_str()));
    EXPECT_NE(nullptr, f.LoadTile(0, nullptr));
    // The file stays open and unchanged, so the refusal that follows shows the size is compared at
    // each load and not once in Open.
    TileSizeGuard larger(8, 8);
    EXPECT_EQ(nullptr, f.LoadTile(0, nullptr));
}

TEST_F(TileFileTest, RefusesCountsAndLengthsTheFileCannotHold) {
    TileRecord r;
    r.frames = {mapdata::TiledFrame(4, 4, uint16_t(1)), mapdata::TiledFrame(4, 4, uint16_t(2))};
    const std::vector<uint8_t> good = mapdata::BuildTileFile(mapdata::kTiledTag, 4, 4, {r, r});
    // Offset of the second record: a 20-byte file header, a 12-byte record header, and two frames
    // of 16 header bytes plus 4 x 4 x 2 = 32 pixel bytes, giving 128. Within a record header the
    // frame count is at 4 and the length at 8.
    const size_t record1 = 20 + 12 + 2 * (16 + 32);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        // The record to load, chosen so that the load reaches the patched field. A false length in
        // record 0 must fail both a load of record 0 and a load of record 1, which lies behind it.
        int index;
    } cases[] = {
        {"record count past the records", 16, 3, 2},
        {"huge record count", 16, 0x7FFFFFFF, 5000},
        {"length past the file", 20 + 8, 0x7FFFFFF0, 1},
        {"length past the file, same record", 20 + 8, 0x7FFFFFF0, 0},
        {"frame count beyond the record", 20 + 4, 3, 0},
        {"huge frame count", record1 + 4, 0xFFFFFFFF, 1},
        {"frame longer than the record", 20 + 8, 16 + 31, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // In the last case the length becomes 47, one byte less than the 48 that a single frame
        // takes.
        PutU32(bytes, c.at, c.value);
        ekTileFile f;
        ASSERT_EQ(1, f.Open(Write(bytes).c_str())) << c.what;
        EXPECT_EQ(nullptr, f.LoadTile(c.index, nullptr)) << c.what;
    }
    std::vector<uint8_t> cut = good;
    // The missing byte belongs to the last frame of record 1, so record 0 must still load.
    cut.resize(cut.size() - 1);
    ekTileFile f;
    ASSERT_EQ(1, f.Open(Write(cut).c_str()));
    EXPECT_NE(nullptr, f.LoadTile(0, nullptr));
    EXPECT_EQ(nullptr, f.LoadTile(1, nullptr));
}

TEST_F(TileFileTest, LoadsCarvedFramesThatDrawLikeTheirSource) {
    ekSpritePtr mixed = MixedSprite(), solid = SolidSprite(4, 4, 0x07E0);
    TileRecord r;
    r.frames = {mapdata::CarvedFrame(mixed.get()), mapdata::CarvedFrame(solid.get())};
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteCarved({r}).c_str()));
    ekFrameSlots* slots = f.LoadTile(0, nullptr);
    ASSERT_NE(nullptr, slots);
    ASSERT_EQ(2, slots->count);
    const ekSprite* loaded = slots->Get(0)->Sprite();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(6, loaded->width);
    EXPECT_EQ(4, loaded->height);
    EXPECT_EQ(mixed->alphaSize, loaded->alphaSize);
    // The 6 x 4 sprite is drawn at (1, 1) on an 8 x 6 backdrop, leaving a one-pixel border that
    // would reveal drawing outside the sprite.
    Buffer want = Backdrop(8, 6), got = Backdrop(8, 6);
    ekDrawSprite(1, 1, mixed.get(), want.get(), 255);
    ekDrawSprite(1, 1, loaded, got.get(), 255);
    EXPECT_EQ(Pixels(want.get()), Pixels(got.get()));
    EXPECT_EQ(1, ekSpriteHitTest(slots->Get(1)->Sprite(), 3, 3));
}

TEST_F(TileFileTest, RecoloursCarvedFrames) {
    ekSpritePtr solid = SolidSprite(2, 2, 0x8410);
    TileRecord r;
    r.frames = {mapdata::CarvedFrame(solid.get())};
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteCarved({r}).c_str()));
    const ekRecolorKey black = {0, 0, -255};
    ekFrameSlots* slots = f.LoadTile(0, &black);
    ASSERT_NE(nullptr, slots);
    // The fill is neither the sprite's colour nor black, so a pixel that was never drawn can't
    // pass as a recoloured one.
    Buffer out = Filled(2, 2, 0x1234);
    ekDrawSpriteOpaque(out.get(), slots->Get(0)->Sprite(), 0, 0);
    EXPECT_EQ(std::vector<uint16_t>(4, 0), Pixels(out.get()));
}

// A frame's block reads as a zeroed one filled from the file, whatever
// the memory held before: here a plane flagged without bytes leaves its
// table offset and the room for its table clear.
TEST_F(TileFileTest, CarvedBlocksHoldNothingTheFileDidNotPutThere) {
    ekSpritePtr solid = SolidSprite(4, 4, 0x07E0);
    TileFrame frame = mapdata::CarvedFrame(solid.get());
    // Flags an alpha plane while the frame still holds colour data alone.
    PutU32(frame, 16, kSpriteColour | kSpriteAlpha);
    TileRecord r;
    r.frames = {frame};
    // The part of the block that the file supplies: header, four 4-byte colour row offsets and the
    // colour plane. The total below adds 16 bytes for an alpha row table and the slack, and that
    // tail must read as zero.
    const size_t filled = ekSprite::kHeaderSize + 4 * 4 + solid->colourSize;
    const size_t total = filled + 4 * 4 + ekFrameSlots::kSpriteSlack;
    // Memory of the block's size, left dirty for the next allocation.
    void* dirty = std::malloc(total);
    std::memset(dirty, 0xA5, total);
    std::free(dirty);
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteCarved({r}).c_str()));
    ekFrameSlots* slots = f.LoadTile(0, nullptr);
    ASSERT_NE(nullptr, slots);
    const ekSprite* loaded = slots->Get(0)->Sprite();
    ASSERT_NE(nullptr, loaded);
    EXPECT_FALSE(loaded->HasTable(ekSprite::kAlphaPlane));
    EXPECT_EQ(0u, loaded->plane3Rows | loaded->plane4Rows);
    EXPECT_EQ(std::vector<uint8_t>(total - filled, 0),
              std::vector<uint8_t>(loaded->Block() + filled, loaded->Block() + total));
}

// Offsets into a carved frame's header and tables, as the writer lays
// them out for a 4 x 4 solid sprite: tag at 0, flags at 16, colour size at
// 20, the colour row table at 36.
TEST_F(TileFileTest, RefusesMalformedCarvedFrames) {
    ekSpritePtr solid = SolidSprite(4, 4, 0x07E0);
    const TileFrame good = mapdata::CarvedFrame(solid.get());
    struct Case {
        const char* what;
        size_t at;
        // Written over the four bytes at that offset. As a signed height 0xFFFFFFFF is -1, and
        // 0x40000000 rows of 4-byte offsets need 2^32 bytes, which wraps to 0 in 32-bit
        // arithmetic.
        uint32_t value;
    } cases[] = {
        {"tag without bit 0x10000000", 0, 0x00000003},
        {"negative height", 8, 0xFFFFFFFF},
        {"huge height", 8, 0x40000000},
        {"plane stored but not flagged", 16, 0},
        {"colour size past the record", 20, 0x10000},
        {"row offset inside the header", 36, 8},
        {"row offset past the block", 36 + 12, 0x1000},
        {"first row before the tables end", 36, 52 + 4},
    };
    for (const Case& c : cases) {
        TileFrame bad = good;
        PutU32(bad, c.at, c.value);
        TileRecord r;
        // The sound frame comes first, so the load has to fail as a whole and not return the
        // frames read before the bad one.
        r.frames = {good, bad};
        ektest::ReportCapture report;
        ekTileFile f;
        ASSERT_EQ(1, f.Open(WriteCarved({r}).c_str())) << c.what;
        EXPECT_EQ(nullptr, f.LoadTile(0, nullptr)) << c.what;
    }
    // A run running past its row's plane bytes fails the sprite check.
    TileFrame bad = good;
    // 36 + 16 = 52 is the first byte after the four row offsets, where the first row's data
    // begins. The next byte becomes 200, far more than a row 4 pixels wide can hold.
    bad[36 + 16] = 2;
    bad[36 + 16 + 1] = 200;
    TileRecord r;
    r.frames = {bad};
    ektest::ReportCapture report;
    ekTileFile f;
    ASSERT_EQ(1, f.Open(WriteCarved({r}).c_str()));
    EXPECT_EQ(nullptr, f.LoadTile(0, nullptr));
    // The bad frame is alone in its record here, so the report names frame 0, and the number in
    // brackets is the record index.
    EXPECT_TRUE(report.has("ekTileFile::LoadTile(0): frame 0 is not a sound sprite"));
}

}  // namespace
