// Mounting archives and reading their entries back.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekFile.h"
#include "platform/LastError.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Noise.h"
#include "tests/support/TempDir.h"

namespace {

using ektest::Noise;

// Builds exactly n bytes of CRLF text, cut mid-line if n falls there; n of 0 skips the loop and
// gives an empty string. The number in a line is its index times 7 plus salt, so two texts with
// different salts differ from their first line on, and an entry served with another entry's bytes
// fails the comparison.
std::string Text(size_t n, int salt = 0) {
    std::string out;
    for (int line = 0; out.size() < n; ++line)
        out += "line " + std::to_string(line * 7 + salt) + " of some game table text\r\n";
    out.resize(n);
    return out;
}

// Reads from the current position to the end in requests of piece bytes. A failed read drops what
// was gathered and returns a marker text, so a caller comparing with the real content sees the
// failure without a separate flag.
std::string ReadAll(ekArchive& archive, void* entry, uint32_t piece) {
    std::string out;
    std::vector<char> buffer(piece);
    for (;;) {
        // The count goes in as the request and comes back as the bytes delivered. It is set anew
        // for each round; otherwise one short read would shrink the requests after it.
        uint32_t count = piece;
        if (!archive.ReadFile(&count, entry, buffer.data()))
            return "<read failed>";
        // The end of an entry is a successful read of zero bytes, not a failure. The loop depends
        // on this to stop.
        if (!count)
            return out;
        out.append(buffer.data(), count);
    }
}

// Seeks, then makes a single read of up to n bytes. The result is trimmed to the delivered count,
// so near the end of an entry it is shorter than n, and its length can be checked along with its
// bytes. The entry is left just behind the bytes read, which relative seeks in the tests build on.
std::string ReadAt(ekArchive& archive, void* entry, int32_t offset, int origin, uint32_t n) {
    EXPECT_EQ(archive.SeekFile(entry, offset, origin), 1);
    std::string out(n, 0);
    uint32_t count = n;
    EXPECT_EQ(archive.ReadFile(&count, entry, &out[0]), 1);
    out.resize(count);
    return out;
}

class ArchiveReaderTest : public ::testing::Test {
protected:
    // Builds an archive in the test's own directory and returns its full path. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value, so a failed build
    // does not stop the test here.
    std::string Write(const char* name, const std::vector<ekArchiveItem>& items) {
        std::string path = dir.file(name);
        EXPECT_EQ(ekWriteArchive(path.c_str(), items), 1);
        return path;
    }

    ektest::TempDir dir;
    ektest::ReportCapture report;
};

}  // namespace

TEST_F(ArchiveReaderTest, EveryEntryReadsBackByteIdentical) {
    // The sizes sit around the 65536-byte block: none, one byte, one short of a block, exactly
    // one, one byte over, and 270000 bytes, which take five blocks. The last mixes text and noise
    // within one entry.
    std::vector<ekArchiveItem> items = {
        {"empty.txt", ""},
        {"one", "x"},
        {"ui\\small.csv", Text(65535)},
        {"ui\\exact.bin", Noise(65536, 1)},
        {"map\\map00001.bar", Text(65537, 3)},
        {"ResLib\\big.mgff", Text(200000, 5) + Noise(70000, 2)},
    };
    std::string path = Write("Game.Data", items);
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(archive.GetArchiveCount(), 1);

    std::vector<std::string> names;
    ASSERT_TRUE(ekReadFileList(archive, &names));
    // The list names the added entries in their order and leaves itself out, so its length equals
    // that of items.
    ASSERT_EQ(names.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ekArchiveItem& item = items[i];
        EXPECT_EQ(names[i], item.name);
        EXPECT_EQ(archive.VerifyFile(path.c_str(), item.name.c_str()), 1) << item.name;
        // 4093 does not divide 65536 (16 * 4093 leaves 48), so those reads straddle block edges at
        // shifting places. 1 << 20 exceeds the largest entry and asks for everything in one call.
        for (uint32_t piece : {1u, 4093u, 65536u, 1u << 20}) {
            void* entry = archive.OpenFile(item.name.c_str());
            ASSERT_NE(entry, nullptr) << item.name;
            EXPECT_EQ(archive.GetFileSize(entry), item.bytes.size());
            // Compared through EXPECT_TRUE so that a mismatch prints the name and piece size
            // rather than up to 270000 bytes of content.
            EXPECT_TRUE(ReadAll(archive, entry, piece) == item.bytes) << item.name << " in pieces of " << piece;
            EXPECT_EQ(archive.TellFile(entry), item.bytes.size());
            archive.CloseFile(entry);
        }
    }
    EXPECT_TRUE(report.lines().empty());
}

