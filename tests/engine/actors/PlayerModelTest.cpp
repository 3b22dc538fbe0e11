/*
 * Tests how part tables, action tables and part images load, and how a player model brings them
 * together. A CSV line maps slot, piece and model to an image number, an action.pof file holds the
 * drawing ranks, and piece images are counted by reference in a set. The tests write files into a
 * temporary directory and add images to FakeImages, which has to happen before the load that needs
 * them. The part table is reached through free functions, so it is shared state rather than part
 * of a model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/actors/ekCharPartDB.h"
#include "engine/actors/ekPlayerModel.h"
#include "tests/engine/FakeImages.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace {

using unitdata::CharPartLine;

const std::string kAct = "NPC\\MLib000\\ACT00";

class PlayerModelTest : public ::testing::Test {
protected:
    PlayerModelTest() : dir(true) {}

    // The file is written through dir.file() but loaded by a relative path with backslashes, so
    // that path has to resolve inside the temporary directory.
    bool PartTable(const std::string& text) {
        unitdata::WriteFile(dir.file("Reslib/CharPartDB.csv"), text);
        return LoadCharPartDB("Reslib\\CharPartDB.csv") == 1;
    }
    void Pof(const std::vector<uint8_t>& bytes) { unitdata::WriteFile(dir.file("NPC/MLib000/ACT00/action.pof"), bytes); }

    ektest::TempDir dir;
    FakeImages images;
};

TEST_F(PlayerModelTest, PartTableLines) {
    ektest::ReportCapture log;
    // Fields are slot, piece, model and image number, then the key and the tag. The blank model in
    // the line for 5 repeats the 1 of the line before it, hence the lookup (5, 2, 1). The
    // ten-value line for 9 is too long, yet its first values are kept.
    ASSERT_TRUE(PartTable(CharPartLine(3, 12, 1, 7) + CharPartLine(3, 12, 1, 8) + "5,2,,11,1,2,3,4\n" +
                          CharPartLine(4, 1, 2, 9) + "6,-1,0,12,0,0,0,0\n" + "7,1,0,-1,0,0,0,0\n" + "8,1,0,13\n" +
                          "9,1,0,14,1,2,3,4,5,6\n" + "10,3,1,300,10,20,30,99\n"));
    EXPECT_EQ(7, ekGetCharPartValue(3, 12, 1));  // the first line counts
    EXPECT_EQ(-1, ekGetCharPartValue(4, 1, 2));  // model 2 dropped
    EXPECT_EQ(11, ekGetCharPartValue(5, 2, 1));  // model from the line before
    EXPECT_EQ(-1, ekGetCharPartValue(6, -1, 0));
    EXPECT_EQ(-1, ekGetCharPartValue(7, 1, 0));
    EXPECT_EQ(-1, ekGetCharPartValue(8, 1, 0));  // fewer than eight values
    EXPECT_EQ(14, ekGetCharPartValue(9, 1, 0));
    EXPECT_TRUE(log.has("LoadCharPartDB(Reslib\\CharPartDB.csv):Too long data!"));
    const ekCharPartEntry* e = ekGetCharPartEntry(10, 3, 1);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(10, e->key.hue);
    EXPECT_EQ(20, e->key.lightness);
    EXPECT_EQ(30, e->key.saturation);
    EXPECT_EQ(99, e->tag);

    // A quoted field where a number belongs fails the load, even after a good line; the blank
    // field above did not.
    EXPECT_FALSE(PartTable("1,2,0,3,0,0,0,0\n1,\"\",0,3,0,0,0,0\n"));
    EXPECT_TRUE(log.has("Load data failed!"));
    EXPECT_EQ(0, LoadCharPartDB("Reslib\\absent.csv"));
    EXPECT_TRUE(log.has("LoadCharPartDB(Reslib\\absent.csv) failed!"));
}

TEST_F(PlayerModelTest, ActionTableCountsAreCheckedAgainstTheFile) {
    ekPlayerAction a;
    const std::string path = kAct + "\\action.pof";
    std::array<int8_t, 12> ranks = {0, 3, 4, 2, 7, 6, 5, 8, 9, 10, 1, 11};
    // After two count bytes come the ranks, one per slot, direction and frame, so this table has 2
    // + 12 * 8 * 2 = 194 bytes.
    Pof(unitdata::BuildUniformActionTable(8, 2, ranks));
    ASSERT_EQ(1, a.LoadActionTable(path.c_str()));
    EXPECT_EQ(8, a.GetDirCount());
    EXPECT_EQ(2, a.GetFramesPerDir());
    // GetDrawOrder() takes direction, slot, frame, but GetPartAtLayer() takes frame, layer,
    // direction. An index out of range gives -1 in both.
    EXPECT_EQ(7, a.GetDrawOrder(7, 4, 1));
    EXPECT_EQ(-1, a.GetDrawOrder(8, 4, 1));
    EXPECT_EQ(-1, a.GetDrawOrder(0, 12, 0));
    EXPECT_EQ(-1, a.GetDrawOrder(0, 0, 2));

    ektest::ReportCapture log;
    std::vector<uint8_t> cut = unitdata::BuildUniformActionTable(8, 2, ranks);
    // One missing byte contradicts the two counts. The failed load also drops the table loaded
    // before, so (0, 0, 0) gives -1 instead of its rank 0.
    cut.pop_back();
    Pof(cut);
    EXPECT_EQ(0, a.LoadActionTable(path.c_str()));
    EXPECT_TRUE(log.has("file crushed!"));
    EXPECT_EQ(-1, a.GetDrawOrder(0, 0, 0));

    Pof({0, 4});
    EXPECT_EQ(0, a.LoadActionTable(path.c_str()));
    EXPECT_TRUE(log.has("m_ActionDir.nDir = 0"));

    // Without frames there are no ranks, so two bytes are the whole file. This is logged but
    // accepted, unlike a direction count of 0.
    Pof({8, 0});
    log.clear();
    EXPECT_EQ(1, a.LoadActionTable(path.c_str()));
    EXPECT_TRUE(log.has("m_ActionDir.nFramePerDir = 0!"));
    EXPECT_EQ(0, a.GetFramesPerDir());
    EXPECT_EQ(0, a.LoadActionTable((kAct + "\\none.pof").c_str()));
}

TEST_F(PlayerModelTest, ExchangeSortGivesTheDrawOrder) {
    ekPlayerAction a;
    std::array<std::vector<int8_t>, 12> ranks;
    // Frame 0: all 0. Frame 1: the default ranks. Frame 2: ties.
    const int8_t frame1[12] = {0, 3, 4, 2, 7, 6, 5, 8, 9, 10, 1, 11};
    const int8_t frame2[12] = {1, 0, 1, 0, 5, 5, 5, 5, 5, 5, 5, -3};
    for (int p = 0; p < 12; ++p) ranks[size_t(p)] = {0, frame1[p], frame2[p]};
    Pof(unitdata::BuildActionTable(1, 3, ranks));
    ASSERT_EQ(1, a.LoadActionTable((kAct + "\\action.pof").c_str()));

    for (int l = 0; l < 12; ++l) EXPECT_EQ(l, a.GetPartAtLayer(0, l, 0));
    const int order1[12] = {0, 10, 3, 1, 2, 6, 5, 4, 7, 8, 9, 11};
    for (int l = 0; l < 12; ++l) EXPECT_EQ(order1[l], a.GetPartAtLayer(1, l, 0)) << l;
    // The exchanges leave equal ranks out of slot order.
    int8_t rank[12], id[12];
    // Repeats the expected sort: each position swaps with any later smaller rank, so equal ranks
    // may change places. When position 4 is settled it holds slot 4 with rank 5, while slot 2 with
    // rank 1 stands last; the two trade, and slot 4 ends up behind slots 5 to 10. A stable sort
    // would fail here.
    for (int p = 0; p < 12; ++p) rank[p] = frame2[p], id[p] = int8_t(p);
    for (int d = 1; d < 12; ++d)
        for (int i = d; i < 12; ++i)
            if (rank[d - 1] > rank[i]) std::swap(rank[d - 1], rank[i]), std::swap(id[d - 1], id[i]);
    const int order2[12] = {11, 3, 1, 0, 2, 5, 6, 7, 8, 9, 10, 4};
    for (int l = 0; l < 12; ++l) {
        EXPECT_EQ(order2[l], id[l]) << l;
        EXPECT_EQ(order2[l], a.GetPartAtLayer(2, l, 0)) << l;
    }
    EXPECT_EQ(-1, a.GetPartAtLayer(3, 0, 0));
    EXPECT_EQ(-1, a.GetPartAtLayer(0, 12, 0));
    EXPECT_EQ(-1, a.GetPartAtLayer(0, 0, 1));
}

TEST_F(PlayerModelTest, MissingTableIsMadeFromTheDefaultRanks) {
    ASSERT_TRUE(PartTable(CharPartLine(0, 0, 0, 1)));
    // The image's frame count sizes the new table: 48 frames over 8 directions give 6 per
    // direction.
    images.Add(kAct + "\\PART00\\0001.mgff", 48);
    std::filesystem::create_directories(dir.file("NPC/MLib000/ACT00"));
    ekPlayerAction a;
    ASSERT_EQ(1, a.Load(&images, kAct.c_str(), 0));
    EXPECT_EQ(8, a.GetDirCount());
    EXPECT_EQ(6, a.GetFramesPerDir());
    const std::string pof = dir.read("NPC/MLib000/ACT00/action.pof");
    ASSERT_EQ(2u + 12 * 48, pof.size());
    EXPECT_EQ(8, pof[0]);
    EXPECT_EQ(6, pof[1]);
    // Each slot has a block of 48 ranks after the two count bytes; + 47 reads the last rank of the
    // block.
    for (int p = 0; p < 12; ++p) EXPECT_EQ(ekDefaultPartRank(p), pof[size_t(2 + 48 * p + 47)]) << p;
    EXPECT_EQ(-1, a.GetDrawOrder(0, 12, 0));
    EXPECT_STREQ("面貌/脸型", ekDefaultPartName(0));

    // No part loads: nothing to make the table from.
    ekPlayerAction b;
    EXPECT_EQ(0, b.Load(&images, "NPC\\MLib000\\ACT01", 0));
    EXPECT_EQ(0, b.Load(nullptr, kAct.c_str(), 0));
}

TEST_F(PlayerModelTest, PieceImagesAreSharedByKeyAndTagAndClosedByCheckRelease) {
    ekPartImageSet set;
    set.SetCache(&images);
    images.Add("P\\0004.mgff", 3);
    const ekRecolorKey none = {0, 0, 0}, red = {10, 0, 0};
    ASSERT_EQ(1, ekLoadPartImage("P", &none, &set, 2, 4, 0));
    ASSERT_EQ(1, ekLoadPartImage("P", &none, &set, 2, 4, 0));
    EXPECT_EQ(1, images.loads);
    EXPECT_EQ(2, set.Find(2)->references);
    EXPECT_FALSE(images.Find(set.Find(2)->handle)->keyed);
    EXPECT_EQ(0, ekLoadPartImage("P", &none, &set, -1, 4, 0));
    // The changed tag rules out reuse, so the old image is closed before the new one is tried, and
    // its two references do not keep it open.
    EXPECT_EQ(0, ekLoadPartImage("P", &none, &set, 2, 5, 1));  // no such file
    EXPECT_EQ(nullptr, set.Find(2));                          // the old entry was closed

    ASSERT_EQ(1, ekLoadPartImage("P", &red, &set, 2, 4, 0));
    EXPECT_TRUE(images.Find(set.Find(2)->handle)->keyed);
    ASSERT_EQ(1, ekLoadPartImage("P", &red, &set, 2, 4, 7));  // another tag: reopened
    EXPECT_EQ(1, set.Find(2)->references);
    EXPECT_EQ(1, images.OpenCount("P\\0004.mgff"));

    ASSERT_NE(nullptr, set.GetFrame(2, 2));
    EXPECT_EQ(nullptr, set.GetFrame(2, 3));  // the image has 3 frames
    EXPECT_EQ(3, set.GetFrameCount(2));
    // ReleaseAll() closes only images without references, so this one stays open until
    // ReleasePiece() drops the last. The entry itself remains, with handle -1.
    set.ReleaseAll();
    EXPECT_EQ(1, images.OpenCount("P\\0004.mgff"));
    set.ReleasePiece(2);
    set.ReleaseAll();
    EXPECT_EQ(0, images.OpenCount("P\\0004.mgff"));
    EXPECT_EQ(-1, set.Find(2)->handle);
    // A closed entry is opened again.
    ASSERT_EQ(1, ekLoadPartImage("P", &red, &set, 2, 4, 7));
    EXPECT_EQ(1, images.OpenCount("P\\0004.mgff"));
}

TEST_F(PlayerModelTest, ModelLoadsItsActions) {
    ASSERT_TRUE(PartTable(CharPartLine(0, 0, 0, 1)));
    images.Add(kAct + "\\PART00\\0001.mgff", 8);
    Pof(unitdata::BuildUniformActionTable(2, 1, {}));
    // Action 1 gets a table but no image, which is enough for it to load.
    unitdata::WriteFile(dir.file("NPC/MLib000/ACT01/action.pof"), unitdata::BuildUniformActionTable(8, 3, {}));
    ekPlayerModel model(&images);
    ASSERT_EQ(1, model.Initialize(0x6400000, "NPC\\MLib000", 2, 0));
    EXPECT_EQ(10000, images.handleCount);
    EXPECT_EQ(2, model.GetActionCount());
    EXPECT_EQ(3, model.GetAction(1)->GetFramesPerDir());
    EXPECT_EQ(nullptr, model.GetAction(2));
    EXPECT_EQ(0, model.Initialize(1, "NPC\\MLib000", 3, 0));  // action 2 has nothing
    EXPECT_TRUE(model.IsInitialized());
    EXPECT_EQ(0, model.Initialize(1, "NPC\\MLib000", -1, 0));
}

}  // namespace
