// Building and editing archives.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "base/ekArchive.h"
#include "base/ekArchiveBuilder.h"
#include "base/ekArchiveFormat.h"
#include "base/ekMemFile.h"
#include "platform/LastError.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Noise.h"
#include "tests/support/TempDir.h"

namespace {

using ektest::Noise;

// Returns an entry's content from one read of its full size, or a marker for a missing entry or a
// failed or short read. An empty entry skips the read and gives "", which keeps it distinct from
// "<missing>".
std::string Read(ekArchive& archive, const char* name) {
    void* entry = archive.OpenFile(name);
    if (!entry)
        return "<missing>";
    std::string out(archive.GetFileSize(entry), 0);
    uint32_t count = uint32_t(out.size());
    if (!out.empty() && (!archive.ReadFile(&count, entry, &out[0]) || count != out.size()))
        out = "<read failed>";
    archive.CloseFile(entry);
    return out;
}

// Lists the names through an archive object of its own, so the answer comes from the file on disk
// and not from what the writer holds. The list is written when the edit is closed, so tests call
// CloseAll before this.
std::vector<std::string> List(const std::string& path) {
    ekArchive archive;
    std::vector<std::string> names;
    if (!archive.OpenArchive(path.c_str()) || !ekReadFileList(archive, &names))
        names = {"<no list>"};
    return names;
}

class ArchiveWriterTest : public ::testing::Test {
protected:
    // slots is the fixed capacity of the archive. The file list needs a slot too, so three slots
    // hold two entries and their list.
    std::string Create(const char* name, uint32_t slots) {
        std::string path = dir.file(name);
        EXPECT_EQ(writer.CreateArchive(path.c_str(), slots, 0), 1);
        return path;
    }

    // Members are destroyed in reverse order: the writer goes first, while the report capture and
    // the directory it may still write to exist.
    ektest::TempDir dir;
    ektest::ReportCapture report;
    ekArchive writer;
};

}  // namespace

TEST_F(ArchiveWriterTest, NewArchiveMountsEmptyAndAnswersHeaderQueries) {
    std::string path = dir.file("New.Data");
    ASSERT_EQ(writer.CreateArchive(path.c_str(), 3, 0xBEEF), 1);
    EXPECT_EQ(writer.GetArchiveCount(), 0);  // created closed
    // 40 bytes of header, 3 hash slots of 16 and 3 file records of 48: 40 + 48 + 144 = 232. Both
    // tables have their full size from the start, and the slot count is not rounded up.
    EXPECT_EQ(dir.read("New.Data").size(), 232u);
    EXPECT_EQ(writer.GetArchiveFlag(path.c_str()), 0xBEEFu);
    EXPECT_EQ(writer.GetArchiveHashTableSize(path.c_str()), 3u);
    EXPECT_EQ(writer.GetArchiveVersion(path.c_str()), 0x00010000u);
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    // Creating an archive adds no list; one appears after an edit is closed.
    EXPECT_EQ(reader.OpenFile("(filelist)"), nullptr);
    EXPECT_EQ(writer.CreateArchive("", 3, 0), 0);
    EXPECT_TRUE(report.has("ekArchive::CreateArchive():Can't create null file!"));
}

TEST_F(ArchiveWriterTest, HeaderQueriesOfOtherFiles) {
    // 48 characters and four zero bytes, longer than the 40-byte header, so the refusal is for the
    // format and not the length. Taken as a trailer, the zeros give offset 0, which leads to the
    // same text.
    dir.write("notes.txt", std::string("plain text that is long enough to fill a header.") + std::string(4, '\0'));
    std::string path = dir.file("notes.txt");
    EXPECT_EQ(writer.GetArchiveVersion(path.c_str()), 0u);
    EXPECT_TRUE(report.has("ekArchive::GetArchiveVersion(" + path + "):bad file format!"));
    // Four bytes cannot hold a header, which is reported differently from a wrong format.
    dir.write("short", "EKAC");
    EXPECT_EQ(writer.GetArchiveFlag(dir.file("short").c_str()), 0u);
    EXPECT_TRUE(report.has("):file crashed!"));
    EXPECT_EQ(writer.GetArchiveHashTableSize(dir.file("none").c_str()), 0u);
    EXPECT_TRUE(report.has("ekArchive::GetArchiveHashTableSize(" + dir.file("none") + "):Open file failed!"));
    // 0 is also a flag an archive can carry, so the report is what marks this answer as a failure.
    EXPECT_EQ(writer.GetArchiveFlag(nullptr), 0u);
    EXPECT_TRUE(report.has("ekArchive::GetArchiveFlag():Open null file!"));
}

