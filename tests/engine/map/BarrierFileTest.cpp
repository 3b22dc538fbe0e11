/*
 * Tests ekBarrierFile by writing barrier files to a temporary directory, some byte by byte and
 * others through the mapdata writer, and reading them back. Open takes the path, SelectBlock picks
 * a group and block, ReadBlockHeader fills in a grid's sizes, ekCreateBarrierCells gives it
 * storage and ReadBlock fetches the cells. Later steps depend on earlier ones, so tests also leave
 * steps out, change the file between them or damage one field and expect a refusal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/map/ekBarrierFile.h"
#include "tests/support/TempDir.h"
#include "tools/mapdata/BarrierWriter.h"

using mapdata::BarrierBlock;
using mapdata::BarrierGroup;

namespace {

// Numbers the cells upwards from seed, modulo 256, so a value tells its place: seed 50 in a 5 by 2
// block puts 59 in the last cell.
BarrierBlock Block(int columns, int rows, uint8_t seed, int cellWidth = 16, int cellHeight = 8) {
    BarrierBlock b = mapdata::MakeBarrierBlock(columns, rows, cellWidth, cellHeight);
    for (size_t i = 0; i < b.cells.size(); ++i)
        b.cells[i] = uint8_t(seed + i);
    return b;
}

std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Appends the low byte first whatever the host's byte order, so 0x42415200 becomes 00 52 41 42.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(char(v >> (8 * i)));
}

class BarrierFileTest : public ::testing::Test {
protected:
    // With the default name each call replaces the same file, which RepeatedSelectionReadsNothing
    // relies on to change a file that is already open.
    std::string Write(const std::vector<uint8_t>& bytes, const char* name = "map00001.bar") {
        dir.write(name, Bytes(bytes));
        return dir.file(name);
    }
    std::string Write(const std::vector<BarrierGroup>& groups) {
        return Write(mapdata::BuildBarrierFile(groups));
    }

    // Select, read the header, make storage, read the cells.
    bool Load(ekBarrierFile& f, int group, int block, ekBarrierGrid& grid) {
        if (!f.SelectBlock(group, block) || !f.ReadBlockHeader(&grid))
            return false;
        // Storage has to exist before the cells are read: ReadBlock refuses a grid whose row table
        // is null.
        return ekCreateBarrierCells(&grid) && f.ReadBlock(&grid);
    }

    ektest::TempDir dir{true};
};

// A file laid out by hand pins the reader to the format, not to the writer.
TEST_F(BarrierFileTest, ReadsHandLaidFileFieldByField) {
    std::string s;
    PutU32(s, 0x42415200);
    PutU32(s, 1);
    PutU32(s, 1);        // groups
    PutU32(s, 1);        // blocks
    // Six 32-bit header fields take 24 bytes, and 3 columns by 2 rows add 6 one-byte cells.
    PutU32(s, 24 + 6);   // group body
    PutU32(s, 8);        // cell height
    PutU32(s, 32);       // cell width
    PutU32(s, 3);        // columns
    PutU32(s, 2);        // rows
    PutU32(s, 3);        // pitch
    PutU32(s, 0xDEADBEEF);  // reserved: ignored
    // The explicit length keeps the zero byte at index 1, where a plain C string would end.
    s += std::string("\x80\x00\x01\x40\x80\x02", 6);
    ASSERT_EQ(0, std::memcmp(s.data(), "\x00\x52\x41\x42", 4));
    dir.write("hand.bar", s);

    ekBarrierFile f;
    ASSERT_EQ(1, f.Open(dir.file("hand.bar").c_str()));
    EXPECT_EQ(1, f.GetGroupCount());
    ekBarrierGrid grid = {};
    ASSERT_TRUE(Load(f, 0, 0, grid));
    EXPECT_EQ(8, grid.cellHeight);
    EXPECT_EQ(32, grid.cellWidth);
    EXPECT_EQ(3, grid.columns);
    EXPECT_EQ(2, grid.rows);
    EXPECT_EQ(3, grid.pitch);
    EXPECT_EQ(0x80, grid.rowTable[0][0]);
    EXPECT_EQ(0x01, grid.rowTable[0][2]);
    EXPECT_EQ(0x40, grid.rowTable[1][0]);
    EXPECT_EQ(0x02, grid.rowTable[1][2]);
    EXPECT_EQ(1, f.Close());
    EXPECT_EQ(0, f.Close());
    ekFreeBarrierCells(&grid);
}

TEST_F(BarrierFileTest, WriterLaysOutHeaderGroupsAndBlocks) {
    std::vector<uint8_t> bytes = mapdata::BuildBarrierFile({{Block(4, 3, 0), Block(2, 2, 0)}});
    // 12 for the file header, 8 for the group's block count and length, then 24 plus one byte per
    // cell for each block: 84 in all.
    ASSERT_EQ(12u + 8 + (24 + 12) + (24 + 4), bytes.size());
    // The last field is the group length, 64 = 36 + 28: both blocks with their headers, but not
    // the group's own 8 bytes.
    const uint8_t head[] = {0x00, 0x52, 0x41, 0x42, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 64, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data(), head, sizeof head));
}

TEST_F(BarrierFileTest, SelectsBlocksAcrossGroups) {
    std::string path = Write({{Block(4, 3, 10), Block(5, 2, 50, 24, 12)}, {Block(7, 1, 100)}});
    ekBarrierFile f;
    ASSERT_EQ(1, f.Open(path.c_str()));
    EXPECT_EQ(2, f.GetGroupCount());

    struct Case { int group, block, columns, rows, cellWidth; uint8_t first; };
    // Starts in the last group and goes back, so a selection must also reach blocks that lie
    // before the current one.
    for (Case c : {Case{1, 0, 7, 1, 16, 100}, Case{0, 1, 5, 2, 24, 50}, Case{0, 0, 4, 3, 16, 10}}) {
        ekBarrierGrid grid = {};
        ASSERT_TRUE(Load(f, c.group, c.block, grid)) << c.group << "," << c.block;
        EXPECT_EQ(c.columns, grid.columns);
        EXPECT_EQ(c.rows, grid.rows);
        EXPECT_EQ(c.cellWidth, grid.cellWidth);
        EXPECT_EQ(c.first, grid.rowTable[0][0]);
        EXPECT_EQ(uint8_t(c.first + c.columns * c.rows - 1), grid.rowTable[c.rows - 1][c.columns - 1]);
        ekFreeBarrierCells(&grid);
    }
}

TEST_F(BarrierFileTest, OpenRefusesBadHeaders) {
    struct Case { const char* name; uint32_t tag, version, groups; };
    // The first tag is the accepted one with its bytes reversed.
    for (Case c : {Case{"tag", 0x00524142, 1, 1}, Case{"version", 0x42415200, 2, 1},
                   Case{"no groups", 0x42415200, 1, 0}}) {
        std::string s;
        PutU32(s, c.tag);
        PutU32(s, c.version);
        PutU32(s, c.groups);
        // Padding gives the file room after the header, so a refusal comes from the bad field and
        // not from a short file.
        s += std::string(64, '\0');
        dir.write("bad.bar", s);
        ekBarrierFile f;
        EXPECT_EQ(0, f.Open(dir.file("bad.bar").c_str())) << c.name;
        EXPECT_EQ(0, f.IsOpen()) << c.name;
        EXPECT_EQ(0, f.Close()) << c.name;
    }
    // Tag and version are valid, but the file ends before the group count.
    dir.write("short.bar", std::string("\x00\x52\x41\x42\x01\x00\x00\x00", 8));
    ekBarrierFile f;
    EXPECT_EQ(0, f.Open(dir.file("short.bar").c_str()));
    EXPECT_EQ(0, f.Open(dir.file("missing.bar").c_str()));
}

TEST_F(BarrierFileTest, SelectBlockRefusesNumbersOutOfRange) {
    std::string path = Write({{Block(2, 2, 0), Block(2, 2, 0)}, {Block(2, 2, 0)}});
    ekBarrierFile f;
    EXPECT_EQ(0, f.SelectBlock(0, 0));  // not open
    ASSERT_EQ(1, f.Open(path.c_str()));
    EXPECT_EQ(0, f.SelectBlock(2, 0));   // group == group count
    EXPECT_EQ(0, f.SelectBlock(0, 2));   // block == block count
    // Block 1 exists in group 0 only; the limit is that of the chosen group.
    EXPECT_EQ(0, f.SelectBlock(1, 1));
    EXPECT_EQ(0, f.SelectBlock(-1, 0));
    EXPECT_EQ(0, f.SelectBlock(0, -1));
    EXPECT_EQ(1, f.SelectBlock(1, 0));
}

TEST_F(BarrierFileTest, NothingIsReadWithoutASelectedBlock) {
    std::string path = Write({{Block(2, 2, 0)}});
    ekBarrierFile f;
    ekBarrierGrid grid = {};
    ASSERT_EQ(1, f.Open(path.c_str()));
    EXPECT_EQ(0, f.ReadBlockHeader(&grid));  // not yet selected
    ASSERT_EQ(1, f.SelectBlock(0, 0));
    ASSERT_EQ(1, f.Close());
    // Close also drops the selection made before it.
    EXPECT_EQ(0, f.ReadBlockHeader(&grid));
    EXPECT_EQ(0, f.SelectBlock(0, 0));
}

// The selection is cached: once the file changes under the reader, a
// repeated (0, 1) still answers from the cache while (0, 0) is walked again.
TEST_F(BarrierFileTest, RepeatedSelectionReadsNothing) {
    std::string path = Write({{Block(2, 2, 0), Block(3, 3, 0)}});
    ekBarrierFile f;
    ASSERT_EQ(1, f.Open(path.c_str()));
    ASSERT_EQ(1, f.SelectBlock(0, 1));
    Write(std::vector<uint8_t>(12, 0));  // the same file, cut to a bare header
    EXPECT_EQ(1, f.SelectBlock(0, 1));
    EXPECT_EQ(0, f.SelectBlock(0, 0));
}

TEST_F(BarrierFileTest, ReadBlockRefusesAGridOfAnotherShape) {
    // Seed 1 makes the first cell non-zero, so a stray write would show against the grid's zeroed
    // cells.
    std::string path = Write({{Block(4, 3, 1)}});
    ekBarrierFile f;
    ASSERT_EQ(1, f.Open(path.c_str()));
    ASSERT_EQ(1, f.SelectBlock(0, 0));
    struct Case { int columns, rows, pitch; };
    // The block is 4 by 3 with pitch 4: the second case differs in rows alone and the third in
    // pitch alone.
    for (Case c : {Case{5, 3, 5}, Case{4, 2, 4}, Case{4, 3, 5}}) {
        ekBarrierGrid grid = {8, 16, c.columns, c.rows, 0, nullptr};
        ASSERT_EQ(1, ekCreateBarrierCells(&grid));
        grid.pitch = c.pitch;
        EXPECT_EQ(0, f.ReadBlock(&grid));
        EXPECT_EQ(0, grid.rowTable[0][0]);  // untouched
        ekFreeBarrierCells(&grid);
    }
    ekBarrierGrid none = {8, 16, 4, 3, 4, nullptr};
    EXPECT_EQ(0, f.ReadBlock(&none));
}

// Counts and sizes come from the file and are checked against it.
TEST_F(BarrierFileTest, MalformedFilesAreRefused) {
    auto base = [] { return mapdata::BuildBarrierFile({{Block(4, 3, 0)}}); };
    auto set = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // Offsets: 8 group count, 12 block count, 16 group length, 20 block header.
    struct Case { const char* name; size_t at; uint32_t value; int group, block; };
    // Each case spoils one field of a 56-byte file whose group length is 36. A length of 30 cannot
    // hold the block's 24 + 12 bytes, and 1000 rows of pitch 4 need 4000. Block 3 and group 5000
    // lie within the false counts, so comparing the number with the count is not enough.
    const Case cases[] = {
        {"group length past the end", 16, 1000, 0, 0},
        {"group length below the block", 16, 30, 0, 0},
        {"lying block count", 12, 50, 0, 3},
        {"lying group count", 8, 0x7FFFFFFF, 5000, 0},
        {"rows past the group", 20 + 12, 1000, 0, 0},
        {"negative columns", 20 + 8, uint32_t(-4), 0, 0},
        {"pitch below columns", 20 + 16, 2, 0, 0},
        {"huge pitch", 20 + 16, 0x7FFFFFFF, 0, 0},
        {"zero cell width", 20 + 4, 0, 0, 0},
        {"zero rows", 20 + 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = base();
        set(bytes, c.at, c.value);
        std::string path = Write(bytes);
        ekBarrierFile f;
        // Open accepts all of these files; the refusal has to come from a later step, inside Load.
        ASSERT_EQ(1, f.Open(path.c_str())) << c.name;
        ekBarrierGrid grid = {};
        EXPECT_FALSE(Load(f, c.group, c.block, grid)) << c.name;
        ekFreeBarrierCells(&grid);
    }
    // A file cut inside the cells.
    std::vector<uint8_t> cut = base();
    // Leaves 55 bytes, one short of what the group length claims, and SelectBlock refuses before
    // any cell is asked for.
    cut.resize(cut.size() - 1);
    ekBarrierFile f;
    ASSERT_EQ(1, f.Open(Write(cut).c_str()));
    EXPECT_EQ(0, f.SelectBlock(0, 0));
}

}  // namespace
