// The bytes of "EKAC" archives as the writer lays them down, and the name
// hashes both sides use.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <random>
#include <string>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekMD5.h"
#include "tests/support/Noise.h"
#include "tests/support/TempDir.h"

namespace {

// Reads four bytes at a byte offset, lowest byte first. Nothing checks the end of the string, so a
// test must first be sure that at + 4 lies within the file it read.
uint32_t U32(const std::string& bytes, size_t at) {
    return ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
}

using ektest::Noise;

// Repeats the 45-byte sentence until n is reached, then cuts to exactly n: Text(65536) appends
// 1457 copies (65565 bytes) and drops the last 29.
std::string Text(size_t n) {
    std::string out;
    while (out.size() < n)
        out += "The quick brown fox jumps over the lazy dog. ";
    out.resize(n);
    return out;
}

}  // namespace

TEST(ArchiveFormatTest, CryptTableAndHashesAreTheMpqOnes) {
    const uint32_t* table = ekArchiveCryptTable();
    EXPECT_EQ(table[0], 0x55C636E2u);
    EXPECT_EQ(table[1], 0x02BE0170u);
    EXPECT_EQ(table[256], 0x76F8C1B1u);
    EXPECT_EQ(ekArchiveHashName("(LISTFILE)", 1), 0xFD657910u);
    EXPECT_EQ(ekArchiveHashName("(LISTFILE)", 2), 0x4E9B98A7u);
    // Hashing folds ASCII case by itself, so this equals the upper-case result above. It does not
    // fold separators: a backslash and a slash give different hashes, as the next check shows.
    EXPECT_EQ(ekArchiveHashName("(listfile)", 1), 0xFD657910u);
    EXPECT_NE(ekArchiveHashName("UI\\A.MGFF", 1), ekArchiveHashName("UI/A.MGFF", 1));
}

TEST(ArchiveFormatTest, HighBytesHashAsSigned) {
    // A GBK name: each byte of 0x80 or more reads the row before its own
    // and adds b - 256.
    const char name[] = "\xB5\xD8\xCD\xBC";
    const uint32_t* t = ekArchiveCryptTable();
    for (int type = 1; type <= 2; ++type) {
        uint32_t s1 = 0x7FED7FED, s2 = 0xEEEEEEEE;
        for (const char* p = name; *p; ++p) {
            // Going through uint8_t gives 0 to 255 whether char is signed or not. For 0xB5 and
            // type 1 the index below is 181, which is 256 - 75, and b - 256 wraps to 0xFFFFFFB5,
            // the 32-bit form of -75.
            uint32_t b = uint8_t(*p);
            s1 = t[(type - 1) * 256 + b] ^ (s1 + s2);
            s2 = (b - 256) + s1 + s2 + (s2 << 5) + 3;
        }
        EXPECT_EQ(ekArchiveHashName(name, type), s1) << type;
    }
}

TEST(ArchiveFormatTest, BothHashesInOnePassAreTheSingleOnes) {
    // The names cover the empty string, lower case to be folded, and both ends of the high range,
    // 0x80 and 0xFF, next to plain ASCII.
    for (const char* name : {"", "(listfile)", "UI\\Frame\\a.mgff", "\xB5\xD8\xCD\xBC\\map01.tile", "\x80\xFF~z"}) {
        uint32_t h1 = 0, h2 = 0;
        ekArchiveHashNames(name, &h1, &h2);
        EXPECT_EQ(h1, ekArchiveHashName(name, 1)) << name;
        EXPECT_EQ(h2, ekArchiveHashName(name, 2)) << name;
    }
}

// A leading run of dots and separators is dropped, ASCII letters become upper case, and inner
// slashes and high bytes stay as they are. A name with a wildcard returns false, yet its
// normalised text is still written, so the output is compared in every case.
TEST(ArchiveFormatTest, NamesAreNormalised) {
    struct Case {
        const char* in;
        const char* out;
        bool findable;
    } cases[] = {
        {".\\ui\\a.mgff", "UI\\A.MGFF", true},
        {"\\/..ui/a", "UI/A", true},
        {"Map\\*.bar", "MAP\\*.BAR", false},
        {"a?", "A?", false},
        {"\xB5\xd8x", "\xB5\xd8X", true},
    };
    for (const Case& c : cases) {
        char out[kArchiveMaxName + 1];
        EXPECT_EQ(ekArchiveNormalizeName(c.in, out), c.findable) << c.in;
        EXPECT_STREQ(out, c.out);
    }
    // An overlong name is cut, not overrun: of 400 characters 259 remain, followed by the
    // terminator.
    std::string longName(400, 'x');
    char out[kArchiveMaxName + 1];
    ekArchiveNormalizeName(longName.c_str(), out);
    EXPECT_EQ(strlen(out), 259u);
}

