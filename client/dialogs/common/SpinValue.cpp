#include "client/dialogs/common/SpinValue.h"

namespace {

// Sums and differences of two 32-bit values, the range's width among them,
// need more than 32 bits: a step past the largest number wraps like any.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return int32_t(v < lo ? lo : v > hi ? hi : v); }

}  // namespace

void SpinValue::SetRange(int32_t lo, int32_t hi) {
    minimum = lo;
    maximum = hi;
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
}

void SpinValue::StepUp() {
    const int64_t v = int64_t(value) + step;
    if (wrap)
        Normalize(v);
    else
        value = Clamp(v, minimum, maximum);
}

void SpinValue::StepDown() {
    const int64_t v = int64_t(value) - step;
    if (wrap)
        Normalize(v);
    else
        value = Clamp(v, minimum, maximum);
}

void SpinValue::Normalize(int64_t v) {
    const int64_t width = int64_t(maximum) - minimum;
    if (width == 0) {
        value = maximum;
    } else if (v < minimum) {
        const int64_t back = v + step;
        value = back > minimum ? minimum : int32_t(maximum - (int64_t(minimum) - back) % width);
    } else if (v > maximum) {
        const int64_t back = int64_t(v) - step;
        value = back < maximum ? maximum : int32_t(minimum + (back - maximum) % width);
    } else {
        value = int32_t(v);
    }
}
