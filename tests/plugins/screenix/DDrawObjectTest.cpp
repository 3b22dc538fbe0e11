// The video object against a window whose presenter keeps its picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ekReport.h"
#include "tests/support/window/FakeWindow.h"
#include "plugins/screenix/DDrawObject.h"
#include "plugins/screenix/RowConvert.h"

namespace {

// The report listener is a plain function without a context pointer, so its lines are gathered at
// file scope and have to be cleared before each test.
std::vector<std::string> g_lines;
void Collect(int, int, const char* text) { g_lines.push_back(text); }

// Gives each test a video object that is not yet initialised, a fake window of 320 by 200 and a
// listener that collects report lines. Tests call Init themselves, because some check the state
// before it or make it fail.
class Video : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        ekAddReportListener(Collect, 0);
        video = new DDrawObject();
    }
    void TearDown() override {
        // The object goes first, while the window and the listener are still there. A count other
        // than 0 means the test left a reference behind.
        EXPECT_EQ(0, video->Release());
        ekRemoveReportListener(Collect);
    }
    // Draws pixel (x, y) = x + 256 * y through the locked buffer.
    void DrawPattern() {
        ekPixelBuffer* pb = video->Lock();
        // A fatal assertion leaves only this helper, not the calling test; it is here to keep the
        // loop from using a null buffer.
        ASSERT_NE(nullptr, pb);
        for (int y = 0; y < pb->height; ++y)
            for (int x = 0; x < pb->width; ++x)
                pb->rows[y][x] = static_cast<uint16_t>(x + 256 * y);
    }
    // The presenter's picture is an array of bytes, so the pixel is copied out rather than read
    // through a cast pointer. Rows are found by the presenter's own pitch, which need not equal
    // width times pixel size.
    uint16_t Shown16(int x, int y) {
        uint16_t p;
        std::memcpy(&p, &win.screen.shown[y * win.screen.pitch + x * 2], 2);
        return p;
    }
    uint32_t Shown32(int x, int y) {
        uint32_t p;
        std::memcpy(&p, &win.screen.shown[y * win.screen.pitch + x * 4], 4);
        return p;
    }

    platform::FakeWindow win{320, 200};
    DDrawObject* video = nullptr;
};

TEST_F(Video, BitDepthBeforeInit) {
    EXPECT_EQ(1, video->SetBitDepth(16));
    // A refused depth leaves the earlier one in force, so GetBitDepth still answers 16.
    EXPECT_EQ(0, video->SetBitDepth(12));
    EXPECT_EQ(0, video->SetBitDepth(0));
    EXPECT_EQ(16, video->GetBitDepth());
    EXPECT_FALSE(win.screen.open);
    // Before Init nothing exists to draw on, and each call must answer null or 0 instead of
    // touching a missing buffer.
    EXPECT_EQ(nullptr, video->Lock());
    EXPECT_EQ(0, video->Clear(0));
    EXPECT_EQ(0, video->Present());
    ekPixelFormat f;
    EXPECT_EQ(nullptr, video->GetPixelFormat(&f));
    EXPECT_EQ(0, video->GetBrightness());
}

TEST_F(Video, LockGivesTheRowTableOfTheRenderBufferAndKeepsIt) {
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    ekPixelBuffer* pb = video->Lock();
    ASSERT_NE(nullptr, pb);
    EXPECT_EQ(320, pb->width);
    EXPECT_EQ(200, pb->height);
    // The pitch counts bytes: 320 pixels of 2 bytes.
    EXPECT_EQ(640, pb->pitch);
    EXPECT_EQ(640, video->GetPitch());
    // The rows lie one pitch apart in a single block, so row i starts 640 * i bytes after row 0.
    // The casts make the sum count bytes; on uint16_t pointers it would step twice as far.
    for (int i = 0; i < pb->height; ++i)
        EXPECT_EQ(reinterpret_cast<uint8_t*>(pb->rows[0]) + i * pb->pitch, reinterpret_cast<uint8_t*>(pb->rows[i]));
    uint16_t** rows = pb->rows;
    EXPECT_EQ(pb, video->Lock());  // a second lock without Present
    EXPECT_EQ(rows, pb->rows);
    EXPECT_EQ(0, pb->rows[199][319]);  // created cleared

    ekPixelFormat f;
    ASSERT_EQ(&f, video->GetPixelFormat(&f));
    EXPECT_EQ(5, f.redBits);
    EXPECT_EQ(6, f.greenBits);
    EXPECT_EQ(5, f.blueBits);
    EXPECT_EQ(0, f.alphaBits);
    // The three masks together cover all 16 bits, 5 + 6 + 5, which leaves none for alpha.
    EXPECT_EQ(0xF800u, f.redMask);
    EXPECT_EQ(0x07E0u, f.greenMask);
    EXPECT_EQ(0x001Fu, f.blueMask);
    EXPECT_EQ(0u, f.alphaMask);
}

