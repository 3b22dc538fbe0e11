// The detached chat window on fake windows: where it stands beside the main
// window and where it snaps to, its own video object and frame task, the
// events a resize posts and the mouse it hands to the main scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ekRegistry.h"
#include "client/shell/core/DetachedChatWnd.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IGameScene.h"
#include "client/shell/core/MainFrameWnd.h"
#include "platform/window/Message.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/engine/EngineFakes.h"
#include "tests/support/window/FakeWindow.h"
#include "tools/devices/QuietTaskMgr.h"

namespace {

using platform::Rect;

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The chat window's video object, made through the registry as
// ("video", "IVideo", 1); the last one made is kept in Made().
class ChatVideo final : public IVideo {
public:
    // Holds a plain pointer without a reference, so it does not keep the object alive. Release()
    // clears it with the last reference, and the tests read null here as proof that nothing still
    // holds the video object.
    static ChatVideo*& Made() {
        static ChatVideo* made = nullptr;
        return made;
    }
    static int& InitResult() {
        static int result = 1;
        return result;
    }
    static IEngineObject* Factory(int) {
        Made() = new ChatVideo;
        return Made();
    }

    int AddRef() override { return ++refs; }
    // The count is copied to n before the delete, since refs dies with the object. Made() is
    // cleared only if it still names this object, so an older one going away leaves the entry of a
    // newer one alone.
    int Release() override {
        const int n = --refs;
        if (n == 0) {
            if (Made() == this)
                Made() = nullptr;
            delete this;
        }
        return n;
    }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int id, int version) override {
        if (id != ekInterfaceId("IVideo") || version != 1)
            return nullptr;
        AddRef();
        return this;
    }
    int Init(platform::Window* w, int windowedFlag, int width, int height) override {
        window = w;
        windowed = windowedFlag;
        sizes.push_back({width, height});
        return InitResult();
    }
    int UpdateScreenRect() override { return ++screenRects; }
    int Clear(int) override { return 1; }
    void SetBrightness(int) override {}
    int GetBrightness() override { return 100; }
    platform::Window* GetHwnd() override { return window; }
    int IsWindowed() override { return windowed; }
    void SetWindowed(int flag) override { windowed = flag; }
    int SetSize(int width, int height) override {
        sizes.push_back({width, height});
        return 1;
    }
    // Reports the latest size, from Init or SetSize. back() needs an entry, so Init has to come
    // first.
    void GetSize(int* width, int* height) override {
        *width = sizes.back().first;
        *height = sizes.back().second;
    }
    int SetBitDepth(int) override { return 1; }
    int GetBitDepth() override { return 16; }
    ekPixelFormat* GetPixelFormat(ekPixelFormat*) override { return nullptr; }
    int GetPitch() override { return 2; }
    ekPixelBuffer* Lock() override { return &buffer; }
    int Present() override { return ++presents; }

    int refs = 1;
    platform::Window* window = nullptr;
    int windowed = 0;
    std::vector<std::pair<int, int>> sizes;  // Init's first, then SetSize's
    int screenRects = 0;
    int presents = 0;
    uint16_t pixel = 0;
    uint16_t* row = &pixel;
    // buffer points at row and row at pixel, all inside this object, so a copied object would
    // still point into the first one.
    ekPixelBuffer buffer{1, 1, 2, &row};

private:
    ~ChatVideo() = default;
};

// A window that says when it goes.
class ChatWindow final : public platform::FakeWindow {
public:
    ~ChatWindow() override {
        if (gone)
            *gone = true;
    }
    bool* gone = nullptr;
};

// The task manager: a main window, the tasks added, the events posted.
class ChatTasks final : public ektest::Counted<devices::QuietTaskMgr> {
public:
    ChatTasks() { events = &logic; }
    // The refusal comes before AddRef, so a refused task gains no reference. An accepted one is
    // held by the list until RemoveTask().
    int AddTask(const char* name, ITask* task) override {
        if (refuseTasks)
            return 0;
        task->AddRef();
        tasks.push_back({name, task});
        return 1;
    }
    // Returns the task with an extra reference that the caller must release, or null for an
    // unknown name.
    ITask* FindTask(const char* name) override {
        for (auto& t : tasks)
            if (t.first == name) {
                t.second->AddRef();
                return t.second;
            }
        return nullptr;
    }
    int RemoveTask(const char* name) override {
        for (auto it = tasks.begin(); it != tasks.end(); ++it)
            if (it->first == name) {
                it->second->Release();
                tasks.erase(it);
                return 1;
            }
        return 0;
    }

