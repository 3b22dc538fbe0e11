/*
 * Looks up the published audio object on each call, forwards both values unchanged and releases
 * it.
 */
#include "engine/core/ekAudioNotify.h"

#include "base/ekRegistry.h"
#include "include/IAudio.h"

int ReportAudioNotify(uintptr_t wParam, intptr_t lParam) {
    if (auto* audio = ekGetPublished<IAudio>("IAudio")) {
        audio->OnMciNotify(wParam, lParam);
        audio->Release();
    }
    return 0;
}
