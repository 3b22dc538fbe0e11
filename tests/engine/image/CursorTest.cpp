// The software cursor on the pixels of a small surface: shapes from MGFF
// files, mouse events through the event manager, the animation lag, drag
// images.
#include <gtest/gtest.h>

#include "base/ekClock.h"
#include "engine/core/IEngine.h"
#include "engine/image/ekCursor.h"
#include "engine/core/ekLogicTask.h"
#include "tests/engine/EngineFakes.h"
#include "tests/engine/MgffFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/Surface16.h"

namespace {

// Refuses the high-resolution counter, so time comes from TickCount, which a test moves by
// changing now.
class FakeClock : public ekTimeSource {
public:
    bool Frequency(int64_t*) override { return false; }
    bool Counter(int64_t*) override { return false; }
    uint32_t TickCount() override { return now; }
    uint32_t now = 1000;
};

// A drag source over an MGFF cache, as the window system's images are.
class CacheImages : public ekDragImageSource {
public:
    // Keeps only a reference, so the cache has to outlive this object.
    explicit CacheImages(ekMGFF& cache) : m_cache(cache) {}
    int OpenImage(const char* name, int) override { return m_cache.Open(name); }
    void CloseImage(int h) override { m_cache.Close(h); }
    int GetFrameCount(int h) override { return m_cache.GetFrameCount(h); }
    void SetCurrentFrame(int h, int i) override { m_cache.SetFrame(h, i); }
    const ekMGFFFrame* GetCurrentFrame(int h) override { return m_cache.GetCurrentFrame(h); }

private:
    ekMGFF& m_cache;
};

// One colour for each frame of busy.mgff, in order, so a single pixel tells which frame was drawn.
const uint16_t kColours[] = {0xF800, 0x07E0, 0x001F, 0xFFE0};

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ekSetTimeSource(&clock);
        // The frames hold raw sprite pointers. This vector owns the sprites until the last file
        // has been written.
        std::vector<ekSpritePtr> keep;
        // Writes a file with one solid frame per colour; an empty list gives a file without
        // frames. The default size of 4 x 3 is the source of the 12 pixels counted in the tests.
        auto image = [&](const char* name, std::vector<uint16_t> colours, int ax, int ay, int w = 4, int h = 3) {
            std::vector<mgff::Frame> frames;
            for (uint16_t c : colours) {
                keep.push_back(SolidSprite(w, h, c));
                frames.push_back({ax, ay, 0, 0, 0, keep.back().get(), 0});
            }
            mgff::Options o;
            o.version = kMGFFPalette8;
            dir.write(name, mgfftest::Bytes(frames, o));
        };
        image("UIGame/Cursor/normal.mgff", {0xF800}, 1, 1);
        image("UIGame/Cursor/down.mgff", {0x001F}, 1, 1);
        image("UIGame/Cursor/busy.mgff", {kColours[0], kColours[1], kColours[2], kColours[3]}, 0, 0);
        image("item.mgff", {0x07E0, 0xFFFF}, 0, 0, 6, 4);
        image("none.mgff", {}, 0, 0);
        cursor = new ekCursor;
    }
    // The cursor goes first, while the clock is still installed. The global time source is then
    // cleared, because the clock is a member of the fixture and is about to be destroyed.
    void TearDown() override {
        cursor->Release();
        ekSetTimeSource(nullptr);
    }

    FakeClock clock;
    ektest::TempDir dir{true};
    ektest::ReportCapture report;
    ekCursor* cursor = nullptr;
    ektest::Surface16 screen{40, 30, 0};
};

