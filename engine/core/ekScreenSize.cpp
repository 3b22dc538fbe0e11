#include "engine/core/ekScreenSize.h"

#include "base/ekReport.h"

int ekUsableScreenSize(const char* key, int value, int fallback) {
    if (value >= 1)
        return value;
    ekReport(kLevelWarning, "config.ini: [screen] \"%s\" = %d cannot be used; %d it is", key ? key : "", value,
             fallback);
    return fallback;
}
