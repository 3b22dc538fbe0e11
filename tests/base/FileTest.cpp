#include "base/ekFile.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/ekArchiveFiles.h"
#include "base/ekArchiveFormat.h"
#include "platform/File.h"
#include "platform/FolderIndex.h"
#include "platform/LastError.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Archive entries held in memory, named exactly.
class FakeArchive : public IArchiveFiles {
public:
    // One open handle: it holds its own copy of the bytes and its own position, so two opens of
    // one name do not disturb each other.
    struct Entry {
        std::string bytes;
        uint32_t pos = 0;
    };
    std::map<std::string, std::string> files;
    // Names in the order they were requested, misses included. Hashed opens land here too, because
    // they go through OpenFile.
    std::vector<std::string> asked;
    int open = 0;
    uint32_t shortBy = 0;  // bytes each read falls short

    void* OpenFile(const char* name) override {
        asked.push_back(name);
        auto it = files.find(name);
        if (it == files.end())
            return nullptr;
        ++open;
        return new Entry{it->second, 0};
    }
    // The hashes must be those of the name as the archives normalise it.
    int wrongHashes = 0;
    // Recomputes both hashes and counts a mismatch instead of failing here, so the open goes on
    // and TearDown reports it. A name that cannot be normalised keeps the expected hashes at 0.
    void* OpenFileHashed(const char* name, uint32_t hash1, uint32_t hash2) override {
        char key[kArchiveMaxName + 1];
        uint32_t h1 = 0, h2 = 0;
        if (ekArchiveNormalizeName(name, key))
            ekArchiveHashNames(key, &h1, &h2);
        wrongHashes += h1 != hash1 || h2 != hash2;
        return OpenFile(name);
    }
    void CloseFile(void* handle) override {
        --open;
        delete static_cast<Entry*>(handle);
    }
    uint32_t GetFileSize(void* handle) override {
        return static_cast<uint32_t>(static_cast<Entry*>(handle)->bytes.size());
    }
    // Returns 1 even when fewer bytes arrive, so the caller has to compare count. With 6 bytes at
    // position 2, a request for 8 sets count to 4.
    int ReadFile(uint32_t* count, void* handle, void* buffer) override {
        Entry* e = static_cast<Entry*>(handle);
        uint32_t left = static_cast<uint32_t>(e->bytes.size()) - e->pos;
        uint32_t n = std::min(*count, left);
        // The comparison keeps the unsigned subtraction from wrapping when n is not larger than
        // shortBy.
        n = n > shortBy ? n - shortBy : 0;
        std::memcpy(buffer, e->bytes.data() + e->pos, n);
        e->pos += n;
        *count = n;
        return 1;
    }
    // Any origin other than 0 and 1 counts from the end. Landing exactly on the end is allowed;
    // outside the entry it returns 0 and leaves the position alone.
    int SeekFile(void* handle, int32_t offset, int origin) override {
        Entry* e = static_cast<Entry*>(handle);
        // The sum is made in 64 bits, so a negative offset gives a negative target that the range
        // check can see instead of a wrapped unsigned one.
        int64_t base = origin == 0 ? 0 : origin == 1 ? e->pos : static_cast<int64_t>(e->bytes.size());
        int64_t to = base + offset;
        if (to < 0 || to > static_cast<int64_t>(e->bytes.size()))
            return 0;
        e->pos = static_cast<uint32_t>(to);
        return 1;
    }
    uint32_t TellFile(void* handle) override { return static_cast<Entry*>(handle)->pos; }
};

class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ekSetArchiveManager(&archive); }
    // Runs after the test body, when its local ekFile objects are already destroyed, so an entry
    // still counted as open was leaked. The manager is reset first because the fake dies with the
    // fixture.
    void TearDown() override {
        ekSetArchiveManager(nullptr);
        EXPECT_EQ(archive.open, 0) << "archive entries left open";
        EXPECT_EQ(archive.wrongHashes, 0);
    }
    // A failed open leaves the name empty, which the tests see here as "".
    static std::string name(ekFile& f) {
        char buffer[kMaxPath];
        f.GetFileName(buffer, sizeof buffer);
        return buffer;
    }
    // Reads from the current position but asks for the full size, so it must be called right after
    // an open. Read returns 1 only for the full count.
    static std::string readAll(ekFile& f) {
        std::string bytes(static_cast<size_t>(f.GetSize()), '\0');
        if (!bytes.empty()) {
            EXPECT_EQ(f.Read(&bytes[0], static_cast<int>(bytes.size())), 1);
        }
        return bytes;
    }

    // Passing true makes this the current directory, which is why the tests can use bare relative
    // names.
    ektest::TempDir cwd{true};
    FakeArchive archive;
};