// Hashing a name for lookup gives the hashes of its normalised copy, and
// refuses what normalising refuses.
TEST(ArchiveFormatTest, LookupHashesAreThoseOfTheNormalisedName) {
    // The 261 characters are cut to 259, leaving the x's and the "y". A lookup hash that read on
    // would take in "z" or refuse the name for its "*", and so disagree with the normalised copy.
    const std::string longName = std::string(258, 'x') + "yz*";  // the "*" is cut off
    for (const char* name : {"", ".\\ui\\a.mgff", "\\/..ui/a", "Map\\*.bar", "a?", "\xB5\xd8x", "ResLib\\Only.txt",
                             longName.c_str()}) {
        char key[kArchiveMaxName + 1];
        uint32_t want1 = 0, want2 = 0, got1 = 0, got2 = 0;
        const bool findable = ekArchiveNormalizeName(name, key);
        // For a refused name the wanted hashes stay 0, so the checks below also require that the
        // lookup leaves no partial hash in its outputs.
        if (findable)
            ekArchiveHashNames(key, &want1, &want2);
        EXPECT_EQ(ekArchiveHashLookupName(name, &got1, &got2), findable) << name;
        EXPECT_EQ(got1, want1) << name;
        EXPECT_EQ(got2, want2) << name;
    }
    uint32_t h1, h2;
    EXPECT_FALSE(ekArchiveHashLookupName(nullptr, &h1, &h2));
}

TEST(ArchiveFormatTest, NewArchiveLayout) {
    ektest::TempDir dir;
    std::string path = dir.file("New.Data");
    ekArchive archive;
    ASSERT_EQ(archive.CreateArchive(path.c_str(), 3, 0x1234), 1);
    std::string bytes = dir.read("New.Data");
    // The size is a 40-byte header, 3 slots of 16 bytes and 3 file records of 48: 40 + 48 + 144 =
    // 232. The archive object is still open here, so creating it must already have put all of this
    // in the file.
    ASSERT_EQ(bytes.size(), 232u);
    EXPECT_EQ(U32(bytes, 0), 40u);
    EXPECT_EQ(bytes.substr(4, 4), "EKAC");
    EXPECT_EQ(U32(bytes, 8), 0x00010000u);
    EXPECT_EQ(U32(bytes, 12), 0x1234u);
    EXPECT_EQ(U32(bytes, 16), 232u);
    EXPECT_EQ(U32(bytes, 20), 40u);
    EXPECT_EQ(U32(bytes, 24), 40u + 48u);
    EXPECT_EQ(U32(bytes, 28), 3u);
    EXPECT_EQ(U32(bytes, 32), 3u);
    EXPECT_EQ(U32(bytes, 36), 0u);
    // Slots and records, 48 + 144 bytes, start out as zeros; a zero state word marks a slot as
    // free.
    EXPECT_EQ(bytes.substr(40), std::string(192, '\0'));
}

TEST(ArchiveFormatTest, EntryRecordsAndBlockChain) {
    ektest::TempDir dir;
    std::string path = dir.file("Game.Data");
    // Compressible first block, incompressible last one.
    std::string content = Text(65536) + Noise(1000, 7);
    ekDateTime when = {2024, 5, 3, 17, 12, 30, 45, 500};
    ASSERT_EQ(ekWriteArchive(path.c_str(), {{"Data\\Entry.bin", content, when}}, 4), 1);
    std::string bytes = dir.read("Game.Data");
    // With 4 slots the records start at 40 + 64 = 104. Each slot holds two name hashes, a state
    // word and the file offset of its record, so the second slot's record is at 104 + 48 = 152.
    const uint32_t n = 4, records = 40 + 16 * n;
    EXPECT_EQ(U32(bytes, 16), bytes.size());

    // The first slot holds the entry, the second "(filelist)".
    EXPECT_EQ(U32(bytes, 40), ekArchiveHashName("DATA\\ENTRY.BIN", 1));
    EXPECT_EQ(U32(bytes, 44), ekArchiveHashName("DATA\\ENTRY.BIN", 2));
    EXPECT_EQ(U32(bytes, 48), 1u);
    EXPECT_EQ(U32(bytes, 52), records);
    EXPECT_EQ(U32(bytes, 56), ekArchiveHashName("(FILELIST)", 1));
    EXPECT_EQ(U32(bytes, 68), records + 48);
    EXPECT_EQ(U32(bytes, 72 + 8), 0u);  // third slot free

    ekArchiveFileRecord record;
    record.Read(reinterpret_cast<const uint8_t*>(bytes.data()) + records);
    EXPECT_EQ(record.used, 1u);
    EXPECT_EQ(record.size, content.size());
    EXPECT_EQ(record.blockCount, 2u);
    // Blocks begin after both tables, which take 16 + 48 = 64 bytes per slot: 40 + 64 * 4 = 296.
    EXPECT_EQ(record.firstBlock, 40u + 64u * n);
    EXPECT_EQ(memcmp(&record.time, &when, sizeof when), 0);
    // The explicit length 4 is needed because the literal contains a zero byte. 0x07E8 is 2024,
    // stored as 16 bits with the low byte first.
    EXPECT_EQ(bytes.substr(records + 32, 4), std::string("\xE8\x07\x05\x00", 4));  // year 2024, month 5

    // A block is a 16-byte header, then its data. The header holds the compressed flag, expanded
    // size, stored size and offset of the next block; an offset of 0 ends the chain.
    uint32_t first = record.firstBlock;
    EXPECT_EQ(U32(bytes, first), 1u);  // compressed
    EXPECT_EQ(U32(bytes, first + 4), 65536u);
    uint32_t stored = U32(bytes, first + 8);
    uint32_t second = U32(bytes, first + 12);
    EXPECT_EQ(second, first + 16 + stored);
    std::string expanded(65536, 0);
    uLongf got = expanded.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&expanded[0]), &got,
                         reinterpret_cast<const Bytef*>(bytes.data()) + first + 16, stored),
              Z_OK);
    EXPECT_EQ(expanded, content.substr(0, 65536));

    // Noise does not shrink but still fits: stored compressed all the same.
    EXPECT_EQ(U32(bytes, second), 1u);
    EXPECT_EQ(U32(bytes, second + 4), 1000u);
    EXPECT_EQ(U32(bytes, second + 12), 0u);
    uint32_t stored2 = U32(bytes, second + 8);

    // The digest covers the stored bytes of the blocks in chain order, without their headers. It
    // is therefore taken over compressed data, not over the entry's content.
    ekMD5 md5;
    md5.Update(bytes.data() + first + 16, stored);
    md5.Update(bytes.data() + second + 16, stored2);
    uint8_t digest[16];
    md5.Final(digest);
    EXPECT_EQ(memcmp(digest, record.md5, 16), 0);
}

