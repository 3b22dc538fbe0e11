// Screen effects on the pixels of a small frame: the fade steps and their
// ends, the notification, the loading and map pictures.
#include <gtest/gtest.h>

#include "base/ekPixel565.h"
#include "engine/core/IEngine.h"
#include "engine/core/ITaskMgr.h"
#include "engine/core/ekLogicTask.h"
#include "engine/image/ekScreenFx.h"
#include "tests/engine/EngineFakes.h"
#include "tests/engine/MgffFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"
#include "tools/devices/QuietTaskMgr.h"

namespace {

// Keeps a copy of each subscribed event, so the test can look at them after the dispatch has
// ended.
class Recorder final : public ekObjectImpl<Recorder, IEventHandle> {
public:
    static constexpr const char* kInterfaceName = "IEventHandle";
    static constexpr int kVersion = 1;
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent* e) override {
        seen.push_back(*e);
        return 1;
    }
    std::vector<ekEvent> seen;
};

// The expected colour comes from the engine's own darkening of a single pixel. The fade tests
// therefore check which level is applied and when, not the darkening formula.
uint16_t Darkened(uint16_t p, uint8_t level) {
    ektest::Surface16 one(1, 1, p);
    ekDarkenPixelBuffer(one.get(), level);
    return one.at(0, 0);
}

class ScreenFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures must exist before Init runs: it loads the flash ball and fails without it,
        // as the last test shows.
        Picture("UIGame/UIScreenMagic/FlashBall/FlashBall1.mgff", 2, 2, 0x07E0, 0, 0, 0, 0);
        Picture("UIGame/MapLoadImage/map00012.mgff", 10, 6, 0xFFFF, 5, 5, 0, 0);
        Picture("loading.mgff", 4, 2, 0x001F, 50, 50, 3, 4);
        ASSERT_EQ(ekScreenFx::Init(100, 60), 1);
    }
    void TearDown() override { ekScreenFx::Release(); }

    void Picture(const char* name, int w, int h, uint16_t c, int ax, int ay, int left, int top) {
        // The frame holds only a raw pointer to the sprite, so s has to live until the bytes have
        // been written.
        ekSpritePtr s = SolidSprite(w, h, c);
        dir.write(name, mgfftest::Bytes({{ax, ay, 0, left, top, s.get(), 0}}, mgff::Options{}));
    }

    ektest::TempDir dir{true};
    ektest::ReportCapture report;
    ektest::Surface16 frame{100, 60, 0xFFFF};
    // The effect state is shared by the whole process, so the tests put the fade type back to
    // kFadeNone when they are done with it.
    ekScreenFxState& fx = ekScreenFx::State();
};

TEST_F(ScreenFxTest, FadeInStepsEvery41msFrom42) {
    fx.fadeType = kFadeIn;
    fx.fadeLevel = 0;
    std::vector<int> levels;
    for (int i = 0; i < 19; ++i) {
        frame.fill(0xFFFF);
        // Level and type are taken before the call because DrawFade dims the frame first and steps
        // afterwards. The frame is thus dimmed by the level the previous call left.
        const uint8_t entry = fx.fadeLevel;
        const int type = fx.fadeType;
        ekScreenFx::DrawFade(41, frame.get());
        EXPECT_EQ(frame.at(7, 7), type == kFadeIn ? Darkened(0xFFFF, entry) : 0xFFFF) << i;
        levels.push_back(fx.fadeLevel);
    }
    // Nothing until the clock reaches 42, then 8 per 41 ms; at 136 the
    // fade ends and the next frame is not dimmed.
    std::vector<int> want = {0};
    for (int l = 8; l <= 128; l += 8) want.push_back(l);
    want.push_back(0);
    want.push_back(0);
    EXPECT_EQ(levels, want);
    EXPECT_EQ(fx.fadeType, kFadeNone);

    // Several steps in one frame: (124 - 42) / 41 + 1 = 3.
    fx.fadeType = kFadeIn;
    fx.fadeLevel = 0;
    fx.fadeClock = 0;
    ekScreenFx::DrawFade(124, frame.get());
    EXPECT_EQ(fx.fadeLevel, 24);
    // Three steps use up 3 * 41 = 123 of the 124 ms, and the remaining 1 ms is kept for the next
    // frame.
    EXPECT_EQ(fx.fadeClock, 1u);
    fx.fadeType = kFadeNone;
}

