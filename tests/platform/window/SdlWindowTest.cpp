// The SDL back ends under SDL's offscreen video driver (set by CTest).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/window/InputDevice.h"
#include "platform/window/InputMethod.h"
#include "platform/window/Message.h"
#include "platform/window/Presenter.h"
#include "platform/window/Window.h"

namespace {

uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(((x & 31) << 11) | (y << 5) | ((x ^ y) & 31)); }

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The software renderer: GL drivers loaded for a headless run only
        // add noise (and leaks of their own) to the sanitizer build.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = platform::CreateMainWindow("Tarnwick test", 64, 48);
        ASSERT_NE(nullptr, window) << SDL_GetError();
    }
    std::unique_ptr<platform::Window> window;
};

}  // namespace

TEST_F(SdlWindow, PresentsAnRgb565FrameAndReadsItBack) {
    window->Show(true);
    EXPECT_TRUE(window->IsVisible());
    int error = -1;
    std::unique_ptr<platform::Presenter> presenter = window->OpenPresenter(64, 48, &error);
    ASSERT_NE(nullptr, presenter) << SDL_GetError();
    EXPECT_EQ(platform::kPresentOk, error);
    EXPECT_EQ(16, presenter->GetBits());
    // A second presenter on the same window is refused.
    EXPECT_EQ(nullptr, window->OpenPresenter(64, 48, &error));

    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(presenter->LockBack(&pixels, &pitch));
    ASSERT_GE(pitch, 128);
    for (int y = 0; y < 48; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < 64; ++x)
            row[x] = Pattern(x, y);
    }
    presenter->UnlockBack();
    ASSERT_TRUE(presenter->Show());

    std::vector<uint16_t> back(64 * 48, 0);
    ASSERT_TRUE(presenter->ReadBack(back.data(), 128)) << SDL_GetError();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pattern(x, y), back[y * 64 + x])
                << x << "," << y;

    presenter.reset();
    EXPECT_NE(nullptr, window->OpenPresenter(64, 48, &error));  // the renderer was given back
}

TEST_F(SdlWindow, APresenterMayOutliveItsWindow) {
    // At shut-down the main window goes before the video device that holds
    // the presenter.
    int error = -1;
    std::unique_ptr<platform::Presenter> presenter = window->OpenPresenter(64, 48, &error);
    ASSERT_NE(nullptr, presenter) << SDL_GetError();
    window.reset();
    void* pixels = nullptr;
    int pitch = 0;
    EXPECT_FALSE(presenter->LockBack(&pixels, &pitch));
    EXPECT_FALSE(presenter->Show());
    EXPECT_FALSE(presenter->Restore());
    presenter.reset();
}

TEST_F(SdlWindow, ClientAreaAndSize) {
    platform::Rect r;
    ASSERT_TRUE(window->GetClientRect(&r));
    EXPECT_EQ(64, r.right - r.left);
    EXPECT_EQ(48, r.bottom - r.top);
    window->SetClientSize(80, 60);
    ASSERT_TRUE(window->GetClientRect(&r));
    EXPECT_EQ(80, r.right - r.left);
    EXPECT_NE(nullptr, window->GetNativeHandle());
}

TEST_F(SdlWindow, MouseMovesWheelAndPressesGatherBetweenReads) {
    std::unique_ptr<platform::InputDevice> input = window->OpenInput();
    ASSERT_NE(nullptr, input);
    platform::MouseState state;
    EXPECT_FALSE(input->ReadMouse(&state));  // not acquired yet
    ASSERT_TRUE(input->AcquireMouse());

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 3;
    e.motion.yrel = -2;
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    ASSERT_TRUE(input->ReadMouse(&state));
    EXPECT_EQ(6, state.dx);
    EXPECT_EQ(-4, state.dy);
    EXPECT_EQ(120, state.dz);
    EXPECT_EQ(0x80, state.buttons[1]);  // pressed since the last read
    EXPECT_EQ(0, state.buttons[0]);
    ASSERT_TRUE(input->ReadMouse(&state));
    EXPECT_EQ(0, state.dx);
    EXPECT_EQ(0, state.buttons[1]);

    EXPECT_EQ(platform::kDefaultDoubleClickTime, input->GetDoubleClickTime());
    EXPECT_EQ(platform::kDefaultKeyboardSpeed, input->GetKeyboardSpeed());
    EXPECT_FALSE(input->GetSwapButtons());
}