TEST_F(ArchiveReaderTest, SeeksLandOnTheRightBytes) {
    // 200000 bytes make four blocks: three full ones up to 196608 and a last one of 3392.
    std::string content = Text(100000) + Noise(100000, 9);
    std::string path = Write("Game.Data", {{"seek.bin", content}});
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    void* entry = archive.OpenFile("seek.bin");
    ASSERT_NE(entry, nullptr);
    const int32_t size = int32_t(content.size());
    // Origins 0, 1 and 2 count from the start, the current position and the end. expectAt is the
    // position after clamping to 0..size, which can differ from what offset and origin add up to.
    struct Case {
        int32_t offset;
        int origin;
        uint32_t n;
        int32_t expectAt;
    } cases[] = {
        {65536, 0, 10, 65536},       // first byte of the second block
        {65530, 0, 20, 65530},       // across a block edge
        {-10, 2, 100, size - 10},    // from the end; short at the end
        {-5, 0, 4, 0},               // before the start: clamps to 0
        {size + 7, 0, 4, size},      // past the end: nothing to read
        {131072 + 3, 7, 5, 131075},  // unknown origin counts from the start
        {12, 0, 0, 12},
    };
    for (const Case& c : cases) {
        std::string got = ReadAt(archive, entry, c.offset, c.origin, c.n);
        // What is left behind expectAt limits the length: from the end with -10, min(100, 200000 -
        // 199990) gives 10. Past the end expectAt equals the size and the length is 0, which
        // substr still accepts.
        size_t expectLen = std::min<size_t>(c.n, content.size() - size_t(c.expectAt));
        EXPECT_EQ(got, content.substr(size_t(c.expectAt), expectLen)) << c.offset << "/" << c.origin;
    }
    // Relative seeks from where the last read ended, backwards and forwards.
    ReadAt(archive, entry, 140000, 0, 10);
    // The read before ended at 140010, so going back 80000 lands on 60010. This read moves on to
    // 60018, and the next seek of +70000 gives 130018. Reading 8 more bytes there ends at 130026,
    // the value TellFile must answer.
    EXPECT_EQ(ReadAt(archive, entry, -80000, 1, 8), content.substr(60010, 8));
    EXPECT_EQ(ReadAt(archive, entry, 70000, 1, 8), content.substr(130018, 8));
    EXPECT_EQ(archive.TellFile(entry), 130026u);
    archive.CloseFile(entry);
}

// An entry that fills its block exactly is where an off-by-one in the block count would show, as a
// second block or a failed read at the end.
TEST_F(ArchiveReaderTest, ExactBlockEntryEndsAfterOneBlock) {
    std::string content = Text(65536);
    std::string path = Write("Game.Data", {{"exact", content}});
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    void* entry = archive.OpenFile("exact");
    std::string out(65536, 0);
    uint32_t count = 65536;
    ASSERT_EQ(archive.ReadFile(&count, entry, &out[0]), 1);
    EXPECT_EQ(count, 65536u);
    EXPECT_EQ(out, content);
    // The position is now 65536, the end of the entry. The read must still succeed and set the
    // count to 0.
    count = 10;
    ASSERT_EQ(archive.ReadFile(&count, entry, &out[0]), 1);
    EXPECT_EQ(count, 0u);
    // A null buffer answers what is left of the current block.
    archive.SeekFile(entry, 1000, 0);
    // The 1 passed in does not limit the answer: 64536 comes back, the rest of the block from
    // position 1000.
    count = 1;
    ASSERT_EQ(archive.ReadFile(&count, entry, nullptr), 1);
    EXPECT_EQ(count, 65536u - 1000u);
    archive.CloseFile(entry);
}

