// The main frame window on a fake window: close requests, activation, the
// raw messages it passes to the window manager, and the splash picture.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/ekPixel565.h"
#include "base/ekRegistry.h"
#include "client/shell/core/MainFrameWnd.h"
#include "engine/core/ILogicTask.h"
#include "engine/core/ekAppActive.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/UiFixture.h"
#include "tests/support/window/FakeWindow.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/core/wsWndMgr.h"

namespace {

using Event = std::pair<uint32_t, uint32_t>;

// Stands in for the logic task the frame posts to. PostEvent keeps events in the order they come,
// and the other methods do nothing or give fixed answers. References are not counted, because the
// fixture holds the object as a plain member that lives exactly as long as the test.
class PostedEvents final : public ILogicTask {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int GetRefCount() override { return 1; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    void Init(IEngine*) override {}
    void Update(int) override {}
    int IsQuit() override { return 0; }
    void PostEvent(uint32_t eventClass, uint32_t code, intptr_t, int, IEventHandle*) override {
        posted.push_back({eventClass, code});
    }
    int SendEvent(uint32_t, uint32_t, intptr_t, int, IEventHandle*) override { return 0; }
    int AddEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 0; }
    int AddEvent(uint32_t, uint32_t, IEventHandle*) override { return 0; }
    int RemoveEventRange(uint32_t, uint32_t, uint32_t, IEventHandle*) override { return 0; }
    int RemoveEvent(uint32_t, uint32_t, IEventHandle*) override { return 0; }
    void RemoveAllEvents() override {}

    std::vector<Event> posted;
};

// Sees every raw message the window manager is handed.
class MessageLog final : public wsMessageHook {
public:
    // Keeps the message and the low 32 bits of wParam; the window and the last parameter are not
    // kept, so no test can check them.
    int OnMessage(wsHwnd, uint32_t message, uintptr_t wParam, intptr_t) override {
        seen.push_back({message, uint32_t(wParam)});
        return 0;
    }
    std::vector<Event> seen;
};

class MainFrame : public ::testing::Test {
protected:
    // The clip is 32 rows shorter than the desktop (600 - 568). If Init fails, the ASSERT leaves
    // before the hook is added, yet TearDown still runs.
    void SetUp() override {
        ekCreateRegistry();
        const ekSize desktop{800, 600};
        const ekRect clip{0, 0, 800, 568};
        ASSERT_EQ(1, windows.Init(nullptr, 1u << 20, 64, &desktop, &clip));
        windows.AddMessageHook(&log);
    }
    // Takes things down against the order they were set up: the frame goes while the window
    // manager still works, and the hook comes out before Free. The active flag outlives the
    // fixture, so it is set back to 1 for the tests that follow the activation test.
    void TearDown() override {
        frame.Destroy();
        windows.RemoveMessageHook(&log);
        windows.Free();
        if (config)
            config->Release();
        // The global pointer is cleared before the release, so nothing can look up a registry that
        // is on its way out.
        if (IICF* registry = ekGetRegistry()) {
            ekSetRegistry(nullptr);
            registry->Release();
        }
        ekSetAppActive(1);
    }

    // Publishes a configuration with this screen size (once; later calls
    // change it).
    void Screen(int width, int height) { ScreenText(std::to_string(width), std::to_string(height)); }
    // Takes text rather than numbers so that a test can give any value. The first call writes the
    // file, loads it and registers the object; later calls change the two strings in that same
    // object, without writing the file here again.
    void ScreenText(const std::string& width, const std::string& height) {
        if (config) {
            config->SetString("screen", "width", width.c_str());
            config->SetString("screen", "height", height.c_str());
            return;
        }
        dir.write("config.ini", "[screen]\r\nwidth = " + width + "\r\nheight = " + height + "\r\n");
        config = new ekSysConfig;
        // A failed ASSERT returns from this helper only: the test body goes on, with config set
        // but not registered.
        ASSERT_EQ(1, config->Open("config.ini", 0));
        ASSERT_EQ(1, config->Load());
        ekGetRegistry()->RegisterObject(config, "ISysConfig");
    }

    // Writes a picture file holding one sprite of a single 565 colour, so one probed pixel tells
    // which picture was drawn there.
    void Image(const std::string& path, int w, int h, uint16_t colour) {
        ekSpritePtr sprite = uitest::SolidSprite(w, h, colour);
        std::string bytes;
        ASSERT_TRUE(mgff::BuildMgff({{0, 0, 0, 0, 0, sprite.get()}}, {}, &bytes));
        dir.write(path, bytes);
    }

