// Threads with a time-limited wait for their end and a best-effort priority.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Event.h"

namespace platform {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

class Thread {
public:
    Thread() = default;
    // Waits for a running body to end: the owner stops it first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs body on a new thread; false when one is already started or the
    // thread cannot be made.
    bool start(std::function<void()> body);
    // True once the body has returned (or when nothing was started).
    bool wait(uint32_t timeoutMs = kWaitInfinite);
    void join();
    bool running() const;
    // Best effort: raising above normal needs privileges the process may
    // lack; the thread then keeps its priority and false is returned.
    bool setPriority(ThreadPriority priority);

private:
    std::thread m_thread;
    std::unique_ptr<Event> m_done;
    std::atomic<int> m_tid{0};  // kernel thread id, once the body has started
    std::unique_ptr<Event> m_started;
};

// The calling thread's kernel id.
int currentThreadId();
// Sets the calling thread's priority; best effort as above.
bool setCurrentThreadPriority(ThreadPriority priority);

}  // namespace platform
