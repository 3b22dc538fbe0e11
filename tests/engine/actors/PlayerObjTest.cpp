/*
 * Tests a player figure that wears pieces in twelve slots and borrows their images from a shared
 * model. Putting a piece on takes a reference in the current action's image set, replacing it or
 * changing action gives that back, and the model's CheckRelease() then closes images without
 * references. Slots are drawn by rank, and as the piece sprites are one pixel in size, the pixel
 * that remains shows which slot came last. The figure can also take its frames from a unit and
 * return to the model.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actors/ekCharPartDB.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/actors/ekPlayerObj.h"
#include "tests/engine/FakeImages.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace {

using unitdata::CharPartLine;

// ekFreePixelBuffer() takes the address of a pointer, so the deleter passes that of its own copy.
struct BufferFree {
    void operator()(ekPixelBuffer* b) const { ekFreePixelBuffer(&b); }
};

// Model 0 with 3 actions. Action 0: 8 directions x 1 frame, ranks by slot
// except slot 3 (rank 20, drawn last) and slots 1 and 2 tied. Action 1: 2
// directions x 2 frames. Action 2 has no parts at all. Every piece p of slot
// s is image s * 100 + p: a 1 x 1 sprite of colour 0x100 * s + p + frame.
class PlayerObjTest : public ::testing::Test {
protected:
    PlayerObjTest() : dir(true), model(&images) {
        std::string table;
        for (int s = 0; s < 12; ++s)
            for (int p : {0, 3, 5, 7, 9}) table += CharPartLine(s, p, 0, s * 100 + p);
        unitdata::WriteFile(dir.file("Reslib/CharPartDB.csv"), table);
        EXPECT_EQ(1, LoadCharPartDB("Reslib\\CharPartDB.csv"));

        std::array<int8_t, 12> rank0 = {0, 5, 5, 20, 4, 6, 7, 8, 9, 10, 11, 12};
        // The tables must be on disk before model.Initialize() reads them. Action 2 gets a table
        // but no images, as the loop below stops before 2, so the model accepts the action while
        // no piece can load in it.
        unitdata::WriteFile(dir.file("NPC/MLib000/ACT00/action.pof"), unitdata::BuildUniformActionTable(8, 1, rank0));
        unitdata::WriteFile(dir.file("NPC/MLib000/ACT01/action.pof"), unitdata::BuildUniformActionTable(2, 2, rank0));
        unitdata::WriteFile(dir.file("NPC/MLib000/ACT02/action.pof"), unitdata::BuildUniformActionTable(2, 1, rank0));
        for (int a = 0; a < 2; ++a)
            for (int s = 0; s < 12; ++s)
                for (int p : {0, 3, 5, 7, 9}) {
                    char path[64];
                    std::snprintf(path, sizeof path, "NPC\\MLib000\\ACT%02d\\PART%02d\\%04d.mgff", a, s, s * 100 + p);
                    images.Add(path, 8, FakeFrame{1, 1, uint16_t(0x100 * s + p), 0, 0, 0, 0});
                }
        EXPECT_EQ(1, model.Initialize(1 << 20, "NPC\\MLib000", 3, 0));
    }
    std::string Piece(int action, int slot, int piece) const {
        char path[64];
        std::snprintf(path, sizeof path, "NPC\\MLib000\\ACT%02d\\PART%02d\\%04d.mgff", action, slot,
                      slot * 100 + piece);
        return path;
    }
    // Gives 0 both for a piece without an entry and for one whose references were all given back.
    int Refs(int action, int slot, int piece) {
        const ekPieceImage* e = model.GetAction(action)->GetSet(slot).Find(piece);
        return e ? e->references : 0;
    }
    // Draws into a cleared 4 x 4 buffer at (1, 1), where the sprites overlap. The call also moves
    // the object there, and the draw may clamp its direction; later checks in a test build on
    // both.
    uint16_t DrawnPixel(ekPlayerObj& p) {
        std::unique_ptr<ekPixelBuffer, BufferFree> b(ekCreatePixelBuffer(4, 8, 4));
        ekClearPixelBuffer(b.get());
        p.SetPosition(1, 1);
        p.Draw(0, 0, 0, 0, b.get());
        return b->rows[1][1];
    }

    ektest::TempDir dir;
    FakeImages images;
    ekPlayerModel model;
};

TEST_F(PlayerObjTest, InitializeWearsFaceAndCoat) {
    ekPlayerObj p;
    ektest::ReportCapture log;
    EXPECT_EQ(0, p.Initialize(0, nullptr));
    EXPECT_TRUE(log.has("PlayerModel interface invalid or not initialized!"));
    ASSERT_EQ(1, p.Initialize(3, &model));
    EXPECT_EQ(0, p.GetModelKind());
    EXPECT_EQ(0, p.GetPiece(0));
    EXPECT_EQ(0, p.GetPiece(5));
    EXPECT_EQ(-1, p.GetPiece(1));
    EXPECT_EQ((1 << 0) | (1 << 5), p.GetWornMask());
    // 8 directions x 1 frame x 12 slots; empty slots have their entries too.
    EXPECT_EQ(8u * 12, p.GetFrames().size());
    EXPECT_EQ(1, p.GetWidth());
    EXPECT_EQ(0x0500, DrawnPixel(p));  // coat rank 6 over face rank 0
}

TEST_F(PlayerObjTest, PutOnChecksAndReleasesTheReplacedPiece) {
    ekPlayerObj p;
    ektest::ReportCapture log;
    EXPECT_EQ(0, p.PutOn(1, 3));
    EXPECT_TRUE(log.has("ekPlayerObj::PutOn() failed: not initialized!"));
    ASSERT_EQ(1, p.Initialize(0, &model));
    log.clear();
    EXPECT_EQ(0, p.PutOn(12, 3));
    EXPECT_TRUE(log.has("ekPlayerObj::PutOn(cPart = 12,iPiece = 3) failed: Invalid part no!"));
    log.clear();
    // Piece -1 is turned down without a log line, unlike a bad slot or an unknown piece.
    EXPECT_EQ(0, p.PutOn(2, -1));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(0, p.PutOn(2, 4));  // no table entry
    EXPECT_TRUE(log.has("ekPlayerObj::PutOn(cPart = 2,iPiece = 4) failed: Load part image failed!"));

    ASSERT_EQ(1, p.PutOn(3, 3));
    EXPECT_EQ(0x0303, DrawnPixel(p));
    ASSERT_EQ(1, p.PutOn(3, 5));
    EXPECT_EQ(0, Refs(0, 3, 3));
    EXPECT_EQ(1, Refs(0, 3, 5));
    ASSERT_EQ(1, p.PutOn(3, 5));  // the same piece again holds one reference
    EXPECT_EQ(1, Refs(0, 3, 5));
    // Replacing a piece only gives up its reference; this call closes the images that have none
    // left.
    model.CheckRelease();
    EXPECT_EQ(0, images.OpenCount(Piece(0, 3, 3)));
    EXPECT_EQ(1, images.OpenCount(Piece(0, 3, 5)));
    // Changing back and forth over a session leaves one image per slot.
    for (int i = 0; i < 50; ++i) p.PutOn(4, i % 2 ? 7 : 9);
    model.CheckRelease();
    // The last round, i = 49, puts on piece 7, so one image of the two is open: 0 + 1 - 1 = 0.
    EXPECT_EQ(0, images.OpenCount(Piece(0, 4, 9)) + images.OpenCount(Piece(0, 4, 7)) - 1);
}

TEST_F(PlayerObjTest, PutOnAllTakeOffAllAndRelease) {
    ekPlayerObj p;
    ASSERT_EQ(1, p.Initialize(0, &model));
    const int pieces[] = {5, 7, -1, 9};
    // The index is the slot: the 5 for slot 0 is ignored, 7 goes to slot 1, -1 leaves slot 2 empty
    // and 9 goes to slot 3.
    p.PutOnAll(pieces, 4);
    EXPECT_EQ(0, p.GetPiece(0));  // slot 0 is never changed here
    EXPECT_EQ(7, p.GetPiece(1));
    EXPECT_EQ(-1, p.GetPiece(2));
    EXPECT_EQ(9, p.GetPiece(3));
    EXPECT_EQ(0x0309, DrawnPixel(p));  // trousers at rank 20 last
    EXPECT_EQ(1, Refs(0, 1, 7));

    p.TakeOffAll();
    EXPECT_EQ(0, p.GetPiece(0));
    EXPECT_EQ(1, p.GetWornMask());
    EXPECT_EQ(-1, p.GetPiece(5));
    EXPECT_EQ(0, Refs(0, 5, 0));
    EXPECT_EQ(0x0000, DrawnPixel(p));  // the face: colour 0 at piece 0

    p.Release();
    EXPECT_EQ(0, Refs(0, 0, 0));
    EXPECT_EQ(0, p.GetWornMask());
    // Release() gives up the references, but the images close only with this call.
    model.CheckRelease();
    EXPECT_TRUE(images.handles.empty());
}

TEST_F(PlayerObjTest, ChangeActionMovesTheReferences) {
    ekPlayerObj p;
    ASSERT_EQ(1, p.Initialize(0, &model));
    ASSERT_EQ(1, p.PutOn(3, 7));
    p.SetDirection(6);
    p.SetFrame(0);
    ektest::ReportCapture log;
    EXPECT_EQ(0, p.ChangeAction(3));
    EXPECT_TRUE(log.has("ekPlayerObj::ChangeAction(cNewAction = 3) failed: Invalid Action!"));
    ASSERT_EQ(1, p.ChangeAction(1));
    EXPECT_EQ(2, p.GetDirCount());
    EXPECT_EQ(2, p.GetFramesPerDir());
    // Each action has its own image sets, so the piece is loaded again in the new action and its
    // old reference is given back.
    EXPECT_EQ(0, Refs(0, 3, 7));
    EXPECT_EQ(1, Refs(1, 3, 7));
    EXPECT_EQ(2u * 2 * 12, p.GetFrames().size());
    // The change keeps a direction the new action does not have; the next draw clamps it.
    EXPECT_EQ(6, p.GetDirection());
    // Direction 6 lies outside the action: clamped, nothing drawn.
    EXPECT_EQ(0, DrawnPixel(p));
    EXPECT_EQ(1, p.GetDirection());
    p.SetFrame(1);
    EXPECT_EQ(0x0307 + 3, DrawnPixel(p));  // image frame 1 x 2 + 1

    // An action without images leaves every slot empty and holds nothing.
    ASSERT_EQ(1, p.ChangeAction(2));
    EXPECT_EQ(0, p.GetWornMask());
    EXPECT_EQ(0, Refs(1, 3, 7));
    ASSERT_EQ(1, p.ChangeAction(0));
    EXPECT_EQ(1, Refs(0, 3, 7));
    // The choice of pieces outlives the action without images: 0x29 is bits 0, 3 and 5, for the
    // face, the piece put on above and the coat.
    EXPECT_EQ(0x29, p.GetWornMask());

    // Modes other than 0..3 draw nothing.
    std::unique_ptr<ekPixelBuffer, BufferFree> b(ekCreatePixelBuffer(4, 8, 4));
    ekClearPixelBuffer(b.get());
    p.SetDirection(0);
    p.Draw(0, 0, 4, 2, b.get());
    EXPECT_EQ(0, b->rows[1][1]);
    // The object still stands at (1, 1) from DrawnPixel(), and its sprites cover that one pixel.
    EXPECT_EQ(1, p.HitTest(1, 1));
    EXPECT_EQ(0, p.HitTest(2, 1));
}

TEST_F(PlayerObjTest, UnitAppearanceAndBack) {
    unitdata::WriteFile(dir.file("NPC/UnitIndex.ini"),
                        unitdata::UnitIndexRecord(0, {"horse"}));
    unitdata::WriteFile(dir.file("NPC/UnitFrameTime.csv"), unitdata::FrameTimeRecord(0, {90}));
    FakeImages unitImages;
    // 16 frames over 8 directions make 2 per direction. A unit has one image per frame instead of
    // twelve slots, so the frame list has 16 entries.
    unitImages.Add("NPC\\horse.mgff", 16, FakeFrame{3, 2, 0x7000, 1, 2, 0, 0});
    ekUnitImageMgr units(&unitImages);
    ASSERT_EQ(1, units.Init("NPC", 1 << 20));

    ekPlayerObj p;
    ASSERT_EQ(1, p.Initialize(0, &model));
    p.SetUnitAppearance(&units, 0);
    EXPECT_EQ(ekPlayerObj::kUnitMode, p.GetAppearanceMode());
    EXPECT_EQ(8, p.GetDirCount());
    EXPECT_EQ(2, p.GetFramesPerDir());
    EXPECT_EQ(16u, p.GetFrames().size());
    EXPECT_EQ(3, p.GetWidth());
    EXPECT_EQ(2, p.GetRise());
    EXPECT_EQ(90, p.GetUnitFrameTime());
    EXPECT_EQ(1, Refs(0, 0, 0));  // worn pieces keep their references
    EXPECT_EQ(0, p.ChangeAction(1));  // the horse has no action 1
    EXPECT_EQ(0, p.GetAction());

    p.RestoreModel();
    EXPECT_EQ(ekPlayerObj::kModelMode, p.GetAppearanceMode());
    // Going back gives up the unit's image as well, and the frame time returns to 0.
    EXPECT_EQ(0, units.GetReferenceCount(0, 0));
    EXPECT_EQ(1, Refs(0, 0, 0));
    EXPECT_EQ(8u * 12, p.GetFrames().size());
    EXPECT_EQ(0, p.GetUnitFrameTime());
}

}  // namespace