    // The raw pointer is taken before the move gives the window to the frame. It is for use only
    // while the frame keeps that window, that is, until Destroy.
    platform::FakeWindow* Open() {
        auto window = std::make_unique<platform::FakeWindow>();
        platform::FakeWindow* fake = window.get();
        EXPECT_EQ(1, frame.Create(std::move(window), nullptr));
        return fake;
    }

    // Goes through the window's own handler instead of calling the frame, so it also proves that
    // Create connected the two. Open must have run first, since GetWindow is dereferenced
    // unchecked.
    void Send(platform::MessageType type, int scanCode = 0, int modifiers = 0, int value = 0) {
        platform::Message m;
        m.type = type;
        m.window = frame.GetWindow();
        m.scanCode = scanCode;
        m.modifiers = modifiers;
        m.value = value;
        frame.GetWindow()->GetHandler()->OnMessage(m);
    }

    ektest::TempDir dir{true};
    wsWndMgr windows;
    MessageLog log;
    PostedEvents events;
    // Declared after windows and events because it is built with their addresses; members are
    // destroyed in reverse, so it also goes before them.
    MainFrameWnd frame{&windows, &events};
    ekSysConfig* config = nullptr;
};

TEST_F(MainFrame, CloseBecomesTheCloseEventAndTheWindowStays) {
    platform::FakeWindow* window = Open();
    window->Show(true);
    Send(platform::MessageType::kClose);
    // The whole list is compared, so a second post for the same close would fail too.
    EXPECT_EQ((std::vector<Event>{{3, 0xFFFFFFFFu}}), events.posted);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window, frame.GetWindow());
    EXPECT_TRUE(log.seen.empty());

    // Without anyone to tell, a close is dropped.
    MainFrameWnd alone(&windows, nullptr);
    // A second frame on the same window manager, this time with no logic task. Its message is
    // handed over directly, and the window must still be there afterwards.
    alone.Create(std::make_unique<platform::FakeWindow>(), nullptr);
    platform::Message close;
    close.type = platform::MessageType::kClose;
    alone.OnMessage(close);
    EXPECT_NE(nullptr, alone.GetWindow());
}

TEST_F(MainFrame, ActivationSetsTheApplicationFlag) {
    Open();
    // Inactive comes first: TearDown leaves the flag at 1, so a frame that ignored the message
    // would be caught here.
    Send(platform::MessageType::kActivate, 0, 0, 0);
    EXPECT_EQ(0, ekIsAppActive());
    Send(platform::MessageType::kActivate, 0, 0, 1);
    EXPECT_EQ(1, ekIsAppActive());
}

// Six messages go in and three come out, each with its scan code as wParam. A key pressed with Alt
// held arrives as the system message, while F10 and both Alt keys are dropped on the way down
// only: the release of Alt still gets through.
TEST_F(MainFrame, KeysReachTheWindowManagerButNotF10OrAlt) {
    Open();
    Send(platform::MessageType::kKeyDown, 0x1E);                      // A
    Send(platform::MessageType::kKeyDown, 0x44);                      // F10
    Send(platform::MessageType::kKeyDown, 0x38, platform::kModAlt);   // Alt
    Send(platform::MessageType::kKeyDown, 0xB8, platform::kModAlt);   // right Alt
    Send(platform::MessageType::kKeyDown, 0x2E, platform::kModAlt);   // Alt+C
    Send(platform::MessageType::kKeyUp, 0x38);
    EXPECT_EQ((std::vector<Event>{{platform::kWmKeyDown, 0x1E},
                                  {platform::kWmSysKeyDown, 0x2E},
                                  {platform::kWmKeyUp, 0x38}}),
              log.seen);
}

TEST_F(MainFrame, SizeChangesFollowTheClientArea) {
    Open();
    platform::Message m;
    m.type = platform::MessageType::kSize;
    m.window = frame.GetWindow();
    m.x = 1024;
    m.y = 700;
    // The fake window itself is not resized, so the new client size can come only from the
    // message's x and y.
    frame.OnMessage(m);
    EXPECT_EQ(1024, frame.GetClientWidth());
    EXPECT_EQ(700, frame.GetClientHeight());
}

