// The millisecond clock of the whole client and the frame clock on it.
#pragma once
#include <cstdint>
#include "include/IClockTimer.h"

uint32_t ekGetTime();

// A new frame clock (reference count 1, not paused, never ticked).
IClockTimer* ekCreateClockTimer();
