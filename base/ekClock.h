// The millisecond clock of the whole client and the frame clock on it.
#pragma once
#include <cstdint>
#include "include/IClockTimer.h"

uint32_t ekGetTime();

// A new frame clock (reference count 1, not paused, never ticked).
IClockTimer* ekCreateClockTimer();

// Where ekGetTime reads the time: the platform's counter and tick count
// unless a test puts in a source of its own.
class ekTimeSource {
public:
    virtual bool Frequency(int64_t* out) = 0;  // false: there is no counter
    virtual bool Counter(int64_t* out) = 0;
    virtual uint32_t TickCount() = 0;  // milliseconds, used without a counter

protected:
    ~ekTimeSource() = default;
};

// Replaces the source (null: the platform's again) and forgets everything
// ekGetTime kept, so the next call is a first call.
void ekSetTimeSource(ekTimeSource* source);