    bool refuseTasks = false;
    std::vector<std::pair<std::string, ITask*>> tasks;
    shelltest::RecordingLogic logic;
};

// The main scene's chat panel.
class ChatPanel final : public ektest::Counted<ISecondWindow> {
public:
    void Render(ekPixelBuffer* surface, int, int) override { frames.push_back(surface); }
    void OnMouse(uint32_t code, uint32_t position, int flags) override {
        mouse.push_back(std::make_tuple(code, position, flags));
    }
    std::vector<ekPixelBuffer*> frames;
    std::vector<std::tuple<uint32_t, uint32_t, int>> mouse;
};

// The main scene as far as the chat window goes: it re-places the window
// whenever the main window moves.
class MainSceneDouble final : public IGameScene {
public:
    explicit MainSceneDouble(DetachedChatWnd* chat) : m_chat(chat) {}
    IVideoTask* GetRenderSink() override { return nullptr; }
    IEventHandle* GetEventHandle() override { return nullptr; }
    int Init(ITaskMgr*, const SceneContext&) override { return 1; }
    void Enter(int) override {}
    void Leave(int) override {}
    void ReleaseScene() override {}
    void OnMainWindowMoved() override { m_chat->Reposition(m_chat->GetPlacement()); }

private:
    DetachedChatWnd* m_chat;
};

const PluginClassEntry kVideoRow{"video", "IVideo", &ChatVideo::Factory};
const Rect kMain{100, 50, 900, 650};

// A main window at kMain, a registry that can make ChatVideo and a maker that records each chat
// window. Members are destroyed in reverse order, so windowGone would go before chat; TearDown()
// therefore destroys the chat window while all of them still exist.
class DetachedChat : public ::testing::Test {
protected:
    void SetUp() override {
        ekCreateRegistry();
        ekGetRegistry()->RegisterClass(&kVideoRow);
        ChatVideo::InitResult() = 1;
        auto mainWindow = std::make_unique<platform::FakeWindow>();
        mainWindow->client = kMain;
        ASSERT_EQ(1, frame.Create(std::move(mainWindow), nullptr));
        main = static_cast<platform::FakeWindow*>(frame.GetWindow());
        tasks.mainWnd = main;
        // Runs inside Create(). window is a borrowed pointer, good only until the chat window is
        // destroyed; windowGone is reset here for each new window, so a later true speaks of this
        // one.
        chat.SetWindowMaker([this](const char* title, platform::Window* owner, const Rect& r) {
            auto w = std::make_unique<ChatWindow>();
            w->client = r;
            w->visible = true;
            w->gone = &windowGone;
            made.push_back({title, owner, r});
            window = w.get();
            windowGone = false;
            return std::unique_ptr<platform::Window>(std::move(w));
        });
    }
    // The chat window goes first, while the task manager, the panel and the registry it uses are
    // still there. The global registry pointer is cleared before Release(), so it does not point
    // at an object that may be gone.
    void TearDown() override {
        chat.Destroy();
        g_pMainScene = nullptr;
        frame.Destroy();
        if (IICF* registry = ekGetRegistry()) {
            ekSetRegistry(nullptr);
            registry->Release();
        }
    }

    int Create(const Rect* rect = nullptr) { return chat.Create(&tasks, "聊天", &panel, 1, rect); }

    // Delivers the message straight to the window's handler and does not touch the client
    // rectangle, so a test that resizes or moves sets window->client itself beforehand.
    void Send(platform::MessageType type, int x = 0, int y = 0, int button = 0, int modifiers = 0, int value = 0) {
        platform::Message m;
        m.type = type;
        m.window = window;
        m.x = x;
        m.y = y;
        m.button = button;
        m.modifiers = modifiers;
        m.value = value;
        window->GetHandler()->OnMessage(m);
    }

    // Drops the reference from FindTask() at once, so the result is borrowed: the task list keeps
    // it alive only until Destroy().
    IFrameTask* OuterFrame() {
        ITask* task = tasks.FindTask(DetachedChatWnd::kTaskName);
        if (task)
            task->Release();
        return static_cast<IFrameTask*>(task);
    }