// The splash: the background for the screen width with the notice picture
// on it, 140 pixels above the bottom.
TEST_F(MainFrame, SplashByScreenWidthWithItsNotice) {
    struct Case {
        int width;
        int height;
        const char* background;
        uint16_t colour;
        // The left edge of the notice: flush with the side at 640, 55 pixels in at the two larger
        // sizes.
        int noticeX;
    };
    const Case cases[] = {
        {640, 480, "背景640", uitest::kBlue, 0},
        {800, 600, "背景800", uitest::kGreen, 55},
        {1024, 768, "背景1024", uitest::kRed, 55},
    };
    // All three backgrounds exist from the start, each in its own colour, so picking the wrong one
    // shows in the pixels.
    for (const Case& c : cases)
        Image(std::string("UIGame/UILogin/Logoscreen/") + c.background + ".mgff", c.width, c.height, c.colour);
    Image("UIGame/UILogin/Logoscreen/bulletin.mgff", 30, 20, uitest::kYellow);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen(c.width, c.height);
        // Set up before Open, so that it catches what is reported while the pictures are loaded.
        ektest::ReportCapture report;
        platform::FakeWindow* window = Open();
        const platform::Bitmap* splash = frame.GetSplash();
        ASSERT_NE(nullptr, splash);
        // The private cache is emptied with both pictures given back.
        EXPECT_FALSE(report.has("图片资源没有释放"));
        EXPECT_EQ(c.width, frame.GetSplashWidth());
        EXPECT_EQ(c.height, frame.GetSplashHeight());
        // At 800 by 600 the top is 460, so the 30 by 20 notice covers x 55 to 84 and y 460 to 479.
        // The probes take two opposite corners inside it and the pixels just outside its right,
        // upper and left edges.
        const int top = c.height - 140;
        EXPECT_EQ(uitest::kYellow, ekRgb888To565(splash->Pixel(c.noticeX, top)));
        EXPECT_EQ(uitest::kYellow, ekRgb888To565(splash->Pixel(c.noticeX + 29, top + 19)));
        EXPECT_EQ(c.colour, ekRgb888To565(splash->Pixel(c.noticeX + 30, top)));
        EXPECT_EQ(c.colour, ekRgb888To565(splash->Pixel(c.noticeX, top - 1)));
        // At 640 the notice starts at x 0 and has no left neighbour to probe.
        if (c.noticeX > 0) {
            EXPECT_EQ(c.colour, ekRgb888To565(splash->Pixel(c.noticeX - 1, top)));
        }

        // Shown, the window paints it through its presenter at the splash's size.
        frame.Show(true);
        ASSERT_EQ(1, window->screen.shows);
        ASSERT_EQ(c.width, window->screen.width);
        const auto* shown = reinterpret_cast<const uint16_t*>(window->screen.shown.data());
        // The pitch is in bytes and the pixels are 16 bits wide, so half of it is the step from
        // row to row.
        const int stride = window->screen.pitch / 2;
        EXPECT_EQ(uitest::kYellow, shown[top * stride + c.noticeX]);
        EXPECT_EQ(c.colour, shown[0]);
        // Each round opens a new fake window, whose count of shows starts again; window is not
        // used past this point.
        frame.Destroy();
    }
}

// The splash checks the size as the game does: one it cannot use gives the
// default picture, with the game's log line.
TEST_F(MainFrame, ASplashOfAnUnusableSizeIsTheDefaultOne) {
    Image("UIGame/UILogin/Logoscreen/背景800.mgff", 800, 600, uitest::kGreen);
    Image("UIGame/UILogin/Logoscreen/bulletin.mgff", 30, 20, uitest::kYellow);
    // The first is the smallest 32-bit integer; the second is an ordinary number that is merely
    // too large. The width stays a good 800, so only the height falls back.
    for (const char* height : {"-2147483648", "100000"}) {
        SCOPED_TRACE(height);
        ScreenText("800", height);
        ektest::ReportCapture report;
        Open();
        ASSERT_NE(nullptr, frame.GetSplash());
        EXPECT_EQ(800, frame.GetSplashWidth());
        EXPECT_EQ(600, frame.GetSplashHeight());
        // The log line must quote the refused value as it was configured, along with the height
        // used in its place.
        EXPECT_TRUE(report.has(std::string("config.ini: [screen] \"height\" = ") +
                               (height[0] == '-' ? "-2147483648" : "100000") + " cannot be used; 600 it is"));
        frame.Destroy();
    }
}

// The notice alone makes no splash. The frame can still be shown, but nothing goes through its
// presenter.
TEST_F(MainFrame, NoBackgroundNoSplash) {
    Screen(800, 600);
    Image("UIGame/UILogin/Logoscreen/bulletin.mgff", 30, 20, uitest::kYellow);
    platform::FakeWindow* window = Open();
    EXPECT_EQ(nullptr, frame.GetSplash());
    frame.Show(true);
    EXPECT_EQ(0, window->screen.shows);
}

}  // namespace