TEST_F(Video, PresentCopiesTheFrameToA16BitBackSurface) {
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    DrawPattern();
    EXPECT_EQ(1, video->Present());
    EXPECT_EQ(1, win.screen.shows);
    EXPECT_EQ(0x0000, Shown16(0, 0));
    EXPECT_EQ(0x0105, Shown16(5, 1));
    // The pattern is 51263 here, which still fits 16 bits. Columns past 255 carry into the high
    // byte, so (256, 0) and (0, 1) share the value 0x0100.
    EXPECT_EQ(static_cast<uint16_t>(319 + 256 * 199), Shown16(319, 199));
    // Without a lock the frame is shown all the same.
    EXPECT_EQ(1, video->Clear(0x1234));
    EXPECT_EQ(1, video->Present());
    EXPECT_EQ(0x1234, Shown16(17, 33));
}

// A still frame costs nothing past drawing it; any change, a lost picture
// or a failed show brings the next frame to the window.
TEST_F(Video, AFrameEqualToTheShownOneIsNotShownAgain) {
    // At 16 bits the frame is copied to the window and at 32 it is converted, so skipping equal
    // frames is checked for both.
    for (int bits : {16, 32}) {
        platform::FakeWindow w{64, 40};
        w.screen.bits = bits;
        DDrawObject* v = new DDrawObject();
        ASSERT_EQ(1, v->Init(&w, 1, 64, 40));
        // The whole picture is rebuilt on each call, so an equal frame has to be recognised by its
        // pixels and not by the absence of drawing. Passing 0x1111 gives the plain background.
        auto frame = [&](int x, int y, uint16_t colour) {
            v->Clear(0x1111);
            v->Lock()->rows[y][x] = colour;
            return v->Present();
        };
        EXPECT_EQ(1, frame(0, 0, 0x1111));
        EXPECT_EQ(1, w.screen.shows);
        EXPECT_EQ(1, frame(0, 0, 0x1111));  // the same: not shown
        EXPECT_EQ(1, w.screen.shows) << bits;
        const std::vector<uint8_t> before = w.screen.shown;
        // A comparison that stopped short of the end of the last row would miss this change.
        EXPECT_EQ(1, frame(63, 39, 0xF800));  // one pixel, the very last
        EXPECT_EQ(2, w.screen.shows) << bits;
        EXPECT_NE(before, w.screen.shown);
        EXPECT_EQ(1, frame(63, 39, 0xF800));
        EXPECT_EQ(2, w.screen.shows) << bits;
        // A frame is compared with the last one shown only, so going back to an earlier picture
        // counts as a change.
        EXPECT_EQ(1, frame(0, 0, 0x1111));  // back to the first picture
        EXPECT_EQ(3, w.screen.shows) << bits;
        EXPECT_EQ(before, w.screen.shown);

        w.screen.damaged = true;  // exposed: the same frame again
        EXPECT_EQ(1, frame(0, 0, 0x1111));
        EXPECT_EQ(4, w.screen.shows) << bits;
        // The show above used up the damage, so the same frame is skipped again.
        EXPECT_EQ(1, frame(0, 0, 0x1111));
        EXPECT_EQ(4, w.screen.shows) << bits;

        w.screen.failShow = true;  // not on screen: tried again next time
        // The failed show is not counted, and the frame must not be remembered as shown, or the
        // retry below would be skipped.
        EXPECT_EQ(0, frame(5, 5, 0x07E0));
        w.screen.failShow = false;
        EXPECT_EQ(1, frame(5, 5, 0x07E0));
        EXPECT_EQ(5, w.screen.shows) << bits;
        w.screen.failLock = true;
        frame(6, 6, 0x001F);
        w.screen.failLock = false;
        EXPECT_EQ(1, frame(6, 6, 0x001F));
        // From 5 shows, the 16-bit window gains one over the two turns: nothing while the lock
        // failed, then the retry. The 32-bit window gains two, so the turn with the failed lock
        // counts there as well, and the retry is still not taken for a repeat.
        EXPECT_EQ(bits == 16 ? 6 : 7, w.screen.shows) << bits;
        EXPECT_EQ(1, frame(6, 6, 0x001F));
        EXPECT_EQ(bits == 16 ? 6 : 7, w.screen.shows) << bits;
        EXPECT_EQ(0, v->Release());
    }
}

