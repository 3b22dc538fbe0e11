/*
 * Checks configured screen sizes and reports and replaces those outside 1 to kMaxScreenSide.
 */
#include "engine/core/ekScreenSize.h"

#include <climits>
#include <cstdlib>

#include "base/ekReport.h"

int ekUsableScreenSize(const char* key, int value, int fallback) {
    if (value >= 1 && value <= kMaxScreenSide)
        return value;
    ekReport(kLevelWarning, "config.ini: [screen] \"%s\" = %d cannot be used; %d it is", key ? key : "", value,
             fallback);
    return fallback;
}

int ekUsableScreenSize(const char* key, const char* text, int fallback) {
    // Null text or text without a leading number gives 0 and so the fallback. Clamping before the
    // cast keeps 4294967936 from wrapping to 640.
    const long long value = text ? std::strtoll(text, nullptr, 10) : 0;
    return ekUsableScreenSize(key, int(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value), fallback);
}
