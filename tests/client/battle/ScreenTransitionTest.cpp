#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "client/battle/ScreenTransitionSet.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/support/FrameDump.h"
#include "tests/support/Surface16.h"

namespace {

const uint16_t kOld = 0x1111, kNew = 0x2222, kUnset = 0x7777;
const int kW = 400, kH = 300;

ScreenTransitionEffect* Effect(const ScreenTransitionSet& set, int index) {
    return dynamic_cast<ScreenTransitionEffect*>(set.GetAt(index));
}

class ScreenTransitionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(set.Init()); }

    // Runs one effect from its start to t and draws it onto the screen.
    void RunTo(int index, uint32_t t, const std::string& name) {
        ScreenTransition* e = set.GetAt(index);
        ASSERT_NE(nullptr, e);
        e->Reset();
        e->SetOldPicture(oldPicture.get());
        e->SetNewPicture(newPicture.get());
        e->Update(t);
        screen.fill(kUnset);
        e->Draw(screen.get());
        ektest::DumpFrame(screen.buffer, "Transition-" + name);
    }
    bool All(uint16_t colour) { return screen.count(colour) == kW * kH; }

    ScreenTransitionSet set;
    ektest::Surface16 oldPicture{kW, kH, kOld}, newPicture{kW, kH, kNew}, screen{kW, kH};
};

TEST_F(ScreenTransitionTest, TheSixEffectsInCreationOrder) {
    ASSERT_EQ(6, set.GetCount());
    std::srand(11);
    struct Probe {
        int x, y;
        uint16_t colour;
    };
    // Points that hold whatever jitter (0 to 99) each row draws.
    struct Case {
        int effect;
        uint32_t t;
        std::vector<Probe> probes;
    } cases[] = {
        // Ragged wipe: new left of t x W / 1000 + jitter.
        {0, 500, {{0, 0, kNew}, {199, 150, kNew}, {299, 10, kOld}, {399, 299, kOld}}},
        // Row wipe: new above t x H / 1000 + jitter.
        {1, 500, {{0, 149, kNew}, {399, 149, kNew}, {0, 249, kOld}, {399, 299, kOld}}},
        // Middle column: new within t x W / 2000 + jitter of the middle, on every row.
        {2, 100, {{200, 0, kNew}, {181, 299, kNew}, {219, 150, kNew}, {80, 150, kOld}, {320, 0, kOld}}},
        // Square: new within t x W / 1000 + jitter of the middle both ways.
        {3, 100, {{200, 150, kNew}, {161, 111, kNew}, {200, 0, kOld}, {0, 150, kOld}, {399, 150, kOld}}},
        // Dissolve: old while a draw out of 1000 lies under 1000 - t.
        {4, 0, {{0, 0, kOld}}},
        {4, 1000, {{0, 0, kNew}}},
        // Zoom: nothing left at 500 ms, the new picture whole at 1000.
        {5, 500, {{200, 150, 0}}},
        {5, 1000, {{0, 0, kNew}, {399, 299, kNew}}},
    };
    for (const Case& c : cases) {
        RunTo(c.effect, c.t, std::to_string(c.effect + 1) + "-" + std::to_string(c.t));
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.colour, screen.at(p.x, p.y)) << c.effect << " at " << c.t << ": " << p.x << "," << p.y;
    }

    RunTo(1, 500, "rows");
    for (int y = 0; y < kH; ++y) ASSERT_EQ(screen.at(0, y), screen.at(kW - 1, y)) << y;
    RunTo(4, 0, "dissolve-0");
    EXPECT_TRUE(All(kOld));
    RunTo(4, 1000, "dissolve-1000");
    EXPECT_TRUE(All(kNew));
    RunTo(4, 500, "dissolve-500");
    EXPECT_NEAR(kW * kH / 2, screen.count(kOld), kW * kH / 20);
    EXPECT_EQ(kW * kH, screen.count(kOld) + screen.count(kNew));
    RunTo(5, 500, "zoom-500");
    EXPECT_TRUE(All(0));
    RunTo(5, 1000, "zoom-1000");
    EXPECT_TRUE(All(kNew));
}

