// The object manager's cover pass over static objects stands from one
// frame to the next while nothing it reads changes, and is made anew, to
// the same pixels as drawing every object, as soon as something does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/world/clGameObject.h"
#include "engine/map/ekObjectMgr.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tests/support/TempDir.h"
#include "tools/mgff/MgffWriter.h"

namespace {

// Counts the passes made anew: a repeated pass asks no Cover.
class CountedObjects : public clGameObject {
public:
    bool Cover(int index, int frame, int x, int y, ekCoverMask* covered) override {
        ++covers;
        return clGameObject::Cover(index, frame, x, y, covered);
    }
    int covers = 0;
};

// A figure that covers nothing and moves when told.
class Figure final : public IMapObjectSet {
public:
    void GetPosition(int, int* x, int* y, int* z) override { *x = px, *y = py, *z = 1; }
    int GetFrameCount(int) override { return 1; }
    const ekRect* GetBounds(int) override { return nullptr; }
    int HitTest(int, int, int) override { return 0; }
    void Draw(int, int, int x, int y, ekPixelBuffer* dest, int, int) override {
        if (dest)
            ekFillRect(px - x, py - y - 6, 6, 6, 0x07E0, dest, 255);
    }
    void DrawOverlay(int, int, int, ekPixelBuffer*) override {}
    int px = 30, py = 30;
};

// Solid rectangles of a colour with a hole, so rows differ in what they
// cover.
ekSpritePtr Block(int w, int h, uint16_t colour) {
    ekPixelBuffer* p = ekCreatePixelBuffer(w, 2 * w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p->rows[y][x] = (y == 2 && x > 3 && x < 7) ? 0xF81F : colour;
    ekSpritePtr s = ekEncodeSprite(p, 0xF81F);
    ekFreePixelBuffer(&p);
    return s;
}

// The sprites live to the end of the caller's full expression.
std::string Image(const std::vector<const ekSprite*>& sprites) {
    std::vector<mgff::Frame> frames;
    for (const ekSprite* s : sprites) {
        mgff::Frame f;
        f.depth = 1;  // drawn with the figures, not in the static layer
        f.anchorY = s->height;  // stands on its foot, as the world's do
        f.sprite = s;
        frames.push_back(f);
    }
    std::string bytes;
    EXPECT_TRUE(mgff::BuildMgff(frames, mgff::Options(), &bytes));
    return bytes;
}

class ObjectCoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Object/Object.ini", "[type00]\r\nName = block\r\nPath = block\r\n");
        dir.write("Object/block/a.mgff", Image({Block(16, 16, 0x001F).get(), Block(10, 20, 0x7BEF).get()}));
        dir.write("Object/block/b.mgff", Image({Block(24, 8, 0xF800).get()}));
        dir.write("Object/block/c.mgff", Image({Block(4, 4, 0xFFE0).get()}));
        ASSERT_EQ(1, objects.Init(nullptr));
        Place(0);
        figureRecord = manager.AddObject(&figure, 1, 0);
        manager.Update(0);
    }
    // A pile of blocks (by their feet) whose front ones hide one behind
    // them whole and others in part; shift moves them all.
    void Place(int shift) {
        const struct {
            const char* name;
            int x, y;
        } blocks[] = {{"a", 20, 32}, {"c", 36, 30}, {"b", 18, 36}, {"a", 40, 44}, {"b", 36, 46}, {"a", 24, 34}};
        for (const auto& b : blocks) {
            const int slot = objects.AddGameObject(0, 1, b.name, float(b.x + shift), float(b.y), nullptr);
            ASSERT_GE(slot, 0);
            records.push_back(manager.AddObject(&objects, 2, slot));
        }
    }
    // Draws the frame with the cover pass and without it: the pixels must
    // be the same. Whether the pass was made anew.
    bool Frame(int camX, int camY, int width = 64, int height = 48) {
        ektest::Surface16 all(width, height, 0x1111), covered(width, height, 0x1111);
        manager.SetCoverPass(false);
        manager.Draw(camX, camY, all.get());
        manager.SetCoverPass(true);
        const int before = objects.covers;
        manager.Draw(camX, camY, covered.get());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(all.at(x, y), covered.at(x, y)) << x << "," << y;
                if (all.at(x, y) != covered.at(x, y))
                    return true;
            }
        return objects.covers != before;
    }

    ektest::TempDir dir{true};
    ektest::ReportCapture log;
    CountedObjects objects;
    ekObjectMgr manager;
    Figure figure;
    int figureRecord = -1;
    std::vector<int> records;
};

