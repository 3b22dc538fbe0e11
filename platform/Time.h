// Clocks and sleeping: a monotonic counter with its frequency, the
// millisecond tick since boot, and sleep.
#pragma once
#include <cstdint>

namespace platform {

// Counts per second of counterValue(); false when there is no counter.
bool counterFrequency(int64_t* out);
// The monotonic counter (origin: boot); false when there is none.
bool counterValue(int64_t* out);
// Milliseconds since boot, wrapping at 32 bits.
uint32_t tickCount();
// Sleeps at least ms milliseconds; 0 gives up the rest of the time slice.
void sleepMs(uint32_t ms);

}  // namespace platform