TEST_F(ArchiveWriterTest, AddFilesAndCloseWritesTheFileList) {
    // Two entries and the list leave one slot free, so the refusal of the third AddFile cannot
    // come from a full table.
    std::string path = Create("Game.Data", 4);
    dir.write("src/empty.txt", "");
    dir.write("src/Big.bin", Noise(65537, 1));
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    // Without a directory or a name, the entry takes the source's file name and drops its path.
    EXPECT_EQ(writer.AddFile(path.c_str(), dir.file("src/empty.txt").c_str(), nullptr, nullptr), 1);
    // The directory is put before the source's file name and its leading ".\\" goes, which gives
    // Data\\Big.bin.
    EXPECT_EQ(writer.AddFile(path.c_str(), dir.file("src/Big.bin").c_str(), ".\\Data\\", nullptr), 1);
    // Names differing only in case are the same name.
    platform::SetLastError(0);
    EXPECT_EQ(writer.AddFile(path.c_str(), dir.file("src/Big.bin").c_str(), nullptr, "data\\BIG.BIN"), 0);
    // 80 is the Windows code for a file that exists.
    EXPECT_EQ(platform::GetLastError(), 80u);
    writer.CloseAll();

    EXPECT_EQ(List(path), (std::vector<std::string>{"empty.txt", "Data\\Big.bin"}));
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(Read(reader, "empty.txt"), "");
    EXPECT_EQ(Read(reader, "Data\\Big.bin"), dir.read("src/Big.bin"));
    // Each name takes a fixed 260 bytes, so two names make 520; the list does not count itself.
    EXPECT_EQ(Read(reader, "(filelist)").size(), 520u);
    EXPECT_EQ(reader.VerifyFile(path.c_str(), "Data\\Big.bin"), 1);
    EXPECT_EQ(reader.VerifyFile(path.c_str(), "empty.txt"), 1);
    EXPECT_EQ(reader.VerifyFile(path.c_str(), "missing"), 0);
    // The empty entry has no blocks.
    std::string bytes = dir.read("Game.Data");
    // empty.txt was added first and has the first record, at 40 + 64 = 104. Its block count and
    // first block offset must both be 0.
    const size_t record = 40 + 16 * 4;
    EXPECT_EQ(ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + record + 8), 0u);
    EXPECT_EQ(ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + record + 12), 0u);
}

// Names are cut to 259 bytes after their leading "." and separators go,
// as the lookup cuts them, so a long name is found by the name it was
// added under.
TEST_F(ArchiveWriterTest, LongNamesAreCutAsTheLookupCutsThem) {
    std::string path = Create("Long.Data", 3);
    dir.write("src/a.txt", "long");
    // 302 characters. Dropping ".\\" first leaves 300, cut to 259. Cutting first would keep only
    // 257 of the n's, and the lookup by 259 of them below would miss.
    const std::string name = ".\\" + std::string(300, 'n');
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    ASSERT_EQ(writer.AddFile(path.c_str(), dir.file("src/a.txt").c_str(), nullptr, name.c_str()), 1);
    writer.CloseAll();
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(Read(reader, name.c_str()), "long");
    EXPECT_EQ(Read(reader, std::string(259, 'n').c_str()), "long");
    EXPECT_EQ(List(path), (std::vector<std::string>{std::string(259, 'n')}));
}

