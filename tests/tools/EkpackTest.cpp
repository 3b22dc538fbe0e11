// The archive tool packs a folder, lists it and extracts an entry byte for
// byte: fixtures and the sample data are made with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "tests/support/Noise.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

int run(const std::vector<std::string>& args, const std::string& output) { return ektest::runProgram(args, output); }

std::string Tool() { return ektest::programFolder() + "/ekpack"; }

}  // namespace

TEST(Ekpack, PackListExtract) {
    ektest::TempDir dir;
    const std::string tool = Tool();
    std::string big(200000, 'x');
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = char('a' + i % 26);
    dir.write("in/ResLib/gamestring.txt", "STR_GAME_NAME = Tarnwick\r\n");
    dir.write("in/map/big.bin", big);
    const std::string archive = dir.file("Game.Data");

    ASSERT_EQ(0, run({tool, "pack", archive, dir.file("in")}, dir.file("pack.txt")));
    ASSERT_EQ(0, run({tool, "list", archive}, dir.file("list.txt")));
    const std::string list = dir.read("list.txt");
    EXPECT_NE(std::string::npos, list.find("ResLib\\gamestring.txt"));
    EXPECT_NE(std::string::npos, list.find("map\\big.bin"));

    ASSERT_EQ(0, run({tool, "extract", archive, "MAP\\BIG.BIN", dir.file("out.bin")}, dir.file("x.txt")));
    EXPECT_EQ(big, dir.read("out.bin"));  // names are found whatever their case
    EXPECT_NE(0, run({tool, "extract", archive, "missing", dir.file("none.bin")}, dir.file("y.txt")));
    EXPECT_NE(0, run({tool, "bogus"}, dir.file("z.txt")));
}

namespace {

uint32_t Get32(const std::string& bytes, size_t at) {
    return ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}
void Put32(std::string& bytes, size_t at, uint32_t v) { ekPutLE32(reinterpret_cast<uint8_t*>(&bytes[at]), v); }

// An archive of "big.bin" (four blocks of noise, stored raw) and
// "small.txt" (one compressed block), packed by the tool, and the offsets
// of big.bin's blocks.
struct Packed {
    std::string path, bytes, big;
    std::vector<uint32_t> blocks;
};

Packed PackTwo(const ektest::TempDir& dir) {
    Packed p;
    p.big = ektest::Noise(3 * 65536 + 3392, 7);
    dir.write("in/big.bin", p.big);
    dir.write("in/small.txt", std::string(3000, 'z'));
    p.path = dir.file("two.Data");
    EXPECT_EQ(0, run({Tool(), "pack", p.path, dir.file("in")}, dir.file("pack.txt")));
    p.bytes = dir.read("two.Data");
    // Slots 3: names sorted, so big.bin has hash slot and record 0.
    const size_t record = kArchiveHeaderSize + 3 * kArchiveHashEntrySize;
    for (uint32_t block = Get32(p.bytes, record + 12), i = 0; i < Get32(p.bytes, record + 8); ++i) {
        p.blocks.push_back(block);
        block = Get32(p.bytes, block + 12);
    }
    EXPECT_EQ(4u, p.blocks.size());
    return p;
}

}  // namespace

