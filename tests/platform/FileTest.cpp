/*
 * Exercises the file layer on real files, along with the local time conversion, the per-thread
 * error code and the program's own path. The file tests fill a temporary folder, reach into it
 * with paths that often differ in case or separator, and compare the outcome with the names, sizes
 * and contents on disk. Where the reason for a failure matters, GetLastError is read straight
 * after the failing call, before another call can replace the code.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/Paths.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Access;
using platform::Disposition;
using platform::File;
using platform::SeekOrigin;
using platform::Share;

TEST(ResolvePath, FindsEachComponentWhateverItsCase) {
    ektest::TempDir dir;
    dir.write("ResLib/Magic.ini", "m");
    dir.write("Data/Sub/File.TXT", "f");
    dir.write("both/a.txt", "lower");
    // These two names are separate files only on a case-sensitive file system; elsewhere the
    // second write would land in the first file.
    dir.write("both/A.txt", "upper");
    const std::string root = dir.path();
    // The answer has single forward slashes and the spelling on disk where there is one. Dot
    // components are kept rather than folded away: data\.\sub\..\SUB becomes Data/./Sub/../Sub.
    struct Case {
        std::string in, out;
    } cases[] = {
        {root + "\\reslib\\MAGIC.INI", root + "/ResLib/Magic.ini"},
        {root + "/RESLIB/magic.ini", root + "/ResLib/Magic.ini"},
        {root + "\\data\\sub\\file.txt", root + "/Data/Sub/File.TXT"},
        {root + "\\\\data//sub\\\\file.txt", root + "/Data/Sub/File.TXT"},
        // A missing name and what follows it stay as written.
        {root + "\\reslib\\New.txt", root + "/ResLib/New.txt"},
        {root + "\\Nothere\\Sub\\x", root + "/Nothere/Sub/x"},
        // An exact match wins over a folded one.
        {root + "\\both\\A.txt", root + "/both/A.txt"},
        {root + "\\both\\a.txt", root + "/both/a.txt"},
        {root + "\\data\\.\\sub\\..\\SUB\\file.txt", root + "/Data/./Sub/../Sub/File.TXT"},
        {root + "\\reslib\\", root + "/ResLib/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::resolvePath(c.in.c_str()), c.out) << c.in;
    EXPECT_EQ(platform::resolvePath(""), "");
    EXPECT_EQ(platform::resolvePath(nullptr), "");
    EXPECT_EQ(platform::resolvePath("\\"), "/");
    EXPECT_EQ(platform::nativePath("a\\b/c\\"), "a/b/c/");
}

TEST(ResolvePath, RelativePathsResolveAgainstTheCurrentDirectory) {
    ektest::TempDir dir(true);
    dir.write("UIGame/Frame.mgff", "x");
    // The result stays relative: the case and the separator change, but no folder is put in front.
    EXPECT_EQ(platform::resolvePath("uigame\\frame.MGFF"), "UIGame/Frame.mgff");
    EXPECT_TRUE(platform::fileExists("UIGAME\\FRAME.MGFF"));
    EXPECT_TRUE(platform::isDirectory("uigame"));
    EXPECT_FALSE(platform::isDirectory("uigame\\frame.mgff"));
    EXPECT_FALSE(platform::fileExists("uigame\\missing"));
}

// The two high bytes below differ by 0x20, just as ASCII capitals and small letters do, so folding
// that flips this bit without a range check would wrongly match them.
TEST(NoCase, FoldsAsciiOnly) {
    EXPECT_TRUE(platform::equalsNoCase("Patch1.DATA", "patch1.data"));
    EXPECT_FALSE(platform::equalsNoCase("Patch1", "Patch12"));
    // Bytes above 0x7F (GBK, UTF-8) compare exactly.
    EXPECT_FALSE(platform::equalsNoCase("\xC4", "\xE4"));
    EXPECT_TRUE(platform::equalsNoCase("\xC4", "\xC4"));
}

// One row of the table: whether a five-byte File.bin is there beforehand, and what opening it
// under the disposition must give.
struct DispositionCase {
    Disposition disposition;
    bool existing;
    bool opens;
    int64_t sizeAfter;  // -1: no file
    uint32_t error;     // when it does not open
};

TEST(PlatformFile, OpensByDisposition) {
    const DispositionCase cases[] = {
        {Disposition::OpenExisting, true, true, 5, 0},
        {Disposition::OpenExisting, false, false, -1, platform::kErrorFileNotFound},
        {Disposition::CreateAlways, true, true, 0, 0},
        {Disposition::CreateAlways, false, true, 0, 0},
        {Disposition::OpenAlways, true, true, 5, 0},
        {Disposition::OpenAlways, false, true, 0, 0},
        {Disposition::CreateNew, true, false, 5, platform::kErrorFileExists},
        {Disposition::CreateNew, false, true, 0, 0},
    };
    int index = 0;
    for (const DispositionCase& c : cases) {
        // A fresh folder for each row keeps a file made by one case from counting as existing in
        // the next.
        ektest::TempDir dir;
        if (c.existing)
            dir.write("File.bin", "hello");
        File f;
        std::string path = dir.path() + "\\FILE.BIN";
        SCOPED_TRACE(index++);
        EXPECT_EQ(f.open(path.c_str(), Access::ReadWrite, Share::Read, c.disposition), c.opens);
        if (c.opens) {
            EXPECT_EQ(f.size64(), c.sizeAfter);
        } else {
            EXPECT_EQ(platform::GetLastError(), c.error);
        }
        f.close();
        std::error_code ec;
        // An existing file keeps its spelling, while a new one takes the spelling asked for. With
        // CreateAlways on an existing file, a second file made beside it would leave 5 bytes here
        // instead of 0.
        auto size = std::filesystem::file_size(dir.file(c.existing ? "File.bin" : "FILE.BIN"), ec);
        // A missing file is reported through ec and becomes -1, the table's mark for no file.
        EXPECT_EQ(ec ? -1 : static_cast<int64_t>(size), c.sizeAfter);
    }
}

TEST(PlatformFile, RefusesFoldersAndWritesOnReadOnlyHandles) {
    ektest::TempDir dir;
    dir.write("Sub/a.txt", "abc");
    File f;
    // On Linux a plain open for reading succeeds on a folder, so the file layer has to make this
    // refusal itself.
    EXPECT_FALSE(f.open((dir.path() + "/sub").c_str(), Access::Read, Share::ReadWrite,
                        Disposition::OpenExisting));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorAccessDenied);
    ASSERT_TRUE(f.open((dir.path() + "/sub/A.TXT").c_str(), Access::Read, Share::ReadWrite,
                       Disposition::OpenExisting));
    EXPECT_EQ(f.write("x", 1), -1);
    char buffer[8] = {};
    EXPECT_EQ(f.read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer), "abc");
    // At the end of the file a read gives 0; -1 is kept for failures.
    EXPECT_EQ(f.read(buffer, sizeof buffer), 0);
}

// Opening for reading in a folder just written (no index trusted yet):
// a name as it stands opens at once, one in another case at any depth is
// still found, the exact name wins over a folded one, and a file taken
// for a folder or a missing name fails as not found.
TEST(PlatformFile, ReadOpensFindTheNameWhateverItsCase) {
    ektest::TempDir dir;
    dir.write("Object/House/house1.mgff", "exact");
    dir.write("Object/House/HOUSE1.MGFF", "upper");
    dir.write("Object/Rock/Rock2.mgff", "rock");
    struct Case {
        const char* name;
        const char* content;  // null: the open fails
        uint32_t error;
    };
    // With no exact match the choice between folded ones is fixed: House1.Mgff gives HOUSE1.MGFF,
    // which comes before house1.mgff in byte order. The error codes differ too: a file used as a
    // folder is a path not found, but the missing folder Objects is a file not found.
    const Case cases[] = {
        {"Object\\House\\house1.mgff", "exact", 0},
        {"Object\\House\\HOUSE1.MGFF", "upper", 0},
        {"object\\house\\House1.Mgff", "upper", 0},
        {"OBJECT/rock/rock2.MGFF", "rock", 0},
        {"Object\\Rock\\Rock2.mgff\\x", nullptr, platform::kErrorPathNotFound},
        {"Object\\Rock\\rock3.mgff", nullptr, platform::kErrorFileNotFound},
        {"Objects\\Rock\\Rock2.mgff", nullptr, platform::kErrorFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File f;
        const bool opened =
            f.open((dir.path() + "\\" + c.name).c_str(), Access::Read, Share::ReadWrite, Disposition::OpenExisting);
        ASSERT_EQ(opened, c.content != nullptr);
        if (!opened) {
            EXPECT_EQ(platform::GetLastError(), c.error);
            continue;
        }
        char buffer[16] = {};
        EXPECT_EQ(f.read(buffer, sizeof buffer), int64_t(std::strlen(c.content)));
        EXPECT_STREQ(buffer, c.content);
    }
}

TEST(PlatformFile, SeeksBeyondFourGigabytesAndTruncates) {
    ektest::TempDir dir;
    File f;
    ASSERT_TRUE(f.open(dir.file("big.bin").c_str(), Access::ReadWrite, Share::Read,
                       Disposition::CreateAlways));
    ASSERT_EQ(f.write("0123456789", 10), 10);
    // This is 5368709127, beyond 32 bits. An offset cut to 32 bits would become 1073741831, and
    // the position checks below would fail.
    const int64_t far = (int64_t{5} << 30) + 7;
    int64_t pos = 0;
    ASSERT_TRUE(f.seek64(far, SeekOrigin::Begin, &pos));
    EXPECT_EQ(pos, far);
    EXPECT_EQ(f.tell64(), far);
    // One byte written here makes the size far + 1. The gap before it is a hole that takes up
    // hardly any disk space where the file system supports sparse files.
    ASSERT_EQ(f.write("!", 1), 1);
    EXPECT_EQ(f.size64(), far + 1);

    // Counted from the end: 5368709128 - 5368709124 = 4.
    ASSERT_TRUE(f.seek64(-(far + 1 - 4), SeekOrigin::End, &pos));
    EXPECT_EQ(pos, 4);
    // The cut is made at the current position, so the seek to 4 has to come first.
    ASSERT_TRUE(f.truncate());
    EXPECT_EQ(f.size64(), 4);

    // A move before the start fails and leaves the position alone.
    EXPECT_FALSE(f.seek64(-5, SeekOrigin::Current));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorNegativeSeek);
    EXPECT_EQ(f.tell64(), 4);
    // A value outside the enumeration is refused, and the position again stays at 4.
    EXPECT_FALSE(f.seek64(0, static_cast<SeekOrigin>(3)));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidParameter);
    EXPECT_EQ(f.tell64(), 4);
    EXPECT_TRUE(f.flush());

    // The open file passes to the new object. f is looked at afterwards on purpose, to show that
    // it no longer holds anything.
    File moved(std::move(f));
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(moved.size64(), 4);
    moved.close();
    EXPECT_EQ(moved.tell64(), -1);
    EXPECT_EQ(moved.size64(), -1);
    // Even a read of no bytes fails on a closed file, so a zero size must not be answered early
    // with 0.
    EXPECT_EQ(moved.read(nullptr, 0), -1);
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidHandle);
}

TEST(PlatformFile, TimesAndRemoval) {
    ektest::TempDir dir;
    dir.write("Old.txt", "x");
    // utimensat takes the access time first and the write time second. The two differ so that
    // swapped fields would show.
    struct timespec stamps[2] = {{1600000000, 0}, {1700000000, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("Old.txt").c_str(), stamps, 0), 0);

    platform::FileTimes t;
    ASSERT_TRUE(platform::fileTimes((dir.path() + "\\old.TXT").c_str(), &t));
    EXPECT_EQ(t.lastWrite.seconds, 1700000000);
    EXPECT_EQ(t.lastWrite.nanoseconds, 250000000);
    EXPECT_EQ(t.lastAccess.seconds, 1600000000);
    File f;
    ASSERT_TRUE(f.open(dir.file("old.txt").c_str(), Access::Read, Share::ReadWrite,
                       Disposition::OpenExisting));
    platform::FileTimes viaHandle;
    ASSERT_TRUE(f.times(&viaHandle));
    EXPECT_EQ(viaHandle.lastWrite.seconds, 1700000000);
    f.close();

    EXPECT_TRUE(platform::removeFile((dir.path() + "\\OLD.txt").c_str()));
    EXPECT_FALSE(platform::fileExists(dir.file("Old.txt").c_str()));
    EXPECT_FALSE(platform::removeFile(dir.file("Old.txt").c_str()));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
}

TEST(PlatformFile, MakesAFolderOnceAndNotOverAFile) {
    ektest::TempDir dir;
    dir.write("Shots/old.jpg", "x");
    EXPECT_TRUE(platform::createDirectory((dir.path() + "\\shots").c_str())) << "there already, whatever its case";
    EXPECT_TRUE(platform::createDirectory((dir.path() + "\\New").c_str()));
    EXPECT_TRUE(platform::isDirectory(dir.file("New").c_str()));
    EXPECT_FALSE(platform::createDirectory(dir.file("Shots/old.jpg").c_str())) << "a file is in the way";
    // Only the last folder of a path is made; as Missing does not exist, the call fails instead of
    // creating both.
    EXPECT_FALSE(platform::createDirectory(dir.file("Missing/Deeper").c_str()));
}

// TZ belongs to the whole process, so it is saved before each test and put back afterwards, even
// when an assertion ends the test early. Otherwise later tests would run in the wrong zone.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (tz)
            m_tz = tz;
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
    }
    static void zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Kept apart from the text because an unset TZ and an empty one are not the same to the C
    // library.
    bool m_hadTz = false;
    // A copy, since the pointer from getenv may no longer be good after setenv.
    std::string m_tz;
};

TEST_F(LocalTime, ConvertsToTheCalendarOfTheZone) {
    // 2023-11-14 22:13:20.250 UTC, a Tuesday.
    const platform::FileTime t{1700000000, 250999999};
    platform::CalendarTime c{};
    zone("UTC0");
    ASSERT_TRUE(platform::toLocalTime(t, &c));
    EXPECT_EQ(c.year, 2023);
    EXPECT_EQ(c.month, 11);
    EXPECT_EQ(c.day, 14);
    EXPECT_EQ(c.dayOfWeek, 2);
    EXPECT_EQ(c.hour, 22);
    EXPECT_EQ(c.minute, 13);
    EXPECT_EQ(c.second, 20);
    // The fraction is cut, not rounded: 250999999 ns gives 250 ms, not 251.
    EXPECT_EQ(c.milliseconds, 250);
    // POSIX zone strings count hours west of UTC, so -8 means eight hours ahead: 22:13 on Tuesday
    // the 14th becomes 06:13 on Wednesday the 15th.
    zone("CST-8");
    ASSERT_TRUE(platform::toLocalTime(t, &c));
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.dayOfWeek, 3);
    EXPECT_EQ(c.hour, 6);
    EXPECT_FALSE(platform::toLocalTime(t, nullptr));
}

TEST(LastError, IsKeptPerThread) {
    platform::SetLastError(platform::kErrorInvalidParameter);
    // Starts at a value that neither thread sets, so the 0 expected below must have come from the
    // new thread's own fresh code.
    uint32_t seenByOther = 99;
    std::thread other([&] {
        seenByOther = platform::GetLastError();
        platform::SetLastError(platform::kErrorInvalidName);
    });
    other.join();
    EXPECT_EQ(seenByOther, 0u);
    // The numbers are written out to hold the constants to the Windows codes: 87 for an invalid
    // parameter, 2 for a file not found, 5 for access denied.
    EXPECT_EQ(platform::GetLastError(), 87u);
    EXPECT_EQ(platform::errorFromErrno(ENOENT), 2u);
    EXPECT_EQ(platform::errorFromErrno(EACCES), 5u);
}

TEST(Paths, NameTheRunningProgram) {
    std::string path = platform::executablePath();
    EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(platform::executableFolder(), ektest::programFolder());
}

}  // namespace
