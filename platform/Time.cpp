#include "platform/Time.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace platform {

namespace {
// 100 ns units: fine enough for any frame clock, and coarse enough that a
// caller multiplying by 1000 stays inside 64 bits for centuries.
constexpr int64_t kCounterHz = 10000000;

bool monotonicNow(timespec* ts) { return clock_gettime(CLOCK_MONOTONIC, ts) == 0; }
}  // namespace

bool counterFrequency(int64_t* out) {
    timespec ts;
    if (!out || !monotonicNow(&ts))
        return false;
    *out = kCounterHz;
    return true;
}

bool counterValue(int64_t* out) {
    timespec ts;
    if (!out || !monotonicNow(&ts))
        return false;
    *out = static_cast<int64_t>(ts.tv_sec) * kCounterHz + ts.tv_nsec / (1000000000 / kCounterHz);
    return true;
}

uint32_t tickCount() {
    timespec ts;
    if (!monotonicNow(&ts))
        return 0;
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void sleepMs(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec left;
    left.tv_sec = ms / 1000;
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