TEST_F(ScreenFxTest, DimAndNone) {
    fx.fadeType = kFadeDim;
    ekScreenFx::DrawFade(16, frame.get());
    // The dim level is set by the draw itself, with no steps or clock, and kFadeNone puts it back
    // to 0 in the same way.
    EXPECT_EQ(fx.fadeLevel, 192);
    EXPECT_EQ(frame.at(0, 0), Darkened(0xFFFF, 192));
    EXPECT_NE(frame.at(0, 0), 0xFFFF);
    fx.fadeType = kFadeNone;
    frame.fill(0xFFFF);
    ekScreenFx::DrawFade(16, frame.get());
    EXPECT_EQ(fx.fadeLevel, 0);
    EXPECT_EQ(frame.count(0xFFFF), 100 * 60);
}

TEST_F(ScreenFxTest, FadeToBlackPostsItsEventOnceAndStaysBlack) {
    ekLogicTask* events = new ekLogicTask;
    ektest::FakeEngine engine;  // no devices: the manager only dispatches
    events->Init(&engine);
    Recorder* scene = new Recorder;
    ASSERT_EQ(events->AddEvent(8, 160, scene), 1);
    ektest::Counted<devices::QuietTaskMgr> tasks;
    tasks.events = events;

    // As the scenes start it: level 0, class 8, code 160.
    fx.fadeType = kFadeToBlack;
    // Starting at level 0 means the fade is already finished, so the event is posted by the first
    // frame although 16 ms is less than one step.
    fx.fadeLevel = 0;
    fx.notifyTaskMgr = &tasks;
    fx.notifyClass = 8;
    fx.notifyCode = 160;
    fx.notifyTarget = scene;
    for (int i = 0; i < 3; ++i) {
        frame.fill(0xFFFF);
        ekScreenFx::DrawFade(16, frame.get());
        EXPECT_EQ(frame.count(0), 100 * 60) << i;
        // DrawFade only posts the event; the scene receives it in this Update. Clearing
        // notifyTaskMgr after posting keeps the second and third frames from posting again.
        events->Update(0);
    }
    ASSERT_EQ(scene->seen.size(), 1u);
    EXPECT_EQ(scene->seen[0].param, 0);
    EXPECT_EQ(scene->seen[0].target, scene);
    EXPECT_EQ(fx.notifyTaskMgr, nullptr);
    EXPECT_EQ(fx.fadeType, kFadeToBlack);
    EXPECT_EQ(events->GetRefCount(), 1) << "the event manager's reference went back";

    // From full brightness: 8 down per step until 8 or less.
    fx.fadeLevel = 255;
    fx.fadeClock = 0;
    int frames = 0;
    // The bound of 100 ends the loop if the level never reaches 0. The first frame only brings the
    // clock to 41; the 31 after it step once each, the last of them going from 15 straight to 0.
    while (fx.fadeLevel != 0 && frames < 100) {
        ekScreenFx::DrawFade(41, frame.get());
        ++frames;
    }
    EXPECT_EQ(frames, 32);  // one still frame, then 255 - 30 x 8 = 15, 7 -> 0
    fx.fadeType = kFadeNone;

    events->RemoveAllEvents();
    events->Release();
    scene->Release();
}

