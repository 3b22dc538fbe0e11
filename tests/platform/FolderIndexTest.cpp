// Case-insensitive lookups through the folder indexes must never answer
// from a listing the folder has moved past: names added, removed and
// renamed through the platform layer are seen at once, those changed from
// outside (another program, a direct system call) once the trust time has
// passed; the same for the current directory; a change in the same clock
// tick as the listing is never missed.
#include "platform/FolderIndex.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/LastError.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Past the window in which an index of a just-changed folder is not trusted,
// so the lookups below go through trusted indexes.
void LetTimesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }
// Past the time a trusted index is used without looking at its folder.
void PastTheTrustTime() { std::this_thread::sleep_for(std::chrono::milliseconds(platform::kFolderTrustMs + 30)); }

class FolderIndexTest : public ::testing::Test {
protected:
    void SetUp() override { platform::forgetFolderIndexes(); }
    std::string Resolve(const std::string& relative) { return platform::resolvePath((dir.path() + "\\" + relative).c_str()); }
    std::string OnDisk(const std::string& relative) { return dir.path() + "/" + relative; }
    ektest::TempDir dir;
};

TEST_F(FolderIndexTest, ChangesFromOutsideAreSeenAfterTheTrustTime) {
    static_assert(platform::kFolderTrustMs <= 1000, "a short trust time");
    dir.write("Data/Sub.TXT", "1");
    LetTimesSettle();
    ASSERT_EQ(Resolve("data\\sub.txt"), OnDisk("Data/Sub.TXT"));
    ASSERT_EQ(Resolve("data\\missing.txt"), OnDisk("Data/missing.txt"));

    // Added, and found once the trust time has passed.
    dir.write("Data/Missing.Txt", "2");
    PastTheTrustTime();
    EXPECT_EQ(Resolve("data\\missing.txt"), OnDisk("Data/Missing.Txt"));
    platform::File file;
    EXPECT_TRUE(file.open((dir.path() + "\\DATA\\MISSING.TXT").c_str(), platform::Access::Read,
                          platform::Share::Read, platform::Disposition::OpenExisting));
    file.close();
    // Replaced by a name in another case.
    LetTimesSettle();
    EXPECT_EQ(Resolve("DATA\\SUB.TXT"), OnDisk("Data/Sub.TXT"));
    fs::rename(OnDisk("Data/Sub.TXT"), OnDisk("Data/sub.txt"));
    PastTheTrustTime();
    EXPECT_EQ(Resolve("DATA\\SUB.TXT"), OnDisk("Data/sub.txt"));
    // An exact name added beside a folded one wins.
    dir.write("Data/SUB.TXT", "3");
    PastTheTrustTime();
    EXPECT_EQ(Resolve("DATA\\SUB.TXT"), OnDisk("Data/SUB.TXT"));
    // Removed.
    fs::remove(OnDisk("Data/SUB.TXT"));
    fs::remove(OnDisk("Data/sub.txt"));
    PastTheTrustTime();
    EXPECT_EQ(Resolve("DATA\\SUB.TXT"), OnDisk("Data/SUB.TXT"));
    EXPECT_FALSE(platform::fileExists((dir.path() + "\\data\\sub.txt").c_str()));

    // The folder itself moved away and another put in its place.
    dir.write("Data/Keep.bin", "4");
    LetTimesSettle();
    ASSERT_EQ(Resolve("data\\keep.BIN"), OnDisk("Data/Keep.bin"));
    fs::rename(OnDisk("Data"), OnDisk("Old"));
    dir.write("Data/KEEP.bin", "5");
    PastTheTrustTime();
    EXPECT_EQ(Resolve("data\\keep.BIN"), OnDisk("Data/KEEP.bin"));
    EXPECT_EQ(Resolve("old\\keep.bin"), OnDisk("Old/Keep.bin"));
}

TEST_F(FolderIndexTest, ChangesThroughThePlatformLayerAreSeenAtOnce) {
    dir.write("Save/Slot1.dat", "1");
    LetTimesSettle();
    ASSERT_EQ(Resolve("save\\slot2.DAT"), OnDisk("Save/slot2.DAT"));
    platform::File file;
    ASSERT_TRUE(file.open((dir.path() + "\\save\\Slot2.dat").c_str(), platform::Access::ReadWrite,
                          platform::Share::Read, platform::Disposition::CreateAlways));
    file.close();
    EXPECT_EQ(Resolve("save\\slot2.DAT"), OnDisk("Save/Slot2.dat"));
    ASSERT_TRUE(platform::removeFile((dir.path() + "\\SAVE\\SLOT1.DAT").c_str()));
    EXPECT_EQ(Resolve("save\\slot1.DAT"), OnDisk("Save/slot1.DAT"));
    EXPECT_FALSE(platform::fileExists((dir.path() + "\\save\\slot1.dat").c_str()));
}

TEST_F(FolderIndexTest, ChangesInTheTickOfTheListingAreSeen) {
    // No sleeping: the listing and the change share the folder's times.
    for (int round = 0; round < 20; ++round) {
        const std::string name = "Quick" + std::to_string(round) + ".Dat";
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(c));
        ASSERT_EQ(Resolve(lower), OnDisk(lower));
        dir.write(name, "x");
        ASSERT_EQ(Resolve(lower), OnDisk(name)) << round;
    }
}

TEST_F(FolderIndexTest, RelativeNamesFollowTheCurrentDirectory) {
    ektest::TempDir other;
    dir.write("Maps/Town.Map", "a");
    other.write("MAPS/town.MAP", "b");
    LetTimesSettle();
    const std::string previous = fs::current_path().string();
    ASSERT_TRUE(platform::setCurrentDirectory(dir.path().c_str()));
    EXPECT_EQ(platform::resolvePath("maps\\town.map"), "Maps/Town.Map");
    ASSERT_TRUE(platform::setCurrentDirectory(other.path().c_str()));
    EXPECT_EQ(platform::resolvePath("maps\\town.map"), "MAPS/town.MAP");
    // A change behind the platform layer's back shows after the trust time.
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    PastTheTrustTime();
    EXPECT_EQ(platform::resolvePath("maps\\town.map"), "Maps/Town.Map");
    ASSERT_TRUE(platform::setCurrentDirectory(previous.c_str()));
}

TEST_F(FolderIndexTest, MissingFilesFailAsNotFoundAndAppearWhenCreated) {
    dir.write("Cfg/a.ini", "a");
    LetTimesSettle();
    const std::string missing = dir.path() + "\\cfg\\NEW.ini";
    platform::File file;
    for (int i = 0; i < 2; ++i) {  // listed, then from the index
        platform::SetLastError(0);
        EXPECT_FALSE(file.open(missing.c_str(), platform::Access::Read, platform::Share::Read,
                               platform::Disposition::OpenExisting));
        EXPECT_EQ(platform::GetLastError(), uint32_t(platform::kErrorFileNotFound));
    }
    ASSERT_TRUE(file.open(missing.c_str(), platform::Access::ReadWrite, platform::Share::Read,
                          platform::Disposition::CreateNew));
    file.close();
    EXPECT_TRUE(file.open((dir.path() + "\\CFG\\new.INI").c_str(), platform::Access::Read, platform::Share::Read,
                          platform::Disposition::OpenExisting));
    EXPECT_TRUE(fs::exists(OnDisk("Cfg/NEW.ini")));
}

}  // namespace
