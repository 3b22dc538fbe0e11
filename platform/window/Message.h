// Window messages, the pre-translate filters and the message loop.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Window;

enum class MessageType {
    kNone,
    kKeyDown,      // scanCode (set-1), repeat in value
    kKeyUp,        // scanCode
    kChar,         // value: a control character (8, 9, 13, 27)
    kText,         // text: committed text, UTF-8 (typed or an IME result)
    kComposition,  // text: the IME composition, value: its cursor
    kMouseMove,    // x, y in client coordinates; mouse messages carry the modifiers too
    kMouseDown,    // button (0 left, 1 right, 2 middle, 3 fourth), x, y
    kMouseUp,
    kMouseWheel,   // value: notches, positive away from the user
    kActivate,     // value: 1 active, 0 inactive
    kMove,         // x, y of the window
    kSize,         // x, y: the client size
    kClose,        // the user asks to close the window
    kQuit,         // value: exit code
    kPaint,        // the window's picture was lost and must be drawn again
};

enum {
    kModCtrl = 1,
    kModShift = 2,
    kModAlt = 4,
};

struct Message {
    MessageType type = MessageType::kNone;
    Window* window = nullptr;
    int scanCode = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    int value = 0;
    int modifiers = 0;
    char text[64] = {};
};

// Sees every message before it is dispatched; true keeps it from the window.
class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    virtual bool PreTranslate(const Message& message) = 0;
};

// Where messages come from.
class MessageQueue {
public:
    virtual ~MessageQueue() = default;
    // Takes the next waiting message; false when none is waiting.
    virtual bool Peek(Message* message) = 0;
    virtual void Post(const Message& message) = 0;
};

// The SDL event queue of the process (SDL video must be up: a window made).
std::unique_ptr<MessageQueue> CreateSdlMessageQueue();

// The thread's message loop: filters in front of the windows' handlers.
class MessageLoop {
public:
    explicit MessageLoop(MessageQueue* queue) : m_queue(queue) {}

    bool AddFilter(MessageFilter* filter);
    void RemoveFilter(MessageFilter* filter);
    // Filters (last added first), then the window's handler.
    void Dispatch(const Message& message);
    // Dispatches every waiting message: false as soon as a quit message is
    // taken (the rest stay queued), true when the queue is empty.
    bool Pump();
    void PostQuit(int exitCode);

private:
    MessageQueue* m_queue;
    std::vector<MessageFilter*> m_filters;
};

// A queue fed by tests.
class FakeMessageQueue : public MessageQueue {
public:
    bool Peek(Message* message) override;
    void Post(const Message& message) override;
    size_t Size() const { return m_messages.size() - m_next; }

private:
    std::vector<Message> m_messages;
    size_t m_next = 0;
};

}  // namespace platform