// Lookup ignores case and drops a leading ".\\" or "\\". A forward slash does not match a
// backslash, and "?" and "*" are ordinary characters, not wildcards.
TEST_F(ArchiveReaderTest, NameRules) {
    std::string path = Write("Game.Data", {{"UI\\Game\\Frame.mgff", "frame"}});
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"UI\\Game\\Frame.mgff", true}, {".\\ui\\game\\FRAME.MGFF", true}, {"\\UI\\Game\\Frame.mgff", true},
        {"UI/Game/Frame.mgff", false},  {"UI\\Game\\Fram?.mgff", false},   {"UI\\Game\\*", false},
        {"", false},
    };
    for (const Case& c : cases) {
        void* entry = archive.OpenFile(c.name);
        EXPECT_EQ(entry != nullptr, c.found) << c.name;
        // For the names that are not found this passes null, which CloseFile has to accept.
        archive.CloseFile(entry);
    }
    EXPECT_EQ(archive.OpenFile(nullptr), nullptr);
}

TEST_F(ArchiveReaderTest, PatchesOverrideGameDataInMountOrder) {
    std::string game = Write("Game.Data", {{"a.txt", "game a"}, {"b.txt", "game b"}, {"c.txt", "game c"}});
    std::string ui = Write("UI.Data", {{"c.txt", "ui c"}});
    std::string patch1 = Write("Patch1.Data", {{"a.txt", "patch1 a"}, {"b.txt", "patch1 b"}});
    std::string patch2 = Write("Patch2.Data", {{"a.txt", "patch2 a"}});
    ekArchive archive;
    // Patches from the highest name down, then UI.Data, then Game.Data.
    for (const std::string& p : {patch2, patch1, ui, game})
        ASSERT_EQ(archive.OpenArchive(p.c_str()), 1);
    // The first mounted archive that holds a name wins. a.txt is in three archives and comes from
    // patch2; b.txt is not in patch2, so patch1 supplies it; c.txt is in neither patch and comes
    // from UI.Data ahead of Game.Data.
    const char* expected[][2] = {{"a.txt", "patch2 a"}, {"b.txt", "patch1 b"}, {"c.txt", "ui c"}};
    for (auto& e : expected) {
        void* entry = archive.OpenFile(e[0]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(ReadAll(archive, entry, 100), e[1]);
        archive.CloseFile(entry);
    }
}

TEST_F(ArchiveReaderTest, MountingTheSamePathTwiceAddsNothing) {
    std::string path = Write("Game.Data", {{"a", "1"}});
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    std::string upper = path;
    // Upper-cases the file name alone and leaves the directories as they are. The second mount
    // then has to recognise the path without regard to case, answer 1 and leave the count at 1.
    for (size_t i = upper.rfind('/') + 1; i < upper.size(); ++i)
        upper[i] = char(toupper(upper[i]));
    EXPECT_EQ(archive.OpenArchive(upper.c_str()), 1);
    EXPECT_EQ(archive.GetArchiveCount(), 1);
    EXPECT_EQ(archive.OpenArchive(""), 0);
    EXPECT_TRUE(report.has("ekArchive::OpenArchive():Open null file!"));
}

TEST_F(ArchiveReaderTest, AppendedArchiveIsFoundThroughItsTrailer) {
    std::string content = Text(90000);
    // dir.read takes a name relative to the directory, while Write returns a full path; the substr
    // cuts off the directory and its separator.
    std::string inner = dir.read(Write("inner.Data", {{"a.txt", content}}).substr(dir.path().size() + 1));
    // The resulting file is 12345 bytes of program, the archive, then four little-endian bytes
    // holding 12345, where the archive begins. The archive was built as a file of its own, so its
    // inner offsets count from its own start and need that base added when read.
    std::string program = Noise(12345, 4);
    std::string trailer(4, 0);
    ekPutLE32(reinterpret_cast<uint8_t*>(&trailer[0]), uint32_t(program.size()));
    dir.write("Tarnwick", program + inner + trailer);
    std::string path = dir.file("Tarnwick");

    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    void* entry = archive.OpenFile("a.txt");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ReadAll(archive, entry, 5000), content);
    // Position 70000 lies in the second block, so the link from the first block must also be
    // followed relative to the archive's start.
    EXPECT_EQ(ReadAt(archive, entry, 70000, 0, 6), content.substr(70000, 6));
    archive.CloseFile(entry);
    // VerifyFile and GetArchiveVersion are given the path of the whole file, and they too must
    // reach the archive behind the program.
    EXPECT_EQ(archive.VerifyFile(path.c_str(), "a.txt"), 1);
    EXPECT_EQ(archive.GetArchiveVersion(path.c_str()), 0x00010000u);
}

