#include <gtest/gtest.h>

#include "base/ekArchive.h"
#include "base/ekFile.h"
#include "tests/client/app/GameResFixture.h"

namespace gamerestest {
namespace {

// The builder's folder as the client mounts it: "UI.Data", then "Game.Data".
class SampleFolderTest : public GameResTest {
protected:
    void WriteFolder() override {
        ASSERT_TRUE(samplefolder::WriteDataFolder(dir.path()));
        ASSERT_TRUE(archives.OpenArchive("UI.Data"));
        ASSERT_TRUE(archives.OpenArchive("Game.Data"));
        ekSetArchiveManager(&archives);
    }
    void TearDown() override {
        GameResTest::TearDown();
        ekSetArchiveManager(nullptr);
    }

    ekArchive archives;
};

TEST_F(SampleFolderTest, ResourcesLoadFromTheArchives) {
    EXPECT_FALSE(std::filesystem::exists(dir.file("ResLib")));
    EXPECT_EQ(1, Res().InitAllResource());
    EXPECT_EQ(4u, inits.size());
}

TEST_F(SampleFolderTest, StringTableHoldsEveryShellKey) {
    ekFile file;
    ASSERT_TRUE(file.Open("ResLib\\gamestring.txt", 1));
    std::string text(size_t(file.GetSize()), '\0');
    ASSERT_TRUE(file.Read(text.data(), int(text.size())));
    for (const char* key : {"STR_GAME_NAME", "STR_FONT_NAME", "STR_RES_LOST", "STR_LOGIN_TIP", "STR_CAPS_TIP2",
                            "STR_ROLE_DELINFO1", "STR_FORMAT_ID", "STR_PRO_ID20"})
        EXPECT_NE(std::string::npos, text.find(std::string("\n") + key + "=")) << key;
    EXPECT_NE(std::string::npos, text.find("STR_FORMAT_ID=ID:%I64d\r\n"));
}

}  // namespace
}  // namespace gamerestest
