/*
 * Checks that the sample data folder is complete enough for the game's resource code. The fixture
 * has the folder built and its two archives opened, and from then on files are found through the
 * global archive manager. The tests load all resources, look up keys in the string table, dress
 * and draw the player figures, and put the tip frame together from its parts. The pictures are
 * judged by the pixels drawn, not by comparing files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/ekArchive.h"
#include "base/ekFile.h"
#include "engine/actors/ekPlayerObj.h"
#include "engine/image/ekMGFF.h"
#include "engine/raster/ekSpriteDraw.h"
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
        // The manager is a member of this fixture and dies with it, so the global pointer must not
        // outlive it. It is cleared only after the base class has shut down.
        ekSetArchiveManager(nullptr);
    }

    ekArchive archives;
};

TEST_F(SampleFolderTest, ResourcesLoadFromTheArchives) {
    // With no ResLib folder on disk, a successful load can only have come from the archives.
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
        // The loop above ends on action 22, so the figure is put back to action 0 before it is
        // dressed and drawn.
        ASSERT_EQ(1, figure.SelectAction(0, &models[model]));
        std::set<std::vector<uint16_t>> shirts;
        for (int piece = 0; piece < 8; ++piece) {
            ASSERT_EQ(1, figure.PutOn(5, piece)) << "shirt " << piece;
            // Tries every hair with every shirt and ends on hair 9 each time, so the drawings
            // differ only by the shirt.
            for (int hair = 0; hair < 10; ++hair) EXPECT_EQ(1, figure.PutOn(2, hair)) << "hair " << hair;
            figure.SetDirection(4);
            figure.SetFrame(0);
            figure.SetPosition(20, 70);
            // The ground colour marks pixels the figure did not cover.
            ektest::Surface16 surface(40, 80, 0xF81F);
            figure.Draw(0, 0, 0, 0, surface.get());
            std::vector<uint16_t> torso;
            // Ten pixels straight down the torso at the figure's own x. None may still show the
            // ground, and the set keeps one such column for each distinct shirt, so two shirts
            // that look alike leave fewer than 8.
            for (int y = 40; y < 50; ++y) torso.push_back(surface.at(20, y));
            EXPECT_EQ(0, std::count(torso.begin(), torso.end(), uint16_t(0xF81F))) << "shirt " << piece;
            shirts.insert(torso);
        }
        EXPECT_EQ(8u, shirts.size()) << "each shirt its own colour";
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find("failed")) << line;
}

// The tip frame's nine parts laid out as the tips lay them (corners, edges
// repeated along three columns and two rows, the centre filling the
// inside) make one frame: a rim all round, one colour inside with no
// seams between the parts.
TEST_F(SampleFolderTest, TheTipFramesPartsJoinIntoOneFrame) {
    ekMGFF images;
    ASSERT_EQ(1, images.Init(1 << 20, 8));
    const int image = images.Open("UIGame\\AssembleDlgBK.mgff");
    ASSERT_NE(-1, image);
    ASSERT_EQ(9, images.GetFrameCount(image));
    // The surface is 5 * 16 = 80 wide and 4 * 16 = 64 high: the inner columns and rows plus one
    // tile of border on each side.
    constexpr int kT = 16, kColumns = 3, kRows = 2, kW = (kColumns + 2) * kT, kH = (kRows + 2) * kT;
    ektest::Surface16 surface(kW, kH, 0xF81F);
    auto put = [&](int frame, int column, int row) {
        // The frame has to be chosen first, because GetCurrentSprite() returns the sprite of the
        // frame last set.
        images.SetFrame(image, frame);
        ekDrawSprite(column * kT, row * kT, images.GetCurrentSprite(image), surface.get(), 255);
    };
    // 0 centre, 1 top-left, 2 top, 3 top-right, 4 left, 5 right,
    // 6 bottom-left, 7 bottom, 8 bottom-right.
    put(1, 0, 0), put(3, kColumns + 1, 0), put(6, 0, kRows + 1), put(8, kColumns + 1, kRows + 1);
    for (int c = 1; c <= kColumns; ++c) put(2, c, 0), put(7, c, kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        put(4, 0, r), put(5, kColumns + 1, r);
        for (int c = 1; c <= kColumns; ++c) put(0, c, r);
    }
    images.Close(image);
    // The samples come from the middle of the top edge, (40, 0), and from the centre, (40, 32).
    const uint16_t rim = surface.at(kW / 2, 0), inside = surface.at(kW / 2, kH / 2);
    EXPECT_NE(rim, inside);
    std::string seams;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Pixels on the outermost line must have the rim's colour, except in the 4 by 4
            // corners. Pixels at least 4 in from every side must have the inside colour, and those
            // between are left free. So (10, 0) is compared with the rim, (2, 0) is skipped, and
            // (16, 16), where four parts meet, must match the centre.
            const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            const bool corner = (x < 4 || x >= kW - 4) && (y < 4 || y >= kH - 4);
            const bool deep = x >= 4 && y >= 4 && x < kW - 4 && y < kH - 4;
            if ((edge && !corner && surface.at(x, y) != rim) || (deep && surface.at(x, y) != inside))
                seams += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    // Comparing with an empty string makes a failure print the position of every wrong pixel.
    EXPECT_EQ("", seams);
}

}  // namespace
}  // namespace gamerestest