TEST_F(CursorTest, ShapeTableLimitsAndSelection) {
    // Both lines expect the same number, once in hex and once in decimal: the value of the
    // coordinates before a position is set, and again after Reset.
    EXPECT_EQ(cursor->GetX(), 0x32323232);
    EXPECT_EQ(cursor->GetY(), 842150450);
    EXPECT_EQ(cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", nullptr), 0) << "no free shape before Init";
    ASSERT_EQ(cursor->Init(), 1);
    EXPECT_EQ(cursor->GetButtonState(), ekCursor::kButtonUp);
    // The table has room for 100 shapes, and the next one is refused. The 200 image requests share
    // two loaded files.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(cursor->AddShape(4096 + i, "UIGame\\Cursor\\normal.mgff", "UIGame\\Cursor\\down.mgff"), 1) << i;
    EXPECT_EQ(cursor->AddShape(9999, "UIGame\\Cursor\\normal.mgff", nullptr), 0);
    EXPECT_EQ(cursor->GetImages().GetUsedCount(), 2) << "one loaded copy per file";

    // A second Init empties the full table, so shapes can be added again from slot 0.
    cursor->Init();
    EXPECT_EQ(cursor->AddShape(8192, nullptr, "UIGame\\Cursor\\down.mgff"), 1);
    EXPECT_EQ(cursor->Select(8192), 0) << "a shape without a normal image cannot be selected";
    EXPECT_EQ(cursor->AddShape(4096, "UIGame\\Cursor\\missing.mgff", nullptr), 0);
    // Shape 8192 took slot 0, so the failed one would have gone into slot 1.
    EXPECT_EQ(cursor->GetShape(1).id, -1) << "a failed load leaves the shape free";
    EXPECT_EQ(cursor->AddAnimatedShape(40960, nullptr), 0);
    EXPECT_EQ(cursor->AddAnimatedShape(40960, "UIGame\\Cursor\\busy.mgff"), 1);
    EXPECT_EQ(cursor->Select(40960), 1);
    // An unknown id is refused and the selection stays on 40960.
    EXPECT_EQ(cursor->Select(12345), 0);
    EXPECT_EQ(cursor->GetCurrentId(), 40960);

    cursor->Reset();
    EXPECT_EQ(cursor->GetCurrentId(), -1);
    EXPECT_EQ(cursor->GetX(), 0x32323232);
    EXPECT_EQ(cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", nullptr), 0) << "Reset forgets every shape";
    EXPECT_EQ(cursor->Init(), 1);
    EXPECT_EQ(cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", nullptr), 1);
}

TEST_F(CursorTest, FollowsTheMouseThroughTheEventManager) {
    ASSERT_EQ(cursor->Init(), 1);
    ASSERT_EQ(cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", "UIGame\\Cursor\\down.mgff"), 1);
    ASSERT_EQ(cursor->Select(4096), 1);
    cursor->SetPosition(10, 10);
    EXPECT_EQ(cursor->Draw(screen.get()), 0) << "inactive";
    EXPECT_EQ(screen.count(0), 40 * 30);
    cursor->SetActive(1);

    // Before any button event the normal image, with its anchor (1, 1) on
    // the hotspot.
    cursor->Draw(screen.get());
    // The whole 4 x 3 image is visible. Its top left pixel is at the position minus the anchor,
    // (10 - 1, 10 - 1).
    EXPECT_EQ(screen.count(0xF800), 12);
    EXPECT_EQ(screen.at(9, 9), 0xF800);
    EXPECT_EQ(screen.at(8, 9), 0);

    ekLogicTask* events = new ekLogicTask;
    ektest::FakeEngine engine;  // no devices: the manager only dispatches
    events->Init(&engine);
    // Registers the cursor for mouse events only, which also hands it the pointer to the manager.
    ASSERT_EQ(events->AddEvent(kEventMouse, 0xFF400000, cursor), 1);
    EXPECT_EQ(cursor->m_pLogicTask, events);
    // The position is packed with x in the low 16 bits and y in the high 16.
    events->PostEvent(kEventMouse, 0xFF400000, 20 | 15 << 16, 0, nullptr);
    events->PostEvent(kEventMouse, 0xFF0100FF, 25 | 16 << 16, 0, nullptr);
    // Posted events wait in the queue until Update delivers them in order, so the second position,
    // (25, 16), is the one that remains.
    events->Update(0);
    EXPECT_EQ(cursor->GetX(), 25);
    EXPECT_EQ(cursor->GetY(), 16);
    EXPECT_EQ(cursor->GetButtonState(), ekCursor::kButtonDown);
    screen.fill(0);
    cursor->Draw(screen.get());
    EXPECT_EQ(screen.count(0x001F), 12) << "the pressed image while the left button is down";
    EXPECT_EQ(screen.at(24, 15), 0x001F);

    events->PostEvent(kEventMouse, 0xFF0200FF, 0xFFFF | 2 << 16, 0, nullptr);
    // A keyboard event must not reach the cursor. Coming after the mouse event, its parameter 5
    // would otherwise set x to 5 and y to 0.
    events->PostEvent(kEventKeyboard, 0xFF51001E, 5, 0, nullptr);
    events->Update(0);
    EXPECT_EQ(cursor->GetX(), 65535) << "coordinates are unsigned 16-bit";
    EXPECT_EQ(cursor->GetY(), 2);
    EXPECT_EQ(cursor->GetButtonState(), ekCursor::kButtonUp);
    // Returning 0 leaves the event for other handlers.
    EXPECT_EQ(cursor->OnEvent(kEventMouse, 0xFF0100FF, 0, 0), 0) << "never consumed";

    // The registration is removed before the manager is released, while the cursor and the engine
    // both still exist.
    events->RemoveAllEvents();
    events->Release();
}

TEST_F(CursorTest, AnimationShowsTheFrameBeforeTheStep) {
    ASSERT_EQ(cursor->Init(), 1);
    ASSERT_EQ(cursor->AddAnimatedShape(40960, "UIGame\\Cursor\\busy.mgff"), 1);
    ASSERT_EQ(cursor->Select(40960), 1);
    cursor->SetActive(1);
    // busy.mgff has its anchor at (0, 0), so the pixel at (5, 5) belongs to the image.
    cursor->SetPosition(5, 5);
    const int h = cursor->GetShape(0).imageA;
    std::vector<uint32_t> stepTimes;
    int lastFrame = 0;
    bool sawLag = false;
    // 60 draws of 16 ms cover 960 ms, enough for more than one full round of the four frames.
    for (int i = 0; i < 60; ++i, clock.now += 16) {
        screen.fill(0);
        cursor->Draw(screen.get());
        // Read after Draw, so this is the counter as already advanced, while the pixel shows the
        // frame picked before the step.
        const int counter = cursor->GetImages().GetHandleRecord(h)->current;
        const uint16_t shown = screen.at(5, 5);
        if (counter != lastFrame) {
            stepTimes.push_back(clock.now);
            // The picture shown is always one step behind the counter.
            EXPECT_EQ(shown, kColours[lastFrame]) << i;
        }
        // The wrap from 3 to 0 is checked by itself: there the lag must show the last frame, not
        // one computed as counter minus one.
        if (counter == 0 && lastFrame == 3) sawLag = shown == kColours[3];
        lastFrame = counter;
    }
    EXPECT_TRUE(sawLag) << "frame 3 on screen while the counter is already 0";
    ASSERT_GE(stepTimes.size(), 5u);
    // A step can only fall on a draw, so the intervals are multiples of 16 ms: 112 is seven draws.
    for (size_t i = 1; i < stepTimes.size(); ++i) EXPECT_EQ(stepTimes[i] - stepTimes[i - 1], 112u);
}

TEST_F(CursorTest, DragImageCentredOnTheCursor) {
    ekMGFF items;
    // Declared before images, which refers to it, and kept apart from the cursor's own cache so
    // that its use count shows the drag image alone.
    ASSERT_EQ(items.Init(1 << 20, 8), 1);
    CacheImages images(items);
    ASSERT_EQ(cursor->Init(), 1);
    cursor->SetActive(1);
    cursor->SetPosition(20, 10);

    // The handle belongs to the drag source's cache, so it is looked up in items and not in the
    // cursor's images.
    const int h = cursor->BeginDrag(&images, "item.mgff");
    ASSERT_GE(h, 0);
    EXPECT_EQ(cursor->IsDragging(), 1);
    EXPECT_EQ(cursor->GetDragFrameCount(), 2);
    EXPECT_EQ(items.GetHandleRecord(h)->current, 0);
    // No shape: only the drag frame, 6 x 4 at (20 - 3, 10 - 2).
    cursor->Draw(screen.get());
    EXPECT_EQ(screen.count(0x07E0), 24);
    // The frame covers x from 17 to 22 and y from 8 to 11, so (22, 11) is its last pixel and (23,
    // 11) is outside.
    EXPECT_EQ(screen.at(17, 8), 0x07E0);
    EXPECT_EQ(screen.at(22, 11), 0x07E0);
    EXPECT_EQ(screen.at(23, 11), 0);
    ASSERT_EQ(cursor->SetDragFrame(cursor->GetImages().GetCurrentSprite(-1), 2), 0);

    screen.fill(0);
    // Hiding leaves the drag running; the image is closed only by EndDrag or by a new BeginDrag.
    cursor->ShowDragImage(0);
    cursor->Draw(screen.get());
    EXPECT_EQ(screen.count(0), 40 * 30);

    EXPECT_EQ(cursor->EndDrag(), 0);
    EXPECT_EQ(cursor->IsDragging(), 0);
    EXPECT_EQ(items.GetUsedCount(), 0) << "the drag source's image is closed";

    // An image of no frames: its handle, nothing to draw.
    cursor->ShowDragImage(1);
    const int none = cursor->BeginDrag(&images, "none.mgff");
    EXPECT_GE(none, 0);
    EXPECT_EQ(cursor->GetDragFrameCount(), 0);
    screen.fill(0);
    cursor->Draw(screen.get());
    EXPECT_EQ(screen.count(0), 40 * 30);
    // The old image is closed even though the new one cannot be opened, so a failed BeginDrag
    // leaves no drag behind.
    EXPECT_EQ(cursor->BeginDrag(&images, "missing.mgff"), -1);
    EXPECT_EQ(items.GetUsedCount(), 0) << "a new drag ends the old one";
    EXPECT_EQ(cursor->BeginDrag(nullptr, "item.mgff"), -1);
}

TEST_F(CursorTest, ReleaseReportsNoShapeImages) {
    ASSERT_EQ(cursor->Init(), 1);
    cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", "UIGame\\Cursor\\down.mgff");
    cursor->Reset();
    cursor->Init();
    cursor->AddShape(4096, "UIGame\\Cursor\\normal.mgff", nullptr);
    // Released with a shape still loaded, so the cursor has to free its images itself before leaks
    // are reported.
    cursor->Release();
    // TearDown releases whatever cursor points to, so it needs a live object again.
    cursor = new ekCursor;
    EXPECT_FALSE(report.has("UIGame")) << "the cursor's own images are not leaks";
}

}  // namespace
