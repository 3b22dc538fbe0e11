/*
 * Runs ekUnitImageMgr and ekUnitObj against index, frame-time and part tables written to a
 * temporary folder, with FakeImages in place of real image files. A test writes the tables, adds
 * its images, calls Init and then opens and releases actions. The fake counts loads, closes and
 * open handles, which shows when the manager really loads or drops an image and when it answers
 * from its cache. The unit object is checked through its getters and by reading single pixels of a
 * small screen buffer; the last test calls the figure frame functions directly, without a manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/raster/ekPixelBufferOps.h"
#include "engine/actors/ekUnitImageMgr.h"
#include "engine/actors/ekUnitObj.h"
#include "tests/engine/FakeImages.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tools/unitdata/UnitDataWriter.h"

namespace {

using unitdata::FrameTimeRecord;
using unitdata::NpcPartRecord;
using unitdata::UnitIndexRecord;

struct BufferFree {
    // ekFreePixelBuffer takes the address of a pointer, so it is given the address of this
    // by-value copy; the pointer inside the unique_ptr is not touched.
    void operator()(ekPixelBuffer* b) const { ekFreePixelBuffer(&b); }
};

// Builds the 23 action names of one record from (action, name) pairs. The index is not checked, so
// an action must be 0 to 22; actions not listed stay empty.
std::vector<std::string> Names(std::initializer_list<std::pair<int, const char*>> list) {
    std::vector<std::string> n(23);
    for (auto& p : list) n[size_t(p.first)] = p.second;
    return n;
}

class UnitImageMgrTest : public ::testing::Test {
protected:
    UnitImageMgrTest() : dir(true), mgr(&images) {}

    // With an empty parts string no part table is written, but one written earlier in the same
    // test stays in place.
    void Write(const std::string& index, const std::string& times, const std::string& parts = std::string()) {
        unitdata::WriteFile(dir.file("NPC/UnitIndex.ini"), index);
        unitdata::WriteFile(dir.file("NPC/UnitFrameTime.csv"), times);
        if (!parts.empty())
            unitdata::WriteFile(dir.file("NPC/NPCPartDb.csv"), parts);
    }
    // 25 units, 0 .. 24, each with action 0 ("u<id>", 16 frames) and 4
    // ("u<id>w", 4 frames); unit 0 has a second part for action 0.
    void StandardTables() {
        std::string index, times;
        for (int id = 0; id < 25; ++id) {
            const std::string n = "u" + std::to_string(id);
            index += UnitIndexRecord(id, Names({{0, n.c_str()}, {4, (n + "w").c_str()}}));
            // Each body is 2 x 3 pixels with its anchor at (1, 3). The frame index is added to the
            // colour when pixels are read back: unit 0 has colour 0, so its frame 5 shows as 5.
            images.Add("NPC\\" + n + ".mgff", 16, FakeFrame{2, 3, uint16_t(0x0100 * id), 1, 3, 0, 0});
            images.Add("NPC\\" + n + "w.mgff", 4);
        }
        // Only unit 0 gets frame times, 120 for action 0 and 1000 for action 1.
        times = FrameTimeRecord(0, {120, 1000});
        // One pixel with its anchor at (0, 3): for a unit standing at (10, 10) it falls on column
        // 10, row 10 - 3 = 7, over the top right pixel of the body.
        images.Add("NPC\\cape.mgff", 16, FakeFrame{1, 1, 0x07E0, 0, 3, 0, 0});
        Write(index, times, NpcPartRecord(0, 0, Names({{0, "cape"}}), 30, 0, 0));
        // A failed ASSERT leaves only this function, which must return void for that; the calling
        // test would go on.
        ASSERT_EQ(1, mgr.Init("NPC", 0xC800000));
    }

    ektest::TempDir dir;
    // Declared before mgr, which is given its address: members are destroyed in reverse order, so
    // the images outlive the manager.
    FakeImages images;
    ekUnitImageMgr mgr;
};

TEST_F(UnitImageMgrTest, TablesLoad) {
    // The tables repeat on purpose: unit 1 has two index records, unit 0 has two frame-time
    // records and two records for part 0, and one part record names unit 9, which no other table
    // has.
    Write(UnitIndexRecord(0, Names({{0, "body"}, {22, "die"}}), 10, -20, 30, 7) +
              UnitIndexRecord(1, Names({{1, "x"}})) + UnitIndexRecord(1, Names({{2, "y"}})),
          FrameTimeRecord(0, {100, 200, 300}) + FrameTimeRecord(2, {50}) + FrameTimeRecord(0, {80}) +
              FrameTimeRecord(3, std::vector<int>(25, 5)),
          NpcPartRecord(0, 0, Names({{0, "hat"}}), 1, 2, 3) + NpcPartRecord(0, 4, Names({{3, "gun"}})) +
              NpcPartRecord(0, 0, Names({{5, "hat2"}})) + NpcPartRecord(9, 1, Names({})));
    ektest::ReportCapture log;
    ASSERT_EQ(1, mgr.Init("NPC", 1 << 20));
    EXPECT_EQ(512, images.handleCount);
    // Units 0 and 1 come from the index, 2 and 3 from the frame times alone. The part record for
    // unit 9 adds no unit.
    EXPECT_EQ(4, mgr.GetUnitCount());

    const ekUnitInfo* u0 = mgr.GetUnitInfo(0);
    ASSERT_NE(nullptr, u0);
    ASSERT_EQ(3u, u0->parts.size());
    EXPECT_EQ("body", u0->parts[0].names[0]);
    EXPECT_EQ("die", u0->parts[0].names[22]);
    EXPECT_EQ("", u0->parts[0].names[1]);  // -1
    EXPECT_EQ(10, u0->parts[0].key.hue);
    EXPECT_EQ(-20, u0->parts[0].key.saturation);
    EXPECT_EQ(30, u0->parts[0].key.lightness);
    EXPECT_EQ(7, u0->parts[0].fourth);
    // Part 0 is stored as 1 and replaced by the later record of that number.
    EXPECT_EQ(1, u0->parts[1].number);
    EXPECT_EQ("hat2", u0->parts[1].names[5]);
    EXPECT_EQ("", u0->parts[1].names[0]);
    // Part numbers are stored one higher than in the file, so record 4 becomes 5.
    EXPECT_EQ(5, u0->parts[2].number);
    // The later record replaces the whole list and does not merge with it: 200 and 300 are gone
    // too, which is why action 1 answers 0 below.
    EXPECT_EQ(std::vector<int32_t>{80}, u0->periods);

    // A repeated id keeps only its last base part.
    EXPECT_EQ("y", mgr.GetUnitInfo(1)->parts[0].names[2]);
    EXPECT_EQ("", mgr.GetUnitInfo(1)->parts[0].names[1]);
    // Frame times add units without parts; values past the 23rd are logged.
    EXPECT_TRUE(mgr.GetUnitInfo(2)->parts.empty());
    // 25 values were written; the first 23, one for each action, are kept.
    EXPECT_EQ(23u, mgr.GetUnitInfo(3)->periods.size());
    EXPECT_TRUE(log.has("LoadFrameTimeFile(NPC\\UnitFrameTime.csv): Too much record in one line!"));
    EXPECT_TRUE(log.has("Invalid NPC:9! Part = 1."));

    EXPECT_EQ(80, mgr.GetFrameTime(0, 0));
    // A time is 0 when the action lies past the end of the unit's list, when the unit has no list,
    // and when the action is out of range.
    EXPECT_EQ(0, mgr.GetFrameTime(0, 1));
    EXPECT_EQ(0, mgr.GetFrameTime(1, 0));
    EXPECT_EQ(0, mgr.GetFrameTime(0, 23));
    // All parts count, even the two that have no image name for action 0.
    EXPECT_EQ(3, mgr.GetPartCount(0, 0));
    EXPECT_EQ(0, mgr.GetPartCount(23, 0));
}

TEST_F(UnitImageMgrTest, InitFailures) {
    ektest::ReportCapture log;
    // An empty path is refused with its own message, while a path without an index file gets as
    // far as the load error.
    EXPECT_EQ(0, mgr.Init("", 1));
    EXPECT_TRUE(log.has("ekUnitImageMgr::Init(): no file path!"));
    EXPECT_EQ(0, mgr.Init("NPC", 1));
    EXPECT_TRUE(log.has("ekUnitImageMgr::Init(): Load Index file(UnitIndex.ini) failed!"));

    Write(UnitIndexRecord(0, Names({{0, "a"}})), FrameTimeRecord(0, {1}));
    log.clear();
    EXPECT_EQ(1, mgr.Init("NPC", 1));  // the part table is optional
    EXPECT_TRUE(log.has("Load Part DB file failed!"));

    // The second record is cut short. Init must fail as a whole: unit 0 was readable and was also
    // loaded by the Init before, yet no unit remains afterwards.
    Write(UnitIndexRecord(0, Names({{0, "a"}})) + "1,\"\",x;", FrameTimeRecord(0, {1}));
    EXPECT_EQ(0, mgr.Init("NPC", 1));
    EXPECT_TRUE(log.has("LoadIndexFile(NPC\\UnitIndex.ini): Load index data failed!"));
    EXPECT_EQ(0, mgr.GetUnitCount());
}

TEST_F(UnitImageMgrTest, ActionsLoadLazilyAndStayCachedUpToTwenty) {
    StandardTables();
    // Init reads the tables only; an image is loaded by the first Open of its action.
    EXPECT_EQ(0, images.loads);
    ASSERT_EQ(1, mgr.Open(0, 0));
    EXPECT_EQ(2, images.loads);  // base part and cape
    const FakeImages::Handle* cape = nullptr;
    for (auto& h : images.handles)
        if (h.second.path == "NPC\\cape.mgff") cape = &h.second;
    ASSERT_NE(nullptr, cape);
    EXPECT_TRUE(cape->keyed);
    EXPECT_EQ(30, cape->key.hue);

    EXPECT_EQ(1, mgr.Open(0, 0));
    // The second Open only adds a reference, so two releases are needed to bring the count back to
    // 0.
    EXPECT_EQ(2, mgr.GetReferenceCount(0, 0));
    EXPECT_EQ(2, images.loads);
    EXPECT_EQ(0, mgr.Open(0, 1));  // no image for the action
    // Units end at 24 and actions at 22, so 25 and 23 are the first values out of range.
    EXPECT_EQ(0, mgr.Open(25, 0));
    EXPECT_EQ(0, mgr.Open(0, 23));

    // Released while few actions are loaded: the images stay.
    mgr.ReleaseAction(0, 0);
    mgr.ReleaseAction(0, 0);
    EXPECT_TRUE(mgr.IsLoaded(0, 0));
    EXPECT_EQ(1, mgr.Open(0, 0));
    EXPECT_EQ(2, images.loads);
    mgr.ReleaseAction(0, 0);

    // With more than 20 loaded a release unloads at once.
    for (int id = 1; id <= 20; ++id) ASSERT_EQ(1, mgr.Open(id, 4));
    // The 20 actions just opened and action 0 of unit 0, which is still cached with a count of 0.
    EXPECT_EQ(21, mgr.GetLoadedCount());
    // ReleaseAction takes the action before the unit, the reverse of Open and IsLoaded. 21 loaded
    // is over the limit, so this image is closed at once and 20 remain.
    mgr.ReleaseAction(4, 20);
    EXPECT_FALSE(mgr.IsLoaded(20, 4));
    EXPECT_EQ(0, images.OpenCount("NPC\\u20w.mgff"));
    EXPECT_EQ(20, mgr.GetLoadedCount());
}

TEST_F(UnitImageMgrTest, CheckReleaseUnloadsOverReleasedActions) {
    StandardTables();
    // The 4 is the number of frames in the image over all directions. The call leaves a reference
    // behind that the caller has to release.
    ASSERT_EQ(4, mgr.GetFrameCount(5, 4));  // opens, taking a reference
    mgr.ReleaseAction(4, 5);
    EXPECT_TRUE(mgr.IsLoaded(5, 4));
    mgr.CheckRelease();
    EXPECT_TRUE(mgr.IsLoaded(5, 4));  // count 0 stays cached
    // One release more than there were opens takes the count below 0, and that is what
    // CheckRelease looks for.
    mgr.ReleaseAction(4, 5);
    ektest::ReportCapture log;
    mgr.CheckRelease();
    EXPECT_FALSE(mgr.IsLoaded(5, 4));
    // The unloaded slot starts again from 0, not from the negative count.
    EXPECT_EQ(0, mgr.GetReferenceCount(5, 4));
    EXPECT_EQ(0, images.OpenCount("NPC\\u5w.mgff"));
    EXPECT_TRUE(log.has("ekUnitImageMgr::CheckRelease(): Memory unloaded!"));
}

// Clear gives back the cached actions' images before it empties the cache,
// which reports every image still open.
TEST_F(UnitImageMgrTest, ClearClosesTheCachedActionsFirst) {
    StandardTables();
    ASSERT_EQ(1, mgr.Open(3, 0));
    mgr.ReleaseAction(0, 3);
    ASSERT_TRUE(mgr.IsLoaded(3, 0));
    // Read after the release, so that the difference below holds only the closes made by Clear.
    const int closes = images.closes;
    mgr.Clear();
    EXPECT_EQ(closes + 1, images.closes) << "its one part";
    EXPECT_EQ(0, mgr.GetLoadedCount());
}

TEST_F(UnitImageMgrTest, FrameLimitIs2048) {
    Write(UnitIndexRecord(0, Names({{0, "ok"}, {1, "big"}})), FrameTimeRecord(0, {}),
          NpcPartRecord(0, 0, Names({{1, "big2"}})));
    images.Add("NPC\\ok.mgff", 2048);
    images.Add("NPC\\big.mgff", 16);
    // One frame over the limit, and in the second part of the slot: refusing it must also undo the
    // base part, whose 16 frames are fine.
    images.Add("NPC\\big2.mgff", 2049);
    ASSERT_EQ(1, mgr.Init("NPC", 1));
    EXPECT_EQ(1, mgr.Open(0, 0));
    ektest::ReportCapture log;
    EXPECT_EQ(0, mgr.Open(0, 1));
    EXPECT_TRUE(log.has("Too much frame-count for NPC!"));
    EXPECT_TRUE(log.has("File name for prior message:NPC\\big2.mgff"));
    // Nothing of the refused slot stays open.
    EXPECT_EQ(0, images.OpenCount("NPC\\big.mgff"));
    EXPECT_FALSE(mgr.IsLoaded(0, 1));
}

TEST_F(UnitImageMgrTest, UnitObjectTurnsFramesAndDraws) {
    StandardTables();
    ekUnitObj unit;
    EXPECT_EQ(0, unit.Initialize(&mgr, 25));
    ASSERT_EQ(1, unit.Initialize(&mgr, 0));
    // Sixteen frames are split into 8 directions of 2 frames; the 4 frames of action 4 give 2
    // directions of 2.
    EXPECT_EQ(8, unit.GetDirCount());
    EXPECT_EQ(2, unit.GetFramesPerDir());
    EXPECT_EQ(16u, unit.GetFrames().size());
    EXPECT_EQ(2, unit.GetWidth());
    EXPECT_EQ(3, unit.GetRise());  // anchor y 3, sprite top 0
    EXPECT_EQ(120, unit.GetFrameTime());

    unit.SetFrame(131);
    EXPECT_EQ(1, unit.GetFrame());  // (131 & 0x7F) % 2

    unit.SetDirection(0);
    unit.SetTarget(0, 10);  // straight below
    EXPECT_EQ(1, unit.GetDirection());
    unit.SetTarget(10, 0);
    EXPECT_EQ(2, unit.GetDirection());

    // Direction 2, frame 1: image frame 5. Anchor (1, 3): the 2 x 3 sprite
    // covers x 9..10, y 7..9 when the unit stands at (10, 10).
    std::unique_ptr<ekPixelBuffer, BufferFree> screen(ekCreatePixelBuffer(24, 48, 24));
    ekClearPixelBuffer(screen.get());
    // The fraction does not shift the sprite: x 10.4 still counts as column 10, and 10 - 1 gives
    // the left edge 9.
    unit.SetPosition(10.4f, 10.0f);
    unit.Draw(0, 0, 0, 0, screen.get());
    EXPECT_EQ(0x07E0 + 5, screen->rows[7][10]);  // the cape, drawn after the body
    // Frame 5 is direction 2 times 2 frames per direction plus frame 1. The body's own colour is
    // 0, like the cleared screen, so only the added 5 makes it visible.
    EXPECT_EQ(0x0000 + 5, screen->rows[9][9]);
    EXPECT_EQ(0x0000 + 5, screen->rows[8][10]);
    EXPECT_EQ(0, screen->rows[9][11]);
    EXPECT_EQ(1, unit.HitTest(10, 9));
    EXPECT_EQ(0, unit.HitTest(11, 9));

    // An action the unit lacks keeps the current one.
    EXPECT_EQ(0, unit.ChangeAction(1));
    EXPECT_EQ(0, unit.GetAction());
    // The unit opens the new action and gives back the old one, so its single reference moves from
    // action 0 to action 4.
    ASSERT_EQ(1, unit.ChangeAction(4));
    EXPECT_EQ(2, unit.GetDirCount());
    EXPECT_EQ(2, unit.GetFramesPerDir());
    EXPECT_EQ(0, mgr.GetReferenceCount(0, 0));
    EXPECT_EQ(1, mgr.GetReferenceCount(0, 4));
    // Direction 2 is outside a 2-direction action: clamped, nothing drawn.
    ekClearPixelBuffer(screen.get());
    unit.Draw(0, 0, 0, 0, screen.get());
    // Draw itself does the clamping: direction 2 becomes 1, the last one, and the frame goes back
    // to 0.
    EXPECT_EQ(1, unit.GetDirection());
    EXPECT_EQ(0, unit.GetFrame());
    EXPECT_EQ(0, screen->rows[9][9]);

    unit.SetSpeed(100);
    unit.SetPosition(0, 0);
    unit.SetTarget(0, 2.5f);
    // Speed 100 for a time of 10 moves the unit 1.0, so speed is distance per 1000 units of time.
    unit.MoveStep(10);
    EXPECT_FLOAT_EQ(1.0f, unit.GetY());
    // 1.5 is left, more than the 1.0 of the first step, and this step still ends exactly on the
    // target.
    unit.MoveStep(10);
    EXPECT_FLOAT_EQ(2.5f, unit.GetY());

    unit.Release();
    EXPECT_EQ(0, mgr.GetReferenceCount(0, 4));
    EXPECT_EQ(0, unit.GetFrameTime());
}

TEST(FigureFrame, FarOffsetsCancelOrDrawAndHitNothing) {
    // A unit frame's offsets are any 32-bit values a file holds; only
    // their sum places the sprite, drawn at (10, 10) with the view at (2, 1).
    ekSpriteBuilder b(1, 1);
    const uint16_t colour = 0x1234;
    b.Pixels(&colour, 1);
    b.EndRow();
    ekSpritePtr sprite = b.Finish();
    // In the first two rows left - anchorX is -1, which gives column 10 - 1 - 2 = 7. In the third
    // it is 4294967295, which 32-bit arithmetic would wrap to that same -1; expecting nothing
    // drawn shows that the sum must not wrap.
    const struct {
        int32_t left, anchorX;
        bool drawn;  // at (7, 9)
    } cases[] = {{0x7FFFFFF0, 0x7FFFFFF1, true}, {INT32_MIN, INT32_MIN + 1, true}, {INT32_MAX, INT32_MIN, false},
                 {INT32_MIN, INT32_MAX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The frame keeps its offsets unsigned; the casts preserve the bits of the negative ones.
        const ekImageFrame f{uint32_t(c.anchorX), 0, 0, uint32_t(c.left), 0, sprite.get()};
        std::unique_ptr<ekPixelBuffer, BufferFree> screen(ekCreatePixelBuffer(24, 48, 24));
        for (int mode : {0, 1, 2, 3, 4}) {
            ekClearPixelBuffer(screen.get());
            ekDrawFigureFrame(&f, 10.0f, 10.0f, 2, 1, mode, mode == 4 ? 1 : 200, screen.get());
            EXPECT_EQ(c.drawn, screen->rows[9][7] != 0) << "mode " << mode;
        }
        // The hit test takes no view offset: the pixel drawn at (7, 9) is hit at (7 + 2, 9 + 1).
        EXPECT_EQ(c.drawn ? 1 : 0, ekHitFigureFrame(&f, 10.0f, 10.0f, 9, 10));
    }
}

}  // namespace