// onDisk is the content expected after the open and before the one-byte write; the final check
// works out the rest from it.
struct ModeCase {
    int mode;
    bool existing;
    bool opens;
    std::string onDisk;  // "-" when no file is left
    bool writes;
};

TEST_F(FileTest, OpensInEachModeClass) {
    // Modes 0 and 1 only read. Mode 2 empties an existing file, 3 and 7 create a missing one, 4
    // and 8 keep the old content, and 1 and 9 fail on a missing file without creating it.
    const ModeCase cases[] = {
        {0, true, true, "hello", false},  {1, false, false, "-", false},
        {2, true, true, "", true},        {3, false, true, "", true},
        {4, true, true, "hello", true},   {7, false, true, "", true},
        {8, true, true, "hello", true},   {9, false, false, "-", false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        std::filesystem::remove("m.bin");
        if (c.existing)
            cwd.write("m.bin", "hello");
        archive.asked.clear();
        {
            // The inner scope closes the file before its content is read back from disk.
            ekFile f;
            EXPECT_EQ(f.Open("m.bin", c.mode), c.opens ? 1 : 0);
            EXPECT_EQ(f.Write("w", 1), c.writes ? 1 : 0);
            // Write modes find or make the file on disk and never ask the archives.
            if (c.opens) {
                EXPECT_TRUE(archive.asked.empty());
            }
        }
        std::error_code ec;
        bool there = std::filesystem::exists("m.bin", ec);
        // The write lands at position 0 and replaces one byte, so "hello" becomes "wello" and an
        // empty file becomes "w". The empty case is separate because substr(1) throws on an empty
        // string.
        EXPECT_EQ(there ? cwd.read("m.bin") : "-",
                  c.writes ? "w" + (c.onDisk.empty() ? "" : c.onDisk.substr(1)) : c.onDisk);
    }
}

TEST_F(FileTest, FindsTheNameOnDiskThenInArchivesThenUnderTheSearchPath) {
    ektest::TempDir search;
    ekSetSearchPath(search.path().c_str());
    cwd.write("ResLib/Both.txt", "disk");
    archive.files["ResLib\\Both.txt"] = "archive";
    archive.files["ResLib\\Only.txt"] = "archived";
    search.write("ResLib/Far.txt", "far away");

    ekFile f;
    // Case and separator differ from the file on disk, yet the disk copy wins over the archive
    // entry. The stored name stays as the caller spelled it.
    ASSERT_EQ(f.OpenRead("RESLIB\\both.TXT"), 1);
    EXPECT_EQ(readAll(f), "disk");
    EXPECT_EQ(name(f), "RESLIB\\both.TXT");

    ASSERT_EQ(f.OpenRead("ResLib\\Only.txt"), 1);
    EXPECT_EQ(archive.open, 1);
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(readAll(f), "archived");
    // An archive entry is read-only: Write and SetEnd report 0, and Flush has to be harmless.
    EXPECT_EQ(f.Write("x", 1), 0);
    EXPECT_EQ(f.SetEnd(0), 0);
    f.Flush();

    // Opened without a Close in between, so the open itself must release the archive entry.
    ASSERT_EQ(f.OpenRead("reslib/far.txt"), 1);
    EXPECT_EQ(archive.open, 0);  // the previous entry went back on re-open
    EXPECT_EQ(readAll(f), "far away");
    // A search path hit stores the folder, one backslash and the canonical name, in the caller's
    // case but with backslashes.
    EXPECT_EQ(name(f), search.path() + "\\reslib\\far.txt");

    // A failed open also drops the previous file: its name and size must be gone.
    EXPECT_EQ(f.OpenRead("ResLib\\None.txt"), 0);
    EXPECT_EQ(name(f), "");
    EXPECT_EQ(f.GetSize(), 0);
}

// A name missing on disk is not asked for again at once, but whatever can
// make it appear lets the next open find it there.
TEST_F(FileTest, NameMissingOnDiskIsLookedForAgainOnceItCanHaveAppeared) {
    ektest::TempDir other;
    other.write("Moved.txt", "disk");
    struct Case {
        const char* name;
        const char* how;
        std::function<void(const char*)> make;
    };
    const Case cases[] = {
        {"Written.txt", "written through the test folder", [&](const char* n) { cwd.write(n, "disk"); }},
        {"Made.txt", "made by a write open",
         [](const char* n) {
             ekFile w;
             ASSERT_EQ(w.Open(n, 2), 1);
             ASSERT_EQ(w.Write("disk", 4), 1);
         }},
        {"Behind.txt", "made behind the platform layer, the trust time passed",
         [](const char* n) {
             std::ofstream(n, std::ios::binary) << "disk";
             // The stream bypasses the platform layer, so only the passing of the trust time can
             // reveal the new file; 30 ms are added as margin.
             std::this_thread::sleep_for(std::chrono::milliseconds(platform::kFolderTrustMs + 30));
         }},
        {"Moved.txt", "the current folder changed through the platform layer",
         [&](const char*) { ASSERT_TRUE(platform::setCurrentDirectory(other.path().c_str())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The archive copy makes a stale miss visible: the open still succeeds but yields
        // "archived" instead of "disk".
        archive.files[c.name] = "archived";
        // The second pass may be answered from the remembered miss and must behave like the first,
        // down to the last error left by the disk lookup.
        for (int twice = 0; twice < 2; ++twice) {
            ekFile f;
            ASSERT_EQ(f.OpenRead(c.name), 1);
            EXPECT_EQ(readAll(f), "archived");
            EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
        }
        c.make(c.name);
        ekFile f;
        ASSERT_EQ(f.OpenRead(c.name), 1);
        EXPECT_EQ(readAll(f), "disk");
        EXPECT_EQ(archive.open, 0);
        // Undoes the folder change of the last case, so that the fixture's folder is current
        // again.
        EXPECT_TRUE(platform::setCurrentDirectory(cwd.path().c_str()));
    }
}

TEST_F(FileTest, SearchPathStepCanonicalisesAndStaysInsideItsFolder) {
    ektest::TempDir outer;
    outer.write("secret.txt", "secret");
    outer.write("search/Sub/a.txt", "a");
    // Given without a trailing separator, so a backslash is appended; base below ends in one for
    // that reason.
    ekSetSearchPath((outer.path() + "/search").c_str());
    const std::string base = outer.path() + "/search\\";
    // The files exist only under the search folder or just outside it, so the earlier steps miss.
    // Dots are resolved in the text: "x\..\sub\a.txt" works although x does not exist. A ".."
    // above the top must be refused, not dropped, or "..\sub\a.txt" would find Sub/a.txt.
    struct Case {
        const char* path;
        const char* stored;  // null: refused
    } cases[] = {
        {"sub\\.\\a.txt", "sub\\a.txt"},
        {"x\\..\\sub\\a.txt", "sub\\a.txt"},
        {"sub\\\\a.txt", "sub\\a.txt"},
        {"..\\secret.txt", nullptr},
        {"..\\sub\\a.txt", nullptr},
        {"sub\\..\\..\\secret.txt", nullptr},
        {"\\secret.txt", nullptr},
        {"C:\\secret.txt", nullptr},
    };
    for (const Case& c : cases) {
        ekFile f;
        SCOPED_TRACE(c.path);
        EXPECT_EQ(f.OpenRead(c.path), c.stored ? 1 : 0);
        EXPECT_EQ(name(f), c.stored ? base + c.stored : "");
    }
}

// Names taken from data files or the network: whatever the disk, the
// archives or the search path hold, nothing outside the client folder (the
// current one), the program's folder or the search folder opens.
TEST_F(FileTest, NamesStayInsideTheClientAndSearchFolders) {
    ektest::TempDir outside, search;
    outside.write("secret.txt", "secret");
    search.write("found.txt", "found");
    cwd.write("inside.txt", "inside");
    cwd.write("sub/a.txt", "a");
    cwd.write("a..b.txt", "dots inside a name");
    ekSetSearchPath(search.path().c_str());
    const std::string away = std::filesystem::path(outside.path()).filename().string();
    // The archives hold names that must be refused, so asking them would succeed and show the
    // missing check.
    archive.files["..\\" + away + "\\secret.txt"] = "archived";
    archive.files["\\etc\\hostname"] = "archived";
    const struct {
        std::string name;
        bool opens;
    } cases[] = {
        {"inside.txt", true},
        {"sub\\..\\inside.txt", true},
        {".\\inside.txt", true},
        {"a..b.txt", true},
        {"sub/./a.txt", true},
        {cwd.path() + "/sub/a.txt", true},
        {cwd.path() + "\\sub\\.\\a.txt", true},
        {"found.txt", true},
        {search.path() + "/found.txt", true},
        {ektest::programFolder() + "/screenix.so", true},
        {"..\\" + away + "\\secret.txt", false},
        {"sub\\..\\..\\" + away + "\\secret.txt", false},
        {"../" + away + "/secret.txt", false},
        {outside.path() + "/secret.txt", false},
        {cwd.path() + "/../" + away + "/secret.txt", false},
        {"..\\..\\..\\..\\..\\..\\..\\..\\etc\\hostname", false},
        {"\\etc\\hostname", false},
        {"/etc/hostname", false},
        {"C:\\etc\\hostname", false},
        {"/", false},
        {".", false},
        {".\\", false},
        {"sub\\..", false},
        {"sub/../..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive.asked.clear();
        ektest::ReportCapture log;
        ekFile f;
        // One reading mode and one writing mode, both of which keep the content and create
        // nothing, so the cases cannot affect each other.
        for (int mode : {1, 8}) {
            EXPECT_EQ(c.opens ? 1 : 0, f.Open(c.name.c_str(), mode)) << "mode " << mode;
            f.Close();
        }
        // The separate name check must agree with what the open did.
        EXPECT_EQ(c.opens, ekIsContainedName(c.name.c_str()));
        EXPECT_EQ(!c.opens, log.has("the name leaves the client folder, refused!"));
        if (!c.opens) {
            EXPECT_TRUE(archive.asked.empty());  // refused before the archives are asked
        }
    }
    // Writing modes are held to the same folders.
    ekFile f;
    // Mode 2 would create the file, so the refusal has to come before the disk is touched.
    EXPECT_EQ(0, f.Open((outside.path() + "/new.txt").c_str(), 2));
    EXPECT_FALSE(std::filesystem::exists(outside.file("new.txt")));
}

TEST_F(FileTest, EmptySearchPathTriesTheCanonicalNameInTheCurrentDirectory) {
    // An empty or null value does not clear the search path, so once another test has set it this
    // case cannot be arranged in the same process.
    if (*ekGetSearchPath())
        GTEST_SKIP() << "the search path of this process is already set";
    cwd.write("a.txt", "a");
    ekFile f;
    // "missing" does not exist, so the name itself does not open.
    ASSERT_EQ(f.OpenRead("missing\\..\\a.txt"), 1);
    // With no search folder the canonical name is stored without a prefix.
    EXPECT_EQ(name(f), "a.txt");
}

TEST_F(FileTest, ReadSeekAndTellFollowTheFileObjectRules) {
    cwd.write("data.bin", "0123456789");
    ekFile f("data.bin", 0);
    char buffer[16] = {};
    // Four bytes before the end is position 6. The read of 10 then delivers "6789" but returns 0,
    // since a short read counts as a failure even though the bytes arrive.
    ASSERT_EQ(f.Seek(-4, 2), 1);
    EXPECT_EQ(f.Read(buffer, 10), 0);  // short read
    EXPECT_EQ(std::string(buffer), "6789");
    EXPECT_EQ(f.Tell(), 10);
    EXPECT_EQ(f.IsEOF(), 1);

    EXPECT_EQ(f.SeekToBegin(), 1);
    EXPECT_EQ(f.IsEOF(), 0);
    EXPECT_EQ(f.Seek(3, 1), 1);
    EXPECT_EQ(f.Seek(5, 3), 0);  // no such origin; nothing moves
    EXPECT_EQ(f.Seek(-1, 0), 0);
    EXPECT_EQ(f.Tell(), 3);
    EXPECT_EQ(f.Read(nullptr, 1), 0);
    EXPECT_EQ(f.Read(buffer, -1), 0);
    // Reading nothing succeeds, while a null buffer or a negative count is refused.
    EXPECT_EQ(f.Read(buffer, 0), 1);
    EXPECT_EQ(f.Read(buffer, 2), 1);
    EXPECT_EQ(std::string(buffer, 2), "34");
    EXPECT_EQ(f.SeekToEnd(), 1);
    EXPECT_EQ(f.Tell(), 10);

    // A closed file reports the end, so a loop that runs until IsEOF stops.
    f.Close();
    EXPECT_EQ(f.Tell(), 0);
    EXPECT_EQ(f.Seek(0, 0), 0);
    EXPECT_EQ(f.IsEOF(), 1);
    EXPECT_EQ(f.Read(buffer, 1), 0);
}

// One file object shared by threads: each call is whole, so every byte is
// read exactly once, whatever the interleaving of reads and EOF checks.
// The fake archive keeps its entry's position unguarded: only the file
// object's lock keeps the threads apart.
TEST_F(FileTest, ThreadsSharingOneFileReadEveryByteOnce) {
    std::string bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += char('a' + i % 26);
    archive.files["shared.bin"] = bytes;
    ekFile f;
    ASSERT_EQ(f.OpenRead("shared.bin"), 1);
    // Each thread has its own map and the vector is not resized afterwards, so the references stay
    // valid and counting needs no lock.
    std::vector<std::map<char, int>> counts(4);
    std::vector<std::thread> threads;
    for (auto& count : counts)
        threads.emplace_back([&f, &count] {
            char c;
            // The end check and the read are two separate calls. Another thread can take the last
            // byte in between; Read then returns 0 and nothing is counted.
            while (!f.IsEOF() && f.GetSize() == 4000)
                if (f.Read(&c, 1))
                    ++count[c];
        });
    for (std::thread& t : threads)
        t.join();
    // The order across threads is open, so letters are counted: 4000 is 153 * 26 + 22, which gives
    // 'a' to 'v' 154 times and the other four 153 times.
    std::map<char, int> want, got;
    for (char c : bytes)
        ++want[c];
    for (const auto& count : counts)
        for (const auto& [c, n] : count)
            got[c] += n;
    EXPECT_EQ(want, got);
    EXPECT_EQ(f.Tell(), 4000);
}

TEST_F(FileTest, ArchiveEntryReadsAndShortReads) {
    archive.files["e.txt"] = "abcdef";
    ekFile f;
    ASSERT_EQ(f.OpenRead("e.txt"), 1);
    char buffer[8] = {};
    EXPECT_EQ(f.Seek(2, 0), 1);
    EXPECT_EQ(f.Tell(), 2);
    // The refused seek leaves the position at 2, so the next read still starts at 'c'.
    EXPECT_EQ(f.Seek(9, 0), 0);
    EXPECT_EQ(f.Read(buffer, 8), 0);
    EXPECT_EQ(std::string(buffer), "cdef");
    EXPECT_EQ(f.IsEOF(), 1);
    // The fake now gives 2 of the 3 bytes and still returns 1, so ekFile must notice the short
    // count itself.
    archive.shortBy = 1;
    EXPECT_EQ(f.SeekToBegin(), 1);
    EXPECT_EQ(f.Read(buffer, 3), 0);
}

TEST_F(FileTest, SizeIsTakenAtOpenAndSetEndCutsTheDiskFile) {
    ekFile f;
    ASSERT_EQ(f.Open("new.bin", 2), 1);
    std::string hundred(100, 'x');
    EXPECT_EQ(f.Write(hundred.data(), 100), 1);
    // The size was taken when the file was created empty, and writing 100 bytes does not update
    // it.
    EXPECT_EQ(f.GetSize(), 0);
    // SetEnd also moves the position to the new end. The negative size after it is refused and
    // must leave the three bytes alone.
    EXPECT_EQ(f.SetEnd(3), 1);
    EXPECT_EQ(f.Tell(), 3);
    EXPECT_EQ(f.SetEnd(-1), 0);
    f.Close();
    EXPECT_EQ(cwd.read("new.bin"), "xxx");

    ASSERT_EQ(f.Open("new.bin", 0), 1);
    EXPECT_EQ(f.SetEnd(1), 0);  // read-only
    ekDateTime t;
    // Filled with 0xFF so that a field GetTime leaves untouched shows up in the comparison with
    // zero.
    std::memset(&t, 0xFF, sizeof t);
    f.GetTime(&t);
    const ekDateTime zero = {};
    EXPECT_EQ(std::memcmp(&t, &zero, sizeof t), 0);
}

TEST_F(FileTest, FilesOfFourGigabytesAreRefused) {
    const int64_t fourGiB = int64_t{1} << 32;
    struct Case {
        // The largest accepted size is 4 GiB - 1, or 0xFFFFFFFF, the last one that fits 32
        // unsigned bits.
        int64_t size;
        int opens;
    } cases[] = {{fourGiB - 1, 1}, {fourGiB, 0}, {fourGiB + 5, 0}};
    for (const Case& c : cases) {
        {
            platform::File raw;
            ASSERT_TRUE(raw.open("huge.bin", platform::Access::ReadWrite, platform::Share::Read,
                                 platform::Disposition::OpenAlways));
            // Seeking and then truncating sets the length without writing the data. The scope
            // closes this handle before ekFile opens the file.
            ASSERT_TRUE(raw.seek64(c.size, platform::SeekOrigin::Begin));
            ASSERT_TRUE(raw.truncate());
        }
        ekFile f;
        EXPECT_EQ(f.OpenRead("huge.bin"), c.opens) << c.size;
        if (c.opens) {
            // GetSize returns a signed int, so this size reads as -1 until it is cast.
            EXPECT_EQ(static_cast<uint32_t>(f.GetSize()), 0xFFFFFFFFu);
            // A position past 4 GiB does not fit the 32-bit answer.
            ASSERT_EQ(f.Seek(0x7FFFFFFF, 0), 1);
            // Offsets are signed 32-bit, so it takes three steps: 2 * 0x7FFFFFFF + 3 is
            // 0x100000001, two bytes past the end. A disk file accepts such a position.
            ASSERT_EQ(f.Seek(0x7FFFFFFF, 1), 1);
            ASSERT_EQ(f.Seek(3, 1), 1);
            EXPECT_EQ(f.Tell(), -1);
            EXPECT_EQ(f.IsEOF(), 1);
        }
    }
}

TEST_F(FileTest, GetFileNameCutsToTheBuffer) {
    cwd.write("LongName.txt", "x");
    ekFile f("LongName.txt", 1);
    char buffer[8];
    // Five bytes hold "Long" and the terminator: the name is cut and the call still succeeds.
    EXPECT_EQ(f.GetFileName(buffer, 5), 1);
    EXPECT_STREQ(buffer, "Long");
    EXPECT_EQ(f.GetFileName(buffer, 0), 0);
    EXPECT_EQ(f.GetFileName(nullptr, 8), 0);
    // Opening with a null or empty name fails and also clears the name of the file that was open
    // before.
    EXPECT_EQ(f.Open(nullptr, 1), 0);
    EXPECT_EQ(f.Open("", 1), 0);
    EXPECT_EQ(f.GetFileName(buffer, 8), 1);
    EXPECT_STREQ(buffer, "");
}

TEST(SearchPath, GetsOneSeparatorWhenItHasNone) {
    // The stored text holds at most 259 characters. At 258 the separator still fits, at 259 there
    // is no room for it, and 300 are cut to 259.
    struct Case {
        std::string in, stored;
    } cases[] = {
        {"data", "data\\"},
        {"data/", "data/"},
        {"data\\", "data\\"},
        {std::string(258, 'a'), std::string(258, 'a') + "\\"},
        {std::string(259, 'a'), std::string(259, 'a')},
        {std::string(300, 'a'), std::string(259, 'a')},
    };
    for (const Case& c : cases) {
        ekSetSearchPath(c.in.c_str());
        EXPECT_EQ(ekGetSearchPath(), c.stored) << c.in.size();
    }
    // Empty and null inputs are ignored, so the earlier value stays.
    ekSetSearchPath("kept");
    ekSetSearchPath("");
    ekSetSearchPath(nullptr);
    EXPECT_STREQ(ekGetSearchPath(), "kept\\");
}

TEST(ModuleFolder, IsTheProgramFolderEndingInBackslash) {
    char buffer[kMaxPath];
    ekGetModuleFolder(buffer);
    EXPECT_EQ(std::string(buffer), ektest::programFolder() + "\\");
    ekFile f;
    // On Linux /proc/self/exe links to the running program, so this file surely exists and lies in
    // the program's folder, one of those a name may lead into.
    std::string program = std::string(buffer) +
                          std::filesystem::canonical("/proc/self/exe").filename().string();
    EXPECT_EQ(f.OpenRead(program.c_str()), 1);
}

}  // namespace