TEST(Ekpack, DamagedArchivesFailExtractAndListWithAMessage) {
    ektest::TempDir dir;
    const Packed p = PackTwo(dir);
    ASSERT_EQ(4u, p.blocks.size());
    const uint32_t b1 = p.blocks[1], b2 = p.blocks[2];
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes, uint32_t b1, uint32_t b2);
    } cases[] = {
        {"cut in a block", [](std::string& b, uint32_t, uint32_t at) { b.resize(at + 100); }},
        {"chain ends early", [](std::string& b, uint32_t at, uint32_t) { Put32(b, at + 12, 0); }},
        {"chain loops", [](std::string& b, uint32_t first, uint32_t at) { Put32(b, at + 12, first); }},
        {"flipped stored byte", [](std::string& b, uint32_t at, uint32_t) { b[at + 16 + 999] ^= 0x40; }},
        {"flipped block header", [](std::string& b, uint32_t at, uint32_t) { b[at + 4] ^= 0x01; }},
        {"flipped digest", [](std::string& b, uint32_t, uint32_t) { b[kArchiveHeaderSize + 48 + 16 + 3] ^= 0x10; }},
        {"flipped archive header", [](std::string& b, uint32_t, uint32_t) { b[5] ^= 0x20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = p.bytes;
        c.damage(bytes, b1, b2);
        dir.write("bad.Data", bytes);
        const std::string bad = dir.file("bad.Data"), out = dir.file("out.bin");
        std::filesystem::remove(out);
        EXPECT_NE(0, run({Tool(), "extract", bad, "big.bin", out}, dir.file("x.txt")));
        EXPECT_NE(std::string::npos, dir.read("x.txt").find("ekpack: ")) << dir.read("x.txt");
        EXPECT_FALSE(std::filesystem::exists(out));  // never a short or wrong file
        EXPECT_NE(0, run({Tool(), "list", bad}, dir.file("l.txt")));
        const std::string list = dir.read("l.txt");
        // A cut archive loses its file list (written last) and a broken
        // header mounts nothing; the rest list every entry.
        if (std::string(c.what) != "flipped archive header" && std::string(c.what) != "cut in a block") {
            EXPECT_NE(std::string::npos, list.find("big.bin  (damaged)")) << list;
            EXPECT_NE(std::string::npos, list.find("small.txt\n")) << list;  // the sound entry stays sound
        }
    }
    // The undamaged archive extracts and lists clean.
    EXPECT_EQ(0, run({Tool(), "extract", p.path, "big.bin", dir.file("good.bin")}, dir.file("g.txt")));
    EXPECT_EQ(p.big, dir.read("good.bin"));
    EXPECT_EQ(0, run({Tool(), "list", p.path}, dir.file("gl.txt")));
    EXPECT_EQ(std::string::npos, dir.read("gl.txt").find("damaged"));
}

TEST(Ekpack, NamesSlotsAndTheArchiveItself) {
    ektest::TempDir dir;
    // 259 characters once the leading "." goes: packs and is found by the
    // name it was packed under.
    const std::string longest = "." + std::string(200, 'a') + "/" + std::string(58, 'b');
    dir.write("in/" + longest, "edge");
    dir.write("in/x.txt", "x");
    const std::string archive = dir.file("in/Game.Data");  // packed into the folder it packs
    ASSERT_EQ(0, run({Tool(), "pack", archive, dir.file("in")}, dir.file("p.txt"))) << dir.read("p.txt");
    EXPECT_EQ(0, run({Tool(), "pack", archive, dir.file("in")}, dir.file("p.txt"))) << dir.read("p.txt");
    EXPECT_NE(std::string::npos, dir.read("p.txt").find("2 files packed"));
    ASSERT_EQ(0, run({Tool(), "list", archive}, dir.file("l.txt")));
    EXPECT_EQ(std::string::npos, dir.read("l.txt").find("Game.Data"));
    std::string stored = longest;
    for (char& c : stored)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(0, run({Tool(), "extract", archive, stored, dir.file("edge.bin")}, dir.file("e.txt")));
    EXPECT_EQ("edge", dir.read("edge.bin"));

    // Over the limit: refused before anything is written, whatever the
    // names share.
    ektest::TempDir over;
    over.write("in/" + std::string(200, 'c') + "/" + std::string(59, 'd') + "1", "first");
    over.write("in/" + std::string(200, 'c') + "/" + std::string(59, 'd') + "2", "second");
    EXPECT_NE(0, run({Tool(), "pack", over.file("Long.Data"), over.file("in")}, over.file("p.txt")));
    EXPECT_NE(std::string::npos, over.read("p.txt").find("names end at 259")) << over.read("p.txt");
    EXPECT_FALSE(std::filesystem::exists(over.file("Long.Data")));

    // Slot counts: a number, at least the files (now Game.Data too) and the
    // file list.
    for (const char* slots : {"abc", "0", "2", "-1", "3x", "99999999999"}) {
        SCOPED_TRACE(slots);
        EXPECT_NE(0, run({Tool(), "pack", dir.file("s.Data"), dir.file("in"), slots}, dir.file("s.txt")));
        EXPECT_NE(std::string::npos, dir.read("s.txt").find("the slot count must be a number from 4 (3 files and the file list)")) << dir.read("s.txt");
    }
    EXPECT_EQ(0, run({Tool(), "pack", dir.file("s.Data"), dir.file("in"), "0x10"}, dir.file("s.txt")));
}

TEST(Ekpack, ExtractWithoutANameUnpacksEverythingInsideTheFolder) {
    ektest::TempDir dir;
    const std::vector<ekArchiveItem> items = {
        {"ResLib\\gamestring.txt", "STR_GAME_NAME = Tarnwick\r\n"},
        {"map\\big.bin", ektest::Noise(70000, 3)},
        {"a\\..\\..\\evil.txt", "evil"},
        {"C:\\evil.txt", "evil"},
        {"..\\evil.txt", "evil"},
    };
    ASSERT_EQ(1, ekWriteArchive(dir.file("All.Data").c_str(), items));
    EXPECT_NE(0, run({Tool(), "extract", dir.file("All.Data"), dir.file("out/x")}, dir.file("x.txt")));
    const std::string log = dir.read("x.txt");
    EXPECT_EQ(items[0].bytes, dir.read("out/x/ResLib/gamestring.txt"));
    EXPECT_EQ(items[1].bytes, dir.read("out/x/map/big.bin"));
    for (const char* name : {"a\\..\\..\\evil.txt would leave", "C:\\evil.txt would leave"})
        EXPECT_NE(std::string::npos, log.find(name)) << log;
    // A leading "..\\" is no part of an entry name: that one stays inside.
    EXPECT_EQ("evil", dir.read("out/x/evil.txt"));
    EXPECT_NE(std::string::npos, log.find("3 of 5 files extracted"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("evil.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/evil.txt")));
}
