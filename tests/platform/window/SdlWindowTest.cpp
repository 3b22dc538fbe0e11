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

// An RGB565 colour that differs by column and row, so swapped axes or channels show up. At x = 33,
// y = 2 red is 1, green 2 and blue 35 & 31 = 3, which makes 0x0843. y is not masked, so it must
// stay below 64 or it runs into the red bits; the tests use 0 to 47.
uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(((x & 31) << 11) | (y << 5) | ((x ^ y) & 31)); }

// Gives each test its own 64 by 48 main window. The hints are process-wide and are set before the
// window is created, so that window and presenter both come up under them.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The software renderer: GL drivers loaded for a headless run only
        // add noise (and leaks of their own) to the sanitizer build.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Keeps SDL from putting a 3D accelerated path behind the window surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = platform::CreateMainWindow("Tarnwick test", 64, 48);
        // A fatal failure here makes gtest skip the test body, so the tests can use window without
        // checking it.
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
    // Through the renderer named above: an RGB565 texture.
    const int bits = presenter->GetBits();
    EXPECT_EQ(16, bits);
    // A second presenter on the same window is refused.
    EXPECT_EQ(nullptr, window->OpenPresenter(64, 48, &error));

    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(presenter->LockBack(&pixels, &pitch));
    // A row takes at least 64 * 16 / 8 = 128 bytes but may be padded, which is why the loop below
    // steps by pitch and not by the width.
    ASSERT_GE(pitch, 64 * bits / 8);
    for (int y = 0; y < 48; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels) + y * pitch;
        for (int x = 0; x < 64; ++x) {
            const uint16_t p = Pattern(x, y);
            // The 32-bit branch moves each channel to the top of its own byte: red up by 8, green
            // by 5, blue by 3. White, 0xFFFF, becomes 0x00F8FCF8, and cutting the low bits off
            // again gives the same RGB565 value.
            if (bits == 16)
                reinterpret_cast<uint16_t*>(row)[x] = p;
            else  // 0x00RRGGBB, the low bits of each channel left clear
                reinterpret_cast<uint32_t*>(row)[x] = (uint32_t(p & 0xF800) << 8) | (uint32_t(p & 0x07E0) << 5) |
                                                      (uint32_t(p & 0x001F) << 3);
        }
    }
    // The lock has to end before Show, which refuses a locked back buffer.
    presenter->UnlockBack();
    ASSERT_TRUE(presenter->Show());

    std::vector<uint16_t> back(64 * 48, 0);
    // 128 is the pitch of the receiving buffer in bytes, 64 pixels of two bytes. The result is
    // RGB565, so it compares directly with Pattern.
    ASSERT_TRUE(presenter->ReadBack(back.data(), 128)) << SDL_GetError();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pattern(x, y), back[y * 64 + x])
                << x << "," << y;

    // The first presenter must be gone before the next is opened, since a window takes one at a
    // time.
    presenter.reset();
    EXPECT_NE(nullptr, window->OpenPresenter(64, 48, &error));  // the renderer was given back
}

TEST_F(SdlWindow, APresenterMayOutliveItsWindow) {
    // At shut-down the main window goes before the video device that holds
    // the presenter.
    int error = -1;
    std::unique_ptr<platform::Presenter> presenter = window->OpenPresenter(64, 48, &error);
    ASSERT_NE(nullptr, presenter) << SDL_GetError();
    // Destroys the window while the presenter is still held; from here on its calls have to fail
    // and return false instead of reaching for the window.
    window.reset();
    void* pixels = nullptr;
    int pitch = 0;
    EXPECT_FALSE(presenter->LockBack(&pixels, &pitch));
    EXPECT_FALSE(presenter->Show());
    EXPECT_FALSE(presenter->Restore());
    // Destroying the presenter after its window has to work as well, so it is done here explicitly
    // as the last step of the test.
    presenter.reset();
}

TEST_F(SdlWindow, ClientAreaAndSize) {
    platform::Rect r;
    ASSERT_TRUE(window->GetClientRect(&r));
    EXPECT_EQ(64, r.right - r.left);
    EXPECT_EQ(48, r.bottom - r.top);
    // The new size must be visible in GetClientRect straight away, with no events pumped in
    // between.
    window->SetClientSize(80, 60);
    ASSERT_TRUE(window->GetClientRect(&r));
    EXPECT_EQ(80, r.right - r.left);
    EXPECT_NE(nullptr, window->GetNativeHandle());
}

