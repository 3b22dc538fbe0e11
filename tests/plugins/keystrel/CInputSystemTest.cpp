// The input object against a scripted device and clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/ekObjectImpl.h"
#include "include/IInput.h"
#include "tests/support/window/FakeWindow.h"
#include "plugins/keystrel/CInputSystem.h"
#include "plugins/keystrel/LogicalPoint.h"

namespace {

// Keys are told apart by scan code, and when several change in one poll the lower code is reported
// first; 0x1E sorts before 0x30.
constexpr int kA = 0x1E;
constexpr int kB = 0x30;
// The second byte holds the button in its high digit and the event in its low one: 1 down, 2 up, 3
// click, 4 double click, 5 drag. The last byte is 0xFF less the button number, so 0xFF1100FE
// further down is button 1 going down.
constexpr uint32_t kLeftDown = 0xFF0100FF;
constexpr uint32_t kLeftUp = 0xFF0200FF;
constexpr uint32_t kLeftClick = 0xFF0300FF;
constexpr uint32_t kLeftDouble = 0xFF0400FF;

// Just enough video object for the input object: a window and a size.
class StubVideo final : public ekObjectImpl<StubVideo, IVideo> {
public:
    static constexpr const char* kInterfaceName = "IVideo";
    static constexpr int kVersion = 1;
    StubVideo(platform::Window* w, int width, int height) : m_w(w), m_width(width), m_height(height) {}
    int Init(platform::Window*, int, int, int) override { return 1; }
    int UpdateScreenRect() override { return 1; }
    int Clear(int) override { return 1; }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 0; }
    platform::Window* GetHwnd() override { return m_w; }
    int IsWindowed() override { return 1; }
    void SetWindowed(int) override {}
    int SetSize(int, int) override { return 1; }
    // Writes through both pointers unchecked, so a caller has to pass two valid ones.
    void GetSize(int* w, int* h) override {
        *w = m_width;
        *h = m_height;
    }
    int SetBitDepth(int) override { return 1; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return 0; }
    ekPixelBuffer* Lock() override { return nullptr; }
    int Present() override { return 0; }

private:
    platform::Window* m_w;
    int m_width, m_height;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        video = new StubVideo(&win, 800, 600);
        input = new CInputSystem();
        ASSERT_EQ(1, input->Init(nullptr, &win, video));
        dev().cursorX = 100;
        dev().cursorY = 100;
        Poll();  // the first mouse read after Reset acquires the device
    }
    void TearDown() override {
        // The input object goes first because it keeps its own reference to the video object. Only
        // after that can the video's count reach 0, so the second check also catches a reference
        // the input object failed to drop.
        EXPECT_EQ(0, input->Release());
        EXPECT_EQ(0, video->Release());
    }
    platform::FakeInput& dev() { return win.input; }
    // One poll yields at most one key code, so a test that expects several codes calls this once
    // for each.
    uint32_t Poll() {
        input->Update();
        return input->GetKeyEvent();
    }
    uint32_t PollMouse() {
        input->Update();
        return input->GetMouseEvent();
    }
    // Sets the clock before the poll, so Update sees t, in milliseconds, as the current time.
    uint32_t At(uint32_t t) {
        dev().time = t;
        return PollMouse();
    }

    platform::FakeWindow win{800, 600};
    StubVideo* video = nullptr;
    CInputSystem* input = nullptr;
};

TEST_F(Input, KeyDownThenPressOnTheNextQuietPollThenUp) {
    dev().Press(kA);
    EXPECT_EQ(0xFF51001Eu, Poll());
    EXPECT_EQ(kA, input->GetKeyCode());
    EXPECT_EQ(1, input->IsKeyDown(kA));
    EXPECT_EQ(0xFF53001Eu, Poll());
    // The test never moves the clock, so the repeat delay cannot run out and a held key gives no
    // further code.
    EXPECT_EQ(0u, Poll());
    dev().Release(kA);
    EXPECT_EQ(0xFF52001Eu, Poll());
    EXPECT_EQ(0, input->IsKeyDown(kA));
    // -1 and 256 lie just outside the scan codes 0 to 255 and must read as not held.
    EXPECT_EQ(0, input->IsKeyDown(-1));
    EXPECT_EQ(0, input->IsKeyDown(256));
}