TEST_F(ArchiveWriterTest, AddingNeedsAnArchiveOpenForEditing) {
    std::string path = Create("Game.Data", 2);
    dir.write("a.txt", "a");
    platform::SetLastError(0);
    // CreateArchive leaves the archive closed, so adding to it without EditArchive has to fail.
    EXPECT_EQ(writer.AddFile(path.c_str(), dir.file("a.txt").c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(platform::GetLastError(), 6009u);  // mounted, but read-only
    // The archive is still not open for editing, yet the error is now 87 and not 6009: the empty
    // source name is checked first.
    EXPECT_EQ(writer.AddFile(path.c_str(), "", nullptr, nullptr), 0);
    EXPECT_EQ(platform::GetLastError(), 87u);
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    EXPECT_EQ(writer.AddFile(path.c_str(), dir.file("none.txt").c_str(), nullptr, nullptr), 0);
    EXPECT_TRUE(report.has("ekArchive::AddFile(" + dir.file("none.txt") + "):Open source file failed!(err:2)"));
    ekMemFile empty;
    empty.SetName("empty");
    // It has a name, so the refusal is for the data that was not set. An empty file on disk, by
    // contrast, can be added.
    EXPECT_EQ(writer.AddMemFile(&empty, path.c_str()), 0);
}

TEST_F(ArchiveWriterTest, FullTableRefusesAndLeavesTheArchiveAlone) {
    std::string path = Create("Game.Data", 2);
    ekMemFile file;
    file.SetName("one");
    file.SetData("1", 1);
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    ASSERT_EQ(writer.AddMemFile(&file, path.c_str()), 1);
    ekMemFile second;
    second.SetName("two");
    second.SetData("22", 2);
    ASSERT_EQ(writer.AddMemFile(&second, path.c_str()), 1);
    // Taken while the edit is still open. The refused add must leave these bytes alone, so a free
    // slot has to be found before anything is written.
    std::string before = dir.read("Game.Data");
    ekMemFile third;
    third.SetName("three");
    third.SetData("333", 3);
    EXPECT_EQ(writer.AddMemFile(&third, path.c_str()), 0);
    EXPECT_EQ(dir.read("Game.Data"), before);
    // With every slot taken the file list cannot be written either; the
    // entries stay readable.
    writer.CloseAll();
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(Read(reader, "two"), "22");
    EXPECT_EQ(Read(reader, "three"), "<missing>");
}

TEST_F(ArchiveWriterTest, ReEditKeepsOldNamesAndDropsTheOldList) {
    std::string path = dir.file("Game.Data");
    ASSERT_EQ(ekWriteArchive(path.c_str(), {{"a.txt", "alpha"}, {"b.txt", "beta"}}, 8), 1);
    // Reads the file anew on each call and returns the offset of a slot's first block. With 8
    // slots the records start at 40 + 128 = 168, so slot 2 has this field at 168 + 96 + 12 = 276.
    auto firstBlock = [&](int slot) {
        std::string bytes = dir.read("Game.Data");
        return ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + 40 + 16 * 8 + 48 * slot + 12);
    };
    // The two entries took slots 0 and 1, so the list is in slot 2.
    const uint32_t oldList = firstBlock(2);
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    ekMemFile file;
    file.SetName("c.txt");
    file.SetData("gamma", 5);
    ASSERT_EQ(writer.AddMemFile(&file, path.c_str()), 1);
    writer.CloseAll();
    EXPECT_EQ(List(path), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    // The new entry took the freed slot and the old list's place in the file.
    EXPECT_EQ(firstBlock(2), oldList);
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(Read(reader, "c.txt"), "gamma");
    EXPECT_EQ(Read(reader, "a.txt"), "alpha");
    EXPECT_EQ(Read(reader, "(filelist)").size(), 3u * 260u);
}

// An edit the process never closes still leaves an archive that mounts:
// the dropped list and every added entry reach the header at once.
TEST_F(ArchiveWriterTest, ArchiveMountsWhileAnEditIsOpen) {
    std::string path = dir.file("Game.Data");
    ASSERT_EQ(ekWriteArchive(path.c_str(), {{"a.txt", "alpha"}}, 8), 1);
    ASSERT_EQ(writer.EditArchive(path.c_str()), 1);
    // Mounts a copy of the file as it is on disk at this moment, so the reader never touches the
    // file being edited, and compares the given entries. A missing entry fails too, since Read
    // then returns its marker.
    auto mountsWith = [&](std::vector<std::pair<const char*, std::string>> entries) {
        dir.write("Snapshot.Data", dir.read("Game.Data"));
        ekArchive reader;
        if (!reader.OpenArchive(dir.file("Snapshot.Data").c_str()))
            return false;
        for (auto& e : entries)
            if (Read(reader, e.first) != e.second)
                return false;
        return true;
    };
    // The edit has already dropped the old list, but a.txt must still be found.
    EXPECT_TRUE(mountsWith({{"a.txt", "alpha"}}));
    ekMemFile file;
    file.SetName("b.txt");
    // Two blocks, so the link between them must have reached the disk as well.
    std::string big = Noise(100000, 5);
    file.SetData(big.data(), uint32_t(big.size()));
    ASSERT_EQ(writer.AddMemFile(&file, path.c_str()), 1);
    EXPECT_TRUE(mountsWith({{"a.txt", "alpha"}, {"b.txt", big}}));
    writer.CloseAll();
    EXPECT_EQ(List(path), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ArchiveWriterTest, ArchiveInsideAnotherFile) {
    std::string program = Noise(5000, 8);
    dir.write("Setup", program);
    std::string path = dir.file("Setup");
    // The archive starts right behind the 5000 program bytes. EditArchive is then given the same
    // offset.
    ASSERT_EQ(writer.CreateArchiveInFile(path.c_str(), 5000, 4, 7), 1);
    ASSERT_EQ(writer.EditArchive(path.c_str(), 5000), 1);
    ekMemFile file;
    file.SetName("inside.txt");
    file.SetData("inside", 6);
    ASSERT_EQ(writer.AddMemFile(&file, path.c_str()), 1);
    writer.CloseAll();
    std::string bytes = dir.read("Setup");
    EXPECT_EQ(bytes.substr(0, 5000), program);
    // Adding an entry made the archive grow, so the trailer must be written again at the new end
    // of the file.
    EXPECT_EQ(ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size() - 4), 5000u);
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);  // found through the trailer
    EXPECT_EQ(Read(reader, "inside.txt"), "inside");
    EXPECT_EQ(writer.GetArchiveFlag(path.c_str()), 7u);
    // An archive can be placed only inside a file that exists; this call does not create one.
    EXPECT_EQ(writer.CreateArchiveInFile(dir.file("none").c_str(), 0, 4, 7), 0);
    EXPECT_TRUE(report.has("):must have a file!"));
}

TEST_F(ArchiveWriterTest, CopyEntryKeepsStoredBlocks) {
    std::string source = dir.file("Game.Data");
    // 140000 bytes in three blocks: the first all noise, the second 4464 bytes of noise and then
    // z's, the last 8928 z's. A copy thus has to carry blocks of different content and a short
    // last one.
    std::string big = Noise(70000, 2) + std::string(70000, 'z');
    ekDateTime when = {2020, 1, 3, 2, 3, 4, 5, 6};
    ASSERT_EQ(ekWriteArchive(source.c_str(), {{"big.bin", big, when}, {"small", "s"}}), 1);
    ekArchive from;
    ASSERT_EQ(from.OpenArchive(source.c_str()), 1);
    std::string target = Create("Patch1.Data", 4);
    ASSERT_EQ(writer.EditArchive(target.c_str()), 1);
    // The entry is found although the case differs. The second copy, spelled as stored, is refused
    // as a duplicate.
    EXPECT_EQ(from.CopyEntry(&writer, target.c_str(), "BIG.BIN"), 1);
    EXPECT_EQ(from.CopyEntry(&writer, target.c_str(), "big.bin"), 0);  // already there
    EXPECT_EQ(from.CopyEntry(&writer, target.c_str(), "nothing"), 0);
    writer.CloseAll();
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(target.c_str()), 1);
    EXPECT_TRUE(Read(reader, "big.bin") == big);
    // Verifying in the target shows that the entry's check data came across with its blocks.
    EXPECT_EQ(reader.VerifyFile(target.c_str(), "big.bin"), 1);
    void* entry = reader.OpenFile("big.bin");
    ekDateTime got = {};
    ASSERT_EQ(reader.GetEntryTime(entry, &got), 1);
    EXPECT_EQ(memcmp(&got, &when, sizeof when), 0);
    reader.CloseFile(entry);

    // Loading into memory takes both the content and the stored time from the archive.
    ekMemFile loaded;
    ASSERT_EQ(loaded.Load("big.bin", &reader), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.GetData()), loaded.GetSize()), big);
    EXPECT_EQ(memcmp(&loaded.GetTime(), &when, sizeof when), 0);
    EXPECT_EQ(loaded.Load("missing", &reader), 0);
}

TEST_F(ArchiveWriterTest, VerifyCatchesChangedBytes) {
    std::string path = dir.file("Game.Data");
    ASSERT_EQ(ekWriteArchive(path.c_str(), {{"a", Noise(3000, 4)}}), 1);
    std::string bytes = dir.read("Game.Data");
    // Two hash slots put the record at 72; its field at +12 gives the first block's offset.
    uint32_t first = ekGetLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + 40 + 32 + 12);
    // Changes one byte of block data, 100 bytes behind the 16-byte block header. XOR with a
    // nonzero value is certain to alter it, and the headers stay intact, so the change has to be
    // found in the content.
    bytes[first + 16 + 100] ^= 0x55;
    dir.write("Game.Data", bytes);
    ekArchive reader;
    ASSERT_EQ(reader.OpenArchive(path.c_str()), 1);
    EXPECT_EQ(reader.VerifyFile(path.c_str(), "a"), 0);
    // This path is not mounted in the reader, so there is nothing to verify and the answer is 0.
    EXPECT_EQ(reader.VerifyFile(dir.file("Other.Data").c_str(), "a"), 0);
}
