#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekFile.h"
#include "engine/actors/ekPlayerObj.h"
#include "tests/client/app/GameResFixture.h"
#include "tests/support/Surface16.h"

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

// Both models wear every sample piece in every action: eight directions
// of four frames (stand, walk) or two, the shirts in their colours.
TEST_F(SampleFolderTest, FiguresForEveryActionAndPiece) {
    ASSERT_EQ(1, Res().InitAllResource());
    ekPlayerModel* models = Res().GetPlayerModels();
    ASSERT_NE(nullptr, models);
    for (int model = 0; model < 2; ++model) {
        ekPlayerObj figure;
        ASSERT_EQ(1, figure.Initialize(0, &models[model])) << "model " << model;
        for (int action = 0; action < 23; ++action) {
            ASSERT_EQ(1, figure.SelectAction(action, &models[model])) << "action " << action;
            EXPECT_EQ(8, figure.GetDirCount());
            EXPECT_EQ(action < 2 ? 4 : 2, figure.GetFramesPerDir()) << "action " << action;
        }
        ASSERT_EQ(1, figure.SelectAction(0, &models[model]));
        std::set<std::vector<uint16_t>> shirts;
        for (int piece = 0; piece < 8; ++piece) {
            ASSERT_EQ(1, figure.PutOn(5, piece)) << "shirt " << piece;
            for (int hair = 0; hair < 10; ++hair) EXPECT_EQ(1, figure.PutOn(2, hair)) << "hair " << hair;
            figure.SetDirection(4);
            figure.SetFrame(0);
            figure.SetPosition(20, 70);
            ektest::Surface16 surface(40, 80, 0xF81F);
            figure.Draw(0, 0, 0, 0, surface.get());
            std::vector<uint16_t> torso;
            for (int y = 40; y < 50; ++y) torso.push_back(surface.at(20, y));
            EXPECT_EQ(0, std::count(torso.begin(), torso.end(), uint16_t(0xF81F))) << "shirt " << piece;
            shirts.insert(torso);
        }
        EXPECT_EQ(8u, shirts.size()) << "each shirt its own colour";
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find("failed")) << line;
}

}  // namespace
}  // namespace gamerestest
