/*
 * Checks ekFindFile, which lists the entries of one folder that match a pattern. A listing starts
 * with FindFirst, is read through the getters while a match is current, and moves on with FindNext
 * until that returns 0. The fixture fills a temporary current folder with names that differ in
 * case, ending and kind. The tests cover matching, the spelling of returned paths, failed
 * searches, buffer limits and file times.
 */
#include "base/ekFindFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/LastError.h"
#include "tests/support/TempDir.h"

namespace {

struct Match {
    std::string path;
    bool directory;
};

// Collects every match and leaves the enumerator past the last one, which callers use to test the
// state after the end.
std::vector<Match> listAll(ekFindFile& find, const char* pattern) {
    std::vector<Match> out;
    for (int more = find.FindFirst(pattern); more; more = find.FindNext()) {
        char path[kMaxPath];
        EXPECT_EQ(find.GetFilePath(path, sizeof path), 1);
        out.push_back({path, find.IsDirectory() != 0});
    }
    return out;
}

class FindFileTest : public ::testing::Test {
protected:
    // For "Patch*.Data" the first two match whatever their case and so does the folder, while the
    // .bak file fails at the end of the pattern and Game.Data at its start. The current folder
    // ends up with six entries.
    void SetUp() override {
        cwd.write("Patch1.Data", "1");
        cwd.write("patch2.DATA", "22");
        cwd.write("Patch3.Data.bak", "");
        cwd.write("Game.Data", "");
        cwd.write("README", "");
        cwd.write("PatchDir.Data/inner", "");
        here = platform::currentDirectory();
    }
    ektest::TempDir cwd{true};
    std::string here;
};

TEST_F(FindFileTest, ListsPatchArchivesWithTheirFullPaths) {
    ekFindFile find;
    std::vector<Match> found = listAll(find, "Patch*.Data");
    // The order is by byte value: '1' sorts before 'D', and capital 'P' before small 'p', which
    // puts patch2.DATA last.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, here + "\\Patch1.Data");
    EXPECT_FALSE(found[0].directory);
    EXPECT_EQ(found[1].path, here + "\\PatchDir.Data");
    EXPECT_TRUE(found[1].directory);
    EXPECT_EQ(found[2].path, here + "\\patch2.DATA");
    // Each path opens through the file object.
    ekFile f;
    ASSERT_EQ(f.OpenRead(found[2].path.c_str()), 1);
    EXPECT_EQ(f.GetSize(), 2);

    // Past the last match nothing is current.
    char buffer[kMaxPath];
    EXPECT_EQ(find.FindNext(), 0);
    EXPECT_EQ(find.GetFileName(buffer, sizeof buffer), 0);
    EXPECT_EQ(find.GetFileSize(), 0u);
}

TEST_F(FindFileTest, FolderComesFromThePatternInTheCaseOnDisk) {
    cwd.write("Sub/Deep/Icon.BMP", "bmp");
    ekFindFile find;
    char buffer[kMaxPath];
    // The folder comes back with dots resolved and in the case on disk, not in the pattern's.
    // Going up twice from Sub\Deep returns to the starting folder.
    struct Case {
        const char* pattern;
        std::string folder;
    } cases[] = {
        {"SUB\\deep\\*.bmp", here + "/Sub/Deep"},
        {"sub/./deep/../DEEP/*.bmp", here + "/Sub/Deep"},
        {"Sub\\Deep\\..\\..\\*.Data", here},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ASSERT_EQ(find.FindFirst(c.pattern), 1);
        ASSERT_EQ(find.GetFolder(buffer, sizeof buffer), 1);
        EXPECT_EQ(std::string(buffer), c.folder);
    }
    ASSERT_EQ(find.FindFirst((here + "\\sub\\deep\\icon.*").c_str()), 1);
    ASSERT_EQ(find.GetFilePath(buffer, sizeof buffer), 1);
    // The folder part keeps its forward slashes; only the separator before the file name is a
    // backslash.
    EXPECT_EQ(std::string(buffer), here + "/Sub/Deep\\Icon.BMP");
}

TEST_F(FindFileTest, NullPatternListsEverythingWithTheDots) {
    ekFindFile find;
    int dots = 0, files = 0;
    for (int more = find.FindFirst(nullptr); more; more = find.FindNext()) {
        // Summing works because IsDots returns exactly 1 for "." and "..".
        dots += find.IsDots();
        ++files;
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(files, 8);  // six entries, "." and ".."
}

TEST_F(FindFileTest, NoMatchLeavesTheEnumeratorClosed) {
    ekFindFile find;
    // Starts from a successful search, so each failing FindFirst must also discard the match that
    // was current.
    ASSERT_EQ(find.FindFirst("Patch1.Data"), 1);
    // In turn: no matching name, a missing folder, an empty pattern, and a folder with no name
    // after it.
    const char* patterns[] = {"*.none", "missing\\*", "", "PatchDir.Data\\"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(find.FindFirst(pattern), 0);
        char buffer[kMaxPath];
        EXPECT_EQ(find.GetFilePath(buffer, sizeof buffer), 0);
        EXPECT_EQ(find.GetFolder(buffer, sizeof buffer), 0);
        EXPECT_EQ(find.FindNext(), 0);
        EXPECT_EQ(find.IsDirectory(), 0);
    }
}

// A text that does not fit is refused, not cut, unlike the name getter of ekFile.
TEST_F(FindFileTest, TextsMustFitTheirBuffers) {
    ekFindFile find;
    ASSERT_EQ(find.FindFirst("patch1.data"), 1);
    char buffer[kMaxPath];
    EXPECT_EQ(find.GetFileName(buffer, 11), 0);  // "Patch1.Data" needs 12
    EXPECT_EQ(find.GetFileName(buffer, 12), 1);
    EXPECT_STREQ(buffer, "Patch1.Data");
    EXPECT_EQ(find.GetFileTitle(buffer, sizeof buffer), 1);
    // The title is the name without its extension.
    EXPECT_STREQ(buffer, "Patch1");
    EXPECT_EQ(find.GetFileName(nullptr, 12), 0);
    EXPECT_EQ(find.GetFileName(buffer, 0), 0);
    const std::string path = here + "\\Patch1.Data";
    // One more than the length, for the terminator; a buffer one byte smaller must fail.
    const int need = static_cast<int>(path.size()) + 1;
    EXPECT_EQ(find.GetFilePath(buffer, need - 1), 0);
    EXPECT_EQ(find.GetFilePath(buffer, need), 1);
    EXPECT_EQ(std::string(buffer), path);
    EXPECT_EQ(find.GetFileSize(), 1u);
    find.Close();
    EXPECT_EQ(find.GetFileTitle(buffer, sizeof buffer), 0);
}

TEST_F(FindFileTest, FolderTooLongForAPathIsAnInvalidName) {
    std::string deep;
    // Each piece adds 20 characters until the folder path has at least 300. The file inside does
    // match the pattern, so the failure can only come from the length.
    while (here.size() + deep.size() < 300)
        deep += "folder_of_twenty_ch/";
    cwd.write(deep + "x.txt", "x");
    ekFindFile find;
    EXPECT_EQ(find.FindFirst((deep + "*.txt").c_str()), 0);
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidName);
    EXPECT_EQ(find.FindNext(), 0);
}

TEST(FindFileRoot, RootFolderGetsNoSecondSeparator) {
    ekFindFile find;
    ASSERT_EQ(find.FindFirst("/*"), 1);
    char folder[kMaxPath], path[kMaxPath], name[kMaxPath];
    ASSERT_EQ(find.GetFolder(folder, sizeof folder), 1);
    EXPECT_STREQ(folder, "/");
    ASSERT_EQ(find.GetFileName(name, sizeof name), 1);
    ASSERT_EQ(find.GetFilePath(path, sizeof path), 1);
    // The folder is already a separator, so the name follows it directly.
    EXPECT_EQ(std::string(path), std::string("/") + name);
}

TEST_F(FindFileTest, FileTimeIsLocalTime) {
    // Leaves the access time alone and sets the modification time to half a second past 2023-11-14
    // 22:13:20 UTC.
    struct timespec stamps[2] = {{0, UTIME_OMIT}, {1700000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, "Game.Data", stamps, 0), 0);
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned.
    std::string previous = saved ? saved : "";
    // POSIX zone offsets count westward, so CST-8 lies eight hours east of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    ekFindFile find;
    ASSERT_EQ(find.FindFirst("game.data"), 1);
    ekDateTime t{};
    EXPECT_EQ(find.GetFileTime(nullptr), 0);
    ASSERT_EQ(find.GetFileTime(&t), 1);
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Eight hours later it is 06:13:20 on the 15th, a Wednesday, stored as 3 with Sunday as 0.
    const ekDateTime want = {2023, 11, 3, 15, 6, 13, 20, 500};
    EXPECT_EQ(std::memcmp(&t, &want, sizeof t), 0)
        << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
        << t.second << "." << t.milliseconds << " dow " << t.dayOfWeek;
}

}  // namespace
