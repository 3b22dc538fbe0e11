/*
 * Feeds a message loop from a fake queue and notes who receives each message, and in what order.
 * One recorder type plays both the window's handler and the filters, keeping a separate list for
 * each role. The scan codes merely number the messages, so the lists can be compared directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/window/FakeWindow.h"
#include "platform/window/Message.h"

namespace {

using platform::Message;
using platform::MessageType;

struct Recorder : platform::WindowHandler, platform::MessageFilter {
    // By default it takes nothing, as no message posted here has scan code -1.
    explicit Recorder(int takeScanCode = -1) : take(takeScanCode) {}
    void OnMessage(const Message& m) override { got.push_back(m.scanCode); }
    bool PreTranslate(const Message& m) override {
        // Noted before the decision, so a filter's list includes the message it takes.
        seen.push_back(m.scanCode);
        return m.scanCode == take;
    }
    int take;
    std::vector<int> got, seen;
};

Message Key(platform::Window* w, int code) {
    Message m;
    m.type = MessageType::kKeyDown;
    m.window = w;
    m.scanCode = code;
    return m;
}

}  // namespace

TEST(MessageLoop, FiltersSeeMessagesFirstAndMayKeepThemFromTheWindow) {
    platform::FakeWindow win;
    Recorder handler, first(2), second(3);
    win.SetHandler(&handler);
    platform::FakeMessageQueue queue;
    platform::MessageLoop loop(&queue);
    EXPECT_FALSE(loop.AddFilter(nullptr));
    loop.AddFilter(&first);
    loop.AddFilter(&second);
    for (int code : {1, 2, 3})
        queue.Post(Key(&win, code));
    // Message 1 passes both filters and reaches the window, 2 passes the second filter and is
    // taken by the first, and 3 is taken by the second at once.
    EXPECT_TRUE(loop.Pump());
    EXPECT_EQ(std::vector<int>{1}, handler.got);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), second.seen);  // the last added first
    EXPECT_EQ((std::vector<int>{1, 2}), first.seen);      // 3 was taken before it
    // With its taker gone, 3 now gets past the remaining filter, which takes only 2, and arrives
    // at the window.
    loop.RemoveFilter(&second);
    queue.Post(Key(&win, 3));
    queue.Post(Key(nullptr, 4));  // no window: filters only
    loop.Pump();
    EXPECT_EQ((std::vector<int>{1, 3}), handler.got);
}

TEST(MessageLoop, QuitEndsThePumpAndLeavesTheRestQueued) {
    platform::FakeWindow win;
    Recorder handler;
    win.SetHandler(&handler);
    platform::FakeMessageQueue queue;
    platform::MessageLoop loop(&queue);
    queue.Post(Key(&win, 1));
    loop.PostQuit(0);
    queue.Post(Key(&win, 2));
    // False reports the quit: message 1 was posted ahead of it and is delivered, while 2 stays in
    // the queue.
    EXPECT_FALSE(loop.Pump());
    EXPECT_EQ(std::vector<int>{1}, handler.got);
    EXPECT_EQ(1u, queue.Size());
    // The quit was used up by the pump before, so this one runs normally and delivers what was
    // left.
    EXPECT_TRUE(loop.Pump());
    EXPECT_EQ((std::vector<int>{1, 2}), handler.got);
}