TEST_F(SdlWindow, MouseMovesWheelAndPressesGatherBetweenReads) {
    std::unique_ptr<platform::InputDevice> input = window->OpenInput();
    ASSERT_NE(nullptr, input);
    platform::MouseState state;
    // Reading fails until AcquireMouse has succeeded.
    EXPECT_FALSE(input->ReadMouse(&state));  // not acquired yet
    ASSERT_TRUE(input->AcquireMouse());

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The same motion is pushed twice to show that movement adds up between reads: 2 * 3 = 6 and 2
    // * -2 = -4.
    e.motion.xrel = 3;
    e.motion.yrel = -2;
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    // One wheel step reads back as 120 in dz, the usual Windows unit for a notch.
    e.wheel.y = 1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    // Empties SDL's queue before the read. The values must still arrive, so the device has to
    // gather them as events are pushed and cannot depend on finding them in the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    ASSERT_TRUE(input->ReadMouse(&state));
    EXPECT_EQ(6, state.dx);
    EXPECT_EQ(-4, state.dy);
    EXPECT_EQ(120, state.dz);
    EXPECT_EQ(0x80, state.buttons[1]);  // pressed since the last read
    EXPECT_EQ(0, state.buttons[0]);
    // A read clears what was gathered. The right button reads 0 now although no release was
    // pushed, so a pushed press counts for one read only.
    ASSERT_TRUE(input->ReadMouse(&state));
    EXPECT_EQ(0, state.dx);
    EXPECT_EQ(0, state.buttons[1]);

    EXPECT_EQ(platform::kDefaultDoubleClickTime, input->GetDoubleClickTime());
    EXPECT_EQ(platform::kDefaultKeyboardSpeed, input->GetKeyboardSpeed());
    EXPECT_FALSE(input->GetSwapButtons());
}

TEST_F(SdlWindow, AKeyPressedAndReleasedBetweenReadsShowsDownOnce) {
    std::unique_ptr<platform::InputDevice> input = window->OpenInput();
    ASSERT_NE(nullptr, input);
    ASSERT_TRUE(input->AcquireKeyboard());
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_TAB;
    SDL_PushEvent(&e);
    // The rest of the event is reused, so this is the release of the same Tab key. By the time of
    // the read the key is up again, and only a remembered press can still show it.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    uint8_t keys[platform::kKeyStateSize];
    ASSERT_TRUE(input->ReadKeyboard(keys));
    // The array is indexed by set 1 code, not by SDL scancode: 0x0F is Tab, and 0x1E is A, which
    // was never touched.
    EXPECT_EQ(0x80, keys[0x0F]);  // Tab, pressed since the last read
    EXPECT_EQ(0, keys[0x1E]);
    ASSERT_TRUE(input->ReadKeyboard(keys));
    EXPECT_EQ(0, keys[0x0F]);
}

TEST_F(SdlWindow, QueueTurnsSdlEventsIntoMessages) {
    std::unique_ptr<platform::MessageQueue> queue = platform::CreateSdlMessageQueue();
    // Creating the window may have queued events of its own; they are dropped so that the message
    // count below is exact.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The queue finds the platform::Window for a message through this id, as the check on
    // got[0].window shows.
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->GetNativeHandle()));
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = SDLK_BACKSPACE;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    // One character as three UTF-8 bytes; it must come through in a single kText message, unsplit
    // and unconverted.
    SDL_strlcpy(e.text.text, "\xE4\xBD\xA0", sizeof e.text.text);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    std::vector<platform::Message> got;
    platform::Message m;
    while (queue->Peek(&m))
        got.push_back(m);
    // Three events make four messages: Backspace gives a key down and also a kChar of value 8,
    // because SDL sends no text input for that key.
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
    // A null context switches text entry off, and giving the context back switches it on.
    ime->Associate(window.get(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Associate returns the context that was in force before the call: null here after the
    // switch-off, and the real context in the last call of the test.
    EXPECT_EQ(nullptr, ime->Associate(window.get(), context));
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The rectangle is left, top, right, bottom, so 110 is the right edge and not a width.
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
    // The whole list is compared, so the order counts and neither event may bring an extra
    // message, such as a kQuit after the close.
    EXPECT_EQ((std::vector<platform::MessageType>{platform::MessageType::kClose, platform::MessageType::kPaint}),
              got);
}

TEST_F(SdlWindow, AToolWindowStandsWhereItIsPutAndKeepsItsMinimumSize) {
    // Left and right are both 5, a width of zero, and such a window is refused with null.
    EXPECT_EQ(nullptr, platform::CreateToolWindow("empty", window.get(), platform::Rect{5, 5, 5, 50}));
    // Edges, not sizes: 515 - 300 = 215 wide and 440 - 40 = 400 high. GetClientRect must give back
    // these same edges, so for a tool window it reports the position too.
    std::unique_ptr<platform::Window> tool =
        platform::CreateToolWindow("chat", window.get(), platform::Rect{300, 40, 515, 440});
    ASSERT_NE(nullptr, tool) << SDL_GetError();
    EXPECT_TRUE(tool->IsVisible());
    platform::Rect r;
    ASSERT_TRUE(tool->GetClientRect(&r));
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(40, r.top);
    EXPECT_EQ(515, r.right);
    EXPECT_EQ(440, r.bottom);

    tool->SetMinimumSize(215, 400);
    // Asks for 100 by 100, below the minimum of 215 by 400. The position is taken as given and
    // only the size is raised.
    tool->MoveTo(platform::Rect{10, 20, 110, 120});
    ASSERT_TRUE(tool->GetClientRect(&r));
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(215, r.right - r.left) << "kept at its minimum";
    EXPECT_EQ(400, r.bottom - r.top);
    tool->CaptureMouse(true);
    tool->CaptureMouse(false);

    // Mouse messages carry the modifiers held.
    std::unique_ptr<platform::MessageQueue> queue = platform::CreateSdlMessageQueue();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL's mouse button event has no modifier field, so the held Ctrl has to come from SDL's
    // keyboard state, which is set here by hand.
    SDL_SetModState(KMOD_LCTRL);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(tool->GetNativeHandle()));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 7;
    e.button.y = 9;
    SDL_PushEvent(&e);
    platform::Message m;
    bool seen = false;
    // Earlier calls on the window can leave other messages in the queue, so all are drained and
    // only the mouse press is checked.
    while (queue->Peek(&m))
        if (m.type == platform::MessageType::kMouseDown) {
            seen = true;
            EXPECT_EQ(tool.get(), m.window);
            EXPECT_EQ(platform::kModCtrl, m.modifiers);
            EXPECT_EQ(7, m.x);
        }
    // The modifier state is global to SDL; left set, it would put Ctrl into the messages of later
    // tests.
    SDL_SetModState(KMOD_NONE);
    // Without this the test would pass when no mouse press came out at all, as the checks sit
    // inside the loop.
    EXPECT_TRUE(seen);
}

