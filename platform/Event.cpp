#include "platform/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline for poll(): -1 waits for ever.
int pollTimeout(uint32_t timeoutMs, Clock::time_point deadline) {
    if (timeoutMs == kWaitInfinite)
        return -1;
    // Rounded up, so a wait never ends before its deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

bool isSet(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

}  // namespace

Event::Event(bool manualReset, bool initiallySet) : m_bManual(manualReset) {
    m_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (initiallySet)
        set();
}

Event::~Event() {
    if (m_fd >= 0)
        close(m_fd);
}

void Event::set() {
    if (m_fd < 0)
        return;
    // The counter only tells set from clear; reads take it back to 0.
    const uint64_t one = 1;
    while (::write(m_fd, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
}

void Event::reset() {
    if (m_fd < 0)
        return;
    uint64_t value;
    while (::read(m_fd, &value, sizeof(value)) < 0 && errno == EINTR) {
    }
}

bool Event::tryConsume() {
    if (m_fd < 0)
        return false;
    if (m_bManual)
        return isSet(m_fd);
    // One read takes the whole count: exactly one waiter gets through
    // however many times the event was set.
    uint64_t value;
    ssize_t n;
    while ((n = ::read(m_fd, &value, sizeof(value))) < 0 && errno == EINTR) {
    }
    return n == sizeof(value);
}

bool Event::wait(uint32_t timeoutMs) {
    Event* self = this;
    return waitForAny(&self, 1, timeoutMs) == 0;
}

int waitForAny(Event* const* events, int count, uint32_t timeoutMs) {
    if (!events || count <= 0)
        return kWaitFailed;
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!events[i] || !events[i]->valid())
            return kWaitFailed;
        fds[i] = {events[i]->nativeHandle(), POLLIN, 0};
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs == kWaitInfinite ? 0 : timeoutMs);
    for (;;) {
        for (auto& p : fds)
            p.revents = 0;
        const int r = poll(fds.data(), fds.size(), pollTimeout(timeoutMs, deadline));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return kWaitFailed;
        }
        for (int i = 0; i < count; ++i)
            // Another waiter may have taken an auto-reset event between
            // poll and read: then keep waiting.
            if ((fds[i].revents & POLLIN) && events[i]->tryConsume())
                return i;
        if (timeoutMs != kWaitInfinite && pollTimeout(timeoutMs, deadline) == 0)
            return kWaitTimeout;
    }
}

}  // namespace platform