// A turn that drew nothing shows the window again only where it lost the
// picture, or where the last show failed.
TEST_F(Video, AnUnchangedBufferIsShownAgainOnlyAfterDamageOrAFailure) {
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    EXPECT_EQ(0, video->IsFrameKept());  // nothing shown yet
    video->Lock()->rows[3][4] = 0x07E0;
    EXPECT_EQ(1, video->Present());
    EXPECT_EQ(1, win.screen.shows);
    EXPECT_EQ(1, video->IsFrameKept());
    // The answer is 1 although nothing is shown: it means that the window has the picture, not
    // that work was done.
    EXPECT_EQ(1, video->PresentUnchanged());
    EXPECT_EQ(1, win.screen.shows);
    win.screen.damaged = true;
    EXPECT_EQ(1, video->PresentUnchanged());
    EXPECT_EQ(2, win.screen.shows);
    EXPECT_EQ(0x07E0, Shown16(4, 3));
    // Damage and a failing show together: the failure has to be remembered by itself, since the
    // retry below comes without new damage.
    win.screen.damaged = true;
    win.screen.failShow = true;
    EXPECT_EQ(0, video->PresentUnchanged());
    EXPECT_EQ(0, video->IsFrameKept());
    win.screen.failShow = false;
    EXPECT_EQ(1, video->PresentUnchanged());  // tried again, though not damaged
    EXPECT_EQ(1, video->PresentUnchanged());
    // Two calls but one more show: the first made up for the failure, the second found the frame
    // kept.
    EXPECT_EQ(3, win.screen.shows);
    EXPECT_EQ(1, video->IsFrameKept());
    // Writing to the buffer ends the kept state, because the window no longer matches it until the
    // next Present.
    video->Clear(0);
    EXPECT_EQ(0, video->IsFrameKept());
    EXPECT_EQ(1, video->Present());
    EXPECT_EQ(1, video->IsFrameKept());
    EXPECT_EQ(1, video->SetSize(160, 100));  // made anew
    // The new buffer has not been on screen, so the frame shown at the old size does not count.
    EXPECT_EQ(0, video->IsFrameKept());
}

TEST_F(Video, PresentConvertsTo32BitsAndLeavesOtherDepths) {
    win.screen.bits = 32;
    ASSERT_EQ(1, video->Init(&win, 1, 3, 2));  // odd width: the last pixel too
    ekPixelBuffer* pb = video->Lock();
    const uint16_t in[6] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0841, 0x0000};
    for (int i = 0; i < 6; ++i)
        pb->rows[i / 3][i % 3] = in[i];
    EXPECT_EQ(1, video->Present());
    // Each field moves to the top of its byte and the low bits stay 0, so full red is 31 << 3 =
    // 0xF8, full green is 63 << 2 = 0xFC, and white is not 0xFFFFFF. 0x0841 holds 1, 2 and 1,
    // which gives 8 in each byte.
    const uint32_t out[6] = {0x00F8FCF8, 0x00F80000, 0x0000FC00, 0x000000F8, 0x00080808, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], Shown32(i % 3, i / 3)) << i;
    ekPixelFormat f;
    video->GetPixelFormat(&f);
    // The format follows the window's depth: 8 bits of red here, against 5 on the 16-bit window.
    EXPECT_EQ(8, f.redBits);

    platform::FakeWindow win24{4, 4};
    win24.screen.bits = 24;
    DDrawObject* v24 = new DDrawObject();
    ASSERT_EQ(1, v24->Init(&win24, 1, 4, 4));
    v24->Clear(0xFFFF);
    // Present answers 1 at a depth it does not convert to, and all 48 bytes of the picture stay as
    // they were.
    EXPECT_EQ(1, v24->Present());
    EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 3, 0xAB), win24.screen.shown);  // old content kept
    EXPECT_EQ(0, v24->Release());
}