TEST_F(Input, TwoKeysChangedInOnePollAreReportedOnePollApartLowestFirst) {
    dev().Press(kB);
    dev().Press(kA);
    EXPECT_EQ(kInputKeyDown | kA, Poll());
    // Key state follows the device at once while the codes wait their turn: B already counts as
    // held, though its down code comes one poll later.
    EXPECT_EQ(1, input->IsKeyDown(kB));
    EXPECT_EQ(kInputKeyDown | kB, Poll());  // not lost
    EXPECT_EQ(kInputKeyPress | kB, Poll());  // the repeat follows the newer key
    dev().Release(kA);
    dev().Release(kB);
    EXPECT_EQ(kInputKeyUp | kA, Poll());
    EXPECT_EQ(kInputKeyUp | kB, Poll());  // no key left held
    EXPECT_EQ(0u, Poll());
}

TEST_F(Input, KeysPressedAndReleasedBetweenTwoPollsGiveBothEventsInOrder) {
    constexpr int kTab = 0x0F;
    dev().Tap(kTab);
    EXPECT_EQ(kInputKeyDown | kTab, Poll());
    EXPECT_EQ(kInputKeyUp | kTab, Poll());
    EXPECT_EQ(kInputKeyPress | kTab, Poll());  // its press on the first quiet poll
    EXPECT_EQ(0u, Poll());

    // A tap whose down waits behind a lower key's keeps its up as well.
    dev().Press(kTab);
    // Tab (0x0F) sorts before A (0x1E), so its down takes the first poll. The press then goes to
    // A, the later down, even though A is up again by that time; Tab is still held but gets no
    // press of its own.
    dev().Tap(kA);
    EXPECT_EQ(kInputKeyDown | kTab, Poll());
    EXPECT_EQ(kInputKeyDown | kA, Poll());
    EXPECT_EQ(kInputKeyUp | kA, Poll());
    EXPECT_EQ(kInputKeyPress | kA, Poll());
    dev().Release(kTab);
    EXPECT_EQ(kInputKeyUp | kTab, Poll());
    EXPECT_EQ(0u, Poll());
}

// Holds a key from time 0, polling every 2 ms: the times of its press codes.
std::vector<uint32_t> PressTimes(CInputSystem* input, platform::FakeInput& dev, int scanCode, uint32_t until) {
    std::vector<uint32_t> times;
    dev.time = 0;
    dev.Press(scanCode);
    // This poll at time 0 uses up the down code, so the first press can come at 2.
    input->Update();
    for (uint32_t now = 2; now <= until; now += 2) {
        dev.time = now;
        input->Update();
        if (input->GetKeyEvent() == (kInputKeyPress | scanCode))
            times.push_back(now);
    }
    return times;
}

TEST_F(Input, HeldKeyRepeatsAfterTheDelayThenEveryInterval) {
    // The times fit limits that must be passed, not just met, counted from the down at 0. At speed
    // 31 the limit 428 is passed by the poll at 430, then 458 by 460 and 488 by 490. At speed 0
    // the limit 800 gives 802, and the next repeat would fall after 1000.
    struct Case {
        int speed;
        uint32_t until;
        std::vector<uint32_t> expected;
    } cases[] = {
        {31, 500, {2, 430, 460, 490}},  // after 400 + 28, then after 28 each
        {0, 1000, {2, 802}},            // after 400 + 400
    };
    for (const Case& c : cases) {
        dev().keyboardSpeed = c.speed;
        input->Reset();
        std::vector<uint32_t> got = PressTimes(input, dev(), kA, c.until);
        EXPECT_EQ(c.expected, got) << "speed " << c.speed;
        // Takes the up code out of the way, so the next case starts with no key held.
        dev().Release(kA);
        Poll();
    }
}

TEST_F(Input, ScanCodeZeroGetsOnePressAndNeverRepeats) {
    // 2000 ms is well past 800, the longest delay in the test above, so a repeat would have shown
    // up.
    std::vector<uint32_t> got = PressTimes(input, dev(), 0, 2000);
    EXPECT_EQ(std::vector<uint32_t>{2}, got);
}

