// Polls a condition until it holds or the time is up, for tests that wait
// on another thread: true once it holds, false on time-out.
#pragma once

#include <chrono>
#include <thread>

namespace ektest {

// Wall-clock limits are stretched by this factor: the sanitizers' builds
// run several times slower (the address sanitizer's is also unoptimised).
constexpr int kSlowBuildFactor =
#if defined(__SANITIZE_THREAD__)
    8;
#elif defined(__SANITIZE_ADDRESS__)
    4;
#else
    1;
#endif

template <class F>
bool WaitFor(F done, int timeoutMs = 5000, int pollMs = 1) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * kSlowBuildFactor;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

}  // namespace ektest