TEST(RowConvert, OnlyA32BitDestinationIsConverted) {
    uint16_t pixels[2][5] = {{0xFFFF, 0x8410, 0xF81F, 1, 2}, {0x07FF, 3, 4, 5, 0xFFE0}};
    uint16_t* rows[2] = {pixels[0], pixels[1]};
    ekPixelBuffer src = {5, 2, 10, rows};
    // One column more than the source is wide, so a write past the row's end shows up. It also
    // makes the pitch 24 bytes for 20 bytes of pixels, so row 1 is found only by using the pitch.
    uint32_t dst[2][6];
    std::memset(dst, 0x55, sizeof dst);
    ekConvertRows(src, dst, sizeof dst[0], 32);
    EXPECT_EQ(0x00F8FCF8u, dst[0][0]);
    // 0x8410 holds 16, 32 and 16: 16 << 3 and 32 << 2 are both 0x80.
    EXPECT_EQ(0x00808080u, dst[0][1]);
    EXPECT_EQ(0x00F800F8u, dst[0][2]);
    EXPECT_EQ(0x00F8FC00u, dst[1][4]);
    EXPECT_EQ(0x55555555u, dst[0][5]);  // past the width: untouched
    uint32_t other[2][6];
    std::memset(other, 0x55, sizeof other);
    for (int bits : {8, 16, 24})
        ekConvertRows(src, other, sizeof other[0], bits);
    EXPECT_EQ(0, std::memcmp(other, std::vector<uint8_t>(sizeof other, 0x55).data(), sizeof other));

    // Every value, eight a step and the tail one by one, from a row start
    // that is not 16-byte aligned.
    std::vector<uint16_t> all(65536 + 3 + 1);
    // 7 is odd, so its multiples cut to 16 bits run through all 65536 values before one repeats.
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint16_t(i * 7);
    // Starting one pixel in moves the row 2 bytes on. The width of 65539 is 8192 steps of eight
    // and a tail of 3.
    uint16_t* wide[1] = {all.data() + 1};
    std::vector<uint32_t> out(65536 + 3 + 1, 0x55555555u);
    ekConvertRows({65536 + 3, 1, 2 * (65536 + 3), wide}, out.data(), int(out.size() * 4), 32);
    for (size_t i = 0; i < 65536 + 3; ++i)
        ASSERT_EQ(ekRgb565To32(all[i + 1]), out[i]) << i;
    EXPECT_EQ(0x55555555u, out.back());
}

