/*
 * Checks wildcard matching on bare names, then folder listings that take such patterns, and last
 * the making of temporary files. A listing gives the name, size, kind and write time of its
 * entries, and a search that finds nothing counts as a failure with its own error code.
 */
#include "platform/FindFiles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/TempFile.h"
#include "tests/support/TempDir.h"

namespace {

// A pattern must cover the whole name, and a star may stand for nothing, so Patch*.Data takes
// Patch.Data but not Patch1.Data.bak. As on Windows, *.* also takes names without a dot.
TEST(FindPattern, MatchesStarAndQuestionMarkWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"Patch*.Data", "Patch1.Data", true},
        {"Patch*.Data", "patch12.DATA", true},
        {"Patch*.Data", "Patch.Data", true},
        {"Patch*.Data", "Patch1.Data.bak", false},
        {"Patch*.Data", "XPatch1.Data", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*", ".", true},
        {"*.bmp", "Icon.BMP", true},
        {"*.bmp", "Icon.bmpx", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"??", "a", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"Game.Data", "game.data", true},
        {"", "x", false},
    };
    // The row with many stars also guards the running time: its name has no b, and a matcher that
    // retried every split would take an enormous number of steps.
    for (const auto& c : cases)
        EXPECT_EQ(platform::matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    EXPECT_FALSE(platform::matchesPattern(nullptr, "x"));
}

TEST(FindFiles, ListsMatchesSortedWithTheirFacts) {
    ektest::TempDir dir(true);
    dir.write("Folder/patch2.DATA", "22");
    dir.write("Folder/Patch1.Data", "1");
    dir.write("Folder/Game.Data", "g");
    dir.write("Folder/PatchDir.Data/x", "");
    std::vector<platform::FoundFile> found;
    ASSERT_TRUE(platform::findFiles("FOLDER\\Patch*.Data", &found));
    ASSERT_EQ(found.size(), 3u);
    // The order goes by byte value, capitals first. Sorting without case would put patch2.DATA
    // before PatchDir.Data.
    EXPECT_EQ(found[0].name, "Patch1.Data");
    EXPECT_EQ(found[0].size, 1u);
    EXPECT_FALSE(found[0].directory);
    EXPECT_EQ(found[1].name, "PatchDir.Data");
    EXPECT_TRUE(found[1].directory);
    EXPECT_EQ(found[2].name, "patch2.DATA");
    EXPECT_EQ(found[2].size, 2u);
    EXPECT_NE(found[2].lastWrite.seconds, 0);

    EXPECT_FALSE(platform::findFiles("folder\\*.none", &found));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
    // A failed search must also clear the three entries left from the search before.
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(platform::findFiles("missing\\*", &found));
    EXPECT_EQ(platform::GetLastError(), platform::kErrorPathNotFound);
    ASSERT_TRUE(platform::findFiles("*", &found));
    EXPECT_EQ(found.size(), 3u);  // ".", ".." and the folder
}

TEST(TempFile, CreatesUniqueEmptyFiles) {
    ektest::TempDir dir;
    std::string a = platform::createTempFile(dir.path(), "ek");
    std::string b = platform::createTempFile(dir.path(), "ek");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind(dir.path() + "/ek", 0), 0u);
    EXPECT_TRUE(platform::fileExists(a.c_str()));
    EXPECT_EQ(dir.read(a.substr(dir.path().size() + 1)), "");
    // A prefix that would lead out of the folder is refused, and the empty result marks the
    // failure.
    EXPECT_EQ(platform::createTempFile(dir.path(), "..\\x"), "");
    EXPECT_EQ(platform::GetLastError(), platform::kErrorInvalidName);
    EXPECT_FALSE(platform::tempFolder().empty());
}

}  // namespace