TEST_F(ObjectCoverTest, AStillFrameRepeatsThePassAndAnyChangeMakesItAnew) {
    EXPECT_TRUE(Frame(4, 4));
    EXPECT_FALSE(Frame(4, 4)) << "nothing changed";
    // A figure moving in front of the blocks covers nothing.
    figure.px = 26;
    manager.UpdateObjectInfo(figureRecord);
    manager.SortDrawOrder();
    EXPECT_FALSE(Frame(4, 4)) << "a figure moved";

    ekObjectMgr other;
    for (int slot = 0; slot < 6; ++slot) other.AddObject(&objects, 2, slot);
    const struct {
        const char* change;
        std::function<void()> make;
        int camX, camY, width;
    } changes[] = {
        {"the view moves", [] {}, 5, 4, 64},
        {"the frame is wider", [] {}, 5, 4, 80},
        {"a block goes", [&] { manager.DelObject(records[5]); }, 5, 4, 80},
        // Over the same view, with the block in front that hides another.
        {"another manager drew the blocks",
         [&] {
             ektest::Surface16 s(80, 48);
             other.Update(0);
             other.Draw(5, 4, s.get());
         },
         5, 4, 80},
        {"the block comes back", [&] { records[5] = manager.AddObject(&objects, 2, 5); }, 5, 4, 80},
        {"a block shows its other frame",
         [&] { manager.SetAnimation(records[0], kObjAnimHold, 1 - manager.GetRecord(records[0])->frame); }, 5, 4, 80},
        {"the blocks are placed anew elsewhere",
         [&] {
             objects.ClearObjects();
             records.clear();
             manager.Clear();
             figureRecord = manager.AddObject(&figure, 1, 0);
             Place(7);
         },
         5, 4, 80},
    };
    for (const auto& c : changes) {
        c.make();
        manager.Update(0);
        EXPECT_TRUE(Frame(c.camX, c.camY, c.width)) << c.change;
        EXPECT_FALSE(Frame(c.camX, c.camY, c.width)) << "unchanged after: " << c.change;
    }
}

// Asked twice in a pass, an object draws by the rows of its last Cover,
// repeated or not.
TEST_F(ObjectCoverTest, AnObjectListedTwiceRepeatsToTheSamePixels) {
    for (int slot : {1, 5}) manager.AddObject(&objects, 2, slot);
    manager.Update(0);
    EXPECT_TRUE(Frame(4, 4));
    EXPECT_FALSE(Frame(4, 4));
    EXPECT_FALSE(Frame(4, 4));
}

// The set's own part: an object added, even to a slot left free by an
// image that did not open, is a change however the manager lists it.
TEST_F(ObjectCoverTest, AnAddedObjectStopsTheSetsRepeat) {
    ekCoverMask mask;
    mask.Reset(64, 48);
    for (int slot = 0; slot < 6; ++slot) objects.Cover(slot, 0, 4, 4, &mask);
    EXPECT_TRUE(objects.RepeatCovers(mask));
    ASSERT_EQ(-1, objects.AddGameObject(0, 1, "missing", 30, 30, nullptr));
    EXPECT_FALSE(objects.RepeatCovers(mask)) << "a free slot more";
    mask.Reset(64, 48);
    for (int slot = 0; slot < 6; ++slot) objects.Cover(slot, 0, 4, 4, &mask);
    EXPECT_TRUE(objects.RepeatCovers(mask));
    ASSERT_EQ(6, objects.AddGameObject(0, 1, "a", 30, 30, nullptr));
    EXPECT_FALSE(objects.RepeatCovers(mask)) << "the free slot taken";
    ekCoverMask other;
    other.Reset(64, 48);
    EXPECT_FALSE(objects.RepeatCovers(other)) << "asked of another mask";
}

}  // namespace
