// The engine started as the client starts it, on SDL's offscreen driver:
// the task manager makes its own main window from "config.ini", a render
// sink draws for a few turns, and the presented picture is read back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <vector>

#include "engine/core/ekTaskMgr.h"
#include "platform/window/Window.h"
#include "tests/engine/EngineFakes.h"
#include "tests/engine/EngineHost.h"
#include "tests/support/ReportCapture.h"

namespace {

// Packs position and frame number into one RGB565 value: x in the five red bits, y in the six
// green ones, the frame in the five blue ones. Pattern(1, 2, 5) is 2048 + 64 + 5 = 2117. In a 64
// by 48 picture y fits whole, while x repeats after 32.
uint16_t Pattern(int x, int y, int frame) { return static_cast<uint16_t>(((x & 31) << 11) | (y << 5) | (frame & 31)); }

class PatternSink final : public ektest::Counted<IVideoTask> {
public:
    void Render(ekPixelBuffer* surface, int, int) override {
        ++frames;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x)
                surface->rows[y][x] = Pattern(x, y, frames);
        // The quit is posted while frame 5 is drawn; the loop ends before a sixth, so the window
        // keeps the fifth picture.
        if (frames == 5 && logic)
            logic->PostEvent(3, 1, 0, 0, nullptr);
    }
    int frames = 0;
    ILogicTask* logic = nullptr;
};

TEST(EngineOnSdl, RenderSinkPixelsReachTheWindow) {
    // Set before the engine makes its window and renderer, because SDL reads these hints when it
    // creates them.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    ektest::TempDir dir;
    dir.write("config.ini", ektest::DeviceConfig(64, 48));
    ektest::ReportCapture report;

    auto* mgr = new ekTaskMgr;
    mgr->SetModuleFolder(dir.path().c_str());
    mgr->SetSleep([](uint32_t) {});
    ASSERT_EQ(1, mgr->Init("", 1, 1, 0));
    PatternSink sink;
    sink.logic = mgr->GetLogicTask();
    ITask* frame = mgr->FindTask("default");
    ASSERT_NE(nullptr, frame);
    static_cast<IFrameTask*>(frame)->AddSink(&sink, "scene");
    frame->Release();

    mgr->Run();
    EXPECT_TRUE(report.has("Quit engine by required!")) << (report.lines().empty() ? "" : report.lines().back());
    EXPECT_EQ(5, sink.frames);
    ekSize size{};
    mgr->GetScreenSize(&size);
    EXPECT_EQ(64, size.width);
    EXPECT_EQ(48, size.height);

    platform::Window* window = mgr->GetMainWnd();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->IsVisible());
    SDL_Renderer* renderer = SDL_GetRenderer(static_cast<SDL_Window*>(window->GetNativeHandle()));
    ASSERT_NE(nullptr, renderer);
    std::vector<uint16_t> shown(64 * 48);
    // A row is 64 pixels of 2 bytes, hence the pitch of 128.
    ASSERT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, shown.data(), 128)) << SDL_GetError();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pattern(x, y, 5), shown[y * 64 + x]) << x << "," << y;

    // GetLogicTask handed out a counted reference, which is given back before Exit takes the
    // engine down.
    sink.logic->Release();
    EXPECT_EQ(0, mgr->Exit());
    EXPECT_EQ(0, mgr->Release());
    // Only the sink's own reference is left: the one taken by AddSink has been released, so the
    // sink can leave the stack.
    EXPECT_EQ(1, sink.refs);
    EXPECT_EQ(0, chdir(cwd));
}

}  // namespace