TEST(ArchiveFormatTest, BlocksThatDoNotFitAreStoredRaw) {
    ektest::TempDir dir;
    std::string path = dir.file("Raw.Data");
    // One byte more than a full block, so the chain has a 65536-byte block and a second one that
    // expands to a single byte.
    std::string content = Noise(65537, 3);
    ASSERT_EQ(ekWriteArchive(path.c_str(), {{"noise", content}}), 1);
    std::string bytes = dir.read("Raw.Data");
    // Without a slot count the file has two slots, one for the entry and one for "(filelist)". The
    // first record is then at 40 + 32 = 72, with its block count at +8 and its first block's
    // offset at +12.
    uint32_t first = U32(bytes, 40 + 32 + 12);
    EXPECT_EQ(U32(bytes, 40 + 32 + 8), 2u);
    EXPECT_EQ(U32(bytes, first), 0u);  // raw
    EXPECT_EQ(U32(bytes, first + 4), 65536u);
    EXPECT_EQ(U32(bytes, first + 8), 65536u);
    EXPECT_EQ(bytes.substr(first + 16, 65536), content.substr(0, 65536));
    uint32_t second = U32(bytes, first + 12);
    EXPECT_EQ(second, first + 16 + 65536);
    EXPECT_EQ(U32(bytes, second + 4), 1u);
}

TEST(ArchiveFormatTest, BlocksAreCompressedAtLevelSix) {
    // Words drawn at random: levels 1, 6 and 9 each give other bytes here.
    static const char* const kWords[] = {"ek ", "archive ", "block ", "zlib ", "deflate ", "tarnwick ", "\r\n"};
    std::mt19937 rng(5);
    std::string content;
    // The loop stops at 60008 bytes at most, as the longest word has 9. That stays below 65536, so
    // the entry is one block and can be compared with a single compress2 stream.
    while (content.size() < 60000)
        content += kWords[rng() % 7];
    auto deflated = [&](int level) {
        std::string out(65536, '\0');
        uLongf size = out.size();
        // On entry size is the room in the buffer, on return the length written. EXPECT is used
        // because ASSERT returns without a value and cannot compile in a lambda that returns a
        // string.
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                            reinterpret_cast<const Bytef*>(content.data()), content.size(), level),
                  Z_OK);
        out.resize(size);
        return out;
    };
    const std::string six = deflated(6);
    // If level 6 gave the same bytes as 1 or 9, the comparison at the end could not tell the
    // levels apart, so the test stops here.
    ASSERT_NE(six, deflated(1));
    ASSERT_NE(six, deflated(9));

    ektest::TempDir dir;
    ASSERT_EQ(ekWriteArchive(dir.file("Six.Data").c_str(), {{"words.txt", content}}), 1);
    std::string bytes = dir.read("Six.Data");
    uint32_t first = U32(bytes, 40 + 32 + 12);
    EXPECT_EQ(U32(bytes, first), 1u);
    ASSERT_EQ(U32(bytes, first + 8), six.size());
    // The match is byte for byte, so the writer and this test must use the same zlib; another
    // deflate implementation may produce different valid bytes at level 6.
    EXPECT_TRUE(bytes.substr(first + 16, six.size()) == six);
}
