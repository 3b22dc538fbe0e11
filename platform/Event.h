// Events a thread can wait on, alone or several at once, with a time-out.
// A manual-reset event stays set until Reset; an auto-reset event lets
// exactly one wait through per Set and is then clear again. Each event is
// an eventfd, so it also sits in a poll() set beside sockets.
#pragma once
#include <cstdint>

namespace platform {

constexpr uint32_t kWaitInfinite = 0xFFFFFFFFu;
constexpr int kWaitTimeout = -1;
constexpr int kWaitFailed = -2;

class Event {
public:
    explicit Event(bool manualReset, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool valid() const { return m_fd >= 0; }
    bool manualReset() const { return m_bManual; }
    void set();
    void reset();
    // True when the event was set within the time-out (an auto-reset event
    // is then consumed).
    bool wait(uint32_t timeoutMs = kWaitInfinite);
    // Readable while set; consuming an auto-reset event goes through
    // tryConsume.
    int nativeHandle() const { return m_fd; }
    // Without waiting: true when set (an auto-reset event is consumed).
    bool tryConsume();

private:
    int m_fd = -1;
    bool m_bManual;
};

// Waits until one of the events is set: its index (the lowest when several
// are), kWaitTimeout, or kWaitFailed for a bad list.
int waitForAny(Event* const* events, int count, uint32_t timeoutMs);

}  // namespace platform