    struct Made {
        std::string title;
        platform::Window* owner;
        Rect rect;
    };

    ektest::FakeVideo screen;  // published by the tests that want one
    MainFrameWnd frame{nullptr, nullptr};
    platform::FakeWindow* main = nullptr;
    ChatTasks tasks;
    ChatPanel panel;
    DetachedChatWnd chat;
    ChatWindow* window = nullptr;
    bool windowGone = false;
    std::vector<Made> made;
};

}  // namespace

TEST(ChatPlacement, SidesOfTheMainWindowAndTheSnappingTable) {
    // Both sides keep the main window's top and bottom. The width is 215: 100 - 215 = -115 on the
    // left and 900 + 215 = 1115 on the right.
    EXPECT_TRUE(Same(Rect{-115, 50, 100, 650}, ChatWindowRect(kMain, kChatLeft)));
    EXPECT_TRUE(Same(Rect{900, 50, 1115, 650}, ChatWindowRect(kMain, kChatRight)));

    // The chat window's centre at (dx, dy) from the main window's (500, 350).
    struct Row {
        int dx, dy, side;
    };
    // The rows show the larger distance deciding: (-50, 20) goes left by dx, (-20, 50) goes right
    // by dy, where below means right and above means left. Equal distances follow dy, as (-20, 20)
    // goes right. Zero on either axis gives no side.
    for (const Row& r : {Row{-50, 20, kChatLeft}, Row{50, -20, kChatRight}, Row{-20, 50, kChatRight},
                         Row{20, -50, kChatLeft}, Row{-20, 20, kChatRight}, Row{30, 30, kChatRight},
                         Row{-30, -30, kChatLeft}, Row{0, 40, 0}, Row{40, 0, 0}, Row{0, 0, 0}}) {
        const Rect dropped{500 + r.dx - 100, 350 + r.dy - 200, 500 + r.dx + 100, 350 + r.dy + 200};
        EXPECT_EQ(r.side, SnapChatPlacement(kMain, dropped)) << "dx " << r.dx << ", dy " << r.dy;
    }
    // Centres are divided with truncation toward zero: (-3 + 0) / 2 is -1,
    // level with a window whose centre is -1 too.
    EXPECT_EQ(0, SnapChatPlacement(Rect{-3, -3, 0, 0}, Rect{-2, -2, 0, 0}));
}

TEST_F(DetachedChat, ComesWithItsOwnVideoAndFrameTaskAndGoesWithoutATrace) {
    ASSERT_EQ(1, Create());
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ("\xE8\x81\x8A\xE5\xA4\xA9", made[0].title) << "the title as UTF-8";
    EXPECT_EQ(main, made[0].owner);
    EXPECT_TRUE(Same(Rect{900, 50, 1000, 650}, made[0].rect)) << "made 100 wide on the right";
    EXPECT_TRUE(Same(Rect{900, 50, 1115, 650}, window->client)) << Text(window->client);
    EXPECT_EQ(kChatRight, chat.GetPlacement());
    EXPECT_EQ(kChatMinWidth, window->minWidth);
    EXPECT_EQ(kChatMinHeight, window->minHeight);
    window->MoveTo(Rect{0, 0, 10, 10});
    EXPECT_TRUE(Same(Rect{0, 0, 215, 400}, window->client)) << "kept at its minimum size";
    window->MoveTo(Rect{900, 50, 1115, 650});

    ChatVideo* video = ChatVideo::Made();
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(window, video->window);
    EXPECT_EQ(1, video->windowed);
    // 1115 - 900 = 215 and 650 - 50 = 600: Init gets the size after the widening, not the 100 the
    // window was made with.
    EXPECT_EQ((std::pair<int, int>{215, 600}), video->sizes.at(0)) << "the client area";

    IFrameTask* outer = OuterFrame();
    ASSERT_NE(nullptr, outer);
    // GetVideo(), FindSink() and QueryInterface() each hand out a reference. All three are
    // released here, or the video object and the sink would still be held after Destroy().
    IVideo* bound = outer->GetVideo();
    EXPECT_EQ(video, bound);
    bound->Release();
    IVideoTask* sink = outer->FindSink(DetachedChatWnd::kSinkName);
    ASSERT_NE(nullptr, sink);
    IVideoTask* asked = static_cast<IVideoTask*>(sink->QueryInterface(ekInterfaceId("IVideoTask"), 1));
    EXPECT_EQ(sink, asked);
    asked->Release();
    sink->Release();
    EXPECT_GT(panel.refs, 1) << "the sink holds the panel";

    // A turn of the main loop renders the chat window through the panel.
    outer->RunTask(100, 16);
    ASSERT_EQ(1u, panel.frames.size());
    EXPECT_EQ(&video->buffer, panel.frames[0]);
    EXPECT_EQ(1, video->presents);

    chat.Destroy();
    EXPECT_TRUE(tasks.tasks.empty()) << "\"outerframe\" is gone";
    EXPECT_EQ(nullptr, ChatVideo::Made()) << "the video object is released";
    EXPECT_TRUE(windowGone);
    // Both doubles start at 1, so 1 again means that each reference taken was given back. They are
    // fixture members, and a leftover reference would outlive them.
    EXPECT_EQ(1, panel.refs);
    EXPECT_EQ(1, tasks.refs);
    EXPECT_FALSE(chat.Exists());
    chat.Destroy();  // twice is harmless
    DetachedChatWnd never;
    never.Destroy();

    // Exactly the minimum, 225 - 10 = 215 by 420 - 20 = 400, so the limit does not change it. It
    // also shows that the same object can be used again after Destroy().
    const Rect given{10, 20, 225, 420};
    ASSERT_EQ(1, Create(&given));
    EXPECT_TRUE(Same(given, window->client)) << "a given rectangle is kept";
}