TEST_F(ArchiveReaderTest, RejectsWhatIsNotAnArchive) {
    std::string good = dir.read(Write("Game.Data", {{"a", "1"}}).substr(dir.path().size() + 1));
    // Each case overwrites one 32-bit header field of a good archive. Two of the values catch sums
    // done in 32 bits: 0x10000000 hash slots of 16 bytes are 2^32 bytes, which wraps to 0, and a
    // table at 0xFFFFFFF0 with two slots ends at 0x10 after wrapping. Either would then look as if
    // it fitted the file.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"header size", 0, 41},
        {"version", 8, 0x00020000},
        {"archive size", 16, 1},
        {"hash count beyond the file", 28, 0x10000000},
        {"record count beyond the file", 32, 0x05000000},
        {"hash table past the end", 20, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        ekPutLE32(reinterpret_cast<uint8_t*>(&bad[c.at]), c.value);
        dir.write("Bad.Data", bad);
        ekArchive archive;
        // Cleared per case, so a message left by the case before cannot satisfy the check.
        report.clear();
        EXPECT_EQ(archive.OpenArchive(dir.file("Bad.Data").c_str()), 0) << c.what;
        EXPECT_TRUE(report.has("):Invalid file version or bad format!")) << c.what;
        EXPECT_EQ(archive.GetArchiveCount(), 0);
    }
    ekArchive archive;
    EXPECT_EQ(archive.OpenArchive(dir.file("missing.Data").c_str()), 0);
    EXPECT_TRUE(report.has("):Open file failed!"));
}

// Damaged block headers and data fail the read with a report instead of
// reading out of bounds or passing garbage as success.
TEST_F(ArchiveReaderTest, DamagedBlocksFailTheRead) {
    // 131172 bytes: two full blocks and a third of 100.
    std::string content = Text(65536 * 2 + 100);
    std::string good = dir.read(Write("Game.Data", {{"a", content}}).substr(dir.path().size() + 1));
    // The file record follows the 40-byte header and two 16-byte hash slots, one for the entry and
    // one for the file list, so it starts at 72. Its block count is at +8 and its first block's
    // offset at +12. A block header is 16 bytes, with the raw size at +4, the stored size at +8
    // and the next block's offset at +12.
    const size_t record = 40 + 16 * 2;
    const uint32_t first = ekGetLE32(reinterpret_cast<const uint8_t*>(good.data()) + record + 12);
    const uint32_t second = ekGetLE32(reinterpret_cast<const uint8_t*>(good.data()) + first + 12);
    // message is a part of the report that must appear, which ties the failure to the check meant
    // to catch it and not to some other error.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"raw size above 64 KiB", first + 4, 65537, "Bad block header"},
        {"stored size above 64 KiB", first + 8, 70000, "Bad block header"},
        {"stored size past the end", second + 8, 65536, "Bad block header"},
        {"next block past the end", first + 12, 0x7FFFFF00, "cannot be read"},
        {"raw size not the block's share", first + 4, 1000, "holds 1000 bytes, not 65536"},
        {"raw block shorter than its raw size", first, 0, "Raw block at"},
        {"zlib data damaged", first + 16 + 2, 0x12345678, "does not expand"},
        {"block count unlike the size", record + 8, 7, "Bad file record"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        ekPutLE32(reinterpret_cast<uint8_t*>(&bad[c.at]), c.value);
        dir.write("Bad.Data", bad);
        ekArchive archive;
        // Mounting must succeed: the damage lies in a record or a block, and it is to be noticed
        // when the entry is opened or read.
        ASSERT_EQ(archive.OpenArchive(dir.file("Bad.Data").c_str()), 1) << c.what;
        report.clear();
        void* entry = archive.OpenFile("a");
        // A damaged record may already fail the open, while a damaged block may fail later in the
        // read. Both are accepted as long as the report appears.
        if (entry) {
            // The request of 262144 bytes covers the whole entry, so damage in a later block fails
            // the same call and no good first part is handed out before it.
            EXPECT_EQ(ReadAll(archive, entry, 65536 * 4), "<read failed>") << c.what;
            archive.CloseFile(entry);
        }
        EXPECT_TRUE(report.has(c.message)) << c.what;
        // rfind with position 0 matches at the start alone, so this is a prefix test: the damage
        // may cause no report from elsewhere.
        for (const std::string& line : report.lines())
            EXPECT_EQ(line.rfind("Error: ekArchive::", 0), 0u) << line;
    }
}