TEST_F(Video, CreationFailuresAreReportedAndLeaveNothingToDrawOn) {
    struct Case {
        // Each row makes one step of creation fail: the device, the back surface, the switch to
        // full screen, and the buffer of a frame 100000 pixels wide.
        int openError;
        bool refuseFullScreen;
        int windowed, width, height;
        const char* message;
    } cases[] = {
        {platform::kPresentNoDevice, false, 1, 320, 200,
         "DDrawObject::CreateDDWindow(): Create DDraw7 Object failed! Please install DX9 or later!"},
        {platform::kPresentNoBackSurface, false, 1, 320, 200, "Can't create DDraw7 BACK surface!"},
        {platform::kPresentOk, true, 0, 640, 480, "Window mode(width:640,height:480,bpp:16) not supported!"},
        {platform::kPresentOk, false, 1, 100000, 10, "Can't create DDraw7 BACK surface Buffer!"},
    };
    // The same object goes through all the cases, so a failed Init must leave it fit for another
    // one.
    for (const Case& c : cases) {
        g_lines.clear();
        win.screen.openError = c.openError;
        win.refuseFullScreen = c.refuseFullScreen;
        EXPECT_EQ(0, video->Init(&win, c.windowed, c.width, c.height));
        ASSERT_FALSE(g_lines.empty());
        // Only the last line is searched, and only for part of it, so text around the message may
        // vary.
        EXPECT_NE(std::string::npos, g_lines.back().find(c.message)) << g_lines.back();
        // The last case asks for no open error, so what was opened before the buffer failed has to
        // be closed again.
        EXPECT_FALSE(win.screen.open);
        EXPECT_EQ(nullptr, video->Lock());
        EXPECT_EQ(0, video->Clear(0));
        EXPECT_EQ(0, video->Present());
    }
}

TEST_F(Video, FailedShowRestoresAndAnswersZero) {
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    win.screen.failShow = true;
    EXPECT_EQ(0, video->Present());
    // Each failed Present asks for one restore, whether the show or the lock failed, hence 2
    // further down.
    EXPECT_EQ(1, win.screen.restores);
    win.screen.failShow = false;
    win.screen.failLock = true;
    EXPECT_EQ(0, video->Present());
    EXPECT_EQ(2, win.screen.restores);
    EXPECT_TRUE(g_lines.empty());  // losses are never reported
}

TEST_F(Video, FullScreenAndBackToAWindow) {
    win.visible = true;
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    EXPECT_EQ(1, video->UpdateScreenRect());
    // The fake window's client area starts at (100, 50) on the screen, so its bottom is 50 + 200.
    EXPECT_EQ(100, video->GetScreenRect().left);
    EXPECT_EQ(50 + 200, video->GetScreenRect().bottom);

    video->SetWindowed(0);
    EXPECT_EQ(0, video->IsWindowed());
    EXPECT_TRUE(win.fullScreen);
    EXPECT_TRUE(video->IsCreated());
    EXPECT_EQ(320, video->GetScreenRect().right);  // the whole display
    EXPECT_EQ(200, video->GetScreenRect().bottom);

    // Stands for a window whose corner is off the screen and whose size no longer fits. Going back
    // to windowed mode must move it once, to (0, 0), at the video's 320 by 200.
    win.client = {-40, -30, 600, 400};
    video->SetWindowed(1);
    EXPECT_FALSE(win.fullScreen);
    EXPECT_TRUE(win.visible);
    EXPECT_EQ(1, win.moves);
    EXPECT_EQ(0, win.client.left);
    EXPECT_EQ(0, win.client.top);
    EXPECT_EQ(320, win.client.right);
    EXPECT_EQ(200, win.client.bottom);
    video->SetWindowed(1);  // same value: nothing
    EXPECT_EQ(1, win.moves);
}

TEST_F(Video, SizeAndDepthChangesRecreate) {
    ASSERT_EQ(1, video->Init(&win, 1, 320, 200));
    EXPECT_EQ(1, video->SetSize(64, 32));
    int w = 0, h = 0;
    video->GetSize(&w, &h);
    EXPECT_EQ(64, w);
    EXPECT_EQ(32, h);
    EXPECT_EQ(64, video->Lock()->width);
    // The presenter has been opened anew at the new size too, not just the render buffer.
    EXPECT_EQ(64, win.screen.width);

    // A size of 0 does more than fail: the old buffer is dropped and the screen rectangle emptied.
    // The next valid SetSize brings both back into use.
    EXPECT_EQ(0, video->SetSize(0, 32));
    EXPECT_EQ(0, video->GetScreenRect().right);
    EXPECT_EQ(nullptr, video->Lock());

    EXPECT_EQ(1, video->SetSize(64, 32));
    EXPECT_EQ(1, video->SetBitDepth(32));
    EXPECT_EQ(32, video->GetBitDepth());
    EXPECT_TRUE(video->IsCreated());
    EXPECT_EQ(0, video->SetBitDepth(33));
}

}  // namespace
