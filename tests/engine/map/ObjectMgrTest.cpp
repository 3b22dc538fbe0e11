/*
 * Drives ekObjectMgr with an in-memory object set and a captured report log. Objects are described
 * in FakeSet, added to the manager as records, stepped by Update and drawn back into the set,
 * whose call list shows order and frames. The manager points to the set but keeps its own copy of
 * each position, so a change in the set reaches a record only later. Tests compare draw orders,
 * time accumulators and record numbers, and one runs random operations against a plain sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/ekReport.h"
#include "engine/map/ekObjectMgr.h"

namespace {

struct FakeObject {
    int x = 0, y = 0, z = 1;
    int frames = 4;
    ekRect bounds = {0, 0, 0, 0};
    bool hasBounds = false;
    bool pixelHit = false;
    bool throwOnDraw = false;
};

struct DrawCall {
    int index, frame, mode, value;
    bool overlay;
};

// Answers from a map through operator[], so an index never described yields a default object with
// z 1 and four frames.
class FakeSet : public IMapObjectSet {
public:
    std::map<int, FakeObject> objects;
    std::vector<DrawCall> calls;
    int positionReads = 0;

    void GetPosition(int index, int* x, int* y, int* z) override {
        ++positionReads;
        const FakeObject& o = objects[index];
        *x = o.x;
        *y = o.y;
        *z = o.z;
    }
    int GetFrameCount(int index) override { return objects[index].frames; }
    // Null means the object has no box; std::map does not move its elements, so the pointer
    // survives later insertions.
    const ekRect* GetBounds(int index) override {
        return objects[index].hasBounds ? &objects[index].bounds : nullptr;
    }
    int HitTest(int index, int, int) override { return objects[index].pixelHit; }
    void Draw(int index, int frame, int, int, ekPixelBuffer*, int mode, int value) override {
        // Throws before the call is recorded, so a failed draw is absent from calls.
        if (objects[index].throwOnDraw)
            throw std::runtime_error("bad frame");
        calls.push_back({index, frame, mode, value, false});
    }
    void DrawOverlay(int index, int, int, ekPixelBuffer*) override {
        calls.push_back({index, 0, 0, 0, true});
    }

    std::vector<int> Drawn(bool overlay = false) const {
        std::vector<int> out;
        for (const DrawCall& c : calls)
            if (c.overlay == overlay)
                out.push_back(c.index);
        return out;
    }
};

// The report listener is a plain function, so it reaches the current test's lines through this
// global, which is null between tests.
std::vector<std::string>* g_lines = nullptr;
void Capture(int, int, const char* text) {
    if (g_lines)
        g_lines->push_back(text);
}

class ObjectMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines = &lines;
        ekAddReportListener(Capture, 0);
    }
    void TearDown() override {
        ekRemoveReportListener(Capture);
        g_lines = nullptr;
    }

    // Adds object `index` of the set at (y, z) with `frames` frames.
    int Add(int index, int y, int z = 1, int kind = 2, int frames = 4) {
        // Filled in before AddObject, which needs the position to place the record in the draw
        // order.
        FakeObject& o = set.objects[index];
        o.y = y;
        o.z = z;
        o.frames = frames;
        return mgr.AddObject(&set, kind, index);
    }
    // Clears the log, runs the static, dynamic and overlay passes and returns the first two;
    // overlay calls stay in the log for Drawn(true).
    std::vector<int> DrawAll() {
        set.calls.clear();
        mgr.DrawStaticLayer(0, 0, nullptr);
        mgr.Draw(0, 0, nullptr);
        mgr.DrawOverlay(0, 0, nullptr);
        return set.Drawn();
    }

    // Declared before mgr, so it is destroyed after the manager that points to it.
    FakeSet set;
    ekObjectMgr mgr;
    std::vector<std::string> lines;
};

TEST_F(ObjectMgrTest, FreshRecordStepsFromTheWrappingAccumulator) {
    int r = Add(0, 10);
    const ekObjectRecord* rec = mgr.GetRecord(r);
    EXPECT_EQ(0xFFFFFFFFu, rec->time);
    EXPECT_EQ(-1, rec->frame);
    EXPECT_EQ(-1, rec->reserved);
    EXPECT_EQ(-1, rec->drawValue);
    EXPECT_EQ(100, rec->period);
    mgr.Update(250);  // 0xFFFFFFFF + 250 wraps to 249: two steps
    EXPECT_EQ(1, rec->frame);
    EXPECT_EQ(49u, rec->time);
    mgr.Update(200);  // 249 ms: frames 2, 3
    EXPECT_EQ(3, rec->frame);
    // 49 + 100 = 149 is one step, and with four frames 3 is followed by 0.
    mgr.Update(100);
    EXPECT_EQ(0, rec->frame);  // looped
}

TEST_F(ObjectMgrTest, AnimationModes) {
    int stop = Add(0, 0, 1, 2, 5);
    int hold = Add(1, 0, 1, 2, 5);
    // The third argument becomes the current frame at once: the record shows 0 before its first
    // step, where a fresh one shows -1.
    mgr.SetAnimation(stop, kObjAnimStopAtEnd, 0);
    // Frame 7 lies past the five the object has; a held record keeps it unclamped.
    mgr.SetAnimation(hold, kObjAnimHold, 7);
    mgr.Update(1);  // the accumulators wrap to 0: no step yet
    EXPECT_EQ(0, mgr.GetRecord(stop)->frame);
    mgr.Update(300);
    EXPECT_EQ(3, mgr.GetRecord(stop)->frame);
    mgr.Update(1000);  // ten steps from frame 3
    EXPECT_EQ(4, mgr.GetRecord(stop)->frame);
    for (uint32_t elapsed : {0u, 1u, 99u, 12345u}) {
        mgr.Update(elapsed);
        EXPECT_EQ(7, mgr.GetRecord(hold)->frame) << elapsed;
    }
}

TEST_F(ObjectMgrTest, StalledClockKeepsTheLowBitsOfTheSteps) {
    int r = Add(0, 0, 1, 2, 1000);
    mgr.SetFramePeriod(r, 1);
    EXPECT_EQ(kObjFlagOwnPeriod, mgr.GetRecord(r)->flags & kObjFlagOwnPeriod);
    mgr.Update(70000000);
    // 69,999,999 & 0xFF is 127, so the frame goes from -1 to 126; with 1000 frames no loop hides
    // the count. A period of 1 leaves no remainder in time.
    uint32_t steps = (0xFFFFFFFFu + 70000000u) & 0xFF;  // 69,999,999 steps
    EXPECT_EQ(int(steps) - 1, mgr.GetRecord(r)->frame);
    EXPECT_EQ(0u, mgr.GetRecord(r)->time);
}

TEST_F(ObjectMgrTest, FramePeriodOfZeroOrLessMeansTheDefault) {
    for (int period : {0, -5}) {
        ekObjectMgr m;
        FakeSet s;
        int r = m.AddObject(&s, 2, 0);
        m.SetFramePeriod(r, period);
        // Wraps to 249, which at 100 ms is two steps with 49 left, the same result as for a record
        // whose period was not set.
        m.Update(250);
        EXPECT_EQ(1, m.GetRecord(r)->frame) << period;
        EXPECT_EQ(49u, m.GetRecord(r)->time) << period;
    }
    int r = Add(0, 0);
    mgr.SetFramePeriod(r, 40);
    // Going back to the default value of 100 clears the own-period flag.
    mgr.SetFramePeriod(r, 100);
    EXPECT_EQ(0, mgr.GetRecord(r)->flags & kObjFlagOwnPeriod);
}

TEST_F(ObjectMgrTest, PositionsFollowTheSetOnlyOnAFrameStep) {
    int r = Add(0, 10);
    mgr.Update(1);  // the accumulator wraps to 0
    set.objects[0].y = 500;
    int reads = set.positionReads;
    mgr.Update(99);  // no step
    EXPECT_EQ(reads, set.positionReads);
    EXPECT_EQ(10, mgr.GetRecord(r)->y);
    mgr.Update(1);
    EXPECT_EQ(500, mgr.GetRecord(r)->y);
}

TEST_F(ObjectMgrTest, DrawsStaticThenDynamicBackToFront) {
    Add(0, 300, 1);   // record 0, key 301
    Add(1, 100, 0);   // static
    Add(2, 200, 5);   // key 205
    // A z of 0 is what makes a record static; its kind plays no part.
    Add(3, 205, 0, 0);  // static, kind 0
    Add(4, -50, 0);   // static, far up the map
    Add(5, 200, 5);   // key 205, equal to record 2
    Add(6, 100, 0);   // static, equal y to record 1
    EXPECT_EQ(4, mgr.GetStaticCount());
    EXPECT_EQ(3, mgr.GetDynamicCount());
    // Static by y (equal y: descending record), then dynamic by y + z
    // (equal key: ascending record).
    EXPECT_EQ((std::vector<int>{4, 6, 1, 3, 2, 5, 0}), DrawAll());
    EXPECT_EQ((std::vector<int>{2, 5, 0}), set.Drawn(true));  // no overlay for static
}

TEST_F(ObjectMgrTest, DrawHandsOverFrameAndDrawParams) {
    int r = Add(0, 0);
    mgr.SetDrawParams(r, 3, 50);
    // The accumulator wraps to 149: one step, from -1 to frame 0.
    mgr.Update(150);
    set.calls.clear();
    mgr.Draw(0, 0, nullptr);
    ASSERT_EQ(1u, set.calls.size());
    EXPECT_EQ(0, set.calls[0].frame);
    EXPECT_EQ(3, set.calls[0].mode);
    EXPECT_EQ(50, set.calls[0].value);
}

TEST_F(ObjectMgrTest, HitTestFindsTheTopMostOfTheWantedKind) {
    auto box = [&](int index) {
        set.objects[index].hasBounds = true;
        set.objects[index].bounds = {0, 0, 10, 10};
    };
    // Draw keys are 51, 61 and 71, so record 2 is drawn last of the three; a filter of -1 still
    // passes over it because its kind is 0, and filter 0 finds it.
    Add(0, 50, 1, 2);
    box(0);
    Add(1, 60, 1, 3);
    box(1);
    Add(2, 70, 1, 0);  // kind 0: found by no filter
    box(2);
    Add(3, 90, 0, 2);  // static: never hit
    box(3);
    set.objects[3].pixelHit = true;

    struct Case { int filter, x, y, record, kind, index; };
    const Case cases[] = {
        {-1, 5, 5, 1, 3, 1},     // the later drawn of 0 and 1
        {2, 5, 5, 0, 2, 0},
        {0, 5, 5, 2, 0, 2},
        {4, 5, 5, -1, kObjKindNone, -1},
        {-1, 10, 5, -1, kObjKindNone, -1},  // right edge is outside
        {-1, 9, 9, 1, 3, 1},
    };
    for (const Case& c : cases) {
        // Filled with junk so that a miss has to write kObjKindNone and -1 itself.
        ekObjectHit hit = {123, 123};
        EXPECT_EQ(c.record, mgr.HitTest(c.x, c.y, &hit, c.filter, 0)) << c.filter << " " << c.x;
        EXPECT_EQ(c.kind, hit.kind);
        EXPECT_EQ(c.index, hit.index);
    }
    // Exact tests ask the set's pixel test, not the box.
    set.objects[0].pixelHit = true;
    ekObjectHit hit;
    // The point is outside each box; object 0 is the only dynamic one with pixelHit set.
    EXPECT_EQ(0, mgr.HitTest(500, 500, &hit, -1, 1));
    EXPECT_EQ(0, hit.index);
}

TEST_F(ObjectMgrTest, FreedRecordsAreReusedAndTheOrderFollowsAddAndDelete) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i, Add(i, 100 - i * 10));
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), DrawAll());
    EXPECT_EQ(1, mgr.DelObject(3));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Information: ekObjectMgr::DelObject (index = 3):Object(type = 2,index = 3) be deleted!",
              lines[0]);
    EXPECT_EQ((std::vector<int>{4, 2, 1, 0}), DrawAll());  // sorted at once
    EXPECT_EQ(4, mgr.GetLiveCount());
    // Object 7 takes the freed record 3, so the used count stays at 5 while the live count goes
    // back up.
    EXPECT_EQ(3, Add(7, 1000));
    EXPECT_EQ(5, mgr.GetUsedCount());
    EXPECT_EQ(5, mgr.GetLiveCount());
    EXPECT_EQ((std::vector<int>{4, 2, 1, 0, 7}), DrawAll());

    EXPECT_EQ(0, mgr.DelObject(5));
    EXPECT_EQ(0, mgr.DelObject(-1));
    EXPECT_EQ(1, mgr.DelObject(3));
    EXPECT_EQ(1, mgr.DelObject(3));  // twice: counted once
    EXPECT_EQ(4, mgr.GetLiveCount());
}

// Whatever mix of adds, deletes, moves and updates comes, each add, delete,
// sort and update leaves the order a full sort of the records gives at that
// moment (for an update, before it steps the records).
TEST_F(ObjectMgrTest, OrderAlwaysMatchesAFullSort) {
    // The reference order, built from the positions held in the records and not those in the set.
    // Index -1 marks a freed record.
    auto sorted = [&] {
        std::vector<std::pair<int, int>> statics, dynamics;  // (key, record)
        for (int i = 0; i < mgr.GetUsedCount(); ++i) {
            const ekObjectRecord* r = mgr.GetRecord(i);
            if (r->index == -1) continue;
            // Pairs sort by key, then by second member: -i puts equal statics in descending record
            // order, i puts equal dynamics in ascending order. The sum is taken unsigned so that
            // overflow wraps.
            if (r->z == 0)
                statics.push_back({r->y, -i});
            else
                dynamics.push_back({int32_t(uint32_t(r->y) + uint32_t(r->z)), i});
        }
        std::sort(statics.begin(), statics.end());
        std::sort(dynamics.begin(), dynamics.end());
        std::vector<int> order;
        for (auto& e : statics) order.push_back(mgr.GetRecord(-e.second)->index);
        for (auto& e : dynamics) order.push_back(mgr.GetRecord(e.second)->index);
        return order;
    };
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    const int zs[] = {0, 0, 1, 5, -3};
    // Refreshed only by operations that sort; the others leave the old value, which DrawAll must
    // still match.
    std::vector<int> expected;
    int nextObject = 0;
    for (int step = 0; step < 3000; ++step) {
        const int op = pick(100);
        const int used = mgr.GetUsedCount();
        // Adds when there are no records, since pick(0) would divide by zero.
        if (op < 45 || used == 0) {
            FakeObject& o = set.objects[nextObject];
            o.y = pick(40);  // few keys, many ties
            o.z = zs[pick(5)];
            if (op < 5) {
                mgr.AddObjectNoSort(&set, 2, nextObject++);  // drawn after the next sort
                continue;
            }
            mgr.AddObject(&set, 2, nextObject++);
            expected = sorted();
        } else if (op < 70) {
            // May pick a record already freed; that too must leave a full sort.
            mgr.DelObject(pick(used));
            expected = sorted();
        } else if (op < 80) {
            mgr.SetPosition(pick(used), 0, pick(40), zs[pick(5)]);  // waits for a sort
        } else if (op < 90) {
            for (auto& [index, o] : set.objects)
                if (pick(4) == 0) o.y = pick(40);
            expected = sorted();
            mgr.Update(uint32_t(pick(150)));  // records that step read their new place
        } else if (op < 95) {
            // expected is left as it was: refreshing one record does not reorder the draw lists.
            mgr.UpdateObjectInfo(pick(used));
        } else {
            mgr.SortDrawOrder();
            expected = sorted();
        }
        ASSERT_EQ(expected, DrawAll()) << "step " << step << " op " << op;
        ASSERT_EQ(mgr.GetLiveCount(), int(sorted().size()));
    }
}

TEST_F(ObjectMgrTest, BulkAddsWaitForOneSort) {
    for (int i = 0; i < 25; ++i) {
        set.objects[i].y = -i;
        set.objects[i].z = i % 2;  // odd indices dynamic
        EXPECT_EQ(i, mgr.AddObjectNoSort(&set, 1, i));
    }
    EXPECT_EQ(30, mgr.GetCapacity());  // grown in steps of 10
    EXPECT_EQ(25, mgr.GetLiveCount());
    EXPECT_TRUE(DrawAll().empty());
    mgr.SortDrawOrder();
    std::vector<int> order = DrawAll();
    ASSERT_EQ(25u, order.size());
    // The 13 even indices come first, from y = -24 up to 0; the 12 odd ones follow, 23 with key
    // -23 + 1 = -22 ahead of 1 with key 0.
    EXPECT_EQ(24, order.front());   // static, smallest y
    EXPECT_EQ(23, order[13]);       // first dynamic
    EXPECT_EQ(1, order.back());
}

TEST_F(ObjectMgrTest, CopyKeepsRecordsAndOrderAndRebindsTheSet) {
    for (int i = 0; i < 13; ++i) Add(i, 100 - i, i % 3);
    mgr.DelObject(4);
    const std::vector<int> order = DrawAll();
    FakeSet other;
    other.objects = set.objects;
    ekObjectMgr copy;
    copy.AddObject(&other, 2, 0);  // replaced whole
    ASSERT_EQ(1, copy.CopyFrom(mgr, &other));
    EXPECT_EQ(mgr.GetCapacity(), copy.GetCapacity());
    EXPECT_EQ(mgr.GetUsedCount(), copy.GetUsedCount());
    EXPECT_EQ(12, copy.GetLiveCount());
    set.calls.clear();
    copy.DrawStaticLayer(0, 0, nullptr);
    copy.Draw(0, 0, nullptr);
    // The copied records point at other, so the first set sees no draws.
    EXPECT_TRUE(set.calls.empty());
    EXPECT_EQ(order, other.Drawn());
    // The copy owns its arrays: the source may go on changing.
    mgr.Clear();
    EXPECT_EQ(12, copy.GetLiveCount());
    // Record 4, freed before the copy was made, is free in the copy as well and is reused.
    EXPECT_EQ(4, copy.AddObject(&other, 2, 4));
}

TEST_F(ObjectMgrTest, RefusesBadAddsAndIgnoresBadIndices) {
    EXPECT_EQ(-1, mgr.AddObject(nullptr, 2, 0));
    EXPECT_EQ(-1, mgr.AddObject(&set, -1, 0));
    EXPECT_EQ(-1, mgr.AddObject(&set, 2, -1));
    mgr.SetPosition(0, 1, 2, 3);
    mgr.SetAnimation(7, 1, 1);
    mgr.SetFramePeriod(-1, 5);
    EXPECT_EQ(nullptr, mgr.GetRecord(0));
    mgr.Clear();
    EXPECT_EQ(10, mgr.GetCapacity());
    EXPECT_EQ(0, mgr.GetUsedCount());
}

TEST_F(ObjectMgrTest, FaultingStaticDrawStopsTheStaticLayerOnly) {
    Add(0, 10, 0);
    Add(1, 20, 0);
    Add(2, 30, 0);
    Add(3, 0, 1);
    // Of the static records 0 is drawn, 1 throws and 2 is skipped. The exception does not leave
    // DrawStaticLayer but becomes one report line, and the dynamic pass still draws 3.
    set.objects[1].throwOnDraw = true;
    EXPECT_EQ((std::vector<int>{0, 3}), DrawAll());
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Memory access violation on ekObjectMgr::m_taStaticLayerObjs[]!"));
}

}  // namespace