TEST_F(ArchiveReaderTest, CyclicChainStopsAtTheBlockCount) {
    std::string content = Text(65536 * 3);
    std::string bad = dir.read(Write("Game.Data", {{"a", content}}).substr(dir.path().size() + 1));
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(bad.data());
    uint32_t first = ekGetLE32(raw + 40 + 16 * 2 + 12);
    // Follows two links: the first block's gives the second's offset, and the second's gives the
    // third's.
    uint32_t third = ekGetLE32(raw + ekGetLE32(raw + first + 12) + 12);
    ekPutLE32(reinterpret_cast<uint8_t*>(&bad[third + 12]), first);  // the last block leads back to the first
    dir.write("Bad.Data", bad);
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(dir.file("Bad.Data").c_str()), 1);
    void* entry = archive.OpenFile("a");
    ASSERT_NE(entry, nullptr);
    // Reads of 100000 deliver 100000, then 96608, then 0. A reader that followed the link past the
    // third block would start over at the first and not reach the end.
    EXPECT_TRUE(ReadAll(archive, entry, 100000) == content);
    archive.CloseFile(entry);
}

TEST_F(ArchiveReaderTest, ThreadsReadTheirOwnEntriesAtOnce) {
    std::vector<ekArchiveItem> items;
    for (int i = 0; i < 4; ++i)
        items.push_back({"t" + std::to_string(i), Text(300000, i) + Noise(20000, unsigned(i))});
    std::string path = Write("Game.Data", items);
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    // Threads write different elements, which needs no lock. With vector<bool> neighbouring flags
    // could share a byte and the writes would race.
    std::vector<int> same(items.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < items.size(); ++i)
        threads.emplace_back([&, i] {
            int ok = 1;
            // Repeated opens and closes make the threads take and give back entries while the
            // others are reading. Piece sizes of 1000, 4000, 7000 and 10000 keep them out of step.
            for (int round = 0; round < 5 && ok; ++round) {
                void* entry = archive.OpenFile(items[i].name.c_str());
                ok = entry && ReadAll(archive, entry, 1000 + 3000 * uint32_t(i)) == items[i].bytes;
                archive.CloseFile(entry);
            }
            same[i] = ok;
        });
    for (std::thread& t : threads)
        t.join();
    // Results are judged here, after the joins, when no thread writes to same any more.
    EXPECT_EQ(same, std::vector<int>(items.size(), 1));
}