TEST_F(ScreenTransitionTest, ZoomShrinksTheOldPictureThenGrowsTheNewCentred) {
    // Each picture's pixel tells its place: column + 64 x row (+ 0x4000 for the new one).
    ektest::Surface16 oldSmall(40, 30), newSmall(40, 30), out(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            oldSmall.set(x, y, uint16_t(x + 64 * y));
            newSmall.set(x, y, uint16_t(0x4000 + x + 64 * y));
        }
    ScreenTransition* zoom = set.GetAt(5);
    zoom->SetOldPicture(oldSmall.get());
    zoom->SetNewPicture(newSmall.get());
    // At 250 and 750 ms the copy is 20 x 15 at (10, 7), every second source pixel.
    for (uint32_t t : {250u, 750u}) {
        zoom->Reset();
        zoom->SetNewPicture(newSmall.get());
        zoom->Update(t);
        out.fill(kUnset);
        zoom->Draw(out.get());
        ektest::DumpFrame(out.buffer, "Transition-zoom-" + std::to_string(t));
        const uint16_t base = t < 500 ? 0 : 0x4000;
        EXPECT_EQ(0, out.at(9, 7)) << t;
        EXPECT_EQ(0, out.at(10, 6)) << t;
        EXPECT_EQ(0, out.at(30, 21)) << t;
        EXPECT_EQ(base, out.at(10, 7)) << t;
        EXPECT_EQ(uint16_t(base + 2 * 3 + 64 * 2 * 5), out.at(13, 12)) << t;
        EXPECT_EQ(uint16_t(base + 2 * 19 + 64 * 2 * 14), out.at(29, 21)) << t;
    }
}

TEST_F(ScreenTransitionTest, WorkBufferFollowsTheNewPictureAndWaitsForBothPictures) {
    ScreenTransitionEffect* e = Effect(set, 4);
    ASSERT_NE(nullptr, e);
    e->Update(100);
    EXPECT_EQ(100, e->GetTime());
    EXPECT_EQ(nullptr, e->GetWorkBuffer());

    ektest::Surface16 small(40, 30, kNew), other(60, 20, kNew);
    e->SetNewPicture(small.get());
    const ekPixelBuffer* work = e->GetWorkBuffer();
    ASSERT_NE(nullptr, work);
    EXPECT_EQ(40, work->width);
    EXPECT_EQ(30, work->height);
    e->SetNewPicture(small.get());
    EXPECT_EQ(work, e->GetWorkBuffer());
    e->SetNewPicture(other.get());
    ASSERT_NE(nullptr, e->GetWorkBuffer());
    EXPECT_EQ(60, e->GetWorkBuffer()->width);
    EXPECT_EQ(20, e->GetWorkBuffer()->height);

    // An old picture smaller than the new one reads as black outside it.
    ektest::Surface16 tiny(10, 5, kOld), out(60, 20);
    e->Reset();
    e->SetNewPicture(other.get());
    e->SetOldPicture(tiny.get());
    e->Update(0);
    e->SetOldPicture(nullptr);
    e->Update(1000);  // without an old picture: only the time moves
    EXPECT_EQ(1000, e->GetTime());
    e->Draw(out.get());
    EXPECT_EQ(10 * 5, out.count(kOld));
    EXPECT_EQ(60 * 20 - 10 * 5, out.count(0));

    e->Reset();
    EXPECT_EQ(0, e->GetTime());
    EXPECT_EQ(nullptr, e->GetWorkBuffer());
}

TEST_F(ScreenTransitionTest, StartTakesTheSnapshotAndResetsARandomEffect) {
    std::srand(5);
    const int expected = std::rand() % 6;
    for (int i = 0; i < 6; ++i) set.GetAt(i)->Update(300);

    ekPixelBuffer* held = ekCreatePixelBuffer(kW, 2 * kW, kH);
    ekPixelBuffer* snapshot = ekCreatePixelBuffer(kW, 2 * kW, kH);
    ASSERT_TRUE(held && snapshot);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) snapshot->rows[y][x] = kOld;
    std::srand(5);
    StartRandomScreenTransition(snapshot, &held, &set);
    EXPECT_EQ(snapshot, held);  // the one held before is freed
    ASSERT_EQ(set.GetAt(expected), set.GetCurrent());
    EXPECT_EQ(0, Effect(set, expected)->GetTime());
    // Every effect shows the old picture in the far corner at its start.
    set.GetCurrent()->SetNewPicture(newPicture.get());
    set.GetCurrent()->Update(0);
    set.GetCurrent()->Draw(screen.get());
    EXPECT_EQ(kOld, screen.at(kW - 1, kH - 1));

    // The same snapshot again stays held; a set without effects starts none.
    StartRandomScreenTransition(snapshot, &held, &set);
    EXPECT_EQ(snapshot, held);
    ScreenTransitionSet empty;
    StartRandomScreenTransition(snapshot, &held, &empty);
    EXPECT_EQ(nullptr, empty.GetCurrent());
    EXPECT_EQ(snapshot, held);
    set.Destroy();
    EXPECT_EQ(0, set.GetCount());
    EXPECT_EQ(nullptr, set.GetCurrent());
    ekFreePixelBuffer(&held);
}

}  // namespace