TEST_F(SdlWindow, QueueTurnsSdlEventsIntoMessages) {
    std::unique_ptr<platform::MessageQueue> queue = platform::CreateSdlMessageQueue();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->GetNativeHandle()));
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = SDLK_BACKSPACE;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "\xE4\xBD\xA0", sizeof e.text.text);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    std::vector<platform::Message> got;
    platform::Message m;
    while (queue->Peek(&m))
        got.push_back(m);
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(platform::MessageType::kKeyDown, got[0].type);
    EXPECT_EQ(0x0E, got[0].scanCode);
    EXPECT_EQ(platform::kModShift, got[0].modifiers);
    EXPECT_EQ(window.get(), got[0].window);
    EXPECT_EQ(platform::MessageType::kChar, got[1].type);
    EXPECT_EQ(8, got[1].value);
    EXPECT_EQ(platform::MessageType::kText, got[2].type);
    EXPECT_STREQ("\xE4\xBD\xA0", got[2].text);
    EXPECT_EQ(platform::MessageType::kQuit, got[3].type);
}

TEST_F(SdlWindow, InputMethodSwitchesTextEntryWithItsContext) {
    std::unique_ptr<platform::InputMethod> ime = platform::CreateSdlInputMethod();
    EXPECT_TRUE(ime->IsIme());
    platform::InputContext context = ime->GetContext(window.get());
    ASSERT_NE(nullptr, context);
    ime->Associate(window.get(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(nullptr, ime->Associate(window.get(), context));
    EXPECT_TRUE(SDL_IsTextInputActive());
    ime->SetCandidateRect(platform::Rect{10, 20, 110, 40});
    EXPECT_EQ(110, ime->GetCandidateRect().right);
    // What SDL cannot tell stays empty.
    EXPECT_EQ("", ime->GetName());
    EXPECT_EQ(0u, ime->GetConversionMode());
    EXPECT_TRUE(ime->GetCandidateList(0).empty());
    EXPECT_EQ(context, ime->Associate(window.get(), nullptr));
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlWindow, CloseOnlyAsksAndExposeAsksForAPaint) {
    // A close must reach the program as a request, not end the loop itself.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, SDL_TRUE));
    std::unique_ptr<platform::MessageQueue> queue = platform::CreateSdlMessageQueue();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->GetNativeHandle()));
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);

    std::vector<platform::MessageType> got;
    platform::Message m;
    while (queue->Peek(&m)) {
        EXPECT_EQ(window.get(), m.window);
        got.push_back(m.type);
    }
    EXPECT_EQ((std::vector<platform::MessageType>{platform::MessageType::kClose, platform::MessageType::kPaint}),
              got);
}

// Headless, the frame goes through SDL's software renderer into the
// window's own surface, never through an OpenGL context on the processor;
// a renderer named in the environment still wins.
TEST(SdlPresenterChoice, HeadlessPresentsWithoutOpenGlUnlessOneIsNamed) {
    ASSERT_STREQ("offscreen", std::getenv("SDL_VIDEODRIVER"));
    struct Case {
        const char* named;  // SDL_RENDER_DRIVER, or none
        const char* renderer;
    } cases[] = {{nullptr, "software"}, {"software", "software"}};
    for (const Case& c : cases) {
        SDL_ResetHints();
        if (c.named)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.named);
        std::unique_ptr<platform::Window> window = platform::CreateMainWindow("Tarnwick test", 64, 48);
        ASSERT_NE(nullptr, window) << SDL_GetError();
        int error = -1;
        std::unique_ptr<platform::Presenter> presenter = window->OpenPresenter(64, 48, &error);
        ASSERT_NE(nullptr, presenter) << SDL_GetError();
        SDL_Window* native = static_cast<SDL_Window*>(window->GetNativeHandle());
        SDL_RendererInfo info;
        ASSERT_EQ(0, SDL_GetRendererInfo(SDL_GetRenderer(native), &info)) << SDL_GetError();
        EXPECT_STREQ(c.renderer, info.name) << (c.named ? c.named : "none named");
        EXPECT_EQ(0u, SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL) << (c.named ? c.named : "none named");
        const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ("0", acceleration ? acceleration : "(unset)");
        ASSERT_TRUE(presenter->Show());
    }
    SDL_ResetHints();
}