TEST_F(Input, ReadFailureReacquiresAndReportsHeldKeysAgain) {
    dev().Press(kA);
    EXPECT_EQ(kInputKeyDown | kA, Poll());
    dev().failKeyboardReads = 1;
    int acquires = dev().keyboardAcquires;
    // The failed read costs one poll, which acquires the device again. The key state is forgotten
    // with it, so a key held all along counts as newly pressed on the next poll.
    EXPECT_EQ(0u, Poll());
    EXPECT_EQ(acquires + 1, dev().keyboardAcquires);
    EXPECT_EQ(kInputKeyDown | kA, Poll());
}

TEST_F(Input, KeyboardIsReadOnlyWhileTheMainWindowWasActiveAtReset) {
    win.active = false;
    input->Reset();
    dev().Press(kA);
    EXPECT_EQ(0u, Poll());
    win.active = true;
    // Reset samples the window's activity again. The key was never let go, so its down code here
    // shows that keys already held at a Reset are reported by the first read after it.
    input->Reset();
    EXPECT_EQ(kInputKeyDown | kA, Poll());
}

TEST_F(Input, ModifierFlagsComeFromTheHeldKeys) {
    // Two scan codes share each flag, and each flag has a byte of its own, so the flags add up
    // without clashing: 29, 54 and 184 together give 1 + 0x100 + 0x10000 = 0x10101.
    struct Case {
        std::vector<int> keys;
        int flags;
    } cases[] = {
        {{}, 0},         {{29}, 1},       {{157}, 1},       {{42}, 0x100},
        {{54}, 0x100},   {{56}, 0x10000}, {{184}, 0x10000}, {{29, 54, 184}, 0x10101},
    };
    for (const Case& c : cases) {
        std::memset(dev().keys, 0, sizeof dev().keys);
        for (int k : c.keys)
            dev().Press(k);
        input->Reset();
        Poll();
        EXPECT_EQ(c.flags, ekInputModifiers(input));
    }
    EXPECT_EQ(0, ekInputModifiers(nullptr));
}

TEST_F(Input, QuickClickGivesDownUpAndTheClickOneDoubleClickTimeAfterThePress) {
    // A click has to wait until no second press can turn it into a double click. The 500 ms run
    // from the press at 0, not from the release at 50, so 499 is still silent and 500 gives the
    // code.
    dev().Button(0, true);
    EXPECT_EQ(kLeftDown, At(0));
    EXPECT_EQ(0x00FF, input->GetMouseCode());
    // The argument is a mouse code, not a button number; the button is taken from the code.
    EXPECT_EQ(1, input->IsMouseButtonDown(kLeftDown));
    dev().Button(0, false);
    EXPECT_EQ(kLeftUp, At(50));
    EXPECT_EQ(0u, At(100));
    EXPECT_EQ(0u, At(499));
    EXPECT_EQ(kLeftClick, At(500));
    EXPECT_EQ(0u, At(1500));
}

TEST_F(Input, TwoQuickClicksGiveADoubleClickAndNoSingleClick) {
    // The presses fall at 50 and 150, the ups at 100 and 200. The second up fills its own poll, so
    // the double click follows at 210. Single clicks would be due at 550 and 650, and the loop to
    // 2000 shows that neither comes.
    std::vector<uint32_t> got;
    uint32_t t = 0;
    for (bool down : {true, false, true, false}) {
        dev().Button(0, down);
        got.push_back(At(t += 50));
    }
    EXPECT_EQ((std::vector<uint32_t>{kLeftDown, kLeftUp, kLeftDown, kLeftUp}), got);
    EXPECT_EQ(kLeftDouble, At(t += 10));
    for (; t < 2000; t += 50)
        EXPECT_EQ(0u, At(t));
}