TEST_F(DetachedChat, RefusesWithoutItsPartsInFullScreenOrASecondTime) {
    EXPECT_EQ(0, chat.Create(nullptr, "t", &panel, 1, nullptr));
    EXPECT_EQ(0, chat.Create(&tasks, "t", nullptr, 1, nullptr));
    EXPECT_EQ(0, chat.Create(&tasks, "t", &panel, 0, nullptr));
    tasks.mainWnd = nullptr;
    EXPECT_EQ(0, Create()) << "no main window";
    tasks.mainWnd = main;
    EXPECT_TRUE(made.empty());

    // Create() goes by the windowed flag of the published video object at the time of each call:
    // the same object stops it with 0 and lets it pass with 1.
    screen.windowed = 0;
    ekGetRegistry()->RegisterObject(&screen, "IVideo");
    EXPECT_EQ(0, Create()) << "full screen has no second window";
    EXPECT_TRUE(made.empty());
    screen.windowed = 1;
    ASSERT_EQ(1, Create());
    EXPECT_EQ(0, Create()) << "the window exists already";
    EXPECT_EQ(1u, made.size());
    chat.Destroy();

    // A failure after the window was made leaves nothing behind.
    ChatVideo::InitResult() = 0;
    // The maker has run and Init() then fails. windowGone was set to false by the maker, so true
    // means that this new window was destroyed again.
    EXPECT_EQ(0, Create());
    EXPECT_TRUE(windowGone);
    EXPECT_EQ(nullptr, ChatVideo::Made());
    ChatVideo::InitResult() = 1;
    // One step further: the video object works and the task manager turns the frame task away, so
    // the window, the video object and the hold on the panel all have to be undone.
    tasks.refuseTasks = true;
    EXPECT_EQ(0, Create());
    EXPECT_TRUE(windowGone);
    EXPECT_EQ(nullptr, ChatVideo::Made());
    EXPECT_EQ(1, panel.refs);
    EXPECT_FALSE(chat.Exists());
}

