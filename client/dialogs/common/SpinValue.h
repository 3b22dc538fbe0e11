// A bounded integer with a step that either clamps at its bounds or wraps
// around them: the count of the quantity box, the repair dialog's choice.
// Wrapping stops at a bound first when the value stood between two steps,
// then goes round to the other bound.
#pragma once
#include <cstdint>

struct SpinValue {
    // Pulls the value into the new range.
    void SetRange(int32_t minimum, int32_t maximum);
    void StepUp();
    void StepDown();
    // The value a step gave (v, which may lie past 32 bits), put back
    // inside the range by wrapping.
    void Normalize(int64_t v);

    int32_t maximum = 0;
    int32_t minimum = 0;
    int32_t value = 0;
    int32_t wrap = 1;  // non-zero: wrap around; else clamp
    int32_t step = 1;
};