TEST_F(Input, ClickSurvivesAMoveAwayInOneAxisButNotInBoth) {
    // Waiting clicks are dropped only when both axes have moved too far: 6 and 6 cancels, 6 and 0
    // or 4 and 4 does not. The cursor is moved without device motion, so the poll in between has
    // no move to report.
    struct Case {
        int dx, dy;
        uint32_t expected;
    } cases[] = {{6, 0, kLeftClick}, {0, 6, kLeftClick}, {6, 6, 0}, {4, 4, kLeftClick}};
    uint32_t t = 10000;
    for (const Case& c : cases) {
        dev().cursorX = dev().cursorY = 100;
        dev().Button(0, true);
        EXPECT_EQ(kLeftDown, At(t));
        dev().Button(0, false);
        EXPECT_EQ(kLeftUp, At(t + 20));
        dev().cursorX = 100 + c.dx;
        dev().cursorY = 100 + c.dy;
        EXPECT_EQ(0u, At(t + 100));
        EXPECT_EQ(c.expected, At(t + 500)) << c.dx << "," << c.dy;
        // The long gap keeps the press of one case from pairing with the next into a double click.
        t += 10000;
    }
}

TEST_F(Input, ReleaseFarFromThePressIsNoClick) {
    dev().Button(0, true);
    At(0);
    dev().Button(0, false);
    // The check at release is stricter than the one while the click waits: 5 pixels in one axis
    // are enough to lose it.
    dev().cursorX += 5;
    EXPECT_EQ(kLeftUp, At(20));
    EXPECT_EQ(0u, At(600));
}

TEST_F(Input, WheelMoveAndDrag) {
    dev().mouse.dz = 120;
    EXPECT_EQ(kInputWheelUp, At(0));
    dev().mouse.dz = -120;
    dev().cursorX = 130;
    EXPECT_EQ(kInputWheelDown, At(10));
    int x = 0, y = 0;
    input->GetMousePos(&x, &y);
    EXPECT_EQ(130, x);
    EXPECT_EQ(100, y);
    // Motion of the device, not a changed cursor position, makes a move code. With a button held
    // the same motion is reported as a drag.
    dev().mouse.dx = 3;
    EXPECT_EQ(kInputMouseMove, At(20));
    dev().Button(0, true);
    EXPECT_EQ(kLeftDown, At(30));
    dev().mouse.dy = -2;
    EXPECT_EQ(0xFF0500FFu, At(40));
    dev().Button(0, false);
    EXPECT_EQ(kLeftUp, At(50));
    EXPECT_EQ(0u, At(1000));  // the drag took the click
}

TEST_F(Input, NoMouseCodeOutsideAndTheUpComesWhenTheCursorIsBack) {
    dev().Button(0, true);
    EXPECT_EQ(kLeftDown, At(0));
    // The window covers 0 to 799 by 0 to 599, so these points lie one step past each edge. The
    // release happens out there, and its up code is owed until the cursor returns.
    for (auto [x, y] : {std::pair{-1, 10}, {800, 10}, {10, -1}, {10, 600}}) {
        dev().cursorX = x;
        dev().cursorY = y;
        dev().Button(0, false);
        dev().mouse.dx = 5;
        dev().mouse.dz = 120;
        EXPECT_EQ(0u, At(10)) << x << "," << y;
    }
    dev().cursorKnown = false;
    EXPECT_EQ(0u, At(20));
    dev().cursorKnown = true;
    dev().cursorX = dev().cursorY = 100;
    EXPECT_EQ(kLeftUp, At(30));
}

TEST_F(Input, ButtonReleasedOutsideGetsItsUpAfterAReset) {
    dev().Button(1, true);
    EXPECT_EQ(0xFF1100FEu, At(0));
    dev().cursorX = -50;
    dev().Button(1, false);
    EXPECT_EQ(0u, At(10));
    // Reset pays out the owed up code without waiting for the cursor. That takes the poll at 20,
    // which leaves the acquiring read to the one at 30.
    input->Reset();
    EXPECT_EQ(0xFF1200FEu, At(20));  // even with the cursor still outside
    dev().cursorX = 100;
    EXPECT_EQ(0u, At(30));  // the read after Reset re-acquires
    EXPECT_EQ(0u, At(40));
}

TEST_F(Input, TwoButtonsChangedInOnePollAreBothReported) {
    dev().Button(0, true);
    dev().Button(1, true);
    EXPECT_EQ(kLeftDown, At(0));
    EXPECT_EQ(0xFF1100FEu, At(10));
    dev().Button(0, false);
    dev().Button(1, false);
    EXPECT_EQ(kLeftUp, At(20));
    EXPECT_EQ(0xFF1200FEu, At(30));
}