TEST_F(ScreenFxTest, MapPictureFadesOutInMode2) {
    ekScreenFx::ShowMapLoadImage(12, 2, 5000);
    ASSERT_NE(fx.mapHandle, -1);
    // The picture's clock adds up over these calls: 1, 2000, 3500, 5000 and 5001 ms. Reordering or
    // removing a draw shifts every expected value after it.
    auto draw = [&](uint32_t elapsed) {
        frame.fill(0);
        ekScreenFx::DrawFade(elapsed, frame.get());
        return frame.at(45, 18);  // ((100 - 10) / 2, (60 - 6) / 3)
    };
    EXPECT_EQ(draw(500), 0xFFFF) << "the first frame counts 1 ms";
    EXPECT_EQ(frame.marked().size(), 60u);
    // The pixels just left of and just above the corner stay black, which pins the position:
    // centred across, a third of the free height down, with the anchor (5, 5) playing no part.
    EXPECT_EQ(frame.at(44, 18), 0);
    EXPECT_EQ(frame.at(45, 17), 0);
    EXPECT_EQ(draw(1999), 0xFFFF);  // 2000 ms: still opaque
    // 3500 ms: 255 - 1500 x 255 / 3000 = 128.
    EXPECT_EQ(draw(1500), ekBlend565(0xFFFF, 0, 128 >> 3));
    EXPECT_EQ(draw(1500), ekBlend565(0xFFFF, 0, 0));  // 5000 ms: the last, all but gone
    EXPECT_EQ(draw(1), 0);  // past the duration: closed
    EXPECT_EQ(fx.mapHandle, -1);
    EXPECT_EQ(fx.mapMode, 0);
    EXPECT_EQ(fx.cache.GetUsedCount(), 1) << "only the flash ball is left";

    // Mode 1 stays opaque; mode 0, a zero duration or a missing map shows
    // nothing.
    ekScreenFx::ShowMapLoadImage(12, 1, 5000);
    // The first frame counts 1 ms, so the next one is at 4001 ms. Mode 2 would by then have faded
    // to 255 - 2001 * 255 / 3000 = 85.
    draw(0);
    EXPECT_EQ(draw(4000), 0xFFFF);
    // The mode 1 picture is still showing when the first of these calls is made, so a refused
    // request must also close the picture before it.
    for (auto [id, mode, duration] : {std::tuple{12, 0, 5000u}, {12, 2, 0u}, {13, 2, 5000u}}) {
        ekScreenFx::ShowMapLoadImage(id, mode, duration);
        EXPECT_EQ(fx.mapHandle, -1);
        EXPECT_EQ(draw(10), 0);
    }
}

TEST_F(ScreenFxTest, LoadingPictureDrawnAtItsOffsetAndHidesTheMapPicture) {
    ASSERT_EQ(ekScreenFx::PreloadImage("loading.mgff"), 1);
    EXPECT_EQ(ekScreenFx::PreloadImage("missing.mgff"), 0);
    // The failed preload adds no entry, so index 0 is surely the loading picture.
    ASSERT_EQ(fx.preloaded.size(), 1u);
    ekScreenFx::ShowMapLoadImage(12, 2, 5000);
    fx.loadingHandle = fx.preloaded[0];
    fx.loadingShown = 1;
    frame.fill(0);
    ekScreenFx::DrawFade(16, frame.get());
    // At (left, top) = (3, 4), not by the anchor (50, 50).
    EXPECT_EQ(frame.count(0x001F), 8);
    EXPECT_EQ(frame.at(3, 4), 0x001F);
    EXPECT_EQ(frame.at(6, 5), 0x001F);
    EXPECT_EQ(frame.count(0xFFFF), 0);
    EXPECT_EQ(fx.mapHandle, -1) << "a map picture on while loading is closed";
    // The flag is cleared before the handles are freed, so that no later draw uses a closed
    // picture.
    fx.loadingShown = 0;
    ekScreenFx::FreePreloaded();
    EXPECT_EQ(fx.cache.GetUsedCount(), 1);

    // TearDown calls Release once more, so it has to bear being called twice, and also after the
    // failed Init below.
    ekScreenFx::Release();
    EXPECT_EQ(ekScreenFx::PreloadImage("loading.mgff"), 0) << "no cache after Release";
    EXPECT_FALSE(report.has("图片资源没有释放")) << "its own pictures are not leaks";
    dir.write("UIGame/UIScreenMagic/FlashBall/FlashBall1.mgff", "");
    EXPECT_EQ(ekScreenFx::Init(100, 60), 0);
}

}  // namespace