// Headless with no renderer named, the frame goes straight into the
// window's own surface (no renderer, nothing on an OpenGL path); a
// renderer named in the environment still wins. Either way what is shown
// reads back as it was written.
TEST(SdlPresenterChoice, HeadlessPresentsWithoutOpenGlUnlessOneIsNamed) {
    // The choice tested below depends on this driver, so under another one the test stops here.
    ASSERT_STREQ("offscreen", std::getenv("SDL_VIDEODRIVER"));
    struct Case {
        const char* named;     // SDL_RENDER_DRIVER, or none
        const char* renderer;  // null: the window's surface
        int bits;
    } cases[] = {{nullptr, nullptr, 32}, {"software", "software", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "none named");
        // Drops hints left by the fixture above or by the previous pass; a software driver still
        // named would hide the case where none is.
        SDL_ResetHints();
        if (c.named)
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.named);
        std::unique_ptr<platform::Window> window = platform::CreateMainWindow("Tarnwick test", 64, 48);
        ASSERT_NE(nullptr, window) << SDL_GetError();
        int error = -1;
        std::unique_ptr<platform::Presenter> presenter = window->OpenPresenter(64, 48, &error);
        ASSERT_NE(nullptr, presenter) << SDL_GetError();
        EXPECT_EQ(nullptr, window->OpenPresenter(64, 48, &error));  // one a window
        SDL_Window* native = static_cast<SDL_Window*>(window->GetNativeHandle());
        SDL_Renderer* renderer = SDL_GetRenderer(native);
        if (c.renderer) {
            SDL_RendererInfo info;
            ASSERT_NE(nullptr, renderer);
            ASSERT_EQ(0, SDL_GetRendererInfo(renderer, &info)) << SDL_GetError();
            EXPECT_STREQ(c.renderer, info.name);
        } else {
            // SDL_GetRenderer gives null for a window without a renderer, which shows that the
            // frame goes through the window surface.
            EXPECT_EQ(nullptr, renderer);
        }
        EXPECT_EQ(0u, SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL);
        const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // This test does not set the hint itself, so the value has to come from the platform code.
        // The substitute text keeps a missing hint readable in the failure output.
        EXPECT_STREQ("0", acceleration ? acceleration : "(unset)");

        ASSERT_EQ(c.bits, presenter->GetBits());
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_TRUE(presenter->LockBack(&pixels, &pitch));
        for (int y = 0; y < 48; ++y) {
            uint8_t* row = static_cast<uint8_t*>(pixels) + y * pitch;
            for (int x = 0; x < 64; ++x) {
                const uint16_t p = Pattern(x, y);
                if (c.bits == 16)
                    reinterpret_cast<uint16_t*>(row)[x] = p;
                else
                    reinterpret_cast<uint32_t*>(row)[x] = (uint32_t(p & 0xF800) << 8) | (uint32_t(p & 0x07E0) << 5) |
                                                          (uint32_t(p & 0x001F) << 3);
            }
        }
        EXPECT_FALSE(presenter->Show());  // not while locked
        presenter->UnlockBack();
        ASSERT_TRUE(presenter->Show());
        std::vector<uint16_t> back(64 * 48, 0);
        ASSERT_TRUE(presenter->ReadBack(back.data(), 128)) << SDL_GetError();
        // Turns the running index back into a position: 65 is x = 1, y = 1.
        for (int i = 0; i < 64 * 48; ++i)
            ASSERT_EQ(Pattern(i % 64, i / 64), back[size_t(i)]) << i;
        // The window going first leaves a presenter that does nothing.
        window.reset();
        EXPECT_FALSE(presenter->LockBack(&pixels, &pitch));
        EXPECT_FALSE(presenter->Show());
    }
    // Leaves no named renderer behind for tests that run later in the same process.
    SDL_ResetHints();
}
