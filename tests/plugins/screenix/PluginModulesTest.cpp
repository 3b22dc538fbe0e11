// The video and input plug-ins as the engine binds them: loaded from the
// program folder and created through the registry only.
#include <gtest/gtest.h>

#include <cstring>

#include "base/ekRegistry.h"
#include "include/IInput.h"
#include "include/IVideo.h"
#include "tests/support/window/FakeWindow.h"

namespace {

// The registry has to exist before the plug-ins are loaded, since it is what creates their
// objects. One name is given without an extension and one with it; both must load.
class Modules : public ::testing::Test {
protected:
    void SetUp() override {
        ekCreateRegistry();
        reg = ekGetRegistry();
        ASSERT_NE(nullptr, reg);
        ASSERT_EQ(1, ekLoadLib("screenix"));
        ASSERT_EQ(1, ekLoadLib("keystrel.dll"));
    }
    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when there may be no registry to
        // release.
        if (ekGetRegistry())
            ekGetRegistry()->Release();
    }
    IICF* reg = nullptr;
};

TEST_F(Modules, ClassRowsCreateTheirObjects) {
    // A known class is still refused when the version differs or the interface belongs to another
    // class.
    EXPECT_EQ(nullptr, reg->CreateObject("video", "IVideo", 2));
    EXPECT_EQ(nullptr, reg->CreateObject("input", "IInput", 1));
    EXPECT_EQ(nullptr, reg->CreateObject("video", "IInput", 2));

    auto* video = static_cast<IVideo*>(reg->CreateObject("video", "IVideo", 1));
    ASSERT_NE(nullptr, video);
    auto* input = static_cast<IInput*>(reg->CreateObject("input", "IInput", 2));
    ASSERT_NE(nullptr, input);
    EXPECT_EQ(1, video->GetVersion());
    EXPECT_EQ(2, input->GetVersion());

    platform::FakeWindow win{160, 120};
    ASSERT_EQ(1, video->Init(&win, 1, 160, 120));
    ekPixelBuffer* pb = video->Lock();
    ASSERT_NE(nullptr, pb);
    pb->rows[7][9] = 0xBEEF;
    EXPECT_EQ(1, video->Present());
    uint16_t p;
    // Row 7 starts at 7 pitches, and column 9 lies 18 bytes further.
    std::memcpy(&p, &win.screen.shown[7 * win.screen.pitch + 9 * 2], 2);
    EXPECT_EQ(0xBEEF, p);

    ASSERT_EQ(1, input->Init(nullptr, &win, video));
    EXPECT_EQ(&win, input->GetVideoHwnd());
    win.input.Press(0x2A);
    win.input.Press(0x1F);
    input->Update();
    // The second key shows up in the low byte, 0x1F, while the first, still held, is seen as the
    // shift modifier.
    EXPECT_EQ(0xFF51001Fu, input->GetKeyEvent());
    EXPECT_EQ(kModifierShift, ekInputModifiers(input));

    EXPECT_EQ(0, input->Release());  // drops its reference on the video
    // A count of 1 shows that only the test's own reference is left.
    EXPECT_EQ(1, video->GetRefCount());
    EXPECT_EQ(0, video->Release());
}

}  // namespace