TEST_F(ArchiveReaderTest, NullHandles) {
    ekArchive archive;
    uint32_t count = 5;
    EXPECT_EQ(archive.ReadFile(&count, nullptr, nullptr), 0);
    EXPECT_EQ(archive.SeekFile(nullptr, 0, 0), 0);
    EXPECT_EQ(archive.GetFileSize(nullptr), 0u);
    // TellFile answers 0 for a null handle, which is also a valid position, so the last error
    // tells them apart. It is cleared first so that the 87 (invalid parameter) must come from this
    // call.
    platform::SetLastError(0);
    EXPECT_EQ(archive.TellFile(nullptr), 0u);
    EXPECT_EQ(platform::GetLastError(), 87u);
    archive.CloseFile(nullptr);
}

// Closed entries are handed out again: a reopened one starts afresh at
// the start of its own entry, a handle closed twice is not given to two
// opens, and a closed handle reads nothing.
TEST_F(ArchiveReaderTest, ReusedEntriesStartAfresh) {
    const std::string big = Text(70000, 1), small = Text(300, 2);
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(Write("Reuse.Data", {{"big.txt", big, {}}, {"small.txt", small, {}}}).c_str()), 1);
    void* first = archive.OpenFile("big.txt");
    ASSERT_NE(first, nullptr);
    // Crosses into the second block and leaves the position at 65540, so the entry is closed with
    // state that would show if a later open kept it.
    EXPECT_EQ(ReadAt(archive, first, 65530, 0, 10), big.substr(65530, 10));
    archive.CloseFile(first);
    archive.CloseFile(first);
    uint32_t count = 4;
    char bytes[4];
    EXPECT_EQ(archive.ReadFile(&count, first, bytes), 0);
    EXPECT_EQ(archive.GetFileSize(first), 0u);

    void* a = archive.OpenFile("small.txt");
    void* b = archive.OpenFile("big.txt");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // After the double close, an entry put up for reuse twice would be returned by both opens, and
    // the two readers would move each other's position.
    EXPECT_NE(a, b);
    EXPECT_EQ(archive.TellFile(a), 0u);
    EXPECT_EQ(archive.GetFileSize(a), small.size());
    EXPECT_EQ(ReadAll(archive, a, 64), small);
    EXPECT_EQ(ReadAll(archive, b, 4096), big);
    archive.CloseFile(a);
    archive.CloseFile(b);
    // Entries kept across an unmount do not read the new archive's bytes
    // as the old one's.
    archive.CloseAll();
    // The same name now holds other content, 70000 bytes instead of 300, so a block or size kept
    // from the old archive would show.
    ASSERT_EQ(archive.OpenArchive(Write("Other.Data", {{"small.txt", big, {}}}).c_str()), 1);
    void* again = archive.OpenFile("small.txt");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ReadAll(archive, again, 1000), big);
    archive.CloseFile(again);
}

TEST_F(ArchiveReaderTest, FileObjectFindsEntriesThroughTheSeam) {
    std::string content = Text(150000);
    std::string path = Write("Game.Data", {{"data\\table.csv", content}});
    ekArchive archive;
    ASSERT_EQ(archive.OpenArchive(path.c_str()), 1);
    // From here ekFile can find names in this archive; the path it opens below differs in case
    // from the stored one.
    ekSetArchiveManager(&archive);
    {
        // The inner scope destroys the file while the archive is still registered and mounted.
        ekFile file;
        ASSERT_EQ(file.OpenRead("Data\\Table.csv"), 1);
        EXPECT_EQ(file.GetSize(), int(content.size()));
        std::string out(content.size(), 0);
        ASSERT_EQ(file.Read(&out[0], int(out.size())), 1);
        EXPECT_TRUE(out == content);
        EXPECT_EQ(file.IsEOF(), 1);
        ASSERT_EQ(file.Seek(100000, 0), 1);
        // One byte longer than the read and zeroed, so the 8 bytes form a terminated string.
        char piece[9] = {};
        ASSERT_EQ(file.Read(piece, 8), 1);
        EXPECT_EQ(std::string(piece), content.substr(100000, 8));
        EXPECT_EQ(file.Tell(), 100008);
    }
    ekSetArchiveManager(nullptr);
}