TEST_F(DetachedChat, ResizesPostTheLayoutEventsAndMovesSnapToASide) {
    ASSERT_EQ(1, Create());
    ChatVideo* video = ChatVideo::Made();
    tasks.logic.posted.clear();

    window->client = Rect{900, 50, 1200, 550};
    Send(platform::MessageType::kSize, 300, 500);
    EXPECT_EQ((std::pair<int, int>{300, 500}), video->sizes.back());
    EXPECT_EQ(1, video->screenRects);
    const std::vector<std::pair<uint32_t, uint32_t>> resized{{8, 162}, {9, 505}};
    EXPECT_EQ(resized, tasks.logic.Codes());

    // Dropped to the lower left of the main window's centre: the left edge.
    tasks.logic.posted.clear();
    window->client = Rect{0, 400, 215, 800};
    // The dropped centre is (107, 600) against (500, 350): 393 to the left outweighs 250 down, so
    // the left side wins and the window takes the full height.
    Send(platform::MessageType::kMove, 0, 400);
    EXPECT_TRUE(Same(Rect{-115, 50, 100, 650}, window->client)) << Text(window->client);
    EXPECT_EQ(kChatLeft, chat.GetPlacement());
    EXPECT_EQ(resized, tasks.logic.Codes()) << "a move runs the size handling first";
    // Level with the centre: it stays where it is dropped.
    window->client = Rect{600, 250, 815, 450};
    // The centre is (707, 350), level with 350, so no side comes back. GetPlacement() keeps the
    // last side although the window no longer stands there.
    Send(platform::MessageType::kMove, 600, 250);
    EXPECT_TRUE(Same(Rect{600, 250, 815, 450}, window->client));
    EXPECT_EQ(kChatLeft, chat.GetPlacement());
    // To the upper right: the right edge.
    window->client = Rect{900, 0, 1115, 300};
    Send(platform::MessageType::kMove, 900, 0);
    EXPECT_TRUE(Same(Rect{900, 50, 1115, 650}, window->client));
    EXPECT_EQ(kChatRight, chat.GetPlacement());

    // The main window grows: the main frame tells the main scene, which
    // re-places the chat window at its side with the new height.
    MainSceneDouble scene(&chat);
    g_pMainScene = &scene;
    main->client = Rect{100, 50, 900, 750};
    platform::Message size;
    size.type = platform::MessageType::kSize;
    size.window = main;
    size.x = 800;
    size.y = 700;
    // The size message carries 900 - 100 = 800 and 750 - 50 = 700. The chat window was last on the
    // right, so it stays at 900 and only its bottom moves, to 750.
    main->GetHandler()->OnMessage(size);
    EXPECT_TRUE(Same(Rect{900, 50, 1115, 750}, window->client)) << Text(window->client);
}

TEST_F(DetachedChat, TheMouseReachesThePanelWithItsModifiers) {
    ASSERT_EQ(1, Create());
    using T = platform::MessageType;
    const int ctrl = platform::kModCtrl, shift = platform::kModShift;
    struct Row {
        T type;
        int x, y, button, modifiers, value;
        uint32_t code;
        int flags;
        bool captured;
    };
    // The rows run in order on one window and build on each other: the press captures the mouse,
    // the move after it has a code of its own while the button is held, and the release ends the
    // capture. Ctrl adds 1 to the flags and Shift 0x100, together 0x101.
    const Row rows[] = {
        {T::kMouseMove, 10, 20, 0, 0, 0, 0xFF400000, 0, false},
        {T::kMouseDown, 11, 21, 0, ctrl, 0, 0xFF0100FF, 1, true},
        {T::kMouseMove, 12, 22, 0, shift, 0, 0xFF0500FF, 0x100, true},
        {T::kMouseUp, 13, 23, 0, ctrl | shift, 0, 0xFF0200FF, 0x101, false},
        {T::kMouseMove, 14, 24, 0, 0, 0, 0xFF400000, 0, false},
        {T::kMouseWheel, 0, 0, 0, 0, 1, 0xFF3100FC, 0, false},
        {T::kMouseWheel, 0, 0, 0, ctrl, -1, 0xFF3200FC, 1, false},
    };
    for (const Row& r : rows) {
        panel.mouse.clear();
        Send(r.type, r.x, r.y, r.button, r.modifiers, r.value);
        ASSERT_EQ(1u, panel.mouse.size());
        // x sits in the low 16 bits and y in the high 16: (11, 21) is 0x0015000B. A wheel
        // message's own coordinates, 0 and 0 here, are not used; the panel gets the last move's
        // (14, 24).
        const uint32_t position = r.type == T::kMouseWheel ? 14u | 24u << 16 : uint32_t(r.x) | uint32_t(r.y) << 16;
        EXPECT_EQ(std::make_tuple(r.code, position, r.flags), panel.mouse[0]) << std::hex << r.code;
        EXPECT_EQ(r.captured, window->captured);
    }
    panel.mouse.clear();
    Send(T::kMouseDown, 1, 1, 1);  // the right button
    Send(T::kPaint);
    EXPECT_TRUE(panel.mouse.empty());
}