TEST_F(Input, SwappedButtonsExchangeLeftAndRight) {
    dev().swapButtons = true;
    input->Reset();
    // Spends the read that acquires the device after Reset, so the press below is seen by a normal
    // poll.
    At(0);
    dev().Button(0, true);
    EXPECT_EQ(0xFF1100FEu, At(10));
    EXPECT_EQ(1, input->IsMouseButtonDown(kLeftDown));  // the device's own button 0
    dev().Button(2, true);
    EXPECT_EQ(0xFF2100FDu, At(20));
}

TEST(LogicalPoint, ScalesClientPointsAndTellsInside) {
    // Points scale as c * size / client size in whole numbers: 799 * 400 / 800 gives 399. Inside
    // is judged on the result, so -1 * 800 / 1600 becomes 0 and passes. An empty client area gives
    // 0, 0 and false.
    struct Case {
        int cx, cy, cw, ch, w, h, x, y;
        bool inside;
    } cases[] = {
        {100, 50, 800, 600, 800, 600, 100, 50, true},
        {100, 50, 800, 600, 400, 300, 50, 25, true},
        {799, 599, 800, 600, 400, 300, 399, 299, true},
        {800, 10, 800, 600, 800, 600, 800, 10, false},
        {-1, 10, 800, 600, 800, 600, -1, 10, false},
        {-1, 10, 1600, 600, 800, 600, 0, 10, true},  // truncated toward zero
        {5, 5, 0, 600, 800, 600, 0, 0, false},
        {5, 5, 800, 0, 800, 600, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The 7s show that both outputs are written even when the point is refused.
        int x = 7, y = 7;
        EXPECT_EQ(c.inside, ekClientToLogical(c.cx, c.cy, c.cw, c.ch, c.w, c.h, &x, &y)) << c.cx << "," << c.cy;
        EXPECT_EQ(c.x, x);
        EXPECT_EQ(c.y, y);
    }
}

TEST_F(Input, CursorPositionInTheVideoSizeAndInMouseMode) {
    StubVideo* half = new StubVideo(&win, 400, 300);
    EXPECT_EQ(1, input->SetVideo(half));
    // The input object holds its own reference, so the test can give up its one here and the
    // object stays usable.
    half->Release();
    int x = 0, y = 0;
    dev().cursorX = 200;
    dev().cursorY = 60;
    input->GetCursorPos(&x, &y);
    EXPECT_EQ(100, x);
    EXPECT_EQ(30, y);
    dev().mouse.dx = 1;
    At(0);
    input->GetMousePos(&x, &y);  // polls use the client size taken at Reset
    EXPECT_EQ(200, x);
    EXPECT_EQ(60, y);

    input->SetCursorPos(10, 20);
    EXPECT_EQ(10, dev().cursorX);
    // From here the object keeps the position itself, held within the 800 x 600 area: 5000 becomes
    // 799 and -3 becomes 0. Device motion is then added to it, giving 799 - 9 = 790 and 0 + 4 = 4.
    EXPECT_EQ(1, input->SetMouseMode(5));
    input->SetCursorPos(5000, -3);
    input->GetCursorPos(&x, &y);
    EXPECT_EQ(799, x);
    EXPECT_EQ(0, y);
    dev().mouse.dx = -9;
    dev().mouse.dy = 4;
    At(10);
    input->GetCursorPos(&x, &y);
    EXPECT_EQ(790, x);
    EXPECT_EQ(4, y);
    EXPECT_EQ(0, input->SetVideo(nullptr));
}

TEST(InputInit, RefusesWithoutWindowOrDevice) {
    CInputSystem* input = new CInputSystem();
    EXPECT_EQ(0, input->Init(nullptr, nullptr, nullptr));
    platform::FakeWindow win;
    win.refuseInput = true;
    EXPECT_EQ(0, input->Init(nullptr, &win, nullptr));
    // A failed Init leaves no window behind, and the object must still accept Update and Release.
    EXPECT_EQ(nullptr, input->GetHwnd());
    input->Update();  // nothing to read: no codes, no crash
    EXPECT_EQ(0u, input->GetKeyEvent());
    EXPECT_EQ(0u, input->GetMouseEvent());
    EXPECT_EQ(2, input->GetVersion());
    EXPECT_EQ(0, input->Release());
}

}  // namespace
